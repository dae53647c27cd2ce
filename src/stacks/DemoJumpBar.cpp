/*
 * Lays out numbered jump buttons grouped by highlight rule and hands clicks and renames to
 * callbacks. The setters store their input and go through refresh(), which derives a Content
 * snapshot and calls rebuild() just when it differs from the last one. rebuild() discards the
 * child widget tree and makes a new one, either with the sections side by side or with one section
 * in a scroll area beside a chooser. A resize rebuilds when it flips between these forms, a newly
 * saved keyword when the sections are not side by side. Button and entry pointers therefore last
 * no longer than one build.
 */
#include "stacks/DemoJumpBar.h"

#include "platform/SymbolIcon.h"
#include "platform/UserDefaults.h"
#include "stacks/JumpButton.h"
#include "stacks/TintedSymbol.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QEasingCurve>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

namespace {

constexpr int barHeight = 36;
// The spacings feed both the layouts and requiredJumpBarWidth(), so a size changed in a layout
// alone would make the one-line test disagree with the real width.
constexpr int sectionSpacing = 12;
constexpr int sectionGap = 16;
constexpr int labelSpacing = 8;
constexpr int buttonSpacing = 6;
constexpr int minimumBarWidth = 120;

// Shared by the labels and the width measurement, which need the same font for the computed sum to
// match what is drawn.
QFont labelFont()
{
    QFont font;
    font.setPixelSize(10);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    return font;
}

QColor labelColor()
{
    // 0.55 of 255 is 140.25, rounded to 140, the alpha that the chooser's style sheet repeats.
    return QColor(255, 255, 255, qRound(255 * 0.55));
}

QString keywordOf(const QList<HighlightColorSetting> &rules, int rule)
{
    // An index outside the rules gives an empty keyword, so callers need no range check of their
    // own.
    return rule >= 0 && rule < rules.size() ? rules.at(rule).keyword : QString();
}

QColor colorOf(const QList<HighlightColorSetting> &rules, int rule)
{
    return rule >= 0 && rule < rules.size() ? rules.at(rule).color : QColor(Qt::white);
}

QLabel *makeLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // Plain text keeps a keyword with markup characters from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(labelFont());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, labelColor());
    label->setPalette(palette);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return label;
}

// The modal rename prompt: the message, an explanation and one text field.
std::optional<QString> askForJumpName(QWidget *parent, const QString &message,
                                      const QString &current)
{
    // The dialog lives on the stack and its children go with it on return. exec() runs a nested
    // event loop, so the bar's state can change before the answer comes back.
    QDialog dialog(parent ? parent->window() : nullptr);
    dialog.setWindowTitle(message);
    dialog.setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(&dialog);
    auto *title = new QLabel(&dialog);
    title->setTextFormat(Qt::PlainText);
    title->setText(message);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto *informative = new QLabel(&dialog);
    informative->setTextFormat(Qt::PlainText);
    informative->setWordWrap(true);
    informative->setText(QStringLiteral("Shown on this button and its Stream Deck key. Leave it "
                                        "blank to use the name from the cues."));
    auto *field = new QLineEdit(&dialog);
    field->setObjectName(QStringLiteral("jumpNameField"));
    field->setFixedSize(260, 24);
    field->setText(current);
    auto *buttons = new QDialogButtonBox(&dialog);
    QPushButton *rename
        = buttons->addButton(QStringLiteral("Rename"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    rename->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(title);
    layout->addWidget(informative);
    layout->addWidget(field);
    layout->addWidget(buttons);
    field->setFocus();
    // Cancelling or closing gives none, which callers must tell apart from an accepted blank
    // field, returned as an empty string.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return field->text();
}

} // namespace

// Adds up the same fonts, button widths and spacings the one-line layout uses, without creating
// widgets, so the form can be chosen before anything is built.
int requiredJumpBarWidth(const QList<JumpBarSection> &sections,
                         const QList<HighlightColorSetting> &rules)
{
    if (sections.isEmpty())
        return 0;
    const QFontMetricsF labels(labelFont());
    int total = 0;
    for (const JumpBarSection &section : sections) {
        const QString label = jumpBarSectionLabel(keywordOf(rules, section.rule));
        // A label 40.2 wide counts as 41 plus 8. With three buttons of 32 and two gaps of 6 the
        // section needs 49 + 96 + 12 = 157, and as the only section 161 with the margins.
        int width = int(std::ceil(labels.horizontalAdvance(label))) + labelSpacing;
        for (const CueJumpGroup &group : section.groups)
            width += JumpButton::buttonWidth(group.number, group.title);
        // Relies on a section having at least one group; an empty one would subtract a spacing.
        width += buttonSpacing * int(section.groups.size() - 1);
        total += width;
    }
    const int count = int(sections.size());
    // One spacing between neighbours, then one more spacing and the gap for the spacer after the
    // first section: 12 + 12 + 16 = 40 for two sections, 52 for three.
    if (count > 1)
        total += sectionSpacing * (count - 1) + sectionSpacing + sectionGap;
    // The left and right margins of 2 that rebuild() gives the row.
    return total + 4;
}

DemoJumpBar::DemoJumpBar(UserDefaults &defaults, QWidget *parent)
    : QWidget(parent), m_defaults(defaults)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A choice in the chooser menu just writes the preference; the bar changes when this signal
    // comes back. In the one-line form the keyword has no effect on what is shown, so no rebuild
    // is needed.
    connect(&m_defaults, &UserDefaults::valueChanged, this, [this](const QString &key) {
        if (key == ruleKeywordKey && !m_oneLine)
            rebuild();
    });
    rebuild();
}

