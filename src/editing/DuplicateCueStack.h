#pragma once

#include "model/CueStack.h"

#include <QString>
#include <optional>

// A copy of the stack with new identities for the stack, its cues and its columns. Source-plan
// entries and jump names follow their cues to the new ids; entries under other keys are dropped.
// Without a name the copy is called "<name> Copy". Versions and linked documents are not copied.
CueStack duplicateCueStack(const CueStack &stack, const std::optional<QString> &name = {});
