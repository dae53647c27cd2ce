/*
 * Keeps a stack's demo scripts as one JSON array in a file of the cache folder and reads them
 * back. Loading leaves the file as it is and reports what it could not read; one bad script does
 * not cost the others. Saving encodes the whole list first, moves aside a file that does not read
 * completely, writes, and then reads the file again to compare. That comparison needs writing and
 * reading to stay mirror images: a field added to one must be added to the other.
 */
#include "showview/content/ScriptsFile.h"

#include "model/ShowFileCodec.h"
#include "platform/AtomicFile.h"
#include "showview/content/CacheJsonReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <cstdio>

namespace {

// How many ".bad" names are tried before giving up on keeping an unreadable file aside.
constexpr int kAsideNames = 100;

// Flushed at once, so the line shows up even when standard output is buffered.
void printLine(const QString &line)
{
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

QJsonArray stringArray(const QStringList &texts)
{
    return QJsonArray::fromStringList(texts);
}

// Optional fields are left out when unset, so an unset text and an empty one stay different after
// reading.
QJsonObject rowToJson(const ScriptRow &row)
{
    QJsonObject object;
    object.insert(QStringLiteral("id"), row.id);
    object.insert(QStringLiteral("screen"), row.screen);
    if (row.picture)
        object.insert(QStringLiteral("picture"), *row.picture);
    object.insert(QStringLiteral("talk"), stringArray(row.talk));
    if (row.written)
        object.insert(QStringLiteral("written"), *row.written);
    if (row.original)
        object.insert(QStringLiteral("original"), stringArray(*row.original));
    return object;
}

ScriptRow rowFromJson(CacheJsonReader &reader, const QJsonValue &value, const QString &path)
{
    ScriptRow row;
    if (!value.isObject()) {
        // The reader holds the failure, so the default row returned here is thrown away with its
        // script.
        reader.fail(path, QStringLiteral("expected a row object"));
        return row;
    }
    const QJsonObject object = value.toObject();
    row.id = reader.integer(object, QStringLiteral("id"), path);
    row.screen = reader.string(object, QStringLiteral("screen"), path);
    row.picture = reader.optionalString(object, QStringLiteral("picture"), path);
    row.talk = reader.strings(object, QStringLiteral("talk"), path);
    row.written = reader.optionalString(object, QStringLiteral("written"), path);
    row.original = reader.optionalStrings(object, QStringLiteral("original"), path);
    return row;
}

// The file that is moved aside: the first free of "<file>.bad", "<file>.bad.2", ...
QString freeAsideName(const QString &filePath)
{
    // The names run from ".bad" and ".bad.2" to ".bad.100"; an empty result means all are taken,
    // and the save then refuses to go on.
    for (int n = 1; n <= kAsideNames; ++n) {
        const QString candidate = filePath + QStringLiteral(".bad")
            + (n == 1 ? QString() : QStringLiteral(".") + QString::number(n));
        // exists() follows links and is false for a dangling one, so links are asked for
        // separately and count as taken.
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            return candidate;
    }
    return {};
}

} // namespace

namespace ScriptsFile {

// The id is written in upper case without braces; where file names are case-sensitive, another
// spelling would name a different file and the saved scripts would not be found.
QString path(const QUuid &stackID, const QString &cacheFolder)
{
    return QDir(cacheFolder)
        .filePath(stackID.toString(QUuid::WithoutBraces).toUpper()
                  + QStringLiteral("-scripts.json"));
}

// Does not check the fetched date; encode refuses an invalid one before it comes here.
QJsonObject scriptToJson(const DemoScript &script)
{
    QJsonObject object;
    object.insert(QStringLiteral("id"), script.id.toString(QUuid::WithoutBraces).toUpper());
    object.insert(QStringLiteral("title"), script.title);
    object.insert(QStringLiteral("demo"), script.demo);
    if (script.driveFileID)
        object.insert(QStringLiteral("driveFileID"), *script.driveFileID);
    if (script.driveModified)
        object.insert(QStringLiteral("driveModified"), *script.driveModified);
    QJsonArray rows;
    for (const ScriptRow &row : script.rows)
        rows.append(rowToJson(row));
    object.insert(QStringLiteral("rows"), rows);
    object.insert(QStringLiteral("fetched"),
                  ShowFileCodec::secondsSinceReferenceDate(script.fetched));
    // An empty map is written as an empty object and an unset one not at all, so the two stay
    // apart.
    if (script.goPoints) {
        QJsonObject points;
        for (auto it = script.goPoints->cbegin(); it != script.goPoints->cend(); ++it) {
            points.insert(it.key(),
                          QJsonObject {{QStringLiteral("row"), it.value().row},
                                       {QStringLiteral("word"), it.value().word}});
        }
        object.insert(QStringLiteral("goPoints"), points);
    }
    if (script.startItem)
        object.insert(QStringLiteral("startItem"), *script.startItem);
    if (script.startTitle)
        object.insert(QStringLiteral("startTitle"), *script.startTitle);
    if (script.firstRow)
        object.insert(QStringLiteral("firstRow"), *script.firstRow);
    return object;
}

// Reads field after field without checking each one: the reader holds a failure, and the single
// check at the end decides. Until then the script may be half filled, so it must not be handed out
// earlier.
Result<DemoScript, CacheDecodeError> scriptFromJson(const QJsonValue &value, const QString &keyPath)
{
    using R = Result<DemoScript, CacheDecodeError>;
    if (!value.isObject())
        return R::failure({keyPath, QStringLiteral("expected a script object")});
    const QJsonObject object = value.toObject();
    CacheJsonReader reader;
    DemoScript script;
    script.id = reader.uuid(object, QStringLiteral("id"), keyPath);
    script.title = reader.string(object, QStringLiteral("title"), keyPath);
    script.demo = reader.string(object, QStringLiteral("demo"), keyPath);
    script.driveFileID = reader.optionalString(object, QStringLiteral("driveFileID"), keyPath);
    script.driveModified = reader.optionalString(object, QStringLiteral("driveModified"), keyPath);
    const QString rowsPath = CacheJsonReader::childPath(keyPath, QStringLiteral("rows"));
    const QJsonArray rows = reader.array(object, QStringLiteral("rows"), keyPath);
    script.rows.reserve(rows.size());
    // Stops once a row has failed, since the script is lost by then; the path handed down names
    // the row by its index.
    for (qsizetype i = 0; i < rows.size() && !reader.failed(); ++i)
        script.rows.append(
            rowFromJson(reader, rows.at(i), CacheJsonReader::indexPath(rowsPath, i)));
    script.fetched = reader.date(object, QStringLiteral("fetched"), keyPath);
    if (const auto points = reader.optionalObject(object, QStringLiteral("goPoints"), keyPath)) {
        const QString pointsPath = CacheJsonReader::childPath(keyPath, QStringLiteral("goPoints"));
        QMap<QString, ScriptGoPoint> map;
        for (auto it = points->constBegin(); it != points->constEnd() && !reader.failed(); ++it) {
            const QString pointPath = CacheJsonReader::childPath(pointsPath, it.key());
            // An entry that is not an object fails the whole script, not just that go point.
            if (!it.value().isObject()) {
                reader.fail(pointPath, QStringLiteral("expected a go point object"));
                break;
            }
            const QJsonObject point = it.value().toObject();
            ScriptGoPoint goPoint;
            goPoint.row = reader.integer(point, QStringLiteral("row"), pointPath);
            goPoint.word = reader.integer(point, QStringLiteral("word"), pointPath);
            map.insert(it.key(), goPoint);
        }
        script.goPoints = map;
    }
    script.startItem = reader.optionalInteger(object, QStringLiteral("startItem"), keyPath);
    script.startTitle = reader.optionalString(object, QStringLiteral("startTitle"), keyPath);
    script.firstRow = reader.optionalInteger(object, QStringLiteral("firstRow"), keyPath);
    if (reader.failed())
        return R::failure(reader.error());
    return script;
}

// All or nothing, unlike decode: a single invalid date gives a failure that names the script's
// index, and no bytes.
Result<QByteArray, CacheDecodeError> encode(const QList<DemoScript> &scripts)
{
    QJsonArray array;
    for (qsizetype i = 0; i < scripts.size(); ++i) {
        const DemoScript &script = scripts.at(i);
        if (!script.fetched.isValid()) {
            return Result<QByteArray, CacheDecodeError>::failure(
                {CacheJsonReader::indexPath(QString(), i) + QStringLiteral(".fetched"),
                 QStringLiteral("the date is not valid")});
        }
        array.append(scriptToJson(script));
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// Bytes that are not a JSON array make the content unreadable as a whole; within an array each
// entry stands alone. With three entries and a bad second one, scripts holds the first and third,
// and skipped holds one description.
ScriptsFileContent decode(const QByteArray &bytes)
{
    ScriptsFileContent content;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isArray()) {
        content.unreadable = true;
        return content;
    }
    const QJsonArray array = document.array();
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QString keyPath = CacheJsonReader::indexPath(QString(), i);
        Result<DemoScript, CacheDecodeError> script = scriptFromJson(array.at(i), keyPath);
        if (script)
            content.scripts.append(std::move(script).value());
        else
            content.skipped.append(script.error().description());
    }
    return content;
}

ScriptsFileContent read(const QString &filePath)
{
    QFile file(filePath);
    // No file yet is an ordinary case, kept apart from a file that exists but cannot be opened.
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        ScriptsFileContent content;
        content.unreadable = true;
        return content;
    }
    return decode(file.readAll());
}

} // namespace ScriptsFile

