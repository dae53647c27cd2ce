#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <zip.h>

// Builds ZIP packages with libzip for the tests: the well-formed workbooks the tests assemble
// from their parts as well as hostile ones.
namespace ZipFixture {

struct Member
{
    QString name;
    QByteArray bytes;
    bool stored = false; // kept uncompressed instead of deflated
    // The member holds bytes this many times over, produced while libzip compresses, so a
    // test can write a member far larger than it would want to hold in memory.
    qint64 repeat = 1;
};

namespace detail {

struct RepeatedBytes
{
    QByteArray bytes;
    qint64 total = 0;
    qint64 offset = 0;
};

inline zip_int64_t repeatedSource(void *state, void *data, zip_uint64_t length,
                                  zip_source_cmd_t command)
{
    auto *source = static_cast<RepeatedBytes *>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        source->offset = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        auto *out = static_cast<char *>(data);
        const qint64 size = source->bytes.size();
        zip_uint64_t done = 0;
        while (done < length && source->offset < source->total) {
            const qint64 at = source->offset % size;
            const qint64 n = std::min<qint64>(
                {size - at, source->total - source->offset, qint64(length - done)});
            std::memcpy(out + done, source->bytes.constData() + at, size_t(n));
            done += zip_uint64_t(n);
            source->offset += n;
        }
        return zip_int64_t(done);
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto *stat = static_cast<zip_stat_t *>(data);
        zip_stat_init(stat);
        stat->size = zip_uint64_t(source->total);
        stat->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_FREE:
        delete source;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_FREE, -1);
    default:
        return -1;
    }
}

} // namespace detail

// Writes the members in order to path; false when libzip refuses.
inline bool write(const QString &path, const QList<Member> &members)
{
    QFile::remove(path);
    int code = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!zip)
        return false;
    for (const Member &member : members) {
        // libzip reads the buffers only in zip_close, so they must outlive the loop.
        zip_source_t *source = member.repeat > 1 && !member.bytes.isEmpty()
            ? zip_source_function(
                zip, detail::repeatedSource,
                new detail::RepeatedBytes {member.bytes, member.bytes.size() * member.repeat})
            : zip_source_buffer(zip, member.bytes.constData(), zip_uint64_t(member.bytes.size()),
                                0);
        if (!source) {
            zip_discard(zip);
            return false;
        }
        const zip_int64_t index = zip_file_add(zip, member.name.toUtf8().constData(), source,
                                               ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            zip_source_free(source);
            zip_discard(zip);
            return false;
        }
        zip_set_file_compression(zip, zip_uint64_t(index),
                                 member.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    return zip_close(zip) == 0;
}

// Rewrites the uncompressed size of every member in the file's local and central headers,
// making a package whose headers lie about what its members expand to.
inline bool patchUncompressedSizes(const QString &path, quint32 size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    const QByteArray local("PK\x03\x04", 4);
    const QByteArray central("PK\x01\x02", 4);
    bool patched = false;
    for (qsizetype at = bytes.indexOf(local); at >= 0; at = bytes.indexOf(local, at + 4)) {
        qToLittleEndian<quint32>(size, bytes.data() + at + 22);
        patched = true;
    }
    for (qsizetype at = bytes.indexOf(central); at >= 0; at = bytes.indexOf(central, at + 4))
        qToLittleEndian<quint32>(size, bytes.data() + at + 24);
    file.seek(0);
    return patched && file.write(bytes) == bytes.size();
}

// Rewrites the uncompressed size that the local and central headers of one member claim.
inline bool patchUncompressedSize(const QString &path, const QString &member, quint32 size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    const QByteArray name = member.toUtf8();
    const auto nameAt = [&](qsizetype at, int lengthField, int nameField) {
        const quint16 length = qFromLittleEndian<quint16>(bytes.constData() + at + lengthField);
        return length == name.size() && bytes.mid(at + nameField, length) == name;
    };
    bool patched = false;
    const QByteArray local("PK\x03\x04", 4);
    for (qsizetype at = bytes.indexOf(local); at >= 0; at = bytes.indexOf(local, at + 4)) {
        if (at + 30 <= bytes.size() && nameAt(at, 26, 30)) {
            qToLittleEndian<quint32>(size, bytes.data() + at + 22);
            patched = true;
        }
    }
    const QByteArray central("PK\x01\x02", 4);
    for (qsizetype at = bytes.indexOf(central); at >= 0; at = bytes.indexOf(central, at + 4)) {
        if (at + 46 <= bytes.size() && nameAt(at, 28, 46))
            qToLittleEndian<quint32>(size, bytes.data() + at + 24);
    }
    file.seek(0);
    return patched && file.write(bytes) == bytes.size();
}

} // namespace ZipFixture
