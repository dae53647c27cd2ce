/*
 * Loads and stores what the Show View displays for one cue stack: the CDD, the demo scripts, the
 * deck lineup and the cues' CDD rows. Calling loadStack first sets the stack that the script and
 * deck operations then work on. CDD files pass through openCDDFile into storeLoadedDocument, which
 * puts a document on disk before publishing it. Script edits change a copy of the list, publish it
 * through assign and then write the whole list. Since assign compares before it signals, changed
 * picture files under unchanged names are announced separately with picturesInvalidated.
 */
#include "showview/content/ShowViewModel.h"

#include "exchange/CSVRows.h"
#include "platform/AppPaths.h"
#include "platform/CacheFolder.h"
#include "showview/content/CDDCache.h"
#include "showview/content/CDDParser.h"
#include "showview/content/CDDPictureStage.h"
#include "showview/content/CDDWorkbookLoader.h"
#include "showview/content/CueRowMatcher.h"
#include "showview/content/DeckFolder.h"
#include "showview/content/ScriptDocxReader.h"
#include "showview/content/ScriptMerging.h"
#include "showview/content/ScriptsFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>
#include <algorithm>

ShowViewModel::ShowViewModel(QObject *parent) : QObject(parent) { }

ShowViewModel::~ShowViewModel() = default;

std::optional<QString> ShowViewModel::cacheFolder()
{
    if (QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).isEmpty())
        return std::nullopt;
    return AppPaths::showViewDirectory();
}

// The member is set before the signal goes out, so a directly connected slot already reads the new
// value. T is deduced from both arguments, which is why callers wrap a plain value or an empty one
// in the member's exact optional type.
template<typename T>
void ShowViewModel::assign(T &member, const T &value, void (ShowViewModel::*changed)())
{
    if (member == value)
        return;
    member = value;
    Q_EMIT(this->*changed)();
}

// Replaces only the published value and leaves the import's folder alone; cancelDeckImport is the
// way to drop an import together with its folder.
void ShowViewModel::setDeckImport(const std::optional<DeckImport> &import)
{
    assign(m_deckImport, import, &ShowViewModel::deckImportChanged);
}

void ShowViewModel::loadStack(const QUuid &stackID)
{
    // The same stack is not read again, even when its files changed on disk.
    if (m_stackID == stackID)
        return;
    // The id changes first and the other values follow one by one, each with its own signal. A
    // slot on stackIDChanged therefore still sees the previous stack's document, scripts and deck.
    assign(m_stackID, std::optional<QUuid>(stackID), &ShowViewModel::stackIDChanged);

    const std::optional<QString> folder = cacheFolder();
    // A kill during an earlier CDD load may have left its swap of cache file and pictures
    // half done: it is completed or undone before the file is read.
    if (folder)
        CDDPictureStage::settle(stackID, *folder);
    // Without a cache folder the stack still loads, with no document, no scripts and no deck.
    assign(m_document, folder ? loadCDDCache(stackID, *folder) : std::nullopt,
           &ShowViewModel::documentChanged);
    assign(m_scripts, folder ? loadScripts(stackID, *folder) : QList<DemoScript>(),
           &ShowViewModel::scriptsChanged);
    assign(m_deck, folder ? DeckLineup::load(stackID, *folder) : std::nullopt,
           &ShowViewModel::deckChanged);
    // An import belongs to the stack it was started for. Kept past this point, keepDeckImport
    // would store it under the new stack's id.
    cancelDeckImport();
    assign(m_deckProblem, std::optional<QString>(), &ShowViewModel::deckProblemChanged);
    assign(m_problem, std::optional<QString>(), &ShowViewModel::problemChanged);
    assign(m_scriptProblem, std::optional<QString>(), &ShowViewModel::scriptProblemChanged);
    // The next match works the mapping out afresh, even for a cue list equal to the last one.
    m_matchedCues.clear();
    m_cuesMatched = false;
}

void ShowViewModel::rematchCues(const QList<Cue> &cues)
{
    // The flag is needed beside the comparison. After loadStack the remembered list is empty, so a
    // stack without cues would compare equal and keep the rows of the stack before it.
    if (m_cuesMatched && cues == m_matchedCues)
        return;
    m_matchedCues = cues;
    m_cuesMatched = true;
    assign(m_cueRows, m_document ? matchCuesToRows(cues, m_document->items) : QMap<int, qint64>(),
           &ShowViewModel::cueRowsChanged);
}

