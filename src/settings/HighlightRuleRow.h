#pragma once

#include "model/HighlightColorSetting.h"

#include <QWidget>

class ColorChooser;
class ColorWell;
class QLineEdit;
class QToolButton;

// One highlight rule, editable in place: its colour, its keyword drawn in that colour, and a
// button that removes it.
class HighlightRuleRow : public QWidget
{
    Q_OBJECT
public:
    HighlightRuleRow(const HighlightColorSetting &rule, ColorChooser &chooser,
                     QWidget *parent = nullptr);

    QUuid ruleId() const { return m_rule.id; }
    // Shows the rule; the keyword field keeps its cursor when its text is already the rule's.
    void setRule(const HighlightColorSetting &rule);

    ColorWell *colorWell() const { return m_color; }
    QLineEdit *keywordField() const { return m_keyword; }
    QToolButton *removeButton() const { return m_remove; }

Q_SIGNALS:
    void colorPicked(const QUuid &id, const QColor &color);
    void keywordEdited(const QUuid &id, const QString &keyword);
    void removeRequested(const QUuid &id);

private:
    void showRule();

    HighlightColorSetting m_rule;
    ColorWell *m_color = nullptr;
    QLineEdit *m_keyword = nullptr;
    QToolButton *m_remove = nullptr;
};
