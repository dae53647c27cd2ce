#include "ShowViewFixture.h"
#include "StackFixtures.h"
#include "model/DataSyncManager.h"
#include "platform/UserDefaults.h"
#include "showview/content/ShowViewModel.h"
#include "showview/ui/CDDRowArea.h"
#include "showview/ui/CDDRowList.h"
#include "showview/ui/DemoScriptsPanel.h"
#include "showview/ui/LiveScriptSplit.h"
#include "showview/ui/ScriptCardRow.h"
#include "showview/ui/ScriptCardView.h"
#include "showview/ui/ScriptRowEditor.h"
#include "showview/ui/ShowView.h"
#include "stacks/JumpGroups.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

QString fixture(const char *name)
{
    return QStringLiteral(BREVANT_TEST_DATA "/showview/") + QString::fromUtf8(name);
}

// What a popup of the Show View shows: its palette, and how light its drawn fill is (the mean
// lightness of a column near its right edge, where entries have no text).
struct PopupLook
{
    QColor window;
    QColor text;
    double fillLightness = 1;
};

// Runs `open`, which opens a popup (a menu runs its own loop), and reads the popup that opened;
// a menu is closed again.
template<typename Open> std::optional<PopupLook> lookOfPopup(Open open)
{
    std::optional<PopupLook> look;
    const auto read = [&look]() {
        QWidget *popup = QApplication::activePopupWidget();
        if (!popup)
            return false;
        const QImage image = popup->grab().toImage();
        double sum = 0;
        for (int y = 0; y < image.height(); ++y)
            sum += image.pixelColor(image.width() - 6, y).lightnessF();
        look = PopupLook {popup->palette().color(QPalette::Window),
                          popup->palette().color(QPalette::WindowText),
                          sum / std::max(image.height(), 1)};
        if (qobject_cast<QMenu *>(popup))
            popup->close();
        return true;
    };
    // A timer of this scope: a menu is read inside its own loop, any other popup afterwards.
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, read);
    timer.start(0);
    open();
    if (!look && !QTest::qWaitFor(read, 2000))
        return std::nullopt;
    return look;
}

void openContextMenu(QWidget *widget, const QPoint &pos)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, widget->mapToGlobal(pos));
    QApplication::sendEvent(widget, &event);
}

} // namespace

// The Show View with demo scripts: the script beside the CDD follows the selected cue, the
// scripts popover manages the stack's scripts, and a retyped row rewrites its cue.
class TestShowViewScripts : public QObject, public ShowViewFixture
{
    Q_OBJECT

    ShowViewPictureCache m_columnPictures;

    // Cues 1 and 2 are the Search demo; its second cue goes on the shoes.
    void loadStack()
    {
        CueStack stack = makeStack(
            {QStringLiteral("#"), QStringLiteral("Description")},
            {{QStringLiteral("1"), QStringLiteral("Walk-in")},
             {QStringLiteral("2"), QStringLiteral("DEMO Search")},
             {QStringLiteral("3"), QStringLiteral("demo search results [look for shoes]")},
             {QStringLiteral("4"), QStringLiteral("Talk")},
             {QStringLiteral("5"), QStringLiteral("DEMO Checkout")},
             {QStringLiteral("6"), QStringLiteral("Close")}},
            {}, {}, QStringLiteral("Keynote"));
        stack.id = QUuid::createUuid();
        for (Cue &cue : stack.cues)
            cue.id = QUuid::createUuid();
        m_hub->setCueStacks({stack}, 0);
        m_hub->setHighlightColors(makeRules({QStringLiteral("video"), QStringLiteral("demo")}));
    }

    void makeView() { ShowViewFixture::makeView(QSize(1400, 800)); }

    void addSearchScript()
    {
        m_model->addScripts({fixture("talk-screen.docx")}, {QStringLiteral("Search")});
        QCOMPARE(m_model->scripts().size(), 1);
        m_model->assignScriptToDemo(QStringLiteral("Search"), m_model->scripts().at(0).id);
    }

private Q_SLOTS:
    void init() { resetFixture({{QStringLiteral("Studio"), QRect(0, 0, 1920, 1050)}}); }

