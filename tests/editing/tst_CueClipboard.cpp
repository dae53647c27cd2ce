/*
 * Checks how cues are copied, cut and pasted through the application's clipboard. Copying writes
 * two forms side by side, JSON under a type of its own and tab-separated text; pasting tries the
 * own type first, then JSON found in the text, and beeps when neither can be read. The tests fill
 * the clipboard with copyCues or putOnClipboard, paste into an Editor built from fixture stacks,
 * and compare the hub's cues, the selection, the history and the counts of beeps and
 * notifications. The clipboard is shared by all tests, so init() empties it before each one.
 */
#include "CueFixtures.h"
#include "Editor.h"
#include "editing/CueClipboard.h"
#include "editing/CueEditorController.h"
#include "editing/MultiCueTransfer.h"
#include "model/DataSyncManager.h"
#include "model/ShowFileCodec.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QtTest>

using namespace CueFixtures;

namespace {

// Must equal the type that the controller writes and looks for, or copyWritesBothForms fails at
// hasFormat.
const QString cueType = QStringLiteral("org.zentrova.brevant.cues");

QClipboard *clipboard()
{
    return QGuiApplication::clipboard();
}

// Puts the given forms on the clipboard; a null array or text leaves that form out.
void putOnClipboard(const QByteArray &own, const QString &text, const QString &otherType = {})
{
    auto *mime = new QMimeData;
    if (!own.isNull())
        mime->setData(cueType, own);
    if (!text.isNull())
        mime->setText(text);
    if (!otherType.isEmpty())
        mime->setData(otherType, "<b>x</b>");
    // The clipboard takes ownership of the mime object, so it is not deleted here.
    clipboard()->setMimeData(mime);
}

// The defaults for timer and strike-through are what pasteForms expects on each pasted cue, and
// the three values match its three-column stack. A row built with other settings would fail there.
Cue sample(const QString &label, const QString &timer = QStringLiteral("0:30"), bool struck = true)
{
    Cue c;
    c.values = {label, label + QStringLiteral(" b"), label + QStringLiteral(" c")};
    c.timerValue = timer;
    c.isStruckThrough = struck;
    return c;
}

QString json(const QJsonObject &o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Builds the form that copyCues writes. The column count is a JSON value rather than an int so
// that rows can pass a wrong one, such as 2.5 or the text "3".
QJsonObject multi(const QList<Cue> &cues, const QJsonValue &columnCount = 3)
{
    QJsonArray array;
    for (const Cue &c : cues)
        array.append(ShowFileCodec::cueToJson(c));
    return {{QStringLiteral("cues"), array}, {QStringLiteral("columnCount"), columnCount}};
}

// The form for a single cue, under "cue" instead of "cues". Paste accepts it from the text but not
// under the own type.
QJsonObject transfer(const Cue &cue)
{
    return {{QStringLiteral("cue"), ShowFileCodec::cueToJson(cue)},
            {QStringLiteral("columnCount"), 3}};
}

// Leaves out the cues before the given position, which were in the stack before the paste.
QStringList pastedLabels(const CueStack &s, int from)
{
    return labels(s).mid(from);
}

} // namespace

class TestCueClipboard : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void copyWritesBothForms();
    void copyTakesTheEffectiveSelectionInOrder();
    void copyOfNothingLeavesTheClipboard();
    void plainText_data();
    void plainText();
    void pasteForms_data();
    void pasteForms();
    void pasteFitsTheColumns_data();
    void pasteFitsTheColumns();
    void pastePosition_data();
    void pastePosition();
    void pasteUsesTheHubCueAsReference();
    void pasteTwiceGivesNewIds();
    void tabsAndLineFeedsRoundTrip();
    void undoAfterPaste();
    void cutAsTheWindowDoesIt();
    void noValidStackNeitherCopiesNorPastesNorBeeps();
};

void TestCueClipboard::init()
{
    clipboard()->clear();
}