DemoJumpBar::~DemoJumpBar() = default;

void DemoJumpBar::setCueStack(const CueStack &stack)
{
    // Owners may call the setters freely: an equal value stops here, and refresh() stops changes
    // that leave the visible content the same.
    if (m_stack == stack)
        return;
    m_stack = stack;
    refresh();
}

void DemoJumpBar::setRules(const QList<HighlightColorSetting> &rules)
{
    if (m_rules == rules)
        return;
    m_rules = rules;
    refresh();
}

void DemoJumpBar::setSelectedCueIndex(std::optional<int> index)
{
    if (m_selectedCueIndex == index)
        return;
    m_selectedCueIndex = index;
    refresh();
}

void DemoJumpBar::setOnJump(std::function<void(int)> onJump)
{
    // The button handlers read this member when clicked, so the callback can be replaced at any
    // time without a rebuild.
    m_onJump = std::move(onJump);
}

void DemoJumpBar::setOnRename(std::function<void(int, const std::optional<QString> &)> onRename)
{
    m_onRename = std::move(onRename);
}

QString DemoJumpBar::savedKeyword() const
{
    return m_defaults.stringValue(ruleKeywordKey).value_or(QStringLiteral("demo"));
}

// Matches the saved keyword without regard to case and falls back to the first section when no
// section has it. The preference itself is left alone, so the chosen section returns once its
// groups exist again.
std::optional<int> DemoJumpBar::shownSectionPosition() const
{
    if (m_content.sections.isEmpty() || m_oneLine)
        return std::nullopt;
    const QString saved = savedKeyword().toLower();
    for (int i = 0; i < m_content.sections.size(); ++i) {
        if (keywordOf(m_content.rules, m_content.sections.at(i).rule).toLower() == saved)
            return i;
    }
    return 0;
}

QList<JumpButton *> DemoJumpBar::buttons() const
{
    QList<JumpButton *> result;
    for (const ButtonEntry &entry : m_entries) {
        // Entries hold guarded pointers, which turn null when a button is deleted.
        if (entry.button)
            result.append(entry.button);
    }
    return result;
}

QSize DemoJumpBar::sizeHint() const
{
    // Asks for the full one-line width, while minimumSizeHint() stays at 120, so a tight layout
    // can squeeze the bar into the chooser form.
    return QSize(std::max(minimumBarWidth, requiredJumpBarWidth(m_content.sections, m_rules)),
                 barHeight);
}

QSize DemoJumpBar::minimumSizeHint() const
{
    return QSize(minimumBarWidth, barHeight);
}

void DemoJumpBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The bar has no layout of its own, so the body must be resized by hand. This also keeps the
    // body's width needs from raising the bar's minimum width.
    if (m_body)
        m_body->setGeometry(rect());
    if (event->size().width() == m_availableWidth)
        return;
    // The new width must be stored before rebuild(), which reads it to choose the form. Widths
    // that stay on the same side of the limit keep the existing widgets and the scroll position.
    m_availableWidth = event->size().width();
    const bool oneLine = !m_content.sections.isEmpty()
        && m_availableWidth >= requiredJumpBarWidth(m_content.sections, m_content.rules);
    if (oneLine != m_oneLine)
        rebuild();
}

