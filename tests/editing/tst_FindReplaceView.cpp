#include "IsolatedEnvironment.h"
#include "StackFixtures.h"
#include "editing/FindReplaceView.h"
#include "editing/PanelHeader.h"
#include "platform/UserDefaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

CueStack namedStack(const QString &name, const QList<QStringList> &rows)
{
    return makeStack({QStringLiteral("#"), QStringLiteral("LX")}, rows, {}, {}, name);
}

// Two stacks: "LX" stands three times in the first (once as "LX2", no whole word), once in
// the second; "fade" once in the first.
QList<CueStack> showStacks()
{
    return {namedStack(QStringLiteral("Main\nStage"),
                       {{"1", "LX 1"}, {"2", "LX2"}, {"3", "LX-3"}, {"", "(LX) fade"}}),
            namedStack(QStringLiteral("<b>Encore</b>"), {{"1", "LX 9"}})};
}

} // namespace

class TestFindReplaceView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void searchStackIDs_data();
    void searchStackIDs();
    void newSheetStartsFromDefaults();
    void resultsCount_data();
    void resultsCount();
    void selectionFollowsTheTickBoxes();
    void applySendsTickedProposalsInOrderAndCloses();
    void commandReturnAppliesAndEscapeCancels();
    void returnInEitherFieldSearches();
    void captionsFollowTheScope();
    void currentScopeWithoutSelectionFindsNothing();
    void emptyTextsShowAsEmpty();
    void storedModeChangesNothing();
    void closingFromOnCloseClosesOnce();

private:
    FindReplaceView *makeView(const QList<CueStack> &stacks, int selectedIndex = 0);
    void search(const QString &find, const QString &replace = QStringLiteral("Q"));
    QStringList captions() const;
    QList<QCheckBox *> boxes() const;
    template<typename T> T *child(const char *name) const
    {
        T *found = m_view->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no widget %s", name);
        return found;
    }

    std::unique_ptr<IsolatedEnvironment> m_env;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<FindReplaceView> m_view;
    QList<QList<CueEdit>> m_applied;
    int m_closed = 0;
    qint64 m_applyResult = 0;
};

void TestFindReplaceView::init()
{
    m_env = std::make_unique<IsolatedEnvironment>();
    m_defaults = std::make_unique<UserDefaults>(m_env->path(QStringLiteral("defaults.json")));
    m_applied.clear();
    m_closed = 0;
    m_applyResult = 0;
}

void TestFindReplaceView::cleanup()
{
    m_view.reset();
    m_defaults.reset();
    m_env.reset();
}

FindReplaceView *TestFindReplaceView::makeView(const QList<CueStack> &stacks, int selectedIndex)
{
    m_view = std::make_unique<FindReplaceView>(
        stacks, selectedIndex,
        [this](const QList<CueEdit> &edits) {
            m_applied.append(edits);
            return m_applyResult;
        },
        [this] { ++m_closed; }, *m_defaults);
    m_view->show();
    return m_view.get();
}

void TestFindReplaceView::search(const QString &find, const QString &replace)
{
    auto *findField = child<QLineEdit>("findField");
    auto *replaceField = child<QLineEdit>("replaceField");
    findField->clear();
    QTest::keyClicks(findField, find);
    replaceField->clear();
    QTest::keyClicks(replaceField, replace);
    QTest::mouseClick(child<QPushButton>("findButton"), Qt::LeftButton);
}

QStringList TestFindReplaceView::captions() const
{
    QStringList texts;
    for (QWidget *row : m_view->findChildren<QWidget *>(QStringLiteral("proposalRow"))) {
        auto *caption = row->findChild<QLabel *>(QStringLiteral("caption"));
        // Stack names are the user's text: shown as typed, never as markup.
        texts << (caption->textFormat() == Qt::PlainText ? caption->text()
                                                         : QStringLiteral("<rich>"));
    }
    return texts;
}

