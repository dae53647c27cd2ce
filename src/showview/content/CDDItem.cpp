/*
 * Converts item kinds to and from their cache-file text. Reading and hashing both go through
 * cddKindText, so a new kind needs its text there and an entry in the list that cddKindFromText
 * tries.
 */
#include "showview/content/CDDItem.h"

QString cddKindText(CDDItem::Kind kind)
{
    switch (kind) {
    case CDDItem::Kind::slide:
        return QStringLiteral("slide");
    case CDDItem::Kind::section:
        return QStringLiteral("section");
    case CDDItem::Kind::backpocket:
        return QStringLiteral("backpocket");
    }
    Q_UNREACHABLE();
    return QString();
}

std::optional<CDDItem::Kind> cddKindFromText(const QString &text)
{
    // The comparison is exact: "Slide" gives nothing.
    for (const auto kind :
         {CDDItem::Kind::slide, CDDItem::Kind::section, CDDItem::Kind::backpocket})
        if (text == cddKindText(kind))
            return kind;
    return std::nullopt;
}

size_t qHash(CDDItem::Kind kind, size_t seed) noexcept
{
    return qHash(cddKindText(kind), seed);
}
