#include "StackFixtures.h"
#include "editing/PanelHeader.h"
#include "exchange/CSVExportSheetInline.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

namespace {

// Five stacks of 1 to 5 cues; the third has no columns.
QList<CueStack> fiveStacks()
{
    QList<CueStack> stacks;
    for (int i = 0; i < 5; ++i) {
        QList<QStringList> rows;
        for (int c = 0; c <= i; ++c)
            rows.append({QString::number(c + 1)});
        stacks.append(makeStack(i == 2 ? QStringList {} : QStringList {"#", "Description"}, rows,
                                {}, {}, QStringLiteral("Stack %1").arg(i + 1)));
    }
    return stacks;
}

QSet<int> allOf(int count)
{
    QSet<int> all;
    for (int i = 0; i < count; ++i)
        all.insert(i);
    return all;
}

} // namespace

class tst_CSVExportSheetInline : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<CSVExportSheetInline> m_sheet;
    QSet<int> m_binding; // the caller's selection
    int m_exported = 0;
    int m_cancelled = 0;

    CSVExportSheetInline *make(const QList<CueStack> &stacks, const QSet<int> &selected)
    {
        m_binding = selected;
        m_exported = 0;
        m_cancelled = 0;
        m_sheet = std::make_unique<CSVExportSheetInline>(
            selected, stacks, QStringLiteral("Show <b>One</b>"), [this] { ++m_exported; },
            [this] { ++m_cancelled; });
        connect(m_sheet.get(), &CSVExportSheetInline::selectedIndicesEdited, this,
                [this](const QSet<int> &indices) { m_binding = indices; });
        m_sheet->show();
        if (!QTest::qWaitForWindowExposed(m_sheet.get()))
            qWarning("sheet not exposed");
        return m_sheet.get();
    }
    template<typename T> T *one(const char *name) const
    {
        T *found = m_sheet->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no %s", name);
        return found;
    }
    QList<QCheckBox *> boxes() const
    {
        return m_sheet->findChildren<QCheckBox *>(QStringLiteral("stackCheckBox"));
    }
    // On its tick box: the row is wider than the box and its name.
    static void clickBox(QCheckBox *box)
    {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    }
    QPushButton *exportButton() const { return one<QPushButton>("exportButton"); }

