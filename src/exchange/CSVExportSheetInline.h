#pragma once

#include "model/CueStack.h"

#include <QDialog>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

// The sheet in which the operator ticks the stacks that go into one CSV file. The choice
// belongs to the caller: every change made here is reported whole through
// selectedIndicesEdited, and setSelectedIndices shows the caller's. It writes nothing and never
// closes itself: the export button runs onExport, Cancel and Escape run onCancel.
class CSVExportSheetInline : public QDialog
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
    // Closes the sheet without running either action (the caller's own dismissal).
    void dismiss();

    void reject() override; // Escape and closing the window cancel

Q_SIGNALS:
    void selectedIndicesEdited(const QSet<int> &indices);

private:
    void edit(const QSet<int> &indices);
    void refresh();

    const QList<CueStack> m_cueStacks;
    const Action m_onExport;
    const Action m_onCancel;
    QSet<int> m_selectedIndices;
    bool m_closing = false;

    QList<QCheckBox *> m_boxes;
    QPushButton *m_selectAllButton = nullptr;
    QPushButton *m_selectNoneButton = nullptr;
    QLabel *m_guidance = nullptr;
    QLabel *m_summary = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_exportButton = nullptr;
};
