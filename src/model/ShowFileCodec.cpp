/*
 * Converts the show document to JSON and back. Reading walks down from decode through one reader
 * for each type; field and optionalField look up the keys and extend the key path, and the first
 * fault is thrown and turned into a typed error at the public call. Writing mirrors this with its
 * own exception, caught in toJson. The playlist stands apart: it is read leniently and cannot make
 * a document fail. Each reader and its writer share key names as literals, so they have to change
 * together.
 */
#include "model/ShowFileCodec.h"

#include "model/ColorText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QTimeZone>
#include <cmath>

// The path is empty when the fault concerns the file as a whole. Both texts go into one arg call,
// which fills the places in a single pass, so a "%1" or "%2" inside the reason, which may quote
// the file, is not replaced.
QString ShowFileDecodeError::description() const
{
    if (keyPath.isEmpty())
        return QStringLiteral("The show file could not be read: %1.").arg(reason);
    return QStringLiteral("The show file could not be read: %1 at \"%2\".").arg(reason, keyPath);
}

QString ShowFileEncodeError::description() const
{
    return QStringLiteral("The document could not be written: the number at \"%1\" is not finite.")
        .arg(keyPath);
}

namespace ShowFileCodec {

namespace {

// 2001-01-01 00:00:00 UTC in milliseconds since the Unix epoch.
constexpr qint64 referenceDateMSecs = 978307200000LL;
// Dates beyond this many seconds from the reference date (about 300,000 years) are refused:
// they cannot be held in milliseconds and are no real time of a show.
constexpr double maxReferenceSeconds = 1e13;

// "cueStacks[0]" and "name" give "cueStacks[0].name"; at the top level the key stands alone,
// without a leading dot. Dots within a key are not escaped, as paths serve only to name a place in
// an error.
QString childPath(const QString &path, const QString &key)
{
    return path.isEmpty() ? key : path + QLatin1Char('.') + key;
}

// Counts from zero, so the third cue of a stack is "cues[2]".
QString indexPath(const QString &path, qsizetype index)
{
    return path + QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
}

// Reading stops at the first fault. The fault travels as this exception inside this file only;
// every public reader catches it and returns it as a typed error.
struct DecodeFailure
{
    ShowFileDecodeError error;
};

// Being noreturn, it lets the callers below carry on after a failed check without a return of
// their own.
[[noreturn]] void fail(const QString &path, const QString &reason)
{
    throw DecodeFailure {ShowFileDecodeError {path, reason}};
}

// The words carry their article because failType sets them straight into its sentence.
QString typeName(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("a flag");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a string");
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nothing");
}

// Gives for example "expected a string, found a number".
[[noreturn]] void failType(const QString &path, const char *expected, const QJsonValue &found)
{
    fail(path,
         QStringLiteral("expected %1, found %2").arg(QLatin1String(expected), typeName(found)));
}

// For optional fields a null counts as missing; required tells the two apart to give a more exact
// reason.
bool isAbsent(const QJsonValue &value)
{
    return value.isUndefined() || value.isNull();
}

// The path is that of the key itself, not of the object around it, so the error points at what is
// missing.
QJsonValue required(const QJsonObject &object, const QString &key, const QString &path)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined())
        fail(path, QStringLiteral("required key is missing"));
    if (value.isNull())
        fail(path, QStringLiteral("required key is null"));
    return value;
}

// The check comes first because toObject answers an empty object for any other type, which would
// hide the fault. The same holds for the conversions below, whose Qt calls also fall back to a
// default.
QJsonObject asObject(const QJsonValue &value, const QString &path)
{
    if (!value.isObject())
        failType(path, "an object", value);
    return value.toObject();
}

QJsonArray asArray(const QJsonValue &value, const QString &path)
{
    if (!value.isArray())
        failType(path, "an array", value);
    return value.toArray();
}

QString asString(const QJsonValue &value, const QString &path)
{
    if (!value.isString())
        failType(path, "a string", value);
    return value.toString();
}

