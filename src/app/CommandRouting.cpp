/*
 * Decides who receives an edit command: the focused text widget, an enclosing widget with a
 * matching slot, or the observers of a notification. sendEditAction tries the first two and
 * reports whether anything took the action. The route functions call it, and post the notification
 * when the main window is key and text editing does not claim the command. Undo and redo fall
 * through to the notification when a text editor refuses them, while the other actions stop at the
 * text editor. Nothing is stored here; the focus, the active window and the modal state are read
 * from Qt on each call.
 */
#include "app/CommandRouting.h"

#include "app/AppCommandNames.h"
#include "app/MainWindowCloseInterceptor.h"
#include "platform/NotificationCenter.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {

bool applicationModalWindowIsUp()
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (const QWidget *window : windows) {
        // Hidden dialogs stay in the top-level list, so modality counts only while the window is
        // visible.
        if (window->isVisible() && window->windowModality() == Qt::ApplicationModal)
            return true;
    }
    return false;
}

// A sheet is a visible window-modal top-level widget whose parent lies in the given window. The
// parent may be a nested child, so its own window() is compared, not the parent itself.
bool hasAttachedSheet(const QWidget *window)
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (const QWidget *candidate : windows) {
        if (candidate == window || !candidate->isVisible()
            || candidate->windowModality() != Qt::WindowModal)
            continue;
        const QWidget *parent = candidate->parentWidget();
        if (parent && parent->window() == window)
            return true;
    }
    return false;
}

QLineEdit *lineEditOf(QWidget *widget)
{
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return edit;
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        return combo->isEditable() ? combo->lineEdit() : nullptr;
    // QAbstractSpinBox keeps its lineEdit() accessor protected, so the editor is found as a child.
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(widget))
        return spin->findChild<QLineEdit *>();
    return nullptr;
}

// Returns false when the action is refused: a change to a read-only field, or undo and redo with
// nothing to step to. Copy and select all count as taken even when they have no effect.
bool performOnLineEdit(QLineEdit *edit, EditAction action)
{
    const bool writable = !edit->isReadOnly();
    switch (action) {
    case EditAction::cut:
        if (!writable)
            return false;
        edit->cut();
        return true;
    case EditAction::copy:
        edit->copy();
        return true;
    case EditAction::paste:
        if (!writable)
            return false;
        edit->paste();
        return true;
    case EditAction::deleteSelection:
        if (!writable)
            return false;
        edit->del();
        return true;
    case EditAction::selectAll:
        edit->selectAll();
        return true;
    case EditAction::undo:
        if (!writable || !edit->isUndoAvailable())
            return false;
        edit->undo();
        return true;
    case EditAction::redo:
        if (!writable || !edit->isRedoAvailable())
            return false;
        edit->redo();
        return true;
    }
    return false;
}

// A template because QTextEdit and QPlainTextEdit have the same editing calls but share no base
// class that declares them.
template<typename TextView> bool performOnTextView(TextView *view, EditAction action)
{
    const bool writable = !view->isReadOnly();
    switch (action) {
    case EditAction::cut:
        if (!writable)
            return false;
        view->cut();
        return true;
    case EditAction::copy:
        view->copy();
        return true;
    case EditAction::paste:
        if (!writable)
            return false;
        view->paste();
        return true;
    case EditAction::deleteSelection: {
        if (!writable)
            return false;
        // textCursor() returns a copy, so the cursor is set back after the removal. With no
        // selection the text stays as it is and the action still counts as taken.
        QTextCursor cursor = view->textCursor();
        cursor.removeSelectedText();
        view->setTextCursor(cursor);
        return true;
    }
    case EditAction::selectAll:
        view->selectAll();
        return true;
    case EditAction::undo:
        if (!writable || !view->document()->isUndoAvailable())
            return false;
        view->undo();
        return true;
    case EditAction::redo:
        if (!writable || !view->document()->isRedoAvailable())
            return false;
        view->redo();
        return true;
    }
    return false;
}

bool performOnTextEditor(QWidget *widget, EditAction action)
{
    if (QLineEdit *edit = lineEditOf(widget))
        return performOnLineEdit(edit, action);
    if (auto *text = qobject_cast<QTextEdit *>(widget))
        return performOnTextView(text, action);
    if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
        return performOnTextView(plain, action);
    return false;
}

const char *slotName(EditAction action)
{
    switch (action) {
    case EditAction::cut:
        return "cut";
    case EditAction::copy:
        return "copy";
    case EditAction::paste:
        return "paste";
    case EditAction::deleteSelection:
        return "deleteSelection";
    case EditAction::selectAll:
        return "selectAll";
    case EditAction::undo:
        return "undo";
    case EditAction::redo:
        return "redo";
    }
    return "";
}

