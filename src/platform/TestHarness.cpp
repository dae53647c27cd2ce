#include "platform/TestHarness.h"

#include <QtGlobal>

#include <atomic>

namespace TestHarness {

namespace {
std::atomic<bool> g_active{false};
}

bool isActive()
{
    // CTest sets BREVANT_UNDER_TEST for every test executable.
    static const bool fromEnvironment = qEnvironmentVariableIsSet("BREVANT_UNDER_TEST");
    return g_active.load() || fromEnvironment;
}

void setActive(bool active)
{
    g_active.store(active);
}

} // namespace TestHarness
