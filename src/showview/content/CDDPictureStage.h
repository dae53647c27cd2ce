#pragma once

#include "platform/Result.h"
#include "showview/content/CDDDocument.h"

#include <QString>
#include <QUuid>

// The pictures of one CDD load, kept in a staging folder beside the stack's CDD picture folder
// until the Show View model stores the document they belong to. Committing puts the document's
// cache file and the staged folder in place of the stack's pair together, so that a kill at any
// moment leaves the old pair or the new one: the new file is written beside the old one first,
// and `settle` completes or undoes a swap a kill interrupted. A stage that is dropped
// uncommitted removes its folder, so a load that is not stored (the view moved to another
// stack, a later step failed) never changes the pictures of the CDD that is cached. Main thread
// only.
class CDDPictureStage
{
public:
    // A new empty staging folder for the stack inside the Show View cache folder (created when
    // missing). Staging and replaced folders that an interrupted earlier load left for the same
    // stack are removed first. Fails with the reason.
    static Result<CDDPictureStage, QString> create(const QUuid &stackID,
                                                   const QString &cacheFolder);

    CDDPictureStage(CDDPictureStage &&other) noexcept;
    CDDPictureStage &operator=(CDDPictureStage &&other) noexcept;
    CDDPictureStage(const CDDPictureStage &) = delete;
    CDDPictureStage &operator=(const CDDPictureStage &) = delete;
    ~CDDPictureStage();

    // The folder to write this load's pictures into.
    QString path() const { return m_path; }
    // The stack's CDD picture folder that commit replaces.
    QString targetPath() const { return m_targetPath; }
    bool isCommitted() const { return m_committed; }

    // Replaces the stack's cache file by the document's and its picture folder by the staged
    // one. On failure the old pair stays as it was and the stage can still be discarded. When
    // only the cache file cannot be written, the pictures are replaced and the old file goes,
    // as a cache file must never name the pictures of another workbook.
    Status<QString> commit(const CDDDocument &document);
    // Removes the staged folder; nothing once committed.
    void discard();

    // Brings the stack's cache file and picture folder to a whole pair after a kill: a swap
    // that was decided (its new cache file written) is completed, one that was not is undone,
    // and what interrupted loads left for the stack goes. Stages alive in this process stay.
    static void settle(const QUuid &stackID, const QString &cacheFolder);

private:
    CDDPictureStage(QString path, QUuid stackID, QString cacheFolder);

    QString m_path;
    QString m_targetPath;
    QUuid m_stackID;
    QString m_cacheFolder;
    bool m_committed = false;
};
