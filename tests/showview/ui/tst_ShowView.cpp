/*
 * Drives a ShowView window through its widgets and checks what appears on screen: title, position
 * text, source line, problem banner, deck line, options menu and slide column. Input enters
 * through the hub, the model and the fake panels and screens; the checks read labels, signals and
 * stored defaults. These objects are members shared through the fixture, reset by init() and
 * released by cleanup() around each test. Cue stacks are loaded before the view is made, because
 * coming on screen loads the selected one. Menu steps run from a timer queued before the click
 * that opens the menu.
 */
#include "ShowViewFixture.h"
#include "StackFixtures.h"
#include "model/DataSyncManager.h"
#include "platform/UserDefaults.h"
#include "showview/content/ShowViewModel.h"
#include "showview/ui/ColumnDragHandle.h"
#include "showview/ui/ShowView.h"
#include "showview/ui/ShowViewPalette.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <memory>

// Lets a test data column carry an optional row id and QFETCH read it back. The macro has to stand
// at global scope, ahead of the first use of the type.
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

// BREVANT_TEST_DATA is joined to the next literal at compile time, so the build has to define it
// as a quoted string.
QString fixture(const char *name)
{
    return QStringLiteral(BREVANT_TEST_DATA "/showview/") + QString::fromUtf8(name);
}

// Fields not set here keep their defaults, so a test spells out just the id, the kind and, for
// sections, the title.
CDDItem item(qint64 id, CDDItem::Kind kind, const char *title = "")
{
    CDDItem result;
    result.id = id;
    result.kind = kind;
    result.title = QString::fromUtf8(title);
    return result;
}

// Opens the options menu with a click, as a user does, and clicks the entry with that text.
void chooseMenuEntry(ShowView &view, const QString &text)
{
    // The lambda holds this variable by reference. That works because the click below is expected
    // to return after the menu has closed, when the timer has already fired.
    bool found = false;
    // Queued before the click, because an open menu runs its own event loop and the code after the
    // click has to wait for it. The timer fires inside that loop, while the menu is the active
    // popup.
    QTimer::singleShot(0, [&]() {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // The first entry with the text wins. With two displays of the same name, the one listed
        // earlier is clicked. The text is compared raw, so an ampersand in a display name has to
        // be given doubled.
        for (QAction *action : menu->actions()) {
            if (action->text() == text && !action->isSeparator()) {
                found = true;
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                                  menu->actionGeometry(action).center());
                return;
            }
        }
        // Without a match the menu must still be closed, or its event loop would keep running and
        // the click would never return.
        menu->close();
    });
    QTest::mouseClick(view.optionsButton(), Qt::LeftButton);
    // A failed check here leaves this helper, not the test that called it. The caller goes on to
    // its next line, so later failures in the same test may just follow from this one.
    QVERIFY2(found, qPrintable(text));
}

} // namespace

// QObject has to be the first base, as moc requires. QTest runs the private slots as tests;
// makeView() and loadStacks() are ordinary methods and are called by the tests that need them. The
// m_ members come from the fixture.
class TestShowView : public QObject, public ShowViewFixture
{
    Q_OBJECT

    void makeView() { ShowViewFixture::makeView(QSize(1000, 600)); }

