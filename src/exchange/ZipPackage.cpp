/*
 * Opens a ZIP package through libzip, indexes its members by name once, and inflates single
 * members on request within limits on size and compression ratio. Opening builds the archive state
 * and hands it to the package, which leaves the index and name list unchanged from then on, so
 * lookups take no lock. Reads share one libzip handle and therefore hold the archive's mutex.
 * readMember does the work and says why it failed; read and the reader closures turn a failure
 * into an empty optional.
 */
#include "exchange/ZipPackage.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <mutex>
#include <zip.h>

QString ZipError::description() const
{
    const QString name = QFileInfo(path).fileName();
    switch (kind) {
    case Kind::cannotOpen:
        return detail.isEmpty() ? QStringLiteral("“%1” can't be opened.").arg(name)
                                : QStringLiteral("“%1” can't be opened: %2").arg(name, detail);
    case Kind::notAZip:
        return QStringLiteral("“%1” isn't a ZIP package.").arg(name);
    }
    return QString();
}

QString ZipMemberError::description() const
{
    switch (kind) {
    case Kind::absent:
        return QStringLiteral("The package has no member “%1”.").arg(memberPath);
    case Kind::tooLarge:
        // The limit in the text follows the constant: 268,435,456 bytes divided by 1,048,576 gives
        // 256.
        return QStringLiteral("The member “%1” is larger than %2 MB.")
            .arg(memberPath)
            .arg(ZipPackage::maxMemberBytes / (1024 * 1024));
    case Kind::bomb:
        return QStringLiteral("The member “%1” expands far more than any real document does.")
            .arg(memberPath);
    case Kind::damaged:
        return QStringLiteral("The member “%1” is damaged.").arg(memberPath);
    }
    return QString();
}

struct ZipPackage::Archive
{
    zip_t *zip = nullptr;
    // Exact member name -> index; a name stored twice keeps its first entry.
    QHash<QString, zip_uint64_t> index;
    QStringList names;
    // A negative size switches off the comparison with the compressed size in readMember.
    qint64 fileSize = -1;
    // Mutable so that the const read can lock it.
    mutable std::mutex lock;

    ~Archive()
    {
        // zip_discard closes the handle without writing anything back to the file.
        if (zip)
            zip_discard(zip);
    }
};

namespace {

QString zipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // The text belongs to the error object, so it is copied before zip_error_fini releases it.
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

} // namespace

Result<std::shared_ptr<ZipPackage>, ZipError> ZipPackage::open(const QString &path)
{
    using R = Result<std::shared_ptr<ZipPackage>, ZipError>;
    const QFileInfo info(path);
    if (!info.exists())
        return R::failure({ZipError::Kind::cannotOpen, path, QStringLiteral("no such file")});
    if (!info.isFile())
        return R::failure({ZipError::Kind::cannotOpen, path, QStringLiteral("not a file")});

    int code = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!zip) {
        // Codes that concern the file's content count as no ZIP package; the rest, such as a
        // refused open, count as cannotOpen.
        switch (code) {
        case ZIP_ER_NOZIP:
        case ZIP_ER_INCONS:
        case ZIP_ER_MULTIDISK:
        case ZIP_ER_COMPNOTSUPP:
            return R::failure({ZipError::Kind::notAZip, path, zipErrorText(code)});
        default:
            return R::failure({ZipError::Kind::cannotOpen, path, zipErrorText(code)});
        }
    }

    auto archive = std::make_unique<Archive>();
    // From here the Archive owns the handle and its destructor closes it.
    archive->zip = zip;
    archive->fileSize = info.size();
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        // With this flag libzip guesses the stored encoding and returns the name as UTF-8, which
        // the conversion below expects.
        const char *raw = zip_get_name(zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!raw)
            continue;
        const QString name = QString::fromUtf8(raw);
        if (archive->index.contains(name))
            continue;
        // The value is libzip's own entry number, not the position in names: the two drift apart
        // once an entry without a name or with a repeated one is skipped.
        archive->index.insert(name, zip_uint64_t(i));
        archive->names.append(name);
    }
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<ZipPackage>(new ZipPackage(path, std::move(archive)));
}

ZipPackage::ZipPackage(QString path, std::unique_ptr<Archive> archive)
    : m_path(std::move(path)), m_archive(std::move(archive))
{ }