// Only JSON true and false pass; 1 or "true" is a fault.
bool asBool(const QJsonValue &value, const QString &path)
{
    if (!value.isBool())
        failType(path, "a flag", value);
    return value.toBool();
}

// QJsonValue has one number type for this check, so whole numbers pass isDouble as well.
double asNumber(const QJsonValue &value, const QString &path)
{
    if (!value.isDouble())
        failType(path, "a number", value);
    return value.toDouble();
}

// Accepts ASCII digits only, whereas QChar::isDigit would also take the digits of other scripts.
bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// Exactly 8-4-4-4-12 hex digits, either case; no braces, no other forms.
QUuid asUuid(const QJsonValue &value, const QString &path)
{
    // The 32 digits and 4 hyphens make 36 characters, with the hyphens at 8, 13, 18 and 23. A
    // wrong length skips the loop, and the first wrong character ends it.
    const QString text = asString(value, path);
    bool valid = text.size() == 36;
    for (qsizetype i = 0; valid && i < text.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        valid = hyphen ? text.at(i) == QLatin1Char('-') : isHexDigit(text.at(i));
    }
    // QUuid::fromString answers a null UUID for text it cannot read, so without this check a
    // damaged id would pass unnoticed.
    if (!valid)
        fail(path, QStringLiteral("\"%1\" is not a UUID").arg(text));
    return QUuid::fromString(text);
}

// The range must be checked before the conversion, which multiplies by 1000 and rounds to a 64-bit
// integer. At the limit of 1e13 seconds that is 1e16 milliseconds, which still fits.
QDateTime asDate(const QJsonValue &value, const QString &path)
{
    const double seconds = asNumber(value, path);
    if (!std::isfinite(seconds) || std::fabs(seconds) > maxReferenceSeconds)
        fail(path, QStringLiteral("the date is out of range"));
    return dateFromReferenceSeconds(seconds);
}

// One element of another type fails the whole list, and the path names it, as in "tabs[2]".
QList<QString> asStringList(const QJsonValue &value, const QString &path)
{
    const QJsonArray array = asArray(value, path);
    QList<QString> list;
    list.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i)
        list.append(asString(array.at(i), indexPath(path, i)));
    return list;
}

// The map comes out sorted by key. As with lists, one value that is no string fails it all.
QMap<QString, QString> asStringMap(const QJsonValue &value, const QString &path)
{
    const QJsonObject object = asObject(value, path);
    QMap<QString, QString> map;
    for (auto it = object.begin(); it != object.end(); ++it)
        map.insert(it.key(), asString(it.value(), childPath(path, it.key())));
    return map;
}

template<typename T>
QList<T> asList(const QJsonValue &value, const QString &path,
                T (*read)(const QJsonValue &, const QString &))
{
    // The reader is a plain function pointer, so a lambda that captures something cannot be
    // passed. Each element gets its own indexed path, which the reader extends for the fields
    // inside.
    const QJsonArray array = asArray(value, path);
    QList<T> list;
    list.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i)
        list.append(read(array.at(i), indexPath(path, i)));
    return list;
}

