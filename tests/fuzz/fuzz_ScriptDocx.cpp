// Feeds arbitrary package members to the Word script reader. The input is a series of members,
// each starting with "\n@@" and one character that chooses its name from the list below.
// Whatever the members hold, reading must end without a crash, a hang or an unbounded
// allocation, and the rows it gives must be rows a script card can show.

#include "showview/content/ScriptDocxReader.h"

#include "FuzzMembers.h"

#include <QByteArray>
#include <QHash>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const char *const memberNames[] = {
    "word/document.xml",
    "word/_rels/document.xml.rels",
    "word/media/image1.png",
    "word/media/image2.gif",
    "word/media/image3",
    "x.png",
    "../x.png",
};

[[noreturn]] void fault(const char *what)
{
    std::fprintf(stderr, "script docx fuzz fault: %s\n", what);
    std::abort();
}

bool trimmedOfSpacesAndTabs(const QString &text)
{
    const auto blank = [](QChar c) {
        return c == u' ' || c == u'\t';
    };
    return text.isEmpty() || (!blank(text.front()) && !blank(text.back()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // One folder for the whole run: pictures of later inputs replace those of earlier ones.
    static QTemporaryDir pictures;
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const MemberReader reader = memberMapReader(fuzzMembers(input, memberNames));

    const DocxScriptContent content = readDocxTables(reader, pictures.path());
    if (!trimmedOfSpacesAndTabs(content.title))
        fault("a title with spaces around it");
    qint64 previous = 0;
    for (const ScriptRow &row : content.rows) {
        if (row.id <= previous)
            fault("row ids not ascending from 1");
        previous = row.id;
        if (row.talk.isEmpty() && !row.picture && row.screen.isEmpty())
            fault("a row with nothing to show");
        for (const QString &line : row.talk) {
            if (line.isEmpty() || !trimmedOfSpacesAndTabs(line))
                fault("an empty or untrimmed talk line");
        }
        if (row.picture
            && (!row.picture->startsWith(QLatin1String("row-") + QString::number(row.id) + u'.')
                || row.picture->contains(u'/')))
            fault("a picture name that is not the row's own");
        if (row.original)
            fault("a wording edit out of a document");
    }
    demoNamedIn(content.title, QStringLiteral("fuzz"), {QStringLiteral("Demo"), QString()});
    return 0;
}