QList<QCheckBox *> TestFindReplaceView::boxes() const
{
    QList<QCheckBox *> found;
    for (QWidget *row : m_view->findChildren<QWidget *>(QStringLiteral("proposalRow")))
        found << row->findChild<QCheckBox *>();
    return found;
}

void TestFindReplaceView::searchStackIDs_data()
{
    QTest::addColumn<FindReplaceView::Scope>("scope");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QList<int>>("expected"); // positions of the stacks searched

    QTest::newRow("all") << FindReplaceView::Scope::all << -1 << QList<int> {0, 1, 2};
    QTest::newRow("current, first") << FindReplaceView::Scope::current << 0 << QList<int> {0};
    QTest::newRow("current, last") << FindReplaceView::Scope::current << 2 << QList<int> {2};
    QTest::newRow("current, none selected")
        << FindReplaceView::Scope::current << -1 << QList<int> {};
    QTest::newRow("current, past the end") << FindReplaceView::Scope::current << 3 << QList<int> {};
}

void TestFindReplaceView::searchStackIDs()
{
    QFETCH(FindReplaceView::Scope, scope);
    QFETCH(int, selected);
    QFETCH(QList<int>, expected);

    const QList<CueStack> stacks {namedStack("A", {}), namedStack("B", {}), namedStack("C", {})};
    QSet<QUuid> ids;
    for (int position : expected)
        ids.insert(stacks.at(position).id);
    QCOMPARE(FindReplaceView::searchStackIDs(scope, stacks, selected), ids);
}

void TestFindReplaceView::newSheetStartsFromDefaults()
{
    makeView(showStacks());
    QCOMPARE(m_view->size(), QSize(640, 640));
    QCOMPARE(m_view->windowModality(), Qt::WindowModal);
    auto *header = m_view->findChild<PanelHeader *>();
    QVERIFY(header);
    QCOMPARE(header->findChild<QLabel *>(QStringLiteral("panelTitle"))->text(),
             QStringLiteral("Find and Replace"));
    QCOMPARE(header->findChild<QLabel *>(QStringLiteral("panelSubtitle"))->text(),
             QStringLiteral("Find text in your cue stacks, check every edit, then apply. Undo "
                            "puts it all back."));
    QCOMPARE(header->systemImage(), QStringLiteral("text.magnifyingglass"));

    auto *picker = child<QComboBox>("scopePicker");
    QCOMPARE(picker->currentText(), QStringLiteral("All cue stacks"));
    QCOMPARE(picker->itemText(1), QStringLiteral("This cue stack"));
    QCOMPARE(m_view->scope(), FindReplaceView::Scope::all);
    QVERIFY(child<QCheckBox>("wholeWordToggle")->isChecked());
    QCOMPARE(child<QCheckBox>("wholeWordToggle")->text(), QStringLiteral("Whole words only"));
    QVERIFY(!child<QCheckBox>("matchCaseToggle")->isChecked());
    QCOMPARE(child<QCheckBox>("matchCaseToggle")->text(), QStringLiteral("Match case"));
    QVERIFY(child<QLineEdit>("findField")->text().isEmpty());
    QVERIFY(child<QLineEdit>("replaceField")->text().isEmpty());
    QVERIFY(!child<QWidget>("resultsSection")->isVisible());
    QVERIFY(!child<QPushButton>("findButton")->isEnabled());
    QVERIFY(!child<QPushButton>("applyButton")->isEnabled());
    QCOMPARE(child<QPushButton>("applyButton")->text(), QStringLiteral("Apply"));
    QCOMPARE(child<QPushButton>("cancelButton")->text(), QStringLiteral("Cancel"));

    // A find text of spaces can be searched.
    QTest::keyClicks(child<QLineEdit>("findField"), QStringLiteral(" "));
    QVERIFY(child<QPushButton>("findButton")->isEnabled());
}

