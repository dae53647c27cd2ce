#include "platform/KeyHint.h"

namespace KeyHint {

QString text(const QKeySequence &keys)
{
    QString text = keys.toString(QKeySequence::NativeText);
#ifdef Q_OS_MACOS
    // The symbol hints there show the minus key as the minus sign.
    if (text.endsWith(u'-'))
        text.replace(text.size() - 1, 1, QChar(0x2212));
#endif
    return text;
}

} // namespace KeyHint
