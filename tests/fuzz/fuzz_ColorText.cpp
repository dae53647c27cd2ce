// Feeds arbitrary text to the colour reader, both as UTF-8 and as raw UTF-16 (which may hold
// lone surrogates). It must always give a valid colour whose written text reads back unchanged.

#include "model/ColorText.h"

#include <QColor>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Aborting makes the fuzzer record the input as a failure; a plain return would count as a pass.
[[noreturn]] void fault(const char *what, const QString &text)
{
    std::fprintf(stderr, "colour fuzz fault: %s for \"%s\"\n", what, text.toUtf8().constData());
    std::abort();
}

bool isWrittenForm(const QString &hex)
{
    // Six digits stand for an opaque colour and eight for one with alpha, so other lengths fail,
    // as do lower-case digits.
    if (hex.size() != 6 && hex.size() != 8)
        return false;
    for (const QChar c : hex) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9'))
              || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return false;
    }
    return true;
}

void check(const QString &text)
{
    const QColor color = colorFromHex(text);
    if (!color.isValid())
        fault("invalid colour", text);
    const float components[] = {color.redF(), color.greenF(), color.blueF(), color.alphaF()};
    for (const float component : components) {
        // The range test is negated so that NaN fails too: NaN compares false with both bounds,
        // and "below 0 or above 1" would let it through.
        if (!(component >= 0.0f && component <= 1.0f))
            fault("component outside 0...1", text);
    }
    const QString hex = hexStringFromColor(color);
    if (!isWrittenForm(hex))
        fault("written text is not 6 or 8 upper-case hex digits", text);
    if (colorFromHex(hex).rgba64() != color.rgba64())
        fault("written colour reads back different", text);
    if (hexStringFromColor(colorFromHex(hex)) != hex)
        fault("written text is not stable", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    check(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    // An odd last byte is dropped: 5 bytes give 2 code units, and memcpy then takes 4 bytes.
    // Rounding up would read past the end of the input.
    QString utf16(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(utf16.data(), data, size_t(utf16.size()) * sizeof(QChar));
    check(utf16);
    return 0;
}
