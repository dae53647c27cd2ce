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

void mergeScripts(QList<DemoScript> &scripts, DemoScript added)
{
    if (const auto found = findScriptNamed(scripts, added)) {
        const DemoScript &older = scripts.at(*found);
        added.goPoints = older.goPoints;
        added.keepWordingEdits(older);
        if (added.demo.isEmpty())
            added.demo = older.demo;
    }
    // Judged against the added script as it now stands: a demo taken over above narrows it.
    scripts.removeIf([&added](const DemoScript &listed) { return isSameScript(listed, added); });
    scripts.append(std::move(added));
}
