#pragma once

#include "model/Cue.h"
#include "model/CueStack.h"
#include "platform/Result.h"
#include "showview/content/CDDDocument.h"
#include "showview/content/CDDItem.h"
#include "showview/content/CDDOpenError.h"
#include "showview/content/DeckImport.h"
#include "showview/content/DeckLineup.h"
#include "showview/content/DemoScript.h"
#include "showview/content/ScrollNudge.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>

class CDDPictureStage;

// The one model behind the Show View window, made once by the window's owner. For the stack
// the Show View follows it holds the cached CDD, the demo scripts, the kept slide lineup, the
// cues' CDD rows and the problem texts shown in place, and it owns that stack's files in the
// Show View cache folder. Every operation runs on the main thread and finishes before it
// returns; the published values change only through the operations, each with its signal,
// emitted only on a real change.
class ShowViewModel final : public QObject
{
    Q_OBJECT
public:
    explicit ShowViewModel(QObject *parent = nullptr);
    ~ShowViewModel() override;

    // The Show View cache folder, "<application support>/Brevant/Show View", worked out afresh;
    // nothing when the platform gives no application-support folder.
    static std::optional<QString> cacheFolder();

    // Published.
    const std::optional<CDDDocument> &document() const { return m_document; }
    const std::optional<QUuid> &stackID() const { return m_stackID; }
    bool isLoading() const { return m_isLoading; }
    const std::optional<QString> &problem() const { return m_problem; }
    // Cue position in the stack to the id of its CDD item.
    const QMap<int, qint64> &cueRows() const { return m_cueRows; }
    const std::optional<QString> &pictureProblem() const { return m_pictureProblem; }
    const QList<DemoScript> &scripts() const { return m_scripts; }
    // The last script file of an add that gave no script.
    const std::optional<QString> &scriptProblem() const { return m_scriptProblem; }
    const std::optional<ScrollNudge> &cddNudge() const { return m_cddNudge; }
    const std::optional<ScrollNudge> &scriptNudge() const { return m_scriptNudge; }
    const QUuid &followToken() const { return m_followToken; }
    const std::optional<DeckLineup> &deck() const { return m_deck; }
    // A deck import under review; the review sheet writes back the import it edits.
    const std::optional<DeckImport> &deckImport() const { return m_deckImport; }
    void setDeckImport(const std::optional<DeckImport> &import);
    // Why keeping a reviewed deck failed.
    const std::optional<QString> &deckProblem() const { return m_deckProblem; }

    // Plain fields, not published.
    // The cue list that cueRows was last worked out from.
    const QList<Cue> &matchedCues() const { return m_matchedCues; }

    // Reads the stack's three cache files, unless the stack is the one already loaded, and
    // drops any deck import and problem texts. A CDD load that a kill interrupted while it
    // replaced the cache file and pictures is completed or undone first.
    void loadStack(const QUuid &stackID);
    // Works cueRows out again when the cues differ from the ones last matched.
    void rematchCues(const QList<Cue> &cues);
    // Reads a CSV file (by its extension, any case) or a workbook and stores the CDD it holds
    // for the stack. The model and its cache stay as they were on failure.
    Status<CDDOpenError> openCDDFile(const QString &filePath, const QUuid &stackID);
    // Publishes and caches a newly read CDD, unless the Show View has moved on to another stack.
    void storeDocument(const CDDDocument &document, const QUuid &stackID);

    // CDD item id to the path of its slide picture in the kept deck.
    QMap<qint64, QString> slidePictureURLs() const;
    // The slides no row uses, under the row they follow (-1 before every row).
    QMap<qint64, QList<qint64>> extraSlidesByRow() const;

    void cancelDeckImport();
    void keepDeckImport(const DeckImport &import);

    // Reads each Word file as a new script for the stack; files that give none are named in
    // scriptProblem while the others are still added.
    void addScripts(const QStringList &filePaths, const QStringList &demoNames);
    void assignScriptToDemo(const QString &demo, const QUuid &scriptID);
    // With an item the script's lead-in starts there; with none it is worked out.
    void setScriptStart(const std::optional<CDDItem> &item, const QUuid &scriptID);
    // No lines brings the row back to the document's wording.
    void saveScriptRowWording(const std::optional<QStringList> &lines, qint64 rowID,
                              const QUuid &scriptID);
    void removeScript(const QUuid &scriptID);

Q_SIGNALS:
    void documentChanged();
    void stackIDChanged();
    void isLoadingChanged();
    void problemChanged();
    void cueRowsChanged();
    void pictureProblemChanged();
    void scriptsChanged();
    void scriptProblemChanged();
    void cddNudgeChanged();
    void scriptNudgeChanged();
    void followTokenChanged();
    void deckChanged();
    void deckImportChanged();
    void deckProblemChanged();
    // The pictures behind cached file names changed: the Show View empties its full-picture and
    // thumbnail caches.
    void picturesInvalidated();

private:
    template<typename T> void assign(T &member, const T &value, void (ShowViewModel::*changed)());

    // Stores the document and, for a workbook, commits its staged pictures together with the
    // cache file; the stage is dropped when the Show View moved on. Fails only when the
    // pictures cannot be put in place.
    Status<QString> storeLoadedDocument(const CDDDocument &document, const QUuid &stackID,
                                        CDDPictureStage *pictures);
    // Applies an edit to the script with the id and saves the list; nothing without a loaded
    // stack or such a script.
    template<typename Edit> void editScript(const QUuid &scriptID, Edit edit);
    void saveScriptList();

    std::optional<CDDDocument> m_document;
    std::optional<QUuid> m_stackID;
    bool m_isLoading = false;
    std::optional<QString> m_problem;
    QMap<int, qint64> m_cueRows;
    std::optional<QString> m_pictureProblem;
    QList<DemoScript> m_scripts;
    std::optional<QString> m_scriptProblem;
    std::optional<ScrollNudge> m_cddNudge;
    std::optional<ScrollNudge> m_scriptNudge;
    QUuid m_followToken = QUuid::createUuid();
    std::optional<DeckLineup> m_deck;
    std::optional<DeckImport> m_deckImport;
    std::optional<QString> m_deckProblem;

    QList<Cue> m_matchedCues;
    // False until the cues are matched after a stack was loaded.
    bool m_cuesMatched = false;
};
