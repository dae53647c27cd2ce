#pragma once

// Private to brevant_showview_content: strict reading of the cache files' JSON.

#include "showview/content/CacheDecodeError.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>

// Reads typed values out of JSON objects and remembers the first fault with its key path; after
// a fault every read gives a default value, so a decoder reads straight through and checks
// failed() once at the end. Optional keys may be missing or null; present ones must have the
// right type.
class CacheJsonReader
{
public:
    bool failed() const { return m_error.has_value(); }
    CacheDecodeError error() const { return m_error.value_or(CacheDecodeError {}); }
    void fail(const QString &keyPath, const QString &reason);

    QString string(const QJsonObject &object, const QString &key, const QString &path);
    std::optional<QString> optionalString(const QJsonObject &object, const QString &key,
                                          const QString &path);
    qint64 integer(const QJsonObject &object, const QString &key, const QString &path);
    std::optional<qint64> optionalInteger(const QJsonObject &object, const QString &key,
                                          const QString &path);
    QStringList strings(const QJsonObject &object, const QString &key, const QString &path);
    std::optional<QStringList> optionalStrings(const QJsonObject &object, const QString &key,
                                               const QString &path);
    QJsonArray array(const QJsonObject &object, const QString &key, const QString &path);
    QJsonObject objectValue(const QJsonObject &object, const QString &key, const QString &path);
    std::optional<QJsonObject> optionalObject(const QJsonObject &object, const QString &key,
                                              const QString &path);
    // Seconds since 2001-01-01 00:00:00 UTC.
    QDateTime date(const QJsonObject &object, const QString &key, const QString &path);
    // Upper- or lower-case UUID text without braces.
    QUuid uuid(const QJsonObject &object, const QString &key, const QString &path);

    // A whole number held by a JSON number, or nothing.
    static std::optional<qint64> wholeNumber(const QJsonValue &value);
    static QString childPath(const QString &path, const QString &key);
    static QString indexPath(const QString &path, qsizetype index);

private:
    std::optional<QJsonValue> present(const QJsonObject &object, const QString &key);
    QJsonValue required(const QJsonObject &object, const QString &key, const QString &path);

    std::optional<CacheDecodeError> m_error;
};
