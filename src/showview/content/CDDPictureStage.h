#pragma once

#include "platform/Result.h"

#include <QString>
#include <QUuid>

// The pictures of one CDD load, kept in a staging folder beside the stack's CDD picture folder
// until the Show View model stores the document they belong to. Committing puts the staged
// folder in place of the picture folder at once; a stage that is dropped uncommitted removes
// its folder, so a load that is not stored (the view moved to another stack, a later step
// failed) never changes the pictures of the CDD that is cached. Main thread only.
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

    // Replaces the stack's picture folder by the staged one. On failure the old folder stays
    // as it was and the stage can still be discarded.
    Status<QString> commit();
    // Removes the staged folder; nothing once committed.
    void discard();

private:
    CDDPictureStage(QString path, QString targetPath);

    QString m_path;
    QString m_targetPath;
    bool m_committed = false;
};
