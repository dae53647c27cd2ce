#pragma once

// Routing of the edit commands between text fields and the cue editor, shared by the menus
// and the key-down handler.

class QWidget;

enum class EditAction { cut, copy, paste, deleteSelection, selectAll, undo, redo };

// The main window is the active window, shows no sheet, and no application-modal window is
// up. With no main window tracked: no application-modal window is up.
bool isMainWindowKey();

// Whether the widget edits text (the text views and fields that take the edit actions).
bool isTextEditor(const QWidget *widget);
// A single-line field or an editable combo box or spin box, as opposed to a multi-line view.
bool isTextField(const QWidget *widget);

// The active window's focus widget, or null.
QWidget *keyWindowFirstResponder();

// Sends the action to the active window's focus widget; when that does not take it, to the
// nearest enclosing widget that has a slot of the action's name. Whether either took it.
bool sendEditAction(EditAction action);

// Undo and Redo of the Edit menu: a text responder of the main window first, the cue editor
// (through "appDelegateUndo" / "appDelegateRedo") when it refuses; another window's responder
// chain only when the main window is not key.
void routeUndoCommand();
void routeRedoCommand();

// Cut, Copy, Paste, Delete and Select All of the Edit menu: a text responder or another window
// gets the action; otherwise the named command notification is posted.
void routeEditAction(EditAction action);

// The active window, else the first visible window, toggles full screen; nothing without one.
void toggleFullScreen();
