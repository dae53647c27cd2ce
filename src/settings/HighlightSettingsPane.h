#pragma once

#include <QColor>
#include <QList>
#include <QUuid>
#include <QWidget>
#include <functional>

class ColorChooser;
class ColorWell;
class HighlightRuleRow;
struct HighlightColorSetting;
class QLabel;
class QLineEdit;
class QPushButton;
class SettingsManager;
class SettingsSection;

// The Highlights tab: the keyword colour rules, edited in place, removed one by one, and
// added from a row of their own. Every change is stored at once.
class HighlightSettingsPane : public QWidget
{
    Q_OBJECT
public:
    HighlightSettingsPane(SettingsManager &settingsManager, ColorChooser &chooser,
                          QWidget *parent = nullptr);

    // Appends a rule of the new keyword (blank space trimmed) and colour; a blank keyword
    // adds nothing.
    void addKeyword();
    void removeRule(const QUuid &id);

    QString newKeyword() const;
    QColor newColor() const { return m_newColor; }
    // The add row's state as a fresh pane has it.
    void resetNewRule();

    QList<HighlightRuleRow *> ruleRows() const { return m_rows; }
    QLabel *emptyLabel() const { return m_empty; }
    QLineEdit *newKeywordField() const { return m_newKeyword; }
    ColorWell *newColorWell() const { return m_newColorWell; }
    QPushButton *addButton() const { return m_add; }

    // The platform's standard yellow, the first colour of a new rule.
    static QColor standardYellow() { return QColor(255, 204, 0); }

private:
    void showRules();
    void changeRule(const QUuid &id, const std::function<void(HighlightColorSetting &)> &change);
    void updateAddButton();

    SettingsManager &m_settingsManager;
    ColorChooser &m_chooser;
    SettingsSection *m_rulesSection = nullptr;
    QLabel *m_empty = nullptr;
    QList<HighlightRuleRow *> m_rows;
    QLineEdit *m_newKeyword = nullptr;
    ColorWell *m_newColorWell = nullptr;
    QPushButton *m_add = nullptr;
    QColor m_newColor = standardYellow();
};
