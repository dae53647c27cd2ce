/*
 * Feeds ScrollJumpRecorder synthetic mouse and wheel events and the moves of a real scroll area,
 * then judges it by the log file it leaves. A jump test lets the recorder see the area once, sends
 * a click, moves the clock on, scrolls and reports the change again. The clock is the plain member
 * m_now and the log sits in one temporary folder, both shared by the tests, so init() puts them
 * back before each run.
 */
#include "app/ScrollJumpRecorder.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

// A scroll area whose document is exactly `documentHeight` points tall.
class Scroller
{
public:
    Scroller(int documentHeight, int visibleHeight = 300)
    {
        // The title turns up in the log entry as window=Cue Table, which entryFormat checks.
        area.setWindowTitle(QStringLiteral("Cue Table"));
        area.setFrameShape(QFrame::NoFrame);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        auto *content = new QWidget;
        content->setFixedSize(200, documentHeight);
        area.setWidget(content);
        // The width leaves room for the scroll bar beside the 200 point content, so the viewport
        // shows its full width.
        area.resize(200 + area.verticalScrollBar()->sizeHint().width(), visibleHeight);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        // The height limits in jumpConditions_data count on this exact viewport height: 500 is 300
        // visible plus 200.
        QCOMPARE(area.viewport()->height(), visibleHeight);
    }
    // The scroll bar clamps the value to its range, so a document of 2000 in a 300 high view can
    // go no further than 1700.
    void scrollTo(int y) { area.verticalScrollBar()->setValue(y); }

    QScrollArea area;
};

class tst_ScrollJumpRecorder : public QObject
{
    Q_OBJECT

private:
    // Seconds on the test clock. The recorder reads it through the lambda in makeRecorder, so
    // assigning to it moves time for a recorder that already exists.
    double m_now = 100.0;
    QTemporaryDir m_dir;

