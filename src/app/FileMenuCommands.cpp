/*
 * Fills the File menu in the constructor and turns each chosen item into a posted command name, so
 * no file work happens here. Items with an id get their keys through the shortcut binder, while
 * the two backup items bypass it. The object is a child of the menu bar and is deleted with it.
 */
#include "app/FileMenuCommands.h"

#include "app/AppCommandNames.h"
#include "app/MenuItems.h"
#include "app/MenuShortcutBinder.h"
#include "model/FixedShortcutKeys.h"
#include "platform/PlatformWords.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

using namespace AppCommandNames;

FileMenuCommands::FileMenuCommands(QMenuBar *menuBar, AppDelegate &appDelegate,
                                   MenuShortcutBinder &keys)
    : QObject(menuBar), m_appDelegate(appDelegate), m_menu(menuBar->addMenu(QStringLiteral("File")))
{
    auto item = [this, &keys](const QString &title, const QString &command, const char *id,
                              QKeySequence fixedKey) {
        // The closure keeps its own copy of the command name, since it runs after the reference
        // parameter is gone.
        QAction *action = MenuItems::add(m_menu, title, [command]() { MenuItems::post(command); });
        // A null id means the key is set straight on the action: Save goes to the binder as "save"
        // with Ctrl+S, while Restore from Backup takes its fixed key here.
        if (id)
            keys.bind(action, QString::fromLatin1(id), fixedKey);
        else
            action->setShortcut(fixedKey);
        return action;
    };
    item(QStringLiteral("New"), newFile, "new", QKeySequence(Qt::CTRL | Qt::Key_N));
    item(QStringLiteral("Open…"), openFile, "open", QKeySequence(Qt::CTRL | Qt::Key_O));
    item(QStringLiteral("Save"), saveFile, "save", QKeySequence(Qt::CTRL | Qt::Key_S));
    item(QStringLiteral("Save As…"), saveFileAs, "saveAs",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    item(QStringLiteral("Duplicate…"), duplicateFile, "duplicate",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    m_menu->addSeparator();
    item(QStringLiteral("Import CSV…"), importCSV, "importCSV", QKeySequence(Qt::CTRL | Qt::Key_I));
    item(QStringLiteral("Export CSV…"), exportCSV, "exportCSV", QKeySequence(Qt::CTRL | Qt::Key_E));
    m_menu->addSeparator();
    item(QStringLiteral("Restore from Backup…"), restoreFromBackup, nullptr,
         FixedShortcutKeys::restoreFromBackup());
    // An empty key sequence leaves this item without a shortcut.
    item(QStringLiteral("Show Backups in ") + PlatformWords::fileManager(), revealBackups, nullptr,
         QKeySequence());
    m_menu->addSeparator();
    item(QStringLiteral("Print…"), triggerPrint, "print", QKeySequence(Qt::CTRL | Qt::Key_P));
}
