#include "platform/AtomicFile.h"

#include <QSaveFile>

namespace AtomicFile {

namespace {

// Writes every byte and flushes Qt's buffer, so a full disk shows before commit(), which would
// otherwise rename a short file over the target. Qt keeps no reason for a short write or a failed
// flush; trying the rest once more makes the system give it ("No space left on device").
bool writeWhole(QSaveFile &file, const QByteArray &bytes)
{
    const qint64 written = file.write(bytes);
    if (written == bytes.size() && file.flush())
        return true;
    if (written < 0)
        return false;
    const qint64 rest = bytes.size() - written;
    const bool restWritten = rest == 0 || file.write(bytes.constData() + written, rest) == rest;
    return restWritten && file.flush() && file.error() == QFileDevice::NoError;
}

} // namespace

Status<QString> write(const QString &filePath, const QByteArray &bytes)
{
    QSaveFile file(filePath);
    QString failure;
    if (!file.open(QIODevice::WriteOnly))
        failure = file.errorString();
    else if (!writeWhole(file, bytes))
        failure = file.errorString();
    else if (!file.commit())
        failure = file.errorString();
    if (failure.isEmpty())
        return {};
    file.cancelWriting();
    return Status<QString>::failure(failure);
}

} // namespace AtomicFile
