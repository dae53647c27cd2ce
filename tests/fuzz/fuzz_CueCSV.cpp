// Feeds arbitrary bytes to the CSV tokenizer and the cue-stack reader. Whatever the reader
// accepts must survive an export and a second read unchanged: an import that cannot be
// exported back as the same cues would lose the user's work on the next round trip.

#include "exchange/CSVRows.h"
#include "exchange/CueCSV.h"

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fault(const char *what, const QString &detail = QString())
{
    std::fprintf(stderr, "CSV fuzz fault: %s %s\n", what, detail.toUtf8().constData());
    std::abort();
}

// Two columns of one title write only the first; such a stack cannot come back whole.
bool hasRepeatedTitles(const CueStack &stack)
{
    QSet<QString> titles;
    for (const Column &column : stack.columns) {
        if (titles.contains(column.name))
            return true;
        titles.insert(column.name);
    }
    return false;
}

// Each cue's text by column title. The writer orders the titles of several stacks by first
// appearance, so a stack may come back with its columns in another order, never with other text.
QList<QMap<QString, QString>> cellsByTitle(const CueStack &stack)
{
    QList<QMap<QString, QString>> cues;
    for (const Cue &cue : stack.cues) {
        QMap<QString, QString> cells;
        for (qsizetype c = 0; c < stack.columns.size(); ++c)
            cells.insert(stack.columns.at(c).name, cue.values.value(c));
        cues.append(cells);
    }
    return cues;
}

void expectSameContent(const QList<CueStack> &first, const QList<CueStack> &second)
{
    if (first.size() != second.size())
        fault("stack count changed on the round trip");
    for (qsizetype s = 0; s < first.size(); ++s) {
        const CueStack &a = first.at(s);
        const CueStack &b = second.at(s);
        if (a.name != b.name)
            fault("stack name changed:", a.name);
        if (a.columns.size() != b.columns.size() || a.cues.size() != b.cues.size())
            fault("stack shape changed:", a.name);
        if (cellsByTitle(a) != cellsByTitle(b))
            fault("cue text changed in stack", a.name);
        for (qsizetype q = 0; q < a.cues.size(); ++q) {
            const Cue &x = a.cues.at(q);
            const Cue &y = b.cues.at(q);
            if (x.timerValue != y.timerValue || x.isStruckThrough != y.isStruckThrough)
                fault("cue timer or mark changed in stack", a.name);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<QStringList> rows = parseCSVRows(QString::fromUtf8(bytes));
    for (const QStringList &row : rows) {
        if (row.isEmpty())
            fault("the tokenizer gave a row without fields");
    }

    const auto read = parseCueStacksCSV(bytes);
    if (!read) {
        if (read.error().description().isEmpty())
            fault("a refused file has no error text");
        return 0;
    }
    for (const CueStack &stack : read->stacks) {
        if (stack.name.trimmed().isEmpty() || stack.name != stack.name.trimmed())
            fault("a stack name is empty or untrimmed:", stack.name);
        for (const Cue &cue : stack.cues) {
            if (cue.values.size() != stack.columns.size())
                fault("a cue does not fit its columns in", stack.name);
        }
        if (hasRepeatedTitles(stack))
            return 0;
    }
    const QByteArray exported = exportCueStacksCSV(read->stacks, true, false);
    const auto reread = parseCueStacksCSV(exported);
    if (!reread)
        fault("an exported file could not be read:", reread.error().description());
    expectSameContent(read->stacks, reread->stacks);
    return 0;
}
