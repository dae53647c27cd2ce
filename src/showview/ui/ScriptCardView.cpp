#include "showview/ui/ScriptCardView.h"

#include "showview/content/ScriptGoPoints.h"
#include "showview/content/ScriptText.h"
#include "showview/ui/ScriptCardRow.h"
#include "showview/ui/ShowViewDrawing.h"
#include "showview/ui/ShowViewPalette.h"
#include "stacks/JumpGroups.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace {

void fill(QWidget *widget, const QColor &color)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

// The header's rule along its bottom edge.
class CardHeader : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        ShowViewDrawing::drawBottomRule(painter, rect(), ShowViewPalette::hairline());
    }
};

bool isStageDirection(const QString &line)
{
    return line.startsWith(QLatin1Char('['));
}

} // namespace

ScriptCardView::ScriptCardView(ShowViewPictureCache &pictures, QWidget *parent)
    : QWidget(parent), m_pictures(pictures)
{
    setObjectName(QStringLiteral("scriptCard"));
    fill(this, ShowViewPalette::background());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new CardHeader(this);
    header->setObjectName(QStringLiteral("scriptCardHeader"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(18, 9, 18, 10);
    row->setSpacing(10);
    m_label = new QLabel(header);
    m_label->setObjectName(QStringLiteral("scriptCardLabel"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setFont(ShowViewDrawing::font(11, QFont::Bold, 1));
    m_title = new QLabel(header);
    m_title->setObjectName(QStringLiteral("scriptCardTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(ShowViewDrawing::font(13, QFont::DemiBold));
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    ShowViewDrawing::setTextColor(m_title, ShowViewPalette::text());
    auto *cloud = new QLabel(header);
    cloud->setObjectName(QStringLiteral("scriptCardCloud"));
    cloud->setPixmap(ShowViewDrawing::symbolPixmap(QStringLiteral("checkmark.icloud"),
                                                   ShowViewPalette::tertiaryText(), 14));
    cloud->setToolTip(QStringLiteral("Following the Google Doc (read-only)"));
    cloud->hide();
    m_cloud = cloud;
    row->addWidget(m_label, 0, Qt::AlignBaseline);
    row->addWidget(m_title, 1, Qt::AlignBaseline);
    row->addWidget(m_cloud, 0, Qt::AlignVCenter);
    layout->addWidget(header);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scriptRows"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fill(m_scroll->viewport(), ShowViewPalette::background());
    m_content = new QWidget;
    fill(m_content, ShowViewPalette::background());
    m_rowsLayout = new QVBoxLayout(m_content);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    m_rowsLayout->addSpacing(bottomSpace);
    m_rowsLayout->addStretch(1);
    m_scroll->setWidget(m_content);
    layout->addWidget(m_scroll, 1);
}

ScriptCardView::~ScriptCardView() = default;

void ScriptCardView::setInputs(Inputs inputs)
{
    const Inputs old = std::exchange(m_inputs, std::move(inputs));
    const std::optional<qint64> oldFocus = m_focusRow;
    const QMap<int, qint64> oldAlignment = m_alignment;
    const QList<ScriptFollow::IndexedCue> oldGroup = m_groupCues;
    const std::optional<int> oldNumber = m_numberColumn;
    const int oldDescription = m_descriptionColumn;
    derive();

    m_label->setText(headerLabelText());
    ShowViewDrawing::setTextColor(
        m_label, m_inputs.isLive ? ShowViewPalette::green() : ShowViewPalette::yellow());
    m_title->setText(m_inputs.script.title);
    m_cloud->setVisible(m_inputs.script.driveFileID.has_value());

    const bool rebuild = !m_hasInputs || old.script.rows != m_inputs.script.rows
        || oldAlignment != m_alignment || oldGroup != m_groupCues || oldNumber != m_numberColumn
        || oldDescription != m_descriptionColumn || old.pictures != m_inputs.pictures;
    if (rebuild)
        rebuildRows();
    else
        restyleRows();

    const bool first = !m_hasInputs;
    m_hasInputs = true;
    if (first)
        return; // the first showing scrolls
    if (m_focusRow != oldFocus) {
        m_scriptTop.reset();
        followFocus(true);
    } else if (m_inputs.followToken != old.followToken) {
        m_scriptTop.reset();
        followFocus(true);
    }
    if (m_inputs.nudge && (!old.nudge || old.nudge->id != m_inputs.nudge->id))
        nudgeScroll(m_inputs.nudge->rows);
}

void ScriptCardView::derive()
{
    const CueStack &stack = m_inputs.stack;
    const DemoScript &script = m_inputs.script;
    m_groupCues.clear();
    for (int index : std::as_const(m_inputs.cueIndices)) {
        if (index >= 0 && index < stack.cues.size())
            m_groupCues.append({index, stack.cues.at(index)});
    }
    m_alignment = ScriptFollow::alignRows(m_groupCues, script, m_inputs.context);
    m_descriptionColumn = descriptionColumnIndex(stack.columns);
    m_numberColumn = numberColumnIndex(stack.columns);

    m_goPointCues.clear();
    for (const ScriptFollow::IndexedCue &groupCue : std::as_const(m_groupCues)) {
        const auto aligned = m_alignment.constFind(groupCue.first);
        if (aligned == m_alignment.constEnd())
            continue;
        if (m_descriptionColumn < 0 || m_descriptionColumn >= groupCue.second.values.size())
            continue;
        const QStringList phrases = bracketedWords(groupCue.second.values.at(m_descriptionColumn));
        for (const QString &phrase : phrases) {
            const std::optional<ScriptFollow::GoPointMatch> point
                = ScriptFollow::findGoPoint(phrase, script, *aligned, goPointWindow);
            if (!point)
                continue;
            for (qsizetype word = point->wordStart; word < point->wordEnd; ++word) {
                const ScriptGoPoint key {point->row, qint64(word)};
                if (!m_goPointCues.contains(key))
                    m_goPointCues.insert(key, groupCue.first);
            }
        }
    }

    m_focusRow.reset();
    if (m_inputs.isLive) {
        if (m_inputs.liveCue) {
            const auto aligned = m_alignment.constFind(*m_inputs.liveCue);
            if (aligned != m_alignment.constEnd())
                m_focusRow = *aligned;
        }
    } else if (!script.rows.isEmpty()) {
        m_focusRow = script.rows.constFirst().id;
    }
    m_nextCue = upNextCueIndex(m_inputs.liveCue.value_or(-1), stack.cues);
}

std::optional<qsizetype> ScriptCardView::focusPosition() const
{
    if (!m_focusRow)
        return std::nullopt;
    const QList<ScriptRow> &rows = m_inputs.script.rows;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i).id == *m_focusRow)
            return i;
    }
    return std::nullopt;
}

ScriptCardView::ChipState ScriptCardView::chipState(int cueIndex) const
{
    if (!m_inputs.liveCue)
        return cueIndex == m_nextCue ? ChipState::next : ChipState::upcoming;
    if (cueIndex == *m_inputs.liveCue)
        return ChipState::live;
    if (cueIndex == m_nextCue)
        return ChipState::next;
    if (cueIndex < *m_inputs.liveCue)
        return ChipState::passed;
    return ChipState::upcoming;
}

QString ScriptCardView::headerLabelText() const
{
    return m_inputs.isLive ? QStringLiteral("SCRIPT") : QStringLiteral("SCRIPT · STANDBY");
}

std::optional<int> ScriptCardView::numberColumnIndex(const QList<Column> &columns)
{
    static const QStringList names {QStringLiteral("#"),      QStringLiteral("cue"),
                                    QStringLiteral("cue #"),  QStringLiteral("cue#"),
                                    QStringLiteral("q"),      QStringLiteral("q#"),
                                    QStringLiteral("no"),     QStringLiteral("no."),
                                    QStringLiteral("number"), QStringLiteral("cue number")};
    for (int i = 0; i < columns.size(); ++i) {
        if (names.contains(columns.at(i).name.trimmed().toLower()))
            return i;
    }
    return std::nullopt;
}

QList<qsizetype> ScriptCardView::talkWordOffsets(const QStringList &talk)
{
    QList<qsizetype> offsets;
    qsizetype count = 0;
    for (const QString &line : talk) {
        offsets.append(count);
        if (!isStageDirection(line))
            count += splitWords(line).size();
    }
    return offsets;
}

ScriptCardRow *ScriptCardView::rowView(qint64 rowID) const
{
    for (ScriptCardRow *row : m_rows) {
        if (row->row().id == rowID)
            return row;
    }
    return nullptr;
}

void ScriptCardView::rebuildRows()
{
    ++m_rowBuilds;
    for (ScriptCardRow *row : std::as_const(m_rows)) {
        m_rowsLayout->removeWidget(row);
        row->hide();
        // Later: a row's editor may be the sender of the change that led here.
        row->deleteLater();
    }
    m_rows.clear();
    const QList<ScriptRow> &rows = m_inputs.script.rows;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        auto *row = new ScriptCardRow(*this, i, rows.at(i), m_content);
        m_rowsLayout->insertWidget(int(i), row);
        m_rows.append(row);
        if (m_editingRow == rows.at(i).id)
            row->setEditing(true);
    }
}

void ScriptCardView::restyleRows()
{
    for (ScriptCardRow *row : std::as_const(m_rows))
        row->update();
}

void ScriptCardView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // Once the rows have their heights.
    QTimer::singleShot(0, this, [this]() {
        if (m_pendingInitialScroll) {
            m_pendingInitialScroll = false;
            followFocus(false);
        }
    });
}

void ScriptCardView::followFocus(bool animated)
{
    const std::optional<qsizetype> position = focusPosition();
    if (!position || *position >= m_rows.size())
        return;
    if (!m_shownOnce) {
        return; // the first showing scrolls at once
    }
    m_pendingInitialScroll = false;
    m_rowsLayout->activate();
    const ScriptCardRow *row = m_rows.at(*position);
    const int viewport = m_scroll->viewport()->height();
    const int value = int(std::lround(row->y() + 0.1 * row->height() - 0.1 * viewport));
    scrollTo(value, animated ? followAnimationMs : 0);
}

void ScriptCardView::nudgeScroll(qint64 rows)
{
    if (m_rows.isEmpty())
        return;
    const qsizetype start = m_scriptTop ? *m_scriptTop : focusPosition().value_or(0);
    const qsizetype target = std::clamp<qsizetype>(start + qsizetype(rows), 0, m_rows.size() - 1);
    m_scriptTop = target;
    m_rowsLayout->activate();
    scrollTo(m_rows.at(target)->y(), nudgeAnimationMs);
}

void ScriptCardView::scrollTo(int value, int durationMs)
{
    QScrollBar *bar = m_scroll->verticalScrollBar();
    value = std::clamp(value, bar->minimum(), bar->maximum());
    m_scrollTarget = value;
    if (m_animation)
        m_animation->stop();
    if (durationMs <= 0 || !isVisible()) {
        bar->setValue(value);
        return;
    }
    auto *animation = new QVariantAnimation(this);
    animation->setStartValue(bar->value());
    animation->setEndValue(value);
    animation->setDuration(durationMs);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(animation, &QVariantAnimation::valueChanged, bar,
            [bar](const QVariant &v) { bar->setValue(v.toInt()); });
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// --- The row editor

void ScriptCardView::beginEditing(qint64 rowID)
{
    const QList<ScriptRow> &rows = m_inputs.script.rows;
    const auto found = std::find_if(rows.cbegin(), rows.cend(),
                                    [rowID](const ScriptRow &row) { return row.id == rowID; });
    if (found == rows.cend())
        return;
    if (m_editingRow)
        if (ScriptCardRow *open = rowView(*m_editingRow))
            open->setEditing(false);
    m_draft = found->talk.join(QLatin1Char('\n'));
    m_editingRow = rowID;
    if (ScriptCardRow *row = rowView(rowID))
        row->setEditing(true);
    Q_EMIT editingRowChanged();
}

void ScriptCardView::closeEditor()
{
    if (!m_editingRow)
        return;
    const qint64 rowID = *m_editingRow;
    m_editingRow.reset();
    if (ScriptCardRow *row = rowView(rowID))
        row->setEditing(false);
    Q_EMIT editingRowChanged();
}

void ScriptCardView::saveEditedRow()
{
    if (!m_editingRow)
        return;
    const QList<ScriptRow> &rows = m_inputs.script.rows;
    const qint64 rowID = *m_editingRow;
    const auto found = std::find_if(rows.cbegin(), rows.cend(),
                                    [rowID](const ScriptRow &row) { return row.id == rowID; });
    if (found == rows.cend()) {
        closeEditor();
        return;
    }
    const ScriptRow row = *found;
    const QStringList lines = draftLines(m_draft);
    const QList<CueChange> changes = cueWordChanges(row, lines);
    // Closed first: the actions publish changes that give the card new inputs.
    closeEditor();
    const EditAction onEdit = m_onEdit;
    const SetCueValueAction onSetCueValue = m_onSetCueValue;
    if (onEdit)
        onEdit(lines, rowID);
    if (onSetCueValue) {
        for (const CueChange &change : changes)
            onSetCueValue(change.cue, change.column, change.text);
    }
}

void ScriptCardView::cancelEditing()
{
    closeEditor();
}

void ScriptCardView::useDocumentText(qint64 rowID)
{
    if (m_editingRow == rowID)
        closeEditor();
    const EditAction onEdit = m_onEdit;
    if (onEdit)
        onEdit(std::nullopt, rowID);
}

QStringList ScriptCardView::draftLines(const QString &draft)
{
    static const QRegularExpression lineBreaks(
        QStringLiteral("\\r\\n|[\\n\\r\\x{2028}\\x{2029}\\x{0B}\\x{0C}\\x{85}]"));
    QStringList lines;
    for (const QString &piece : draft.split(lineBreaks)) {
        qsizetype start = 0;
        qsizetype end = piece.size();
        const auto blank = [](QChar c) {
            return c == QLatin1Char(' ') || c == QLatin1Char('\t');
        };
        while (start < end && blank(piece.at(start)))
            ++start;
        while (end > start && blank(piece.at(end - 1)))
            --end;
        if (end > start)
            lines.append(piece.mid(start, end - start));
    }
    return lines;
}

QList<ScriptCardView::CueChange> ScriptCardView::cueWordChanges(const ScriptRow &row,
                                                                const QStringList &newLines) const
{
    QList<CueChange> changes;
    const int d = m_descriptionColumn;
    const QStringList oldWords = row.spokenWords();
    QStringList newWords;
    for (const QString &line : newLines) {
        if (!isStageDirection(line))
            newWords.append(splitWords(line));
    }
    for (const ScriptFollow::IndexedCue &groupCue : m_groupCues) {
        const auto aligned = m_alignment.constFind(groupCue.first);
        if (aligned == m_alignment.constEnd())
            continue;
        const Cue &cue = groupCue.second;
        if (d < 0 || d >= cue.values.size())
            continue;
        const QString before = cue.values.at(d);
        QString text = before;
        const QStringList phrases = bracketedWords(before);
        for (qsizetype i = 0; i < phrases.size(); ++i) {
            const std::optional<ScriptFollow::GoPointMatch> point = ScriptFollow::findGoPoint(
                phrases.at(i), m_inputs.script, *aligned, goPointWindow);
            if (!point || point->row != row.id)
                continue;
            const std::optional<QString> phrase = ScriptFollow::rewriteWhenWords(
                phrases.at(i), point->textStart, point->textEnd, point->wordStart, point->wordEnd,
                oldWords, newWords);
            if (phrase)
                text = replaceBracketedWords(i, text, *phrase);
        }
        if (text != before)
            changes.append(CueChange {cue.id, d, text});
    }
    return changes;
}
