#pragma once

#include "model/CueStack.h"
#include "model/HighlightColorSetting.h"
#include "printing/PaperColorsPopover.h"
#include "printing/PrintColumnChooser.h"
#include "printing/PrintConfiguration.h"
#include "printing/PrintLayout.h"
#include "printing/PrintMeasurementCache.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QUuid>
#include <functional>
#include <optional>

class PrintDialogRunner;
class PrintPreviewPane;
class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;
class UserDefaults;

// The sheet in which a cue sheet is prepared: stacks, columns, orientation, text size, what
// else prints and the paper colours, beside a live preview of the real pages. "Print…" saves
// the choices and hands the configuration on, after the sheet has closed; Cancel saves nothing.
class PrintSettingsView : public QDialog
{
    Q_OBJECT
public:
    using PrintAction = std::function<void(const PrintConfiguration &)>;

    PrintSettingsView(const QList<CueStack> &cueStacks, const std::optional<QUuid> &initialStackID,
                      const QString &documentName,
                      const QList<HighlightColorSetting> &highlightColors, PrintAction onPrint,
                      std::function<void()> onCancel, UserDefaults &defaults,
                      PrintDialogRunner &runner, QWidget *parent);
    ~PrintSettingsView() override;

    // The five choices as they stand.
    PrintConfiguration configuration() const;
    const std::optional<PrintLayout> &layout() const { return m_layout; }
    QString paperName() const { return m_paperName; }
    QString pageSummaryText() const;

    // Widgets for tests that drive the sheet.
    QCheckBox *stackBox(int index) const;
    QToolButton *columnsButton(int index) const;
    QLabel *cueCountLabel(int index) const;
    QToolButton *orientationButton(PrintOrientation orientation) const;
    QSpinBox *textSizeBox() const { return m_textSize; }
    QCheckBox *newPageBox() const { return m_newPage; }
    QCheckBox *headingsBox() const { return m_headings; }
    QCheckBox *colorsBox() const { return m_colors; }
    QPushButton *editColorsButton() const { return m_editColors; }
    QCheckBox *pageNumbersBox() const { return m_pageNumbers; }
    QCheckBox *documentInfoBox() const { return m_documentInfo; }
    QPushButton *allButton() const { return m_all; }
    QPushButton *noneButton() const { return m_none; }
    QPushButton *pageSetupButton() const { return m_pageSetup; }
    QPushButton *printButton() const { return m_print; }
    QPushButton *cancelButton() const { return m_cancel; }
    QLabel *summaryLabel() const { return m_summary; }
    PrintPreviewPane *preview() const { return m_preview; }
    PrintColumnChooser *columnChooser() const { return m_chooser.data(); }
    PaperColorsPopover *paperColors() const { return m_paperColors.data(); }
    // The height of the stack list.
    int stackListHeight() const;

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct StackRow
    {
        QCheckBox *box = nullptr;
        QLabel *count = nullptr;
        QToolButton *columns = nullptr;
    };

    void buildForm(QWidget *form);
    void loadOnFirstAppearance();
    // The layout and the preview; the caller updates the controls, the summary among them.
    void rebuildPreview();
    // After any choice: the rows and controls follow, and the preview when the choices changed.
    void choicesChanged();
    void updateControls();
    void openColumnChooser(int index);
    void openPaperColors();
    void chooseColor(int index);
    void runPageSetup();
    void confirmPrint();

    QList<CueStack> m_cueStacks;
    std::optional<QUuid> m_initialStackID;
    QString m_documentName;
    QList<HighlightColorSetting> m_highlightColors;
    PrintAction m_onPrint;
    std::function<void()> m_onCancel;
    UserDefaults &m_defaults;
    PrintDialogRunner &m_runner;

    QSet<QUuid> m_stackIDs;
    QHash<QUuid, QSet<QUuid>> m_hiddenColumns;
    QSet<QUuid> m_hiddenTimers;
    PrintOrientation m_orientation = PrintOrientation::portrait;
    PrintOptions m_options;
    std::optional<PrintLayout> m_layout;
    QString m_paperName;
    bool m_loaded = false;
    std::optional<PrintConfiguration> m_builtFrom;
    // Kept while the sheet is open: a change that keeps the fonts and column widths measures
    // no text again.
    PrintMeasurementCache m_measurements;

    QList<StackRow> m_rows;
    QWidget *m_stackList = nullptr;
    QToolButton *m_portrait = nullptr;
    QToolButton *m_landscape = nullptr;
    QSpinBox *m_textSize = nullptr;
    QCheckBox *m_newPage = nullptr;
    QCheckBox *m_headings = nullptr;
    QCheckBox *m_colors = nullptr;
    QPushButton *m_editColors = nullptr;
    QCheckBox *m_pageNumbers = nullptr;
    QCheckBox *m_documentInfo = nullptr;
    QPushButton *m_all = nullptr;
    QPushButton *m_none = nullptr;
    QPushButton *m_pageSetup = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_cancel = nullptr;
    QLabel *m_summary = nullptr;
    PrintPreviewPane *m_preview = nullptr;
    QPointer<PrintColumnChooser> m_chooser;
    QPointer<PaperColorsPopover> m_paperColors;
    bool m_updating = false;
};
