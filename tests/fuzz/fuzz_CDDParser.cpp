// Feeds arbitrary grids of texts to the CDD parser (rows split at U+001E, cells at U+001F, so
// cells keep their line breaks). The document must hold together: ids ascend below the header,
// sections carry nothing but their title, and the document survives its cache coding unchanged.
// The row texts then go through the cue-marker split and the cue-to-row matcher. The same bytes
// are also read as a cache file, which must be refused or read back unchanged once rewritten.

#include "showview/content/CDDCodec.h"
#include "showview/content/CDDCueMarkers.h"
#include "showview/content/CDDNoteIcons.h"
#include "showview/content/CDDParser.h"
#include "showview/content/CueRowMatcher.h"

#include <QString>
#include <QTimeZone>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fault(const char *what)
{
    std::fprintf(stderr, "CDD parser fuzz fault: %s\n", what);
    std::abort();
}

QList<QStringList> gridOf(const QString &text)
{
    QList<QStringList> rows;
    for (const QString &line : text.split(QChar(0x1E)))
        rows.append(line.isEmpty() ? QStringList() : line.split(QChar(0x1F)));
    return rows;
}

void check(const QList<QStringList> &rows)
{
    const QDateTime fetched = QDateTime::fromMSecsSinceEpoch(1766000000000, QTimeZone::utc());
    const auto header = CDDParser::findHeaderRow(rows);
    const auto document = CDDParser::parse(rows, QStringLiteral("Fuzz"), fetched);
    // Rows holding more text than any CDD have a header, yet give no document.
    const bool tooMuchText = !document && document.error() == CDDParser::ParseFailure::tooMuchText;
    if (header.has_value() != (document.ok() || tooMuchText))
        fault("header search and parse disagree");
    if (!document)
        return;
    if (header->index >= CDDParser::headerSearchRows)
        fault("header below the searched rows");

    qint64 lastID = header->index;
    QList<Cue> cues;
    for (const CDDItem &item : document->items) {
        if (item.id <= lastID || item.id >= rows.size())
            fault("item ids do not ascend below the header");
        lastID = item.id;
        if (item.image || item.posters)
            fault("the parser set pictures");
        if (item.kind == CDDItem::Kind::section
            && (!item.notes.isEmpty() || !item.detail.isEmpty() || item.title.isEmpty()))
            fault("a section row with more than its title");
        if (item.title.isEmpty())
            fault("an item without a title");
        if (CDDParser::uniqueNotes(item.notes) != item.notes)
            fault("repeated notes");
        for (const CDDNote &note : item.notes) {
            if (note.label.isEmpty())
                fault("a note without a label");
            noteIconName(note.label);
        }
        for (const QString &part :
             splitAtCueMarkers(item.title + QLatin1Char(' ') + item.listenFor))
            if (part.isEmpty())
                fault("an empty cue-marker part");
        if (cues.size() < 40) {
            Cue cue;
            cue.values = {item.slideText, item.title};
            cues.append(cue);
        }
    }

    const auto bytes = CDDCodec::encode(*document);
    if (!bytes)
        fault("document cannot be encoded");
    const auto decoded = CDDCodec::decode(*bytes);
    if (!decoded || !(decoded.value() == *document))
        fault("document does not survive its cache coding");

    // Ordinary cues never go back up the CDD (cues placed by a slides-ahead count may).
    const QMap<int, qint64> lineup = matchCuesToRows(cues, document->items);
    if (!lineup.isEmpty() && lineup.size() != cues.size())
        fault("the lineup misses cues");
    qint64 previous = -1;
    for (auto it = lineup.cbegin(); it != lineup.cend(); ++it) {
        if (slidesAheadCount(cues.at(it.key())))
            continue;
        if (it.value() < previous)
            fault("the lineup goes back up the CDD");
        previous = it.value();
    }
}

void checkCacheFile(const QByteArray &bytes)
{
    const auto decoded = CDDCodec::decode(bytes);
    if (!decoded)
        return;
    const auto encoded = CDDCodec::encode(decoded.value());
    if (!encoded)
        fault("a decoded cache file cannot be encoded");
    const auto again = CDDCodec::decode(*encoded);
    if (!again || !(again.value() == decoded.value()))
        fault("a decoded cache file does not read back unchanged");
    for (const CDDItem &item : decoded->items) {
        if (item.image && !CDDCodec::isPlainFileName(*item.image))
            fault("a picture name leaves its folder");
        for (const QString &poster : item.posters.value_or(QList<QString>()))
            if (!CDDCodec::isPlainFileName(poster))
                fault("a poster name leaves its folder");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    check(gridOf(QString::fromUtf8(bytes)));
    checkCacheFile(bytes);
    return 0;
}