// The decimal text of a 64-bit integer, as integer map keys are written; an optional sign.
std::optional<qint64> integerKey(const QString &text)
{
    qsizetype start = 0;
    if (!text.isEmpty() && (text.at(0) == QLatin1Char('-') || text.at(0) == QLatin1Char('+')))
        start = 1;
    // Catches both the empty text (0 == 0) and a sign on its own (1 == 1).
    if (start == text.size())
        return std::nullopt;
    // Checked by hand because toLongLong also accepts white space around the number.
    for (qsizetype i = start; i < text.size(); ++i) {
        if (text.at(i) < QLatin1Char('0') || text.at(i) > QLatin1Char('9'))
            return std::nullopt;
    }
    // With the form already checked, ok turns false only for a number beyond 64 bits, such as
    // 9223372036854775808.
    bool ok = false;
    const qint64 number = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

// Reads a required field: looks the key up, names it in the path, converts it.
template<typename F>
auto field(const QJsonObject &object, const char *key, const QString &path, F convert)
{
    // The full path is built before the lookup, so a missing key and a value of the wrong type are
    // reported at the same place.
    const QString name = QString::fromLatin1(key);
    const QString keyPath = childPath(path, name);
    return convert(required(object, name, keyPath), keyPath);
}

// Reads an optional field: missing or null gives absent.
template<typename F>
auto optionalField(const QJsonObject &object, const char *key, const QString &path, F convert)
    -> std::optional<decltype(convert(QJsonValue(), QString()))>
{
    const QString name = QString::fromLatin1(key);
    // Only a missing or null value is forgiven. A value that is present but of the wrong type
    // still goes to convert and fails the read.
    const QJsonValue value = object.value(name);
    if (isAbsent(value))
        return std::nullopt;
    return convert(value, childPath(path, name));
}

// Each key is required: a missing id is a fault and is not replaced by a new one. Keys not asked
// for are ignored, and when several are wrong, the first one read here is reported.
Cue readCue(const QJsonValue &value, const QString &path)
{
    const QJsonObject object = asObject(value, path);
    Cue cue;
    cue.id = field(object, "id", path, asUuid);
    cue.values = field(object, "values", path, asStringList);
    cue.timerValue = field(object, "timerValue", path, asString);
    cue.isStruckThrough = field(object, "isStruckThrough", path, asBool);
    return cue;
}

// The width may be any number; zero and negative values are not refused here.
Column readColumn(const QJsonValue &value, const QString &path)
{
    const QJsonObject object = asObject(value, path);
    Column column;
    column.id = field(object, "id", path, asUuid);
    column.name = field(object, "name", path, asString);
    column.width = field(object, "width", path, asNumber);
    return column;
}

// struck stays optional, so "not stated" remains different from false and writeSourcePlan can
// leave the key out again.
SourcePlan::PlanCue readPlanCue(const QJsonValue &value, const QString &path)
{
    const QJsonObject object = asObject(value, path);
    SourcePlan::PlanCue cue;
    cue.cells = field(object, "cells", path, asStringMap);
    cue.timer = field(object, "timer", path, asString);
    cue.struck = optionalField(object, "struck", path, asBool);
    return cue;
}

SourcePlan readSourcePlan(const QJsonValue &value, const QString &path)
{
    const QJsonObject object = asObject(value, path);
    SourcePlan plan;
    plan.documents = field(object, "documents", path, asStringList);
    // The cues form an object, not an array, so a fault in one is named by its key, as in
    // "sourcePlan.cues.KEY.timer", and no order beyond that of the keys is kept.
    plan.cues = field(object, "cues", path, [](const QJsonValue &v, const QString &p) {
        const QJsonObject cues = asObject(v, p);
        QMap<QString, SourcePlan::PlanCue> map;
        for (auto it = cues.begin(); it != cues.end(); ++it)
            map.insert(it.key(), readPlanCue(it.value(), childPath(p, it.key())));
        return map;
    });
    plan.updated = field(object, "updated", path, asDate);
    return plan;
}

// Gives asList the two-argument form that field expects; stacks and snapshots both read their cues
// through it.
QList<Cue> readCues(const QJsonValue &v, const QString &p)
{
    return asList<Cue>(v, p, readCue);
}

QList<Column> readColumns(const QJsonValue &v, const QString &p)
{
    return asList<Column>(v, p, readColumn);
}

// A snapshot carries full cues and columns of its own, read by the same functions as those of the
// stack, so a change to the cue or column form applies to the history too.
StackSnapshot readSnapshot(const QJsonValue &value, const QString &path)
{
    const QJsonObject object = asObject(value, path);
    StackSnapshot snapshot;
    snapshot.id = field(object, "id", path, asUuid);
    snapshot.date = field(object, "date", path, asDate);
    snapshot.label = field(object, "label", path, asString);
    snapshot.cues = field(object, "cues", path, readCues);
    snapshot.columns = field(object, "columns", path, readColumns);
    snapshot.sourcePlan = optionalField(object, "sourcePlan", path, readSourcePlan);
    return snapshot;
}

LinkedDriveDocument readLinkedDocument(const QJsonValue &value, const QString &path)
{
    const QJsonObject object = asObject(value, path);
    LinkedDriveDocument document;
    document.id = field(object, "id", path, asUuid);
    document.fileID = field(object, "fileID", path, asString);
    document.name = field(object, "name", path, asString);
    document.role = field(object, "role", path, asString);
    document.tabs = field(object, "tabs", path, asStringList);
    document.seenFingerprints = field(object, "seenFingerprints", path, asStringMap);
    document.linked = field(object, "linked", path, asDate);
    return document;
}

// The first four fields are required and the last four optional, so a stack without the optional
// ones still opens.
CueStack readStack(const QJsonValue &value, const QString &path)
{
    const QJsonObject object = asObject(value, path);
    CueStack stack;
    stack.id = field(object, "id", path, asUuid);
    stack.name = field(object, "name", path, asString);
    stack.cues = field(object, "cues", path, readCues);
    stack.columns = field(object, "columns", path, readColumns);
    stack.sourcePlan = optionalField(object, "sourcePlan", path, readSourcePlan);
    // An empty array gives a history that is present but empty, not an absent one, and writeStack
    // keeps that difference.
    stack.updateHistory
        = optionalField(object, "updateHistory", path, [](const QJsonValue &v, const QString &p) {
              return asList<StackSnapshot>(v, p, readSnapshot);
          });
    stack.linkedDocuments
        = optionalField(object, "linkedDocuments", path, [](const QJsonValue &v, const QString &p) {
              return asList<LinkedDriveDocument>(v, p, readLinkedDocument);
          });
    stack.jumpNames = optionalField(object, "jumpNames", path, asStringMap);
    return stack;
}

// Also the reader for the rules stored in the settings, by way of highlightRuleFromJson. The
// colour has to be a string, but its content is left to colorFromHex.
HighlightColorSetting readRule(const QJsonValue &value, const QString &path)
{
    const QJsonObject object = asObject(value, path);
    HighlightColorSetting rule;
    rule.id = field(object, "id", path, asUuid);
    rule.keyword = field(object, "keyword", path, asString);
    rule.color = colorFromHex(field(object, "color", path, asString));
    return rule;
}

// Two levels of objects: the outer keys are taken as they are, while the inner ones must be
// integers, since JSON allows only text as a key.
SavedData::Notes readNotes(const QJsonValue &value, const QString &path)
{
    const QJsonObject outer = asObject(value, path);
    SavedData::Notes notes;
    for (auto it = outer.begin(); it != outer.end(); ++it) {
        const QString innerPath = childPath(path, it.key());
        const QJsonObject inner = asObject(it.value(), innerPath);
        QMap<qint64, QString> pages;
        for (auto page = inner.begin(); page != inner.end(); ++page) {
            const QString pagePath = childPath(innerPath, page.key());
            const std::optional<qint64> number = integerKey(page.key());
            if (!number)
                fail(pagePath, QStringLiteral("the key is not the decimal text of an integer"));
            // Different texts can name the same number. "+1", "01" and "1" all give 1, and the
            // last in key order, here "1", replaces the others.
            pages.insert(*number, asString(page.value(), pagePath));
        }
        // An outer key with no pages is kept with an empty map.
        notes.insert(it.key(), pages);
    }
    return notes;
}

// Catches its own failure so that playlistFromJson, which has no way to report an error, can drop
// just this entry. The paths are empty because the error is thrown away.
std::optional<PlaylistEntry> readPlaylistEntry(const QJsonValue &value)
{
    try {
        const QJsonObject object = asObject(value, QString());
        PlaylistEntry entry;
        entry.id = field(object, "id", QString(), asUuid);
        entry.timeString = field(object, "timeString", QString(), asString);
        // A missing or null label is fine, but one of another type loses the whole entry.
        entry.label = optionalField(object, "label", QString(), asString);
        return entry;
    } catch (const DecodeFailure &) {
        return std::nullopt;
    }
}

// The boundary between the throwing readers and the public functions. T has to be named by the
// caller, as it appears only in the result type. Other exceptions pass through.
template<typename T, typename F> Result<T, ShowFileDecodeError> catchingFailure(F read)
{
    try {
        return read();
    } catch (const DecodeFailure &failure) {
        return Result<T, ShowFileDecodeError>::failure(failure.error);
    }
}

// Writing: the first non-finite number ends it, named by its key path.
struct EncodeFailure
{
    ShowFileEncodeError error;
};

// JSON has no form for infinity or NaN, and Qt writes them as null. The reader refuses a null in a
// required field, so a file saved that way could not be opened again; saving fails instead.
QJsonValue finiteNumber(double value, const QString &path)
{
    if (!std::isfinite(value))
        throw EncodeFailure {ShowFileEncodeError {path}};
    return value;
}

// An invalid date is stopped first, as it would otherwise be turned into a number that looks like
// a real time. It ends the writing with the same kind of error as a number that is not finite.
QJsonValue dateValue(const QDateTime &date, const QString &path)
{
    if (!date.isValid())
        throw EncodeFailure {ShowFileEncodeError {path}};
    return finiteNumber(secondsSinceReferenceDate(date), path);
}

QJsonArray stringArray(const QList<QString> &list)
{
    return QJsonArray::fromStringList(list);
}

QJsonObject stringObject(const QMap<QString, QString> &map)
{
    QJsonObject object;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

// The width is the only value here that can fail, so it is the only one that needs a path.
QJsonObject writeColumn(const Column &column, const QString &path)
{
    return QJsonObject {
        {QStringLiteral("id"), uuidText(column.id)},
        {QStringLiteral("name"), column.name},
        {QStringLiteral("width"),
         finiteNumber(column.width, childPath(path, QStringLiteral("width")))},
    };
}

// Takes no path because a cue holds neither a number nor a date, so writing it cannot fail.
QJsonArray writeCues(const QList<Cue> &cues)
{
    QJsonArray array;
    for (const Cue &cue : cues)
        array.append(cueToJson(cue));
    return array;
}

// Counts by index, unlike writeCues, so that a bad width can be reported as "columns[1].width".
QJsonArray writeColumns(const QList<Column> &columns, const QString &path)
{
    QJsonArray array;
    for (qsizetype i = 0; i < columns.size(); ++i)
        array.append(writeColumn(columns.at(i), indexPath(path, i)));
    return array;
}

QJsonObject writeSourcePlan(const SourcePlan &plan, const QString &path)
{
    QJsonObject cues;
    for (auto it = plan.cues.cbegin(); it != plan.cues.cend(); ++it) {
        QJsonObject cue {
            {QStringLiteral("cells"), stringObject(it.value().cells)},
            {QStringLiteral("timer"), it.value().timer},
        };
        // Written when it is set, even to false; when it is not set, the key is left out.
        if (it.value().struck)
            cue.insert(QStringLiteral("struck"), *it.value().struck);
        cues.insert(it.key(), cue);
    }
    return QJsonObject {
        {QStringLiteral("documents"), stringArray(plan.documents)},
        {QStringLiteral("cues"), cues},
        {QStringLiteral("updated"),
         dateValue(plan.updated, childPath(path, QStringLiteral("updated")))},
    };
}

QJsonObject writeSnapshot(const StackSnapshot &snapshot, const QString &path)
{
    QJsonObject object {
        {QStringLiteral("id"), uuidText(snapshot.id)},
        {QStringLiteral("date"), dateValue(snapshot.date, childPath(path, QStringLiteral("date")))},
        {QStringLiteral("label"), snapshot.label},
        {QStringLiteral("cues"), writeCues(snapshot.cues)},
        {QStringLiteral("columns"),
         writeColumns(snapshot.columns, childPath(path, QStringLiteral("columns")))},
    };
    // An absent plan leaves its key out instead of writing null; the reader treats both alike.
    if (snapshot.sourcePlan)
        object.insert(
            QStringLiteral("sourcePlan"),
            writeSourcePlan(*snapshot.sourcePlan, childPath(path, QStringLiteral("sourcePlan"))));
    return object;
}

QJsonObject writeLinkedDocument(const LinkedDriveDocument &document, const QString &path)
{
    return QJsonObject {
        {QStringLiteral("id"), uuidText(document.id)},
        {QStringLiteral("fileID"), document.fileID},
        {QStringLiteral("name"), document.name},
        {QStringLiteral("role"), document.role},
        {QStringLiteral("tabs"), stringArray(document.tabs)},
        {QStringLiteral("seenFingerprints"), stringObject(document.seenFingerprints)},
        {QStringLiteral("linked"),
         dateValue(document.linked, childPath(path, QStringLiteral("linked")))},
    };
}

// The path passed in, such as "cueStacks[0]", is carried down so that a number deep in the history
// can still be named exactly.
QJsonObject writeStack(const CueStack &stack, const QString &path)
{
    QJsonObject object {
        {QStringLiteral("id"), uuidText(stack.id)},
        {QStringLiteral("name"), stack.name},
        {QStringLiteral("cues"), writeCues(stack.cues)},
        {QStringLiteral("columns"),
         writeColumns(stack.columns, childPath(path, QStringLiteral("columns")))},
    };
    if (stack.sourcePlan)
        object.insert(
            QStringLiteral("sourcePlan"),
            writeSourcePlan(*stack.sourcePlan, childPath(path, QStringLiteral("sourcePlan"))));
    // Tests whether the list is present, not whether it has elements, so an empty history is
    // written as an empty array and comes back as one.
    if (stack.updateHistory) {
        const QString historyPath = childPath(path, QStringLiteral("updateHistory"));
        QJsonArray history;
        for (qsizetype i = 0; i < stack.updateHistory->size(); ++i)
            history.append(writeSnapshot(stack.updateHistory->at(i), indexPath(historyPath, i)));
        object.insert(QStringLiteral("updateHistory"), history);
    }
    if (stack.linkedDocuments) {
        const QString linkedPath = childPath(path, QStringLiteral("linkedDocuments"));
        QJsonArray linked;
        for (qsizetype i = 0; i < stack.linkedDocuments->size(); ++i)
            linked.append(
                writeLinkedDocument(stack.linkedDocuments->at(i), indexPath(linkedPath, i)));
        object.insert(QStringLiteral("linkedDocuments"), linked);
    }
    // Tested for presence as well: an empty map is written as an empty object.
    if (stack.jumpNames)
        object.insert(QStringLiteral("jumpNames"), stringObject(*stack.jumpNames));
    return object;
}

// Writes the page numbers in the plain decimal form that integerKey reads back. The JSON keys sort
// as text, so page 10 stands before page 2 in the file; the order by number returns with the QMap.
QJsonObject writeNotes(const SavedData::Notes &notes)
{
    QJsonObject object;
    for (auto it = notes.cbegin(); it != notes.cend(); ++it) {
        QJsonObject pages;
        for (auto page = it.value().cbegin(); page != it.value().cend(); ++page)
            pages.insert(QString::number(page.key()), page.value());
        object.insert(it.key(), pages);
    }
    return object;
}

} // namespace

// The subtraction is done on whole milliseconds before the division, which keeps fractions exact
// to the millisecond: 978307201500 gives 1.5. Dates before the reference date come out negative.
double secondsSinceReferenceDate(const QDateTime &date)
{
    return double(date.toMSecsSinceEpoch() - referenceDateMSecs) / 1000.0;
}

// The reverse of secondsSinceReferenceDate: 1.5 gives 1500 milliseconds past the reference date.
// The value must be finite and small enough for the rounded integer; asDate ensures this before it
// calls.
QDateTime dateFromReferenceSeconds(double seconds)
{
    // QDateTime holds milliseconds; finer fractions round to the nearest one.
    return QDateTime::fromMSecsSinceEpoch(std::llround(seconds * 1000.0) + referenceDateMSecs,
                                          QTimeZone::utc());
}

// Handles the two faults that have no key path, broken JSON and a top level of another type, and
// leaves the rest to the overload for objects.
Result<SavedData, ShowFileDecodeError> decode(const QByteArray &bytes)
{
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        return Result<SavedData, ShowFileDecodeError>::failure(
            ShowFileDecodeError {QString(),
                                 QStringLiteral("the file is not valid JSON (%1 at byte %2)")
                                     .arg(parseError.errorString())
                                     .arg(parseError.offset)});
    }
    if (!json.isObject()) {
        return Result<SavedData, ShowFileDecodeError>::failure(
            ShowFileDecodeError {QString(), QStringLiteral("the top level is not a JSON object")});
    }
    return decode(json.object());
}

