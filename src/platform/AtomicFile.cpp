#include "platform/AtomicFile.h"

#include <QSaveFile>

namespace AtomicFile {

Status<QString> write(const QString &filePath, const QByteArray &bytes)
{
    QSaveFile file(filePath);
    QString failure;
    if (!file.open(QIODevice::WriteOnly))
        failure = file.errorString();
    else if (file.write(bytes) != bytes.size())
        failure = file.errorString();
    else if (!file.commit())
        failure = file.errorString();
    if (failure.isEmpty())
        return {};
    file.cancelWriting();
    return Status<QString>::failure(failure);
}

} // namespace AtomicFile
