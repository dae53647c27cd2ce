#pragma once

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <vector>

struct Notification
{
    QString name;
    QVariant object;
    QVariantMap userInfo;
};

// Named notifications between components that do not know each other.
// Delivery is synchronous, on the posting thread, in the order observers were added.
class NotificationCenter
{
public:
    using Handler = std::function<void(const Notification &)>;
    using Token = quint64;

    static NotificationCenter &defaultCenter();

    // The handler runs while context lives; it is removed when context is destroyed.
    Token observe(const QString &name, QObject *context, Handler handler);
    void removeObserver(Token token);
    void removeObservers(const QObject *context);

    void post(const QString &name, const QVariant &object = {}, const QVariantMap &userInfo = {});

private:
    struct Observer
    {
        Token token;
        QString name;
        QPointer<QObject> context;
        bool hasContext;
        Handler handler;
    };

    mutable QMutex m_mutex;
    std::vector<Observer> m_observers;
    Token m_nextToken = 1;
};
