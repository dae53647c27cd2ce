/*
 * Turns JSON members into Qt values, with one piece of shared state: the first fault. Every typed
 * read reaches required(), directly or through another read, which looks the key up and reports a
 * missing one; the read then checks the type. Optional reads ask present() first and hand over to
 * the plain read only when the key is there and not null. Once a fault is set both lookups return
 * early, so later reads yield empty values or zero. Nothing clears the fault, so a reader serves
 * one decoding pass.
 */
#include "showview/content/CacheJsonReader.h"

#include "model/ShowFileCodec.h"

#include <cmath>

namespace {

// Dates beyond this many seconds from the reference date are no real time of a show and
// cannot be held in milliseconds.
constexpr double maxReferenceSeconds = 1e13;
// 2^63 as a double: the first value beyond qint64.
constexpr double int64Limit = 9223372036854775808.0;

} // namespace

void CacheJsonReader::fail(const QString &keyPath, const QString &reason)
{
    // Later calls are dropped, because a later fault may only follow from the default value that
    // the first one left behind.
    if (!m_error)
        m_error = CacheDecodeError {keyPath, reason};
}

// A key at the top level has an empty path and stands without a leading dot: "" and "rows" give
// "rows", while "a" and "b" give "a.b".
QString CacheJsonReader::childPath(const QString &path, const QString &key)
{
    return path.isEmpty() ? key : path + QLatin1Char('.') + key;
}

QString CacheJsonReader::indexPath(const QString &path, qsizetype index)
{
    return path + QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
}

// Accepts 3 and 3.0 alike, and refuses 3.5, text and null. It is static and sets no fault, so the
// caller decides which key path to report.
std::optional<qint64> CacheJsonReader::wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The range is lopsided because -2^63 is itself a qint64 while 2^63 is not.
    if (!std::isfinite(number) || std::trunc(number) != number || number >= int64Limit
        || number < -int64Limit)
        return std::nullopt;
    // Read from the JSON value and not cast from the double, which would round integers above
    // 2^53: 9007199254740993 would become 9007199254740992.
    return value.toInteger();
}

// Gives nothing for a missing key, a null or an earlier fault, and never sets a fault itself.
std::optional<QJsonValue> CacheJsonReader::present(const QJsonObject &object, const QString &key)
{
    if (failed())
        return std::nullopt;
    const auto found = object.constFind(key);
    if (found == object.constEnd() || found->isNull())
        return std::nullopt;
    return *found;
}

// A null member is returned as it is, not reported as missing; the caller's type check then
// rejects it with its own "expected" message.
QJsonValue CacheJsonReader::required(const QJsonObject &object, const QString &key,
                                     const QString &path)
{
    if (failed())
        return {};
    const auto found = object.constFind(key);
    if (found == object.constEnd()) {
        fail(childPath(path, key), QStringLiteral("the key is missing"));
        return {};
    }
    return *found;
}

QString CacheJsonReader::string(const QJsonObject &object, const QString &key, const QString &path)
{
    const QJsonValue value = required(object, key, path);
    if (failed())
        return {};
    if (!value.isString())
        fail(childPath(path, key), QStringLiteral("expected a string"));
    return value.toString();
}

std::optional<QString> CacheJsonReader::optionalString(const QJsonObject &object,
                                                       const QString &key, const QString &path)
{
    if (!present(object, key))
        return std::nullopt;
    return string(object, key, path);
}

qint64 CacheJsonReader::integer(const QJsonObject &object, const QString &key, const QString &path)
{
    const QJsonValue value = required(object, key, path);
    if (failed())
        return 0;
    const std::optional<qint64> number = wholeNumber(value);
    if (!number)
        fail(childPath(path, key), QStringLiteral("expected a whole number"));
    return number.value_or(0);
}

std::optional<qint64> CacheJsonReader::optionalInteger(const QJsonObject &object,
                                                       const QString &key, const QString &path)
{
    if (!present(object, key))
        return std::nullopt;
    return integer(object, key, path);
}

QStringList CacheJsonReader::strings(const QJsonObject &object, const QString &key,
                                     const QString &path)
{
    const QJsonArray values = array(object, key, path);
    QStringList result;
    result.reserve(values.size());
    // The loop stops at the first element that is not a string, so the fault names that element,
    // as in "names[2]".
    for (qsizetype i = 0; i < values.size() && !failed(); ++i) {
        const QJsonValue value = values.at(i);
        if (!value.isString())
            fail(indexPath(childPath(path, key), i), QStringLiteral("expected a string"));
        result.append(value.toString());
    }
    // A partly filled list is never handed out; after a fault the caller gets an empty one.
    return failed() ? QStringList() : result;
}

std::optional<QStringList> CacheJsonReader::optionalStrings(const QJsonObject &object,
                                                            const QString &key, const QString &path)
{
    if (!present(object, key))
        return std::nullopt;
    return strings(object, key, path);
}

QJsonArray CacheJsonReader::array(const QJsonObject &object, const QString &key,
                                  const QString &path)
{
    const QJsonValue value = required(object, key, path);
    if (failed())
        return {};
    if (!value.isArray())
        fail(childPath(path, key), QStringLiteral("expected an array"));
    return value.toArray();
}

QJsonObject CacheJsonReader::objectValue(const QJsonObject &object, const QString &key,
                                         const QString &path)
{
    const QJsonValue value = required(object, key, path);
    if (failed())
        return {};
    if (!value.isObject())
        fail(childPath(path, key), QStringLiteral("expected an object"));
    return value.toObject();
}

std::optional<QJsonObject> CacheJsonReader::optionalObject(const QJsonObject &object,
                                                           const QString &key, const QString &path)
{
    if (!present(object, key))
        return std::nullopt;
    return objectValue(object, key, path);
}

QDateTime CacheJsonReader::date(const QJsonObject &object, const QString &key, const QString &path)
{
    const QJsonValue value = required(object, key, path);
    if (failed())
        return {};
    // NaN as the default makes a value of another type fail the finite test too, so it cannot pass
    // as 0 seconds, which is a real date.
    const double seconds = value.toDouble(std::nan(""));
    if (!value.isDouble() || !std::isfinite(seconds) || std::abs(seconds) > maxReferenceSeconds) {
        fail(childPath(path, key), QStringLiteral("expected a date in seconds since 2001"));
        return {};
    }
    return ShowFileCodec::dateFromReferenceSeconds(seconds);
}

QUuid CacheJsonReader::uuid(const QJsonObject &object, const QString &key, const QString &path)
{
    const QString text = string(object, key, path);
    if (failed())
        return {};
    // Exactly the 36-character form; QUuid alone would also take braces.
    const QUuid id = text.size() == 36 ? QUuid::fromString(text) : QUuid();
    // A text that does not parse gives a null id, but so does the all-zero UUID, which is well
    // formed. Comparing the text tells the two apart.
    if (id.isNull() && text != QStringLiteral("00000000-0000-0000-0000-000000000000"))
        fail(childPath(path, key), QStringLiteral("expected a UUID"));
    return id;
}
