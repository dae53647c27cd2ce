/*
 * Decides which listed scripts a newly read one stands in for and swaps it into the list. Finding
 * and removing use the same test, which the merge runs again once the added script may have gained
 * a demo.
 */
#include "showview/content/ScriptMerging.h"

bool isSameScript(const DemoScript &listed, const DemoScript &added)
{
    if (listed.title != added.title || listed.driveFileID)
        return false;
    return added.demo.isEmpty() || listed.demo.isEmpty()
        || listed.demo.toLower() == added.demo.toLower();
}

std::optional<qsizetype> findScriptNamed(const QList<DemoScript> &scripts, const DemoScript &added)
{
    for (qsizetype i = 0; i < scripts.size(); ++i)
        if (isSameScript(scripts.at(i), added))
            return i;
    return std::nullopt;
}

QList<QUuid> mergeScripts(QList<DemoScript> &scripts, DemoScript added)
{
    // With demos "A" and "B" listed under one title, an added script without a demo matches both,
    // takes "A" from the first and then replaces that one alone. The reference older points into
    // the list, so it must not be used after the removal.
    if (const auto found = findScriptNamed(scripts, added)) {
        const DemoScript &older = scripts.at(*found);
        added.goPoints = older.goPoints;
        added.keepWordingEdits(older);
        if (added.demo.isEmpty())
            added.demo = older.demo;
    }
    // Judged against the added script as it now stands: a demo taken over above narrows it.
    QList<QUuid> replaced;
    scripts.removeIf([&added, &replaced](const DemoScript &listed) {
        if (!isSameScript(listed, added))
            return false;
        replaced.append(listed.id);
        return true;
    });
    scripts.append(std::move(added));
    return replaced;
}
