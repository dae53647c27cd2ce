/*
 * Lists the highlight rules as editable rows and offers a field for adding one. Adding, removing
 * and editing all take a copy of the manager's settings, change its rule list and store it; none
 * of them touches the rows. settingsChanged runs showRules, which makes the rows match the stored
 * list, either in place or by building them again. The colour for the next rule is kept in
 * m_newColor beside the well that shows it, and the two must be changed together.
 */
#include "settings/HighlightSettingsPane.h"

#include "model/SettingsManager.h"
#include "platform/PlatformWords.h"
#include "settings/ColorWell.h"
#include "settings/HighlightRuleRow.h"
#include "settings/PaneStyle.h"
#include "settings/SettingsSection.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Spaces and tabs go from both ends; line breaks stay.
QString trimmedHorizontally(const QString &text)
{
    // isSpace is also true for line breaks, so these are ruled out one by one.
    auto isHorizontalSpace = [](QChar c) {
        return c.isSpace() && c != QLatin1Char('\n') && c != QLatin1Char('\r') && c != QChar(0x2028)
            && c != QChar(0x2029) && c != QChar(0x0B) && c != QChar(0x0C) && c != QChar(0x85);
    };
    qsizetype start = 0;
    qsizetype end = text.size();
    // For two spaces, "vt" and a tab, start stops at 2 and end at 4, giving "vt". With nothing but
    // spaces start reaches end, the second loop doesn't run and the result is empty.
    while (start < end && isHorizontalSpace(text.at(start)))
        ++start;
    while (end > start && isHorizontalSpace(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

// Keeps the list's order, so comparing two results also notices rules that changed places.
QList<QUuid> idsOf(const QList<HighlightColorSetting> &rules)
{
    QList<QUuid> ids;
    ids.reserve(rules.size());
    for (const HighlightColorSetting &rule : rules)
        ids.append(rule.id);
    return ids;
}

} // namespace

HighlightSettingsPane::HighlightSettingsPane(SettingsManager &settingsManager,
                                             ColorChooser &chooser, QWidget *parent)
    : QWidget(parent), m_settingsManager(settingsManager), m_chooser(chooser)
{
    setMinimumHeight(380);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(18);

    m_rulesSection = new SettingsSection(
        QStringLiteral("Keyword Colors"),
        QStringLiteral("A cue whose text contains a keyword is shown in that color, on %1 and in "
                       "the web viewer. Matching ignores upper and lower case.")
            .arg(PlatformWords::theComputer()),
        this);
    m_empty = PaneStyle::plainLabel(QStringLiteral("No highlights yet."));
    m_empty->setObjectName(QStringLiteral("noHighlightsLabel"));
    PaneStyle::makeSecondary(m_empty);
    // Added first, so it is row 0 of the section; showRules counts on this when it inserts the
    // rule rows from 1.
    m_rulesSection->addRow(m_empty);
    layout->addWidget(m_rulesSection);

    auto *adding = new SettingsSection(QStringLiteral("Add a Keyword"), QString(), this);
    auto *addRow = new QWidget;
    auto *addLayout = new QHBoxLayout(addRow);
    addLayout->setContentsMargins(0, 0, 0, 0);
    addLayout->setSpacing(10);
    m_newColorWell = new ColorWell(chooser, QStringLiteral("New keyword color"), addRow);
    m_newColorWell->setObjectName(QStringLiteral("newColorWell"));
    // setColor emits nothing, so the well is given the starting value of m_newColor by hand.
    m_newColorWell->setColor(m_newColor);
    addLayout->addWidget(m_newColorWell, 0, Qt::AlignVCenter);
    m_newKeyword = new QLineEdit(addRow);
    m_newKeyword->setObjectName(QStringLiteral("newKeywordField"));
    m_newKeyword->setPlaceholderText(QStringLiteral("New keyword, e.g. \u201Cvideo\u201D"));
    m_newKeyword->setAccessibleName(QStringLiteral("New keyword"));
    addLayout->addWidget(m_newKeyword, 1);
    m_add = new QPushButton(QStringLiteral("Add"), addRow);
    m_add->setObjectName(QStringLiteral("addKeywordButton"));
    // In a dialog an auto-default button can be pressed by Enter; here Enter in the field is
    // handled by returnPressed.
    m_add->setAutoDefault(false);
    addLayout->addWidget(m_add);
    adding->addRow(addRow);
    layout->addWidget(adding);
    layout->addStretch(1);

    connect(m_newColorWell, &ColorWell::colorPicked, this,
            [this](const QColor &color) { m_newColor = color; });
    // textChanged, unlike textEdited, also fires for clear(), so the button is disabled again once
    // a keyword has been added.
    connect(m_newKeyword, &QLineEdit::textChanged, this, &HighlightSettingsPane::updateAddButton);
    connect(m_newKeyword, &QLineEdit::returnPressed, this, &HighlightSettingsPane::addKeyword);
    connect(m_add, &QPushButton::clicked, this, &HighlightSettingsPane::addKeyword);
    connect(&m_settingsManager, &SettingsManager::settingsChanged, this,
            &HighlightSettingsPane::showRules);
    showRules();
    // The field hasn't changed yet, so no signal has set the button's first state.
    updateAddButton();
}

QString HighlightSettingsPane::newKeyword() const
{
    return m_newKeyword->text();
}

void HighlightSettingsPane::resetNewRule()
{
    m_newKeyword->clear();
    // The well's setColor doesn't emit colorPicked, so m_newColor has to be set here too.
    m_newColor = standardYellow();
    m_newColorWell->setColor(m_newColor);
}

void HighlightSettingsPane::updateAddButton()
{
    m_add->setEnabled(!trimmedHorizontally(m_newKeyword->text()).isEmpty());
}

void HighlightSettingsPane::addKeyword()
{
    const QString keyword = trimmedHorizontally(m_newKeyword->text());
    // Enter reaches this even while the Add button is disabled, so the empty case is checked
    // again.
    if (keyword.isEmpty())
        return;
    HighlightColorSetting rule;
    rule.keyword = keyword;
    rule.color = m_newColor;
    Settings settings = m_settingsManager.settings();
    settings.highlightColors.append(rule);
    m_settingsManager.setSettings(settings);
    // Only the text is cleared: the chosen colour stays for the next keyword until resetNewRule
    // puts it back.
    m_newKeyword->clear();
}

void HighlightSettingsPane::removeRule(const QUuid &id)
{
    Settings settings = m_settingsManager.settings();
    // With an id that is no longer in the list nothing is removed, and the settings are stored as
    // they were.
    settings.highlightColors.removeIf(
        [&id](const HighlightColorSetting &rule) { return rule.id == id; });
    m_settingsManager.setSettings(settings);
}

// Runs change on the rule with this id in a copy of the settings, then stores the copy. The
// callback runs before this returns, so callers may capture their arguments by reference. An id
// not in the list leaves the rules unchanged.
void HighlightSettingsPane::changeRule(const QUuid &id,
                                       const std::function<void(HighlightColorSetting &)> &change)
{
    Settings settings = m_settingsManager.settings();
    for (HighlightColorSetting &rule : settings.highlightColors) {
        if (rule.id == id)
            change(rule);
    }
    m_settingsManager.setSettings(settings);
}

void HighlightSettingsPane::showRules()
{
    const QList<HighlightColorSetting> &rules = m_settingsManager.settings().highlightColors;
    m_empty->setVisible(rules.isEmpty());
    QList<QUuid> shown;
    for (const HighlightRuleRow *row : std::as_const(m_rows))
        shown.append(row->ruleId());
    // With the same ids in the same order only the contents can differ, and the rows are updated
    // in place. An edit to a keyword takes this path, so the field being typed in keeps its focus
    // and cursor. The equal lists also make the index valid for both.
    if (shown == idsOf(rules)) {
        for (qsizetype i = 0; i < rules.size(); ++i)
            m_rows.at(i)->setRule(rules.at(i));
        return;
    }
    // Rules came or went: the rows are made again. A row may be the one whose button is
    // still reporting its click, so the old ones go once control is back in the event loop.
    for (HighlightRuleRow *row : std::as_const(m_rows)) {
        // deleteLater leaves the row alive for now, so it is hidden to keep old and new rows from
        // showing together.
        row->hide();
        row->deleteLater();
    }
    // Forgets the old rows at once, so that another settingsChanged before their deletion doesn't
    // compare or update them.
    m_rows.clear();
    int index = 1; // after the empty-list text
    for (const HighlightColorSetting &rule : rules) {
        auto *row = new HighlightRuleRow(rule, m_chooser);
        // The row only reports; changeRule stores the edit, and the new value returns to the row
        // through showRules.
        connect(row, &HighlightRuleRow::colorPicked, this,
                [this](const QUuid &id, const QColor &color) {
                    changeRule(id, [&color](HighlightColorSetting &r) { r.color = color; });
                });
        connect(row, &HighlightRuleRow::keywordEdited, this,
                [this](const QUuid &id, const QString &keyword) {
                    changeRule(id, [&keyword](HighlightColorSetting &r) { r.keyword = keyword; });
                });
        connect(row, &HighlightRuleRow::removeRequested, this, &HighlightSettingsPane::removeRule);
        // The first rule goes in at 1, the second at 2, so the rows follow the order of the stored
        // list.
        m_rulesSection->insertRow(index++, row);
        row->show();
        m_rows.append(row);
    }
}
