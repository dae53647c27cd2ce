#include "model/ColorText.h"

#include "platform/TextGraphemes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool isAlphanumeric(char32_t c)
{
    // Letters, marks and digits (every Unicode number category) are kept.
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
        return true;
    default:
        return false;
    }
}

QString trimmedToAlphanumerics(const QString &text)
{
    const QList<uint> codePoints = text.toUcs4();
    qsizetype first = 0;
    qsizetype last = codePoints.size();
    while (first < last && !isAlphanumeric(codePoints.at(first)))
        ++first;
    while (last > first && !isAlphanumeric(codePoints.at(last - 1)))
        --last;
    const QList<uint> kept = codePoints.mid(first, last - first);
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(kept.constData()), kept.size());
}

int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Reads an unsigned hex number from the start: optional "0x", then digits up to the first other
// character; nothing read gives 0 and too many digits saturate.
quint64 scanHex(const QString &text)
{
    qsizetype i = 0;
    if (text.size() > 2 && text.at(0) == QLatin1Char('0')
        && (text.at(1) == QLatin1Char('x') || text.at(1) == QLatin1Char('X'))
        && hexDigitValue(text.at(2)) >= 0)
        i = 2;
    quint64 value = 0;
    for (; i < text.size(); ++i) {
        const int digit = hexDigitValue(text.at(i));
        if (digit < 0)
            break;
        if (value > (std::numeric_limits<quint64>::max() >> 4))
            return std::numeric_limits<quint64>::max();
        value = (value << 4) | quint64(digit);
    }
    return value;
}

// The 8-bit form of one component: single precision, halves away from zero. Components outside
// 0...1 are clamped so the text always stays two digits per component.
long eightBit(double component)
{
    const float scaled = float(component) * 255.0f;
    return std::clamp(std::lround(scaled), 0L, 255L);
}

} // namespace

QColor colorFromHex(const QString &text)
{
    const QString trimmed = trimmedToAlphanumerics(text);
    const quint64 value = scanHex(trimmed);
    quint64 r, g, b, a;
    switch (graphemeCount(trimmed)) {
    case 3:
        r = ((value >> 8) & 0xF) * 17;
        g = ((value >> 4) & 0xF) * 17;
        b = (value & 0xF) * 17;
        a = 255;
        break;
    case 6:
        r = (value >> 16) & 0xFF;
        g = (value >> 8) & 0xFF;
        b = value & 0xFF;
        a = 255;
        break;
    case 8:
        r = (value >> 24) & 0xFF;
        g = (value >> 16) & 0xFF;
        b = (value >> 8) & 0xFF;
        a = value & 0xFF;
        break;
    default:
        // Almost invisible, but never black and never "no colour".
        r = 1;
        g = 1;
        b = 0;
        a = 1;
        break;
    }
    return QColor::fromRgbF(float(r / 255.0), float(g / 255.0), float(b / 255.0), float(a / 255.0));
}

QString hexStringFromColor(const QColor &color)
{
    if (!color.isValid())
        return QStringLiteral("000000");
    // Components are clamped to 0...1 when written, so the plain RGB form loses nothing.
    const QColor srgb = color.toRgb();

    const long r = eightBit(srgb.redF());
    const long g = eightBit(srgb.greenF());
    const long b = eightBit(srgb.blueF());
    if (float(srgb.alphaF()) == 1.0f)
        return QString::asprintf("%02lX%02lX%02lX", r, g, b);
    return QString::asprintf("%02lX%02lX%02lX%02lX", r, g, b, eightBit(srgb.alphaF()));
}