    // Two stacks, the first selected.
    void loadStacks()
    {
        // The stacks differ in name and in number of cues, so a mix-up between them shows. The
        // line break in the first name is there for the title check, which expects it as a space.
        QList<CueStack> stacks = {makeStack({QStringLiteral("#"), QStringLiteral("Description")},
                                            {{QStringLiteral("1"), QStringLiteral("Walk-in")},
                                             {QStringLiteral("2"), QStringLiteral("Opening")}},
                                            {}, {}, QStringLiteral("Keynote\nDay 1")),
                                  makeStack({QStringLiteral("#"), QStringLiteral("Description")},
                                            {{QStringLiteral("1"), QStringLiteral("Close")}}, {},
                                            {}, QStringLiteral("Breakout"))};
        // Ids are set before the hub gets the stacks, since tests compare the model's stackID with
        // them. Distinct cue ids also let an edited cue be told from a new one.
        for (CueStack &stack : stacks) {
            stack.id = QUuid::createUuid();
            for (Cue &cue : stack.cues)
                cue.id = QUuid::createUuid();
        }
        m_hub->setCueStacks(stacks, 0);
    }

private Q_SLOTS:
    void init()
    {
        // Runs before each test, and before each row of a data-driven one. The second display
        // starts where the first ends, at x = 1920, and its ampersand tests the escaping in the
        // menu.
        resetFixture({{QStringLiteral("Studio"), QRect(0, 0, 1920, 1050)},
                      {QStringLiteral("Projector & Wall"), QRect(1920, 0, 1920, 1050)}});
    }

    void cleanup() { releaseFixture(); }

    void headerWithoutStack()
    {
        // An empty list with index -1 is the state with nothing to select, which has to hide the
        // header's parts, not fill them with blanks.
        m_hub->setCueStacks({}, -1);
        makeView();
        QCOMPARE(m_view->titleLabel()->text(), QStringLiteral("No cue stack"));
        QVERIFY(!m_view->scriptsButton()->isVisible());
        QVERIFY(!m_view->positionLabel()->isVisible());
        QVERIFY(!m_view->sourceLine()->isVisible());
        QVERIFY(!m_view->problemBanner()->isVisible());
        QVERIFY(!m_model->stackID());

        // No stack to open a CDD for: no panel.
        chooseMenuEntry(*m_view, QStringLiteral("Open CDD File…"));
        // The entry can be clicked, but the handler stops before asking for a file. The fake
        // panels count the requests, so a panel opened by mistake would make this 1.
        QCOMPARE(m_panels.openPanels, 0);
    }

    void headerFollowsTheSelectedStack()
    {
        loadStacks();
        makeView();
        QCOMPARE(m_view->titleLabel()->text(), QStringLiteral("Keynote Day 1"));
        // Plain text keeps a stack name that contains markup from being rendered as such.
        QCOMPARE(m_view->titleLabel()->textFormat(), Qt::PlainText);
        QVERIFY(m_view->scriptsButton()->isVisible());
        QCOMPARE(m_view->scriptsButton()->text(), QStringLiteral("Add Scripts"));
        QCOMPARE(m_view->scriptsButton()->toolTip(),
                 QStringLiteral("Add or remove demo scripts (Word files)"));
        // Coming on screen loaded the selected stack's cache.
        QCOMPARE(m_model->stackID(), std::optional<QUuid>(m_hub->cueStacks().at(0).id));
        QCOMPARE(m_model->matchedCues(), m_hub->cueStacks().at(0).cues);

        // Another stack selected: its cache is loaded.
        m_hub->setSelectedCueStackIndex(1);
        QCOMPARE(m_view->titleLabel()->text(), QStringLiteral("Breakout"));
        QCOMPARE(m_model->stackID(), std::optional<QUuid>(m_hub->cueStacks().at(1).id));
        QCOMPARE(m_model->matchedCues(), m_hub->cueStacks().at(1).cues);

        // An edited cue is matched again against the same stack.
        QList<CueStack> stacks = m_hub->cueStacks();
        // The edit is made on a copy taken from the hub, so stack and cue ids stay the same and
        // just the Description value differs.
        stacks[1].cues[0].values[1] = QStringLiteral("Close and thanks");
        // The spy is made after the earlier stack change, so it counts signals from the edit
        // alone. A count of 0 shows that the cues were matched again without the stack being
        // loaded anew.
        QSignalSpy loaded(m_model.get(), &ShowViewModel::stackIDChanged);
        // No index is passed here; the second stack has to stay selected, or the next check would
        // see the cues of the first.
        m_hub->setCueStacks(stacks);
        QCOMPARE(m_model->matchedCues(), stacks.at(1).cues);
        QCOMPARE(loaded.count(), 0);

        // An index out of range is no stack; the model keeps what it has.
        m_hub->setSelectedCueStackIndex(7);
        // Title and model part ways here: the title says there is no stack, while the model still
        // holds the second stack's id.
        QCOMPARE(m_view->titleLabel()->text(), QStringLiteral("No cue stack"));
        QCOMPARE(m_model->stackID(), std::optional<QUuid>(stacks.at(1).id));
    }

