/*
 * Maps a label to a symbol name by testing keywords in a fixed order, the first hit deciding. The
 * label is lowered once and the keywords are written in lower case, since the comparisons respect
 * case. Whole-label, prefix and substring tests are mixed, so moving one can change the symbol of
 * labels that fit several.
 */
#include "showview/content/CDDNoteIcons.h"

#include "platform/RegularExpression.h"

namespace {

bool startsWith(const QString &text, const char *prefix)
{
    return text.startsWith(QLatin1String(prefix));
}

bool contains(const QString &text, const char *needle)
{
    return text.contains(QLatin1String(needle));
}

// A gear or graphics code at the start, such as "gfx-12".
bool startsWithAssetCode(const QString &lowered)
{
    // Built once. If the pattern cannot be built, no label counts as a code.
    static const auto pattern = makeRegularExpression(QStringLiteral("^[a-z0-9]{2,4}-\\d+"));
    return pattern && pattern->match(lowered).hasMatch();
}

} // namespace

bool containsAnyOf(const QString &text, const QStringList &needles)
{
    for (const QString &needle : needles)
        if (text.contains(needle))
            return true;
    return false;
}

QString noteIconName(const QString &label)
{
    const QString l = label.toLower();
    const auto any = [&l](std::initializer_list<const char *> needles) {
        QStringList list;
        for (const char *needle : needles)
            list.append(QLatin1String(needle));
        return containsAnyOf(l, list);
    };
    // "lx" must be the whole label while "light" may stand anywhere, so "Stage light" stops here
    // and never reaches the "stag" test.
    if (l == QLatin1String("lx") || contains(l, "light"))
        return QStringLiteral("lightbulb");
    if (any({"clock", "countdown", "timer"}))
        return QStringLiteral("clock");
    if (contains(l, "mic"))
        return QStringLiteral("mic");
    if (any({"music", "walk"}))
        return QStringLiteral("music.note");
    if (any({"audio", "sound", "vog", "sfx"}))
        return QStringLiteral("speaker.wave.2");
    if (startsWith(l, "cam"))
        return QStringLiteral("video");
    if (startsWith(l, "l3") || any({"lower third", "overlay"}))
        return QStringLiteral("captions.bubble");
    if (any({"bcast", "broadcast", "stream"}))
        return QStringLiteral("antenna.radiowaves.left.and.right");
    if (contains(l, "demo"))
        return QStringLiteral("laptopcomputer");
    // The space after "screen" matters: "Screen left" gets the picture symbol here, while plain
    // "Screen" falls through to the "tv" test.
    if (contains(l, "poster") || startsWith(l, "screen "))
        return QStringLiteral("photo.on.rectangle");
    if (any({"imag", "screen"}))
        return QStringLiteral("tv");
    if (any({"video", "vt", "roll"}))
        return QStringLiteral("film");
    if (any({"stag", "prop"}))
        return QStringLiteral("figure.walk");
    if (l == QLatin1String("notes") || l == QLatin1String("note"))
        return QStringLiteral("note.text");
    // Tested after the keywords, so "cam-2" has already been given "video" by its prefix.
    if (startsWithAssetCode(l))
        return QStringLiteral("photo");
    return QStringLiteral("info.circle");
}
