/*
 * Builds, words and compares import errors, of which only rowFieldCountMismatch carries numbers.
 */
#include "exchange/CueCSVError.h"

CueCSVError CueCSVError::rowFieldCountMismatch(qint64 line, qint64 expected, qint64 found)
{
    return {Kind::rowFieldCountMismatch, line, expected, found};
}

CueCSVError CueCSVError::of(Kind kind)
{
    // The numbers have no meaning for these kinds and are set to 0.
    return {kind, 0, 0, 0};
}

QString CueCSVError::description() const
{
    switch (kind) {
    case Kind::rowFieldCountMismatch:
        // Gives, for example, "Row 4: expected 5 columns, found 3."
        return QStringLiteral("Row %1: expected %2 columns, found %3.")
            .arg(line)
            .arg(expected)
            .arg(found);
    case Kind::emptyFile:
        return QStringLiteral("The CSV file is empty.");
    case Kind::missingHeader:
        return QStringLiteral("The CSV file does not contain a valid header row.");
    case Kind::missingCueStackColumn:
        return QStringLiteral(
            "The header row must include a \"Cue Stack\" column (Brevant export format).");
    case Kind::invalidEncoding:
        return QStringLiteral("The file could not be read as UTF-8 text.");
    }
    return {};
}

bool CueCSVError::operator==(const CueCSVError &other) const
{
    if (kind != other.kind)
        return false;
    // The numbers say nothing for the other kinds, so two errors of such a kind are equal whatever
    // their numbers hold.
    if (kind != Kind::rowFieldCountMismatch)
        return true;
    return line == other.line && expected == other.expected && found == other.found;
}
