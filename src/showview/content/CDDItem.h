#pragma once

#include "showview/content/CDDNote.h"

#include <QList>
#include <QString>
#include <optional>

// One row of a CDD: a slide, a section heading or a reserve back-pocket row.
struct CDDItem
{
    enum class Kind { slide, section, backpocket };

    // Index of the row in the parsed grid; pictures and cue matches refer to items by it.
    qint64 id = 0;
    Kind kind = Kind::slide;
    QString title;
    QString detail;
    QString speaker;
    QString slideText;
    QString listenFor;
    QString screen;
    QList<CDDNote> notes;
    std::optional<QString> image; // file name in the stack's CDD picture folder
    std::optional<QList<QString>> posters; // file names in the same folder, left to right

    bool operator==(const CDDItem &other) const = default;
};

// "slide", "section", "backpocket": the form the cache file writes.
QString cddKindText(CDDItem::Kind kind);
std::optional<CDDItem::Kind> cddKindFromText(const QString &text);

size_t qHash(CDDItem::Kind kind, size_t seed = 0) noexcept;