// Failures are returned to the caller and not written to the problem text; a success clears that
// text. A document whose stack is no longer the loaded one is dropped by storeLoadedDocument and
// still counts as success here.
Status<CDDOpenError> ShowViewModel::openCDDFile(const QString &filePath, const QUuid &stackID)
{
    using S = Status<CDDOpenError>;
    using Kind = CDDOpenError::Kind;
    const QFileInfo info(filePath);
    const QString fileName = info.fileName();
    // Only the last extension is cut off: "show.v2.csv" gives the name "show.v2".
    const QString name = info.completeBaseName();

    if (info.suffix().toLower() == QLatin1String("csv")) {
        QFile file(filePath);
        if (!file.open(QIODevice::ReadOnly))
            return S::failure({Kind::unreadableText, fileName, std::nullopt, file.errorString()});
        const QByteArray bytes = file.readAll();
        // readAll returns whatever bytes it got and reports no failure itself, so the error state
        // has to be checked before a cut-off text is parsed as a whole one.
        if (file.error() != QFileDevice::NoError)
            return S::failure({Kind::unreadableText, fileName, std::nullopt, file.errorString()});
        // The decoder skips a leading byte-order mark, which spreadsheet programs write.
        QStringDecoder decoder(QStringDecoder::Utf8);
        // The decoder converts only when its result is turned into a QString. The type must stay
        // spelled out, because with auto the hasError check below would run before any decoding.
        const QString text = decoder(bytes);
        if (decoder.hasError())
            return S::failure({Kind::unreadableText, fileName, std::nullopt,
                               QStringLiteral("it is not UTF-8 text.")});
        const auto document
            = CDDParser::parse(parseCSVRows(text), name, QDateTime::currentDateTimeUtc());
        if (!document)
            return S::failure({document.error() == CDDParser::ParseFailure::tooMuchText
                                   ? Kind::tooMuchText
                                   : Kind::noCDD,
                               fileName,
                               std::nullopt,
                               {}});
        // The status can be ignored: without a picture stage storeLoadedDocument has no failing
        // path.
        storeLoadedDocument(*document, stackID, nullptr);
    } else {
        // A workbook needs the cache folder up front because its pictures are staged there while
        // it loads. A CSV file has no pictures and can be shown even without a folder.
        const std::optional<QString> folder = cacheFolder();
        if (!folder)
            return S::failure({Kind::noCacheFolder, fileName, std::nullopt, {}});
        auto loaded = CDDParser::loadWorkbook(filePath, {}, name, stackID, *folder);
        if (!loaded && loaded.error().kind == CDDLoadError::Kind::tooMuchText)
            return S::failure({Kind::tooMuchText, fileName, std::nullopt, {}});
        if (!loaded)
            return S::failure({Kind::workbook, fileName, loaded.error(), {}});
        // Taken by reference, since the stage inside is still to be committed or discarded. An
        // empty optional means the workbook was read but holds no CDD, which is a different
        // outcome from a load error.
        std::optional<CDDWorkbookLoad> &load = loaded.value();
        if (!load)
            return S::failure({Kind::noCDD, fileName, std::nullopt, {}});
        const Status<QString> stored
            = storeLoadedDocument(load->document, stackID, &load->pictures);
        if (!stored)
            return S::failure({Kind::pictures, fileName, std::nullopt, stored.error()});
    }
    assign(m_problem, std::optional<QString>(), &ShowViewModel::problemChanged);
    return {};
}

void ShowViewModel::storeDocument(const CDDDocument &document, const QUuid &stackID)
{
    storeLoadedDocument(document, stackID, nullptr);
}

// Disk comes before the published values: when the commit fails, the function returns with the
// document, cue rows and signals untouched. A null stage means a document without pictures, for
// which only the cache file is written.
Status<QString> ShowViewModel::storeLoadedDocument(const CDDDocument &document,
                                                   const QUuid &stackID, CDDPictureStage *pictures)
{
    // The Show View moved on: neither published nor cached, and the staged pictures go too, so
    // the cached CDD keeps the pictures it names.
    if (m_stackID != stackID) {
        if (pictures)
            pictures->discard();
        return {};
    }
    if (pictures) {
        // Writes the cache file with the pictures, so the two are replaced together.
        const Status<QString> committed = pictures->commit(document);
        if (!committed) {
            pictures->discard();
            return committed;
        }
    } else if (const std::optional<QString> folder = cacheFolder()) {
        saveCDDCache(document, stackID, *folder);
    }

    assign(m_document, std::optional<CDDDocument>(document), &ShowViewModel::documentChanged);
    // Sent even when the document equals the old one and documentChanged stayed silent, because
    // the picture files may have been replaced under the same names.
    Q_EMIT picturesInvalidated();
    // Matched here against the remembered cues, because rematchCues returns early for an equal cue
    // list and would not notice the new document. Between loadStack and the first match that list
    // is empty, and so are the rows.
    assign(m_cueRows, matchCuesToRows(m_matchedCues, document.items),
           &ShowViewModel::cueRowsChanged);
    return {};
}

