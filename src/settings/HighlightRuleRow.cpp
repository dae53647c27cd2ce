/*
 * Shows one rule and reports edits to it by signal, without changing its own copy. The owner is
 * expected to store the edit and hand the rule back through setRule, which refreshes the controls.
 * The signals carry the rule's id, so the receiver needn't know which row sent them.
 */
#include "settings/HighlightRuleRow.h"

#include "platform/SymbolIcon.h"
#include "settings/ColorWell.h"
#include "settings/PaneStyle.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

HighlightRuleRow::HighlightRuleRow(const HighlightColorSetting &rule, ColorChooser &chooser,
                                   QWidget *parent)
    : QWidget(parent), m_rule(rule)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    m_color = new ColorWell(chooser, QStringLiteral("Keyword color"), this);
    m_color->setObjectName(QStringLiteral("ruleColorWell"));
    layout->addWidget(m_color, 0, Qt::AlignVCenter);

    m_keyword = new QLineEdit(this);
    m_keyword->setObjectName(QStringLiteral("ruleKeywordField"));
    m_keyword->setPlaceholderText(QStringLiteral("Keyword"));
    m_keyword->setAccessibleName(QStringLiteral("Keyword"));
    m_keyword->setFrame(false);
    m_keyword->setFont(PaneStyle::font(this, 13, QFont::Medium));
    layout->addWidget(m_keyword, 1);

    m_remove = new QToolButton(this);
    m_remove->setObjectName(QStringLiteral("ruleRemoveButton"));
    m_remove->setAutoRaise(true);
    m_remove->setIcon(SymbolIcon::icon(QStringLiteral("minus.circle.fill")));
    layout->addWidget(m_remove, 0, Qt::AlignVCenter);

    // The id is read from m_rule when the signal is sent, so it is that of the rule last set.
    connect(m_color, &ColorWell::colorPicked, this,
            [this](const QColor &color) { Q_EMIT colorPicked(m_rule.id, color); });
    // textEdited fires for the user's typing but not for setText, so showRule doesn't report a
    // keyword it only displays.
    connect(m_keyword, &QLineEdit::textEdited, this,
            [this](const QString &text) { Q_EMIT keywordEdited(m_rule.id, text); });
    connect(m_remove, &QToolButton::clicked, this, [this]() { Q_EMIT removeRequested(m_rule.id); });
    // Called directly, because m_rule already holds the rule and setRule would return early.
    showRule();
}

void HighlightRuleRow::setRule(const HighlightColorSetting &rule)
{
    if (m_rule == rule)
        return;
    m_rule = rule;
    showRule();
}

void HighlightRuleRow::showRule()
{
    m_color->setColor(m_rule.color);
    // setText moves the cursor to the end. While the user types in the middle of a word, the
    // stored keyword comes back equal to the field's text and the cursor stays put.
    if (m_keyword->text() != m_rule.keyword)
        m_keyword->setText(m_rule.keyword);
    QPalette palette = m_keyword->palette();
    palette.setColor(QPalette::Text, m_rule.color);
    m_keyword->setPalette(palette);
    // The keyword is the user's text: escaped, so that a tooltip never reads it as markup.
    const QString help = QStringLiteral("Remove \u201C%1\u201D").arg(m_rule.keyword);
    // The pre style keeps runs of spaces in the keyword, which rich text would otherwise collapse
    // to one.
    m_remove->setToolTip(QStringLiteral("<p style='white-space:pre'>") + help.toHtmlEscaped()
                         + QStringLiteral("</p>"));
    // Accessible names are plain text, so the keyword goes in unescaped.
    m_remove->setAccessibleName(QStringLiteral("Remove %1").arg(m_rule.keyword));
}
