#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// A member reader: a member's bytes, or nothing when it is absent or cannot be read.
using MemberReader = std::function<std::optional<QByteArray>(const QString &memberPath)>;

// Why a package could not be opened.
struct ZipError
{
    enum class Kind { cannotOpen, notAZip };
    Kind kind;
    QString path;
    QString detail;

    QString description() const;
};

// Why a member present in a package could not be read.
struct ZipMemberError
{
    enum class Kind {
        absent, // no member of that exact name
        tooLarge, // larger than maxMemberBytes uncompressed
        bomb, // a compression ratio no real document has
        damaged, // the data does not inflate to what the headers say
    };
    Kind kind;
    QString memberPath;

    QString description() const;
};

// One package opened read-only once per load; members are looked up by exact name only
// (never as patterns, never joined into a path). A member larger than maxMemberBytes
// uncompressed, or one whose compression ratio marks a bomb, reads as nothing.
// Reads are serialised, so one package may be shared between threads.
class ZipPackage : public std::enable_shared_from_this<ZipPackage>
{
public:
    static constexpr qint64 maxMemberBytes = 256ll * 1024 * 1024;
    // Members below this size are read whatever their ratio; above it, a ratio past
    // maxCompressionRatio is a bomb. Real workbook XML stays far below it.
    static constexpr qint64 ratioCheckFloorBytes = 4ll * 1024 * 1024;
    static constexpr qint64 maxCompressionRatio = 250;
    // Members are inflated this much at a time.
    static constexpr qint64 readChunkBytes = 1024 * 1024;

    static Result<std::shared_ptr<ZipPackage>, ZipError> open(const QString &path);
    ~ZipPackage();
    ZipPackage(const ZipPackage &) = delete;
    ZipPackage &operator=(const ZipPackage &) = delete;

    std::optional<QByteArray> read(const QString &memberPath) const;
    // The same read, saying why a member gives no bytes.
    Result<QByteArray, ZipMemberError> readMember(const QString &memberPath) const;
    bool contains(const QString &memberPath) const;
    // Every member's name as stored, in archive order.
    QStringList memberNames() const;
    // A reader that keeps the package open for as long as it lives.
    MemberReader reader() const;

    QString path() const { return m_path; }

private:
    struct Archive;
    explicit ZipPackage(QString path, std::unique_ptr<Archive> archive);

    QString m_path;
    std::unique_ptr<Archive> m_archive;
};

// A reader over members held in memory (tests and fuzz targets).
MemberReader memberMapReader(QHash<QString, QByteArray> members);
