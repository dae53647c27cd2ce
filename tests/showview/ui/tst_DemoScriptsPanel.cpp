/*
 * Drives a DemoScriptsPanel through its buttons and menus over a real ShowViewModel, with the file
 * dialog's answer supplied by FakeDesktopPanels. A test sets the answer, picks an entry with
 * chooseFromMenu, and then compares the model's scripts with the panel's rows, labels and problem
 * line. init and cleanup give each test a new model and a new stack id. Whether a test loads the
 * stack into the model before makePanel, or marks the show view as hidden, decides if the panel
 * starts on its stack.
 */
#include "FakeDesktopPanels.h"
#include "showview/content/ShowViewModel.h"
#include "showview/ui/DemoScriptsPanel.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

// BREVANT_TEST_DATA has to be defined by the build as a string literal, as it is joined with the
// text after it at compile time.
QString fixture(const char *name)
{
    return QStringLiteral(BREVANT_TEST_DATA "/showview/") + QString::fromUtf8(name);
}

// Clicks the button, as a user does, and the entry with the text in the menu it opens; the
// entries' texts are collected.
bool chooseFromMenu(QToolButton *button, const QString &text, QStringList *entries = nullptr,
                    QStringList *checked = nullptr)
{
    bool found = false;
    // Queued before the click at the end, so that it runs while the menu is open and the click has
    // not returned. That is how found is already set when it is returned.
    QTimer::singleShot(0, [&]() {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAction *wanted = nullptr;
        // The loop goes on after a match, so entries and checked cover the whole menu. If two
        // entries had the same text, the last would be clicked.
        for (QAction *action : menu->actions()) {
            if (entries)
                entries->append(action->text());
            if (checked && action->isChecked())
                checked->append(action->text());
            if (action->text() == text)
                wanted = action;
        }
        // Without a matching entry the menu is closed, so that the click that opened it can
        // return, and the result stays false.
        if (!wanted) {
            menu->close();
            return;
        }
        found = true;
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                          menu->actionGeometry(wanted).center());
    });
    QTest::mouseClick(button, Qt::LeftButton);
    return found;
}

// Returns a list so that callers can use value(0), which gives null when the row has no such
// button.
QList<QToolButton *> buttonsNamed(QWidget *row, const char *name)
{
    return row->findChildren<QToolButton *>(QString::fromLatin1(name));
}

} // namespace

class TestDemoScriptsPanel : public QObject
{
    Q_OBJECT

    std::unique_ptr<ShowViewModel> m_model;
    FakeDesktopPanels m_panels;
    // Built from m_model and m_panels, so it is declared after them and destroyed before them.
    std::unique_ptr<DemoScriptsPanel> m_panel;
    CueStack m_stack;
    // The panel reads this through the callback that makePanel passes, so it is set before the
    // panel is made.
    bool m_showViewVisible = true;

    // The panel gets its stack before it is shown. Tests call loadStack earlier when the panel
    // should start on its stack.
    void makePanel(const QStringList &demos)
    {
        m_panel = std::make_unique<DemoScriptsPanel>(*m_model, m_panels,
                                                     [this]() { return m_showViewVisible; });
        m_panel->setStack(m_stack, demos);
        m_panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    }

private Q_SLOTS:
    // The new random stack id is unknown to the new model, so the panel starts off its stack
    // unless the test loads it. Assigning a new FakeDesktopPanels drops the last test's answers.
    void init()
    {
        m_model = std::make_unique<ShowViewModel>();
        m_panels = FakeDesktopPanels();
        m_stack = CueStack();
        m_stack.id = QUuid::createUuid();
        m_showViewVisible = true;
    }

    void cleanup()
    {
        // The panel goes first because it was constructed with a reference to the model.
        m_panel.reset();
        m_model.reset();
    }

    void offItsStackAndEmpty()
    {
        makePanel({});
        QVERIFY(!m_panel->isOnStack());
        QVERIFY(!m_panel->addButton()->isEnabled());
        QCOMPARE(m_panel->hintLabel()->text(),
                 QStringLiteral("Select this cue stack to see and add its scripts."));
        // The same panel has to follow the model here: nothing is rebuilt between the checks
        // before and after.
        m_model->loadStack(m_stack.id);
        QVERIFY(m_panel->addButton()->isEnabled());
        QCOMPARE(m_panel->hintLabel()->text(),
                 QStringLiteral("Demo and keynote scripts from the client or agency: choose a "
                                "Word file (.docx)."));
        QVERIFY(m_panel->scriptRows().isEmpty());
    }

    void loadsItsStackWhileTheShowViewIsHidden()
    {
        m_showViewVisible = false;
        // The test never calls loadStack, so the stack id in the model comes from the panel. With
        // the show view visible, as in the test above, the panel leaves the model alone.
        makePanel({});
        QCOMPARE(m_model->stackID(), std::optional<QUuid>(m_stack.id));
        QVERIFY(m_panel->isOnStack());
    }

