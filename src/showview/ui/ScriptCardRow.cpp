/*
 * Shows one script row: a side column with picture and screen note, and a talk column with the
 * spoken lines, a mark for changed wording and chips for the cues. One routine, layOut, goes
 * through the row from top to bottom and either only measures or also paints, so heights, hit
 * areas and drawing come from the same arithmetic. Texts and chips are painted; only the editor
 * and the "Use document text" button are child widgets, which placeChildren puts where layOut left
 * room. Focus, draft and cue states live in the card, and user actions are passed on to it.
 */
#include "showview/ui/ScriptCardRow.h"

#include "showview/content/ScriptText.h"
#include "showview/ui/FlowLayout.h"
#include "showview/ui/ScriptCardView.h"
#include "showview/ui/ScriptRowEditor.h"
#include "showview/ui/ShowViewDrawing.h"
#include "showview/ui/ShowViewPalette.h"
#include "showview/ui/ShowViewPictureCache.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace {

constexpr double lineGap = 8; // between the talk column's parts
// Used both between words and between the wrapped lines of one talk line.
constexpr double wordSpacing = 5;
// Applied to the rows above the focus row.
constexpr double dimmedOpacity = 0.45;

// One word of a talk line as the flow layout places it: its measured size, nothing drawn.
class WordItem : public QLayoutItem
{
public:
    explicit WordItem(QSize size) : m_size(size) { }
    QSize sizeHint() const override { return m_size; }
    QSize minimumSize() const override { return m_size; }
    QSize maximumSize() const override { return m_size; }
    Qt::Orientations expandingDirections() const override { return {}; }
    void setGeometry(const QRect &rect) override { m_rect = rect; }
    QRect geometry() const override { return m_rect; }
    // Must be false: FlowLayout gives empty items no width, and the words would land on top of
    // each other.
    bool isEmpty() const override { return false; }

private:
    QSize m_size;
    QRect m_rect;
};

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

QString oneLine(QString text)
{
    // The pair goes first, so "A\r\nB" gets one space instead of two. Trimming at the end turns a
    // cell of nothing but breaks into an empty string, which the chip code tests for.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QChar::LineSeparator, QLatin1Char(' '));
    return text.trimmed();
}

QColor chipColor(ScriptCardView::ChipState state)
{
    // No default case, so a compiler can warn when a new state is added; upcoming leaves the
    // switch and gets red.
    switch (state) {
    case ScriptCardView::ChipState::live:
        return ShowViewPalette::green();
    case ScriptCardView::ChipState::next:
        return ShowViewPalette::yellow();
    case ScriptCardView::ChipState::passed:
        return ShowViewPalette::tertiaryText();
    case ScriptCardView::ChipState::upcoming:
        break;
    }
    return ShowViewPalette::red();
}

QString chipLabel(ScriptCardView::ChipState state)
{
    switch (state) {
    case ScriptCardView::ChipState::live:
        return QStringLiteral("LIVE");
    case ScriptCardView::ChipState::next:
        return QStringLiteral("NEXT");
    // Passed and upcoming cues share the label "CUE" and differ only in colour.
    default:
        break;
    }
    return QStringLiteral("CUE");
}

} // namespace

struct ScriptCardRow::Layout
{
    // What one pass of layOut found, in the row's own coordinates. The editor's rectangle is set
    // only while editing; words, chips and the button's place are filled only when not editing.
    double height = 0;
    QRectF talkColumn;
    QRectF editor;
    QPointF useDocumentText;
    QList<PaintedWord> words;
    QList<PaintedChip> chips;
};

namespace {

QToolButton *newUseDocumentTextButton(QWidget *parent)
{
    // Made in one place so that the button on screen and the throwaway one measured below have the
    // same font and style, and so the same height.
    auto *button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("useDocumentText"));
    button->setText(QStringLiteral("Use document text"));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(ShowViewDrawing::font(12, QFont::Medium));
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent;"
                                         " padding: 0px; color: %1; }")
                              .arg(ShowViewPalette::amber().name()));
    return button;
}

// Rows not yet made are measured with the button they will have.
int useDocumentTextButtonHeight()
{
    // Measured on the first call and kept, as layOut needs it on each pass over a row with changed
    // wording. The temporary button is a widget, so that first call needs a running QApplication.
    static const int height = []() {
        const std::unique_ptr<QToolButton> button(newUseDocumentTextButton(nullptr));
        return button->sizeHint().height();
    }();
    return height;
}

} // namespace

