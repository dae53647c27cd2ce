#pragma once

#include "platform/Result.h"

#include <QDateTime>
#include <QString>

// Writing the log to a text file the user chose.
class LogExport
{
public:
    struct Error
    {
        QString path;
        QString reason;
        QString description() const { return reason; }
    };

    // "Brevant-Debug-yyyy-MM-dd_HH-mm-ss.txt" in local time, Latin digits.
    static QString proposedFileName(const QDateTime &now);
    // Writes text as UTF-8, atomically (replacing a file of that name), and reads it back.
    static Status<Error> write(const QString &path, const QString &text);
};
