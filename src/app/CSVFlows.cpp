/*
 * Moves cue stacks between CSV files and the open document, in two steps each way with a sheet in
 * between. Import reads and parses a file, leaves the result pending on ContentView and raises the
 * import sheet; applyCSVImport() later changes the stacks. Export ticks every stack and raises the
 * export sheet; showCSVExportPanel() later turns the ticked indices into stacks, asks for a path
 * and writes. The document's stacks stay untouched until applyCSVImport().
 */
#include "app/CSVFlows.h"

#include "app/ContentView.h"
#include "app/MainWindowPresenter.h"
#include "document/DocumentController.h"
#include "editing/CueEditorController.h"
#include "exchange/CSVExportFileName.h"
#include "exchange/CSVImportChange.h"
#include "exchange/CueCSV.h"
#include "model/DataSyncManager.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>

namespace {

void printLine(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

} // namespace

// The content view is also the QObject parent, which deletes this object along with itself, so the
// stored reference stays valid.
CSVFlows::CSVFlows(ContentView &content) : QObject(&content), m_content(content) { }

QStringList CSVFlows::nameFilters()
{
    return {QStringLiteral("Comma-Separated Values (*.csv *.CSV)")};
}

void CSVFlows::showModalAlert(const QString &title, const QString &message)
{
    const DocumentPresenter::Alert alert {
        title, message, {{QStringLiteral("OK"), DocumentPresenter::ButtonRole::Accept}}};
    // The presenter can be null; the message box then goes to the content view's own window, so
    // the alert is still shown.
    if (MainWindowPresenter *presenter = m_content.presenter())
        presenter->runAlert(alert);
    else
        MainWindowPresenter::runMessageBox(m_content.window(), alert);
}

// --- Import

void CSVFlows::importCSV()
{
    MainWindowPresenter *presenter = m_content.presenter();
    if (!presenter)
        return;
    OpenPanel panel;
    panel.nameFilters = nameFilters();
    readCSVFile(presenter->chooseFileToOpen(panel));
}

void CSVFlows::readCSVFile(const std::optional<QString> &path)
{
    if (!path || path->isEmpty())
        return;
    QFile file(*path);
    QByteArray bytes;
    QString failure;
    if (!file.open(QIODevice::ReadOnly))
        failure = file.errorString();
    else {
        bytes = file.readAll();
        // readAll() returns what it got even when reading fails partway, so the error state is
        // checked too; otherwise a truncated file could be imported as complete.
        if (file.error() != QFileDevice::NoError)
            failure = file.errorString();
    }
    if (!failure.isEmpty()) {
        showModalAlert(QStringLiteral("Could not read CSV file"), failure);
        return;
    }
    loadCSVData(bytes, QFileInfo(*path).fileName());
}

void CSVFlows::loadCSVData(const QByteArray &bytes, const QString &sourceName)
{
    const auto read = parseCueStacksCSV(bytes);
    if (!read) {
        showModalAlert(QStringLiteral("Could not import CSV"), read.error().description());
        return;
    }
    if (read->stacks.isEmpty()) {
        showModalAlert(QStringLiteral("Nothing to import"),
                       QStringLiteral("The CSV file does not contain any cue rows."));
        return;
    }
    // The parsed stacks are stored before the flag goes up, so the sheet finds them when it
    // appears.
    m_content.setPendingCSVImport(ContentView::PendingCSVImport {sourceName, read.value()});
    m_content.setShowCSVImportSheet(true);
}

void CSVFlows::applyCSVImport(const CSVImportAction &action, const QList<CueStack> &importedStacks)
{
    DataSyncManager &hub = m_content.dataSyncManager();
    // Works out the new stacks and selection before anything is set on the hub, so an error can
    // return with the document unchanged.
    const auto change = CSVImportChange::apply(action, importedStacks, hub.cueStacks(),
                                               hub.selectedCueStackIndex());
    if (!change) {
        showModalAlert(change.error().title, change.error().message);
        return;
    }
    // A cue edit in progress is tied to an index, which may point at another cue once the stacks
    // change, so it is ended first.
    m_content.setEditingCueIndex(std::nullopt);
    // Stacks and selection land together: the selected stack keeps its id, so the editor keeps
    // its cue selection unless the stacks were replaced.
    hub.setCueStacks(change->stacks, change->selectedCueStackIndex);
    if (change->replacedAll) {
        // After a replacement the old cue indices belong to stacks that are gone, so both are
        // reset to -1.
        hub.setSelectedCueIndex(-1);
        hub.setActiveCueIndex(-1);
        m_content.editor().clearSelection();
    }
    // Recorded once, after stacks and selection are final, so a single undo step covers the
    // import.
    m_content.editor().pushHistory();
    DocumentController *document = m_content.document();
    if (document && !document->isLoadingFromDisk())
        document->setDirty(true);
    m_content.updateWebClients();
}

// --- Export

void CSVFlows::exportCSV()
{
    const qsizetype count = m_content.dataSyncManager().cueStacks().size();
    if (count == 0) {
        showModalAlert(QStringLiteral("Nothing to export"),
                       QStringLiteral("There are no cue stacks in this document yet."));
        return;
    }
    QSet<int> all;
    for (int i = 0; i < count; ++i)
        all.insert(i);
    // Three stacks give the set {0, 1, 2}, so the sheet opens with everything ticked.
    m_content.setCsvExportSelectedIndices(all);
    m_content.setShowCSVExportSheet(true);
}

void CSVFlows::showCSVExportPanel(const QSet<int> &indices)
{
    QList<int> sorted(indices.cbegin(), indices.cend());
    // A QSet has no fixed order; sorting makes the export follow the document's stack order. With
    // three stacks, {5, 2, 0} becomes 0, 2, 5, and the range check below then drops 5.
    std::sort(sorted.begin(), sorted.end());
    const QList<CueStack> &stacks = m_content.dataSyncManager().cueStacks();
    QList<CueStack> chosen;
    for (int index : std::as_const(sorted)) {
        if (index >= 0 && index < stacks.size())
            chosen.append(stacks.at(index));
    }
    MainWindowPresenter *presenter = m_content.presenter();
    if (chosen.isEmpty() || !presenter)
        return;
    SavePanel panel;
    panel.title = QStringLiteral("Export CSV");
    // One stack named Intro gives: Export "Intro" to a CSV file. Two stacks give: Export 2 cue
    // stacks to a single CSV file.
    panel.message = chosen.size() == 1 ? QStringLiteral("Export \"") + chosen.constFirst().name
            + QStringLiteral("\" to a CSV file.")
                                       : QStringLiteral("Export ") + QString::number(chosen.size())
            + QStringLiteral(" cue stacks to a single CSV file.");
    panel.proposedName = defaultCSVFileName(chosen);
    panel.nameFilters = nameFilters();
    panel.defaultSuffix = QStringLiteral("csv");
    const std::optional<QString> path = presenter->chooseSaveLocation(panel);
    if (path && !path->isEmpty())
        writeCSVExport(*path, chosen);
}

QString CSVFlows::defaultCSVFileName(const QList<CueStack> &chosen) const
{
    const DocumentController *document = m_content.document();
    return CSVExportFileName::defaultCSVFileName(
        chosen, document ? document->displayFileName() : QString());
}

bool CSVFlows::writeCSVExport(const QString &path, const QList<CueStack> &stacks)
{
    const QByteArray bytes = exportCueStacksCSV(stacks, true, false);
    QString failure;
    const Status<QString> written = AtomicFile::write(path, bytes);
    if (!written) {
        failure = written.error();
    } else {
        // The export counts once the file reads back as written.
        QFile check(path);
        // Reopens the file and compares all of it with the bytes in memory, so a short or altered
        // result is reported as a failure even though the write call succeeded.
        if (!check.open(QIODevice::ReadOnly))
            failure = check.errorString();
        else if (check.readAll() != bytes)
            failure = QStringLiteral("The file “%1” did not read back as it was written.")
                          .arg(QDir::toNativeSeparators(path));
    }
    if (!failure.isEmpty()) {
        printLine(QStringLiteral("❌ CSV export failed: ") + failure);
        DocumentController::showSaveError(m_content.presenter(), failure);
        return false;
    }
    printLine(QStringLiteral("✅ CSV exported to ") + path + QStringLiteral(" (")
              + QString::number(bytes.size()) + QStringLiteral(" bytes, ")
              + QString::number(stacks.size()) + QStringLiteral(" stack")
              + (stacks.size() == 1 ? QString() : QStringLiteral("s")) + u')');
    return true;
}
