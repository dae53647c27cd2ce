/*
 * Drives the highlight settings pane with simulated typing and clicks, then checks both the
 * widgets and the settings held by the manager. A test creates its SettingsFixture first, puts its
 * own rules in place if it needs any, and only then builds a PaneHost, so the pane starts from a
 * known list. Colour picks come from the fixture's chooser, whose answers must be filled before a
 * colour well is clicked. Where saving matters, the stored settings are compared with the
 * manager's as well.
 */
#include "SettingsFixture.h"
#include "settings/ColorWell.h"
#include "settings/HighlightRuleRow.h"
#include "settings/HighlightSettingsPane.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QtTest>

namespace {

// Only the keyword and colour are set; the id and whatever else the setting holds keep their
// default-constructed values. The keyword is read as UTF-8.
HighlightColorSetting rule(const char *keyword, const QColor &color)
{
    HighlightColorSetting made;
    made.keyword = QString::fromUtf8(keyword);
    made.color = color;
    return made;
}

// Copies the whole settings, swaps the list and writes everything back, so the other settings stay
// as they were.
void setRules(SettingsManager &manager, const QList<HighlightColorSetting> &rules)
{
    Settings settings = manager.settings();
    settings.highlightColors = rules;
    manager.setSettings(settings);
}

// Keeps list order and duplicates, so one comparison checks content, order and count together.
QStringList keywords(const SettingsManager &manager)
{
    QStringList shown;
    for (const HighlightColorSetting &r : manager.settings().highlightColors)
        shown.append(r.keyword);
    return shown;
}

} // namespace

// The pane in a shown window, so that rows come and go as they would on screen.
class PaneHost
{
public:
    // The fixture has to outlive the host, because the pane is built on its manager and chooser.
    // Declaring the fixture first gives that order, as locals are destroyed in reverse.
    explicit PaneHost(SettingsFixture &f) : pane(*f.manager, f.chooser)
    {
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
    }
    QList<HighlightRuleRow *> visibleRows() const
    {
        // The filter works on a copy of the pane's list. isVisible() also needs the window itself
        // to be shown, which the constructor has seen to.
        QList<HighlightRuleRow *> rows = pane.ruleRows();
        rows.removeIf([](HighlightRuleRow *row) { return !row->isVisible(); });
        return rows;
    }
    HighlightSettingsPane pane;
};

