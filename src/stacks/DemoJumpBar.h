#pragma once

#include "model/CueStack.h"
#include "model/HighlightColorSetting.h"
#include "stacks/JumpBarSection.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class JumpButton;
class QMenu;
class QScrollArea;
class UserDefaults;

// Width in points the one-line form of the bar needs for these sections, from font metrics.
int requiredJumpBarWidth(const QList<JumpBarSection> &sections,
                         const QList<HighlightColorSetting> &rules);

// The row of jump buttons in the show controls: one section per highlight rule that has jump
// groups, one button per group, each moving the selection to the cue before its group. When
// the sections do not fit side by side, one section is shown at a time, chosen in a small menu
// and remembered under "jumpBar.ruleKeyword". The owner sets the stack, the rules and the
// selection on every change and handles jumps and renames.
class DemoJumpBar : public QWidget
{
    Q_OBJECT
public:
    static inline const QString ruleKeywordKey = QStringLiteral("jumpBar.ruleKeyword");

    explicit DemoJumpBar(UserDefaults &defaults, QWidget *parent = nullptr);
    ~DemoJumpBar() override;

    void setCueStack(const CueStack &stack);
    void setRules(const QList<HighlightColorSetting> &rules);
    void setSelectedCueIndex(std::optional<int> index);
    // Called with the first cue index of the group whose button was used.
    void setOnJump(std::function<void(int)> onJump);
    // Called with the first cue index of a group and its new name; none restores the default.
    void setOnRename(std::function<void(int, const std::optional<QString> &)> onRename);

    const QList<JumpBarSection> &sections() const { return m_content.sections; }
    const QHash<int, int> &currents() const { return m_content.currents; }
    const QSet<int> &renamed() const { return m_content.renamed; }
    // The rule keyword the chooser form shows; "demo" until one is chosen.
    QString savedKeyword() const;
    // Whether all sections stand on one line; false in the chooser form and with no sections.
    bool isOneLine() const { return m_oneLine; }
    // The section the chooser form shows (index into sections()), or none.
    std::optional<int> shownSectionPosition() const;

    // For tests and the owner's layout: the buttons on show, in order; the chooser (a label with
    // one section, a menu button with more), none in the one-line form.
    QList<JumpButton *> buttons() const;
    QWidget *chooser() const { return m_chooser; }
    QMenu *chooserMenu() const { return m_chooserMenu; }
    QScrollArea *buttonScroller() const { return m_scroller; }
    // The context menu of a button; the caller owns it.
    QMenu *contextMenu(JumpButton *button);
    // Asks for a new name of the button's group and passes it on.
    void renameGroup(JumpButton *button);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Content
    {
        QList<JumpBarSection> sections;
        QList<HighlightColorSetting> rules;
        QHash<int, int> currents;
        QSet<int> renamed;
        bool operator==(const Content &other) const = default;
    };
    struct ButtonEntry
    {
        QPointer<JumpButton> button;
        int rule = 0;
        int position = 0;
        CueJumpGroup group;
    };

    void refresh();
    void rebuild();
    QWidget *makeSection(const JumpBarSection &section, int position, QWidget *parent);
    QWidget *makeButtonRow(const JumpBarSection &section, int position, QWidget *parent);
    JumpButton *makeButton(const JumpBarSection &section, const CueJumpGroup &group, int position,
                           QWidget *parent);
    QWidget *makeChooser(int shown, QWidget *parent);
    void centreButton(int number, bool animated);
    const ButtonEntry *entryFor(const JumpButton *button) const;

    UserDefaults &m_defaults;
    CueStack m_stack;
    QList<HighlightColorSetting> m_rules;
    std::optional<int> m_selectedCueIndex;
    std::function<void(int)> m_onJump;
    std::function<void(int, const std::optional<QString> &)> m_onRename;

    Content m_content;
    int m_availableWidth = 0;
    bool m_oneLine = false;
    // The group marked in the shown section at the last build, to scroll to a new one.
    std::optional<std::pair<int, int>> m_shownCurrent;

    QWidget *m_body = nullptr;
    QWidget *m_chooser = nullptr;
    QMenu *m_chooserMenu = nullptr;
    QScrollArea *m_scroller = nullptr;
    QList<ButtonEntry> m_entries;
};
