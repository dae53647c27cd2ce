/*
 * Writes the print sheet's choices to UserDefaults and reads them back, with a fallback for
 * whatever is missing or unreadable. Simple switches are stored as plain values, hidden columns
 * and highlight colours as compact JSON objects, and hidden timers as a list of id texts.
 * Highlight rules are not stored themselves: only their paper colours are, by lower-case keyword,
 * and loading lays them over the rules passed in. Saving and loading must therefore agree on keys
 * and on case.
 */
#include "printing/PrintSettingsPersistence.h"

#include "model/ColorText.h"
#include "platform/UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace {

// QUuid gives a null id for malformed text, so that and the null id itself both come back as no
// value.
std::optional<QUuid> parseUuid(const QString &text)
{
    const QUuid id = QUuid::fromString(text);
    if (id.isNull())
        return std::nullopt;
    return id;
}

// A missing key, broken JSON and a root that is not an object all give no value; a stored empty
// object is still a value.
std::optional<QJsonObject> storedObject(const UserDefaults &defaults, const QString &key)
{
    const std::optional<QByteArray> data = defaults.dataValue(key);
    if (!data)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

bool near(double value, double target)
{
    // The tolerance absorbs fractional paper sizes: 595.3 counts as 595, but 614 is no longer near
    // 612.
    return std::abs(value - target) < 2;
}

} // namespace

void savePrintSettings(UserDefaults &defaults, const PrintConfiguration &configuration)
{
    using namespace PrintSettingsKeys;
    const PrintOptions &options = configuration.options;
    defaults.setValue(landscapeOrientation,
                      configuration.orientation == PrintOrientation::landscape);
    defaults.setValue(fontSize, options.fontSize);
    defaults.setValue(showHeaders, options.showColumnHeaders);
    defaults.setValue(withColors, options.useHighlightColors);
    defaults.setValue(showPageNumbers, options.showPageNumbers);
    defaults.setValue(showDateTime, options.showDocumentInfo);
    defaults.setValue(newPagePerStack, options.newPagePerStack);

    QJsonObject columns;
    for (auto it = configuration.hiddenColumns.constBegin();
         it != configuration.hiddenColumns.constEnd(); ++it) {
        // A stack with nothing hidden is not written, so it has no entry after loading either.
        if (it.value().isEmpty())
            continue;
        QJsonArray ids;
        for (const QUuid &id : it.value())
            ids.append(uuidText(id));
        columns.insert(uuidText(it.key()), ids);
    }
    defaults.setValue(hiddenColumns, QJsonDocument(columns).toJson(QJsonDocument::Compact));

    QStringList timers;
    for (const QUuid &id : configuration.hiddenTimers)
        timers.append(uuidText(id));
    defaults.setValue(hiddenTimers, timers);

    QJsonObject colors;
    for (const HighlightColorSetting &rule : options.highlightColors) {
        const QString keyword = rule.keyword.toLower();
        // The first rule for a keyword wins. With "GO" in red and "go" in blue only red is saved
        // under "go", and loading then gives both rules red.
        if (!colors.contains(keyword))
            colors.insert(keyword, hexStringFromColor(rule.color));
    }
    defaults.setValue(highlightColors, QJsonDocument(colors).toJson(QJsonDocument::Compact));
}

// The default applies only when no bool can be read; a stored false is returned as false.
bool userDefaultsBool(const UserDefaults &defaults, const QString &key, bool defaultValue)
{
    return defaults.boolValue(key).value_or(defaultValue);
}

PrintOrientation loadPrintOrientation(const UserDefaults &defaults)
{
    return userDefaultsBool(defaults, PrintSettingsKeys::landscapeOrientation, false)
        ? PrintOrientation::landscape
        : PrintOrientation::portrait;
}

PrintOptions PrintOptions::loadSaved(const UserDefaults &defaults,
                                     const QList<HighlightColorSetting> &screenRules,
                                     const QString &documentName)
{
    namespace keys = PrintSettingsKeys;
    PrintOptions options;
    // The print time is taken at loading and is not a saved setting.
    options.printedAt = QDateTime::currentDateTime();
    const double size = defaults.doubleValue(keys::fontSize).value_or(0);
    // Both ends count, so 7 and 20 are kept. A missing size reads as 0 and, like any other size
    // out of range, becomes 11.
    options.fontSize = size >= 7 && size <= 20 ? size : 11;
    options.showColumnHeaders = userDefaultsBool(defaults, keys::showHeaders, true);
    options.useHighlightColors = userDefaultsBool(defaults, keys::withColors, true);
    options.showPageNumbers = userDefaultsBool(defaults, keys::showPageNumbers, true);
    options.showDocumentInfo = userDefaultsBool(defaults, keys::showDateTime, true);
    options.newPagePerStack = userDefaultsBool(defaults, keys::newPagePerStack, true);
    options.highlightColors = loadPrintHighlightColors(defaults, screenRules);
    options.documentName = documentName;
    return options;
}

