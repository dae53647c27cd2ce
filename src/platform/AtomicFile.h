#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QString>

namespace AtomicFile {

// Writes the bytes to a temporary file beside the target and renames it over the target, so
// readers see the old file or the new one, never a torn one. Fails with the system's reason, and
// then the target is as it was, also when the disk fills during the write.
Status<QString> write(const QString &filePath, const QByteArray &bytes);

} // namespace AtomicFile
