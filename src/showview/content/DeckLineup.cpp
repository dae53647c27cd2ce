/*
 * Holds the slide kept for each CDD row and moves it to and from the stack's JSON deck file. Rows
 * are stored under text keys built by deckRowKeys() from titles, not under item ids, so finding a
 * row's slide means building the keys from the current items first. Writing goes through encode()
 * and toJson(); reading goes from load() through decode() to fromJson(), which reads all members
 * with one CacheJsonReader and checks for a fault at the end.
 */
#include "showview/content/DeckLineup.h"

#include "model/ShowFileCodec.h"
#include "showview/content/CacheJsonReader.h"
#include "showview/content/TextTrimming.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSet>

namespace {

// More slides than any show's deck: a count beyond it is a damaged file, and listing the
// unused slides of it would not end in time.
constexpr qint64 kMaxSlideCount = 100000;

// The upper-case form is part of the file and folder names; another form would miss existing decks
// where file names are case-sensitive.
QString stackText(const QUuid &stackID)
{
    return stackID.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

// Skips slides marked as a slate other than film. Without slates every unused slide is listed. The
// loop runs once per slide, which is why fromJson() caps the count.
QList<qint64> DeckLineup::unusedSlides() const
{
    QList<qint64> unused;
    if (slideCount <= 0)
        return unused;
    QSet<qint64> used;
    for (const qint64 slide : rows)
        used.insert(slide);
    for (qint64 slide = 1; slide <= slideCount; ++slide) {
        if (used.contains(slide))
            continue;
        if (slates) {
            const auto slate = slates->constFind(slide);
            if (slate != slates->constEnd() && *slate != DeckMatcher::Slate::film)
                continue;
        }
        unused.append(slide);
    }
    return unused;
}

// Files each unused slide under the row with the nearest lower slide number. If row A has slide 2
// and row B slide 5 in a deck of 7, then 3 and 4 go to A, and 6 and 7 to B. A slide stored for a
// key that no current item has still counts as used, so it appears under no row.
QMap<qint64, QList<qint64>> DeckLineup::extraSlidesByRow(const QList<CDDItem> &items) const
{
    struct Placed
    {
        qint64 slide;
        qint64 row;
    };
    const QHash<qint64, QString> keys = deckRowKeys(items);
    QList<Placed> placed;
    for (const CDDItem &item : items) {
        const auto key = keys.constFind(item.id);
        if (key == keys.constEnd())
            continue;
        const auto slide = rows.constFind(*key);
        if (slide != rows.constEnd())
            placed.append({*slide, item.id});
    }
    QMap<qint64, QList<qint64>> byRow;
    for (const qint64 unused : unusedSlides()) {
        const Placed *before = nullptr;
        for (const Placed &candidate : std::as_const(placed)) {
            // Strictly larger, so the earliest row keeps a shared slide.
            if (candidate.slide < unused && (!before || candidate.slide > before->slide))
                before = &candidate;
        }
        // The key -1 collects the slides that come before every placed one, such as slide 1 in a
        // deck whose first placed slide is 2.
        byRow[before ? before->row : -1].append(unused);
    }
    return byRow;
}

QString DeckLineup::filePath(const QUuid &stackID, const QString &cacheFolder)
{
    return QDir(cacheFolder).filePath(stackText(stackID) + QStringLiteral("-deck.json"));
}

QString DeckLineup::folderPath(const QUuid &stackID, const QString &cacheFolder)
{
    return QDir(cacheFolder).filePath(stackText(stackID) + QStringLiteral("-deck"));
}

QJsonObject DeckLineup::toJson() const
{
    QJsonObject object;
    object.insert(QStringLiteral("deckName"), deckName);
    object.insert(QStringLiteral("imported"), ShowFileCodec::secondsSinceReferenceDate(imported));
    object.insert(QStringLiteral("slideCount"), slideCount);
    QJsonObject rowObject;
    for (auto it = rows.cbegin(); it != rows.cend(); ++it)
        rowObject.insert(it.key(), it.value());
    object.insert(QStringLiteral("rows"), rowObject);
    // The key is written only when slates are set, so reading back keeps "no slates" apart from an
    // empty set.
    if (slates) {
        QJsonObject slateObject;
        for (auto it = slates->cbegin(); it != slates->cend(); ++it)
            slateObject.insert(QString::number(it.key()), DeckMatcher::text(it.value()));
        object.insert(QStringLiteral("slates"), slateObject);
    }
    return object;
}

Result<DeckLineup, CacheDecodeError> DeckLineup::fromJson(const QJsonValue &value)
{
    using R = Result<DeckLineup, CacheDecodeError>;
    if (!value.isObject())
        return R::failure({QString(), QStringLiteral("expected a lineup object")});
    const QJsonObject object = value.toObject();
    CacheJsonReader reader;
    DeckLineup lineup;
    lineup.deckName = reader.string(object, QStringLiteral("deckName"), QString());
    lineup.imported = reader.date(object, QStringLiteral("imported"), QString());
    lineup.slideCount = reader.integer(object, QStringLiteral("slideCount"), QString());
    // Only the upper end is limited; zero or a negative count passes, and unusedSlides() then
    // returns an empty list.
    if (!reader.failed() && lineup.slideCount > kMaxSlideCount)
        reader.fail(QStringLiteral("slideCount"), QStringLiteral("more slides than a deck holds"));
    const QJsonObject rowObject = reader.objectValue(object, QStringLiteral("rows"), QString());
    for (auto it = rowObject.constBegin(); it != rowObject.constEnd() && !reader.failed(); ++it) {
        const std::optional<qint64> slide = CacheJsonReader::wholeNumber(it.value());
        if (!slide)
            reader.fail(QStringLiteral("rows.") + it.key(),
                        QStringLiteral("expected a whole number"));
        else
            lineup.rows.insert(it.key(), *slide);
    }
    if (const auto slateObject
        = reader.optionalObject(object, QStringLiteral("slates"), QString())) {
        QMap<qint64, DeckMatcher::Slate> slates;
        for (auto it = slateObject->constBegin(); it != slateObject->constEnd() && !reader.failed();
             ++it) {
            const QString path = QStringLiteral("slates.") + it.key();
            bool numeric = false;
            const qint64 slide = it.key().toLongLong(&numeric);
            const std::optional<DeckMatcher::Slate> slate
                = DeckMatcher::slateFromText(it.value().toString());
            // The number must print back as the same text, so "03" and "+3" are refused. Each
            // slide thus has one valid key, and no two keys can overwrite each other in the map.
            if (!numeric || it.key() != QString::number(slide))
                reader.fail(path, QStringLiteral("expected a slide number as the key"));
            else if (!it.value().isString() || !slate)
                reader.fail(path, QStringLiteral("expected \"speaker\", \"film\" or \"demo\""));
            else
                slates.insert(slide, *slate);
        }
        lineup.slates = slates;
    }
    // Faults from all the reads above come out here, and the partly filled lineup is dropped.
    if (reader.failed())
        return R::failure(reader.error());
    return lineup;
}

Result<QByteArray, CacheDecodeError> DeckLineup::encode() const
{
    // toJson() does not check the date, so callers that write a file should come through here.
    if (!imported.isValid())
        return Result<QByteArray, CacheDecodeError>::failure(
            {QStringLiteral("imported"), QStringLiteral("the date is not valid")});
    return QJsonDocument(toJson()).toJson(QJsonDocument::Compact);
}

Result<DeckLineup, CacheDecodeError> DeckLineup::decode(const QByteArray &bytes)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        return Result<DeckLineup, CacheDecodeError>::failure(
            {QString(), QStringLiteral("not JSON: ") + parseError.errorString()});
    }
    // Valid JSON with an array at the top becomes a null value, so fromJson() reports it like any
    // other value that is not an object.
    return fromJson(document.isObject() ? QJsonValue(document.object()) : QJsonValue());
}

