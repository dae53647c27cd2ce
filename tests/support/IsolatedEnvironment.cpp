/*
 * Redirects six environment variables into subfolders of one temporary directory, keeping each old
 * value for the destructor to write back.
 */
#include "IsolatedEnvironment.h"

#include <QDir>
#include <QFile>

namespace {
// Paired by index with kFolders, so XDG_CONFIG_HOME at 1 gets "config"; the constructor's bound of
// 6 must match both.
const char *const kVariables[] = {"HOME",           "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                  "XDG_STATE_HOME", "XDG_CACHE_HOME",  "XDG_RUNTIME_DIR"};
const char *const kFolders[] = {"home", "config", "data", "state", "cache", "runtime"};
} // namespace

IsolatedEnvironment::IsolatedEnvironment()
{
    for (int i = 0; i < 6; ++i) {
        m_saved.append({kVariables[i], qgetenv(kVariables[i])});
        const QString folder = m_dir.filePath(QString::fromLatin1(kFolders[i]));
        QDir().mkpath(folder);
        qputenv(kVariables[i], QFile::encodeName(folder));
    }
    // The XDG specification wants the runtime folder open to its owner only, mode 0700.
    QFile::setPermissions(m_dir.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

IsolatedEnvironment::~IsolatedEnvironment()
{
    for (const auto &[name, value] : m_saved)
        qputenv(name.constData(), value);
}

QString IsolatedEnvironment::home() const
{
    return m_dir.filePath(QStringLiteral("home"));
}
