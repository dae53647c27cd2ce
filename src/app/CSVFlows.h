#pragma once

#include "exchange/CSVImportAction.h"
#include "model/CueStack.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <optional>

class ContentView;

// The main window's side of CSV exchange. Import: an open panel, reading and parsing the
// file, the import sheet (raised through the window's flag with the parsed file pending), and
// applying the chosen action as one change of the stacks with one undo step. Export: the
// export sheet over every stack ticked, then, once it has gone, a save panel and a verified
// write of the chosen stacks. Every failure is an alert and leaves the document as it was.
class CSVFlows : public QObject
{
    Q_OBJECT
public:
    explicit CSVFlows(ContentView &content);

    void importCSV();
    // The open panel's answer: reads the chosen file, nothing when none was chosen.
    void readCSVFile(const std::optional<QString> &path);
    void loadCSVData(const QByteArray &bytes, const QString &sourceName);
    void applyCSVImport(const CSVImportAction &action, const QList<CueStack> &importedStacks);

    void exportCSV();
    void showCSVExportPanel(const QSet<int> &indices);
    QString defaultCSVFileName(const QList<CueStack> &chosen) const;
    // False (after its alert) when the file could not be written and read back whole.
    bool writeCSVExport(const QString &path, const QList<CueStack> &stacks);

    // The open and save panels' file types.
    static QStringList nameFilters();

private:
    void showModalAlert(const QString &title, const QString &message);

    ContentView &m_content;
};