ScriptCardRow::ScriptCardRow(ScriptCardView &card, qsizetype position, const ScriptRow &row,
                             QWidget *parent)
    : QWidget(parent), m_card(card), m_position(position), m_row(row)
{
    setObjectName(QStringLiteral("scriptRow%1").arg(row.id));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Tells a parent layout to ask heightForWidth, since wrapping makes the height depend on the
    // width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    updateUseDocumentTextButton();
}

void ScriptCardRow::setRow(qsizetype position, const ScriptRow &row)
{
    // Stored even when the row is otherwise unchanged: rows inserted or removed above move it, and
    // dimming compares positions.
    m_position = position;
    if (row == m_row)
        return;
    m_row = row;
    setObjectName(QStringLiteral("scriptRow%1").arg(row.id));
    updateUseDocumentTextButton();
    placeChildren();
    update();
}

void ScriptCardRow::updateUseDocumentTextButton()
{
    // The button exists exactly while the row has an original text. If both sides already agree
    // there is nothing to do, which also makes repeated calls harmless.
    if (m_row.original.has_value() == (m_useDocumentText != nullptr))
        return;
    if (!m_row.original) {
        m_useDocumentText->hide();
        // Deleted later because the change that removes the original can come from this button's
        // own click.
        m_useDocumentText->deleteLater();
        m_useDocumentText = nullptr;
        return;
    }
    m_useDocumentText = newUseDocumentTextButton(this);
    // The id is read at the click, so the handler stays right after setRow has put another row
    // here.
    connect(m_useDocumentText, &QToolButton::clicked, this,
            [this]() { m_card.useDocumentText(m_row.id); });
    m_useDocumentText->setVisible(!m_editor);
}

ScriptCardRow::~ScriptCardRow() = default;

bool ScriptCardRow::isFocus() const
{
    return m_card.focusRow() == m_row.id;
}

bool ScriptCardRow::isDimmed() const
{
    // With the focus at position 3, rows 0 to 2 are dimmed; without a focus none is.
    const std::optional<qsizetype> focus = m_card.focusPosition();
    return focus && m_position < *focus;
}

QRectF ScriptCardRow::talkColumnRect() const
{
    // Nothing is cached: this and the two getters below each run a full measuring pass at the
    // current width.
    return layOut(width(), nullptr).talkColumn;
}

QList<ScriptCardRow::PaintedWord> ScriptCardRow::words() const
{
    return layOut(width(), nullptr).words;
}

QList<ScriptCardRow::PaintedChip> ScriptCardRow::chips() const
{
    return layOut(width(), nullptr).chips;
}

// Swaps the painted talk column for an editor or back. The text being edited belongs to the card:
// the editor starts from its draft and reports each change back to it.
void ScriptCardRow::setEditing(bool editing)
{
    if (editing == (m_editor != nullptr))
        return;
    if (editing) {
        m_editor = new ScriptRowEditor(m_card.draft(), m_row.original.has_value(), this);
        connect(m_editor, &ScriptRowEditor::draftChanged, this,
                [this](const QString &draft) { m_card.setDraft(draft); });
        connect(m_editor, &ScriptRowEditor::saveRequested, &m_card, &ScriptCardView::saveEditedRow);
        connect(m_editor, &ScriptRowEditor::cancelRequested, &m_card,
                &ScriptCardView::cancelEditing);
        connect(m_editor, &ScriptRowEditor::useDocumentTextRequested, this,
                [this]() { m_card.useDocumentText(m_row.id); });
        if (m_useDocumentText)
            m_useDocumentText->hide();
        // Placed before it is shown, and given the keyboard focus only once visible.
        placeChildren();
        m_editor->show();
        m_editor->textEdit()->setFocus(Qt::OtherFocusReason);
    } else {
        // Deleted later: the editor may be inside its own signal.
        m_editor->hide();
        m_editor->deleteLater();
        // Cleared before placeChildren, so that layOut measures the texts again and the document
        // button, if there is one, comes back.
        m_editor = nullptr;
        placeChildren();
    }
    // The editor and the painted texts rarely have the same height, so the card has to be told
    // after either switch.
    m_card.rowHeightChanged(m_row.id);
    update();
}