// Derives everything the bar shows from the stack, rules and selection. Currents and renamed marks
// are computed from the new sections, so the sections come first.
void DemoJumpBar::refresh()
{
    Content content;
    content.sections = jumpBarSections(m_stack, m_rules);
    content.rules = m_rules;
    content.currents = jumpBarCurrents(content.sections, m_selectedCueIndex);
    content.renamed = jumpBarRenamed(content.sections, m_stack);
    if (content == m_content)
        return;
    m_content = content;
    // The size hint depends on the sections just stored, so the parent layout is told to ask for
    // it again.
    updateGeometry();
    rebuild();
}

// Replaces the body with one for the current content and width. The members pointing into the old
// body are cleared first, then refilled by the make functions, and at the end the marked group is
// remembered for the next build.
void DemoJumpBar::rebuild()
{
    // The old body may hold the button whose click led here, so it goes on the next turn.
    int keptScroll = -1;
    if (m_body) {
        if (m_scroller)
            keptScroll = m_scroller->horizontalScrollBar()->value();
        // Deletion waits for the event loop, so the old body is hidden now to keep it from showing
        // along with the new one.
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = nullptr;
    m_chooser = nullptr;
    m_chooserMenu = nullptr;
    m_scroller = nullptr;
    // makeButton() appends to this list; without the clearing, entries of the old buttons would
    // mix with the new ones.
    m_entries.clear();

    m_oneLine = !m_content.sections.isEmpty()
        && m_availableWidth >= requiredJumpBarWidth(m_content.sections, m_content.rules);
    if (m_content.sections.isEmpty()) {
        // Forgetting the marked group makes the next chooser form go straight to its current
        // button instead of animating.
        m_shownCurrent.reset();
        return;
    }

    m_body = new QWidget(this);
    auto *row = new QHBoxLayout(m_body);
    row->setContentsMargins(2, 0, 2, 0);
    if (m_oneLine) {
        row->setSpacing(sectionSpacing);
        row->addWidget(makeSection(m_content.sections.first(), 0, m_body));
        // The expanding spacer keeps the first section at the left and pushes the others to the
        // right.
        if (m_content.sections.size() > 1)
            row->addSpacerItem(
                new QSpacerItem(sectionGap, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
        for (int i = 1; i < m_content.sections.size(); ++i)
            row->addWidget(makeSection(m_content.sections.at(i), i, m_body));
        // A lone section has no spacer, so a stretch takes up the spare width and holds it at the
        // left.
        if (m_content.sections.size() == 1)
            row->addStretch(1);
        m_shownCurrent.reset();
    } else {
        const int shown = shownSectionPosition().value_or(0);
        const JumpBarSection &section = m_content.sections.at(shown);
        row->setSpacing(labelSpacing);
        m_chooser = makeChooser(shown, m_body);
        row->addWidget(m_chooser);
        m_scroller = new QScrollArea(m_body);
        m_scroller->setFrameShape(QFrame::NoFrame);
        // The bars are hidden but still hold the scroll position, which is read and set through
        // them.
        m_scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The row keeps its natural width, so buttons that do not fit are scrolled to rather than
        // squeezed.
        m_scroller->setWidgetResizable(false);
        m_scroller->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
        m_scroller->viewport()->setAutoFillBackground(false);
        QWidget *buttons = makeButtonRow(section, shown, m_scroller);
        buttons->adjustSize();
        m_scroller->setWidget(buttons);
        // Set after setWidget, which turns it on.
        buttons->setAutoFillBackground(false);
        row->addWidget(m_scroller, 1);

        const auto current = m_content.currents.constFind(section.rule);
        std::optional<std::pair<int, int>> shownCurrent;
        if (current != m_content.currents.cend())
            shownCurrent = std::make_pair(section.rule, current.value());
        // The steps below depend on the viewport width and scroll range, which follow from the
        // body's size, so the body is sized and laid out before it is shown.
        m_body->setGeometry(rect());
        m_body->layout()->activate();
        // The old position makes sense just for the same rule's buttons. Going from group 3 to 4
        // of rule 0 restores it and animates from there; going to rule 1 starts at the left end.
        if (keptScroll >= 0 && m_shownCurrent && shownCurrent
            && m_shownCurrent->first == shownCurrent->first)
            m_scroller->horizontalScrollBar()->setValue(keptScroll);
        // An unchanged mark causes no scrolling, so a rebuild for another reason, such as a
        // rename, does not pull the view away from where the user left it.
        if (shownCurrent && shownCurrent != m_shownCurrent)
            centreButton(shownCurrent->second, m_shownCurrent.has_value());
        m_shownCurrent = shownCurrent;
    }
    m_body->setGeometry(rect());
    // A child created after its parent is visible stays hidden until shown explicitly.
    m_body->show();
}

QWidget *DemoJumpBar::makeSection(const JumpBarSection &section, int position, QWidget *parent)
{
    auto *widget = new QWidget(parent);
    auto *layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(labelSpacing);
    layout->addWidget(
        makeLabel(jumpBarSectionLabel(keywordOf(m_content.rules, section.rule)), widget));
    auto *buttons = makeButtonRow(section, position, widget);
    layout->addWidget(buttons);
    widget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return widget;
}

// Used by both forms. The position is the section's place in the bar, which selects the shortcut
// modifiers, and is not the rule index.
QWidget *DemoJumpBar::makeButtonRow(const JumpBarSection &section, int position, QWidget *parent)
{
    auto *widget = new QWidget(parent);
    auto *layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(buttonSpacing);
    for (const CueJumpGroup &group : section.groups)
        layout->addWidget(makeButton(section, group, position, widget));
    return widget;
}

JumpButton *DemoJumpBar::makeButton(const JumpBarSection &section, const CueJumpGroup &group,
                                    int position, QWidget *parent)
{
    const QString keyword = keywordOf(m_content.rules, section.rule);
    // -1 stands for a rule with no current group.
    const bool current = m_content.currents.value(section.rule, -1) == group.number;
    auto *button = new JumpButton(group.number, group.title, colorOf(m_content.rules, section.rule),
                                  current, parent);
    button->setHelpText(jumpButtonHelpText(group, keyword, position));
    button->setAccessibleName(jumpButtonAccessibleName(group, keyword));
    // Copied into the handler as a plain index, so the click does not depend on the entry list.
    // The group must hold at least one cue.
    const int first = group.cueIndices.first();
    connect(button, &QAbstractButton::clicked, this, [this, first] {
        if (m_onJump)
            m_onJump(first);
    });
    // Just 1 to 9 map to a single digit key; 10 would run past Key_9. The tooltip text applies the
    // same limit.
    if (const auto modifiers = jumpBarModifiers(position);
        modifiers && group.number >= 1 && group.number <= 9) {
        // Owned by the button, so the shortcut ends with it. In the chooser form just the shown
        // section's buttons exist, and so do just their shortcuts.
        auto *shortcut = new QShortcut(
            QKeySequence(QKeyCombination(*modifiers, Qt::Key(Qt::Key_0 + group.number))), button);
        connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
    }
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu belongs to the bar and not to the button, since a choice in it can lead to a
    // rebuild that discards the button.
    connect(button, &QWidget::customContextMenuRequested, this, [this, button](const QPoint &at) {
        QMenu *menu = contextMenu(button);
        menu->exec(button->mapToGlobal(at));
        delete menu;
    });
    m_entries.append({button, section.rule, position, group});
    return button;
}

QWidget *DemoJumpBar::makeChooser(int shown, QWidget *parent)
{
    const JumpBarSection &section = m_content.sections.at(shown);
    const QString label = jumpBarSectionLabel(keywordOf(m_content.rules, section.rule));
    // With nothing to choose between, a plain label does, and m_chooserMenu stays null.
    if (m_content.sections.size() == 1)
        return makeLabel(label, parent);

    auto *button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("jumpBarChooser"));
    button->setText(label);
    button->setFont(labelFont());
    button->setIcon(tintedSymbolIcon(QStringLiteral("chevron.down"), labelColor(), 8));
    button->setIconSize(QSize(8, 8));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The chevron follows the label.
    button->setLayoutDirection(Qt::RightToLeft);
    button->setAutoRaise(true);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolTip(QStringLiteral("Choose which highlight these buttons jump to"));
    button->setStyleSheet(
        QStringLiteral("QToolButton { color: rgba(255,255,255,140); border: none;"
                       " padding: 0px; }"
                       "QToolButton::menu-indicator { image: none; width: 0px; }"));
    auto *menu = new QMenu(button);
    // Undoes the reversed direction the menu would otherwise take over from the button.
    menu->setLayoutDirection(Qt::LeftToRight);
    for (int i = 0; i < m_content.sections.size(); ++i) {
        const QString keyword = keywordOf(m_content.rules, m_content.sections.at(i).rule);
        QAction *action = menu->addAction(titleCasedKeyword(keyword));
        if (i == shown)
            action->setIcon(SymbolIcon::icon(QStringLiteral("checkmark")));
        // Stores the keyword rather than the position, because positions shift as sections come
        // and go.
        connect(action, &QAction::triggered, this,
                [this, keyword] { m_defaults.setValue(ruleKeywordKey, keyword); });
    }
    button->setMenu(menu);
    m_chooserMenu = menu;
    return button;
}

// Scrolls so that the button is in the middle, as far as the range allows. The entries hold just
// the shown section's buttons while there is a scroller, so the group number is enough to find
// one.
void DemoJumpBar::centreButton(int number, bool animated)
{
    if (!m_scroller)
        return;
    for (const ButtonEntry &entry : std::as_const(m_entries)) {
        if (!entry.button || entry.group.number != number)
            continue;
        QScrollBar *bar = m_scroller->horizontalScrollBar();
        const QRect frame = entry.button->geometry();
        // A button centred at 300 in a viewport 200 wide gives 200; one centred at 60 gives -40,
        // which is raised to the minimum.
        const int target = std::clamp(frame.center().x() - m_scroller->viewport()->width() / 2,
                                      bar->minimum(), bar->maximum());
        if (!animated) {
            bar->setValue(target);
            return;
        }
        // Owned by the scroll bar, so a rebuild in mid-scroll ends the animation along with its
        // target.
        auto *animation = new QPropertyAnimation(bar, "value", bar);
        animation->setDuration(200);
        animation->setEasingCurve(QEasingCurve::InOutQuad);
        animation->setStartValue(bar->value());
        animation->setEndValue(target);
        animation->start(QAbstractAnimation::DeleteWhenStopped);
        return;
    }
}

const DemoJumpBar::ButtonEntry *DemoJumpBar::entryFor(const JumpButton *button) const
{
    for (const ButtonEntry &entry : m_entries) {
        if (entry.button == button)
            return &entry;
    }
    return nullptr;
}

QMenu *DemoJumpBar::contextMenu(JumpButton *button)
{
    auto *menu = new QMenu(this);
    const ButtonEntry *entry = entryFor(button);
    // A button from an earlier build has no entry and gets an empty menu.
    if (!entry)
        return menu;
    // The button may be gone by the time the action is triggered, so the action holds a guarded
    // pointer.
    QPointer<JumpButton> target = button;
    menu->addAction(QStringLiteral("Rename…"), this, [this, target] {
        if (target)
            renameGroup(target);
    });
    const int first = entry->group.cueIndices.first();
    // Offered just for groups with a custom name; passing none asks the owner to drop it.
    if (m_content.renamed.contains(first)) {
        menu->addAction(QStringLiteral("Use Default Name"), this, [this, first] {
            if (m_onRename)
                m_onRename(first, std::nullopt);
        });
    }
    return menu;
}

void DemoJumpBar::renameGroup(JumpButton *button)
{
    const ButtonEntry *entry = entryFor(button);
    if (!entry)
        return;
    // Copied because a rebuild during the dialog's event loop would clear m_entries and leave the
    // entry pointer dangling.
    const CueJumpGroup group = entry->group;
    const QString message = QStringLiteral("Rename ")
        + titleCasedKeyword(keywordOf(m_content.rules, entry->rule)) + QLatin1Char(' ')
        + QString::number(group.number);
    const std::optional<QString> name = askForJumpName(this, message, group.title);
    if (name && m_onRename)
        m_onRename(group.cueIndices.first(), *name);
}
