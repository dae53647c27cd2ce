#pragma once

#include "model/SavedData.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// Why a show file (or a part of one) could not be read, naming the key path of the fault,
// e.g. "cueStacks[0].columns" or "pdfNotes.page.x".
struct ShowFileDecodeError
{
    QString keyPath;
    QString reason;

    QString description() const;
};

// Why a document could not be written: a width or date that is not finite.
struct ShowFileEncodeError
{
    QString keyPath;

    QString description() const;
};

// JSON form of the show document and its records.
namespace ShowFileCodec {

// Decodes show-file bytes; the first fault ends reading and nothing partial is returned.
Result<SavedData, ShowFileDecodeError> decode(const QByteArray &bytes);
Result<SavedData, ShowFileDecodeError> decode(const QJsonObject &object);

// The show file: indented, keys sorted, UTF-8.
Result<QByteArray, ShowFileEncodeError> encodeShowFile(const SavedData &document);
// Compact form of the same object.
Result<QByteArray, ShowFileEncodeError> encodeCompact(const SavedData &document);
Result<QJsonObject, ShowFileEncodeError> toJson(const SavedData &document);

// Single records, for other JSON forms that carry them (clipboard, caches).
QJsonObject cueToJson(const Cue &cue);
Result<Cue, ShowFileDecodeError> cueFromJson(const QJsonValue &value,
                                             const QString &keyPath = QStringLiteral("cue"));
QJsonObject highlightRuleToJson(const HighlightColorSetting &rule);
Result<HighlightColorSetting, ShowFileDecodeError>
highlightRuleFromJson(const QJsonValue &value, const QString &keyPath = QString());
QJsonObject playlistToJson(const CountdownPlaylist &playlist);
// The lenient playlist read of a show file: never fails (unreadable entries dropped, missing
// flags defaulted, no entries left gives the default playlist; isActive is always true).
CountdownPlaylist playlistFromJson(const QJsonValue &value);

// Dates: seconds since 2001-01-01 00:00:00 UTC.
double secondsSinceReferenceDate(const QDateTime &date);
QDateTime dateFromReferenceSeconds(double seconds);

} // namespace ShowFileCodec