// The widget's own slot of that name, if its class has one without arguments.
bool invokeSlot(QWidget *widget, EditAction action)
{
    const QByteArray signature = QByteArray(slotName(action)) + "()";
    // The lookup needs the full signature, such as undo(), and finds only methods known to the
    // meta-object system. The result below tells whether the call was made, not whether the slot
    // changed anything.
    if (widget->metaObject()->indexOfMethod(signature.constData()) < 0)
        return false;
    return QMetaObject::invokeMethod(widget, slotName(action));
}

QString notificationName(EditAction action)
{
    switch (action) {
    case EditAction::cut:
        return AppCommandNames::cut;
    case EditAction::copy:
        return AppCommandNames::copy;
    case EditAction::paste:
        return AppCommandNames::paste;
    case EditAction::deleteSelection:
        return AppCommandNames::deleteCommand;
    case EditAction::selectAll:
        return AppCommandNames::selectAll;
    case EditAction::undo:
        return AppCommandNames::undo;
    case EditAction::redo:
        return AppCommandNames::redo;
    }
    return {};
}

void routeUndoOrRedo(EditAction action)
{
    if (!isMainWindowKey()) {
        sendEditAction(action);
        return;
    }
    // The notification is posted only when the focus is not in a text editor, or when the editor
    // and its enclosing widgets refused. A field with an empty undo history thus hands undo on to
    // the observers.
    if (isTextEditor(keyWindowFirstResponder()) && sendEditAction(action))
        return;
    NotificationCenter::defaultCenter().post(notificationName(action));
}

} // namespace

bool isMainWindowKey()
{
    if (QWidget *main = trackedMainWindow()) {
        return QApplication::activeWindow() == main && !hasAttachedSheet(main)
            && !applicationModalWindowIsUp();
    }
    return !applicationModalWindowIsUp();
}

bool isTextEditor(const QWidget *widget)
{
    if (!widget)
        return false;
    return isTextField(widget) || qobject_cast<const QTextEdit *>(widget)
        || qobject_cast<const QPlainTextEdit *>(widget);
}

bool isTextField(const QWidget *widget)
{
    if (!widget)
        return false;
    if (qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget))
        return true;
    const auto *combo = qobject_cast<const QComboBox *>(widget);
    return combo && combo->isEditable();
}

QWidget *keyWindowFirstResponder()
{
    QWidget *window = QApplication::activeWindow();
    return window ? window->focusWidget() : nullptr;
}

bool sendEditAction(EditAction action)
{
    QWidget *responder = keyWindowFirstResponder();
    if (!responder)
        return false;
    QWidget *start = responder;
    if (isTextEditor(responder)) {
        if (performOnTextEditor(responder, action))
            return true;
        // A text editor that refused (nothing to undo) is not asked again by its slot.
        start = responder->isWindow() ? nullptr : responder->parentWidget();
    }
    // Starts at the responder itself unless that is a text editor, and stops after the first
    // window, so a dialog's action does not climb into the window that owns it.
    for (QWidget *widget = start; widget; widget = widget->parentWidget()) {
        if (invokeSlot(widget, action))
            return true;
        if (widget->isWindow())
            break;
    }
    return false;
}

void routeUndoCommand()
{
    routeUndoOrRedo(EditAction::undo);
}

void routeRedoCommand()
{
    routeUndoOrRedo(EditAction::redo);
}

void routeEditAction(EditAction action)
{
    // Tested before the main window check, and the result is ignored, so a cut refused by a
    // read-only field does not reach the notification's observers.
    if (isTextEditor(keyWindowFirstResponder())) {
        sendEditAction(action);
        return;
    }
    if (!isMainWindowKey()) {
        sendEditAction(action);
        return;
    }
    NotificationCenter::defaultCenter().post(notificationName(action));
}

void toggleFullScreen()
{
    QWidget *window = QApplication::activeWindow();
    if (!window) {
        const QList<QWidget *> windows = QApplication::topLevelWidgets();
        for (QWidget *candidate : windows) {
            // Popups and tool tips are top-level widgets too and are passed over when choosing a
            // window.
            if (candidate->isVisible() && candidate->isWindow()
                && !(candidate->windowType() == Qt::Popup
                     || candidate->windowType() == Qt::ToolTip)) {
                window = candidate;
                break;
            }
        }
    }
    if (!window)
        return;
    if (window->isFullScreen())
        window->showNormal();
    else
        window->showFullScreen();
}
