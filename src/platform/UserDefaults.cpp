/*
 * Keeps typed preferences in a hash in memory and mirrors the whole hash to a JSON file after each
 * change. The constructor fills the hash through load() and decode(); later reads come from memory
 * alone. setValue() first brings a value to the type the file would give back, so that the typed
 * getters can test exact type ids, and drops it when it equals the stored one. A real change then
 * goes into the hash, to the file through encode(), and out as valueChanged, in that order.
 */
#include "platform/UserDefaults.h"

#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

namespace {

// Every value is stored as a one-member object naming its type, so that types survive the file:
// {"bool": true}, {"integer": 5}, {"real": 1.5}, {"string": "x"}, {"data": "<base64>"},
// {"array": [...]}, {"dict": {...}}.
QJsonValue encode(const QVariant &value)
{
    QJsonObject o;
    switch (value.typeId()) {
    case QMetaType::Bool:
        o.insert(QStringLiteral("bool"), value.toBool());
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        // As text: a JSON number is a double and would round integers beyond 2^53.
        o.insert(QStringLiteral("integer"), QString::number(value.toLongLong()));
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        o.insert(QStringLiteral("real"), value.toDouble());
        break;
    case QMetaType::QString:
        o.insert(QStringLiteral("string"), value.toString());
        break;
    case QMetaType::QByteArray:
        // Base64 is plain ASCII, so passing through Latin-1 here and in decode() loses nothing.
        o.insert(QStringLiteral("data"), QString::fromLatin1(value.toByteArray().toBase64()));
        break;
    // normalised() converts just the outermost value, so a list of texts inside another list or a
    // map still arrives here as a QStringList.
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        QJsonArray a;
        for (const QVariant &v : value.toList())
            a.append(encode(v));
        o.insert(QStringLiteral("array"), a);
        break;
    }
    case QMetaType::QVariantMap: {
        QJsonObject d;
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            d.insert(it.key(), encode(it.value()));
        o.insert(QStringLiteral("dict"), d);
        break;
    }
    default:
        // Undefined marks a type with no form in the file: setValue() refuses such a value and
        // save() leaves its key out.
        return QJsonValue(QJsonValue::Undefined);
    }
    return o;
}

// The inverse of encode(). The object must have exactly one member, and its name and JSON kind
// must agree: {"integer": "5"} gives a qint64 5, while {"bool": "x"} or a bare 5 gives nothing.
std::optional<QVariant> decode(const QJsonValue &json)
{
    if (!json.isObject() || json.toObject().size() != 1)
        return std::nullopt;
    const QJsonObject o = json.toObject();
    const QString type = o.begin().key();
    const QJsonValue v = o.begin().value();
    if (type == QLatin1String("bool") && v.isBool())
        return QVariant(v.toBool());
    if (type == QLatin1String("integer") && v.isString()) {
        bool ok = false;
        // Text that is no whole number or does not fit 64 bits clears ok and is rejected.
        // 9007199254740993 (2^53 + 1) comes back exactly, which a JSON number could not promise.
        const qint64 n = v.toString().toLongLong(&ok);
        return ok ? std::optional<QVariant>(QVariant(n)) : std::nullopt;
    }
    if (type == QLatin1String("real") && v.isDouble())
        return QVariant(v.toDouble());
    if (type == QLatin1String("string") && v.isString())
        return QVariant(v.toString());
    if (type == QLatin1String("data") && v.isString())
        return QVariant(QByteArray::fromBase64(v.toString().toLatin1()));
    if (type == QLatin1String("array") && v.isArray()) {
        QVariantList list;
        for (const QJsonValue &item : v.toArray()) {
            // One unreadable item voids the whole list; skipping it would move the later items to
            // other indexes.
            auto d = decode(item);
            if (!d)
                return std::nullopt;
            list.append(*d);
        }
        return QVariant(list);
    }
    if (type == QLatin1String("dict") && v.isObject()) {
        QVariantMap map;
        // Held in a named object so that begin() and end() belong to the same one.
        const QJsonObject d = v.toObject();
        for (auto it = d.begin(); it != d.end(); ++it) {
            auto item = decode(it.value());
            if (!item)
                return std::nullopt;
            map.insert(it.key(), *item);
        }
        return QVariant(map);
    }
    return std::nullopt;
}

// Lists of texts are kept as lists so that equality and reads do not depend on which was stored.
QVariant normalised(const QVariant &value)
{
    if (value.typeId() == QMetaType::QStringList)
        return QVariant(value.toList());
    // These integer types become qint64, the one decode() produces. An int 5 set again after a
    // restart therefore equals the 5 read from the file, and integerValue() has a single type to
    // test.
    if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::UInt
        || value.typeId() == QMetaType::Long || value.typeId() == QMetaType::ULong
        || value.typeId() == QMetaType::Short || value.typeId() == QMetaType::UShort
        || value.typeId() == QMetaType::ULongLong)
        return QVariant(value.toLongLong());
    if (value.typeId() == QMetaType::Float)
        return QVariant(value.toDouble());
    return value;
}

} // namespace

UserDefaults::UserDefaults(const QString &filePath, QObject *parent)
    : QObject(parent)
    , m_filePath(filePath)
{
    load();
}