void TestFindReplaceView::resultsCount_data()
{
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("noMatches");
    QTest::addColumn<QString>("selectButton"); // empty: hidden
    QTest::addColumn<QString>("apply");

    QTest::newRow("none") << "nothing"
                          << "Changes" << true << ""
                          << "Apply";
    QTest::newRow("one") << "fade"
                         << "1 Change" << false << ""
                         << "Apply 1 Change";
    QTest::newRow("four") << "LX"
                          << "4 Changes" << false << "Select None"
                          << "Apply 4 Changes";
    QTest::newRow("pattern text finds nothing") << "L."
                                                << "Changes" << true << ""
                                                << "Apply";
}

void TestFindReplaceView::resultsCount()
{
    QFETCH(QString, find);
    QFETCH(QString, title);
    QFETCH(bool, noMatches);
    QFETCH(QString, selectButton);
    QFETCH(QString, apply);

    makeView(showStacks());
    search(find);
    QVERIFY(child<QWidget>("resultsSection")->isVisible());
    QCOMPARE(child<QLabel>("resultsTitle")->text(), title);
    QCOMPARE(child<QLabel>("noMatchesLabel")->isVisible(), noMatches);
    QCOMPARE(child<QLabel>("noMatchesLabel")->text(), QStringLiteral("No matches."));
    auto *select = child<QPushButton>("selectButton");
    QCOMPARE(select->isVisible(), !selectButton.isEmpty());
    if (!selectButton.isEmpty())
        QCOMPARE(select->text(), selectButton);
    QCOMPARE(child<QPushButton>("applyButton")->text(), apply);
    QCOMPARE(child<QPushButton>("applyButton")->isEnabled(), !noMatches);
    for (QCheckBox *box : boxes())
        QVERIFY(box->isChecked());
}

void TestFindReplaceView::selectionFollowsTheTickBoxes()
{
    // Three proposals: LX with whole words in the first stack only.
    makeView(showStacks(), 0);
    child<QComboBox>("scopePicker")->setCurrentIndex(1);
    search(QStringLiteral("LX"));
    QCOMPARE(child<QLabel>("resultsTitle")->text(), QStringLiteral("3 Changes"));
    auto *select = child<QPushButton>("selectButton");
    auto *apply = child<QPushButton>("applyButton");
    QCOMPARE(select->text(), QStringLiteral("Select None"));

    const QList<QCheckBox *> ticks = boxes();
    QCOMPARE(ticks.size(), 3);
    QTest::mouseClick(ticks.at(1), Qt::LeftButton);
    QVERIFY(!ticks.at(1)->isChecked());
    QCOMPARE(select->text(), QStringLiteral("Select All"));
    QCOMPARE(apply->text(), QStringLiteral("Apply 2 Changes"));
    QCOMPARE(m_view->included().size(), 2);
    QVERIFY(!m_view->included().contains(m_view->edits().at(1).id));

    QTest::mouseClick(select, Qt::LeftButton);
    for (QCheckBox *box : ticks)
        QVERIFY(box->isChecked());
    QCOMPARE(select->text(), QStringLiteral("Select None"));
    QCOMPARE(apply->text(), QStringLiteral("Apply 3 Changes"));

    QTest::mouseClick(select, Qt::LeftButton);
    for (QCheckBox *box : ticks)
        QVERIFY(!box->isChecked());
    QVERIFY(m_view->included().isEmpty());
    QCOMPARE(select->text(), QStringLiteral("Select All"));
    QCOMPARE(apply->text(), QStringLiteral("Apply"));
    QVERIFY(!apply->isEnabled());

    // A new search ticks everything again.
    QTest::mouseClick(child<QPushButton>("findButton"), Qt::LeftButton);
    QCOMPARE(m_view->included().size(), 3);
    QVERIFY(apply->isEnabled());
}

