#pragma once

#include "exchange/XLSXReader.h"
#include "platform/Result.h"
#include "showview/content/CDDDocument.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// Turns the grid of texts of one sheet or CSV file into a CDD. A CDD has no fixed layout: the
// header row is found by its column titles, each title maps to a field by its beginning, a row
// of one short text is a section heading, and the production, poster, overlay, demo, broadcast
// and magnification columns become labelled notes. Stateless.
namespace CDDParser {

enum class Field {
    section,
    speaker,
    screen,
    demoDevice,
    talkTrack,
    slides,
    overlays,
    production,
    broadcastLook,
    broadcastNotes,
    imag,
};

// Field to the 0-based column of its header title; the leftmost column of a field wins.
using ColumnMap = QMap<Field, qsizetype>;

struct HeaderRow
{
    qsizetype index = 0;
    ColumnMap columns;
};

// How many rows from the top may hold the header row.
constexpr qsizetype headerSearchRows = 60;

// Why rows gave no CDD.
enum class ParseFailure {
    noHeaderRow, // none of the first rows is a header with both a section and a slides column
    tooMuchText, // the items would hold more than maxItemCharacters
};

// Characters of item text a CDD may hold in all, counted as its items are built. A real CDD
// holds a small part of it; a workbook whose rows all point at one long shared text would hold
// a copy per row.
constexpr qsizetype maxItemCharacters = 8'000'000;

// The document of the rows (each a list of cell texts, of any length).
Result<CDDDocument, ParseFailure> parse(const QList<QStringList> &rows, const QString &sourceName,
                                        const QDateTime &fetched);
std::optional<HeaderRow> findHeaderRow(const QList<QStringList> &rows);
// The same search over a sheet's filled cells alone, in the order the reader gives them (by row,
// then column), so a wide sheet costs its cells rather than its width.
std::optional<HeaderRow> findHeaderRowInCells(const QList<XLSXReader::SheetCells::Cell> &cells);
std::optional<Field> field(const QString &headerText);
// Columns whose title begins with "customer poster" or "poster", left to right.
QList<qsizetype> posterColumns(const QStringList &headerRow);

// Trimmed; placeholders ("--", "n/a", "x" ...) and bracketed fillers ("[TBD]") read as empty.
QString cleanCell(const QString &cell);
QString cellText(Field field, const ColumnMap &columns, const QStringList &row);

// The notes of one cell: consecutive unlabelled lines join into one note with the default
// label; with splitLabels, a line such as "Camera: wide" becomes its own note ("Cam", "wide").
QList<CDDNote> rowNotes(const QString &text, const QString &defaultLabel, bool splitLabels);
// A line "label: text" or "label = text" with a short label of at most two words.
std::optional<CDDNote> labeledLine(const QString &line);
QString shortLabel(const QString &label);
std::optional<CDDNote> posterNote(const QString &cell);
// The notes without repeats of an equal label and text; the first one stays.
QList<CDDNote> uniqueNotes(const QList<CDDNote> &notes);

} // namespace CDDParser
