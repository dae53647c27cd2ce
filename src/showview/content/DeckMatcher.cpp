/*
 * Translates the confidence and slate enums to short lower-case texts and back. Both directions
 * search the same table, so a value and its text cannot drift apart. Matching is exact, case
 * included, and an unknown text gives nothing.
 */
#include "showview/content/DeckMatcher.h"

#include <array>
#include <utility>

namespace DeckMatcher {

namespace {

// The count is part of the type: a new enumerator needs a row here and a larger count, or text()
// gives an empty string for it.
const std::array<std::pair<Confidence, const char *>, 6> kConfidences {{
    {Confidence::same, "same"},
    {Confidence::changed, "changed"},
    {Confidence::moved, "moved"},
    {Confidence::named, "named"},
    {Confidence::none, "none"},
    {Confidence::chosen, "chosen"},
}};

const std::array<std::pair<Slate, const char *>, 3> kSlates {{
    {Slate::speaker, "speaker"},
    {Slate::film, "film"},
    {Slate::demo, "demo"},
}};

template<typename Table, typename Value> QString textIn(const Table &table, Value value)
{
    for (const auto &[entry, name] : table) {
        if (entry == value)
            return QString::fromLatin1(name);
    }
    return {};
}

// Value stands first so that callers can name it while Table is deduced.
template<typename Value, typename Table>
std::optional<Value> valueIn(const Table &table, const QString &text)
{
    for (const auto &[entry, name] : table) {
        if (text == QLatin1String(name))
            return entry;
    }
    return std::nullopt;
}

} // namespace

QString text(Confidence confidence)
{
    return textIn(kConfidences, confidence);
}

std::optional<Confidence> confidenceFromText(const QString &text)
{
    return valueIn<Confidence>(kConfidences, text);
}

QString text(Slate slate)
{
    return textIn(kSlates, slate);
}

std::optional<Slate> slateFromText(const QString &text)
{
    return valueIn<Slate>(kSlates, text);
}

} // namespace DeckMatcher
