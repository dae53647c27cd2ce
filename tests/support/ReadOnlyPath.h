#pragma once

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

// A file nobody may write, or a folder nobody may add files to, for as long as this lives.
// Permissions alone do not stop root, so under root it is also made immutable; usable() is
// false when neither works.
class ReadOnlyPath
{
public:
    explicit ReadOnlyPath(const QString &path) : m_path(path), m_isFolder(QFileInfo(path).isDir())
    {
        QFile::setPermissions(path,
                              m_isFolder ? QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                         : QFileDevice::ReadOwner);
        if (::geteuid() != 0) {
            m_usable = true;
            return;
        }
        m_immutable = setImmutable(true);
        m_usable = m_immutable;
    }
    ~ReadOnlyPath()
    {
        if (m_immutable)
            setImmutable(false);
        QFile::setPermissions(m_path,
                              m_isFolder ? QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                      | QFileDevice::ExeOwner
                                         : QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    ReadOnlyPath(const ReadOnlyPath &) = delete;
    ReadOnlyPath &operator=(const ReadOnlyPath &) = delete;

    bool usable() const { return m_usable; }

private:
    bool setImmutable(bool on)
    {
        const int fd = ::open(QFile::encodeName(m_path).constData(),
                              m_isFolder ? O_RDONLY | O_DIRECTORY : O_RDONLY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }

    QString m_path;
    bool m_isFolder = false;
    bool m_immutable = false;
    bool m_usable = false;
};
