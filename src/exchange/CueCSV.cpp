/*
 * Converts between cue stacks and CSV bytes. Import decodes the bytes, splits them with
 * parseCSVRows(), finds the header, assigns each column a role, groups the rows by stack name and
 * only then builds the stacks, because a stack's columns depend on all of its rows. Export merges
 * the column titles of all stacks into one header and writes one row per cue. The two sides rely
 * on each other: export puts the fixed titles last, and import searches for them from the right.
 */
#include "exchange/CueCSV.h"

#include "exchange/CSVRows.h"

#include <QHash>
#include <QSet>
#include <QStringDecoder>

namespace {

const QString cueStackTitle = QStringLiteral("Cue Stack");
const QString timerTitle = QStringLiteral("Timer");
const QString strikeTitle = QStringLiteral("Strikethrough");
const QString crlf = QStringLiteral("\r\n");

bool isTitle(const QString &field, const QString &title)
{
    return field.trimmed().compare(title, Qt::CaseInsensitive) == 0;
}

bool hasCueStackField(const QStringList &row)
{
    for (const QString &field : row) {
        if (isTitle(field, cueStackTitle))
            return true;
    }
    return false;
}

// A row such as ",," is blank too. Import skips these before it compares field counts, so an empty
// line between or after the cues is no error.
bool isBlankRow(const QStringList &row)
{
    for (const QString &field : row) {
        if (!field.trimmed().isEmpty())
            return false;
    }
    return true;
}

// Quotes only where a comma, quote or line break would otherwise split the field, and doubles the
// quotes inside: 5" nail becomes "5"" nail".
QString quoted(const QString &field)
{
    if (!field.contains(u',') && !field.contains(u'"') && !field.contains(u'\n')
        && !field.contains(u'\r'))
        return field;
    QString escaped = field;
    escaped.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

void appendRow(QString &text, const QStringList &fields)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            text.append(u',');
        text.append(quoted(fields.at(i)));
    }
    text.append(crlf);
}

struct ReadCue
{
    // Indexed by position in dataColumns, not by header column.
    QStringList values; // one per data column
    QString timer;
    bool struck = false;
};

struct ReadStack
{
    QString name;
    QList<ReadCue> cues;
};

} // namespace

bool parseCSVBool(const QString &text)
{
    const QString value = text.trimmed().toUpper();
    return value == QLatin1String("TRUE") || value == QLatin1String("YES")
        || value == QLatin1String("1");
}