// Joins two maps through the row key: item id to key from the document, key to slide number from
// the lineup. Rows without a slide are left out, and whether a picture file exists is not checked.
QMap<qint64, QString> ShowViewModel::slidePictureURLs() const
{
    QMap<qint64, QString> pictures;
    if (!m_deck || !m_stackID || !m_document)
        return pictures;
    const std::optional<QString> folder = cacheFolder();
    if (!folder)
        return pictures;
    const QDir deckFolder(DeckLineup::folderPath(*m_stackID, *folder));
    const QHash<qint64, QString> keys = deckRowKeys(m_document->items);
    for (auto it = keys.constBegin(); it != keys.constEnd(); ++it) {
        const auto slide = m_deck->rows.constFind(it.value());
        if (slide == m_deck->rows.constEnd())
            continue;
        // Slide numbers are padded to at least three digits: 7 gives "slide-007.jpg" and 1234
        // gives "slide-1234.jpg".
        pictures.insert(it.key(),
                        deckFolder.filePath(QString::asprintf("slide-%03lld.jpg", *slide)));
    }
    return pictures;
}

QMap<qint64, QList<qint64>> ShowViewModel::extraSlidesByRow() const
{
    if (!m_deck || !m_document)
        return {};
    return m_deck->extraSlidesByRow(m_document->items);
}

void ShowViewModel::cancelDeckImport()
{
    // While the exporter still writes into the folder it is left alone. The folder came from
    // another component, so it is removed only when it lies inside our cache folder.
    if (m_deckImport && !m_deckImport->isExporting)
        CacheFolder::removeRecursively(m_deckImport->folder);
    assign(m_deckImport, std::optional<DeckImport>(), &ShowViewModel::deckImportChanged);
}

// On failure the import stays published beside the problem text, so keeping it can be tried again.
// The argument may be the published import itself, so nothing may read it after the reset near the
// end.
void ShowViewModel::keepDeckImport(const DeckImport &import)
{
    if (!m_stackID || !m_document)
        return;
    const QString failurePrefix = QStringLiteral("Couldn't keep the deck's slides: ");
    const std::optional<QString> folder = cacheFolder();
    if (!folder) {
        assign(m_deckProblem,
               std::optional<QString>(failurePrefix
                                      + QStringLiteral("there is no application-support folder.")),
               &ShowViewModel::deckProblemChanged);
        return;
    }
    const QHash<qint64, QString> keys = deckRowKeys(m_document->items);
    // The lineup is stored by row key, the same key slidePictureURLs looks up, and not by item id.
    // Proposals without a slide, or for a row the current document lacks, are dropped; if two
    // share a key, the later one wins.
    QMap<QString, qint64> rows;
    for (const DeckMatcher::Proposal &proposal : import.proposals) {
        const auto key = keys.constFind(proposal.rowID);
        if (proposal.slide && key != keys.constEnd())
            rows.insert(*key, *proposal.slide);
    }
    DeckLineup lineup;
    lineup.deckName = import.deckName;
    lineup.slideCount = import.slideCount;
    lineup.imported = QDateTime::currentDateTimeUtc();
    lineup.rows = rows;
    lineup.slates = import.slates;

    const Status<DeckFolderError> written
        = writeDeckFolder(lineup, import.folder, *m_stackID, *folder);
    if (!written) {
        assign(m_deckProblem, std::optional<QString>(failurePrefix + written.error().description()),
               &ShowViewModel::deckProblemChanged);
        return;
    }
    // Sent before deckChanged, so that a view reacting to the new lineup does not take the old
    // deck's pictures from its caches: both decks use the same slide file names.
    Q_EMIT picturesInvalidated();
    assign(m_deck, std::optional<DeckLineup>(lineup), &ShowViewModel::deckChanged);
    // Reset directly and not through cancelDeckImport, which would also remove the import's
    // folder.
    assign(m_deckImport, std::optional<DeckImport>(), &ShowViewModel::deckImportChanged);
    // A failure of an earlier try is over once the deck is kept.
    assign(m_deckProblem, std::optional<QString>(), &ShowViewModel::deckProblemChanged);
}

