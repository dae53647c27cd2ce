/*
 * Builds a pane of three colour wells and a preview, all showing what the settings manager holds.
 * A picked colour is written into a copy of the current settings, which is then stored whole.
 * settingsChanged runs showSettings, which brings the stored values back to the wells and the
 * preview. The preview is thus fed by the manager, not by the wells.
 */
#include "settings/AppearanceSettingsPane.h"

#include "model/SettingsManager.h"
#include "settings/AppearancePreview.h"
#include "settings/ColorWell.h"
#include "settings/SettingsSection.h"

#include <QVBoxLayout>

namespace {

// A well that writes its colour into one field of the settings.
ColorWell *addWell(SettingsSection *section, SettingsManager &manager, ColorChooser &chooser,
                   const QString &title, const char *name, QColor Settings::*field)
{
    auto *well = new ColorWell(chooser, title);
    well->setObjectName(QString::fromLatin1(name));
    section->addRow(title, well);
    // The section is the context object, so the connection ends with it. The manager is captured
    // by reference and must outlive the section; the member pointer is captured by value, as it is
    // a parameter of this call.
    QObject::connect(well, &ColorWell::colorPicked, section,
                     [&manager, field](const QColor &color) {
                         // Read at the moment of the pick, so that changes made elsewhere since
                         // the pane was built aren't overwritten.
                         Settings settings = manager.settings();
                         settings.*field = color;
                         manager.setSettings(settings);
                     });
    return well;
}

} // namespace

AppearanceSettingsPane::AppearanceSettingsPane(SettingsManager &settingsManager,
                                               ColorChooser &chooser, QWidget *parent)
    : QWidget(parent), m_settingsManager(settingsManager)
{
    setMinimumHeight(380);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(18);

    auto *colors = new SettingsSection(
        QStringLiteral("Colors"),
        QStringLiteral("Dark backgrounds are easiest on the eyes in a dark control room."), this);
    m_text = addWell(colors, m_settingsManager, chooser, QStringLiteral("Text"), "textWell",
                     &Settings::fontColor);
    m_windowBackground
        = addWell(colors, m_settingsManager, chooser, QStringLiteral("Window background"),
                  "windowBackgroundWell", &Settings::backgroundColor);
    m_rowBackground = addWell(colors, m_settingsManager, chooser, QStringLiteral("Row background"),
                              "rowBackgroundWell", &Settings::tableBackgroundColor);
    layout->addWidget(colors);

    auto *preview = new SettingsSection(QStringLiteral("Preview"), QString(), this);
    m_preview = new AppearancePreview;
    preview->addRow(m_preview);
    layout->addWidget(preview);
    layout->addStretch(1);

    connect(&m_settingsManager, &SettingsManager::settingsChanged, this,
            &AppearanceSettingsPane::showSettings);
    // settingsChanged only tells of later changes, so the first values are filled in here.
    showSettings();
}

void AppearanceSettingsPane::showSettings()
{
    const Settings &settings = m_settingsManager.settings();
    // ColorWell::setColor doesn't emit colorPicked, so showing a colour doesn't store it again.
    m_text->setColor(settings.fontColor);
    m_windowBackground->setColor(settings.backgroundColor);
    m_rowBackground->setColor(settings.tableBackgroundColor);
    m_preview->setSettings(settings);
}