void TestCueClipboard::copyWritesBothForms()
{
    // The mask strikes cue 1 and leaves the others plain, so copying 1 and 3 covers both states.
    Editor e({stack(4, QStringLiteral(".x.."), 3)});
    e.editor.copyCues({1, 3});
    const QMimeData *mime = clipboard()->mimeData();
    QVERIFY(mime);
    QVERIFY(mime->hasFormat(cueType));
    QVERIFY(mime->hasText());

    const QJsonObject o = QJsonDocument::fromJson(mime->data(cueType)).object();
    // QJsonObject returns its keys sorted, so this also catches an extra key.
    QCOMPARE(o.keys(), (QStringList {QStringLiteral("columnCount"), QStringLiteral("cues")}));
    QCOMPARE(o.value(QStringLiteral("columnCount")).toInt(), 3);
    const QJsonArray cues = o.value(QStringLiteral("cues")).toArray();
    QCOMPARE(cues.size(), 2);
    QCOMPARE(cues.at(0).toObject(), ShowFileCodec::cueToJson(e.selected().cues.at(1)));
    QCOMPARE(cues.at(1).toObject(), ShowFileCodec::cueToJson(e.selected().cues.at(3)));
    // The original id travels with the cue, although a paste gives the new cue another one.
    QCOMPARE(cues.at(0)[QStringLiteral("id")].toString(), uuidText(e.selected().cues.at(1).id));
    // Line feeds inside values are escaped in JSON, so a raw one could only come from indented
    // output.
    QVERIFY(!mime->data(cueType).contains('\n')); // compact

    QCOMPARE(mime->text(), QStringLiteral("1\t1-1\t1-2\n3\t3-1\t3-2"));
    // Copying records nothing, selects nothing and does not notify.
    QCOMPARE(e.editor.history().snapshots().size(), 1);
    QCOMPARE(e.notified, 0);
    QCOMPARE(e.hub.selectedCueIndex(), -1);
}

void TestCueClipboard::copyTakesTheEffectiveSelectionInOrder()
{
    Editor e({stack(9)});
    // With the last argument set, a click adds to the selection. The clicks come as 7, 2, 5, yet
    // the copy must hold 2, 5, 7, the order in the stack.
    e.editor.handleCueClick(7, false, true);
    e.editor.handleCueClick(2, false, true);
    e.editor.handleCueClick(5, false, true);
    e.editor.copyCues(*e.editor.effectiveSelection());
    const auto transfer = MultiCueTransfer::fromJson(clipboard()->mimeData()->data(cueType));
    QVERIFY(transfer);
    QCOMPARE(transfer->cues.size(), 3);
    QCOMPARE(transfer->cues.at(0).values.first(), QStringLiteral("2"));
    QCOMPARE(transfer->cues.at(1).values.first(), QStringLiteral("5"));
    QCOMPARE(transfer->cues.at(2).values.first(), QStringLiteral("7"));
    // Positions are taken in the order given; those outside are skipped.
    e.editor.copyCues({8, 12, 0, -1});
    QCOMPARE(clipboard()->text(), QStringLiteral("8\t8-1\n0\t0-1"));
}

void TestCueClipboard::copyOfNothingLeavesTheClipboard()
{
    Editor e({stack(2)});
    clipboard()->setText(QStringLiteral("kept"));
    e.editor.copyCues({});
    // A stack of two has positions 0 and 1, so both of these are skipped and nothing remains to
    // copy. The clipboard must then keep its content rather than receive an empty list.
    e.editor.copyCues({2, -1});
    QCOMPARE(clipboard()->text(), QStringLiteral("kept"));
    QVERIFY(!clipboard()->mimeData()->hasFormat(cueType));
}

void TestCueClipboard::plainText_data()
{
    QTest::addColumn<QList<QStringList>>("values");
    QTest::addColumn<QString>("text");
    QTest::newRow("one cue") << QList<QStringList> {{QStringLiteral("a"), QStringLiteral("b")}}
                             << QStringLiteral("a\tb");
    // Tab separates values and line feed separates cues, so either one inside a value would read
    // as an extra column or row.
    QTest::newRow("tabs and line feeds become spaces")
        << QList<QStringList> {{QStringLiteral("a\tb"), QStringLiteral("c\nd")},
                               {QStringLiteral("\n"), QStringLiteral("e")}}
        << QStringLiteral("a b\tc d\n \te");
    // Only the line feed of the pair is replaced: "a\r\nb" becomes "a\r b".
    QTest::newRow("carriage returns kept")
        << QList<QStringList> {{QStringLiteral("a\r\nb")}} << QStringLiteral("a\r b");
    // Two empty values leave just the tab between them, and the cue without values adds an empty
    // line after the line feed.
    QTest::newRow("empty values") << QList<QStringList> {{QString(), QString()}, {}}
                                  << QStringLiteral("\t\n");
    QTest::newRow("no line feed after the last")
        << QList<QStringList> {{QStringLiteral("x")}, {QStringLiteral("y")}}
        << QStringLiteral("x\ny");
}