int ScriptCardRow::heightForWidth(int width) const
{
    // Rounded up so that a fraction of a pixel doesn't cut off the bottom of the row.
    return int(std::ceil(layOut(width, nullptr).height));
}

int ScriptCardRow::measuredHeight(const ScriptCardView &card, qsizetype position,
                                  const ScriptRow &row, int width)
{
    // Measures a row that has no widget yet. No editor is passed, so a row being edited has to be
    // measured through its own heightForWidth.
    return int(std::ceil(layOut(card, position, row, nullptr, width, nullptr).height));
}

QSize ScriptCardRow::sizeHint() const
{
    // The floor of 400 keeps a row that is still very narrow from reporting the great height of
    // tightly wrapped text.
    const int w = std::max(width(), 400);
    return QSize(w, heightForWidth(w));
}

QSize ScriptCardRow::minimumSizeHint() const
{
    return QSize(0, 0);
}

ScriptCardRow::Layout ScriptCardRow::layOut(double width, QPainter *painter) const
{
    return layOut(m_card, m_position, m_row, m_editor, width, painter);
}

// Works from its arguments alone, so it serves rows with and without a widget. A null painter
// means measure only; each drawing step is guarded by it, while the steps that move y or sideY run
// in both cases and must stay outside those guards.
ScriptCardRow::Layout ScriptCardRow::layOut(const ScriptCardView &card, qsizetype position,
                                            const ScriptRow &row, const ScriptRowEditor *editor,
                                            double width, QPainter *painter)
{
    Layout result;
    const double talkX = horizontalPadding + sideWidth + columnGap;
    // The floor of 40 keeps the wrapping below from working with a zero or negative width in a
    // very narrow row.
    const double talkWidth = std::max(width - talkX - horizontalPadding, 40.0);
    // Only the painting tells the focus row and the rows above it apart.
    bool dimmed = false;
    bool focus = false;
    if (painter) {
        const std::optional<qsizetype> focusPosition = card.focusPosition();
        dimmed = focusPosition && position < *focusPosition;
        focus = card.focusRow() == row.id;
    }

    // Side column: the picture, then the screen note.
    double sideY = verticalPadding;
    QImage picture;
    std::optional<QString> pictureFile;
    // A picture needs both a name in the row and a picture folder. If either is missing, or no
    // image comes back, the side column starts with the note.
    if (row.picture && card.inputs().pictures)
        pictureFile = ShowViewPictureCache::pictureFile(*card.inputs().pictures, *row.picture);
    if (pictureFile)
        picture = card.pictureCache().fullPicture(*pictureFile);
    if (!picture.isNull()) {
        const double h = ShowViewDrawing::fittedHeight(picture.size(), sideWidth);
        if (painter) {
            painter->save();
            if (dimmed)
                painter->setOpacity(dimmedOpacity);
            const QRectF rect(horizontalPadding, sideY, sideWidth, h);
            if (focus)
                ShowViewDrawing::drawPicture(*painter, picture, rect, 5, ShowViewPalette::green(),
                                             3);
            else
                ShowViewDrawing::drawPicture(*painter, picture, rect, 5,
                                             QColor(255, 255, 255, qRound(255 * 0.12)), 1);
            painter->restore();
        }
        // The gap of 6 is added in advance for a note. With a picture 90 high, sideY grows by 96,
        // and the last branch takes 6 back when no note follows.
        sideY += h + 6;
    }
    if (!row.screen.isEmpty()) {
        const QFont font = ShowViewDrawing::font(13, QFont::Medium);
        const double h = ShowViewDrawing::textHeight(font, row.screen, sideWidth);
        if (painter) {
            painter->save();
            if (dimmed)
                painter->setOpacity(dimmedOpacity);
            ShowViewDrawing::drawText(*painter, QRectF(horizontalPadding, sideY, sideWidth, h),
                                      font, ShowViewPalette::amber(), row.screen);
            painter->restore();
        }
        sideY += h;
    } else if (!picture.isNull()) {
        sideY -= 6;
    }

    // Talk column.
    double y = verticalPadding;
    // The editor stands in for the whole talk column, chips included. It draws itself as a child
    // widget, so only its room is reserved here.
    if (editor) {
        const double h = editor->heightForWidth(int(talkWidth));
        result.editor = QRectF(talkX, y, talkWidth, h);
        y += h;
    } else {
        if (painter) {
            // This state covers everything painted in the talk column; the matching restore stands
            // at the end of this branch.
            painter->save();
            if (dimmed)
                painter->setOpacity(dimmedOpacity);
        }
        bool first = true;
        // Puts the gap before each part except the first, so parts of 20 and 30 take 20 + 8 + 30
        // and no gap trails at the end.
        const auto nextPart = [&]() {
            if (!first)
                y += lineGap;
            first = false;
        };
        const QList<qsizetype> offsets = ScriptCardView::talkWordOffsets(row.talk);
        const QFont stageFont = ShowViewDrawing::font(14, QFont::Medium);
        const QFont wordFont = ShowViewDrawing::font(17);
        const QFont goFont = ShowViewDrawing::font(17, QFont::DemiBold);
        const std::optional<int> live = card.inputs().liveCue;
        for (qsizetype i = 0; i < row.talk.size(); ++i) {
            const QString &line = row.talk.at(i);
            nextPart();
            // A line starting with a bracket is drawn as one wrapped amber text. It adds no words
            // to the result, so nothing in it can show as a go word.
            if (line.startsWith(QLatin1Char('['))) {
                const double h = ShowViewDrawing::textHeight(stageFont, line, talkWidth);
                if (painter)
                    ShowViewDrawing::drawText(*painter, QRectF(talkX, y, talkWidth, h), stageFont,
                                              ShowViewPalette::amber(), line);
                y += h;
                continue;
            }
            const QStringList words = splitWords(line);
            // Serves only as a calculator, without a parent widget. It owns the word items and
            // deletes them when this line is done.
            FlowLayout flow(nullptr, int(wordSpacing), int(wordSpacing));
            QList<PaintedWord> painted;
            for (qsizetype k = 0; k < words.size(); ++k) {
                PaintedWord word;
                word.text = words.at(k);
                // Go points count words through the row: in a line whose offset is 12, the third
                // word has k = 2 and is looked up as 14. splitWords therefore has to cut the line
                // the way the offsets were counted.
                const auto cue = card.goPointCues().constFind(
                    ScriptGoPoint {row.id, qint64(offsets.at(i) + k)});
                word.isGoWord = cue != card.goPointCues().constEnd();
                if (word.isGoWord)
                    word.color = !live || *cue >= *live ? ShowViewPalette::red()
                                                        : ShowViewPalette::tertiaryText();
                else
                    word.color = ShowViewPalette::text();
                // Measured in the font it will be drawn in, as go words are bolder and wider.
                const QSize size = card.wordSize(word.text, word.isGoWord ? goFont : wordFont);
                flow.addItem(new WordItem(size));
                word.rect = QRectF(QPointF(), QSizeF(size));
                painted.append(word);
            }
            const FlowLayout::Arrangement arrangement = flow.arrange(int(talkWidth));
            for (qsizetype k = 0; k < painted.size(); ++k) {
                PaintedWord &word = painted[k];
                // Each word gave one item and one position, so the same index fits both lists. The
                // positions start at the flow's own corner and are moved to the talk column.
                word.rect.moveTopLeft(QPointF(talkX, y) + arrangement.positions.at(k));
                if (painter) {
                    painter->setFont(word.isGoWord ? goFont : wordFont);
                    painter->setPen(word.color);
                    painter->drawText(word.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                                      word.text);
                }
            }
            result.words.append(painted);
            y += arrangement.size.height();
        }

        if (row.original) {
            nextPart();
            const QFont font = ShowViewDrawing::font(12, QFont::Medium);
            const QString mark = QStringLiteral("Your wording");
            // Pencil, gap and text: with a text 80 wide this is 98, and the button starts 8
            // further on, at talkX + 106.
            const double markWidth = 14 + 4 + ShowViewDrawing::textWidth(font, mark);
            const double buttonHeight = useDocumentTextButtonHeight();
            // The taller of text and button decides, so the child button doesn't reach into the
            // chips below.
            const double h = std::max(QFontMetricsF(font).height(), buttonHeight);
            if (painter) {
                const QColor color = ShowViewPalette::tertiaryText();
                ShowViewDrawing::drawSymbol(*painter, QStringLiteral("pencil"),
                                            QRectF(talkX, y + (h - 12) / 2, 12, 12), color);
                ShowViewDrawing::drawText(*painter, QRectF(talkX + 16, y, markWidth, h), font,
                                          color, mark, 1);
            }
            // Only the place is noted here; placeChildren moves the real button to it.
            result.useDocumentText = QPointF(talkX + markWidth + 8, y);
            y += h;
        }

        // The chips of the cues lined up with this row, in the group's order.
        const QFont labelFont = ShowViewDrawing::font(11, QFont::Bold, 0.6);
        const QFont numberFont = ShowViewDrawing::font(16, QFont::Bold);
        const QFont descriptionFont = ShowViewDrawing::font(16, QFont::DemiBold);
        const QFontMetricsF labelMetrics(labelFont);
        const QFontMetricsF numberMetrics(numberFont);
        const QFontMetricsF descriptionMetrics(descriptionFont);
        const int d = card.descriptionColumn();
        const std::optional<int> numberColumn = card.numberColumn();
        // These are positions in the card's group of cues. The cue's index, used for its state and
        // the fallback name, is the first half of each group entry.
        for (const qsizetype cuePosition : card.rowCues(row.id)) {
            const ScriptFollow::IndexedCue &groupCue = card.groupCues().at(cuePosition);
            nextPart();
            PaintedChip chip;
            chip.cueIndex = groupCue.first;
            const ScriptCardView::ChipState state = card.chipState(groupCue.first);
            chip.color = chipColor(state);
            chip.label = chipLabel(state);
            const Cue &cue = groupCue.second;
            // A cue may have fewer values than there are columns, so both columns are checked
            // against its own list.
            if (numberColumn && *numberColumn < cue.values.size()) {
                const QString number = oneLine(cue.values.at(*numberColumn));
                if (!number.isEmpty())
                    chip.number = QStringLiteral("Q") + number;
            }
            chip.description
                = d >= 0 && d < cue.values.size() ? oneLine(cue.values.at(d)) : QString();
            // Counted from 1 for the reader: index 6 becomes "Cue 7".
            if (chip.description.isEmpty())
                chip.description = QStringLiteral("Cue ") + QString::number(groupCue.first + 1);

            // Leaves 8 on each side inside the chip. With talkWidth 400, a label box of 40 and a
            // number 30 wide, inner is 384, x becomes 48 and then 86, and up to 298 remain for the
            // description.
            const double inner = std::max(talkWidth - 16, 20.0);
            const double labelBoxWidth = labelMetrics.horizontalAdvance(chip.label) + 10;
            const double labelBoxHeight = labelMetrics.height() + 2;
            double x = labelBoxWidth + 8;
            const double numberWidth
                = chip.number.isEmpty() ? 0 : numberMetrics.horizontalAdvance(chip.number);
            if (!chip.number.isEmpty())
                x += numberWidth + 8;
            // A short description gets just its own width, rounded up with one pixel to spare so
            // it doesn't wrap by a hair: 120.3 becomes 122. A longer one wraps within the room
            // left.
            const double descriptionWidth
                = std::min(std::max(inner - x, 20.0),
                           std::ceil(descriptionMetrics.horizontalAdvance(chip.description)) + 1);
            const double descriptionHeight
                = ShowViewDrawing::textHeight(descriptionFont, chip.description, descriptionWidth);
            // Aligned on the first baselines.
            const double baseline = std::max(
                {labelMetrics.ascent() + 1, numberMetrics.ascent(), descriptionMetrics.ascent()});
            // The label's text sits 1 below the top of its box. With ascents of 10, 15 and 15 the
            // baseline is 15 and the box starts at 4, so its text stands on 4 + 1 + 10 = 15 too.
            const double labelTop = baseline - labelMetrics.ascent() - 1;
            const double numberTop = baseline - numberMetrics.ascent();
            const double descriptionTop = baseline - descriptionMetrics.ascent();
            const double contentHeight
                = std::max({labelTop + labelBoxHeight, numberTop + numberMetrics.height(),
                            descriptionTop + descriptionHeight});
            // The extra 16 and 10 are the padding, 8 at each side and 5 above and below; the
            // drawing origin below uses the same numbers. The example above, with a description of
            // 122, gives a chip 86 + 122 + 16 = 224 wide.
            chip.rect = QRectF(talkX, y, x + descriptionWidth + 16, contentHeight + 10);
            if (painter) {
                QPainterPath background;
                background.addRoundedRect(chip.rect, 6, 6);
                painter->fillPath(
                    background,
                    withAlpha(chip.color, state == ScriptCardView::ChipState::live ? 0.16 : 0.08));
                const QPointF origin = chip.rect.topLeft() + QPointF(8, 5);
                const QRectF labelBox(origin + QPointF(0, labelTop),
                                      QSizeF(labelBoxWidth, labelBoxHeight));
                painter->setRenderHint(QPainter::Antialiasing);
                painter->setPen(QPen(chip.color, 1));
                // Pulled in by half a pixel so the one-pixel outline falls on whole pixels and
                // stays inside the box.
                painter->drawRoundedRect(labelBox.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
                ShowViewDrawing::drawText(*painter, labelBox.adjusted(5, 1, -5, -1), labelFont,
                                          chip.color, chip.label, 1);
                // Repeats the steps by which x was built while measuring; a change to the gaps has
                // to be made in both places.
                double textX = labelBoxWidth + 8;
                if (!chip.number.isEmpty()) {
                    ShowViewDrawing::drawText(
                        *painter,
                        QRectF(origin + QPointF(textX, numberTop),
                               QSizeF(numberWidth + 1, numberMetrics.height())),
                        numberFont, chip.color, chip.number, 1);
                    textX += numberWidth + 8;
                }
                ShowViewDrawing::drawText(*painter,
                                          QRectF(origin + QPointF(textX, descriptionTop),
                                                 QSizeF(descriptionWidth, descriptionHeight)),
                                          descriptionFont, chip.color, chip.description);
            }
            result.chips.append(chip);
            y += chip.rect.height();
        }
        if (painter)
            painter->restore();
    }

    // Reaches to the row's right edge and over its full height, because clicks are tested against
    // it and not against the text. The height is filled in once the taller column is known.
    result.talkColumn = QRectF(talkX, 0, width - talkX, 0);
    result.height = std::max(sideY, y) + verticalPadding;
    result.talkColumn.setHeight(result.height);
    return result;
}

void ScriptCardRow::placeChildren()
{
    // Rows with neither child skip the measuring pass.
    if (!m_editor && !m_useDocumentText)
        return;
    const Layout layout = layOut(width(), nullptr);
    if (m_editor)
        m_editor->setGeometry(layout.editor.toRect());
    if (m_useDocumentText) {
        // While the editor is open the layout holds no place for the button, so it must stay
        // hidden.
        m_useDocumentText->setVisible(!m_editor);
        m_useDocumentText->move(layout.useDocumentText.toPoint());
        m_useDocumentText->resize(m_useDocumentText->sizeHint());
    }
}

void ScriptCardRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeChildren();
}

void ScriptCardRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF bounds(rect());
    // The focus tint goes under the contents and the rule over them, so this order matters.
    if (isFocus()) {
        painter.fillRect(bounds, withAlpha(ShowViewPalette::green(), 0.08));
        painter.fillRect(QRectF(0, 0, 5, bounds.height()), ShowViewPalette::green());
    }
    layOut(width(), &painter);
    ShowViewDrawing::drawBottomRule(painter, bounds, ShowViewPalette::hairline());
}

void ScriptCardRow::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Only a left double-click in the talk column starts editing; others go to the base class, as
    // do those on a row already being edited.
    if (!m_editor && event->button() == Qt::LeftButton
        && event->position().x() >= talkColumnRect().left()) {
        m_card.beginEditing(m_row.id);
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void ScriptCardRow::fillTalkMenu(QMenu &menu)
{
    menu.addAction(QStringLiteral("Edit What They Say…"), this,
                   [this]() { m_card.beginEditing(m_row.id); });
}

void ScriptCardRow::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_editor || event->pos().x() < talkColumnRect().left()) {
        // Ignoring the event passes it on to the parent widget, which may offer a menu of its own.
        event->ignore();
        return;
    }
    QMenu menu(this);
    ShowViewDrawing::applyDarkMenuPalette(&menu);
    fillTalkMenu(menu);
    menu.exec(event->globalPos());
}
