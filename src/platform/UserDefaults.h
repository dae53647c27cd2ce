#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>
#include <optional>

// A typed key-value store for preferences and small state, kept across launches.
// Values keep their types in the file (a stored text never reads as a flag): bool, integer,
// double, text, bytes, and lists and maps of those. The file is JSON, written atomically after
// every change. One standard instance serves the application; tests make their own.
class UserDefaults : public QObject
{
    Q_OBJECT
public:
    // Backed by the given file; it is read now if it exists.
    explicit UserDefaults(const QString &filePath, QObject *parent = nullptr);
    ~UserDefaults() override;

    // The application's store: "<config folder>/Brevant/UserDefaults.json".
    static UserDefaults &standard();

    QString filePath() const { return m_filePath; }

    bool contains(const QString &key) const;
    // The stored value; an invalid QVariant when absent.
    QVariant value(const QString &key) const;

    // Typed reads: the stored value when it has that type, otherwise nothing.
    std::optional<bool> boolValue(const QString &key) const;
    std::optional<qint64> integerValue(const QString &key) const;
    // Accepts a stored integer as well.
    std::optional<double> doubleValue(const QString &key) const;
    std::optional<QString> stringValue(const QString &key) const;
    std::optional<QByteArray> dataValue(const QString &key) const;
    std::optional<QVariantList> listValue(const QString &key) const;
    std::optional<QVariantMap> mapValue(const QString &key) const;

    // Stores the value (bool, integer, double, QString, QByteArray, QVariantList, QVariantMap,
    // QStringList); an invalid QVariant removes the key. An equal value changes nothing.
    void setValue(const QString &key, const QVariant &value);
    void remove(const QString &key);

    // Whether the last write of the file succeeded.
    bool lastWriteSucceeded() const { return m_lastWriteOk; }

Q_SIGNALS:
    void valueChanged(const QString &key);

private:
    void load();
    void save();

    QString m_filePath;
    QHash<QString, QVariant> m_values;
    bool m_lastWriteOk = true;
};
