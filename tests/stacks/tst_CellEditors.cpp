/*
 * Checks the small widgets behind cell editing on their own, without a cue table: the text field,
 * the wrapper that opens and ends an edit, the text styling and the column divider. Each slot
 * builds its own widgets, drives them with key, mouse or clipboard input, then reads back their
 * state or the signals they sent. Slots that depend on focus first show and activate a host window
 * and wait for it, because a widget in a window that is not active does not get the keyboard
 * focus.
 */
#include "stacks/CellTextField.h"
#include "stacks/CellTextFieldWrapper.h"
#include "stacks/NoScrollingTextField.h"
#include "stacks/ResizableDivider.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

class TestCellEditors : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pasteReplacesSelectionOnlyWhileEditing_data();
    void pasteReplacesSelectionOnlyWhileEditing();
    void copyWithoutSelectionCopiesEverything();
    void tabWithoutHandlerKeepsItsMeaning();
    void returnAndEscapeBothEndAndCommit_data();
    void returnAndEscapeBothEndAndCommit();
    void struckTextIsGrey();
    void dividerFollowsPointerWithinBounds();
};

// Qt Test runs the slot of the same name once for each row here. In the first row "bc" is selected
// in "abcd", so pasting "XY" gives "aXYd"; without focus the same paste replaces the whole text.
void TestCellEditors::pasteReplacesSelectionOnlyWhileEditing_data()
{
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("expected");
    QTest::newRow("editing: over the selection") << true << "XY"
                                                 << "aXYd";
    QTest::newRow("not editing: whole text") << false << "XY"
                                             << "XY";
    // An empty clipboard must leave the text as it was, selection included, and must send no
    // textEdited.
    QTest::newRow("nothing to paste") << true << ""
                                      << "abcd";
}

void TestCellEditors::pasteReplacesSelectionOnlyWhileEditing()
{
    QFETCH(bool, editing);
    QFETCH(QString, clipboard);
    QFETCH(QString, expected);
    QWidget host;
    CellTextField field(&host);
    // A second field that can hold the focus, so the row without editing has a window in use but a
    // CellTextField without focus.
    QLineEdit other(&host);
    other.move(0, 40);
    host.show();
    host.activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    field.setText(QStringLiteral("abcd"));
    QWidget *focused = editing ? static_cast<QWidget *>(&field) : &other;
    focused->setFocus();
    QTRY_VERIFY(focused->hasFocus());
    // Start 1 and length 2 select "bc". The selection is set after the focus has arrived, since
    // gaining focus can itself change a selection.
    if (editing)
        field.setSelection(1, 2);
    QApplication::clipboard()->setText(clipboard);
    // Created after setText, so it records only what the paste sends.
    QSignalSpy edited(&field, &CellTextField::textEdited);
    field.selfPaste();
    QCOMPARE(field.text(), expected);
    // A bound draft follows the paste.
    if (!clipboard.isEmpty())
        QCOMPARE(edited.last().first().toString(), expected);
    else
        QCOMPARE(edited.count(), 0);
}

void TestCellEditors::copyWithoutSelectionCopiesEverything()
{
    CellTextField field;
    field.setText(QStringLiteral("Walk-in"));
    // Emptied first, so text left by an earlier slot cannot make the comparison pass.
    QApplication::clipboard()->clear();
    field.selfCopy();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Walk-in"));
}

