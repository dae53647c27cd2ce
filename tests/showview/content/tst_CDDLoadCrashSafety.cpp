// A child process (this binary, started with --load-forever) opens one CDD workbook with pictures
// after another for a stack through the Show View model; the test kills it with SIGKILL at random
// moments and, after each kill, opens the stack as a new launch would. The stack must then show
// the CDD it showed before the interrupted load or the one that load was reading, each row with
// its own picture, and nothing the interrupted load left behind may remain.

#include "../../exchange/ZipFixture.h"
#include "ContentFiles.h"
#include "IsolatedEnvironment.h"
#include "KilledChildTesting.h"
#include "model/CueStack.h"
#include "showview/content/CDDCache.h"
#include "showview/content/ShowViewModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QtTest>
#include <optional>
#include <poll.h>
#include <random>
#include <sys/inotify.h>
#include <unistd.h>

using namespace KilledChildTesting;

namespace {

constexpr int kRows = 150;
constexpr int kPictureBytes = 4096;
const QUuid kStack = QUuid::fromString(QStringLiteral("3c9e7a51-0d2b-4f6e-9a18-5b7c2d4e6f80"));

QString stampOf(int version)
{
    return QStringLiteral("%1").arg(version, 4, 10, QLatin1Char('0'));
}

QString workbookName(int version)
{
    return QStringLiteral("Version ") + stampOf(version);
}

// Which rows of a version have a slide picture: a different set in each version, so a row left
// with another version's folder either lacks its picture or shows one that is not its own.
bool hasPicture(int version, int row)
{
    return (row + version) % 5 != 0;
}

// A PNG, so that the loader keeps it, whose bytes after it name the version and the row.
const QByteArray &picturePrefix()
{
    static const QByteArray png = noisePNG(2, 2, 1);
    return png;
}

// The picture of a row: its version and row in the first line after the PNG, padded to a
// realistic size.
QByteArray pictureBytes(int version, int row)
{
    QByteArray bytes = picturePrefix() + workbookName(version).toLatin1() + " row "
        + QByteArray::number(row) + '\n';
    bytes.append(QByteArray(kPictureBytes - bytes.size(), char('a' + (version + row) % 26)));
    return bytes;
}

QByteArray inlineCell(const QByteArray &reference, const QString &text)
{
    return "<c r=\"" + reference + "\" t=\"inlineStr\"><is><t>" + text.toHtmlEscaped().toUtf8()
        + "</t></is></c>";
}

// A one-sheet CDD workbook: a header row, then kRows rows, their slide pictures anchored in the
// Slides column through a drawing.
bool writeWorkbook(const QString &path, int version)
{
    const QString name = workbookName(version);
    QByteArray rows = "<row r=\"1\">" + inlineCell("A1", QStringLiteral("Section"))
        + inlineCell("B1", QStringLiteral("Speaker")) + inlineCell("C1", QStringLiteral("Slides"))
        + inlineCell("D1", QStringLiteral("Talk Track")) + "</row>";
    QByteArray anchors;
    QByteArray pictureRelationships;
    QList<ZipFixture::Member> pictures;
    for (int row = 1; row <= kRows; ++row) {
        const QByteArray number = QByteArray::number(row + 1);
        rows
            += "<row r=\"" + number + "\">"
            + inlineCell("A" + number, QStringLiteral("Segment %1").arg(row))
            + inlineCell("B" + number, name)
            + inlineCell("C" + number, QStringLiteral("Slide %1").arg(row))
            + inlineCell(
                   "D" + number,
                   QStringLiteral("In %1 the speaker says line %2 and walks on").arg(name).arg(row))
            + "</row>";
        if (!hasPicture(version, row))
            continue;
        const QByteArray id = "rIdP" + QByteArray::number(row);
        const QByteArray member = "image" + QByteArray::number(row) + ".png";
        anchors += "<xdr:oneCellAnchor><xdr:from><xdr:col>2</xdr:col><xdr:colOff>0</xdr:colOff>"
                   "<xdr:row>"
            + QByteArray::number(row)
            + "</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:ext cx=\"1\" cy=\"1\"/>"
              "<xdr:pic><xdr:blipFill><a:blip r:embed=\""
            + id + "\"/></xdr:blipFill></xdr:pic><xdr:clientData/></xdr:oneCellAnchor>";
        pictureRelationships
            += "<Relationship Id=\"" + id + "\" Type=\"x\" Target=\"../media/" + member + "\"/>";
        pictures.append({QStringLiteral("xl/media/") + QString::fromLatin1(member),
                         pictureBytes(version, row), true});
    }
    const QByteArray relationshipsHead = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
    QList<ZipFixture::Member> members {
        {QStringLiteral("xl/workbook.xml"),
         R"(<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Run" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         relationshipsHead
             + R"(<Relationship Id="rId1" Type="x" Target="worksheets/sheet1.xml"/></Relationships>)"},
        {QStringLiteral("xl/worksheets/sheet1.xml"),
         R"(<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheetData>)"
             + rows + R"(</sheetData><drawing r:id="rIdD"/></worksheet>)"},
        {QStringLiteral("xl/worksheets/_rels/sheet1.xml.rels"),
         relationshipsHead
             + R"(<Relationship Id="rIdD" Type="x" Target="../drawings/drawing1.xml"/></Relationships>)"},
        {QStringLiteral("xl/drawings/drawing1.xml"),
         R"(<?xml version="1.0" encoding="UTF-8"?>
<xdr:wsDr xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing" xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
             + anchors + "</xdr:wsDr>"},
        {QStringLiteral("xl/drawings/_rels/drawing1.xml.rels"),
         relationshipsHead + pictureRelationships + "</Relationships>"},
    };
    members.append(pictures);
    return ZipFixture::write(path, members);
}

// The child: opens versions first, first + 1, ... for the stack until killed.
int loadForever(const QString &folder, int first)
{
    ShowViewModel model;
    model.loadStack(kStack);
    writeLine("ready");
    QString previous;
    for (int version = first;; ++version) {
        const QString path
            = folder + QLatin1Char('/') + workbookName(version) + QStringLiteral(".xlsx");
        if (!writeWorkbook(path, version)) {
            writeLine("error the workbook could not be written");
            return 2;
        }
        if (!previous.isEmpty())
            QFile::remove(previous);
        previous = path;
        writeLine("begin " + QByteArray::number(version));
        const auto opened = model.openCDDFile(path, kStack);
        if (!opened) {
            writeLine("error " + opened.error().description().toUtf8());
            return 2;
        }
        writeLine("stored " + QByteArray::number(version));
    }
}

struct ChildProgress
{
    std::optional<int> begun;
    std::optional<int> stored;
    QStringList errors;
};

ChildProgress parseProgress(const QByteArray &output)
{
    const ChildReport report = readChildReport(output);
    return {report.lastOf("begin"), report.lastOf("stored"), report.errors};
}

// The version a document was read from, by its name.
std::optional<int> versionOf(const CDDDocument &document)
{
    const QString prefix = QStringLiteral("Version ");
    if (!document.sourceName.startsWith(prefix))
        return std::nullopt;
    bool ok = false;
    const int version = document.sourceName.mid(prefix.size()).toInt(&ok);
    return ok ? std::optional<int>(version) : std::nullopt;
}

// Empty when every row of the document is the version's and shows its own picture, else what
// is wrong.
QString rowProblems(const CDDDocument &document, int version, const QString &pictureFolder)
{
    if (document.items.size() != kRows)
        return QStringLiteral("%1 rows instead of %2").arg(document.items.size()).arg(kRows);
    for (const CDDItem &item : document.items) {
        const int row = int(item.id);
        if (item.speaker != workbookName(version))
            return QStringLiteral("row %1 is from \u201C%2\u201D").arg(row).arg(item.speaker);
        if (!hasPicture(version, row)) {
            if (item.image)
                return QStringLiteral("row %1 names a picture it does not have").arg(row);
            continue;
        }
        if (!item.image)
            return QStringLiteral("row %1 names no picture").arg(row);
        const QString path = pictureFolder + QLatin1Char('/') + *item.image;
        if (!QFileInfo::exists(path))
            return QStringLiteral("row %1 has no picture").arg(row);
        const QByteArray bytes = readAll(path);
        if (bytes != pictureBytes(version, row))
            return QStringLiteral("row %1 shows the picture \u201C%2\u201D")
                .arg(row)
                .arg(QString::fromLatin1(bytes.mid(picturePrefix().size())
                                             .left(bytes.indexOf('\n') - picturePrefix().size())));
    }
    return {};
}

} // namespace

