#include "app/ScrollJumpRecorder.h"

#include "platform/AppPaths.h"
#include "platform/TestHarness.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QThread>
#include <QWheelEvent>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <cxxabi.h>
#include <execinfo.h>

namespace {

const char *const watchedProperty = "_brevantScrollJumpWatched";

double monotonicSeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// "module(symbol+0x1f) [0xaddr]" as glibc gives it, read as "symbol + 0x1f" with the symbol
// demangled; the module when there is no symbol.
QString frameText(const char *line)
{
    const QString text = QString::fromLocal8Bit(line);
    const qsizetype open = text.indexOf(QLatin1Char('('));
    const qsizetype close = text.indexOf(QLatin1Char(')'), open + 1);
    if (open < 0 || close < 0)
        return text.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    const QString module = QFileInfo(text.left(open)).fileName();
    const QString inside = text.mid(open + 1, close - open - 1);
    const qsizetype plus = inside.lastIndexOf(QLatin1Char('+'));
    QString symbol = plus >= 0 ? inside.left(plus) : inside;
    const QString offset = plus >= 0 ? inside.mid(plus + 1) : QString();
    if (symbol.isEmpty())
        return module + (offset.isEmpty() ? QString() : QStringLiteral(" + ") + offset);
    int status = 0;
    const QByteArray mangled = symbol.toLocal8Bit();
    char *demangled = abi::__cxa_demangle(mangled.constData(), nullptr, nullptr, &status);
    if (status == 0 && demangled)
        symbol = QString::fromLocal8Bit(demangled);
    std::free(demangled);
    return symbol + (offset.isEmpty() ? QString() : QStringLiteral(" + ") + offset);
}

} // namespace

ScrollJumpRecorder &ScrollJumpRecorder::shared()
{
    static ScrollJumpRecorder *recorder = new ScrollJumpRecorder(defaultLogPath());
    return *recorder;
}

QString ScrollJumpRecorder::defaultLogPath()
{
#ifdef Q_OS_MACOS
    return QDir::homePath() + QStringLiteral("/Library/Logs/Brevant-scroll.log");
#else
    return AppPaths::stateDirectory() + QStringLiteral("/Brevant-scroll.log");
#endif
}

ScrollJumpRecorder::ScrollJumpRecorder(const QString &logPath, QObject *parent)
    : QObject(parent), m_logPath(logPath), m_clock(monotonicSeconds)
{ }

ScrollJumpRecorder::~ScrollJumpRecorder() = default;

void ScrollJumpRecorder::setClock(std::function<double()> clock)
{
    m_clock = clock ? std::move(clock) : std::function<double()>(monotonicSeconds);
}

void ScrollJumpRecorder::start()
{
    if (m_started || TestHarness::isActive() || !QCoreApplication::instance())
        return;
    m_started = true;
    // Sees every input event and every widget shown, in every window; lasts for the process.
    QCoreApplication::instance()->installEventFilter(this);
    const QList<QWidget *> widgets = QApplication::allWidgets();
    for (QWidget *widget : widgets) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(widget))
            watch(area);
    }
}

bool ScrollJumpRecorder::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            recordEvent(event);
        break;
    case QEvent::Wheel:
        recordEvent(event);
        break;
    case QEvent::Show:
        if (auto *area = qobject_cast<QAbstractScrollArea *>(watched))
            watch(area);
        break;
    default:
        break;
    }
    return false;
}

void ScrollJumpRecorder::watch(QAbstractScrollArea *area)
{
    if (area->property(watchedProperty).toBool())
        return;
    area->setProperty(watchedProperty, true);
    QPointer<QAbstractScrollArea> guarded(area);
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, guarded]() {
        if (guarded)
            boundsDidChange(guarded);
    });
}

void ScrollJumpRecorder::recordEvent(const QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        m_lastScrollGesture = m_clock();
        return;
    }
    m_lastClick = m_clock();
    if (event->type() == QEvent::MouseButtonPress)
        m_clickPoint = static_cast<const QMouseEvent *>(event)->scenePosition();
}

void ScrollJumpRecorder::boundsDidChange(QAbstractScrollArea *area)
{
    if (!area || QThread::currentThread() != thread())
        return;
    const QScrollBar *bar = area->verticalScrollBar();
    const double visibleHeight = area->viewport()->height();
    // Item views may count in rows; a page step spans the viewport, which gives points.
    const double pointsPerStep = bar->pageStep() > 0 ? visibleHeight / bar->pageStep() : 1.0;
    const double documentHeight
        = (bar->maximum() - bar->minimum() + bar->pageStep()) * pointsPerStep;
    if (documentHeight <= visibleHeight + minimumExtraHeight)
        return;
    const double newOffset = bar->value() * pointsPerStep;
    const auto old = m_offsets.constFind(area);
    if (old != m_offsets.cend() && std::abs(newOffset - old.value()) > jumpThreshold) {
        const double now = m_clock();
        const double sinceClick = now - m_lastClick;
        if (sinceClick < clickWindowSeconds && now - m_lastScrollGesture > scrollQuietSeconds) {
            const QString title
                = area->window() ? area->window()->windowTitle() : QStringLiteral("?");
            QString entry = QString::asprintf(
                "%s  list %.0f -> %.0f (moved %.0f)  %.2fs after a click at (%.0f, %.0f)  "
                "window=%s  document height %.0f\n",
                qUtf8Printable(QDateTime::currentDateTimeUtc().toString(Qt::ISODate)), old.value(),
                newOffset, newOffset - old.value(), sinceClick, m_clickPoint.x(), m_clickPoint.y(),
                qUtf8Printable(title), documentHeight);
            entry += callStackText();
            entry += QStringLiteral("\n\n");
            appendLine(entry);
        }
    }
    m_offsets.insert(area, newOffset);
}

QString ScrollJumpRecorder::callStackText()
{
    void *frames[64];
    const int count = backtrace(frames, 64);
    char **symbols = backtrace_symbols(frames, count);
    if (!symbols)
        return {};
    QStringList lines;
    for (int i = 2; i < count && lines.size() < 40; ++i)
        lines.append(QStringLiteral("    ") + frameText(symbols[i]));
    std::free(symbols);
    return lines.join(QLatin1Char('\n'));
}

void ScrollJumpRecorder::appendLine(const QString &text)
{
    const QByteArray data = text.toUtf8();
    const QFileInfo info(m_logPath);
    if (info.exists() && info.size() > maximumLogSize)
        QFile::remove(m_logPath);
    // The XDG state folder has no folder of ours until something is written there.
    QDir().mkpath(info.absolutePath());
    QFile file(m_logPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    file.write(data);
}