    void cleanup() { releaseFixture(); }

    void cardFollowsTheSelectedCue()
    {
        loadStack();
        makeView();
        QCOMPARE(m_view->scriptsButton()->text(), QStringLiteral("Add Scripts"));
        QVERIFY(!m_view->scriptCard());
        addSearchScript();
        QCOMPARE(m_view->scriptsButton()->text(), QStringLiteral("Scripts"));
        QCOMPARE(jumpGroupNames(m_view->demoJumpGroups(), *m_view->selectedStack()),
                 (QStringList {QStringLiteral("Search"), QStringLiteral("Checkout")}));

        // Nothing selected: the walk-in is up next, and no script starts there.
        QVERIFY(!m_view->scriptCard());
        // The walk-in live: the script's first cue is up next, a standby card.
        m_hub->setSelectedCueIndex(0);
        QVERIFY(m_view->scriptCard());
        ScriptCardView *card = m_view->scriptCard();
        QCOMPARE(card->headerLabel()->text(), QStringLiteral("SCRIPT · STANDBY"));
        QCOMPARE(card->titleLabel()->text(), m_model->scripts().at(0).title);
        const auto *split = m_view->findChild<LiveScriptSplit *>();
        QCOMPARE(split->card(), card);
        QCOMPARE(split->column()->width(), qRound(0.42 * split->width()));

        const int builds = m_view->planCache().buildCount();
        m_hub->setSelectedCueIndex(1);
        QCOMPARE(m_view->scriptCard(), card);
        QCOMPARE(card->headerLabel()->text(), QStringLiteral("SCRIPT"));
        QCOMPARE(card->inputs().liveCue, 1);
        m_hub->setSelectedCueIndex(2);
        QCOMPARE(card->chipState(2), ScriptCardView::ChipState::live);
        QVERIFY(card->focusRow());
        // Stepping cues changes no input of the plans.
        QCOMPARE(m_view->planCache().buildCount(), builds);

        // Past the demo, with no script for the next one: the CDD alone.
        m_hub->setSelectedCueIndex(3);
        QVERIFY(!m_view->scriptCard());
        QVERIFY(!split->card());
        QCOMPARE(split->column()->width(), split->width());

        // A highlight rule edited in the settings makes new plans.
        m_hub->setHighlightColors(makeRules({QStringLiteral("demo")}));
        m_hub->setSelectedCueIndex(1);
        QVERIFY(m_view->scriptCard());
        QVERIFY(m_view->planCache().buildCount() > builds);
    }

    void retypedRowRewritesTheCue()
    {
        loadStack();
        makeView();
        addSearchScript();
        m_hub->setSelectedCueIndex(2);
        ScriptCardView *card = m_view->scriptCard();
        QVERIFY(card);
        QCOMPARE(card->rowAlignment().value(2), m_model->scripts().at(0).rows.at(0).id);
        const ScriptRow first = m_model->scripts().at(0).rows.at(0);
        card->beginEditing(first.id);
        ScriptCardRow *rowView = card->rowView(first.id);
        QVERIFY(rowView && rowView->editor());
        QPlainTextEdit *text = rowView->editor()->textEdit();
        text->setPlainText(QStringLiteral("Welcome to Search.\nLet’s look for boots."));
        QTest::keyClick(text, Qt::Key_Return, Qt::ControlModifier);

        const ScriptRow saved = m_model->scripts().at(0).rows.at(0);
        QCOMPARE(saved.talk,
                 (QStringList {QStringLiteral("Welcome to Search."),
                               QStringLiteral("Let’s look for boots.")}));
        QCOMPARE(saved.original, std::optional<QStringList>(first.talk));
        QCOMPARE(m_hub->cueStacks().at(0).cues.at(2).values.at(1),
                 QStringLiteral("demo search results [look for boots]"));
        QTRY_VERIFY(m_view->scriptCard());
        QCOMPARE(m_view->scriptCard()->editingRow(), std::nullopt);
    }

