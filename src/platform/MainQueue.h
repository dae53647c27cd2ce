#pragma once

#include <QObject>
#include <functional>

// Work for the main thread's event loop: "on the main queue's next turn" and delayed work.
// Safe to call from any thread; the function always runs on the main thread.
namespace MainQueue {

// Runs fn on the next turn of the main event loop. With a context, fn is dropped when the
// context is destroyed first.
void async(std::function<void()> fn);
void async(QObject *context, std::function<void()> fn);

// Runs fn on the main thread after the given delay.
void after(int milliseconds, std::function<void()> fn);
void after(int milliseconds, QObject *context, std::function<void()> fn);

} // namespace MainQueue
