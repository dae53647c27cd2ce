/*
 * Cuts a text at the cue markers it contains. The pattern is built on first use and shared by
 * later calls; if it cannot be built, splitAtCueMarkers gives back the whole trimmed text as one
 * part instead of failing.
 */
#include "showview/content/CDDCueMarkers.h"

#include "platform/RegularExpression.h"
#include "showview/content/TextTrimming.h"

using TextTrimming::trimmedSpacesAndLineEnds;

const Result<QRegularExpression, RegularExpressionError> &cueMarkerRegex()
{
    // The look-behind keeps "rescue:" from matching and the word boundary does the same for
    // "cues:". Excluding colons and line feeds ends a marker at its first colon and keeps the
    // stretch after "cue" on one line.
    static const auto regex = makeRegularExpression(
        QStringLiteral(
            "(?<![A-Za-z])(?:(?:slide|video|audio|demo|camera)\\s+)?cue\\b[^:\\n]{0,40}:"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return regex;
}

QStringList splitAtCueMarkers(const QString &text)
{
    const QString trimmed = trimmedSpacesAndLineEnds(text);
    if (trimmed.isEmpty())
        return {};
    const auto &regex = cueMarkerRegex();
    if (!regex)
        return {trimmed};

    QList<QRegularExpressionMatch> matches;
    for (auto it = regex->globalMatch(trimmed); it.hasNext();)
        matches.append(it.next());
    if (matches.isEmpty())
        return {trimmed};

    QStringList parts;
    if (matches.first().capturedStart() > 0) {
        const QString before
            = trimmedSpacesAndLineEnds(trimmed.left(matches.first().capturedStart()));
        if (!before.isEmpty())
            parts.append(before);
    }
    // A body runs to the start of the next marker or to the end of the text: "Intro Cue 1: dim Cue
    // 2: go" gives "Intro", "Cue 1: dim" and "Cue 2: go".
    for (qsizetype i = 0; i < matches.size(); ++i) {
        const QRegularExpressionMatch &match = matches.at(i);
        const qsizetype bodyStart = match.capturedEnd();
        const qsizetype bodyEnd
            = i + 1 < matches.size() ? matches.at(i + 1).capturedStart() : trimmed.size();
        const QString body = trimmedSpacesAndLineEnds(trimmed.mid(bodyStart, bodyEnd - bodyStart));
        if (!body.isEmpty())
            parts.append(match.captured() + QLatin1Char(' ') + body);
    }
    return parts;
}