    // A whole demo from a Word file: stepping its cues moves the focus row down the script and
    // the list with it.
    void followsAWordScriptCueByCue()
    {
        CueStack stack = makeStack(
            {QStringLiteral("#"), QStringLiteral("Description")},
            {{QStringLiteral("1"), QStringLiteral("Walk-in music")},
             {QStringLiteral("2"), QStringLiteral("DEMO Search")},
             {QStringLiteral("3"),
              QStringLiteral("demo search results [results appear as I type]")},
             {QStringLiteral("4"), QStringLiteral("demo search filters [the blue button]")},
             {QStringLiteral("5"), QStringLiteral("demo search product [pick the red pair]")},
             {QStringLiteral("6"), QStringLiteral("demo search checkout [a single tap]")},
             {QStringLiteral("7"), QStringLiteral("Next speaker walk-on")}});
        stack.id = QUuid::createUuid();
        for (Cue &cue : stack.cues)
            cue.id = QUuid::createUuid();
        m_hub->setCueStacks({stack}, 0);
        m_hub->setHighlightColors(makeRules({QStringLiteral("demo")}));
        makeView();
        m_model->addScripts({fixture("keynote-demo.docx")}, {QStringLiteral("Search")});
        m_model->assignScriptToDemo(QStringLiteral("Search"), m_model->scripts().at(0).id);
        const QList<ScriptRow> rows = m_model->scripts().at(0).rows;
        QCOMPARE(rows.size(), 7);

        m_hub->setSelectedCueIndex(0);
        ScriptCardView *card = m_view->scriptCard();
        QVERIFY(card);
        QCOMPARE(card->focusRow(), rows.at(0).id);
        int lastTarget = -1;
        for (int cue = 2; cue <= 5; ++cue) {
            m_hub->setSelectedCueIndex(cue);
            QCOMPARE(m_view->scriptCard(), card);
            // Cue 2 says "results appear as I type", in the third row, and so on.
            QCOMPARE(card->focusRow(), rows.at(cue).id);
            QVERIFY(card->rowView(rows.at(cue).id)->isFocus());
            QVERIFY(card->scrollTarget() >= lastTarget);
            lastTarget = card->scrollTarget();
            const QList<ScriptCardRow::PaintedChip> chips = card->rowView(rows.at(cue).id)->chips();
            QCOMPARE(chips.size(), 1);
            QCOMPARE(chips.at(0).label, QStringLiteral("LIVE"));
        }
        QVERIFY(lastTarget > 0);
    }

    // A CDD row at or above the demo's first row offers to bring the demo's script up there.
    void rowMenuBringsTheScriptUp()
    {
        loadStack();
        makeView();
        addSearchScript();
        QVERIFY(m_model->openCDDFile(fixture("Gala CDD.csv"), m_hub->cueStacks().at(0).id));
        const QList<CDDItem> items = m_model->document()->items;
        const qint64 demoRow = m_model->cueRows().value(1, -1);
        QVERIFY(demoRow >= 0);
        const CDDItem above = items.constFirst();
        QVERIFY(above.id <= demoRow);

        QMenu menu;
        m_view->fillRowScriptMenu(menu, above);
        QCOMPARE(menu.actions().size(), 1);
        QCOMPARE(menu.actions().at(0)->text(), QStringLiteral("Bring Up the Search Script Here"));
        menu.actions().at(0)->trigger();
        QCOMPARE(m_model->scripts().at(0).startItem, std::optional<qint64>(above.id));

        QMenu again;
        m_view->fillRowScriptMenu(again, above);
        QCOMPARE(again.actions().size(), 2);
        QCOMPARE(again.actions().at(1)->text(), QStringLiteral("Bring It Up Automatically"));
        again.actions().at(1)->trigger();
        QCOMPARE(m_model->scripts().at(0).startItem, std::nullopt);

        // Below every demo's first row: nothing to offer.
        QMenu below;
        m_view->fillRowScriptMenu(below, items.constLast());
        QVERIFY(items.constLast().id > demoRow);
        QVERIFY(below.actions().isEmpty());
    }