Result<SavedData, ShowFileDecodeError> decode(const QJsonObject &object)
{
    // The document is built inside the lambda, so after a fault the partly filled one is discarded
    // and the caller gets only the error.
    return catchingFailure<SavedData>([&] {
        SavedData document;
        document.cueStacks
            = field(object, "cueStacks", QString(), [](const QJsonValue &v, const QString &p) {
                  return asList<CueStack>(v, p, readStack);
              });
        document.highlightColors = field(object, "highlightColors", QString(),
                                         [](const QJsonValue &v, const QString &p) {
                                             return asList<HighlightColorSetting>(v, p, readRule);
                                         });
        // Missing or null notes give an empty map, but notes of the wrong form fail the whole
        // read.
        document.pdfNotes
            = optionalField(object, "pdfNotes", QString(), readNotes).value_or(SavedData::Notes());
        // Looked up directly, not through field, so a missing playlist reaches playlistFromJson as
        // an undefined value and becomes the default one instead of a fault.
        document.countdownPlaylist
            = playlistFromJson(object.value(QStringLiteral("countdownPlaylist")));
        return document;
    });
}

// One number that cannot be written stops everything, and no partial object is returned. Rules and
// playlist are written without a path because nothing in them can fail.
Result<QJsonObject, ShowFileEncodeError> toJson(const SavedData &document)
{
    try {
        QJsonArray stacks;
        for (qsizetype i = 0; i < document.cueStacks.size(); ++i)
            stacks.append(
                writeStack(document.cueStacks.at(i), indexPath(QStringLiteral("cueStacks"), i)));
        QJsonArray rules;
        for (const HighlightColorSetting &rule : document.highlightColors)
            rules.append(highlightRuleToJson(rule));
        // The four top-level keys are written each time, pdfNotes even when it is empty.
        return QJsonObject {
            {QStringLiteral("cueStacks"), stacks},
            {QStringLiteral("highlightColors"), rules},
            {QStringLiteral("pdfNotes"), writeNotes(document.pdfNotes)},
            {QStringLiteral("countdownPlaylist"), playlistToJson(document.countdownPlaylist)},
        };
    } catch (const EncodeFailure &failure) {
        return Result<QJsonObject, ShowFileEncodeError>::failure(failure.error);
    }
}