    // QTest pairs this table with slidePosition() by the _data suffix and runs that test once per
    // row. The values refer to the document built there, which has 42 slides and two sections.
    void slidePosition_data()
    {
        QTest::addColumn<std::optional<qint64>>("now");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no live row") << std::optional<qint64>() << QStringLiteral("42 slides");
        QTest::newRow("third slide under a section")
            << std::optional<qint64>(4) << QStringLiteral("Opening · slide 3 of 42");
        // Row 0 stands before the first section, so the text has no section part and no separator
        // dot.
        QTest::newRow("first slide, no section above")
            << std::optional<qint64>(0) << QStringLiteral("slide 1 of 42");
        // Row 50 is the section "Later", yet "Opening" is expected: the section is looked for
        // above the live row, and the row itself does not count. As it is not a slide, the text
        // gives the total without a slide number.
        QTest::newRow("the section row itself")
            << std::optional<qint64>(50) << QStringLiteral("Opening · 42 slides");
        // With no row to stop at, the last section in the document is the one named, here "Later".
        QTest::newRow("a row no item carries")
            << std::optional<qint64>(999) << QStringLiteral("Later · 42 slides");
    }

    void slidePosition()
    {
        QFETCH(std::optional<qint64>, now);
        QFETCH(QString, expected);
        CDDDocument document;
        // The backpocket row between the section and row 3 is not counted as a slide. Slides are
        // therefore rows 0, 3 and 4 so far, which makes row 4 the third one although it is the
        // fifth item.
        document.items = {item(0, CDDItem::Kind::slide), item(1, CDDItem::Kind::section, "Opening"),
                          item(2, CDDItem::Kind::backpocket), item(3, CDDItem::Kind::slide),
                          item(4, CDDItem::Kind::slide)};
        // Ids 5 to 43 add 39 slides to the three above, which gives the 42 in the expected texts.
        for (qint64 id = 5; id < 44; ++id)
            document.items.append(item(id, CDDItem::Kind::slide));
        document.items.append(item(50, CDDItem::Kind::section, "Later"));
        QCOMPARE(ShowView::slidePosition(document, now), std::optional<QString>(expected));
    }

    void slidePositionWithoutSlides()
    {
        CDDDocument sections;
        sections.items = {item(1, CDDItem::Kind::section, "Opening")};
        // A document without slides gives no text at all, not "0 slides", even when the live row
        // exists.
        QCOMPARE(ShowView::slidePosition(sections, 1), std::nullopt);
        QCOMPARE(ShowView::slidePosition(std::nullopt, 1), std::nullopt);
    }

