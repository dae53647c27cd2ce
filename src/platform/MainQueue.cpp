#include "platform/MainQueue.h"

#include "platform/ThreadHandoff.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace MainQueue {

namespace {

// Orders each hop after what the posting thread did before it.
constexpr char handoffChannel = 0;

} // namespace

void async(std::function<void()> fn)
{
    ThreadHandoff::post<&handoffChannel>(QCoreApplication::instance(), std::move(fn));
}

void async(QObject *context, std::function<void()> fn)
{
    QPointer<QObject> guard(context);
    async([guard, fn = std::move(fn)] {
        if (guard)
            fn();
    });
}

void after(int milliseconds, std::function<void()> fn)
{
    // QTimer needs the main thread: hop there first when called elsewhere.
    async([milliseconds, fn = std::move(fn)] {
        QTimer::singleShot(milliseconds, QCoreApplication::instance(), fn);
    });
}

void after(int milliseconds, QObject *context, std::function<void()> fn)
{
    QPointer<QObject> guard(context);
    after(milliseconds, [guard, fn = std::move(fn)] {
        if (guard)
            fn();
    });
}

} // namespace MainQueue
