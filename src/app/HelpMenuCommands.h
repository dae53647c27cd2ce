#pragma once

#include <QObject>
#include <QUrl>

class AppDelegate;
class DesktopPanels;
class QMenu;
class QMenuBar;

// The Help menu: the keyboard shortcuts pane of the settings, and the product's web page.
class HelpMenuCommands : public QObject
{
    Q_OBJECT
public:
    HelpMenuCommands(QMenuBar *menuBar, AppDelegate &appDelegate, DesktopPanels &panels);

    QMenu *menu() const { return m_menu; }

    static QUrl websiteAddress();
    void openWebsite();

private:
    AppDelegate &m_appDelegate;
    DesktopPanels &m_panels;
    QMenu *m_menu;
};
