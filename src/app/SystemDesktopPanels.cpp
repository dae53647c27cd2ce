#include "app/SystemDesktopPanels.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
// Without a current file, panels start in the user's documents folder, not wherever the process
// happened to be started from.
QString startFolderOr(const QString &folder)
{
    if (!folder.isEmpty())
        return folder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documents).exists() ? documents : QDir::homePath();
}

// The files chosen in an open panel; empty when it was cancelled.
QStringList runOpenPanel(QWidget *window, const OpenPanel &panel, QFileDialog::FileMode mode)
{
    QFileDialog dialog(window, panel.title);
    dialog.setFileMode(mode);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(panel.nameFilters);
    dialog.setDirectory(startFolderOr(panel.startFolder));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}
} // namespace

std::optional<QString> SystemDesktopPanels::chooseFileToOpen(QWidget *window,
                                                             const OpenPanel &panel)
{
    const QStringList chosen = runOpenPanel(window, panel, QFileDialog::ExistingFile);
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.constFirst();
}

QStringList SystemDesktopPanels::chooseFilesToOpen(QWidget *window, const OpenPanel &panel)
{
    return runOpenPanel(window, panel, QFileDialog::ExistingFiles);
}

std::optional<QString> SystemDesktopPanels::chooseSaveLocation(QWidget *window,
                                                               const SavePanel &panel)
{
    QFileDialog dialog(window, panel.title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(panel.nameFilters);
    if (!panel.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(panel.defaultSuffix);
    dialog.setDirectory(startFolderOr(panel.startFolder));
    if (!panel.proposedName.isEmpty())
        dialog.selectFile(panel.proposedName);
    // The panel's message: Qt's dialog has no message line, so it goes into the window title.
    if (!panel.message.isEmpty())
        dialog.setWindowTitle(panel.title.isEmpty()
                                  ? panel.message
                                  : panel.title + QStringLiteral(" — ") + panel.message);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

void SystemDesktopPanels::openFolder(const QString &folder)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void SystemDesktopPanels::revealFile(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir()) {
        openFolder(info.absoluteFilePath());
        return;
    }
    const QString folder = info.absolutePath();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolder(folder);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList {QUrl::fromLocalFile(info.absoluteFilePath()).toString()} << QString();
    // Asynchronous: starting a file manager may take a while and must not hold up the window.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [folder](QDBusPendingCallWatcher *finished) {
                         // No file manager offers the interface: open the folder instead.
                         if (finished->isError())
                             QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
                         finished->deleteLater();
                     });
}

void SystemDesktopPanels::openWebPage(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}
