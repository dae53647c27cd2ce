// Feeds arbitrary bytes to the show-file reader. Whatever it accepts must also be writable and
// read back as the same show: a file that opens but cannot be saved, or that changes on its way
// through a save, would cost the user their work.

#include "model/ShowFileCodec.h"

#include <QByteArray>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fault(const char *what, const QString &detail = QString())
{
    std::fprintf(stderr, "show-file fuzz fault: %s %s\n", what, detail.toUtf8().constData());
    std::abort();
}

void expectSameShow(const SavedData &first, const SavedData &second, const char *stage)
{
    if (!(first.cueStacks == second.cueStacks))
        fault(stage, QStringLiteral("cue stacks differ"));
    if (!(first.highlightColors == second.highlightColors))
        fault(stage, QStringLiteral("highlight rules differ"));
    if (first.pdfNotes != second.pdfNotes)
        fault(stage, QStringLiteral("notes differ"));
    if (!(first.countdownPlaylist == second.countdownPlaylist))
        fault(stage, QStringLiteral("playlist differs"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto decoded = ShowFileCodec::decode(bytes);
    if (!decoded) {
        if (decoded.error().description().isEmpty())
            fault("a refused file has no error text");
        return 0;
    }

    const auto showFile = ShowFileCodec::encodeShowFile(decoded.value());
    if (!showFile)
        fault("a readable show could not be written:", showFile.error().description());
    const auto reread = ShowFileCodec::decode(showFile.value());
    if (!reread)
        fault("a written show could not be read:", reread.error().description());
    expectSameShow(decoded.value(), reread.value(), "show file round trip:");

    const auto compact = ShowFileCodec::encodeCompact(decoded.value());
    if (!compact)
        fault("a readable show could not be written compactly:", compact.error().description());
    const auto rereadCompact = ShowFileCodec::decode(compact.value());
    if (!rereadCompact)
        fault("a compact show could not be read:", rereadCompact.error().description());
    expectSameShow(decoded.value(), rereadCompact.value(), "compact round trip:");
    return 0;
}
