/*
 * Turns the rows of a sheet into a CDD document. parse finds the header row, which fixes the
 * column of each field, then walks the rows below it: blank rows are skipped, a row with one short
 * filled cell becomes a section, and other rows become slide or back-pocket items through rowItem.
 * Notes are gathered from several columns and then stripped of duplicates. One TextBudget is
 * shared by the whole walk, and overrunning it ends the parse with a failure rather than a
 * shortened document.
 */
#include "showview/content/CDDParser.h"

#include "platform/TextGraphemes.h"
#include "showview/content/TextTrimming.h"

#include <QSet>
#include <QTextBoundaryFinder>
#include <algorithm>

using namespace TextTrimming;

namespace CDDParser {

namespace {

// Counted in graphemes. A lone filled cell above this length is taken as content and becomes a
// slide or back-pocket item instead of a section.
constexpr qsizetype maxSectionCharacters = 60;
// Also in graphemes; a longer text before a colon or equals sign is read as part of a sentence,
// not as a label.
constexpr qsizetype maxLabelCharacters = 20;
constexpr qsizetype maxUnshortenedLabelCharacters = 6;
// Header titles are told apart by their first words; a longer cell is read no further.
constexpr qsizetype maxTitleCharacters = 64;
// Longer than every placeholder and every poster "off" text, so longer cells are never lowered.
constexpr qsizetype maxPlaceholderCharacters = 4;

const QString &notesLabel()
{
    static const QString label = QStringLiteral("Notes");
    return label;
}

const QString &postersLabel()
{
    static const QString label = QStringLiteral("Posters");
    return label;
}

// Respects case, so callers pass titles that are already lowered.
bool startsWithAny(const QString &text, std::initializer_list<const char *> prefixes)
{
    for (const char *prefix : prefixes)
        if (text.startsWith(QLatin1String(prefix)))
            return true;
    return false;
}

bool equalsAny(QStringView text, std::initializer_list<QStringView> candidates)
{
    // Rejects long cells by size before any comparison. A candidate longer than the bound could
    // never match, so the bound must grow with the lists below.
    if (text.size() > maxPlaceholderCharacters)
        return false;
    for (const QStringView candidate : candidates)
        if (text.compare(candidate, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool isPlaceholder(QStringView text)
{
    return equalsAny(text, {u"--", u"-", u"\u2014", u"n/a", u"na", u"x"});
}

bool isPosterOffText(QStringView text)
{
    return equalsAny(text, {u"na", u"n/a", u"none", u"-", u"--"});
}

// The cleaned text of a cell as a view of it, so a long cell is neither copied nor lowered.
QStringView cleanedView(const QString &cell)
{
    const QStringView trimmed = trimmedSpacesAndLineEnds(QStringView(cell));
    if (isPlaceholder(trimmed))
        return {};
    // A text that starts with "[" and ends with "]" has at least two characters, so the slice
    // length cannot be negative. A further "]" inside means the outer brackets are not one pair
    // around plain filler, and the text is kept.
    if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
        // "[TBD]" and "[]" are fillers; "[A] or [B]" is content.
        return trimmed.sliced(1, trimmed.size() - 2).contains(QLatin1Char(']')) ? trimmed
                                                                                : QStringView();
    }
    return trimmed;
}

// The view as text, sharing the cell's storage when the view is all of it.
QString textOf(const QString &cell, QStringView view)
{
    // Comparing sizes is enough because the view is always a part of this same cell; passing a
    // view of another string would break that.
    return view.size() == cell.size() ? cell : view.toString();
}

// The first characters of a header cell, lowered, past the leading characters that skips.
template<typename Skips> QString titleStart(const QString &headerText, Skips skips)
{
    // Leading characters are skipped before the cut, so padding does not use up the characters
    // that tell titles apart.
    qsizetype start = 0;
    while (start < headerText.size() && skips(headerText.at(start)))
        ++start;
    return headerText.mid(start, maxTitleCharacters).toLower();
}

// Item text still allowed before the document holds more than any CDD.
class TextBudget
{
public:
    // False once the texts spent run past the bound.
    bool spend(std::initializer_list<const QString *> texts)
    {
        for (const QString *text : texts)
            m_left -= text->size();
        // The remainder may go below zero and then stays there, since sizes are never negative.
        // Landing exactly on zero still passes.
        return m_left >= 0;
    }
    bool spend(const QList<CDDNote> &notes)
    {
        for (const CDDNote &note : notes)
            m_left -= note.label.size() + note.text.size();
        return m_left >= 0;
    }

private:
    // Counted in UTF-16 code units, as QString::size gives them, not in graphemes.
    qsizetype m_left = maxItemCharacters;
};

// Lines of a cell, each trimmed of white space, empty ones dropped.
QStringList filledLines(const QString &text)
{
    QStringList result;
    for (const QString &line : lines(text)) {
        const QString trimmed = trimmedSpaces(line);
        if (!trimmed.isEmpty())
            result.append(trimmed);
    }
    return result;
}

QStringList words(const QString &text)
{
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Strips spaces, commas and semicolons from both ends and leaves those inside alone: ", Cam: wide;
// tight;" becomes "Cam: wide; tight".
QString trimmedOfNoteEdges(const QString &line)
{
    qsizetype first = 0;
    qsizetype last = line.size();
    const auto trims = [](QChar c) {
        return isHorizontalSpace(c) || c == QLatin1Char(',') || c == QLatin1Char(';');
    };
    while (first < last && trims(line.at(first)))
        ++first;
    while (last > first && trims(line.at(last - 1)))
        --last;
    return line.mid(first, last - first);
}

QString withFirstCharacterUpperCased(const QString &text)
{
    if (text.isEmpty())
        return text;
    // The first user-perceived character, so a letter with a combining accent stays whole.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // toNextBoundary gives -1 when it finds no boundary; the lower bound of 1 keeps left and mid
    // from taking a negative position.
    const qsizetype end = std::max<qsizetype>(finder.toNextBoundary(), 1);
    return text.left(end).toUpper() + text.mid(end);
}

QString removedRotation(const QString &text)
{
    QString result = text;
    result.remove(QStringLiteral("rotation"), Qt::CaseInsensitive);
    return result;
}

// Keeps the field a header title names at its column, unless a column to the left named it.
void addTitle(ColumnMap &columns, const QString &title, qsizetype column)
{
    // The rows of a wide sheet's grid are mostly empty cells, which name no field.
    if (title.isEmpty())
        return;
    // Cells arrive from left to right, so keeping the first entry is what makes the leftmost of
    // two equal titles win.
    const auto f = field(title);
    if (f && !columns.contains(*f))
        columns.insert(*f, column);
}

// Both fields are required, so a row above the table that merely mentions one of them is not taken
// for the header.
bool isHeader(const ColumnMap &columns)
{
    return columns.contains(Field::section) && columns.contains(Field::slides);
}

CDDItem sectionItem(qint64 id, const QString &title)
{
    CDDItem item;
    item.id = id;
    item.kind = CDDItem::Kind::section;
    item.title = title;
    return item;
}

// Nothing once the budget runs out; the texts are counted as they are made, so a row of long
// cells stops the parse before the rest of it is built.
std::optional<CDDItem> rowItem(qint64 id, const QStringList &row, const QString &firstFilled,
                               const ColumnMap &columns, const QList<qsizetype> &posters,
                               TextBudget &budget)
{
    CDDItem item;
    item.id = id;
    // The first line of the section cell is the title and the remaining lines form the detail.
    // With an empty section cell, the row's first filled cell serves as the title and the detail
    // stays empty.
    const QStringList sectionLines = filledLines(cellText(Field::section, columns, row));
    item.title = sectionLines.isEmpty() ? firstFilled : sectionLines.first();
    item.detail = sectionLines.mid(1).join(QLatin1Char(' '));
    if (!budget.spend({&item.title, &item.detail}))
        return std::nullopt;
    // The title's prefix decides, in either case: "Backpocket 2" is a reserve row, and all other
    // titles make a slide.
    item.kind = item.title.startsWith(QLatin1String("backpocket"), Qt::CaseInsensitive)
        ? CDDItem::Kind::backpocket
        : CDDItem::Kind::slide;
    const std::pair<QString *, Field> texts[] = {{&item.speaker, Field::speaker},
                                                 {&item.slideText, Field::slides},
                                                 {&item.listenFor, Field::talkTrack},
                                                 {&item.screen, Field::screen}};
    for (const auto &[text, f] : texts) {
        *text = lineBreaksAsSpaces(cellText(f, columns, row));
        if (!budget.spend({text}))
            return std::nullopt;
    }

    // The order of the appends is the order in which notes are shown to users of the item, and it
    // decides which of two equal notes survives uniqueNotes.
    QList<CDDNote> notes;
    notes.append(rowNotes(cellText(Field::production, columns, row), notesLabel(), true));
    for (const qsizetype column : posters) {
        // A row may be shorter than the header row, so a poster column can lie past its end.
        if (column >= row.size())
            continue;
        // Takes the raw cell, not cellText: cleaning would drop "n/a" and "[TBD]", which
        // posterNote turns into the notes "Off" and "TBD".
        if (const auto note = posterNote(trimmedSpacesAndLineEnds(row.at(column))))
            notes.append(*note);
    }
    notes.append(rowNotes(cellText(Field::overlays, columns, row), QStringLiteral("L3"), true));
    notes.append(rowNotes(cellText(Field::demoDevice, columns, row), QStringLiteral("Demo"), true));
    notes.append(
        rowNotes(cellText(Field::broadcastNotes, columns, row), QStringLiteral("Bcast"), true));
    // Labels are not split here or for IMAG, so a line such as "Look: wide" stays whole under the
    // fixed label.
    notes.append(
        rowNotes(cellText(Field::broadcastLook, columns, row), QStringLiteral("Bcast"), false));
    notes.append(rowNotes(cellText(Field::imag, columns, row), QStringLiteral("IMAG"), false));
    // Duplicates go before the budget is charged, so repeated notes are not counted twice.
    item.notes = uniqueNotes(notes);
    if (!budget.spend(item.notes))
        return std::nullopt;
    return item;
}

} // namespace

Result<CDDDocument, ParseFailure> parse(const QList<QStringList> &rows, const QString &sourceName,
                                        const QDateTime &fetched)
{
    using R = Result<CDDDocument, ParseFailure>;
    const auto header = findHeaderRow(rows);
    if (!header)
        return R::failure(ParseFailure::noHeaderRow);
    const QList<qsizetype> posters = posterColumns(rows.at(header->index));

    CDDDocument document;
    document.sourceName = sourceName;
    document.fetched = fetched;
    TextBudget budget;
    // The row index becomes the item's id. Blank rows are skipped but still counted, so ids rise
    // down the sheet and may have gaps; they are not positions in document.items.
    for (qsizetype r = header->index + 1; r < rows.size(); ++r) {
        const QStringList &row = rows.at(r);
        qsizetype filledCount = 0;
        const QString *firstCell = nullptr;
        QStringView firstView;
        // Counts the cells that hold content after cleaning and remembers the first as a view.
        // Fillers such as "--" or "[TBD]" do not count, so a heading beside them is still a lone
        // cell.
        for (const QString &cell : row) {
            const QStringView cleaned = cleanedView(cell);
            if (cleaned.isEmpty())
                continue;
            if (filledCount == 0) {
                firstCell = &cell;
                firstView = cleaned;
            }
            ++filledCount;
        }
        if (filledCount == 0)
            continue;
        const QString firstFilled = textOf(*firstCell, firstView);
        // A section needs a lone cell on one line within the length bound. "Opening" alone makes a
        // section; the same word beside a filled speaker cell goes to rowItem.
        if (filledCount == 1 && !hasLineBreak(firstFilled)
            && graphemeCount(firstFilled) <= maxSectionCharacters) {
            if (!budget.spend({&firstFilled}))
                return R::failure(ParseFailure::tooMuchText);
            document.items.append(sectionItem(r, firstFilled));
        } else {
            // The first filled text is passed along because rowItem needs it when the section cell
            // is empty.
            std::optional<CDDItem> item
                = rowItem(r, row, firstFilled, header->columns, posters, budget);
            if (!item)
                return R::failure(ParseFailure::tooMuchText);
            document.items.append(std::move(*item));
        }
    }
    return document;
}

// Tries the rows from the top and takes the first that names both required fields. The map starts
// afresh for each row, so titles spread over two rows do not add up to a header.
std::optional<HeaderRow> findHeaderRow(const QList<QStringList> &rows)
{
    const qsizetype limit = std::min(rows.size(), headerSearchRows);
    for (qsizetype r = 0; r < limit; ++r) {
        ColumnMap columns;
        const QStringList &row = rows.at(r);
        for (qsizetype c = 0; c < row.size(); ++c)
            addTitle(columns, row.at(c), c);
        if (isHeader(columns))
            return HeaderRow {r, std::move(columns)};
    }
    return std::nullopt;
}

// Does for a sparse cell list what findHeaderRow does for a grid. It relies on cells sorted by
// row, then by column: the inner loop consumes one run of equal rows, the outer loop stops at the
// first row past the search range, and the leftmost title wins because it comes first.
std::optional<HeaderRow> findHeaderRowInCells(const QList<XLSXReader::SheetCells::Cell> &cells)
{
    for (auto cell = cells.cbegin(); cell != cells.cend() && cell->row < headerSearchRows;) {
        const int row = cell->row;
        ColumnMap columns;
        for (; cell != cells.cend() && cell->row == row; ++cell)
            addTitle(columns, cell->text, cell->column);
        if (isHeader(columns))
            return HeaderRow {row, std::move(columns)};
    }
    return std::nullopt;
}

// Recognises a title by its lowered beginning, so "Slides and cues" still names the slides field.
// No prefix here begins with another field's prefix, so the order of the tests does not affect the
// result.
std::optional<Field> field(const QString &headerText)
{
    // Line breaks read as spaces, so they are skipped with the spaces.
    const QString title = trimmedSpaces(lineBreaksAsSpaces(titleStart(headerText, [](QChar c) {
        return isHorizontalSpace(c) || c == QLatin1Char('\n') || c == QLatin1Char('\r');
    })));
    if (title.startsWith(QLatin1String("section")))
        return Field::section;
    if (title.startsWith(QLatin1String("speaker")))
        return Field::speaker;
    if (startsWithAny(title, {"in person screen", "in-person screen", "screen look"}))
        return Field::screen;
    if (title.startsWith(QLatin1String("demo device")))
        return Field::demoDevice;
    if (title.startsWith(QLatin1String("talk track")))
        return Field::talkTrack;
    if (title.startsWith(QLatin1String("slide")))
        return Field::slides;
    if (title.startsWith(QLatin1String("graphic overlay")))
        return Field::overlays;
    if (title.startsWith(QLatin1String("production note")))
        return Field::production;
    if (title.startsWith(QLatin1String("broadcast screen")))
        return Field::broadcastLook;
    if (title.startsWith(QLatin1String("broadcast note")))
        return Field::broadcastNotes;
    if (startsWithAny(title, {"in room imag", "imag"}))
        return Field::imag;
    return std::nullopt;
}

// Collects every matching column, unlike the column map, which holds one column per field. The
// ascending order carries over to the order of the poster notes in rowItem.
QList<qsizetype> posterColumns(const QStringList &headerRow)
{
    QList<qsizetype> columns;
    for (qsizetype c = 0; c < headerRow.size(); ++c) {
        const QString title = titleStart(headerRow.at(c), [](QChar character) {
            return isHorizontalSpace(character) || isLineEnd(character);
        });
        if (startsWithAny(title, {"customer poster", "poster"}))
            columns.append(c);
    }
    return columns;
}

QString cleanCell(const QString &cell)
{
    return textOf(cell, cleanedView(cell));
}

// An unmapped field and a column past the end of a short row both read as empty, so callers need
// not tell a missing column from a blank cell.
QString cellText(Field field, const ColumnMap &columns, const QStringList &row)
{
    const auto it = columns.constFind(field);
    if (it == columns.constEnd() || it.value() < 0 || it.value() >= row.size())
        return QString();
    return cleanCell(row.at(it.value()));
}

// Lines with a label of their own become separate notes; the others gather under the default
// label. With "Notes" as default, the lines "Cam: wide", "hold" and "until walk-on" give ("Cam",
// "wide") and ("Notes", "hold until walk-on").
QList<CDDNote> rowNotes(const QString &text, const QString &defaultLabel, bool splitLabels)
{
    QList<CDDNote> notes;
    if (text.isEmpty())
        return notes;
    for (const QString &rawLine : lines(text)) {
        const QString line = trimmedOfNoteEdges(rawLine);
        if (line.isEmpty())
            continue;
        if (splitLabels) {
            if (auto labeled = labeledLine(line)) {
                notes.append(std::move(*labeled));
                continue;
            }
        }
        // Joins to the last note whenever its label equals the default, even if that label came
        // from the line itself: under "Demo", the lines "Demo: laptop" and "spare ready" give one
        // note, "laptop spare ready".
        if (notes.isEmpty() || notes.last().label != defaultLabel)
            notes.append(CDDNote {defaultLabel, line});
        else
            notes.last().text += QLatin1Char(' ') + line;
    }
    return notes;
}

// Splits at the first colon or equals sign, whichever comes earlier; later ones stay in the text.
// Both sides must be filled and the label may have at most two words, so "Hold here until ready:
// go" is not split.
std::optional<CDDNote> labeledLine(const QString &line)
{
    qsizetype separator = -1;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i) == QLatin1Char(':') || line.at(i) == QLatin1Char('=')) {
            separator = i;
            break;
        }
    }
    if (separator < 0)
        return std::nullopt;
    const QString label = trimmedSpaces(line.left(separator));
    const QString text = trimmedSpaces(line.mid(separator + 1));
    if (label.isEmpty() || text.isEmpty() || graphemeCount(label) > maxLabelCharacters
        || words(label).size() > 2)
        return std::nullopt;
    return CDDNote {shortLabel(label), text};
}

// Known names get fixed short forms first, whatever their case. Other labels of up to six
// graphemes stay as written, and longer ones keep their first word: "Graphics left" becomes
// "Graphics". That word is not cut further, so the result can exceed six.
QString shortLabel(const QString &label)
{
    const QString lowered = label.toLower();
    if (lowered == QLatin1String("camera") || lowered == QLatin1String("cameras"))
        return QStringLiteral("Cam");
    if (lowered == QLatin1String("lighting") || lowered == QLatin1String("lights"))
        return QStringLiteral("LX");
    if (lowered == QLatin1String("countdown clock") || lowered == QLatin1String("countdown"))
        return QStringLiteral("Clock");
    if (lowered == QLatin1String("audio"))
        return QStringLiteral("A1");
    if (lowered == QLatin1String("broadcast"))
        return QStringLiteral("Bcast");
    if (graphemeCount(label) <= maxUnshortenedLabelCharacters)
        return label;
    const QStringList pieces = words(label);
    return pieces.isEmpty() ? label : pieces.first();
}

// Tries the forms from the most specific to the loosest: an "off" word, a bracketed status, a
// heading line ending in a colon, a labelled line, then plain names. Gives nothing only for a cell
// without filled lines.
std::optional<CDDNote> posterNote(const QString &cell)
{
    const QStringList cellLines = filledLines(cell);
    if (cellLines.isEmpty())
        return std::nullopt;
    const QString &first = cellLines.first();
    if (cellLines.size() == 1) {
        if (isPosterOffText(first))
            return CDDNote {postersLabel(), QStringLiteral("Off")};
        // A lone bracketed line is a status, so "[hold]" gives "Hold". This must come before the
        // plain form, which would keep the brackets.
        if (first.startsWith(QLatin1Char('[')) && first.endsWith(QLatin1Char(']'))) {
            const QString inner = trimmedSpaces(first.mid(1, first.size() - 2));
            return CDDNote {postersLabel(), withFirstCharacterUpperCased(inner)};
        }
    }
    // The heading names the group and the lines below it are its posters: "Lobby rotation:", "A",
    // "B" give ("Lobby", "A, B"). A bare "Rotation:" leaves no label and falls back to "Posters";
    // a heading with nothing below it gets a dash as text.
    if (first.endsWith(QLatin1Char(':'))) {
        QString label = trimmedSpaces(removedRotation(first.left(first.size() - 1)));
        if (label.isEmpty())
            label = postersLabel();
        const QString text = cellLines.size() > 1 ? cellLines.mid(1).join(QStringLiteral(", "))
                                                  : QStringLiteral("\u2014");
        return CDDNote {label, text};
    }
    // Limited to one line, since labeledLine would take a label from the first line and the other
    // lines would be lost.
    if (cellLines.size() == 1) {
        if (auto labeled = labeledLine(first))
            return labeled;
    }
    return CDDNote {postersLabel(), cellLines.join(QStringLiteral(", "))};
}

// Keeps the first of equal notes in their original order; the set serves for lookup alone, as it
// has no order. Label and text must both match, so two notes with the same label and different
// texts stay.
QList<CDDNote> uniqueNotes(const QList<CDDNote> &notes)
{
    QList<CDDNote> kept;
    QSet<CDDNote> seen;
    for (const CDDNote &note : notes) {
        if (seen.contains(note))
            continue;
        seen.insert(note);
        kept.append(note);
    }
    return kept;
}

} // namespace CDDParser
