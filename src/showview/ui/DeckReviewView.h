#pragma once

#include "showview/content/CDDDocument.h"
#include "showview/content/DeckImport.h"

#include <QColor>
#include <QMap>
#include <QWidget>
#include <optional>

class QCheckBox;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;
class ShowViewPictureCache;

// The review of a deck import, shown in place of the CDD rows: each CDD row's own picture beside
// the deck slide proposed for it, with how sure the match is, the corrections row by row, the
// slides no row uses, and "Use These Slides" or "Cancel". While the import is still being made
// it shows the progress instead. Every correction hands an edited copy of the import to its
// owner, which publishes it and hands it back.
class DeckReviewView : public QWidget
{
    Q_OBJECT
public:
    // How a proposal reads in its row.
    struct Status
    {
        QString text;
        QString symbol; // empty: no symbol
        QColor color;
        bool needsChecking = false;
    };

    explicit DeckReviewView(ShowViewPictureCache &pictures, QWidget *parent = nullptr);

    // The import under review, the CDD it proposes slides for and the folder of the CDD's own
    // pictures (nothing when the stack has none).
    void setReview(const DeckImport &import, const CDDDocument &document,
                   const std::optional<QString> &cddPictures);
    const DeckImport &deckImport() const { return m_import; }

    bool onlyToCheck() const { return m_onlyToCheck; }

    static Status status(const DeckMatcher::Proposal &proposal, bool rowHasPicture);
    // The import with the row's slide set (kept within the deck) or cleared, as chosen; nothing
    // when no proposal is for that row.
    static std::optional<DeckImport> choose(const DeckImport &import, qint64 rowID,
                                            std::optional<qint64> slide);

Q_SIGNALS:
    void changed(const DeckImport &import);
    void cancelled();
    void used(const DeckImport &import);

private:
    void rebuild();
    QWidget *workingPage();
    void buildReview(QVBoxLayout *layout);
    QWidget *header();
    QWidget *proposalRow(const DeckMatcher::Proposal &proposal, const CDDItem &item);
    QWidget *rowControls(const DeckMatcher::Proposal &proposal);
    QWidget *slideSection(const QList<qint64> &slides, bool extra);
    QWidget *footer();
    bool rowHasPicture(qint64 rowID) const;
    void chooseSlide(qint64 rowID, std::optional<qint64> slide);

    ShowViewPictureCache &m_pictures;
    DeckImport m_import;
    QMap<qint64, CDDItem> m_items;
    std::optional<QString> m_cddPictures;
    bool m_onlyToCheck = false;
    QWidget *m_content = nullptr;
    QScrollArea *m_scroll = nullptr;
};