    // Every menu and popup of the Show View is dark, whatever the desktop's theme: each is a
    // window of its own and takes no colours from the Show View.
    void menusAndPopupsAreDark()
    {
        loadStack();
        makeView();
        addSearchScript();
        auto *column = new CDDRowList(m_hub.get(), *m_model, m_columnPictures);
        m_view->setCDDColumn(column);
        QVERIFY(m_model->openCDDFile(fixture("Gala CDD.csv"), m_hub->cueStacks().at(0).id));
        QCOMPARE(column->page(), CDDRowList::Page::rows);

        QMap<QString, std::optional<PopupLook>> looks;
        looks[QStringLiteral("options menu")]
            = lookOfPopup([&]() { QTest::mouseClick(m_view->optionsButton(), Qt::LeftButton); });
        CDDRowArea *area = column->rowArea();
        const QRect firstRow
            = area->rowRect(0).toRect().translated(0, -area->verticalScrollBar()->value());
        QVERIFY(area->viewport()->rect().contains(firstRow.center()));
        looks[QStringLiteral("row menu")]
            = lookOfPopup([&]() { openContextMenu(area->viewport(), firstRow.center()); });
        m_hub->setSelectedCueIndex(1);
        QVERIFY(m_view->scriptCard());
        ScriptCardRow *talkRow = m_view->scriptCard()->rowViews().value(0);
        QVERIFY(talkRow);
        looks[QStringLiteral("talk menu")] = lookOfPopup([&]() {
            openContextMenu(talkRow,
                            talkRow->talkColumnRect().topLeft().toPoint() + QPoint(10, 10));
        });
        looks[QStringLiteral("scripts popup")]
            = lookOfPopup([&]() { QTest::mouseClick(m_view->scriptsButton(), Qt::LeftButton); });
        DemoScriptsPanel *panel = m_view->scriptsPanel();
        QVERIFY(panel);
        auto *add = panel->findChild<QToolButton *>(QStringLiteral("addScriptButton"));
        QVERIFY(add);
        looks[QStringLiteral("Add Script menu")]
            = lookOfPopup([&]() { QTest::mouseClick(add, Qt::LeftButton); });
        auto *demo = panel->findChild<QToolButton *>(QStringLiteral("demoMenuButton"));
        QVERIFY(demo);
        looks[QStringLiteral("demo menu")]
            = lookOfPopup([&]() { QTest::mouseClick(demo, Qt::LeftButton); });

        for (auto it = looks.cbegin(); it != looks.cend(); ++it) {
            const QByteArray name = it.key().toUtf8();
            QVERIFY2(it.value(), name + " did not open");
            QVERIFY2(it.value()->window.lightnessF() < 0.25, name + " has a light palette");
            QVERIFY2(it.value()->text.lightnessF() > 0.8, name + " has dark text");
            QVERIFY2(it.value()->fillLightness < 0.3,
                     name + " is drawn light: " + QByteArray::number(it.value()->fillLightness));
        }
        m_view->scriptsPopup()->close();
    }

    void scriptsPopover()
    {
        loadStack();
        makeView();
        QTest::mouseClick(m_view->scriptsButton(), Qt::LeftButton);
        QVERIFY(m_view->showScripts());
        DemoScriptsPanel *panel = m_view->scriptsPanel();
        QVERIFY(panel);
        QCOMPARE(panel->demos(),
                 (QStringList {QStringLiteral("Search"), QStringLiteral("Checkout")}));
        QVERIFY(panel->isOnStack());
        // The popover opens below the button.
        const QPoint buttonBottom
            = m_view->scriptsButton()->mapToGlobal(QPoint(0, m_view->scriptsButton()->height()));
        QVERIFY(m_view->scriptsPopup()->geometry().top() >= buttonBottom.y());

        m_panels.openFilesAnswer = {fixture("talk-screen.docx")};
        panel->chooseScripts();
        QCOMPARE(m_model->scripts().size(), 1);
        QVERIFY(m_view->showScripts());
        QTRY_VERIFY(m_view->scriptsPopup()->isVisible());
        QCOMPARE(panel->scriptRows().size(), 1);

        // The button closes it again.
        m_view->scriptsPopup()->close();
        QTRY_VERIFY(!m_view->showScripts());
    }
};

QTEST_MAIN(TestShowViewScripts)
#include "tst_ShowViewScripts.moc"
