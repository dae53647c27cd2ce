#pragma once

#include "showview/content/DeckMatcher.h"

#include <QList>
#include <QMap>
#include <QString>

// A deck import under review: the slide pictures another component exported and the slide it
// proposes for each CDD row. It has no file form; keeping it makes a DeckLineup.
struct DeckImport
{
    QString deckName;
    // A folder holding one picture per slide, named "slide-%03d.jpg" from slide 1.
    QString folder;
    qint64 slideCount = 0;
    // One per CDD row, in document order; list order is row order.
    QList<DeckMatcher::Proposal> proposals;
    bool isWorking = false;
    // While set, cancelling leaves the folder alone: the exporter is still writing into it.
    bool isExporting = false;
    QString stage;
    qint64 done = 0;
    qint64 total = 0; // below 1 while the step has no count
    QMap<qint64, DeckMatcher::Slate> slates;

    bool operator==(const DeckImport &other) const = default;

    // Slide numbers that no proposal uses, ascending.
    QList<qint64> unusedSlides() const;
    // Of those, the slides that are not marked as a slate, or are film slates.
    QList<qint64> extraSlides() const;
    // Of those, the speaker and demo slates.
    QList<qint64> leftOutSlates() const;
    // For a row without a slide: the slide after the nearest slide proposed above it, kept
    // within the deck.
    qint64 slideAfterRowAbove(qint64 rowID) const;
};