void TestCueClipboard::plainText()
{
    QFETCH(QList<QStringList>, values);
    QFETCH(QString, text);
    QList<Cue> cues;
    for (const QStringList &v : values) {
        Cue c;
        c.values = v;
        // The timer is set to show that it stays out of the text.
        c.timerValue = QStringLiteral("1:00");
        cues << c;
    }
    QCOMPARE(cuesAsPlainText(cues), text);
}

// Each row states what lies on the clipboard and which labels a paste must add. The labels A, B
// and C differ between the forms, so the result tells which form was read.
void TestCueClipboard::pasteForms_data()
{
    QTest::addColumn<QByteArray>("own"); // null: not on the clipboard
    QTest::addColumn<QString>("text"); // null: not on the clipboard
    QTest::addColumn<QString>("other"); // another type beside them
    QTest::addColumn<QStringList>("pasted"); // empty: beep, nothing inserted

    const Cue a = sample(QStringLiteral("A"));
    const Cue b = sample(QStringLiteral("B"));
    const Cue c = sample(QStringLiteral("C"));
    const QByteArray ownAB = json(multi({a, b})).toUtf8();
    const QStringList AB {QStringLiteral("A"), QStringLiteral("B")};
    const QStringList justC {QStringLiteral("C")};
    const QString none;

    QTest::newRow("own type") << ownAB << none << none << AB;
    QTest::newRow("own type wins over JSON text") << ownAB << json(multi({c})) << none << AB;
    QTest::newRow("own type wins over the plain form")
        << ownAB << cuesAsPlainText({a, b}) << none << AB;
    // The JSON breaks off after the key, so it cannot be parsed and the text with C is used.
    QTest::newRow("undecodable own type falls back to the text")
        << QByteArray("{\"cues\":") << json(multi({c})) << none << justC;
    // Under the own type only the form for several cues counts. The single-cue form with A is
    // refused there, while the same form with C is accepted from the text.
    QTest::newRow("own type of another form falls back to the text")
        << json(transfer(a)).toUtf8() << json(transfer(c)) << none << justC;
    QTest::newRow("text: several cues") << QByteArray() << json(multi({c, a})) << none
                                        << QStringList {QStringLiteral("C"), QStringLiteral("A")};
    QTest::newRow("text: transfer cue") << QByteArray() << json(transfer(c)) << none << justC;
    QTest::newRow("text: one cue object")
        << QByteArray() << json(ShowFileCodec::cueToJson(c)) << none << justC;
    QTest::newRow("text: JSON with blanks and line breaks")
        << QByteArray()
        << QString::fromUtf8(QJsonDocument(multi({c})).toJson(QJsonDocument::Indented)) << none
        << justC;
    QTest::newRow("text: extra keys ignored") << QByteArray() << json([&] {
        QJsonObject o = multi({c});
        o.insert(QStringLiteral("source"), QStringLiteral("elsewhere"));
        return o;
    }()) << none << justC;

    // The order of the three JSON readings.
    QJsonObject both = multi({a});
    // The object now answers to two readings, A as one of several cues and C as a transfer cue.
    // Pasting A shows that "cues" is tried first.
    both.insert(QStringLiteral("cue"), ShowFileCodec::cueToJson(c));
    QTest::newRow("several cues read before a transfer cue")
        << QByteArray() << json(both) << none << QStringList {QStringLiteral("A")};
    // Here A's own fields form a cue object while "cue" and "columnCount" form a transfer with C,
    // so pasting C shows that the transfer is tried before the bare cue.
    QJsonObject transferAndCue = ShowFileCodec::cueToJson(a);
    transferAndCue.insert(QStringLiteral("cue"), ShowFileCodec::cueToJson(c));
    transferAndCue.insert(QStringLiteral("columnCount"), 3);
    QTest::newRow("transfer cue read before a cue object")
        << QByteArray() << json(transferAndCue) << none << justC;
    // With the count as text both transfer readings fail, and the object has no cue fields of its
    // own, so the third reading fails as well and the paste beeps.
    QJsonObject brokenMulti = multi({a}, QStringLiteral("3"));
    brokenMulti.insert(QStringLiteral("cue"), ShowFileCodec::cueToJson(c));
    brokenMulti.insert(QStringLiteral("columnCount"), QStringLiteral("3"));
    QTest::newRow("column count as text fails both transfer forms")
        << QByteArray() << json(brokenMulti) << none << QStringList();
    // A transfer needs its column count. Without one the nested C is passed over and the
    // surrounding object is read as cue A.
    QJsonObject cueWithBadTransfer = ShowFileCodec::cueToJson(a);
    cueWithBadTransfer.insert(QStringLiteral("cue"), ShowFileCodec::cueToJson(c));
    QTest::newRow("transfer without column count falls to the cue object")
        << QByteArray() << json(cueWithBadTransfer) << none << QStringList {QStringLiteral("A")};

    // The tab-separated text is for other programs; it is not JSON, so a paste that finds nothing
    // else beeps.
    QTest::newRow("plain form of our own copy is not pasted")
        << QByteArray() << cuesAsPlainText({a, b}) << none << QStringList();
    QTest::newRow("ordinary text")
        << QByteArray() << QStringLiteral("Hello") << none << QStringList();
    QTest::newRow("empty text") << QByteArray() << QString(u""_qs) << none << QStringList();
    // The readings start from an object, so an array at the top is refused even though it holds a
    // valid cue.
    QTest::newRow("JSON array of cues")
        << QByteArray()
        << QString::fromUtf8(QJsonDocument(QJsonArray {ShowFileCodec::cueToJson(c)})
                                 .toJson(QJsonDocument::Compact))
        << none << QStringList();
    QTest::newRow("empty list of cues")
        << json(multi({})).toUtf8() << none << none << QStringList();
    // A count that is not whole is refused, not rounded to 2 or 3.
    QTest::newRow("fractional column count")
        << json(multi({a}, 2.5)).toUtf8() << none << none << QStringList();
    QTest::newRow("one bad cue spoils the list")
        << json([&] {
               // The third entry has empty values and no other cue fields. It cannot be read as a
               // cue, and A and B are then not pasted either.
               QJsonObject o = multi({a, b});
               QJsonArray cues = o.value(QStringLiteral("cues")).toArray();
               cues.append(QJsonObject {{QStringLiteral("values"), QJsonArray {}}});
               o.insert(QStringLiteral("cues"), cues);
               return o;
           }())
               .toUtf8()
        << none << none << QStringList();
    QTest::newRow("another type only")
        << QByteArray() << none << QStringLiteral("text/html") << QStringList();
    QTest::newRow("nothing") << QByteArray() << none << none << QStringList();
}

