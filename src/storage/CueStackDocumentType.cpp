/*
 * Tells the user's show documents from backups by path alone, proposes a file name for saving, and
 * renews a show file so that the system's file index looks at it again. The repair reads the whole
 * file, atomically replaces it with the same bytes, runs the indexer and then stores version 2 in
 * the given defaults. Later repairs find that version and run only the indexer. Running the
 * indexer blocks the calling thread until the tool ends.
 */
#include "storage/CueStackDocumentType.h"

#include "platform/AtomicFile.h"

#include "platform/UserDefaults.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>

namespace {

const QString kMdimport = QStringLiteral("/usr/bin/mdimport");

QString lowerSuffix(const QString &filePath)
{
    return QFileInfo(filePath).suffix().toLower();
}

void logLine(const QString &line)
{
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
}

} // namespace

namespace CueStackDocumentType {

const ContentType &cuestackType()
{
    static const ContentType type {cuestackIdentifier, QStringLiteral("cuestack")};
    return type;
}

const QList<ContentType> &readableTypes()
{
    static const QList<ContentType> types {cuestackType(),
                                           {QStringLiteral("public.json"), QStringLiteral("json")}};
    return types;
}

bool isUserDocument(const QString &filePath)
{
    const QString extension = lowerSuffix(filePath);
    if (extension != QLatin1String("cuestack") && extension != QLatin1String("json"))
        return false;
    const QString name = QFileInfo(filePath).fileName().toLower();
    if (name.endsWith(QLatin1String(".backup.json"))
        || name.endsWith(QLatin1String(".backup.cuestack"))
        || name == QLatin1String("manifest.json"))
        return false;
    // Older history folders beside a document; letter case counts here.
    const QStringList components = filePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // The file name is among the components but cannot match, since it ends in one of the two
    // extensions checked above; only folders such as "Tour.backups" do.
    for (const QString &component : components) {
        if (component.endsWith(QLatin1String(".backups")))
            return false;
    }
    return true;
}

QString suggestedFileName(const QString &documentName)
{
    const QString trimmed = documentName.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String("Untitled"))
        return defaultFileName;
    // Lower case serves the test only: "Tour.JSON" is returned as typed, while "Tour.v2" becomes
    // "Tour.v2.cuestack".
    const QString lower = trimmed.toLower();
    if (lower.endsWith(QLatin1String(".cuestack")) || lower.endsWith(QLatin1String(".json")))
        return trimmed;
    return trimmed + QStringLiteral(".cuestack");
}

bool hasCuestackContentType(const QString &filePath)
{
    // Other extensions report true because there is nothing to repair for them.
    if (lowerSuffix(filePath) != QLatin1String("cuestack"))
        return true;
    // Without a content-type index the extension decides; a file that is not there has no type.
    return QFileInfo::exists(filePath);
}

void runMdimport(const QString &filePath)
{
    if (!QFileInfo::exists(kMdimport))
        return;
    QProcess process;
    process.start(kMdimport, {filePath});
    // The -1 means no time limit, so false here means that the tool could not be started.
    if (!process.waitForStarted(-1)) {
        logLine(QStringLiteral("CueStackDocumentType: mdimport failed for ") + filePath
                + QStringLiteral(": ") + process.errorString());
        return;
    }
    process.waitForFinished(-1);
}

bool repairContentTypeIfNeeded(const QString &filePath, UserDefaults &defaults)
{
    if (lowerSuffix(filePath) != QLatin1String("cuestack"))
        return false;
    const qint64 version = defaults.integerValue(repairVersionKey).value_or(0);
    // A missing version counts as 0, so 0 and 1 lead to the rewrite and 2 does not. False tells
    // the caller that the file's bytes and modification time were left alone.
    if (hasCuestackContentType(filePath) && version > 1) {
        runMdimport(filePath);
        return false;
    }
    QFile source(filePath);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = source.readAll();
    // readAll returns whatever it got before an error. Writing that back would cut the document
    // short, so the repair stops here.
    if (source.error() != QFileDevice::NoError)
        return false;
    source.close();

    // A complete new file moved over the old one gives it a fresh identity for the index.
    if (const auto written = AtomicFile::write(filePath, bytes); !written) {
        logLine(QStringLiteral("CueStackDocumentType: failed to repair content type for ")
                + filePath + QStringLiteral(": ") + written.error());
        return false;
    }
    runMdimport(filePath);
    // Stored only after a successful write; an earlier return leaves the old version, and the next
    // call tries again.
    defaults.setValue(repairVersionKey, qint64(2));
    return true;
}

} // namespace CueStackDocumentType