Result<QByteArray, ShowFileEncodeError> encodeShowFile(const SavedData &document)
{
    // The error is passed on as it is; only the type of the successful result changes from object
    // to bytes.
    const auto object = toJson(document);
    if (!object)
        return Result<QByteArray, ShowFileEncodeError>::failure(object.error());
    // QJsonObject keeps its keys sorted, so the indented form is also the sorted one.
    return QJsonDocument(object.value()).toJson(QJsonDocument::Indented);
}

// Holds the same content as encodeShowFile without the line breaks and indentation, so decode
// reads either form.
Result<QByteArray, ShowFileEncodeError> encodeCompact(const SavedData &document)
{
    const auto object = toJson(document);
    if (!object)
        return Result<QByteArray, ShowFileEncodeError>::failure(object.error());
    return QJsonDocument(object.value()).toJson(QJsonDocument::Compact);
}

// writeCues builds the cues of the show file through this function, so a single cue has the same
// form here as inside a document.
QJsonObject cueToJson(const Cue &cue)
{
    return QJsonObject {
        {QStringLiteral("id"), uuidText(cue.id)},
        {QStringLiteral("values"), stringArray(cue.values)},
        {QStringLiteral("timerValue"), cue.timerValue},
        {QStringLiteral("isStruckThrough"), cue.isStruckThrough},
    };
}