class tst_HighlightSettingsPane : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyListSaysSo()
    {
        SettingsFixture f;
        setRules(*f.manager, {});
        PaneHost host(f);
        QVERIFY(host.pane.emptyLabel()->isVisible());
        QCOMPARE(host.pane.emptyLabel()->text(), QStringLiteral("No highlights yet."));
        // The label and the rows must follow the new rule at once, without the pane being built
        // again.
        QTest::keyClicks(host.pane.newKeywordField(), QStringLiteral("video"));
        QTest::mouseClick(host.pane.addButton(), Qt::LeftButton);
        QVERIFY(!host.pane.emptyLabel()->isVisible());
        QCOMPARE(host.visibleRows().size(), 1);
    }

    // Adds a rule by each of three routes: Return, the Add button and the keypad's Enter. All of
    // them must end in a stored rule.
    void addingTrimsBlankSpaceAndKeepsTheColour()
    {
        SettingsFixture f;
        setRules(*f.manager, {});
        PaneHost host(f);
        QCOMPARE(host.pane.newColor(), QColor(255, 204, 0));
        QTest::keyClicks(host.pane.newKeywordField(), QStringLiteral("  Demo  "));
        QTest::keyClick(host.pane.newKeywordField(), Qt::Key_Return);
        QCOMPARE(f.manager->settings().highlightColors.size(), 1);
        const HighlightColorSetting added = f.manager->settings().highlightColors.at(0);
        QCOMPARE(added.keyword, QStringLiteral("Demo"));
        QCOMPARE(added.color, QColor(255, 204, 0));
        // The field has to be empty after an add, since the next keyword is typed into it without
        // clearing it first.
        QVERIFY(host.pane.newKeywordField()->text().isEmpty());
        QCOMPARE(f.storedSettings()->highlightColors, f.manager->settings().highlightColors);

        // The next rule starts with the colour chosen last.
        f.chooser.answers = {QColor(0, 128, 0)};
        QTest::mouseClick(host.pane.newColorWell(), Qt::LeftButton);
        QTest::keyClicks(host.pane.newKeywordField(), QStringLiteral("video"));
        QTest::mouseClick(host.pane.addButton(), Qt::LeftButton);
        QTest::keyClicks(host.pane.newKeywordField(), QStringLiteral("video"));
        QTest::keyClick(host.pane.newKeywordField(), Qt::Key_Enter);
        // The same keyword again is a second rule.
        QCOMPARE(keywords(*f.manager), (QStringList {"Demo", "video", "video"}));
        // Index 2 is the rule added with Enter. No colour was picked for it, so green must have
        // outlived the add before it.
        QCOMPARE(f.manager->settings().highlightColors.at(2).color, QColor(0, 128, 0));
        // With equal keywords and colours, the id is what tells the two rules apart.
        QVERIFY(f.manager->settings().highlightColors.at(1).id
                != f.manager->settings().highlightColors.at(2).id);
    }

    void blankKeywordCannotBeAdded()
    {
        SettingsFixture f;
        PaneHost host(f);
        // The whole settings are compared later, so a stray write to something other than the
        // highlights would show too.
        const Settings before = f.manager->settings();
        QVERIFY(!host.pane.addButton()->isEnabled());
        QTest::keyClicks(host.pane.newKeywordField(), QStringLiteral("   "));
        QVERIFY(!host.pane.addButton()->isEnabled());
        QTest::keyClick(host.pane.newKeywordField(), Qt::Key_Return);
        // Called directly because a disabled button does not stop other callers; the method has to
        // refuse a blank keyword itself.
        host.pane.addKeyword();
        QCOMPARE(f.manager->settings(), before);
        QTest::keyClicks(host.pane.newKeywordField(), QStringLiteral("x"));
        QVERIFY(host.pane.addButton()->isEnabled());
    }

    void removingKeepsTheOthersInOrder()
    {
        SettingsFixture f;
        // Removing the middle one of three shows that the neighbours on both sides survive in
        // their order.
        setRules(*f.manager,
                 {rule("one", Qt::red), rule("two", Qt::green), rule("three", Qt::blue)});
        PaneHost host(f);
        QCOMPARE(host.visibleRows().size(), 3);
        QToolButton *remove = host.visibleRows().at(1)->removeButton();
        // The tooltip is rich text, so it is turned back into plain text to compare what a user
        // would read.
        QCOMPARE(QTextDocumentFragment::fromHtml(remove->toolTip()).toPlainText(),
                 QStringLiteral("Remove \u201Ctwo\u201D"));
        QCOMPARE(remove->accessibleName(), QStringLiteral("Remove two"));
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(keywords(*f.manager), (QStringList {"one", "three"}));
        QCOMPARE(f.storedSettings()->highlightColors, f.manager->settings().highlightColors);
        // The row whose button was pressed goes once the event loop turns.
        QTRY_COMPARE(host.pane.findChildren<HighlightRuleRow *>().size(), 2);
        // The count above includes hidden rows, so reaching two means the removed row is no longer
        // a child of the pane, not merely out of sight.
        QCOMPARE(host.visibleRows().at(1)->keywordField()->text(), QStringLiteral("three"));
    }

    void keywordsAreNeverMarkup()
    {
        SettingsFixture f;
        setRules(*f.manager, {rule("<b>loud</b> & clear", Qt::red)});
        PaneHost host(f);
        QToolButton *remove = host.visibleRows().at(0)->removeButton();
        // Without escaping, the tags would be taken as formatting and the plain text would read
        // "loud & clear" inside the quotes.
        QCOMPARE(QTextDocumentFragment::fromHtml(remove->toolTip()).toPlainText(),
                 QStringLiteral("Remove \u201C<b>loud</b> & clear\u201D"));
        // The accessible name is compared raw: escaping it as the tooltip needs would fail here.
        QCOMPARE(remove->accessibleName(), QStringLiteral("Remove <b>loud</b> & clear"));
    }

    void editingInPlace()
    {
        SettingsFixture f;
        setRules(*f.manager, {rule("demo", Qt::red)});
        PaneHost host(f);
        HighlightRuleRow *row = host.visibleRows().at(0);
        QCOMPARE(row->keywordField()->palette().color(QPalette::Text), QColor(Qt::red));

        f.chooser.answers = {QColor(0, 0, 255)};
        QTest::mouseClick(row->colorWell(), Qt::LeftButton);
        QCOMPARE(f.manager->settings().highlightColors.at(0).color, QColor(0, 0, 255));
        QCOMPARE(row->keywordField()->palette().color(QPalette::Text), QColor(0, 0, 255));

        // Each typed character is stored; the field keeps its focus and cursor meanwhile.
        QSignalSpy changes(f.manager.get(), &SettingsManager::settingsChanged);
        row->keywordField()->setFocus();
        // Puts the cursor after "demo" without selecting anything, so the typed characters are
        // appended instead of replacing the keyword.
        row->keywordField()->end(false);
        QTest::keyClicks(row->keywordField(), QStringLiteral("s!"));
        // One change for each character: "demos", then "demos!".
        QCOMPARE(changes.size(), 2);
        QCOMPARE(keywords(*f.manager), QStringList {"demos!"});
        // The same pointer means the row was updated in place. A rebuilt row would lose focus and
        // cursor in the middle of typing.
        QCOMPARE(host.visibleRows().at(0), row);
        QCOMPARE(row->keywordField()->cursorPosition(), 6);
        QCOMPARE(row->removeButton()->accessibleName(), QStringLiteral("Remove demos!"));

        // Down to nothing: the rule stays, with an empty keyword.
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(row->keywordField(), Qt::Key_Backspace);
        // A list holding one empty string, which is different from an empty list. Blank is refused
        // when adding but allowed while editing.
        QCOMPARE(keywords(*f.manager), QStringList {QString()});
        QCOMPARE(f.storedSettings()->highlightColors.size(), 1);
    }

    void closingTheWindowStartsTheAddRowAfresh()
    {
        SettingsFixture f;
        PaneHost host(f);
        f.chooser.answers = {QColor(1, 2, 3)};
        QTest::mouseClick(host.pane.newColorWell(), Qt::LeftButton);
        QTest::keyClicks(host.pane.newKeywordField(), QStringLiteral("half"));
        // The reset is called directly; no window is closed here. It has to drop both the
        // half-typed keyword and the picked colour.
        host.pane.resetNewRule();
        QCOMPARE(host.pane.newKeyword(), QString());
        QCOMPARE(host.pane.newColor(), QColor(255, 204, 0));
        // The well is checked apart from the pane's own value, as the two could drift apart.
        QCOMPARE(host.pane.newColorWell()->color(), QColor(255, 204, 0));
    }
};

QTEST_MAIN(tst_HighlightSettingsPane)
#include "tst_HighlightSettingsPane.moc"
