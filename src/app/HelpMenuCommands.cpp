/*
 * Fills the Help menu with one item that posts a command and one that opens a web page through the
 * desktop panels. The panels are held by reference and used on each click, so they must outlive
 * this object.
 */
#include "app/HelpMenuCommands.h"

#include "app/AppCommandNames.h"
#include "platform/DesktopPanels.h"
#include "app/MenuItems.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

HelpMenuCommands::HelpMenuCommands(QMenuBar *menuBar, AppDelegate &appDelegate,
                                   DesktopPanels &panels)
    : QObject(menuBar),
      m_appDelegate(appDelegate),
      m_panels(panels),
      m_menu(menuBar->addMenu(QStringLiteral("Help")))
{
    MenuItems::add(m_menu, QStringLiteral("Keyboard Shortcuts…"),
                   []() { MenuItems::post(AppCommandNames::showShortcuts); });
    MenuItems::add(m_menu, QStringLiteral("Brevant Xeda Website"), [this]() { openWebsite(); });
}

QUrl HelpMenuCommands::websiteAddress()
{
    return QUrl(QStringLiteral("https://www.zentrova.com/brevant-xeda/"));
}

void HelpMenuCommands::openWebsite()
{
    // An address that does not parse as a URL makes the click do nothing.
    const QUrl address = websiteAddress();
    if (address.isValid())
        m_panels.openWebPage(address);
}