// Defaulted here because unique_ptr can delete an Archive only where its full definition is known.
ZipPackage::~ZipPackage() = default;

bool ZipPackage::contains(const QString &memberPath) const
{
    // True says only that the name is indexed; reading the member can still fail.
    return m_archive->index.contains(memberPath);
}

QStringList ZipPackage::memberNames() const
{
    return m_archive->names;
}

std::optional<QByteArray> ZipPackage::read(const QString &memberPath) const
{
    auto bytes = readMember(memberPath);
    if (!bytes.ok())
        return std::nullopt;
    return std::move(bytes).value();
}

Result<QByteArray, ZipMemberError> ZipPackage::readMember(const QString &memberPath) const
{
    using R = Result<QByteArray, ZipMemberError>;
    const auto fail = [&](ZipMemberError::Kind kind) {
        return R::failure({kind, memberPath});
    };
    const auto found = m_archive->index.constFind(memberPath);
    if (found == m_archive->index.cend())
        return fail(ZipMemberError::Kind::absent);
    const zip_uint64_t index = found.value();

    std::lock_guard guard(m_archive->lock);
    zip_t *zip = m_archive->zip;
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The size must be known, since it bounds the loop below.
    if (zip_stat_index(zip, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        return fail(ZipMemberError::Kind::damaged);
    const quint64 size = stat.size;
    if (size > quint64(maxMemberBytes))
        return fail(ZipMemberError::Kind::tooLarge);
    if (size > quint64(ratioCheckFloorBytes) && (stat.valid & ZIP_STAT_COMP_SIZE)) {
        // At least 1, so a claimed compressed size of 0 cannot divide by zero. A member of
        // 10,485,760 bytes packed into 40,000 gives 262 and is refused; packed into 50,000 it
        // gives 209 and passes.
        const quint64 compressed = std::max<quint64>(stat.comp_size, 1);
        if (size / compressed > quint64(maxCompressionRatio))
            return fail(ZipMemberError::Kind::bomb);
    }

    // Compressed data larger than the whole package file: the headers lie.
    if ((stat.valid & ZIP_STAT_COMP_SIZE) && m_archive->fileSize >= 0
        && stat.comp_size > quint64(m_archive->fileSize))
        return fail(ZipMemberError::Kind::damaged);

    zip_file_t *file = zip_fopen_index(zip, index, 0);
    if (!file)
        return fail(ZipMemberError::Kind::damaged);
    // The buffer grows with what really inflates, never to the size the header claims at once:
    // a header that lies costs no more memory than the data behind it.
    QByteArray bytes;
    bytes.reserve(qsizetype(std::min<quint64>(size, readChunkBytes)));
    quint64 done = 0;
    bool failed = false;
    while (done < size) {
        const quint64 want = std::min<quint64>(size - done, readChunkBytes);
        // Room is made before each read, and data() is fetched again afterwards because growing
        // may move the buffer. With full reads, 2,500,000 bytes arrive as 1,048,576, 1,048,576 and
        // 402,848.
        bytes.resize(qsizetype(done + want));
        const zip_int64_t got = zip_fread(file, bytes.data() + done, want);
        if (got < 0) {
            failed = true;
            break;
        }
        // The data ended early; done stays below size and the member is reported as damaged.
        if (got == 0)
            break;
        done += quint64(got);
    }
    bytes.resize(qsizetype(done));
    // The stored size may lie: data past it, or short of it, is a damaged member.
    if (!failed && done == size) {
        char extra;
        // Only 0, the end of the data, is accepted: 1 means more data follows and a negative
        // result is an error met at the end. An empty member skips the loop but still passes
        // through here.
        if (zip_fread(file, &extra, 1) != 0)
            failed = true;
    }
    zip_fclose(file);
    if (failed || done != size)
        return fail(ZipMemberError::Kind::damaged);
    return bytes;
}

MemberReader ZipPackage::reader() const
{
    // Needs a package already held by a shared_ptr, as open returns it.
    std::shared_ptr<const ZipPackage> self = shared_from_this();
    return [self](const QString &memberPath) {
        return self->read(memberPath);
    };
}

MemberReader memberMapReader(QHash<QString, QByteArray> members)
{
    return [members = std::move(members)](const QString &memberPath) -> std::optional<QByteArray> {
        const auto found = members.constFind(memberPath);
        if (found == members.cend())
            return std::nullopt;
        return found.value();
    };
}
