#pragma once

#include "ReadOnlyPath.h"
#include "model/SavedData.h"
#include "model/ShowFileCodec.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTest>
#include <QUuid>
#include <cstdio>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

// Shared helpers of the storage tests: small documents and real files.
namespace StorageTest {

// The default one-stack document under the given stack name; its ids follow from the name, so
// the same name always gives the same bytes.
inline SavedData show(const QString &stackName)
{
    SavedData document = SavedData::defaultDocument({});
    const QUuid space = QUuid::createUuidV5(QUuid(), stackName);
    CueStack &stack = document.cueStacks.first();
    stack.name = stackName;
    stack.id = QUuid::createUuidV5(space, QStringLiteral("stack"));
    for (qsizetype i = 0; i < stack.columns.size(); ++i)
        stack.columns[i].id = QUuid::createUuidV5(space, QStringLiteral("column %1").arg(i));
    for (qsizetype i = 0; i < document.countdownPlaylist.entries.size(); ++i)
        document.countdownPlaylist.entries[i].id
            = QUuid::createUuidV5(space, QStringLiteral("entry %1").arg(i));
    return document;
}

inline QByteArray bytesOf(const SavedData &document)
{
    return ShowFileCodec::encodeShowFile(document).value();
}

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline bool setModified(const QString &path, const QDateTime &when)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite)
        && file.setFileTime(when, QFileDevice::FileModificationTime);
}

inline QString dataFile(const QString &name)
{
    return QStringLiteral(BREVANT_TEST_DATA "/storage/") + name;
}

// A folder nobody may add files to, for as long as this lives.
using ReadOnlyFolder = ReadOnlyPath;

// Collects what is written to standard error while it lives.
class StderrCapture
{
public:
    StderrCapture()
    {
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        m_file = std::tmpfile();
        ::dup2(::fileno(m_file), STDERR_FILENO);
    }
    ~StderrCapture()
    {
        restore();
        std::fclose(m_file);
    }
    StderrCapture(const StderrCapture &) = delete;
    StderrCapture &operator=(const StderrCapture &) = delete;

    // Stops capturing and returns the lines written.
    QStringList lines()
    {
        restore();
        std::rewind(m_file);
        QByteArray text;
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, m_file)) > 0)
            text.append(buffer, qsizetype(n));
        return QString::fromUtf8(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }

    int m_saved = -1;
    std::FILE *m_file = nullptr;
};

} // namespace StorageTest
