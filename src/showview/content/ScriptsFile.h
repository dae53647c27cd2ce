#pragma once

#include "platform/Result.h"
#include "showview/content/CacheDecodeError.h"
#include "showview/content/DemoScript.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

// What reading a scripts file gave: the scripts that read, and why others did not.
struct ScriptsFileContent
{
    QList<DemoScript> scripts;
    // One text per script that was skipped, naming its position and fault.
    QStringList skipped;
    // The file is there but is no JSON array of scripts at all (or cannot be opened).
    bool unreadable = false;

    // Everything in the file read: writing the list back loses nothing.
    bool complete() const { return !unreadable && skipped.isEmpty(); }
};

// The scripts file of a cue stack in the Show View cache: a compact JSON array of scripts.
namespace ScriptsFile {

// "<stack UUID>-scripts.json" inside the cache folder.
QString path(const QUuid &stackID, const QString &cacheFolder);

QJsonObject scriptToJson(const DemoScript &script);
Result<DemoScript, CacheDecodeError> scriptFromJson(const QJsonValue &value,
                                                    const QString &keyPath = QString());

// Fails only for a script whose date cannot be written.
Result<QByteArray, CacheDecodeError> encode(const QList<DemoScript> &scripts);
// Script by script: a script with a fault is skipped and named in `skipped`; the others read.
ScriptsFileContent decode(const QByteArray &bytes);
// A missing file is an empty, complete list.
ScriptsFileContent read(const QString &filePath);

} // namespace ScriptsFile

// The stack's scripts as the file holds them; a missing file gives none. Scripts that cannot be
// read are skipped with a warning line, so one bad script never hides the others.
QList<DemoScript> loadScripts(const QUuid &stackID, const QString &cacheFolder);

// Writes the whole list as the stack's scripts file, atomically, and reports no failure; gives
// whether the file now reads back as the list. When the file on disk holds anything that could
// not be read, it is first moved aside with the extension ".bad", so the write never replaces
// scripts that were only unreadable.
bool saveScripts(const QList<DemoScript> &scripts, const QUuid &stackID,
                 const QString &cacheFolder);
