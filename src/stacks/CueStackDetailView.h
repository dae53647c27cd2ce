#pragma once

#include "model/CueStack.h"
#include "model/HighlightColorSetting.h"
#include "model/Settings.h"
#include "stacks/CueDragTracker.h"
#include "stacks/ResizableColumnHeader.h"

#include <QColor>
#include <QSet>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <optional>

class CellTextFieldWrapper;
class CueHeaderRow;
class CueRowList;
class CueRowView;
class CueTableModel;
class ProposedChangeReveal;
class QHBoxLayout;
class ShowControlButton;
class UserEditMarks;

// The editable table of one cue stack: the header row, the rows of the stack in one scrolling
// list that paints only the rows on screen (with one shared cell editor), and the bar of
// show-control buttons. It holds no document data of its own: the owner binds the properties
// below to the document hub and the cue editor (set them on every change there, and write
// back what the *Changed signals report), and supplies the actions. Indices use -1 for none.
class CueStackDetailView : public QWidget
{
    Q_OBJECT
public:
    struct Actions
    {
        std::function<void()> saveState; // records one undo snapshot
        std::function<void()> updateWebClients; // always after saveState
        std::function<void(const QUuid &, int, const QString &)> onCueValueCommitted;
        std::function<void()> addCue;
        std::function<void()> advanceCue;
        std::function<void()> previousCue;
        std::function<void()> deleteSelectedCues;
        std::function<QColor(const Cue &)> getHighlightColor;
        std::function<void(int, bool, bool)> handleCueSelection; // index, shift, command
        std::function<void(int)> copyCue;
        std::function<void(int)> pasteCue;
        std::function<std::optional<QString>(const QString &)> shortcutDisplayString;
    };

    explicit CueStackDetailView(QWidget *parent = nullptr, UserEditMarks *userEdits = nullptr,
                                ProposedChangeReveal *changeReveal = nullptr);
    ~CueStackDetailView() override;

    void setActions(const Actions &actions);

    // Bound state.
    const CueStack &cueStack() const;
    void setCueStack(const CueStack &stack);
    int selectedCueIndex() const { return m_selectedCueIndex; }
    void setSelectedCueIndex(int index);
    const QSet<int> &selectedCueIndices() const { return m_selectedCueIndices; }
    void setSelectedCueIndices(const QSet<int> &indices);
    std::optional<qint64> selectedCueTime() const { return m_selectedCueTime; }
    void setSelectedCueTime(std::optional<qint64> seconds);
    int editingCueIndex() const { return m_editingCueIndex; }
    // Setting -1 ends inline editing (the draft is kept).
    void setEditingCueIndex(int index);
    bool isReorderingCues() const { return m_isReorderingCues; }
    void setIsReorderingCues(bool reordering);

    // From the application settings: font size, font colour, table background, highlight rules.
    void setSettings(const Settings &settings);
    void setFontSize(double fontSize);
    void setFontColor(const QColor &color);
    void setTableBackgroundColor(const QColor &color);
    void setHighlightColors(const QList<HighlightColorSetting> &rules);
    const QList<HighlightColorSetting> &highlightColors() const { return m_highlightColors; }
    // Reads the buttons' shortcut texts again (after the shortcut table changed).
    void refreshShortcuts();

    // The demo jump bar's place in the show-control bar; the table takes ownership.
    void setJumpBar(QWidget *jumpBar);

    // Operations.
    double contentWidth() const;
    double timerWidth() const { return m_timerWidth; }
    void addColumn();
    void deleteColumn(int column);
    void deleteCue(int row);
    void insertCue(int position);
    void selectCue(int row, bool shift, bool command);
    void gripTapped(int row);
    void moveCues(int row, int step);
    void moveDraggedRows(const QList<int> &rows, int target);
    void jumpToGroup(int cueIndex);
    void setJumpName(int cueIndex, const std::optional<QString> &name);
    void scrollToRow(int row, qreal anchorY);
    void toggleStrikeThrough(int row);
    // Starts editing a cell of a row (column -1: the timer), as a double-click does.
    void beginEditing(int row, int column);
    // Commits the open edit, if any, into its cue.
    void endEditing();