void TestCellEditors::tabWithoutHandlerKeepsItsMeaning()
{
    CellTextField field;
    QSignalSpy tabs(&field, &CellTextField::tabPressed);
    // Sent with sendEvent, which delivers before it returns, so the count can be read on the next
    // line without an event loop.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(&field, &tab);
    QCOMPARE(tabs.count(), 0);
    field.setHandlesTab(true);
    QApplication::sendEvent(&field, &tab);
    // Qt reports Shift-Tab as Key_Backtab. The signal's argument is the direction: 1 for Tab, -1
    // for Shift-Tab.
    QKeyEvent backtab(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
    QApplication::sendEvent(&field, &backtab);
    QCOMPARE(tabs.count(), 2);
    QCOMPARE(tabs.at(0).first().toInt(), 1);
    QCOMPARE(tabs.at(1).first().toInt(), -1);
}

void TestCellEditors::returnAndEscapeBothEndAndCommit_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void TestCellEditors::returnAndEscapeBothEndAndCommit()
{
    QFETCH(int, key);
    QWidget host;
    host.resize(300, 100);
    CellTextFieldWrapper wrapper(&host);
    host.show();
    host.activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    // One list for both signals, because their order matters: the edit has ended by the time
    // committed arrives.
    QStringList events;
    connect(&wrapper, &CellTextFieldWrapper::editingChanged, this,
            [&](bool on) { events << (on ? QStringLiteral("began") : QStringLiteral("ended")); });
    connect(&wrapper, &CellTextFieldWrapper::committed, this,
            [&] { events << QStringLiteral("commit"); });
    QString draft;
    connect(&wrapper, &CellTextFieldWrapper::draftChanged, this,
            [&](const QString &t) { draft = t; });
    CellTextFieldWrapper::Config config;
    config.text = QStringLiteral("Intro");
    wrapper.open(QRect(10, 10, 200, 24), config);
    QTRY_VERIFY(wrapper.field()->hasFocus());
    // The caret opens behind the five characters of "Intro", so the typed "!" is appended.
    QCOMPARE(wrapper.field()->cursorPosition(), 5);
    QTest::keyClicks(wrapper.field(), QStringLiteral("!"));
    QCOMPARE(draft, QStringLiteral("Intro!"));
    QTest::keyClick(wrapper.field(), Qt::Key(key));
    QCOMPARE(events, (QStringList {"began", "ended", "commit"}));
    QCOMPARE(wrapper.field()->text(), QStringLiteral("Intro!")); // Escape keeps the text
}

// Strikethrough wins over a set colour. It is checked on a bare field, where red turns grey once
// struck, and through the wrapper's config, where both are given at once.
void TestCellEditors::struckTextIsGrey()
{
    NoScrollingTextField field;
    field.setTextColor(Qt::red);
    QCOMPARE(field.palette().color(QPalette::Text), QColor(Qt::red));
    field.setStrikethrough(true);
    QCOMPARE(field.palette().color(QPalette::Text), QColor(Qt::gray));
    QVERIFY(field.font().strikeOut());

    QWidget host;
    CellTextFieldWrapper wrapper(&host);
    CellTextFieldWrapper::Config config;
    config.fontColor = Qt::red;
    config.isStruckThrough = true;
    config.autoFocus = false;
    wrapper.open(QRect(0, 0, 100, 20), config);
    QCOMPARE(wrapper.field()->palette().color(QPalette::Text), QColor(Qt::gray));
    QVERIFY(wrapper.field()->font().strikeOut());
}

void TestCellEditors::dividerFollowsPointerWithinBounds()
{
    ResizableDivider divider;
    divider.resize(10, 300);
    divider.setMinWidth(100);
    divider.setMaxWidth(500);
    divider.setResizedWidth(150);
    // Only the global position carries dx while the local one stays at (5, 100), as it does when a
    // divider moves along under the pointer.
    auto send = [&](QEvent::Type type, qreal dx) {
        const QPointF local(5, 100);
        QMouseEvent event(type, local, divider.mapToGlobal(local) + QPointF(dx, 0),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, {});
        QApplication::sendEvent(&divider, &event);
    };
    send(QEvent::MouseButtonPress, 0);
    send(QEvent::MouseMove, 6); // below the 10-point start distance
    QCOMPARE(divider.resizedWidth(), 150.0);
    // The width is the one at the press plus the whole pointer distance, then clamped: 150 + 400 =
    // 550 stops at 500, 150 + 300 gives 450, and 150 - 200 = -50 stops at 100. Adding to the last
    // clamped width would fail the 450 check.
    send(QEvent::MouseMove, 400);
    QCOMPARE(divider.resizedWidth(), 500.0); // stops at half the content width
    send(QEvent::MouseMove, 300);
    QCOMPARE(divider.resizedWidth(), 450.0); // and follows again once back inside
    send(QEvent::MouseMove, -200);
    QCOMPARE(divider.resizedWidth(), 100.0);
    send(QEvent::MouseButtonRelease, -200);
}

QTEST_MAIN(TestCellEditors)
#include "tst_CellEditors.moc"
