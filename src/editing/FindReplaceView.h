#pragma once

#include "editing/CueEdit.h"
#include "model/CueStack.h"

#include <QDialog>
#include <QList>
#include <QSet>
#include <QUuid>
#include <functional>

class PaintedCheckList;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class UserDefaults;

// The find and replace sheet: the user finds text in the cue stacks, checks every proposed
// change (all ticked at first) and applies the ticked ones. Nothing in the document changes
// before Apply, and then only through onApply, which the main window provides.
class FindReplaceView : public QDialog
{
    Q_OBJECT
public:
    enum class Scope { current, all };

    using ApplyCallback = std::function<qint64(const QList<CueEdit> &)>;
    using CloseCallback = std::function<void()>;

    // The stacks and selected stack index are the document's at presentation. The defaults
    // hold the two keys the sheet keeps across presentations.
    FindReplaceView(const QList<CueStack> &stacks, int selectedStackIndex, ApplyCallback onApply,
                    CloseCallback onClose, UserDefaults &defaults, QWidget *parent = nullptr);

    // The ids a search covers: every stack for all, the selected one (when there is one) for
    // current.
    static QSet<QUuid> searchStackIDs(Scope scope, const QList<CueStack> &stacks,
                                      int selectedStackIndex);

    // "findReplace.mode" (default "Smart") and "ai.consentGiven" (default false) belong to an
    // assisted mode this system does not offer: kept, never acted on.
    QString modeRaw() const;
    void setModeRaw(const QString &mode);
    bool consentGiven() const;
    void setConsentGiven(bool given);

    Scope scope() const { return m_scope; }
    QString findText() const;
    QString replaceText() const;
    bool matchCase() const;
    bool wholeWord() const;
    QList<CueEdit> edits() const { return m_edits; }
    QSet<QUuid> included() const { return m_included; }
    bool hasSearched() const { return m_hasSearched; }

    bool canSearch() const;
    void runSearch();
    void resetResults();
    void storeResults(const QList<CueEdit> &proposals);
    void toggleSelectAll();
    void applyIncluded();
    void cancelAndClose();

    void reject() override; // Escape and closing the window cancel

protected:
    void showEvent(QShowEvent *event) override;

Q_SIGNALS:
    void modeRawChanged();
    void consentGivenChanged();

private:
    void setScope(Scope scope);
    void setIncluded(const QUuid &id, bool included);
    void rebuildRows();
    QString rowText(int row, int line) const;
    void refreshResultsHeader();
    void refreshButtons();
    QString captionFor(const CueEdit &edit) const;
    void finish(bool applied);

    const QList<CueStack> m_stacks;
    const int m_selectedStackIndex;
    const ApplyCallback m_onApply;
    const CloseCallback m_onClose;
    UserDefaults &m_defaults;

    Scope m_scope = Scope::all;
    QList<CueEdit> m_edits;
    QSet<QUuid> m_included;
    bool m_hasSearched = false;
    bool m_closing = false;

    QLineEdit *m_findField = nullptr;
    QLineEdit *m_replaceField = nullptr;
    QCheckBox *m_matchCaseToggle = nullptr;
    QCheckBox *m_wholeWordToggle = nullptr;
    QComboBox *m_scopePicker = nullptr;
    QWidget *m_resultsSection = nullptr;
    QLabel *m_resultsTitle = nullptr;
    QPushButton *m_selectButton = nullptr;
    QLabel *m_noMatches = nullptr;
    // One painted row per proposal, ticked as `m_included` says.
    PaintedCheckList *m_list = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_findButton = nullptr;
    QPushButton *m_applyButton = nullptr;
};
