/*
 * Swaps a stack's deck folder and deck file for new ones by renaming, with steps that undo each
 * other on failure. The slides first go to a ".new" folder beside the deck, the present deck steps
 * aside to ".old", and the new folder takes its name. Only then is the lineup written, read back
 * and compared. Until that comparison passes, the old folder and the old file's bytes are held, so
 * that each failing step can put back what was there before it returns its error.
 */
#include "showview/content/DeckFolder.h"

#include "platform/AtomicFile.h"
#include "platform/CacheFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

using Error = DeckFolderError;
using Kind = DeckFolderError::Kind;

// A path that exists in any form, a dangling link included.
bool exists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Copies a folder's files and subfolders into a new folder. Linked folders are left out, so a
// link cannot make the copy run in circles.
Status<QString> copyFolder(const QString &source, const QString &target)
{
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.isDir())
        return Status<QString>::failure(QStringLiteral("the folder does not exist"));
    // mkdir also fails when the target already exists, so a copy never mixes with files of an
    // earlier one. On a failure further down the partial target stays, and the caller removes it.
    if (!QDir().mkdir(target))
        return Status<QString>::failure(QStringLiteral("the folder could not be made"));
    const QFileInfoList entries = QDir(source).entryInfoList(
        QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        const QString to = QDir(target).filePath(entry.fileName());
        // isDir() follows links, so a linked folder gets here as well and has to be told apart
        // before the recursive call.
        if (entry.isDir()) {
            if (entry.isSymLink())
                continue;
            const Status<QString> copied = copyFolder(entry.filePath(), to);
            if (!copied)
                return copied;
        } else {
            QFile file(entry.filePath());
            if (!file.copy(to))
                return Status<QString>::failure(entry.fileName() + QStringLiteral(": ")
                                                + file.errorString());
        }
    }
    return {};
}

void printLine(const QString &line)
{
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

// Names only the last part of the path, so a failure for "/cache/decks" speaks of “decks”. The
// detail, when there is one, follows in brackets.
QString DeckFolderError::description() const
{
    const QString name = QFileInfo(path).fileName();
    QString text;
    switch (kind) {
    case Kind::createCacheFolder:
        text = QStringLiteral("The folder \u201C%1\u201D couldn\u2019t be created.").arg(name);
        break;
    case Kind::encodeLineup:
        text = QStringLiteral("The deck\u2019s lineup couldn\u2019t be written.");
        break;
    case Kind::copySlides:
        text = QStringLiteral("The folder \u201C%1\u201D couldn\u2019t be copied.").arg(name);
        break;
    case Kind::placeFolder:
        text = QStringLiteral("The folder \u201C%1\u201D couldn\u2019t be moved into place.")
                   .arg(name);
        break;
    case Kind::writeLineup:
        text = QStringLiteral("The file \u201C%1\u201D couldn\u2019t be saved.").arg(name);
        break;
    }
    return detail.isEmpty() ? text : text + QStringLiteral(" (") + detail + QStringLiteral(")");
}

Status<DeckFolderError> writeDeckFolder(const DeckLineup &lineup, const QString &sourceFolder,
                                        const QUuid &stackID, const QString &cacheFolder)
{
    using S = Status<DeckFolderError>;
    if (!QDir().mkpath(cacheFolder))
        return S::failure({Kind::createCacheFolder, cacheFolder, {}});
    // Encode before anything on disk changes.
    const Result<QByteArray, CacheDecodeError> bytes = lineup.encode();
    if (!bytes)
        return S::failure({Kind::encodeLineup, QString(), bytes.error().description()});

    const QString deck = DeckLineup::folderPath(stackID, cacheFolder);
    // Both working names sit beside the deck in the cache folder, so the later renames stay within
    // one folder and need no copying.
    const QString staging = deck + QStringLiteral(".new");
    const QString aside = deck + QStringLiteral(".old");
    const QString deckFile = DeckLineup::filePath(stackID, cacheFolder);
    QDir fs;

    // Leftovers of an earlier keep that stopped half-way.
    CacheFolder::removeRecursively(staging);

    // A rename fails across file systems, and then the slides are copied. The flag decides how to
    // undo: a moved folder has to go back, while after a copy the source is still whole and only
    // the copy is deleted.
    bool moved = fs.rename(sourceFolder, staging);
    if (!moved) {
        const Status<QString> copied = copyFolder(sourceFolder, staging);
        if (!copied) {
            CacheFolder::removeRecursively(staging);
            return S::failure({Kind::copySlides, sourceFolder, copied.error()});
        }
    }
    // Gives the slides back where they came from; `from` is where they are now.
    const auto returnSlides = [&](const QString &from) {
        if (moved && !fs.rename(from, sourceFolder))
            printLine(QStringLiteral("❌ The deck\u2019s slides could not be moved back to %1; they "
                                     "are in %2")
                          .arg(sourceFolder, from));
        else if (!moved)
            CacheFolder::removeRecursively(from);
    };

    CacheFolder::removeRecursively(aside);
    // A dangling link counts as a deck here, because it occupies the name that the new folder
    // needs.
    const bool hadDeck = exists(deck);
    if (hadDeck && !fs.rename(deck, aside)) {
        returnSlides(staging);
        return S::failure({Kind::placeFolder, deck, QStringLiteral("the old deck is in the way")});
    }
    // Does nothing when there was no deck. The name must be free again before this runs, or the
    // rename fails.
    const auto restoreOldDeck = [&] {
        if (hadDeck && !fs.rename(aside, deck))
            printLine(
                QStringLiteral("❌ The previous deck folder could not be put back; it is in %1")
                    .arg(aside));
    };

    if (!fs.rename(staging, deck)) {
        returnSlides(staging);
        restoreOldDeck();
        return S::failure({Kind::placeFolder, deck, {}});
    }

    // The previous deck file, to put back should the new one not read back.
    std::optional<QByteArray> oldFile;
    {
        QFile file(deckFile);
        if (file.open(QIODevice::ReadOnly))
            oldFile = file.readAll();
    }
    QString failure;
    if (const Status<QString> written = AtomicFile::write(deckFile, bytes.value()); !written) {
        failure = written.error();
    } else {
        QFile file(deckFile);
        // decode() applies the limits of fromJson() as well, so a lineup of more than 100000
        // slides, which encode() lets through, is turned down here.
        const Result<DeckLineup, CacheDecodeError> readBack = file.open(QIODevice::ReadOnly)
            ? DeckLineup::decode(file.readAll())
            : Result<DeckLineup, CacheDecodeError>::failure({QString(), file.errorString()});
        if (!readBack)
            failure = QStringLiteral("it did not read back: ") + readBack.error().description();
        else if (!(readBack.value() == lineup))
            failure = QStringLiteral("it did not read back as written");
        // Reached only when the write reported success but the content is unusable: the old bytes
        // go back, or the new file is removed if there were none.
        if (!failure.isEmpty()) {
            if (oldFile)
                AtomicFile::write(deckFile, *oldFile);
            else
                QFile::remove(deckFile);
        }
    }
    if (!failure.isEmpty()) {
        // The order matters: the new slides first leave the deck's name, by moving or deletion,
        // and only then can the old folder take it back.
        returnSlides(deck);
        restoreOldDeck();
        return S::failure({Kind::writeLineup, deckFile, failure});
    }

    // Only now is the old folder given up, since no later step can fail.
    CacheFolder::removeRecursively(aside);
    return {};
}