    void addAssignAndRemove()
    {
        m_model->loadStack(m_stack.id);
        makePanel({QStringLiteral("Search"), QStringLiteral("Checkout")});
        // One of the three files holds no script: the other two are still added.
        m_panels.openFilesAnswer = {fixture("talk-screen.docx"), fixture("title-only.docx"),
                                    fixture("vo-second-table.docx")};
        QVERIFY(chooseFromMenu(m_panel->addButton(), QStringLiteral("Choose File…")));
        QCOMPARE(m_panels.lastOpenPanel.title,
                 QStringLiteral(
                     "Choose scripts (Word .docx, or File ▸ Download ▸ Word in Google Docs)"));
        QCOMPARE(m_model->scripts().size(), 2);
        QCOMPARE(m_panel->scriptRows().size(), 2);
        QVERIFY(!m_panel->problemLabel()->isHidden());
        QCOMPARE(m_panel->problemLabel()->text(),
                 QStringLiteral("\u201Ctitle-only.docx\u201D has no script Brevant can read."));

        // Rows stand in the same order as the model's scripts, so index 1 means the same script in
        // both.
        QWidget *checkoutRow = m_panel->scriptRows().at(1);
        QToolButton *demoMenu = buttonsNamed(checkoutRow, "demoMenuButton").value(0);
        QVERIFY(demoMenu);
        // Adding may already have set a demo, so the expected label is made from the model's value
        // and not written out.
        const QString firstDemo = m_model->scripts().at(1).demo;
        QCOMPARE(demoMenu->text(), DemoScriptsPanel::demoLabel(firstDemo));
        QStringList entries;
        QVERIFY(chooseFromMenu(demoMenu, QStringLiteral("For Search"), &entries));
        QCOMPARE(entries,
                 (QStringList {QStringLiteral("For Search"), QStringLiteral("For Checkout")}));
        QCOMPARE(m_model->scripts().at(1).demo, QStringLiteral("Search"));
        // The button is fetched again because the assignment may have rebuilt the rows.
        demoMenu = buttonsNamed(m_panel->scriptRows().at(1), "demoMenuButton").value(0);
        QCOMPARE(demoMenu->text(), QStringLiteral("For Search"));
        QStringList checked;
        chooseFromMenu(demoMenu, QString(), nullptr, &checked);
        QCOMPARE(checked, QStringList {QStringLiteral("For Search")});

        // Removing is at once and leaves the Word file alone.
        const QUuid removed = m_model->scripts().at(0).id;
        QToolButton *remove
            = buttonsNamed(m_panel->scriptRows().at(0), "removeScriptButton").value(0);
        QVERIFY(remove);
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(m_model->scripts().size(), 1);
        QVERIFY(m_model->scripts().at(0).id != removed);
        QCOMPARE(m_panel->scriptRows().size(), 1);
        QVERIFY(QFile::exists(fixture("talk-screen.docx")));

        // Adding again with every file read clears the problem line.
        m_panels.openFilesAnswer = {fixture("talk-screen.docx")};
        QVERIFY(chooseFromMenu(m_panel->addButton(), QStringLiteral("Choose File…")));
        QVERIFY(m_panel->problemLabel()->isHidden());
        // One script was left after the removal, and this file makes two.
        QCOMPARE(m_panel->scriptRows().size(), 2);
    }

    void notAScriptChangesNothing()
    {
        m_model->loadStack(m_stack.id);
        makePanel({});
        m_panels.openFilesAnswer = {fixture("title-only.docx")};
        QVERIFY(chooseFromMenu(m_panel->addButton(), QStringLiteral("Choose File…")));
        QVERIFY(m_model->scripts().isEmpty());
        QCOMPARE(m_panel->problemLabel()->text(),
                 QStringLiteral("\u201Ctitle-only.docx\u201D has no script Brevant can read."));
        // Cancelling the panel adds nothing and keeps the line.
        m_panels.openFilesAnswer = {};
        // An empty answer stands for a cancelled dialog. It differs from a successful add, which
        // hides the problem line.
        QVERIFY(chooseFromMenu(m_panel->addButton(), QStringLiteral("Choose File…")));
        QVERIFY(m_model->scripts().isEmpty());
        QVERIFY(!m_panel->problemLabel()->isHidden());
    }

    void demoMenuWithoutDemos()
    {
        m_model->loadStack(m_stack.id);
        makePanel({});
        m_panels.openFilesAnswer = {fixture("talk-screen.docx")};
        QVERIFY(chooseFromMenu(m_panel->addButton(), QStringLiteral("Choose File…")));
        // Takes away any demo that adding gave the script, so the label for an unassigned script
        // can be checked.
        m_model->assignScriptToDemo(QString(), m_model->scripts().at(0).id);
        QToolButton *demoMenu
            = buttonsNamed(m_panel->scriptRows().at(0), "demoMenuButton").value(0);
        QCOMPARE(demoMenu->text(), QStringLiteral("Not set to a demo"));
        QCOMPARE(demoMenu->palette().color(QPalette::ButtonText), QColor(255, 149, 0));
        QStringList entries;
        chooseFromMenu(demoMenu, QString(), &entries);
        QVERIFY(entries.isEmpty());
    }
};

QTEST_MAIN(TestDemoScriptsPanel)
#include "tst_DemoScriptsPanel.moc"
