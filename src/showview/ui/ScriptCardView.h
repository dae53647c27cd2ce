#pragma once

#include "model/Cue.h"
#include "model/CueStack.h"
#include "showview/content/DemoScript.h"
#include "showview/content/ScriptFollow.h"
#include "showview/content/ScriptGoPoints.h"
#include "showview/content/ScrollNudge.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QScrollArea;
class QVariantAnimation;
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

    // New inputs: a row is measured and made again only where it or the cues lined up with it
    // changed, and the cues are lined up again only when the script or the cues it reads
    // changed; a step of the live cue recolours the rows on screen and follows the focus row.
    void setInputs(Inputs inputs);
    const Inputs &inputs() const { return m_inputs; }
    void setOnEdit(EditAction action) { m_onEdit = std::move(action); }
    void setOnSetCueValue(SetCueValueAction action) { m_onSetCueValue = std::move(action); }

    // --- Derived from the inputs

    const QList<ScriptFollow::IndexedCue> &groupCues() const { return m_groupCues; }
    // Cue index to the id of the row it is lined up with.
    const QMap<int, qint64> &rowAlignment() const { return m_alignment; }
    // The positions in groupCues() of the cues lined up with the row, in the group's order.
    const QList<qsizetype> &rowCues(qint64 rowID) const;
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
    // The rows made so far, in the script's order: those that came into view.
    QList<ScriptCardRow *> rowViews();
    // The row, made now if it has not come into view yet.
    ScriptCardRow *rowView(qint64 rowID);
    ShowViewPictureCache &pictureCache() const { return m_pictures; }
    // Where the list is scrolling to (the bar's value once an animation ends).
    int scrollTarget() const { return m_scrollTarget; }
    std::optional<qsizetype> scriptTop() const { return m_scriptTop; }
    // How many rows were made or given a retyped row; a cue step makes none.
    int rowBuildCount() const { return m_rowBuilds; }
    // How many rows were made, given new content or measured.
    int rowLayoutCount() const { return m_rowLayouts; }

    // A talk word's size in the font, measured once for the card: scripts repeat their words.
    QSize wordSize(const QString &word, const QFont &font) const;

    // From a row whose editor opened or closed: its height is measured again.
    void rowHeightChanged(qint64 rowID);

Q_SIGNALS:
    void editingRowChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // What a row shows besides its own text: the cues' chips and the [when] words' places.
    struct ChipKey
    {
        int cueIndex = 0;
        int label = 0; // live, next or another cue
        QString number;
        QString description;

        bool operator==(const ChipKey &other) const = default;
    };
    struct RowLook
    {
        QList<ChipKey> chips;
        QList<qint64> goWords;

        bool operator==(const RowLook &other) const = default;
    };
    struct RowSlot
    {
        ScriptRow row;
        RowLook look;
        QHash<int, int> heights; // by width, until the row changes
        int top = 0;
        int height = 0;
        ScriptCardRow *view = nullptr;
    };

    void derive(const Inputs &old);
    void alignCues();
    // Where the [when] words go in the script near the row, found once per version of the
    // script's rows.
    std::optional<ScriptFollow::GoPointMatch> goPoint(const QString &phrase, qint64 row);
    RowLook rowLook(qint64 rowID) const;
    void updateRows(bool allChanged);
    int slotHeight(RowSlot &slot, qsizetype position, int width);
    // Measures the rows where needed, places them and makes those in view.
    void placeRows();
    void ensurePlaced();
    void makeRowsInView();
    ScriptCardRow *makeRowView(qsizetype position);
    ScriptCardRow *madeRowView(qint64 rowID) const;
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
    QHash<qint64, QList<qsizetype>> m_rowCues;
    QHash<qint64, QList<qint64>> m_rowGoWords;
    QHash<std::pair<QString, qint64>, std::optional<ScriptFollow::GoPointMatch>> m_goPoints;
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
    QList<RowSlot> m_slots;
    int m_rowWidth = 0;
    mutable QList<std::pair<QFont, QHash<QString, QSize>>> m_wordSizes; // by font, then word
    bool m_placePending = true;
    int m_rowBuilds = 0;
    int m_rowLayouts = 0;
    bool m_hasInputs = false;
    bool m_shownOnce = false;
    bool m_pendingInitialScroll = true;
    int m_scrollTarget = 0;
    QPointer<QVariantAnimation> m_animation;
};
