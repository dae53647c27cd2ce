#pragma once

#include <QString>
#include <optional>

// The proposal types of a deck import under review: which slide the import proposes for each CDD
// row, how sure it is, and which slides are slates.
namespace DeckMatcher {

enum class Confidence {
    same, // the same slide
    changed, // the slide looks different; the operator should look at it
    moved, // the same slide, moved in the deck
    named, // matched by the words on the slide
    none, // no slide found in the deck for the row
    chosen, // chosen by the operator
};

enum class Slate { speaker, film, demo };

QString text(Confidence confidence);
std::optional<Confidence> confidenceFromText(const QString &text);
QString text(Slate slate);
std::optional<Slate> slateFromText(const QString &text);

// The proposed slide for one CDD row.
struct Proposal
{
    qint64 rowID = 0; // the CDD item's id
    std::optional<qint64> slide; // absent for no slide
    Confidence confidence = Confidence::none;

    bool operator==(const Proposal &other) const = default;
};

} // namespace DeckMatcher
