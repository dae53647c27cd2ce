/*
 * Picks the clock's font family once, builds fonts from it at a corrected size, and checks text
 * against it before it is drawn.
 */
#include "timers/ClockFont.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QStringList>

QString clockFontFamily()
{
    // Looked up on the first call and kept, so a font installed while the program runs is not
    // noticed.
    static const QString family = [] {
        const QStringList families = QFontDatabase::families();
        for (const QString &wanted :
             {QStringLiteral("Digital-7Mono"), QStringLiteral("Digital-7 Mono"),
              QStringLiteral("DSEG7 Classic")}) {
            if (families.contains(wanted, Qt::CaseInsensitive))
                return wanted;
        }
        return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    }();
    return family;
}

QFont clockFont(qreal pixelSize)
{
    const QString family = clockFontFamily();
    QFont font(family);
    font.setStyleHint(QFont::Monospace);
    if (family.startsWith(QLatin1String("DSEG")))
        pixelSize *= 0.72;
    // For the seven-segment font 80 becomes 57.6 and rounds to 58. The lower bound of 1 matters
    // because Qt rejects a pixel size of zero or less.
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    return font;
}

bool clockFontDraws(const QString &text)
{
    const bool segments = clockFontFamily().startsWith(QLatin1String("DSEG"));
    // Any size will do here, as only the presence of glyphs is asked. Spaces are let through, and
    // empty text gives true.
    const QFontMetricsF metrics(clockFont(12));
    for (const QChar c : text) {
        if (c.isLetter() && segments)
            return false;
        if (!c.isSpace() && !metrics.inFont(c))
            return false;
    }
    return true;
}