Result<CueCSVImportResult, CueCSVError> parseCueStacksCSV(const QByteArray &data)
{
    using Failure = Result<CueCSVImportResult, CueCSVError>;
    QByteArrayView bytes(data);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    // Stateless makes a sequence cut off at the end of the data an error instead of something held
    // back for a next call. The decoding itself happens on conversion to QString, so hasError()
    // means something only after that line.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return Failure::failure(CueCSVError::of(CueCSVError::Kind::invalidEncoding));

    const QList<QStringList> rows = parseCSVRows(text);
    if (rows.isEmpty())
        return Failure::failure(CueCSVError::of(CueCSVError::Kind::emptyFile));

    // Lines before the header that begin with "#" are comments (the version line among them),
    // but a header whose first title is "#" is still the header.
    qsizetype headerIndex = 0;
    while (headerIndex < rows.size()) {
        const QStringList &row = rows.at(headerIndex);
        // "# note" is skipped, while "#,Cue Stack,Timer" ends the search. So does any row without
        // a leading "#", whatever it holds; if it lacks the title, the error is
        // missingCueStackColumn, not missingHeader. constFirst() needs every row to have at least
        // one field.
        if (!row.constFirst().startsWith(u'#') || hasCueStackField(row))
            break;
        ++headerIndex;
    }
    if (headerIndex == rows.size())
        return Failure::failure(CueCSVError::of(CueCSVError::Kind::missingHeader));

    QStringList header = rows.at(headerIndex);
    for (QString &title : header)
        title = title.trimmed();
    qsizetype stackColumn = -1;
    qsizetype timerColumn = -1;
    qsizetype strikeColumn = -1;
    for (qsizetype i = 0; i < header.size(); ++i) {
        // The first match wins; a further column of this title is treated as data.
        if (stackColumn < 0 && isTitle(header.at(i), cueStackTitle))
            stackColumn = i;
    }
    if (stackColumn < 0)
        return Failure::failure(CueCSVError::of(CueCSVError::Kind::missingCueStackColumn));
    // The writer puts the two fixed titles last, after the stacks' own columns: a stack column
    // that is itself titled "Timer" comes first and stays a data column.
    for (qsizetype i = header.size() - 1; i >= 0; --i) {
        if (i == stackColumn)
            continue;
        // For "Cue Stack,Timer,Timer,Strikethrough" the search from the right sets strikeColumn to
        // 3 and timerColumn to 2, and column 1 is left as data.
        if (timerColumn < 0 && isTitle(header.at(i), timerTitle))
            timerColumn = i;
        else if (strikeColumn < 0 && isTitle(header.at(i), strikeTitle))
            strikeColumn = i;
    }
    QList<qsizetype> dataColumns;
    for (qsizetype i = 0; i < header.size(); ++i) {
        if (i != stackColumn && i != timerColumn && i != strikeColumn)
            dataColumns.append(i);
    }

    CueCSVImportResult result;
    if (timerColumn < 0)
        result.warnings.append(
            QStringLiteral("No \"Timer\" column in header; imported cues will have empty timers."));
    if (strikeColumn < 0)
        result.warnings.append(QStringLiteral(
            "No \"Strikethrough\" column in header; imported cues will not be struck through."));

    QList<ReadStack> readStacks;
    QHash<QString, qsizetype> stackByName;
    for (qsizetype r = headerIndex + 1; r < rows.size(); ++r) {
        const QStringList &row = rows.at(r);
        if (isBlankRow(row))
            continue;
        // Must come before the row.at() calls below, which use positions taken from the header.
        // The reported number is r + 1, so comment rows and the header count as well.
        if (row.size() != header.size())
            return Failure::failure(
                CueCSVError::rowFieldCountMismatch(r + 1, header.size(), row.size()));
        QString name = row.at(stackColumn).trimmed();
        // Rows without a stack name are collected in one stack, together with rows that name
        // "Imported" themselves.
        if (name.isEmpty())
            name = QStringLiteral("Imported");
        ReadCue cue;
        cue.values.reserve(dataColumns.size());
        for (qsizetype column : std::as_const(dataColumns))
            cue.values.append(row.at(column));
        if (timerColumn >= 0)
            cue.timer = row.at(timerColumn);
        if (strikeColumn >= 0)
            cue.struck = parseCSVBool(row.at(strikeColumn));
        // The hash stores positions rather than pointers, because readStacks may move its elements
        // as it grows. Rows naming A, B, A give two stacks, A with two cues and then B.
        auto found = stackByName.constFind(name);
        if (found == stackByName.cend()) {
            found = stackByName.insert(name, readStacks.size());
            readStacks.append(ReadStack {name, {}});
        }
        readStacks[*found].cues.append(std::move(cue));
    }

    for (const ReadStack &read : std::as_const(readStacks)) {
        // A stack keeps only the data columns it has text in.
        QList<qsizetype> kept;
        // d is a position in dataColumns, which maps it to the header. With "Cue Stack,A,B,Timer"
        // dataColumns is {1, 2}; a stack with text only under B keeps {1}, and
        // header.at(dataColumns.at(1)) is "B".
        for (qsizetype d = 0; d < dataColumns.size(); ++d) {
            for (const ReadCue &cue : read.cues) {
                if (!cue.values.at(d).trimmed().isEmpty()) {
                    kept.append(d);
                    break;
                }
            }
        }
        CueStack stack;
        stack.name = read.name;
        for (qsizetype d : std::as_const(kept))
            stack.columns.append(Column {QUuid::createUuid(), header.at(dataColumns.at(d)), 100});
        stack.cues.reserve(read.cues.size());
        for (const ReadCue &readCue : read.cues) {
            Cue cue;
            cue.values.reserve(kept.size());
            // Taken in the same order as the columns above, so that value n of a cue belongs to
            // column n of its stack.
            for (qsizetype d : std::as_const(kept))
                cue.values.append(readCue.values.at(d));
            cue.timerValue = readCue.timer;
            cue.isStruckThrough = readCue.struck;
            stack.cues.append(std::move(cue));
        }
        result.stacks.append(std::move(stack));
    }
    // A file with a header but no cues is a success with a warning, not an error.
    if (result.stacks.isEmpty())
        result.warnings.append(QStringLiteral("No cue rows were found in the file."));
    return result;
}

QByteArray exportCueStacksCSV(const QList<CueStack> &stacks, bool includeVersionLine,
                              bool includeByteOrderMark)
{
    QString text;
    if (includeVersionLine)
        text += QLatin1String(CueCSV::versionLinePrefix) + QString::number(CueCSV::formatVersion)
            + crlf;

    QStringList titles;
    QSet<QString> seen;
    for (const CueStack &stack : stacks) {
        for (const Column &column : stack.columns) {
            // The set answers whether a title is known and the list keeps the order of first
            // appearance: stacks with A, B and B, C give A, B, C. Names are compared exactly, so
            // "Notes" and "notes" are two titles.
            if (!seen.contains(column.name)) {
                seen.insert(column.name);
                titles.append(column.name);
            }
        }
    }
    QStringList header {cueStackTitle};
    header += titles;
    header << timerTitle << strikeTitle;
    appendRow(text, header);

    QStringList fields;
    for (const CueStack &stack : stacks) {
        // Per title, the position of this stack's first column of that title, or -1.
        QList<qsizetype> positions;
        positions.reserve(titles.size());
        for (const QString &title : std::as_const(titles)) {
            qsizetype position = -1;
            for (qsizetype c = 0; c < stack.columns.size(); ++c) {
                if (stack.columns.at(c).name == title) {
                    position = c;
                    break;
                }
            }
            positions.append(position);
        }
        for (const Cue &cue : stack.cues) {
            fields.clear();
            fields.append(stack.name);
            // A title this stack lacks, or a cue with fewer values than columns, yields an empty
            // field. Each row thus has as many fields as the header, which parseCueStacksCSV()
            // demands.
            for (qsizetype position : std::as_const(positions))
                fields.append(position >= 0 && position < cue.values.size()
                                  ? cue.values.at(position)
                                  : QString());
            fields.append(cue.timerValue);
            fields.append(cue.isStruckThrough ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
            appendRow(text, fields);
        }
    }

    QByteArray bytes;
    if (includeByteOrderMark)
        bytes = QByteArrayLiteral("\xEF\xBB\xBF");
    bytes += text.toUtf8();
    return bytes;
}
