#include "app/ToggleCueStacksMenuItem.h"

#include "platform/UserDefaults.h"

#include <QAction>

namespace {
const QString showCueStacksKey = QStringLiteral("layout.showCueStacks");
}

ToggleCueStacksMenuItem::ToggleCueStacksMenuItem(QAction *action, UserDefaults &defaults)
    : QObject(action), m_action(action), m_defaults(defaults)
{
    connect(&m_defaults, &UserDefaults::valueChanged, this, [this](const QString &key) {
        if (key == showCueStacksKey)
            retitle();
    });
    retitle();
}

bool ToggleCueStacksMenuItem::showCueStacks() const
{
    return m_defaults.boolValue(showCueStacksKey).value_or(true);
}

void ToggleCueStacksMenuItem::retitle()
{
    m_action->setText(showCueStacks() ? QStringLiteral("Hide Cue Stacks")
                                      : QStringLiteral("Show Cue Stacks"));
}