void TestFindReplaceView::applySendsTickedProposalsInOrderAndCloses()
{
    makeView(showStacks());
    search(QStringLiteral("LX"));
    const QList<CueEdit> proposals = m_view->edits();
    QCOMPARE(proposals.size(), 4);
    QTest::mouseClick(boxes().at(1), Qt::LeftButton);

    m_applyResult = 0; // the main window wrote nothing: the sheet closes all the same
    QTest::mouseClick(child<QPushButton>("applyButton"), Qt::LeftButton);
    QCOMPARE(m_applied.size(), 1);
    QCOMPARE(m_applied.first(),
             (QList<CueEdit> {proposals.at(0), proposals.at(2), proposals.at(3)}));
    QCOMPARE(m_closed, 1);
    QVERIFY(!m_view->isVisible());
    QCOMPARE(m_view->result(), int(QDialog::Accepted));
}

void TestFindReplaceView::commandReturnAppliesAndEscapeCancels()
{
    makeView(showStacks());
    QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
    auto *findField = child<QLineEdit>("findField");
    findField->setFocus();
    // Nothing ticked yet: the shortcut does nothing.
    QTest::keyClick(findField, Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(m_applied.isEmpty());
    QCOMPARE(m_closed, 0);

    search(QStringLiteral("fade"));
    findField->setFocus();
    QTest::keyClick(findField, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(m_applied.size(), 1);
    QCOMPARE(m_applied.first().size(), 1);
    QCOMPARE(m_closed, 1);

    m_applied.clear();
    m_closed = 0;
    makeView(showStacks());
    QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
    search(QStringLiteral("LX"));
    QTest::keyClick(child<QLineEdit>("replaceField"), Qt::Key_Escape);
    QVERIFY(m_applied.isEmpty());
    QCOMPARE(m_closed, 1);
    QVERIFY(!m_view->isVisible());
    QCOMPARE(m_view->result(), int(QDialog::Rejected));
}

void TestFindReplaceView::returnInEitherFieldSearches()
{
    makeView(showStacks());
    auto *findField = child<QLineEdit>("findField");
    auto *replaceField = child<QLineEdit>("replaceField");
    QTest::keyClick(findField, Qt::Key_Return); // empty find text: nothing
    QVERIFY(!m_view->hasSearched());

    QTest::keyClicks(findField, QStringLiteral("fade"));
    QTest::keyClick(findField, Qt::Key_Return);
    QVERIFY(m_view->hasSearched());
    QCOMPARE(m_view->edits().size(), 1);
    QCOMPARE(m_view->edits().first().newText, QStringLiteral("(LX) "));

    QTest::keyClicks(replaceField, QStringLiteral("$1"));
    QTest::keyClick(replaceField, Qt::Key_Return);
    QCOMPARE(m_view->edits().first().newText, QStringLiteral("(LX) $1"));
    QVERIFY(m_applied.isEmpty());
    QCOMPARE(m_closed, 0);
    QVERIFY(m_view->isVisible());
}

void TestFindReplaceView::captionsFollowTheScope()
{
    makeView(showStacks(), 0);
    search(QStringLiteral("LX"));
    const QStringList all {
        QStringLiteral("Main Stage \u00B7 Cue 1 \u00B7 LX"),
        QStringLiteral("Main Stage \u00B7 Cue 3 \u00B7 LX"),
        QStringLiteral("Main Stage \u00B7 Row 4 \u00B7 LX"),
        QStringLiteral("<b>Encore</b> \u00B7 Cue 1 \u00B7 LX"),
    };
    QCOMPARE(captions(), all);

    // The scope changes the captions at once, the list only at the next Find.
    child<QComboBox>("scopePicker")->setCurrentIndex(1);
    QCOMPARE(m_view->scope(), FindReplaceView::Scope::current);
    QCOMPARE(captions(),
             (QStringList {QStringLiteral("Cue 1 \u00B7 LX"), QStringLiteral("Cue 3 \u00B7 LX"),
                           QStringLiteral("Row 4 \u00B7 LX"), QStringLiteral("Cue 1 \u00B7 LX")}));
    QTest::mouseClick(child<QPushButton>("findButton"), Qt::LeftButton);
    QCOMPARE(captions().size(), 3);

    child<QComboBox>("scopePicker")->setCurrentIndex(0);
    QCOMPARE(captions(), all.mid(0, 3));

    // Texts show as typed, never as markup.
    for (QLabel *label : m_view->findChildren<QLabel *>())
        QCOMPARE(label->textFormat(), Qt::PlainText);
}

void TestFindReplaceView::currentScopeWithoutSelectionFindsNothing()
{
    makeView(showStacks(), -1);
    child<QComboBox>("scopePicker")->setCurrentIndex(1);
    search(QStringLiteral("LX"));
    QCOMPARE(child<QLabel>("resultsTitle")->text(), QStringLiteral("Changes"));
    QVERIFY(child<QLabel>("noMatchesLabel")->isVisible());
    QVERIFY(!child<QPushButton>("applyButton")->isEnabled());
}

void TestFindReplaceView::emptyTextsShowAsEmpty()
{
    makeView(showStacks());
    search(QStringLiteral("fade"), QString());
    QWidget *row = m_view->findChild<QWidget *>(QStringLiteral("proposalRow"));
    QVERIFY(row);
    QCOMPARE(row->findChild<QLabel *>(QStringLiteral("oldText"))->text(),
             QStringLiteral("(LX) fade"));
    QVERIFY(row->findChild<QLabel *>(QStringLiteral("oldText"))->font().strikeOut());
    QCOMPARE(row->findChild<QLabel *>(QStringLiteral("newText"))->text(), QStringLiteral("(LX) "));

    CueEdit filled;
    filled.oldText = QString();
    filled.newText = QStringLiteral("x");
    CueEdit cleared;
    cleared.oldText = QStringLiteral("x");
    cleared.newText = QString();
    m_view->storeResults({filled, cleared});
    const QList<QWidget *> rows = m_view->findChildren<QWidget *>(QStringLiteral("proposalRow"));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0)->findChild<QLabel *>(QStringLiteral("oldText"))->text(),
             QStringLiteral("(empty)"));
    QCOMPARE(rows.at(1)->findChild<QLabel *>(QStringLiteral("newText"))->text(),
             QStringLiteral("(empty)"));
}

