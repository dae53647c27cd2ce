#pragma once

#include <QObject>
#include <QThreadPool>
#include <utility>

// Work handed to another thread by queued invocation (or to a pool thread) is ordered by the
// locking inside Qt's event queue, which ThreadSanitizer cannot see while Qt itself is not built
// with it. Every hand-over of ours goes through post() or startInPool(), which tells it about that
// order: release on a channel (a static char of the component) before posting, and acquire on it
// as the first thing the posted work does; post() releases again when the work is done, for
// whoever joins the receiving thread (call acquire() after the wait). Qt copies the work into an
// event of its own while posting, after the release; those writes are not recorded, since the
// event is handed over whole and only the receiving thread touches it afterwards. A blocking
// queued call cannot be marked (Qt reads the caller's stack after the work returns): post, then
// wait for the thread instead. Outside a ThreadSanitizer build all of this does nothing.

#if defined(__SANITIZE_THREAD__)
#define BREVANT_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define BREVANT_THREAD_SANITIZER 1
#endif
#endif

#ifdef BREVANT_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
extern "C" void AnnotateIgnoreWritesBegin(const char *file, int line);
extern "C" void AnnotateIgnoreWritesEnd(const char *file, int line);
#endif

namespace ThreadHandoff {

inline void release([[maybe_unused]] const void *channel)
{
#ifdef BREVANT_THREAD_SANITIZER
    __tsan_release(const_cast<void *>(channel));
#endif
}

inline void acquire([[maybe_unused]] const void *channel)
{
#ifdef BREVANT_THREAD_SANITIZER
    __tsan_acquire(const_cast<void *>(channel));
#endif
}

// QMetaObject::invokeMethod(receiver, work, Qt::QueuedConnection), with the hand-over marked on
// Channel.
template<const char *Channel, typename Work> void post(QObject *receiver, Work &&work)
{
    release(Channel);
#ifdef BREVANT_THREAD_SANITIZER
    AnnotateIgnoreWritesBegin(__FILE__, __LINE__);
#endif
    QMetaObject::invokeMethod(
        receiver,
        [work = std::forward<Work>(work)]() mutable {
            acquire(Channel);
            work();
            release(Channel);
        },
        Qt::QueuedConnection);
#ifdef BREVANT_THREAD_SANITIZER
    AnnotateIgnoreWritesEnd(__FILE__, __LINE__);
#endif
}

// pool->start(work), with the hand-over marked on Channel.
template<const char *Channel, typename Work> void startInPool(QThreadPool *pool, Work &&work)
{
    release(Channel);
#ifdef BREVANT_THREAD_SANITIZER
    AnnotateIgnoreWritesBegin(__FILE__, __LINE__);
#endif
    pool->start([work = std::forward<Work>(work)]() mutable {
        acquire(Channel);
        work();
    });
#ifdef BREVANT_THREAD_SANITIZER
    AnnotateIgnoreWritesEnd(__FILE__, __LINE__);
#endif
}

} // namespace ThreadHandoff
