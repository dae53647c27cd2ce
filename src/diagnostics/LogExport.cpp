/*
 * Builds a time-stamped file name and saves the log text in UTF-8. A save counts as successful
 * only once the file has been read back and matches byte for byte.
 */
#include "diagnostics/LogExport.h"

#include "platform/AtomicFile.h"

#include <QFile>
#include <QLocale>

QString LogExport::proposedFileName(const QDateTime &now)
{
    return QStringLiteral("Brevant-Debug-")
        + QLocale::c().toString(now.toLocalTime(), QStringLiteral("yyyy-MM-dd_HH-mm-ss"))
        + QStringLiteral(".txt");
}

Status<LogExport::Error> LogExport::write(const QString &path, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    if (const auto written = AtomicFile::write(path, bytes); !written)
        return Status<Error>::failure({path, written.error()});

    QFile check(path);
    // By now the target has been replaced, so this failure does not bring back its former content.
    if (!check.open(QIODevice::ReadOnly) || check.readAll() != bytes)
        return Status<Error>::failure(
            {path, QStringLiteral("The written file could not be read back unchanged.")});
    return {};
}
