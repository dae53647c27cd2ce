#include "diagnostics/LogExport.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>

QString LogExport::proposedFileName(const QDateTime &now)
{
    return QStringLiteral("Brevant-Debug-")
        + QLocale::c().toString(now.toLocalTime(), QStringLiteral("yyyy-MM-dd_HH-mm-ss"))
        + QStringLiteral(".txt");
}

Status<LogExport::Error> LogExport::write(const QString &path, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Status<Error>::failure({path, file.errorString()});
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return Status<Error>::failure({path, reason});
    }
    if (!file.commit())
        return Status<Error>::failure({path, file.errorString()});

    QFile check(path);
    if (!check.open(QIODevice::ReadOnly) || check.readAll() != bytes)
        return Status<Error>::failure(
            {path, QStringLiteral("The written file could not be read back unchanged.")});
    return {};
}