private Q_SLOTS:
    void cleanup() { m_sheet.reset(); }

    void states_data()
    {
        QTest::addColumn<QList<CueStack>>("stacks");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<bool>("oneStackGuidance");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<bool>("selectNone");
        QTest::newRow("all five") << fiveStacks() << QList<int> {0, 1, 2, 3, 4}
                                  << "Export All 5 Stacks…"
                                  << "5 of 5 stacks · 15 cues" << false << false << true;
        QTest::newRow("one of five") << fiveStacks() << QList<int> {3} << "Export 1 Stack…"
                                     << "1 of 5 stacks · 4 cues" << true << true << true;
        QTest::newRow("two of five") << fiveStacks() << QList<int> {0, 4} << "Export 2 Stacks…"
                                     << "2 of 5 stacks · 6 cues" << false << true << true;
        QTest::newRow("nothing") << fiveStacks() << QList<int> {} << "Export…"
                                 << "Choose at least one stack." << false << true << false;
        QTest::newRow("single stack chosen")
            << QList<CueStack> {fiveStacks().at(1)} << QList<int> {0} << "Export 1 Stack…"
            << "1 of 1 stacks · 2 cues" << true << false << true;
        QTest::newRow("index beyond the stacks counts, adds no cues")
            << fiveStacks() << QList<int> {0, 9} << "Export 2 Stacks…"
            << "2 of 5 stacks · 1 cues" << false << true << true;
    }

    void states()
    {
        QFETCH(QList<CueStack>, stacks);
        QFETCH(QList<int>, selected);
        QFETCH(QString, button);
        QFETCH(QString, summary);
        QFETCH(bool, oneStackGuidance);
        QFETCH(bool, selectAll);
        QFETCH(bool, selectNone);
        make(stacks, QSet<int>(selected.cbegin(), selected.cend()));
        QCOMPARE(exportButton()->text(), button);
        QCOMPARE(exportButton()->isEnabled(), !selected.isEmpty());
        QCOMPARE(one<QLabel>("summaryLabel")->text(), summary);
        QCOMPARE(one<QLabel>("guidanceLabel")->text(),
                 oneStackGuidance
                     ? QString("One stack makes a simple CSV you can import into another show.")
                     : QString("Several stacks go into one file, one after another, and import "
                               "back as separate stacks."));
        QCOMPARE(one<QPushButton>("selectAllButton")->isEnabled(), selectAll);
        QCOMPARE(one<QPushButton>("selectNoneButton")->isEnabled(), selectNone);
    }

    void rowsShowNamesAndCaptions()
    {
        QList<CueStack> stacks = fiveStacks();
        stacks[0].name = QStringLiteral("<b>Main</b>");
        stacks[1].name = QStringLiteral("Close & Walk-Out");
        make(stacks, allOf(5));
        QCOMPARE(boxes().size(), 5);
        QCOMPARE(boxes().at(0)->text(), "<b>Main</b>");
        QCOMPARE(boxes().at(1)->text(), "Close && Walk-Out"); // shown with its "&", no mnemonic
        const QList<QLabel *> captions
            = m_sheet->findChildren<QLabel *>(QStringLiteral("stackCaption"));
        QCOMPARE(captions.at(0)->text(), "1 cues · #, Description");
        QCOMPARE(captions.at(2)->text(), "3 cues · ");
        QCOMPARE(captions.at(0)->textFormat(), Qt::PlainText);
        auto *header = m_sheet->findChild<PanelHeader *>();
        QVERIFY(header);
        QCOMPARE(header->title(), "Export CSV");
        QCOMPARE(header->systemImage(), "tablecells");
        QCOMPARE(header->subtitle(),
                 "Save cue stacks from “Show <b>One</b>” as a spreadsheet file "
                 "for Numbers, Excel or Google Sheets.");
    }

    void checklistWritesTheWholeSetBack()
    {
        make(fiveStacks(), allOf(5));
        QSignalSpy edits(m_sheet.get(), &CSVExportSheetInline::selectedIndicesEdited);
        clickBox(boxes().at(1));
        QCOMPARE(m_binding, (QSet<int> {0, 2, 3, 4}));
        QCOMPARE(exportButton()->text(), "Export 4 Stacks…");
        QTest::mouseClick(one<QPushButton>("selectNoneButton"), Qt::LeftButton);
        QCOMPARE(m_binding, QSet<int> {});
        QVERIFY(!exportButton()->isEnabled());
        clickBox(boxes().at(4));
        QCOMPARE(m_binding, QSet<int> {4});
        QTest::mouseClick(one<QPushButton>("selectAllButton"), Qt::LeftButton);
        QCOMPARE(m_binding, allOf(5));
        QCOMPARE(edits.size(), 4);
        // The caller's own change shows and is not echoed back.
        m_sheet->setSelectedIndices({2});
        QVERIFY(boxes().at(2)->isChecked());
        QVERIFY(!boxes().at(0)->isChecked());
        QCOMPARE(edits.size(), 4);
    }

    void returnExportsEscapeCancels()
    {
        make(fiveStacks(), {0});
        QTest::keyClick(m_sheet.get(), Qt::Key_Return);
        QCOMPARE(m_exported, 1);
        QCOMPARE(m_cancelled, 0);
        QVERIFY(m_sheet->isVisible()); // the caller closes it

        make(fiveStacks(), {0});
        QTest::keyClick(m_sheet.get(), Qt::Key_Escape);
        QCOMPARE(m_cancelled, 1);
        QCOMPARE(m_exported, 0);

        make(fiveStacks(), {0});
        QTest::mouseClick(one<QPushButton>("cancelButton"), Qt::LeftButton);
        QCOMPARE(m_cancelled, 1);
    }

    void nothingChosenDoesNotExport()
    {
        make(fiveStacks(), {});
        QTest::keyClick(m_sheet.get(), Qt::Key_Return);
        QTest::mouseClick(exportButton(), Qt::LeftButton);
        QCOMPARE(m_exported, 0);
    }
};

QTEST_MAIN(tst_CSVExportSheetInline)
#include "tst_CSVExportSheetInline.moc"