// Returns what could be read even when some scripts were skipped. The file is not touched, so the
// next save still finds the skipped ones in it and can keep them aside.
QList<DemoScript> loadScripts(const QUuid &stackID, const QString &cacheFolder)
{
    const QString filePath = ScriptsFile::path(stackID, cacheFolder);
    const ScriptsFileContent content = ScriptsFile::read(filePath);
    const QString name = QFileInfo(filePath).fileName();
    if (content.unreadable) {
        printLine(
            QStringLiteral("⚠️ The scripts file \u201C%1\u201D could not be read; it is kept aside "
                           "before the next save")
                .arg(name));
    }
    for (const QString &skipped : content.skipped)
        printLine(
            QStringLiteral("⚠️ Skipped a script of \u201C%1\u201D: %2").arg(name, skipped));
    return content.scripts;
}

bool saveScripts(const QList<DemoScript> &scripts, const QUuid &stackID, const QString &cacheFolder)
{
    QDir().mkpath(cacheFolder);
    // Encoding comes before anything happens to the old file, so a list that cannot be encoded
    // leaves it in place.
    const Result<QByteArray, CacheDecodeError> bytes = ScriptsFile::encode(scripts);
    if (!bytes)
        return false;
    const QString filePath = ScriptsFile::path(stackID, cacheFolder);
    // The list to save may lack scripts that this file holds but could not give, so overwriting it
    // would lose them. If moving it aside fails, the save stops and the file stays.
    if (QFileInfo::exists(filePath) && !ScriptsFile::read(filePath).complete()) {
        const QString aside = freeAsideName(filePath);
        // QFile::rename does not overwrite, so a file kept earlier survives even if its name was
        // taken in the meantime.
        if (aside.isEmpty() || !QFile::rename(filePath, aside)) {
            printLine(QStringLiteral("❌ The scripts file \u201C%1\u201D holds scripts that could "
                                     "not be read and could not be moved aside; it was not "
                                     "replaced")
                          .arg(QFileInfo(filePath).fileName()));
            return false;
        }
        printLine(QStringLiteral("⚠️ Kept the unreadable scripts file as \u201C%1\u201D")
                      .arg(QFileInfo(aside).fileName()));
    }
    if (!AtomicFile::write(filePath, bytes.value()))
        return false;
    // The write counts once the file reads back as the list that was meant.
    const ScriptsFileContent written = ScriptsFile::read(filePath);
    // A false from here does not mean that the old file is still in place: the write has already
    // replaced it.
    if (!written.complete() || written.scripts != scripts) {
        printLine(QStringLiteral("❌ The scripts file \u201C%1\u201D did not read back as written")
                      .arg(QFileInfo(filePath).fileName()));
        return false;
    }
    return true;
}
