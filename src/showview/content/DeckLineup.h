#pragma once

#include "platform/Result.h"
#include "showview/content/CDDItem.h"
#include "showview/content/CacheDecodeError.h"
#include "showview/content/DeckMatcher.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>
#include <optional>

// The kept lineup of a cue stack's slide deck: which slide stands for which CDD row, and which
// slides are slates. Made once when a reviewed import is kept, never changed afterwards.
struct DeckLineup
{
    QString deckName;
    QDateTime imported;
    qint64 slideCount = 0; // slides are numbered from 1
    // From a row key ("intro#0", see deckRowKeys) to the slide shown for that row.
    QMap<QString, qint64> rows;
    std::optional<QMap<qint64, DeckMatcher::Slate>> slates;

    bool operator==(const DeckLineup &other) const = default;

    // Slide numbers that no row uses, less the speaker and demo slates, ascending.
    QList<qint64> unusedSlides() const;
    // Each unused slide under the row whose slide comes last before it in the deck (the earliest
    // such row on a tie), or under -1 when no row's slide comes before it. Lists ascend.
    QMap<qint64, QList<qint64>> extraSlidesByRow(const QList<CDDItem> &items) const;

    // "<stack UUID>-deck.json" inside the cache folder.
    static QString filePath(const QUuid &stackID, const QString &cacheFolder);
    // "<stack UUID>-deck" inside the cache folder: the slide pictures.
    static QString folderPath(const QUuid &stackID, const QString &cacheFolder);

    QJsonObject toJson() const;
    // Strict: every key but "slates" is required, types must match and a slate is one of the
    // three texts.
    static Result<DeckLineup, CacheDecodeError> fromJson(const QJsonValue &value);
    // Fails only for a lineup whose date cannot be written.
    Result<QByteArray, CacheDecodeError> encode() const;
    static Result<DeckLineup, CacheDecodeError> decode(const QByteArray &bytes);
    // The stack's lineup; nothing when the file is missing or cannot be read.
    static std::optional<DeckLineup> load(const QUuid &stackID, const QString &cacheFolder);
};

// The key naming each non-section item in a lineup: its trimmed, lower-cased title, "#", and how
// many earlier non-section items have that text ("intro#0", "intro#1"). Item id to key.
QHash<qint64, QString> deckRowKeys(const QList<CDDItem> &items);
