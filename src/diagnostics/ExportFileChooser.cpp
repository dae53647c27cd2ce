/*
 * Runs a modal save dialog that starts in the home folder, and turns its outcome into a path or,
 * on cancel, into nothing.
 */
#include "diagnostics/ExportFileChooser.h"

#include <QDir>
#include <QFileDialog>

std::optional<QString> DialogExportFileChooser::chooseSaveLocation(QWidget *parent,
                                                                   const QString &proposedName)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QFileDialog::tr("Text files (*.txt)"));
    // Appended when the typed name has no suffix, so "log" comes back as "log.txt".
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setDirectory(QDir::homePath());
    dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}
