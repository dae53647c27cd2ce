#include "StackFixtures.h"
#include "exchange/CSVChoiceButton.h"
#include "exchange/CSVImportSheet.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

CueCSVImportResult threeStacks()
{
    CueCSVImportResult result;
    result.stacks
        = {makeStack({"#", "Description"}, {{"1", "Walk-in"}, {"2", "Speech"}}, {}, {}, "Main"),
           makeStack({"#"}, {{"1"}}, {}, {}, "Encore"),
           makeStack({}, {{}, {}}, {}, {"0:30", "1:00"}, "Timers")};
    return result;
}

} // namespace

class tst_CSVImportSheet : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<CSVImportSheet> m_sheet;
    QList<CSVImportAction> m_imported;
    int m_cancelled = 0;

    CSVImportSheet *make(const CueCSVImportResult &result, bool canMerge = true,
                         const QString &selected = QString())
    {
        m_imported.clear();
        m_cancelled = 0;
        m_sheet = std::make_unique<CSVImportSheet>(
            QStringLiteral("cues.csv"), result, canMerge ? QStringLiteral("Act <b>1</b>") : "None",
            canMerge, [this](const CSVImportAction &action) { m_imported.append(action); },
            [this] { ++m_cancelled; }, CSVImportMode::importOneStack,
            selected.isEmpty() && !result.stacks.isEmpty() ? result.stacks.first().name : selected,
            380);
        m_sheet->show();
        if (!QTest::qWaitForWindowExposed(m_sheet.get()))
            qWarning("sheet not exposed");
        return m_sheet.get();
    }

    template<typename T> QList<T *> all(const QString &name) const
    {
        return m_sheet->findChildren<T *>(name);
    }
    template<typename T> T *one(const QString &name) const
    {
        T *found = m_sheet->findChild<T *>(name);
        if (!found)
            qFatal("no %s", qPrintable(name));
        return found;
    }
    QString text(const QString &name) const { return one<QLabel>(name)->text(); }
    CSVChoiceButton *option(CSVImportMode mode) const
    {
        for (CSVChoiceButton *button : all<CSVChoiceButton>(QStringLiteral("modeOption"))) {
            if (button->property("importMode").toString() == CSVImportModes::rawValue(mode))
                return button;
        }
        return nullptr;
    }
    CSVChoiceButton *entry(const QString &name) const
    {
        for (CSVChoiceButton *button : all<CSVChoiceButton>(QStringLiteral("stackEntry"))) {
            if (button->accessibleName() == name)
                return button;
        }
        return nullptr;
    }
    QPushButton *confirmButton() const { return one<QPushButton>(QStringLiteral("confirmButton")); }

