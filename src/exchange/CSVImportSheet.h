#pragma once

#include "exchange/CSVImportAction.h"
#include "exchange/CSVImportMode.h"
#include "exchange/CSVSheet.h"
#include "exchange/CueCSVImportResult.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class CSVChoiceButton;
class CSVStackList;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The sheet shown after a CSV file was read: what the file holds, the four ways to bring it in
// (merging only when the document has a selected stack), the imported stacks with a preview of
// the chosen one, and the reader's warnings. It changes nothing itself: the confirm button
// hands the chosen action to onImport, Cancel, Escape and the close button call onCancel, and
// the caller closes the sheet.
class CSVImportSheet : public CSVSheet
{
    Q_OBJECT
public:
    using ImportHandler = std::function<void(const CSVImportAction &)>;
    using CancelHandler = std::function<void()>;

    CSVImportSheet(const QString &sourceName, const CueCSVImportResult &importResult,
                   const QString &targetStackName, bool canMergeIntoSelected,
                   ImportHandler onImport, CancelHandler onCancel, CSVImportMode mode,
                   const QString &selectedStackName, int contentHeight, QWidget *parent = nullptr);

    static QString optionTitle(CSVImportMode mode);
    static QString optionDescription(CSVImportMode mode);
    static QString listCaption(CSVImportMode mode);

    CSVImportMode mode() const { return m_mode; }
    // A merge without a selected stack falls back to importing one stack.
    void setMode(CSVImportMode mode);
    QString selectedStackName() const { return m_selectedStackName; }
    void setSelectedStackName(const QString &name);

    int totalCueCount() const;
    QList<CSVImportMode> availableModes() const;
    // The imported stack named selectedStackName, else the first; none without stacks.
    std::optional<CueStack> chosenStack() const;
    QString modeExplanation() const;
    QString previewNote() const;
    QString confirmTitle() const;
    // The imported stacks, for tests.
    CSVStackList *stackList() const { return m_stackList; }

    // The confirm button: hands the action of the current mode to onImport.
    void confirm();

private:
    QWidget *makeTitleRow();
    QWidget *makeSummary();
    QWidget *makeModeColumn(int height);
    QWidget *makeStackColumn(int height);
    QWidget *makeWarnings();
    QWidget *makeButtonRow();
    void refresh();
    void refreshPreview();
    void clearPreview();

    const QString m_sourceName;
    const CueCSVImportResult m_result;
    const QString m_targetStackName;
    const bool m_canMergeIntoSelected;
    const ImportHandler m_onImport;
    CSVImportMode m_mode;
    QString m_selectedStackName;

    QLabel *m_explanation = nullptr;
    QLabel *m_listCaption = nullptr;
    QList<QPair<CSVImportMode, CSVChoiceButton *>> m_options;
    CSVStackList *m_stackList = nullptr;
    QVBoxLayout *m_previewLayout = nullptr;
    QPushButton *m_confirmButton = nullptr;
};
