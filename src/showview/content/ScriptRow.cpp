/*
 * Joins a row's texts into one string and splits its talk lines into the words that are spoken.
 */
#include "showview/content/ScriptRow.h"

#include "showview/content/ScriptText.h"

QString ScriptRow::fullText() const
{
    QStringList parts;
    parts.reserve(talk.size() + 2);
    // An empty screen or missing written text still adds its separating space.
    parts.append(screen);
    parts.append(talk);
    parts.append(written.value_or(QString()));
    return parts.join(QLatin1Char(' '));
}

QStringList ScriptRow::spokenWords() const
{
    QStringList words;
    for (const QString &line : talk)
        if (!line.startsWith(QLatin1Char('[')))
            words.append(splitWords(line));
    return words;
}
