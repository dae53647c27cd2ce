/*
 * Feeds hand-made mouse events to a shown ColumnDragHandle and counts the signals that come back.
 * Events go through send at positions finer than a pixel and are delivered at once, so a spy can
 * be read on the very next line. One test walks through press, moves and release and then a plain
 * click; the other double-clicks and checks the handle's texts and least height.
 */
#include "showview/ui/ColumnDragHandle.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Builds the event by hand because positions such as 12.4 need a QPointF. buttons is what is held
// after the event and button is what caused it: moves pass NoButton as the cause, and a release
// passes NoButton as held.
void send(QWidget *widget, QEvent::Type type, QPointF local, Qt::MouseButtons buttons,
          Qt::MouseButton button = Qt::LeftButton)
{
    const QPointF global = widget->mapToGlobal(local);
    QMouseEvent event(type, local, global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class TestColumnDragHandle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dragReportsDistanceFromStart()
    {
        ColumnDragHandle handle;
        handle.resize(24, 30);
        handle.show();
        QVERIFY(QTest::qWaitForWindowExposed(&handle));
        QSignalSpy drags(&handle, &ColumnDragHandle::dragged);
        QSignalSpy ends(&handle, &ColumnDragHandle::dragEnded);

        send(&handle, QEvent::MouseButtonPress, {12, 15}, Qt::LeftButton);
        // Under a point of movement is no drag yet.
        send(&handle, QEvent::MouseMove, {12.4, 15}, Qt::LeftButton, Qt::NoButton);
        QCOMPARE(drags.count(), 0);
        send(&handle, QEvent::MouseMove, {42, 15}, Qt::LeftButton, Qt::NoButton);
        QVERIFY(handle.isDragging());
        // Leaving the handle keeps the drag going; the distance is from where it began.
        send(&handle, QEvent::MouseMove, {-88, 40}, Qt::LeftButton, Qt::NoButton);
        QCOMPARE(drags.count(), 2);
        // Distances count from the press at x 12, not from the last move: 42 - 12 = 30, then -88 -
        // 12 = -100. The change in y from 15 to 40 adds nothing.
        QCOMPARE(drags.at(0).at(0).toReal(), 30.0);
        QCOMPARE(drags.at(1).at(0).toReal(), -100.0);
        QCOMPARE(handle.cursor().shape(), Qt::SplitHCursor);
        send(&handle, QEvent::MouseButtonRelease, {-88, 40}, Qt::NoButton);
        QVERIFY(!handle.isDragging());
        QCOMPARE(ends.count(), 1);

        // A click without movement is no drag and ends none.
        send(&handle, QEvent::MouseButtonPress, {12, 15}, Qt::LeftButton);
        send(&handle, QEvent::MouseButtonRelease, {12, 15}, Qt::NoButton);
        QCOMPARE(ends.count(), 1);
        QCOMPARE(drags.count(), 2);
    }

    void doubleClickResets()
    {
        ColumnDragHandle handle;
        handle.resize(24, 30);
        handle.show();
        QVERIFY(QTest::qWaitForWindowExposed(&handle));
        QSignalSpy resets(&handle, &ColumnDragHandle::resetRequested);
        QTest::mouseDClick(&handle, Qt::LeftButton, Qt::NoModifier, QPoint(12, 15));
        QCOMPARE(resets.count(), 1);
        QCOMPARE(handle.toolTip(),
                 QStringLiteral("Drag to resize the slide column. Double-click to reset."));
        QCOMPARE(handle.accessibleName(), QStringLiteral("Resize the slide column"));
        QVERIFY(handle.minimumHeight() >= 26);
    }
};

QTEST_MAIN(TestColumnDragHandle)
#include "tst_ColumnDragHandle.moc"
