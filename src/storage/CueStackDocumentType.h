#pragma once

#include <QList>
#include <QString>

class UserDefaults;

// The show file as a file: its content types, which files are the user's documents (and not the
// backups and manifest written beside them), the name first offered when saving, and the repair
// of the content type that the file index records.
namespace CueStackDocumentType {

struct ContentType
{
    QString identifier;
    QString preferredFilenameExtension; // without the dot
};

inline const QString cuestackIdentifier = QStringLiteral("com.zentrova.brevant.cuestack");
inline const QString defaultFileName = QStringLiteral("Untitled.cuestack");
// Absent until the first successful repair, then 2.
inline const QString repairVersionKey = QStringLiteral("CueStackContentTypeRepairVersion");

// The show-file type, "cuestack".
const ContentType &cuestackType();
// The show-file type followed by JSON: what the open, save and duplicate panels offer.
const QList<ContentType> &readableTypes();

bool isUserDocument(const QString &filePath);
QString suggestedFileName(const QString &documentName);

// Rewrites a show file in place when its indexed type may be wrong, then runs the indexer; never
// fails visibly. The version is kept in the given defaults (the standard ones in the
// application). Returns true when the file was rewritten, so that the caller can treat the new
// modification time as its own write.
bool repairContentTypeIfNeeded(const QString &filePath, UserDefaults &defaults);
bool hasCuestackContentType(const QString &filePath);
// Runs "/usr/bin/mdimport" on the file where that tool exists and waits for it; elsewhere a no-op.
void runMdimport(const QString &filePath);

} // namespace CueStackDocumentType