UserDefaults::~UserDefaults() = default;

UserDefaults &UserDefaults::standard()
{
    // Created on the first call and not deleted here, so code that runs during exit can still use
    // it. Nothing needs flushing then, as each change is saved at once.
    static UserDefaults *instance
        = new UserDefaults(AppPaths::configDirectory() + QStringLiteral("/UserDefaults.json"));
    return *instance;
}

void UserDefaults::load()
{
    QFile file(m_filePath);
    // No file is the normal state of a first launch: the store stays empty, without a message.
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "UserDefaults: cannot read %s\n", qPrintable(m_filePath));
        return;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        // Keep the unreadable file aside rather than overwrite it on the next write.
        std::fprintf(stderr, "UserDefaults: %s is not readable (%s); starting empty\n",
                     qPrintable(m_filePath), qPrintable(error.errorString()));
        file.close();
        // QFile::copy() does not overwrite, so an earlier copy has to go first. The original stays
        // in place until the next save() replaces it.
        QFile::remove(m_filePath + QStringLiteral(".unreadable"));
        QFile::copy(m_filePath, m_filePath + QStringLiteral(".unreadable"));
        return;
    }
    const QJsonObject root = doc.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        // An entry that does not decode is skipped without affecting the others. It is then absent
        // from m_values, so the next save() writes the file without it.
        if (auto value = decode(it.value()))
            m_values.insert(it.key(), *value);
    }
}

void UserDefaults::save()
{
    QJsonObject root;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
        const QJsonValue encoded = encode(it.value());
        if (!encoded.isUndefined())
            root.insert(it.key(), encoded);
    }
    // The folder may not exist yet; mkpath() creates missing parents and also succeeds when it is
    // already there.
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    // After a failed write the change stays in memory. Each save() writes the full contents, so
    // the next one that succeeds also covers the changes that failed before.
    m_lastWriteOk
        = AtomicFile::write(m_filePath, QJsonDocument(root).toJson(QJsonDocument::Indented)).ok();
    if (!m_lastWriteOk)
        std::fprintf(stderr, "UserDefaults: cannot write %s\n", qPrintable(m_filePath));
}

bool UserDefaults::contains(const QString &key) const
{
    return m_values.contains(key);
}

QVariant UserDefaults::value(const QString &key) const
{
    return m_values.value(key);
}

std::optional<bool> UserDefaults::boolValue(const QString &key) const
{
    const QVariant v = m_values.value(key);
    // The type id is tested because QVariant would convert: a stored integer 1 would read as true.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    return std::nullopt;
}

std::optional<qint64> UserDefaults::integerValue(const QString &key) const
{
    const QVariant v = m_values.value(key);
    if (v.typeId() == QMetaType::LongLong)
        return v.toLongLong();
    return std::nullopt;
}

std::optional<double> UserDefaults::doubleValue(const QString &key) const
{
    const QVariant v = m_values.value(key);
    // A stored integer 5 reads as 5.0, and one beyond 2^53 may be rounded. The reverse does not
    // hold: integerValue() gives nothing for a stored 5.0.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong)
        return v.toDouble();
    return std::nullopt;
}

std::optional<QString> UserDefaults::stringValue(const QString &key) const
{
    const QVariant v = m_values.value(key);
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    return std::nullopt;
}

std::optional<QByteArray> UserDefaults::dataValue(const QString &key) const
{
    const QVariant v = m_values.value(key);
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    return std::nullopt;
}

std::optional<QVariantList> UserDefaults::listValue(const QString &key) const
{
    const QVariant v = m_values.value(key);
    // Finds values set as a QStringList too, since normalised() stored them as a QVariantList.
    if (v.typeId() == QMetaType::QVariantList)
        return v.toList();
    return std::nullopt;
}

std::optional<QVariantMap> UserDefaults::mapValue(const QString &key) const
{
    const QVariant v = m_values.value(key);
    if (v.typeId() == QMetaType::QVariantMap)
        return v.toMap();
    return std::nullopt;
}

void UserDefaults::setValue(const QString &key, const QVariant &value)
{
    if (!value.isValid()) {
        remove(key);
        return;
    }
    const QVariant stored = normalised(value);
    // Tried before m_values is touched, so a refused value leaves the old one, the file and the
    // listeners as they were.
    if (encode(stored).isUndefined()) {
        std::fprintf(stderr, "UserDefaults: value for %s has a type that cannot be stored\n",
                     qPrintable(key));
        return;
    }
    auto it = m_values.constFind(key);
    // QVariant compares numbers across types, so 5 equals 5.0. Without the type test, replacing an
    // integer by an equal double would be dropped and the old type kept.
    if (it != m_values.cend() && it->typeId() == stored.typeId() && *it == stored)
        return;
    m_values.insert(key, stored);
    save();
    // Sent after the hash and the file are updated, so a slot that reads the key gets the new
    // value. It is sent after a failed write as well; lastWriteSucceeded() tells the difference.
    Q_EMIT valueChanged(key);
}

void UserDefaults::remove(const QString &key)
{
    // Removing an absent key costs neither a write nor a signal.
    if (m_values.remove(key) == 0)
        return;
    save();
    Q_EMIT valueChanged(key);
}
