// Feeds arbitrary bytes to the backup manifest reader, which reads whatever "Manifest.json" holds
// before every backup run. What it accepts must be written back in a form it reads again with
// the same entries, or the next run would drop every other document's entry.

#include "storage/BackupManager.h"

#include <QByteArray>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fault(const char *what)
{
    std::fprintf(stderr, "manifest fuzz fault: %s\n", what);
    std::abort();
}

bool sameEntries(const BackupManager::Manifest &a, const BackupManager::Manifest &b)
{
    if (a.entries.size() != b.entries.size())
        return false;
    for (qsizetype i = 0; i < a.entries.size(); ++i) {
        const BackupManager::ManifestEntry &x = a.entries.at(i);
        const BackupManager::ManifestEntry &y = b.entries.at(i);
        // Timestamps are written to the whole second.
        if (x.filename != y.filename || x.sha256 != y.sha256 || x.byteCount != y.byteCount
            || x.timestamp.toSecsSinceEpoch() != y.timestamp.toSecsSinceEpoch())
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto manifest = BackupManager::decodeManifest(bytes);
    if (!manifest)
        return 0;
    const QByteArray written = BackupManager::encodeManifest(*manifest);
    const auto reread = BackupManager::decodeManifest(written);
    if (!reread)
        fault("a manifest that was read could not be read again once written");
    if (!sameEntries(*manifest, *reread))
        fault("a manifest changed its entries on the way through writing");
    if (BackupManager::encodeManifest(*reread) != written)
        fault("writing a manifest is not stable");
    return 0;
}