void ShowViewModel::addScripts(const QStringList &filePaths, const QStringList &demoNames)
{
    if (!m_stackID || filePaths.isEmpty())
        return;
    const std::optional<QString> folder = cacheFolder();
    if (!folder)
        return;
    // New scripts are merged into a copy, so the list is published and saved once for all files.
    // With three files of which the second fails, two scripts are merged, the list is written once
    // and the problem text names the second file.
    QList<DemoScript> scripts = m_scripts;
    QList<QUuid> replaced;
    qsizetype read = 0;
    std::optional<QString> lastProblem;
    for (const QString &filePath : filePaths) {
        Result<DemoScript, ScriptReadError> script
            = readScriptDocx(filePath, QUuid::createUuid(), *m_stackID, demoNames, *folder);
        if (!script) {
            lastProblem = script.error().description();
            continue;
        }
        replaced += mergeScripts(scripts, std::move(script).value());
        ++read;
    }
    if (read > 0) {
        // A replaced copy's pictures go only once no saved list names it; while the old list
        // stays on disk, so do they.
        if (saveScripts(scripts, *m_stackID, *folder)) {
            for (const QUuid &id : std::as_const(replaced))
                CacheFolder::removeRecursively(DemoScript::pictureFolder(*m_stackID, id, *folder));
        }
        // Published whether or not the save succeeded, so the added scripts can be used even when
        // the file could not be written.
        assign(m_scripts, scripts, &ShowViewModel::scriptsChanged);
        Q_EMIT picturesInvalidated();
    }
    // Names the last file that failed; cleared only when every file read.
    assign(m_scriptProblem, lastProblem, &ShowViewModel::scriptProblemChanged);
}

// The edit runs on a copy, because assign could not see a difference if the published list were
// changed in place. The position found in the published list holds for the copy too. An edit that
// changes nothing emits no signal, but the file is still written.
template<typename Edit> void ShowViewModel::editScript(const QUuid &scriptID, Edit edit)
{
    if (!m_stackID)
        return;
    const auto found = std::find_if(m_scripts.cbegin(), m_scripts.cend(),
                                    [&scriptID](const DemoScript &s) { return s.id == scriptID; });
    if (found == m_scripts.cend())
        return;
    QList<DemoScript> scripts = m_scripts;
    edit(scripts[found - m_scripts.cbegin()]);
    assign(m_scripts, scripts, &ShowViewModel::scriptsChanged);
    saveScriptList();
}

// Requires a loaded stack: the id is dereferenced unchecked, and both callers test it first.
void ShowViewModel::saveScriptList()
{
    if (const std::optional<QString> folder = cacheFolder())
        saveScripts(m_scripts, *m_stackID, *folder);
}

void ShowViewModel::assignScriptToDemo(const QString &demo, const QUuid &scriptID)
{
    // Capturing by reference is fine here and in the edits below, since editScript runs the lambda
    // before it returns.
    editScript(scriptID, [&demo](DemoScript &script) { script.demo = demo; });
}

void ShowViewModel::setScriptStart(const std::optional<CDDItem> &item, const QUuid &scriptID)
{
    editScript(scriptID, [&item](DemoScript &script) {
        // The start's id and title are set and cleared as a pair, so a title never outlives its
        // item.
        if (item) {
            script.startItem = item->id;
            script.startTitle = item->title;
        } else {
            script.startItem.reset();
            script.startTitle.reset();
        }
    });
}

void ShowViewModel::saveScriptRowWording(const std::optional<QStringList> &lines, qint64 rowID,
                                         const QUuid &scriptID)
{
    editScript(scriptID,
               [&lines, rowID](DemoScript &script) { script.setRowWording(rowID, lines); });
}

void ShowViewModel::removeScript(const QUuid &scriptID)
{
    if (!m_stackID)
        return;
    QList<DemoScript> scripts = m_scripts;
    // An unknown id leaves the copy equal to the published list, so no signal follows.
    scripts.removeIf([&scriptID](const DemoScript &script) { return script.id == scriptID; });
    if (const std::optional<QString> folder = cacheFolder())
        CacheFolder::removeRecursively(DemoScript::pictureFolder(*m_stackID, scriptID, *folder));
    assign(m_scripts, scripts, &ShowViewModel::scriptsChanged);
    // Written also when no script had the id.
    saveScriptList();
}