    void openingACDDFromTheMenu()
    {
        loadStacks();
        makeView();
        // The fake panel hands this path back as the user's choice, so no real file dialog opens.
        m_panels.openAnswer = fixture("Gala CDD.csv");
        chooseMenuEntry(*m_view, QStringLiteral("Open CDD File…"));
        QCOMPARE(m_panels.openPanels, 1);
        QCOMPARE(m_panels.lastOpenPanel.title,
                 QStringLiteral("Choose the CDD (downloaded from Google Sheets as .xlsx or .csv)"));
        QVERIFY(m_model->document());
        QVERIFY(!m_view->fileProblem());
        QVERIFY(m_view->sourceLine()->isVisible());
        QCOMPARE(m_view->sourceLabel()->text(), m_model->document()->sourceName);
        QCOMPARE(m_view->sourceLabel()->textFormat(), Qt::PlainText);
        QVERIFY(m_view->sourceLine()->toolTip().startsWith(QStringLiteral("Updated ")));
        QVERIFY(m_view->positionLabel()->isVisible());
        QVERIFY(m_view->positionLabel()->text().endsWith(QStringLiteral(" slides")));

        // The live cue's row shows in the position text.
        const CDDDocument shown = *m_model->document();
        // The keys of cueRows() are cue indexes. Asking an empty map for its first key is not
        // allowed, so this step is skipped when no cue matched a row.
        if (!m_model->cueRows().isEmpty()) {
            m_hub->setSelectedCueIndex(m_model->cueRows().firstKey());
            QVERIFY(m_view->positionLabel()->text().contains(QStringLiteral("slide ")));
        }

        // A file without a CDD tab: the banner names it and the CDD stays.
        m_panels.openAnswer = fixture("No header.xlsx");
        chooseMenuEntry(*m_view, QStringLiteral("Open CDD File…"));
        QVERIFY(m_view->fileProblem());
        QCOMPARE(m_view->fileProblem(),
                 std::optional<QString>(QStringLiteral(
                     "“No header.xlsx” has no tab laid out like a CDD (a header row with "
                     "Section and Slides).")));
        QVERIFY(m_view->problemBanner()->isVisible());
        QCOMPARE(m_view->problemLabel()->text(), *m_view->fileProblem());
        QCOMPARE(m_view->problemLabel()->textFormat(), Qt::PlainText);
        // The copy taken before the failed open is compared whole, so a partly replaced document
        // would be noticed too.
        QCOMPARE(m_model->document(), std::optional<CDDDocument>(shown));

        // A file holding more text than any CDD: named in the banner too, and the CDD stays.
        QTemporaryDir huge;
        QFile csv(huge.filePath(QStringLiteral("Huge.csv")));
        QVERIFY(csv.open(QIODevice::WriteOnly));
        // The header has the Section and Slides columns that the previous file lacked, so the size
        // is the one reason left to refuse this file.
        csv.write("Section,Slides,Talk Track\n");
        // Nine rows of one million characters each put the file a little above nine million, which
        // is over the limit.
        for (int r = 0; r < 9; ++r)
            csv.write("Row,Slide," + QByteArray(1'000'000, 'w') + "\n");
        // Closing writes out what is still buffered; the view then opens the file by name and sees
        // all of it.
        csv.close();
        m_panels.openAnswer = csv.fileName();
        chooseMenuEntry(*m_view, QStringLiteral("Open CDD File…"));
        QCOMPARE(m_view->fileProblem(),
                 std::optional<QString>(QStringLiteral(
                     "“Huge.csv” holds far more text than any CDD, so it was not opened.")));
        QVERIFY(m_view->problemBanner()->isVisible());
        QCOMPARE(m_view->problemLabel()->text(), *m_view->fileProblem());
        QCOMPARE(m_model->document(), std::optional<CDDDocument>(shown));

        // Cancelling keeps the problem; the next good open clears it.
        m_panels.openAnswer.reset();
        // An empty answer stands for a cancelled panel. It is neither a success nor a new failure,
        // so the message about Huge.csv has to stay.
        chooseMenuEntry(*m_view, QStringLiteral("Open CDD File…"));
        QVERIFY(m_view->problemBanner()->isVisible());
        m_panels.openAnswer = fixture("Gala CDD.xlsx");
        chooseMenuEntry(*m_view, QStringLiteral("Open CDD File…"));
        QVERIFY(!m_view->fileProblem());
        QVERIFY(!m_view->problemBanner()->isVisible());
    }

