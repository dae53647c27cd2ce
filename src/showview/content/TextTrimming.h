#pragma once

#include <QString>
#include <QStringList>

// White-space handling of the CDD and script texts. "White space" is the horizontal set (tab and
// the space separators); "line ends" are LF, VT, FF, CR, NEL and the line and paragraph
// separators. A spreadsheet's line break may be CRLF, CR or LF; all three split lines alike.
namespace TextTrimming {

bool isHorizontalSpace(QChar c);
bool isLineEnd(QChar c);

// Trims horizontal white space at both ends.
QString trimmedSpaces(const QString &text);
// Trims white space and line ends at both ends.
QString trimmedSpacesAndLineEnds(const QString &text);
// The same as a view of the text, which copies nothing.
QStringView trimmedSpacesAndLineEnds(QStringView text);

// The text's lines, split at LF, CRLF and CR (empty lines kept).
QStringList lines(const QString &text);
// True when the text holds an LF or a CR.
bool hasLineBreak(const QString &text);
// Every line break (LF, CRLF, CR) replaced by one space.
QString lineBreaksAsSpaces(const QString &text);

} // namespace TextTrimming