void TestCueClipboard::pasteForms()
{
    QFETCH(QByteArray, own);
    QFETCH(QString, text);
    QFETCH(QString, other);
    QFETCH(QStringList, pasted);
    Editor e({stack(2, {}, 3)});
    const QList<CueStack> before = e.hub.cueStacks();
    putOnClipboard(own, text, other);

    e.editor.paste();

    // A refused paste beeps once and leaves no trace: same stacks, no notification, and just the
    // snapshot that the Editor starts with.
    if (pasted.isEmpty()) {
        QCOMPARE(e.beeps, 1);
        QCOMPARE(e.hub.cueStacks(), before);
        QCOMPARE(e.notified, 0);
        QCOMPARE(e.editor.history().snapshots().size(), 1);
        return;
    }
    QCOMPARE(e.beeps, 0);
    QCOMPARE(pastedLabels(e.selected(), 2), pasted);
    // The stack had two cues, so the pasted ones start at position 2.
    for (int i = 2; i < e.selected().cues.size(); ++i) {
        const Cue &c = e.selected().cues.at(i);
        QCOMPARE(c.timerValue, QStringLiteral("0:30"));
        QVERIFY(c.isStruckThrough);
        QCOMPARE(c.values.size(), 3);
    }
    // One notification and one new snapshot, however many cues were pasted.
    QCOMPARE(e.notified, 1);
    QCOMPARE(e.editor.history().snapshots().size(), 2);
}

void TestCueClipboard::pasteFitsTheColumns_data()
{
    QTest::addColumn<int>("sourceColumns");
    QTest::addColumn<int>("targetColumns");
    QTest::newRow("eight into six: cut") << 8 << 6;
    QTest::newRow("four into six: extended") << 4 << 6;
    QTest::newRow("same count") << 3 << 3;
    QTest::newRow("into no columns") << 5 << 0;
    QTest::newRow("from no columns") << 0 << 2;
}