private Q_SLOTS:
    void cleanup() { m_sheet.reset(); }

    void oneStackFile()
    {
        CueCSVImportResult result;
        result.stacks = {makeStack({"#"}, {{"1"}}, {}, {}, "Intro")};
        make(result);
        QCOMPARE(entry("Intro")->symbolName(), "checkmark.circle.fill");
        QCOMPARE(text("previewName"), "Intro");
        QCOMPARE(confirmButton()->text(), "Import \"Intro\"");
        QVERIFY(confirmButton()->isDefault());
        QTest::mouseClick(option(CSVImportMode::addStacks), Qt::LeftButton);
        QCOMPARE(m_sheet->mode(), CSVImportMode::addStacks);
        QCOMPARE(confirmButton()->text(), "Add Stack");
        QCOMPARE(text("sourceNameLabel"), "cues.csv");
    }

    void confirmButtonShowsTheNameAsTyped()
    {
        CueCSVImportResult result;
        result.stacks = {makeStack({"#"}, {{"1"}}, {}, {}, "Close & Walk-Out")};
        make(result);
        QCOMPARE(m_sheet->confirmTitle(), "Import \"Close & Walk-Out\"");
        QCOMPARE(confirmButton()->text(), "Import \"Close && Walk-Out\"");
        QCOMPARE(one<QLabel>("previewName")->text(), "Close & Walk-Out");
    }

    void summaryAndList()
    {
        make(threeStacks());
        QCOMPARE(text("summaryStackCount"), "3");
        QCOMPARE(text("summaryCueCount"), "5");
        QCOMPARE(text("summaryCurrentStack"), "Act <b>1</b>");
        QCOMPARE(one<QLabel>("summaryCurrentStack")->textFormat(), Qt::PlainText);
        QStringList counts;
        for (QLabel *label : all<QLabel>("entryCueCount"))
            counts.append(label->text());
        QCOMPARE(counts, (QStringList {"2 cues", "1 cue", "2 cues"}));
        QStringList columns;
        for (QLabel *label : all<QLabel>("entryColumns"))
            columns.append(label->text());
        QCOMPARE(columns, (QStringList {"#, Description", "#"})); // none for "Timers"
    }

    void modesChangeTheTexts_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("explanation");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("confirm");
        QTest::newRow("one") << int(CSVImportMode::importOneStack)
                             << "Choose one stack from the CSV and add it to the current document."
                             << "Click a stack to import it"
                             << "This stack will be added as its own cue stack."
                             << "Import \"Main\"";
        QTest::newRow("add") << int(CSVImportMode::addStacks)
                             << "Every stack shown on the right will be added to the current "
                                "document."
                             << "Preview all stacks being added"
                             << "This is a preview only. Add All Stacks imports the full CSV."
                             << "Add 3 Stacks";
        QTest::newRow("replace") << int(CSVImportMode::replaceAll)
                                 << "Every stack shown on the right will replace the current "
                                    "document."
                                 << "Preview all stacks replacing the document"
                                 << "This is a preview only. Replace All Stacks imports the full "
                                    "CSV."
                                 << "Replace All Stacks";
        QTest::newRow("merge") << int(CSVImportMode::mergeIntoSelected)
                               << "Select one imported stack to append its cues into \"Act "
                                  "<b>1</b>\"."
                               << "Click a stack to merge from"
                               << "The cues from this stack will be appended to \"Act <b>1</b>\"."
                               << "Merge Cues";
    }

    void modesChangeTheTexts()
    {
        QFETCH(int, mode);
        QFETCH(QString, explanation);
        QFETCH(QString, caption);
        QFETCH(QString, note);
        QFETCH(QString, confirm);
        make(threeStacks());
        QTest::mouseClick(option(CSVImportMode(mode)), Qt::LeftButton);
        QCOMPARE(int(m_sheet->mode()), mode);
        QCOMPARE(option(CSVImportMode(mode))->symbolName(), "largecircle.fill.circle");
        QCOMPARE(text("explanationLabel"), explanation);
        QCOMPARE(text("listCaption"), caption);
        QCOMPARE(text("previewNote"), note);
        QCOMPARE(confirmButton()->text(), confirm);
    }

    void choosingAStackChangesThePreviewOnly()
    {
        make(threeStacks());
        QTest::mouseClick(option(CSVImportMode::addStacks), Qt::LeftButton);
        QTest::mouseClick(entry("Encore"), Qt::LeftButton);
        QCOMPARE(m_sheet->selectedStackName(), "Encore");
        QCOMPARE(text("previewName"), "Encore");
        QCOMPARE(entry("Encore")->symbolName(), "checkmark.circle.fill");
        QCOMPARE(entry("Main")->symbolName(), "circle");
        QCOMPARE(confirmButton()->text(), "Add 3 Stacks");
        QCOMPARE(m_sheet->mode(), CSVImportMode::addStacks);
    }

    void previewOfAStackWithoutText()
    {
        make(threeStacks());
        QTest::mouseClick(entry("Timers"), Qt::LeftButton);
        QCOMPARE(text("previewCueCount"), "2");
        QCOMPARE(text("previewColumnCount"), "0");
        QCOMPARE(text("previewColumns"), "No columns");
        QCOMPARE(text("previewFirstCue"), "Empty cue");
        QTest::mouseClick(entry("Main"), Qt::LeftButton);
        QCOMPARE(text("previewColumns"), "#, Description");
        QCOMPARE(text("previewFirstCue"), "1");
    }

    void withoutASelectedStackMergeIsNotOffered()
    {
        make(threeStacks(), false);
        QCOMPARE(all<CSVChoiceButton>("modeOption").size(), 3);
        QVERIFY(!option(CSVImportMode::mergeIntoSelected));
        QVERIFY(!m_sheet->findChild<QLabel *>("summaryCurrentStack"));
        m_sheet->setMode(CSVImportMode::mergeIntoSelected);
        QCOMPARE(m_sheet->mode(), CSVImportMode::importOneStack);
    }

    void warnings_data()
    {
        QTest::addColumn<QStringList>("warnings");
        QTest::newRow("none") << QStringList {};
        QTest::newRow("timer") << QStringList {"No \"Timer\" column."};
        QTest::newRow("both") << QStringList {"No \"Timer\" column.", "No <i>strike</i> column."};
    }

    void warnings()
    {
        QFETCH(QStringList, warnings);
        CueCSVImportResult result = threeStacks();
        result.warnings = warnings;
        make(result);
        QCOMPARE(bool(m_sheet->findChild<QWidget *>("warningsBox")), !warnings.isEmpty());
        QStringList shown;
        for (QLabel *label : all<QLabel>("warningLabel")) {
            QCOMPARE(label->textFormat(), Qt::PlainText);
            shown.append(label->text());
        }
        QCOMPARE(shown, warnings);
    }

    void returnConfirmsTheCurrentMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<CSVImportAction>("action");
        QTest::newRow("one") << int(CSVImportMode::importOneStack)
                             << CSVImportAction {CSVImportAction::ImportOneStack {"Encore"}};
        QTest::newRow("add") << int(CSVImportMode::addStacks)
                             << CSVImportAction {CSVImportAction::AddStacks {}};
        QTest::newRow("replace") << int(CSVImportMode::replaceAll)
                                 << CSVImportAction {CSVImportAction::ReplaceAll {}};
        QTest::newRow("merge") << int(CSVImportMode::mergeIntoSelected)
                               << CSVImportAction {CSVImportAction::MergeIntoSelected {"Encore"}};
    }

    void returnConfirmsTheCurrentMode()
    {
        QFETCH(int, mode);
        QFETCH(CSVImportAction, action);
        make(threeStacks());
        QTest::mouseClick(option(CSVImportMode(mode)), Qt::LeftButton);
        QTest::mouseClick(entry("Encore"), Qt::LeftButton);
        QTest::keyClick(m_sheet.get(), Qt::Key_Return);
        QCOMPARE(m_imported, QList<CSVImportAction> {action});
        QTest::keyClick(m_sheet.get(), Qt::Key_Return);
        QCOMPARE(m_imported.size(), 1); // once
        QCOMPARE(m_cancelled, 0);
    }

    void actionCarriesTheChosenNameUnchanged()
    {
        // A name that no imported stack has: the preview falls back to the first stack, the
        // button to "Import Stack", and the request names what the sheet was given.
        make(threeStacks(), true, QStringLiteral("Gone"));
        QCOMPARE(text("previewName"), "Main");
        QCOMPARE(confirmButton()->text(), "Import Stack");
        QTest::mouseClick(confirmButton(), Qt::LeftButton);
        QCOMPARE(
            m_imported,
            QList<CSVImportAction> {CSVImportAction {CSVImportAction::ImportOneStack {"Gone"}}});
    }

    void noStacksDisablesConfirm()
    {
        make(CueCSVImportResult {});
        QVERIFY(!confirmButton()->isEnabled());
        QCOMPARE(text("noStackLabel"), "No stack available.");
        QTest::keyClick(m_sheet.get(), Qt::Key_Return);
        QVERIFY(m_imported.isEmpty());
    }

    void cancelWays_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Escape") << "escape";
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("close button") << "close";
    }

    void cancelWays()
    {
        QFETCH(QString, way);
        make(threeStacks());
        if (way == "escape")
            QTest::keyClick(m_sheet.get(), Qt::Key_Escape);
        else if (way == "cancel")
            QTest::mouseClick(one<QPushButton>("cancelButton"), Qt::LeftButton);
        else
            QTest::mouseClick(one<QToolButton>("closeButton"), Qt::LeftButton);
        QCOMPARE(m_cancelled, 1);
        QVERIFY(m_imported.isEmpty());
        // The caller closes the sheet.
        QVERIFY(m_sheet->isVisible());
        m_sheet->dismiss();
        QVERIFY(!m_sheet->isVisible());
        QCOMPARE(m_cancelled, 1);
    }
};

QTEST_MAIN(tst_CSVImportSheet)
#include "tst_CSVImportSheet.moc"