    void bannerShowsTheFileProblemFirst()
    {
        loadStacks();
        makeView();
        // A CSV file is not a Word file, so adding it as a script makes the model record a script
        // problem, with no file problem involved.
        m_model->addScripts({fixture("Gala CDD.csv")}, {});
        QVERIFY(m_model->scriptProblem());
        QVERIFY(m_view->problemBanner()->isVisible());
        QCOMPARE(m_view->problemLabel()->text(), *m_model->scriptProblem());
        // The file problem covers the script problem but does not erase it; clearing it two lines
        // below brings the script message back. The tags in the text must come out unchanged.
        m_view->setFileProblem(QStringLiteral("<b>broken</b> file"));
        QCOMPARE(m_view->problemLabel()->text(), QStringLiteral("<b>broken</b> file"));
        m_view->setFileProblem(std::nullopt);
        QCOMPARE(m_view->problemLabel()->text(), *m_model->scriptProblem());
    }

    void deckLineAndReview()
    {
        loadStacks();
        makeView();
        m_panels.openAnswer = fixture("Gala CDD.csv");
        chooseMenuEntry(*m_view, QStringLiteral("Open CDD File…"));
        QVERIFY(m_model->document());
        QVERIFY(!m_view->deckLine()->isVisible());
        // A plain label can stand in for the real review, since the test looks just at when the
        // view shows it and when it hides it.
        auto *review = new QLabel(QStringLiteral("review"));
        m_view->setDeckReview(review);

        // Three slides, the first one kept for the first slide row.
        QTemporaryDir slides;
        // The number is padded to three digits, so the files are slide-001.jpg to slide-003.jpg.
        // The loop bound has to agree with slideCount below.
        for (int slide = 1; slide <= 3; ++slide) {
            QImage picture(16, 9, QImage::Format_RGB32);
            picture.fill(Qt::darkGray);
            QVERIFY(picture.save(slides.filePath(
                QStringLiteral("slide-%1.jpg").arg(slide, 3, 10, QLatin1Char('0')))));
        }
        DeckImport import;
        import.deckName = QStringLiteral("Keynote <v2>");
        import.folder = slides.path();
        import.slideCount = 3;
        // One proposal is added per row in document order, so a row's index is also the index of
        // its proposal. The next statement relies on that to give slide 1 to the first slide row.
        // Slides 2 and 3 stay unplaced, which is the "2 not in the CDD" expected later.
        for (const CDDItem &row : m_model->document()->items)
            import.proposals.append({row.id, std::nullopt, DeckMatcher::Confidence::none});
        import
            .proposals[m_model->document()->items.indexOf(
                m_model->document()->slideItems().constFirst())]
            .slide
            = 1;
        m_model->setDeckImport(import);
        QVERIFY(m_view->isShowingDeckReview());
        QVERIFY(review->isVisible());
        QVERIFY(!m_view->problemBanner()->isVisible());

        // Keeping the import turns it into the deck. The review gives way, and the deck line
        // appears for the first time.
        m_model->keepDeckImport(import);
        QVERIFY(m_model->deck());
        QVERIFY(!m_view->isShowingDeckReview());
        QVERIFY(m_view->deckLine()->isVisible());
        QCOMPARE(m_view->deckLabel()->text(),
                 QStringLiteral("Slides from Keynote <v2> · 2 not in the CDD"));
        // The deck name contains "<v2>", which rich text would take for a tag and drop from the
        // line.
        QCOMPARE(m_view->deckLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(m_view->deckLabel()->palette().color(QPalette::WindowText),
                 ShowViewPalette::yellow());
        QVERIFY(m_view->deckLine()->toolTip().startsWith(QStringLiteral("Brought in ")));
    }

    void displaysInTheMenu()
    {
        loadStacks();
        makeView();
        QSignalSpy chosen(m_view.get(), &ShowView::screenChosen);
        // The list is read when the menu opens.
        m_screens.list.append({QStringLiteral("Studio"), QRect(3840, 0, 1280, 800)});
        // A single ampersand in a menu text marks a shortcut letter, so the display's name appears
        // with it doubled.
        chooseMenuEntry(*m_view, QStringLiteral("Projector && Wall"));
        QCOMPARE(chosen.count(), 1);
        // The signal's second argument is the display's index in the screen list. It tells the two
        // displays named "Studio" apart, which the name cannot.
        QCOMPARE(chosen.at(0).at(1).toInt(), 1);
        chooseMenuEntry(*m_view, QStringLiteral("Studio"));
        QCOMPARE(chosen.count(), 2);
        // Two entries read "Studio", at index 0 and index 2. The helper clicks the first, so 0 is
        // expected.
        QCOMPARE(chosen.at(1).at(1).toInt(), 0);
        const QList<QAction *> actions = m_view->optionsMenu()->actions();
        QStringList texts;
        // Separators are marked with a bar followed by their own text. A title built as a
        // separator would therefore read "|Show on Display" and fail the comparison.
        for (QAction *action : actions)
            texts.append(action->isSeparator() ? QStringLiteral("|") + action->text()
                                               : action->text());
        QCOMPARE(texts,
                 QStringList({QStringLiteral("Open CDD File…"), QStringLiteral("|"),
                              QStringLiteral("Show on Display"), QStringLiteral("Studio"),
                              QStringLiteral("Projector && Wall"), QStringLiteral("Studio")}));
        // The title is no entry to choose.
        QVERIFY(!actions.at(2)->isEnabled());
        QCOMPARE(m_view->optionsButton()->toolTip(),
                 QStringLiteral("Reload, open a CDD file, bring in the latest slide deck, or "
                                "move Show View to another display"));
    }

    // Between "Open CDD File…" and the displays the open menu draws one rule, not the divider
    // and a line of the title's own.
    void optionsMenuDrawsOneRule()
    {
        loadStacks();
        makeView();
        QImage shown;
        QRect between;
        // Measuring and grabbing happen while the menu is open, from a timer queued before the
        // click, as in chooseMenuEntry(). The results go to the locals above, which outlive the
        // menu.
        QTimer::singleShot(0, [&]() {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            const QList<QAction *> actions = menu->actions();
            const QRect open = menu->actionGeometry(actions.constFirst());
            // Index 3 is the first display, after the open entry, the divider and the title.
            const QRect display = menu->actionGeometry(actions.at(3));
            between
                = QRect(QPoint(0, open.bottom() + 1), QPoint(menu->width() - 1, display.top() - 1));
            shown = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
            menu->close();
        });
        QTest::mouseClick(m_view->optionsButton(), Qt::LeftButton);
        // Both stay empty if the timer found no menu, so the pixel reads below start from a real
        // picture and a strip with some height.
        QVERIFY(!shown.isNull() && between.height() > 0);

        // A rule is a run of lines that differ from the menu's fill across the right quarter of
        // the menu, where the title's text does not reach.
        const QRgb fill = shown.pixel(shown.width() - 3, between.top());
        const int left = shown.width() * 3 / 4;
        const int right = shown.width() - 8;
        int rules = 0;
        bool inRule = false;
        for (int y = between.top(); y <= between.bottom(); ++y) {
            int differing = 0;
            for (int x = left; x < right; ++x)
                differing += qGray(shown.pixel(x, y)) != qGray(fill) ? 1 : 0;
            // More than three quarters of the sampled pixels must differ. In a menu 200 wide, x
            // runs from 150 to 191, which is 42 pixels, and at least 32 have to differ.
            const bool rule = differing > (right - left) * 3 / 4;
            // A rule is counted on its first line and not again until a plain line has come
            // between, so one drawn two pixels thick still counts once.
            rules += rule && !inRule ? 1 : 0;
            inRule = rule;
        }
        QCOMPARE(rules, 1);
    }

    void slideColumnHandle()
    {
        loadStacks();
        makeView();
        const QString key = QStringLiteral("showView.slideFraction");
        QCOMPARE(m_view->slideFraction(), 0.36);
        QSignalSpy changed(m_view.get(), &ShowView::slideFractionChanged);

        // Far to the left: held at 140 points of the 1135 usable.
        m_view->dragSlideColumn(-1000, 1200);
        QCOMPARE(m_defaults->doubleValue(key), std::optional<double>(140.0 / 1135.0));
        // Later moves of the same drag start from the share the drag began with.
        m_view->dragSlideColumn(100, 1200);
        // The expected 508.6 points are the 408.6 from the start plus 100. Adding to the held 140
        // would give 240, so distances count from the start of the drag, not from the last move.
        QCOMPARE(*m_defaults->doubleValue(key), (0.36 * 1135 + 100) / 1135);
        // Far to the right: the text column keeps 260 points.
        m_view->dragSlideColumn(5000, 1200);
        QCOMPARE(*m_defaults->doubleValue(key), 875.0 / 1135.0);
        m_view->endSlideColumnDrag();
        // Ending the drag forgets the starting share; otherwise the next drag would be measured
        // from this old one.
        QVERIFY(!m_view->dragStartFraction());
        // No usable width: nothing changes.
        const int before = changed.count();
        m_view->dragSlideColumn(50, 60);
        QCOMPARE(changed.count(), before);
        QVERIFY(!m_view->dragStartFraction());

        // Through the real handle: drag, then double-click back to 0.36.
        ColumnDragHandle handle;
        // The handle reports a distance and knows no width, so the lambda supplies the same 1200
        // as the direct calls above.
        connect(&handle, &ColumnDragHandle::dragged, m_view.get(),
                [this](qreal dx) { m_view->dragSlideColumn(dx, 1200); });
        connect(&handle, &ColumnDragHandle::dragEnded, m_view.get(), &ShowView::endSlideColumnDrag);
        connect(&handle, &ColumnDragHandle::resetRequested, m_view.get(),
                &ShowView::resetSlideFraction);
        handle.resize(24, 26);
        handle.show();
        QVERIFY(QTest::qWaitForWindowExposed(&handle));
        QTest::mousePress(&handle, Qt::LeftButton, Qt::NoModifier, QPoint(12, 13));
        QTest::mouseMove(&handle, QPoint(-40, 13));
        QTest::mouseRelease(&handle, Qt::LeftButton, Qt::NoModifier, QPoint(-40, 13));
        // The pointer went from x = 12 to x = -40, a distance of -52. The column was at 875
        // points, so it ends at 823 of 1135, about 0.725.
        QVERIFY(qAbs(m_view->slideFraction() - (875.0 - 52) / 1135.0) < 1e-9);
        QVERIFY(!m_view->dragStartFraction());
        QTest::mouseDClick(&handle, Qt::LeftButton, Qt::NoModifier, QPoint(12, 13));
        // The reset stores 0.36 as a value; the key is not simply removed.
        QCOMPARE(m_defaults->doubleValue(key), std::optional<double>(0.36));
    }

    void scriptsButtonToggles()
    {
        loadStacks();
        makeView();
        QSignalSpy toggled(m_view.get(), &ShowView::showScriptsChanged);
        QTest::mouseClick(m_view->scriptsButton(), Qt::LeftButton);
        QVERIFY(m_view->showScripts());
        QTest::mouseClick(m_view->scriptsButton(), Qt::LeftButton);
        QVERIFY(!m_view->showScripts());
        // One signal per click: a click that set the state twice would raise the count.
        QCOMPARE(toggled.count(), 2);
    }

    void columnSeam()
    {
        loadStacks();
        makeView();
        auto *column = new QLabel(QStringLiteral("rows"));
        m_view->setCDDColumn(column);
        QCOMPARE(m_view->cddColumn(), column);
        // The label was made without a parent, so this shows that the view took it into its own
        // widget tree.
        QVERIFY(m_view->isAncestorOf(column));
        QVERIFY(column->isVisible());
        QVERIFY(!m_view->isShowingDeckReview());
    }
};

// Widgets need a QApplication, which this macro creates. The moc file is included below because
// the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestShowView)
#include "tst_ShowView.moc"
