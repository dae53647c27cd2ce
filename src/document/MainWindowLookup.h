#pragma once

class QWindow;

// The application's main window, as the document controller's presenter finds it.
namespace MainWindowLookup {

// Records the window that holds the main content; kept as a weak reference, so it reads as
// absent once the window is gone. Passing nullptr forgets it.
void recordMainWindow(QWindow *window);

// First match wins: the recorded window while it exists, the focused (active) window, the first
// visible top-level window in the application's list, none.
QWindow *findMainWindow();

} // namespace MainWindowLookup