    std::unique_ptr<ScrollJumpRecorder> makeRecorder()
    {
        auto recorder = std::make_unique<ScrollJumpRecorder>(logPath());
        recorder->setClock([this]() { return m_now; });
        return recorder;
    }
    // The temporary folder starts without a logs folder. jumpConditions expects entries without
    // making one, so the recorder has to create it.
    QString logPath() const { return m_dir.filePath(QStringLiteral("logs/Brevant-scroll.log")); }
    // A missing file reads as empty, so "nothing logged" and "no log file" look the same to the
    // callers.
    QByteArray logText() const
    {
        QFile file(logPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void click(ScrollJumpRecorder &recorder, QPointF at = QPointF(12, 34))
    {
        // The event lives only until this helper returns, so the recorder can use the pointer only
        // during the call.
        const QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton,
                                Qt::NoModifier);
        recorder.recordEvent(&press);
    }
    void wheel(ScrollJumpRecorder &recorder)
    {
        // An angle delta of -120 is one notch of an ordinary mouse wheel, turned towards the user.
        const QWheelEvent event(QPointF(1, 1), QPointF(1, 1), QPoint(), QPoint(0, -120),
                                Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        recorder.recordEvent(&event);
    }

private Q_SLOTS:
    void init()
    {
        // Qt Test calls init() before each data row as well. Without the removal, a row that
        // expects no entry would find the one from the row before.
        QFile::remove(logPath());
        m_now = 100.0;
    }

    // A jump right after a click, with no wheel scrolling, is written; the rest is not.
    void jumpConditions_data()
    {
        QTest::addColumn<int>("documentHeight");
        QTest::addColumn<int>("jump");
        QTest::addColumn<double>("secondsAfterClick");
        QTest::addColumn<double>("secondsAfterWheel"); // negative: no wheel event
        QTest::addColumn<bool>("logged");
        QTest::newRow("jump after click") << 2000 << 300 << 0.5 << -1.0 << true;
        // The distance limit is exclusive: 60 is still ignored and 61 is the first move that
        // counts.
        QTest::newRow("exactly 60 points") << 2000 << 60 << 0.5 << -1.0 << false;
        QTest::newRow("61 points") << 2000 << 61 << 0.5 << -1.0 << true;
        QTest::newRow("upwards counts too") << 2000 << -300 << 0.5 << -1.0 << true;
        QTest::newRow("0.99 s after click") << 2000 << 300 << 0.99 << -1.0 << true;
        QTest::newRow("1.0 s after click") << 2000 << 300 << 1.0 << -1.0 << false;
        // These times are exact in binary, so 200 - 0.375 and 200 - 0.5 bring no rounding into the
        // comparison.
        QTest::newRow("0.375 s after wheel") << 2000 << 300 << 0.25 << 0.375 << false;
        QTest::newRow("0.5 s after wheel") << 2000 << 300 << 0.25 << 0.5 << true;
        // A 500 point document can scroll 200 at most, so the jump of 100 is carried out in full
        // and only the document height decides.
        QTest::newRow("document visible+200") << 500 << 100 << 0.5 << -1.0 << false;
        QTest::newRow("document visible+201") << 501 << 100 << 0.5 << -1.0 << true;
    }

    void jumpConditions()
    {
        QFETCH(int, documentHeight);
        QFETCH(int, jump);
        QFETCH(double, secondsAfterClick);
        QFETCH(double, secondsAfterWheel);
        QFETCH(bool, logged);

        Scroller scroller(documentHeight);
        auto recorder = makeRecorder();
        // An upward jump needs room above it: for -300 the area starts at 300 and ends at 0.
        const int start = jump < 0 ? -jump : 0;
        scroller.scrollTo(start);
        recorder->boundsDidChange(&scroller.area); // first sight: stored only
        const double jumpAt = 200.0;
        if (secondsAfterWheel >= 0) {
            // The wheel event goes first because it is the older one in both rows that have it.
            // For 0.375 and 0.25 the clock runs 199.625, 199.75, 200.
            m_now = jumpAt - secondsAfterWheel;
            wheel(*recorder);
        }
        m_now = jumpAt - secondsAfterClick;
        click(*recorder);
        m_now = jumpAt;
        scroller.scrollTo(start + jump);
        recorder->boundsDidChange(&scroller.area);
        QCOMPARE(!logText().isEmpty(), logged);
    }

    void firstChangeOfAreaOnlyStores()
    {
        Scroller scroller(3000);
        auto recorder = makeRecorder();
        // Height, distance and time since the click would all allow an entry here. What is missing
        // is an earlier position of this area to measure from.
        click(*recorder);
        m_now += 0.1;
        scroller.scrollTo(2000);
        recorder->boundsDidChange(&scroller.area);
        QVERIFY(logText().isEmpty());
    }

    void entryFormat()
    {
        Scroller scroller(2000);
        auto recorder = makeRecorder();
        scroller.scrollTo(0);
        recorder->boundsDidChange(&scroller.area);
        click(*recorder, QPointF(40, 55));
        m_now += 0.25;
        scroller.scrollTo(400);
        recorder->boundsDidChange(&scroller.area);
        const QString text = QString::fromUtf8(logText());
        const QStringList lines = text.split(QLatin1Char('\n'));
        // The closing blank line splits into two empty strings, so more than 3 means the header
        // and at least one stack line.
        QVERIFY(lines.size() > 3);
        // The date is matched by its shape, the rest by value. The position and the 0.25s come
        // from the click and the clock step above.
        const QRegularExpression header(QStringLiteral(
            "^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ  list 0 -> 400 \\(moved 400\\)  0\\.25s "
            "after a click at \\(40, 55\\)  window=Cue Table  document height 2000$"));
        QVERIFY2(header.match(lines.first()).hasMatch(), qPrintable(lines.first()));
        QVERIFY(lines.at(1).startsWith(QLatin1String("    ")));
        QVERIFY(text.endsWith(QLatin1String("\n\n")));
        // The call stack names the function that moved the list.
        QVERIFY2(text.contains(QLatin1String("boundsDidChange")), qPrintable(text));
    }

    void logSizeBound_data()
    {
        QTest::addColumn<qint64>("existingSize");
        QTest::addColumn<bool>("keptOld");
        // The size is judged before the new entry is added, so a file of exactly 2,000,000 bytes
        // may grow past the limit once.
        QTest::newRow("2,000,000 bytes appended to") << qint64(2'000'000) << true;
        QTest::newRow("2,000,001 bytes started afresh") << qint64(2'000'001) << false;
    }

    void logSizeBound()
    {
        QFETCH(qint64, existingSize);
        QFETCH(bool, keptOld);
        QDir().mkpath(QFileInfo(logPath()).absolutePath());
        {
            // The inner scope closes the file, so all its bytes are on disk before the recorder
            // looks at the size.
            QFile file(logPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(existingSize, 'x'));
        }
        auto recorder = makeRecorder();
        // appendLine is called directly, so no click or jump is needed to reach the size check.
        recorder->appendLine(QStringLiteral("entry\n"));
        // The entry is 6 bytes: 2,000,000 becomes 2,000,006, while the larger file is replaced and
        // ends up with 6.
        QCOMPARE(QFileInfo(logPath()).size(), keptOld ? existingSize + 6 : qint64(6));
        QVERIFY(logText().endsWith("entry\n"));
    }

    void neverStartsUnderTestHarness()
    {
        ScrollJumpRecorder &shared = ScrollJumpRecorder::shared();
        shared.start();
        QVERIFY(!shared.isStarted());
        QVERIFY(shared.logPath().endsWith(QLatin1String("/Brevant/Brevant-scroll.log")));
        QVERIFY(shared.logPath().startsWith(qEnvironmentVariable("XDG_STATE_HOME")));
        // start() must not leave a file either. A log already present at that path would fail this
        // check too.
        QVERIFY(!QFile::exists(shared.logPath()));
    }
};

QTEST_MAIN(tst_ScrollJumpRecorder)
#include "tst_ScrollJumpRecorder.moc"
