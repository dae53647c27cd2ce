/*
 * Converts CDD documents to JSON and back, checking every field it reads. The read functions
 * descend from document to item to note and carry the key path along, so a fault names its place.
 * The first fault throws and ends the whole read; guarded turns it into a failed Result at the
 * public functions. Writing refuses only a document whose date the reader would not take. Keys the
 * reader does not know are ignored, and picture names that are not plain file names are dropped
 * without failing the read.
 */
#include "showview/content/CDDCodec.h"

#include "model/ShowFileCodec.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>

// An empty path means the fault concerns the document as a whole, so no place is given. Otherwise
// the text ends like: expected a string at "items[0].title".
QString CDDDecodeError::description() const
{
    if (keyPath.isEmpty())
        return QStringLiteral("The CDD cache could not be read: %1.").arg(reason);
    return QStringLiteral("The CDD cache could not be read: %1 at \"%2\".").arg(reason, keyPath);
}

namespace CDDCodec {

namespace {

// Dates beyond this many seconds from 2001 are no real fetch time and cannot be held exactly.
constexpr double maxReferenceSeconds = 1e13;
// Integers above this lose their exactness as JSON numbers (doubles).
constexpr double maxExactInteger = 9007199254740992.0;

// The first fault travels as this exception inside this file only; every public reader catches
// it and returns it as a typed error.
struct DecodeFailure
{
    CDDDecodeError error;
};

// Never returns, so the code after a check in the readers can rely on the check having passed.
[[noreturn]] void fail(const QString &path, const QString &reason)
{
    throw DecodeFailure {CDDDecodeError {path, reason}};
}

// At the root the name stands alone: "items"; below it a dot joins them: "items[2]" and "notes"
// give "items[2].notes".
QString childPath(const QString &path, const char *key)
{
    const QString name = QString::fromLatin1(key);
    return path.isEmpty() ? name : path + QLatin1Char('.') + name;
}

QString indexPath(const QString &path, qsizetype index)
{
    return path + QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
}

QJsonObject asObject(const QJsonValue &value, const QString &path)
{
    if (!value.isObject())
        fail(path, QStringLiteral("expected an object"));
    return value.toObject();
}

// Only a missing key fails here. An explicit null counts as present and is refused by the type
// check that follows, with a different reason.
QJsonValue required(const QJsonObject &object, const char *key, const QString &path)
{
    const auto it = object.constFind(QLatin1String(key));
    if (it == object.constEnd())
        fail(childPath(path, key), QStringLiteral("the key is missing"));
    return it.value();
}

QString asString(const QJsonValue &value, const QString &path)
{
    if (!value.isString())
        fail(path, QStringLiteral("expected a string"));
    return value.toString();
}

QJsonArray asArray(const QJsonValue &value, const QString &path)
{
    if (!value.isArray())
        fail(path, QStringLiteral("expected an array"));
    return value.toArray();
}

double asNumber(const QJsonValue &value, const QString &path)
{
    if (!value.isDouble())
        fail(path, QStringLiteral("expected a number"));
    return value.toDouble();
}

// Takes 3 and 3.0 but refuses 3.5. The limit itself is still accepted. The checks come before the
// cast because converting a double outside the range of qint64 is undefined.
qint64 asInteger(const QJsonValue &value, const QString &path)
{
    const double number = asNumber(value, path);
    if (!std::isfinite(number) || std::trunc(number) != number
        || std::fabs(number) > maxExactInteger)
        fail(path, QStringLiteral("expected a whole number"));
    return qint64(number);
}

QString stringField(const QJsonObject &object, const char *key, const QString &path)
{
    return asString(required(object, key, path), childPath(path, key));
}

// Runs a reader and wraps its value in a Result. Only DecodeFailure is caught; any other exception
// passes through. New public readers have to go through here, or a fault would leave them as an
// exception.
template<typename Read> auto guarded(Read read) -> Result<decltype(read()), CDDDecodeError>
{
    try {
        return read();
    } catch (const DecodeFailure &failure) {
        return Result<decltype(read()), CDDDecodeError>::failure(failure.error);
    }
}

CDDNote readNote(const QJsonValue &value, const QString &path)
{
    const QJsonObject object = asObject(value, path);
    CDDNote note;
    note.label = stringField(object, "label", path);
    note.text = stringField(object, "text", path);
    return note;
}

CDDItem readItem(const QJsonValue &value, const QString &path)
{
    const QJsonObject object = asObject(value, path);
    CDDItem item;
    item.id = asInteger(required(object, "id", path), childPath(path, "id"));
    const QString kindText = stringField(object, "kind", path);
    const auto kind = cddKindFromText(kindText);
    // An unknown kind fails the whole document; there is no fallback kind.
    if (!kind)
        fail(childPath(path, "kind"), QStringLiteral("\"%1\" is not a kind of row").arg(kindText));
    item.kind = *kind;
    item.title = stringField(object, "title", path);
    item.detail = stringField(object, "detail", path);
    item.speaker = stringField(object, "speaker", path);
    item.slideText = stringField(object, "slideText", path);
    item.listenFor = stringField(object, "listenFor", path);
    item.screen = stringField(object, "screen", path);
    const QString notesPath = childPath(path, "notes");
    const QJsonArray notes = asArray(required(object, "notes", path), notesPath);
    item.notes.reserve(notes.size());
    for (qsizetype i = 0; i < notes.size(); ++i)
        item.notes.append(readNote(notes.at(i), indexPath(notesPath, i)));
    // The key may be absent, which leaves the image unset. When present it must be a string, so a
    // null or a number fails the read, while a string that is not a plain file name only leaves
    // the image unset.
    if (const auto image = object.constFind(QLatin1String("image")); image != object.constEnd()) {
        const QString name = asString(image.value(), childPath(path, "image"));
        if (isPlainFileName(name))
            item.image = name;
    }
    if (const auto posters = object.constFind(QLatin1String("posters"));
        posters != object.constEnd()) {
        const QString postersPath = childPath(path, "posters");
        const QJsonArray array = asArray(posters.value(), postersPath);
        QList<QString> names;
        for (qsizetype i = 0; i < array.size(); ++i) {
            const QString name = asString(array.at(i), indexPath(postersPath, i));
            if (isPlainFileName(name))
                names.append(name);
        }
        // Keeps an empty list apart from no list. An array [] gives an empty list; ["a.png",
        // "b/c.png"] gives just "a.png"; ["b/c.png"] alone leaves posters unset, as if the key
        // were absent.
        if (!names.isEmpty() || array.isEmpty())
            item.posters = names;
    }
    return item;
}

CDDDocument readDocument(const QJsonValue &value)
{
    // The root has an empty path, so its fields are named without a leading dot.
    const QString path;
    const QJsonObject object = asObject(value, path);
    CDDDocument document;
    document.sourceName = stringField(object, "sourceName", path);
    const QJsonArray items = asArray(required(object, "items", path), QStringLiteral("items"));
    document.items.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i)
        document.items.append(readItem(items.at(i), indexPath(QStringLiteral("items"), i)));
    const double seconds = asNumber(required(object, "fetched", path), QStringLiteral("fetched"));
    // The same range as in documentToJson; the two checks have to stay alike, or a document could
    // be written that cannot be read back.
    if (!std::isfinite(seconds) || std::fabs(seconds) > maxReferenceSeconds)
        fail(QStringLiteral("fetched"), QStringLiteral("the date is out of range"));
    document.fetched = ShowFileCodec::dateFromReferenceSeconds(seconds);
    return document;
}

} // namespace

