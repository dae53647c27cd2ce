#pragma once

#include "model/Cue.h"
#include "model/CueStack.h"
#include "showview/content/DemoScript.h"
#include "showview/content/ScriptFollow.h"
#include "showview/content/ScrollNudge.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QScrollArea;
class QVariantAnimation;
class QVBoxLayout;
class ScriptCardRow;
class ShowViewPictureCache;

// One demo script beside the CDD rows while the show runs: the script's rows with their screen
// notes and pictures, the words to be spoken with the cues' [when] words in red, a chip under
// each row for every cue lined up with it, the focus row (the live cue's row, or the first row
// of a script on standby) marked and kept at the reading position. The operator can retype a
// row in place; the card reports that through its two actions and decides nothing else.
class ScriptCardView : public QWidget
{
    Q_OBJECT
public:
    struct Inputs
    {
        DemoScript script;
        CueStack stack;
        std::optional<int> liveCue;
        QList<int> cueIndices; // the script's cues, in the plan's order
        QMap<int, QString> context; // extra text per cue for lining cues up with rows
        bool isLive = true;
        std::optional<QString> pictures; // the script's picture folder
        std::optional<ScrollNudge> nudge;
        QUuid followToken;
    };

    // One cell of a cue to write: the cue, the column and the new text.
    struct CueChange
    {
        QUuid cue;
        int column = 0;
        QString text;

        bool operator==(const CueChange &other) const = default;
    };

    enum class ChipState { live, next, passed, upcoming };

    using EditAction = std::function<void(const std::optional<QStringList> &lines, qint64 rowID)>;
    using SetCueValueAction
        = std::function<void(const QUuid &cue, int column, const QString &text)>;

    static constexpr int followAnimationMs = 350;
    static constexpr int nudgeAnimationMs = 250;
    static constexpr int bottomSpace = 300;
    static constexpr int goPointWindow = 3;

    explicit ScriptCardView(ShowViewPictureCache &pictures, QWidget *parent = nullptr);
    ~ScriptCardView() override;

    // New inputs: rows are made again only when the script's rows or the cues lined up with
    // them changed; a step of the live cue only recolours them and follows the focus row.
    void setInputs(Inputs inputs);
    const Inputs &inputs() const { return m_inputs; }
    void setOnEdit(EditAction action) { m_onEdit = std::move(action); }
    void setOnSetCueValue(SetCueValueAction action) { m_onSetCueValue = std::move(action); }

    // --- Derived from the inputs

    const QList<ScriptFollow::IndexedCue> &groupCues() const { return m_groupCues; }
    // Cue index to the id of the row it is lined up with.
    const QMap<int, qint64> &rowAlignment() const { return m_alignment; }
    // Word positions of the cues' [when] words to the cue; the first cue keeps a shared word.
    const QHash<ScriptGoPoint, int> &goPointCues() const { return m_goPointCues; }
    std::optional<qint64> focusRow() const { return m_focusRow; }
    std::optional<qsizetype> focusPosition() const;
    std::optional<int> nextCue() const { return m_nextCue; }
    std::optional<int> numberColumn() const { return m_numberColumn; }
    int descriptionColumn() const { return m_descriptionColumn; }
    ChipState chipState(int cueIndex) const;
    // "SCRIPT" or "SCRIPT · STANDBY".
    QString headerLabelText() const;

    // The number column: the first named "#", "cue", "q", "number" and the like.
    static std::optional<int> numberColumnIndex(const QList<Column> &columns);
    // For each talk line, the number of spoken words before it.
    static QList<qsizetype> talkWordOffsets(const QStringList &talk);

    // --- The row editor

    std::optional<qint64> editingRow() const { return m_editingRow; }
    const QString &draft() const { return m_draft; }
    void setDraft(const QString &draft) { m_draft = draft; }
    void beginEditing(qint64 rowID);
    void saveEditedRow();
    void cancelEditing();
    void useDocumentText(qint64 rowID);
    // The cue cells that new lines for the row call for: each [when] phrase whose words lay in
    // the retyped part of the row follows the new words.
    QList<CueChange> cueWordChanges(const ScriptRow &row, const QStringList &newLines) const;
    // The draft as lines: split at line ends, trimmed of spaces and tabs, blank ones dropped.
    static QStringList draftLines(const QString &draft);

    // --- For the rows, the window and tests

    QLabel *headerLabel() const { return m_label; }
    QLabel *titleLabel() const { return m_title; }
    QWidget *cloudMark() const { return m_cloud; }
    QScrollArea *scrollArea() const { return m_scroll; }
    QList<ScriptCardRow *> rowViews() const { return m_rows; }
    ScriptCardRow *rowView(qint64 rowID) const;
    ShowViewPictureCache &pictureCache() const { return m_pictures; }
    // Where the list is scrolling to (the bar's value once an animation ends).
    int scrollTarget() const { return m_scrollTarget; }
    std::optional<qsizetype> scriptTop() const { return m_scriptTop; }
    // How many times the rows were made; a cue step makes none.
    int rowBuildCount() const { return m_rowBuilds; }

Q_SIGNALS:
    void editingRowChanged();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void derive();
    void rebuildRows();
    void restyleRows();
    void followFocus(bool animated);
    void nudgeScroll(qint64 rows);
    void scrollTo(int value, int durationMs);
    void closeEditor();

    ShowViewPictureCache &m_pictures;
    Inputs m_inputs;
    EditAction m_onEdit;
    SetCueValueAction m_onSetCueValue;

    QList<ScriptFollow::IndexedCue> m_groupCues;
    QMap<int, qint64> m_alignment;
    QHash<ScriptGoPoint, int> m_goPointCues;
    std::optional<qint64> m_focusRow;
    std::optional<int> m_nextCue;
    std::optional<int> m_numberColumn;
    int m_descriptionColumn = 0;

    std::optional<qsizetype> m_scriptTop;
    std::optional<qint64> m_editingRow;
    QString m_draft;

    QLabel *m_label = nullptr;
    QLabel *m_title = nullptr;
    QWidget *m_cloud = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    QList<ScriptCardRow *> m_rows;
    int m_rowBuilds = 0;
    bool m_hasInputs = false;
    bool m_shownOnce = false;
    bool m_pendingInitialScroll = true;
    int m_scrollTarget = 0;
    QPointer<QVariantAnimation> m_animation;
};