void TestCueClipboard::pasteFitsTheColumns()
{
    QFETCH(int, sourceColumns);
    QFETCH(int, targetColumns);
    // The mask strikes cue 0, and cue 1 gets a timer below, so the two copied cues differ in both
    // properties.
    Editor source({stack(2, QStringLiteral("x."), sourceColumns)});
    QList<CueStack> sourceStacks = source.hub.cueStacks();
    sourceStacks[0].cues[1].timerValue = QStringLiteral("2:00");
    // The local list is a copy, so the timer reaches the hub only through this call, which has to
    // come before copyCues.
    source.hub.setCueStacks(sourceStacks);
    source.editor.copyCues({0, 1});

    // The target has its own hub, so the clipboard is the only link between the two editors.
    Editor target({stack(1, {}, targetColumns)});
    target.editor.paste();
    const CueStack &s = target.selected();
    QCOMPARE(s.cues.size(), 3);
    for (int i = 0; i < 2; ++i) {
        const Cue &pastedCue = s.cues.at(1 + i);
        const Cue &original = sourceStacks.at(0).cues.at(i);
        // Works out the fitted values: eight into six keeps the first six, four into six keeps all
        // four and adds two empty ones, and five into none leaves an empty list.
        QList<QString> expected = original.values.mid(0, targetColumns);
        while (expected.size() < targetColumns)
            expected << QString();
        QCOMPARE(pastedCue.values, expected);
        QCOMPARE(pastedCue.timerValue, original.timerValue);
        QCOMPARE(pastedCue.isStruckThrough, original.isStruckThrough);
        QVERIFY(pastedCue.id != original.id);
    }
}

void TestCueClipboard::pastePosition_data()
{
    QTest::addColumn<std::optional<int>>("after");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<int>("selected");
    const QString P = QStringLiteral("P"), Q = QStringLiteral("Q");
    const QString n0 = QStringLiteral("0"), n1 = QStringLiteral("1"), n2 = QStringLiteral("2");
    // The last column is the cue selected afterwards, the last one pasted: three cues plus two end
    // at position 4.
    QTest::newRow("no position: the end")
        << std::optional<int>() << QStringList {n0, n1, n2, P, Q} << 4;
    // P lands at 1 and Q at 2, so 2 is selected.
    QTest::newRow("after the first")
        << std::optional<int>(0) << QStringList {n0, P, Q, n1, n2} << 2;
    QTest::newRow("after the last: the end")
        << std::optional<int>(2) << QStringList {n0, n1, n2, P, Q} << 4;
    QTest::newRow("after a position outside: the end")
        << std::optional<int>(7) << QStringList {n0, n1, n2, P, Q} << 4;
    QTest::newRow("after a negative position: the end")
        << std::optional<int>(-1) << QStringList {n0, n1, n2, P, Q} << 4;
}

void TestCueClipboard::pastePosition()
{
    QFETCH(std::optional<int>, after);
    QFETCH(QStringList, order);
    QFETCH(int, selected);
    putOnClipboard(json(multi({sample(QStringLiteral("P")), sample(QStringLiteral("Q"))})).toUtf8(),
                   {});
    Editor e({stack(3, {}, 3)});
    // Two cues are selected beforehand so that the checks below can show the paste ending
    // multi-select mode and leaving one cue selected.
    e.editor.handleCueClick(0, false, true);
    e.editor.handleCueClick(1, false, true);
    // Without a position the cues go to the end even though cue 1 is selected, because pasteCues
    // does not look up the hub's cue as paste() does.
    e.editor.pasteCues(after);
    QCOMPARE(labels(e.selected()), order);
    QCOMPARE(e.hub.selectedCueIndex(), selected);
    QCOMPARE(e.editor.selectedCueIndices(), QSet<int> {selected});
    QCOMPARE(e.editor.lastSelectedIndex(), std::optional<int>(selected));
    QVERIFY(!e.editor.isMultiSelectMode());
}

