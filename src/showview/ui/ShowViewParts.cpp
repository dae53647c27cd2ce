/*
 * Builds the two large parts of the window and connects them to the view and the model. The column
 * and the view pass the slide fraction both ways, while the review is filled from the model and
 * sends its edits and its outcome back there.
 */
#include "showview/ui/ShowViewParts.h"

#include "showview/content/ShowViewModel.h"
#include "showview/ui/CDDRowList.h"
#include "showview/ui/DeckReviewView.h"
#include "showview/ui/ShowView.h"
#include "showview/ui/ShowViewWindow.h"

#include <QDir>

void installShowViewParts(ShowView &view, ShowViewWindow &owner)
{
    ShowViewModel &model = view.model();

    auto *column = new CDDRowList(view.hub(), model, owner.pictures());
    // Set by hand once, since the signals below carry later changes only. The hub works the same
    // way: the constructor gets the current one and hubSet brings its successors.
    column->setSlideFraction(view.slideFraction());
    // The view keeps the share in the user defaults; the column reports drags and resets.
    QObject::connect(column, &CDDRowList::slideFractionChanged, &view,
                     [&view](double fraction) { view.setSlideFraction(fraction); });
    QObject::connect(&view, &ShowView::slideFractionChanged, column,
                     [column, &view] { column->setSlideFraction(view.slideFraction()); });
    QObject::connect(column, &CDDRowList::openCDDFileRequested, &view, &ShowView::chooseCDDFile);
    QObject::connect(&view, &ShowView::hubSet, column, &CDDRowList::setHub);
    view.setCDDColumn(column);

    auto *review = new DeckReviewView(owner.pictures());
    // Needs both the import and the document, which it dereferences, and either may arrive last,
    // so both signals call it. The pictures folder is the stack's id as text inside the cache
    // folder, and stays unset when either is unknown.
    const auto show = [review, &model] {
        if (!model.deckImport() || !model.document())
            return;
        std::optional<QString> cddPictures;
        const std::optional<QString> cache = ShowViewModel::cacheFolder();
        if (model.stackID() && cache)
            cddPictures = QDir(*cache).filePath(uuidText(*model.stackID()));
        review->setReview(*model.deckImport(), *model.document(), cddPictures);
    };
    QObject::connect(&model, &ShowViewModel::deckImportChanged, review, show);
    QObject::connect(&model, &ShowViewModel::documentChanged, review, show);
    QObject::connect(review, &DeckReviewView::changed, &model,
                     [&model](const DeckImport &edited) { model.setDeckImport(edited); });
    QObject::connect(review, &DeckReviewView::cancelled, &model, &ShowViewModel::cancelDeckImport);
    QObject::connect(review, &DeckReviewView::used, &model,
                     [&model](const DeckImport &reviewed) { model.keepDeckImport(reviewed); });
    // Covers a model that already holds an import and a document, for which no signal would come.
    show();
    view.setDeckReview(review);
}