// The key path is put in front of the field in an error: with "cues[3]" a bad timer value is
// reported at "cues[3].timerValue".
Result<Cue, ShowFileDecodeError> cueFromJson(const QJsonValue &value, const QString &keyPath)
{
    return catchingFailure<Cue>([&] { return readCue(value, keyPath); });
}

// Settings::toJson stores its rules in this form too, so a changed key affects the saved
// preferences as well as the show file.
QJsonObject highlightRuleToJson(const HighlightColorSetting &rule)
{
    return QJsonObject {
        {QStringLiteral("id"), uuidText(rule.id)},
        {QStringLiteral("keyword"), rule.keyword},
        {QStringLiteral("color"), hexStringFromColor(rule.color)},
    };
}

Result<HighlightColorSetting, ShowFileDecodeError> highlightRuleFromJson(const QJsonValue &value,
                                                                         const QString &keyPath)
{
    // Settings::fromJson looks only at whether this succeeded and drops the error itself.
    return catchingFailure<HighlightColorSetting>([&] { return readRule(value, keyPath); });
}

QJsonObject playlistToJson(const CountdownPlaylist &playlist)
{
    QJsonArray entries;
    for (const PlaylistEntry &entry : playlist.entries) {
        QJsonObject object {
            {QStringLiteral("id"), uuidText(entry.id)},
            {QStringLiteral("timeString"), entry.timeString},
        };
        // An entry without a label gets no key, which readPlaylistEntry reads back as no label.
        if (entry.label)
            object.insert(QStringLiteral("label"), *entry.label);
        entries.append(object);
    }
    // isActive is written for the file's sake only: playlistFromJson does not look at it.
    QJsonObject object {
        {QStringLiteral("entries"), entries},
        {QStringLiteral("isActive"), playlist.isActive},
        {QStringLiteral("loopPlaylist"), playlist.loopPlaylist},
    };
    // Left out when there is no current entry, and read back as no index.
    if (playlist.currentIndex)
        object.insert(QStringLiteral("currentIndex"), *playlist.currentIndex);
    return object;
}