    // For the owner's layout and for tests.
    CueRowList *rowList() const { return m_list; }
    CueHeaderRow *headerRow() const;
    CellTextFieldWrapper *cellEditor() const { return m_editor; }
    ShowControlButton *addCueButton() const { return m_addCueButton; }
    ShowControlButton *deleteSelectedButton() const { return m_deleteSelectedButton; }
    ShowControlButton *previousButton() const { return m_previousButton; }
    ShowControlButton *nextCueButton() const { return m_nextCueButton; }
    const CueDragTracker &dragTracker() const { return m_dragTracker; }
    const QList<int> &dragRows() const { return m_dragRows; }
    std::optional<int> dropTarget() const { return m_dropTarget; }
    // Rectangle of a row and of one of its cells in the list's viewport.
    QRectF rowRect(int row) const;
    QRectF cellRect(int row, int column) const;
    int rowAt(const QPointF &viewportPoint) const;
    std::optional<int> upNextIndex() const;
    // The open edit: the cue's id, the cell and the draft.
    struct Edit
    {
        QUuid cueID;
        int column = 0;
        QString draft;
    };
    const std::optional<Edit> &edit() const { return m_edit; }

Q_SIGNALS:
    void cueStackChanged(const CueStack &stack);
    void selectedCueIndexChanged(int index);
    void selectedCueIndicesChanged(const QSet<int> &indices);
    void selectedCueTimeChanged(std::optional<qint64> seconds);
    void editingCueIndexChanged(int index);
    void isReorderingCuesChanged(bool reordering);

private:
    friend class CueRowList;

    // Writes a stack made by the table itself and tells the owner.
    void writeStack(const CueStack &stack);
    void changeFinished();
    void relayout();
    void updateHeader();
    void recomputeTimerWidth();
    void refreshControls();
    void selectionChanged(int oldIndex, int newIndex);
    bool isRecentClickInList() const;
    void registerClick(int row, bool shift, bool command);
    void revealRequested();

    // Editing.
    std::optional<int> editingRow() const;
    void openEditor();
    void positionEditor();
    void finishEditing();
    void dropEditing();
    void commitDraft(const Edit &edit);
    void tabFromEditor(int direction);

    // Drag.
    void dragChanged(int row, qreal pointerY);
    void updateDropTarget();
    void refreshRowFrames();
    void autoscrollTick();
    void stopDrag();
    QList<int> rowsToMove(int row) const;

    // Painting and pointer events of the list (called by CueRowList).
    void paintRows(QPainter &painter, const QRect &exposed);
    void listPressed(QMouseEvent *event);
    void listMoved(QMouseEvent *event);
    void listReleased(QMouseEvent *event);
    void listDoubleClicked(QMouseEvent *event);
    void listContextMenu(QContextMenuEvent *event);
    void listScrolled();
    void listLeft();

    Actions m_actions;
    UserEditMarks *m_userEdits;
    ProposedChangeReveal *m_changeReveal;
    CueTableModel *m_model;
    CueRowList *m_list;
    CellTextFieldWrapper *m_editor;

    int m_selectedCueIndex = -1;
    QSet<int> m_selectedCueIndices;
    std::optional<qint64> m_selectedCueTime;
    int m_editingCueIndex = -1;
    bool m_isReorderingCues = false;

    double m_fontSize = 14;
    QColor m_fontColor = Qt::white;
    QColor m_tableBackgroundColor = QColor(45, 45, 45);
    QList<HighlightColorSetting> m_highlightColors;
    double m_timerWidth = 0;

    std::optional<int> m_clickedCueIndex;
    std::optional<Edit> m_edit;
    int m_editRowHint = -1;

    QList<int> m_dragRows;
    std::optional<int> m_dropTarget;
    CueDragTracker m_dragTracker;
    // The grip press that may become a drag or a tap.
    std::optional<int> m_gripPressRow;
    QPointF m_gripPressPos;
    std::optional<int> m_hoverGripRow;
    double m_lastListClickAt = -1;

    QHBoxLayout *m_controls;
    ShowControlButton *m_addCueButton;
    ShowControlButton *m_deleteSelectedButton;
    ShowControlButton *m_previousButton;
    ShowControlButton *m_nextCueButton;
    QWidget *m_jumpBar;
};