// The result has the same rules in the same order as the input; only colours can differ.
QList<HighlightColorSetting> loadPrintHighlightColors(const UserDefaults &defaults,
                                                      const QList<HighlightColorSetting> &rules)
{
    const QJsonObject saved
        = storedObject(defaults, PrintSettingsKeys::highlightColors).value_or(QJsonObject());
    QList<HighlightColorSetting> result;
    for (const HighlightColorSetting &rule : rules) {
        const QJsonValue entry = saved.value(rule.keyword.toLower());
        // A keyword without an entry yields an undefined value, which is not a string, so that
        // rule keeps its screen colour.
        if (entry.isString()) {
            HighlightColorSetting paper = rule;
            paper.color = colorFromHex(entry.toString());
            result.append(paper);
        } else {
            result.append(rule);
        }
    }
    return result;
}

QHash<QUuid, QSet<QUuid>> loadPrintHiddenColumns(const UserDefaults &defaults)
{
    QHash<QUuid, QSet<QUuid>> result;
    const std::optional<QJsonObject> saved
        = storedObject(defaults, PrintSettingsKeys::hiddenColumns);
    if (!saved)
        return result;
    // Every value must be an array of texts, or the whole object is unreadable.
    for (auto it = saved->constBegin(); it != saved->constEnd(); ++it) {
        // Checked in a pass of its own before anything is collected, so a wrong type never leaves
        // a half-filled result.
        if (!it.value().isArray())
            return {};
        for (const QJsonValue &text : it.value().toArray()) {
            if (!text.isString())
                return {};
        }
    }
    for (auto it = saved->constBegin(); it != saved->constEnd(); ++it) {
        const std::optional<QUuid> stack = parseUuid(it.key());
        // Unlike a wrong type, text that is not an id costs only its own entry: here the stack,
        // below a single column.
        if (!stack)
            continue;
        QSet<QUuid> columns;
        for (const QJsonValue &text : it.value().toArray()) {
            if (const std::optional<QUuid> column = parseUuid(text.toString()))
                columns.insert(*column);
        }
        // If none of a stack's column texts can be read, the stack is still entered, with an empty
        // set.
        result.insert(*stack, columns);
    }
    return result;
}

QSet<QUuid> loadPrintHiddenTimers(const UserDefaults &defaults)
{
    QSet<QUuid> result;
    const std::optional<QVariantList> list = defaults.listValue(PrintSettingsKeys::hiddenTimers);
    if (!list)
        return result;
    for (const QVariant &item : *list) {
        // One item that is not a string discards the whole list, while a string that is no id is
        // merely skipped below.
        if (item.typeId() != QMetaType::QString)
            return {};
    }
    for (const QVariant &item : *list) {
        if (const std::optional<QUuid> id = parseUuid(item.toString()))
            result.insert(*id);
    }
    return result;
}

QString paperDisplayName(const std::optional<QString> &name, double width, double height)
{
    // Sorting the sides makes the name independent of orientation: 792 × 612 is US Letter too.
    const double small = std::min(width, height);
    const double large = std::max(width, height);
    // Paper 612 wide but of neither known length leaves this branch without a result and goes on
    // to the given name.
    if (near(small, 612)) {
        if (near(large, 792))
            return QStringLiteral("US Letter");
        if (near(large, 1008))
            return QStringLiteral("US Legal");
    } else if (near(small, 595) && near(large, 842)) {
        return QStringLiteral("A4");
    } else if (near(small, 792) && near(large, 1224)) {
        return QStringLiteral("Tabloid");
    }
    // The prefix is dropped for display, so "na-letter" shows as "letter".
    if (name && !name->isEmpty())
        return QString(*name).remove(QStringLiteral("na-"));
    // The casts drop fractions and the shorter side comes first: 595.2 × 419.5 reads "419 × 595
    // pt".
    return QStringLiteral("%1 \u00d7 %2 pt").arg(qint64(small)).arg(qint64(large));
}
