#pragma once

#include "showview/content/DemoScript.h"

#include <QList>
#include <QUuid>
#include <optional>

// How a newly read script joins a stack's list: it replaces the listed copies of the same
// script, keeping their go points, wording edits and demo.

// True when the listed script counts as the same script as the added one: the same title, not
// an online document, and demos that are equal ignoring case or not both set.
bool isSameScript(const DemoScript &listed, const DemoScript &added);

// Position of the first listed script that is the same script as the added one.
std::optional<qsizetype> findScriptNamed(const QList<DemoScript> &scripts, const DemoScript &added);

// Takes over the first same script's go points, wording edits and (when the added script has
// none) its demo, removes every same script and appends the added one. Gives the ids of the
// removed scripts, whose picture folders go once the list that no longer names them is saved.
QList<QUuid> mergeScripts(QList<DemoScript> &scripts, DemoScript added);