void TestCueClipboard::pasteUsesTheHubCueAsReference()
{
    putOnClipboard(json(multi({sample(QStringLiteral("P"))})).toUtf8(), {});
    Editor e({stack(4, {}, 3)});
    // The selection becomes 0, 2 and 3, clicked with 2 last. P must follow 2, so neither the
    // highest nor the lowest selected position decides.
    e.editor.handleCueClick(3, false, true);
    e.editor.handleCueClick(0, false, true);
    e.editor.handleCueClick(2, false, true); // the hub's cue is now 2
    e.editor.paste();
    QCOMPARE(labels(e.selected()),
             (QStringList {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                           QStringLiteral("P"), QStringLiteral("3")}));
    QCOMPARE(e.hub.selectedCueIndex(), 3);
}

void TestCueClipboard::pasteTwiceGivesNewIds()
{
    Editor e({stack(2, {}, 2)});
    e.editor.copyCues({0, 1});
    e.editor.paste();
    e.editor.paste();
    const CueStack &s = e.selected();
    QCOMPARE(labels(s),
             (QStringList {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"),
                           QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1")}));
    QSet<QUuid> ids;
    for (const Cue &c : s.cues)
        ids.insert(c.id);
    // A repeated id would make the set smaller than six. The clipboard still holds the original
    // ids on both pastes, so each paste has to assign fresh ones.
    QCOMPARE(ids.size(), 6);
    QCOMPARE(e.hub.selectedCueIndex(), 5); // the first paste selected 3; the second went after it
}

void TestCueClipboard::tabsAndLineFeedsRoundTrip()
{
    CueStack s = stack(1, {}, 2);
    s.cues[0].values = {QStringLiteral("a\tb"), QStringLiteral("line\nbreak")};
    Editor e({s});
    e.editor.copyCues({0});
    QCOMPARE(clipboard()->text(), QStringLiteral("a b\tline break"));
    // Looks for a backslash and a t, the JSON escape of the tab, which shows that the own type
    // keeps what the plain text above has lost.
    QVERIFY(clipboard()->mimeData()->data(cueType).contains("a\\tb"));
    e.editor.paste();
    QCOMPARE(e.selected().cues.at(1).values, s.cues.at(0).values);
}

void TestCueClipboard::undoAfterPaste()
{
    Editor e({stack(2, {}, 2)});
    const QList<CueStack> before = e.hub.cueStacks();
    e.editor.copyCues({0, 1});
    e.editor.paste();
    QCOMPARE(e.selected().cues.size(), 4);
    // The paste is one step, so a single undo takes both cues out again.
    e.editor.undo();
    QCOMPARE(e.hub.cueStacks(), before);
    QCOMPARE(e.beeps, 0);
}

void TestCueClipboard::cutAsTheWindowDoesIt()
{
    Editor e({stack(4, {}, 2)});
    // Nothing selected: no effective selection, so the window does nothing.
    QVERIFY(!e.editor.effectiveSelection());
    // The first click selects cue 1, and the second extends the range to cue 2.
    e.editor.handleCueClick(1, false, false);
    e.editor.handleCueClick(2, true, false);
    // Copying comes before deleting, because the deletion removes these cues and changes the
    // selection.
    e.editor.copyCues(*e.editor.effectiveSelection());
    e.editor.deleteSelectedCues();
    QCOMPARE(labels(e.selected()), (QStringList {QStringLiteral("0"), QStringLiteral("3")}));
    // Position 1 is the first gap, now filled by the cue labelled 3.
    QCOMPARE(e.hub.selectedCueIndex(), 1);
    QCOMPARE(clipboard()->text(), QStringLiteral("1\t1-1\n2\t2-1"));
}

void TestCueClipboard::noValidStackNeitherCopiesNorPastesNorBeeps()
{
    Editor e({stack(2)});
    // The editor holds just stack 0, so index 3 names no stack.
    e.hub.setSelectedCueStackIndex(3);
    clipboard()->setText(QStringLiteral("kept"));
    e.editor.copyCues({0});
    QCOMPARE(clipboard()->text(), QStringLiteral("kept"));
    putOnClipboard(json(multi({sample(QStringLiteral("P"))})).toUtf8(), {});
    e.editor.paste();
    // The clipboard holds a readable cue here. Without a stack to paste into, nothing is inserted
    // and there is no beep, unlike for unreadable content.
    QCOMPARE(e.beeps, 0);
    QCOMPARE(e.hub.cueStacks().at(0).cues.size(), 2);
}

int main(int argc, char **argv)
{
    // The clipboard needs a GUI application; the offscreen platform provides one.
    QGuiApplication app(argc, argv);
    TestCueClipboard test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_CueClipboard.moc"
