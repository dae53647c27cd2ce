#pragma once

#include "exchange/CSVSheet.h"
#include "model/CueStack.h"

#include <QList>
#include <QSet>
#include <QString>
#include <functional>

class PaintedCheckList;
class QLabel;
class QPushButton;

// The sheet in which the operator ticks the stacks that go into one CSV file. The choice
// belongs to the caller: every change made here is reported whole through
// selectedIndicesEdited, and setSelectedIndices shows the caller's. It writes nothing and never
// closes itself: the export button runs onExport, Cancel and Escape run onCancel.
class CSVExportSheetInline : public CSVSheet
{
    Q_OBJECT
public:
    using Action = std::function<void()>;

    CSVExportSheetInline(const QSet<int> &selectedIndices, const QList<CueStack> &cueStacks,
                         const QString &sourceDocumentName, Action onExport, Action onCancel,
                         QWidget *parent = nullptr);

    const QSet<int> &selectedIndices() const { return m_selectedIndices; }
    void setSelectedIndices(const QSet<int> &indices);

    // The cues of the chosen stacks; indices outside the stacks add nothing.
    qsizetype chosenCueCount() const;
    QString exportButtonTitle() const;
    QString summaryText() const;
    QString guidanceText() const;

    void selectAll();
    void selectNone();
    void exportChosen();

Q_SIGNALS:
    void selectedIndicesEdited(const QSet<int> &indices);

private:
    void edit(const QSet<int> &indices);
    void refresh();

    const QList<CueStack> m_cueStacks;
    const Action m_onExport;
    QSet<int> m_selectedIndices;

    // One painted row per stack, ticked as `m_selectedIndices` says.
    PaintedCheckList *m_list = nullptr;
    QPushButton *m_selectAllButton = nullptr;
    QPushButton *m_selectNoneButton = nullptr;
    QLabel *m_guidance = nullptr;
    QLabel *m_summary = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_exportButton = nullptr;
};
