#pragma once

#include <QString>

// The number of user-perceived characters (grapheme clusters) in the text: a letter with its
// combining accent, a flag or an emoji with its modifiers counts as one, unlike QString::size().
qsizetype graphemeCount(const QString &text);