// A file that cannot be opened and one that does not decode give the same empty result; the reason
// is not passed on.
std::optional<DeckLineup> DeckLineup::load(const QUuid &stackID, const QString &cacheFolder)
{
    QFile file(filePath(stackID, cacheFolder));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    Result<DeckLineup, CacheDecodeError> lineup = decode(file.readAll());
    if (!lineup)
        return std::nullopt;
    return std::move(lineup).value();
}

// Numbers rows of equal title in document order, ignoring letter case: "Intro", "INTRO" and
// "Outro" get "intro#0", "intro#1" and "outro#0". Inserting another "Intro" above shifts the
// numbers of those below. The keys are stored in deck files, so a change to their form would leave
// saved rows unmatched.
QHash<qint64, QString> deckRowKeys(const QList<CDDItem> &items)
{
    QHash<QString, qint64> seen;
    QHash<qint64, QString> keys;
    for (const CDDItem &item : items) {
        if (item.kind == CDDItem::Kind::section)
            continue;
        const QString text = TextTrimming::trimmedSpacesAndLineEnds(item.title).toLower();
        // A title seen for the first time starts at 0. The reference stays valid because nothing
        // is added to seen before the increment.
        qint64 &count = seen[text];
        keys.insert(item.id, text + QLatin1Char('#') + QString::number(count));
        ++count;
    }
    return keys;
}