class TestCDDLoadCrashSafety : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void killedLoadsLeaveACDDWithItsOwnPictures();
};

void TestCDDLoadCrashSafety::killedLoadsLeaveACDDWithItsOwnPictures()
{
    const int kills = 30;
    const unsigned seed = qEnvironmentVariableIsSet("BREVANT_CRASH_SEED")
        ? qEnvironmentVariable("BREVANT_CRASH_SEED").toUInt()
        : 20261219u;
    qInfo("crash-safety seed %u (set BREVANT_CRASH_SEED to repeat another)", seed);
    std::mt19937 random(seed);

    // The children inherit these folders.
    const IsolatedEnvironment environment;
    const QString workbooks = environment.path(QStringLiteral("workbooks"));
    QVERIFY(QDir().mkpath(workbooks));
    const std::optional<QString> cache = ShowViewModel::cacheFolder();
    QVERIFY(cache);
    QVERIFY(cache->startsWith(environment.root()));
    QVERIFY(QDir().mkpath(*cache));
    const QString pictureFolder = cddPictureFolderPath(kStack, *cache);
    const QStringList settled {QFileInfo(cddCacheFilePath(kStack, *cache)).fileName(),
                               QFileInfo(pictureFolder).fileName()};
    FolderActivity activity(
        {*cache}, IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE);
    QVERIFY(activity.usable());

    std::optional<int> shown;
    int next = 1;
    int decidedSwaps = 0;
    int undecidedLeftovers = 0;
    qint64 cycleMs = 0;
    QElapsedTimer total;
    total.start();

    for (int round = 0; round < kills; ++round) {
        activity.discard();
        QProcess child;
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setArguments({QStringLiteral("--load-forever"), workbooks, QString::number(next)});
        child.start();
        QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
        QByteArray output;
        while (!output.contains("ready\n")) {
            QVERIFY2(child.waitForReadyRead(30000), "the loading child never became ready");
            output += child.readAllStandardOutput();
        }

        if (round == 0) {
            // The first round measures one whole load and is killed during the next.
            QElapsedTimer cycle;
            cycle.start();
            while (!output.contains("stored ")) {
                QVERIFY2(child.waitForReadyRead(60000), "the first load never finished");
                output += child.readAllStandardOutput();
            }
            cycleMs = std::max<qint64>(cycle.elapsed(), 20);
            qInfo("one load of %d rows with pictures: %lld ms", kRows, cycleMs);
            activity.discard();
        }
        // Every other kill comes at a random moment within about one load; the others right on
        // one of the first changes in the cache folder, while the cache is being replaced.
        QString moment;
        if (round % 2 == 0) {
            const qint64 delayMs = std::uniform_int_distribution<qint64>(0, cycleMs)(random);
            QThread::msleep(quint64(delayMs));
            moment = QStringLiteral("%1 ms after it was ready").arg(delayMs);
        } else {
            const int change = std::uniform_int_distribution<int>(1, 14)(random);
            activity.waitFor(change, int(cycleMs) * 3);
            moment = QStringLiteral("on cache change %1").arg(change);
        }
        child.kill();
        QVERIFY(child.waitForFinished(30000));
        output += child.readAllStandardOutput();
        const ChildProgress progress = parseProgress(output);
        QVERIFY2(progress.errors.isEmpty(),
                 qPrintable(progress.errors.join(QLatin1Char('\n')) + QLatin1Char('\n')
                            + QString::fromUtf8(child.readAllStandardError())));
        QVERIFY2(child.exitStatus() == QProcess::CrashExit,
                 qPrintable(QStringLiteral("the child ended by itself: ")
                            + QString::fromUtf8(child.readAllStandardError())));

        // The CDD before the interrupted load, or the one it was reading.
        const std::optional<int> finished = progress.stored ? progress.stored : shown;
        const QList<std::optional<int>> allowed {finished,
                                                 progress.begun ? progress.begun : finished};
        const QString where = QStringLiteral("round %1 (killed %2, while loading version %3)")
                                  .arg(round)
                                  .arg(moment, describeVersions({progress.begun}));

        // How far the interrupted load got, for the closing figures.
        const QString stack = uuidText(kStack);
        if (QFileInfo::exists(*cache + QLatin1Char('/') + stack + QStringLiteral("-incoming.json")))
            ++decidedSwaps;
        else if (!QDir(*cache)
                      .entryList({stack + QStringLiteral("-*")}, QDir::AllEntries)
                      .isEmpty())
            ++undecidedLeftovers;

        // Opened as the next launch opens it.
        ShowViewModel model;
        model.loadStack(kStack);
        const std::optional<CDDDocument> &document = model.document();
        if (document) {
            const std::optional<int> version = versionOf(*document);
            QVERIFY2(version && allowed.contains(version),
                     qPrintable(where + QStringLiteral(": the stack shows ") + document->sourceName
                                + QStringLiteral(", not version ") + describeVersions(allowed)));
            const QString problem = rowProblems(*document, *version, pictureFolder);
            QVERIFY2(problem.isEmpty(),
                     qPrintable(where + QStringLiteral(": version %1 is torn: ").arg(*version)
                                + problem));
            shown = version;
        } else {
            QVERIFY2(allowed.contains(std::nullopt),
                     qPrintable(where + QStringLiteral(": the stack shows no CDD")));
        }
        // Nothing of the interrupted load is left beside the stack's cache file and folder.
        QStringList entries
            = QDir(*cache).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        entries.removeIf([&](const QString &entry) { return settled.contains(entry); });
        QVERIFY2(entries.isEmpty(),
                 qPrintable(where + QStringLiteral(": left behind: ")
                            + entries.join(QStringLiteral(", "))));

        if (progress.begun)
            next = *progress.begun + 1;
    }
    qInfo("%d kills in %lld ms; the stack reached version %d; %d kills left a swap to "
          "complete, %d a load to undo",
          kills, total.elapsed(), shown.value_or(0), decidedSwaps, undecidedLeftovers);
    QVERIFY2(shown && *shown >= kills / 2, "too few loads finished to prove anything");
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--load-forever") == 0)
        return loadForever(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    TestCDDLoadCrashSafety test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_CDDLoadCrashSafety.moc"