void TestFindReplaceView::storedModeChangesNothing()
{
    makeView(showStacks());
    QCOMPARE(m_view->modeRaw(), QStringLiteral("Smart"));
    QCOMPARE(m_view->consentGiven(), false);
    search(QStringLiteral("LX"));
    const QStringList plain = captions();
    m_view->cancelAndClose();
    // The sheet itself writes neither key.
    QVERIFY(!m_defaults->contains(QStringLiteral("findReplace.mode")));
    QVERIFY(!m_defaults->contains(QStringLiteral("ai.consentGiven")));

    m_defaults->setValue(QStringLiteral("findReplace.mode"), QStringLiteral("AI"));
    m_defaults->setValue(QStringLiteral("ai.consentGiven"), true);
    makeView(showStacks());
    QCOMPARE(m_view->modeRaw(), QStringLiteral("AI"));
    QCOMPARE(m_view->consentGiven(), true);
    search(QStringLiteral("LX"));
    QCOMPARE(captions(), plain);

    m_defaults->setValue(QStringLiteral("findReplace.mode"), 7); // not a text: the default
    QCOMPARE(m_view->modeRaw(), QStringLiteral("Smart"));
}

void TestFindReplaceView::closingFromOnCloseClosesOnce()
{
    int closes = 0;
    FindReplaceView *view = nullptr;
    m_view = std::make_unique<FindReplaceView>(
        showStacks(), 0, [](const QList<CueEdit> &) { return qint64(0); },
        [&] {
            ++closes;
            view->reject(); // the owner dismisses the sheet itself
        },
        *m_defaults);
    view = m_view.get();
    view->show();
    QTest::mouseClick(child<QPushButton>("cancelButton"), Qt::LeftButton);
    QCOMPARE(closes, 1);
    QVERIFY(!view->isVisible());
}

QTEST_MAIN(TestFindReplaceView)
#include "tst_FindReplaceView.moc"
