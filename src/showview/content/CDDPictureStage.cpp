#include "showview/content/CDDPictureStage.h"

#include "model/CueStack.h"
#include "showview/content/CDDCache.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

namespace {

QString stagingPrefix(const QUuid &stackID)
{
    return uuidText(stackID) + QStringLiteral("-staging-");
}

QString replacedPrefix(const QUuid &stackID)
{
    return uuidText(stackID) + QStringLiteral("-replaced-");
}

// Staging folders of stages that are alive in this process; leftovers of an interrupted load
// are any others.
QSet<QString> &liveStages()
{
    static QSet<QString> paths;
    return paths;
}

void removeLeftovers(const QUuid &stackID, const QString &cacheFolder)
{
    const QDir folder(cacheFolder);
    const QStringList filters {stagingPrefix(stackID) + QLatin1Char('*'),
                               replacedPrefix(stackID) + QLatin1Char('*')};
    for (const QString &name :
         folder.entryList(filters, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        const QString path = folder.filePath(name);
        if (!liveStages().contains(path))
            QDir(path).removeRecursively();
    }
}

} // namespace

Result<CDDPictureStage, QString> CDDPictureStage::create(const QUuid &stackID,
                                                         const QString &cacheFolder)
{
    using R = Result<CDDPictureStage, QString>;
    if (!QDir().mkpath(cacheFolder))
        return R::failure(QStringLiteral("The folder \u201C%1\u201D could not be created.")
                              .arg(QDir::toNativeSeparators(cacheFolder)));
    removeLeftovers(stackID, cacheFolder);
    QTemporaryDir staging(
        QDir(cacheFolder).filePath(stagingPrefix(stackID) + QStringLiteral("XXXXXX")));
    if (!staging.isValid())
        return R::failure(
            QStringLiteral("A picture folder could not be created in \u201C%1\u201D: %2")
                .arg(QDir::toNativeSeparators(cacheFolder), staging.errorString()));
    staging.setAutoRemove(false);
    return CDDPictureStage(staging.path(), cddPictureFolderPath(stackID, cacheFolder));
}

CDDPictureStage::CDDPictureStage(QString path, QString targetPath)
    : m_path(std::move(path)), m_targetPath(std::move(targetPath))
{
    liveStages().insert(m_path);
}

CDDPictureStage::CDDPictureStage(CDDPictureStage &&other) noexcept
    : m_path(std::exchange(other.m_path, QString())),
      m_targetPath(std::exchange(other.m_targetPath, QString())),
      m_committed(std::exchange(other.m_committed, false))
{ }

CDDPictureStage &CDDPictureStage::operator=(CDDPictureStage &&other) noexcept
{
    if (this != &other) {
        discard();
        m_path = std::exchange(other.m_path, QString());
        m_targetPath = std::exchange(other.m_targetPath, QString());
        m_committed = std::exchange(other.m_committed, false);
    }
    return *this;
}

CDDPictureStage::~CDDPictureStage()
{
    discard();
}

Status<QString> CDDPictureStage::commit()
{
    using S = Status<QString>;
    if (m_committed)
        return {};
    if (m_path.isEmpty())
        return S::failure(QStringLiteral("The pictures were already discarded."));

    // Move the old folder aside first, so the new one takes its name in one rename and a
    // failure leaves the old one in place.
    QString replaced;
    const QFileInfo target(m_targetPath);
    if (target.exists() || target.isSymLink()) {
        QTemporaryDir aside(target.absolutePath() + QLatin1Char('/') + target.fileName()
                            + QStringLiteral("-replaced-XXXXXX"));
        if (!aside.isValid())
            return S::failure(aside.errorString());
        replaced = aside.path();
        aside.setAutoRemove(false);
        QDir().rmdir(replaced);
        if (!QDir().rename(m_targetPath, replaced))
            return S::failure(
                QStringLiteral("The picture folder \u201C%1\u201D could not be replaced.")
                    .arg(QDir::toNativeSeparators(m_targetPath)));
    }
    if (!QDir().rename(m_path, m_targetPath)) {
        if (!replaced.isEmpty())
            QDir().rename(replaced, m_targetPath);
        return S::failure(QStringLiteral("The pictures could not be moved into \u201C%1\u201D.")
                              .arg(QDir::toNativeSeparators(m_targetPath)));
    }
    liveStages().remove(m_path);
    m_committed = true;
    if (!replaced.isEmpty()) {
        if (QFileInfo(replaced).isDir() && !QFileInfo(replaced).isSymLink())
            QDir(replaced).removeRecursively();
        else
            QFile::remove(replaced);
    }
    return {};
}

void CDDPictureStage::discard()
{
    if (m_path.isEmpty() || m_committed)
        return;
    QDir(m_path).removeRecursively();
    liveStages().remove(m_path);
    m_path.clear();
}