QJsonObject noteToJson(const CDDNote &note)
{
    return QJsonObject {{QStringLiteral("label"), note.label}, {QStringLiteral("text"), note.text}};
}

QJsonObject itemToJson(const CDDItem &item)
{
    QJsonArray notes;
    for (const CDDNote &note : item.notes)
        notes.append(noteToJson(note));
    QJsonObject object {
        {QStringLiteral("id"), double(item.id)},
        {QStringLiteral("kind"), cddKindText(item.kind)},
        {QStringLiteral("title"), item.title},
        {QStringLiteral("detail"), item.detail},
        {QStringLiteral("speaker"), item.speaker},
        {QStringLiteral("slideText"), item.slideText},
        {QStringLiteral("listenFor"), item.listenFor},
        {QStringLiteral("screen"), item.screen},
        {QStringLiteral("notes"), notes},
    };
    // Unset values are left out instead of written as null, because the reader refuses a null
    // here. An empty posters list is set and so is written as [].
    if (item.image)
        object.insert(QStringLiteral("image"), *item.image);
    if (item.posters)
        object.insert(QStringLiteral("posters"), QJsonArray::fromStringList(*item.posters));
    return object;
}

std::optional<QJsonObject> documentToJson(const CDDDocument &document)
{
    // An invalid date has no number of seconds to write, so the document is refused as a whole and
    // encode then returns nothing.
    if (!document.fetched.isValid())
        return std::nullopt;
    const double seconds = ShowFileCodec::secondsSinceReferenceDate(document.fetched);
    if (!std::isfinite(seconds) || std::fabs(seconds) > maxReferenceSeconds)
        return std::nullopt;
    QJsonArray items;
    for (const CDDItem &item : document.items)
        items.append(itemToJson(item));
    return QJsonObject {
        {QStringLiteral("sourceName"), document.sourceName},
        {QStringLiteral("items"), items},
        {QStringLiteral("fetched"), seconds},
    };
}

std::optional<QByteArray> encode(const CDDDocument &document)
{
    const auto object = documentToJson(document);
    if (!object)
        return std::nullopt;
    return QJsonDocument(*object).toJson(QJsonDocument::Compact);
}

// The key path says where the value sits in its surroundings and becomes the start of the path in
// an error: with "notes[1]", a missing text is reported at "notes[1].text".
Result<CDDNote, CDDDecodeError> noteFromJson(const QJsonValue &value, const QString &keyPath)
{
    return guarded([&] { return readNote(value, keyPath); });
}

Result<CDDItem, CDDDecodeError> itemFromJson(const QJsonValue &value, const QString &keyPath)
{
    return guarded([&] { return readItem(value, keyPath); });
}

Result<CDDDocument, CDDDecodeError> documentFromJson(const QJsonValue &value)
{
    return guarded([&] { return readDocument(value); });
}

// Syntax faults are reported with the parser's message and offset and an empty key path; faults in
// the content come from documentFromJson with their path.
Result<CDDDocument, CDDDecodeError> decode(const QByteArray &bytes)
{
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return Result<CDDDocument, CDDDecodeError>::failure(
            {QString(),
             QStringLiteral("not JSON (%1 at offset %2)")
                 .arg(parseError.errorString())
                 .arg(parseError.offset)});
    // Valid JSON may also have an array at the top, which is refused here.
    if (!json.isObject())
        return Result<CDDDocument, CDDDecodeError>::failure(
            {QString(), QStringLiteral("expected an object")});
    return documentFromJson(json.object());
}

bool isPlainFileName(const QString &name)
{
    // The name must stay a single name inside the picture folder, so both kinds of slash are
    // refused on every platform. Two dots in a row are refused anywhere: "poster.png" passes,
    // "a..b.png" does not.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QLatin1String("..")) && !name.contains(QChar(u'\0'));
}

} // namespace CDDCodec