CountdownPlaylist playlistFromJson(const QJsonValue &value)
{
    // A fault inside the playlist never costs the user the rest of it: an unreadable entry is
    // dropped on its own, and unreadable flags or index take their defaults. Only a playlist
    // with no readable entry at all becomes the default one.
    if (!value.isObject())
        return CountdownPlaylist::defaultPlaylist();
    const QJsonObject object = value.toObject();

    CountdownPlaylist playlist;
    const QJsonValue entries = object.value(QStringLiteral("entries"));
    if (entries.isArray()) {
        // Entries are taken in file order, and the ones after a dropped entry move up by one.
        for (const QJsonValue &entry : entries.toArray()) {
            if (std::optional<PlaylistEntry> read = readPlaylistEntry(entry))
                playlist.entries.append(*read);
        }
    }
    // Reached for a missing or empty array as well as for one whose entries are all unreadable, so
    // a playlist saved without entries comes back as the default one.
    if (playlist.entries.isEmpty())
        return CountdownPlaylist::defaultPlaylist();

    // For 3 both calls below answer 3; for 2.5, a string or a missing key they answer 0 and 1,
    // which differ.
    const QJsonValue index = object.value(QStringLiteral("currentIndex"));
    // toInteger answers its fallback for anything but a whole number, so two fallbacks agree
    // only on a real integer; anything else is taken as no index.
    if (index.toInteger(0) == index.toInteger(1))
        playlist.currentIndex = index.toInteger();
    // Anything but a JSON true, including a missing key, means no loop.
    const QJsonValue loop = object.value(QStringLiteral("loopPlaylist"));
    playlist.loopPlaylist = loop.isBool() && loop.toBool();
    // Set whatever the file says, so a playlist with at least one readable entry comes back
    // active.
    playlist.isActive = true;
    return playlist;
}

} // namespace ShowFileCodec
