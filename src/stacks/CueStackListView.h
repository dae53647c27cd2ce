#pragma once

#include "model/Settings.h"
#include "model/StackSnapshot.h"
#include "stacks/CueStackRow.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class ShrinkingLabel;
class CueStackRowList;
class DataSyncManager;
class QLabel;
class QLineEdit;
class QMenu;
class QMessageBox;
class QToolButton;

// The sidebar that lists the document's cue stacks: select, add, rename in place, duplicate,
// delete after a confirmation, reorder, and ask the main window to update a stack from its
// documents or to restore a kept version. It keeps no document data: it reads and writes the
// hub's stacks and selected stack, and reports each finished change through onEdit (one undo
// snapshot). Rows are addressed by position; every operation ignores a position outside the
// stacks.
class CueStackListView : public QWidget
{
    Q_OBJECT
public:
    struct Actions
    {
        std::function<void()> hide; // asks the owner to hide the sidebar
        std::function<void()> onEdit; // after each change of the stacks
    };

    explicit CueStackListView(DataSyncManager &data, QWidget *parent = nullptr);
    ~CueStackListView() override;

    void setActions(const Actions &actions);
    // Uses the font colour and the background colour.
    void setSettings(const Settings &settings);

    bool isReordering() const { return m_isReordering; }
    void setReordering(bool reordering);
    std::optional<int> editCueStackIndex() const { return m_editCueStackIndex; }
    std::optional<int> pendingDeleteIndex() const { return m_pendingDeleteIndex; }

    // Operations.
    void addCueStack();
    void selectStack(int position);
    void startRename(int position);
    void commitRename();
    void requestDelete(int position);
    void deleteCueStack(int position);
    void duplicateStack(int position);
    // Moves the stacks at the offsets before the stack that was at toOffset (the standard move
    // of a set of offsets); the selected stack stays selected.
    void moveCueStacks(const QList<int> &fromOffsets, int toOffset);
    void requestUpdateFromDocuments(int position);
    void requestRestoreVersion(int position, const StackSnapshot &snapshot);

    // The row's context menu (empty in reorder mode); the caller owns it.
    QMenu *contextMenu(int position);
    // The title of the delete confirmation for the pending deletion.
    QString deleteConfirmationTitle() const;

    // For the owner's layout and for tests.
    ShrinkingLabel *titleLabel() const { return m_title; }
    QToolButton *hideButton() const { return m_hideButton; }
    QToolButton *addButton() const { return m_addButton; }
    QToolButton *reorderButton() const { return m_reorderButton; }
    int rowCount() const;
    // The row as drawn; none for a position outside the stacks.
    std::optional<CueStackRow> row(int position) const;
    // The scrolling list that paints the rows, and a row's rectangle in its viewport.
    CueStackRowList *rowList() const { return m_list; }
    QRect rowRect(int position) const;
    // The open rename field, if any.
    QLineEdit *renameField() const;
    // The delete confirmation while it is shown.
    QMessageBox *deleteConfirmation() const;

private:
    void syncRows();
    void refreshHeader();
    void renameEdited(int position, const QString &text);
    void rowClicked(int position);
    void rowDoubleClicked(int position);
    void showConfirmation();
    void confirmationFinished();
    void dragPressed(int position, const QPoint &globalPos);
    void dragMoved(const QPoint &globalPos);
    void dragReleased(const QPoint &globalPos);
    int dropOffset(const QPoint &globalPos) const;
    void contextMenuRequested(int position, const QPoint &globalPos);
    bool isValid(int position) const;
    void edited();

    DataSyncManager &m_data;
    Actions m_actions;
    QColor m_fontColor = Qt::white;
    QColor m_backgroundColor = Settings::standardDarkGray();

    bool m_isReordering = false;
    std::optional<int> m_editCueStackIndex;
    std::optional<int> m_pendingDeleteIndex;
    std::optional<int> m_dragRow;
    QPoint m_dragStart;
    bool m_dragging = false;

    ShrinkingLabel *m_title;
    QToolButton *m_hideButton;
    QToolButton *m_addButton;
    QToolButton *m_reorderButton;
    CueStackRowList *m_list;
    QPointer<QMessageBox> m_confirmation;
};
