#pragma once

// Whether the process runs under the test harness (set by the test executables), so that
// launch steps meant for a person's session (recorders, monitors) can stay off.
namespace TestHarness {

bool isActive();
void setActive(bool active);

} // namespace TestHarness
