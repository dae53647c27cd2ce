/*
 * Keeps a mutex-guarded list of named observers and delivers each post to them by direct call. A
 * post copies the matching handlers under the lock, then calls them unlocked one by one, checking
 * before each that its token is still registered and its context still lives.
 */
#include "platform/NotificationCenter.h"

#include <QMutexLocker>
#include <algorithm>

NotificationCenter &NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

NotificationCenter::Token NotificationCenter::observe(const QString &name, QObject *context,
                                                      Handler handler)
{
    QMutexLocker lock(&m_mutex);
    const Token token = m_nextToken++;
    m_observers.push_back({token, name, context, context != nullptr, std::move(handler)});
    return token;
}

void NotificationCenter::removeObserver(Token token)
{
    QMutexLocker lock(&m_mutex);
    std::erase_if(m_observers, [token](const Observer &o) { return o.token == token; });
}

void NotificationCenter::removeObservers(const QObject *context)
{
    QMutexLocker lock(&m_mutex);
    // A null context matches observers registered without one and also those whose context has
    // been destroyed, because their QPointer reads null by then.
    std::erase_if(m_observers, [context](const Observer &o) { return o.context == context; });
}

void NotificationCenter::post(const QString &name, const QVariant &object,
                              const QVariantMap &userInfo)
{
    // Handlers may observe or post in turn, so call them outside the lock, from a copy.
    std::vector<std::pair<Token, Handler>> targets;
    {
        QMutexLocker lock(&m_mutex);
        // Observers of every name are swept here, so an entry with a destroyed context can stay in
        // the list until the next post.
        std::erase_if(m_observers, [](const Observer &o) { return o.hasContext && !o.context; });
        // An observer added by a handler during this post is not in the copy and first hears the
        // next one.
        for (const Observer &o : m_observers) {
            if (o.name == name)
                targets.emplace_back(o.token, o.handler);
        }
    }
    const Notification notification {name, object, userInfo};
    for (const auto &target : targets) {
        const auto &token = target.first;
        const auto &handler = target.second;
        {
            // An observer removed by an earlier handler of this post is not called.
            QMutexLocker lock(&m_mutex);
            const bool alive
                = std::any_of(m_observers.begin(), m_observers.end(), [&](const Observer &o) {
                      return o.token == token && (!o.hasContext || o.context);
                  });
            if (!alive)
                continue;
        }
        handler(notification);
    }
}
