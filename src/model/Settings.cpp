/*
 * Turns the preferences record into JSON and back, and compares two records. Reading is all or
 * nothing: the values are looked up and checked first, and a Settings is filled only once they
 * have all passed, so a caller never gets a half-read record. Colours travel as hex text, and
 * highlight rules use the same ShowFileCodec form as in the show file.
 */
#include "model/Settings.h"

#include "model/ColorText.h"
#include "model/ShowFileCodec.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A missing key yields an undefined value, which is no string, so absent and wrongly typed keys
// both end as nothing. The text itself is left to colorFromHex.
std::optional<QColor> colorValue(const QJsonObject &o, QLatin1String key)
{
    const QJsonValue v = o.value(key);
    if (!v.isString())
        return std::nullopt;
    return colorFromHex(v.toString());
}

// Takes whole and fractional numbers alike and checks no range; SettingsManager limits the clock
// size after loading.
std::optional<double> numberValue(const QJsonObject &o, QLatin1String key)
{
    const QJsonValue v = o.value(key);
    if (!v.isDouble())
        return std::nullopt;
    return v.toDouble();
}

} // namespace

// SettingsManager::setSettings writes and signals only when this is false, so a new field left out
// here would have its changes silently dropped.
bool Settings::operator==(const Settings &other) const
{
    return fontSize == other.fontSize && fontColor == other.fontColor
        && backgroundColor == other.backgroundColor && countdownColor == other.countdownColor
        && dateTimeColor == other.dateTimeColor
        && tableBackgroundColor == other.tableBackgroundColor
        && clockFontSize == other.clockFontSize && stopAtZero == other.stopAtZero
        && highlightColors == other.highlightColors;
}

// The key names must stay the same as those in fromJson, which refuses the record when one is
// missing. Both sizes must be finite, which SettingsManager::save checks before it calls this.
QByteArray Settings::toJson() const
{
    QJsonArray rules;
    for (const HighlightColorSetting &rule : highlightColors)
        rules.append(ShowFileCodec::highlightRuleToJson(rule));
    QJsonObject o;
    o.insert(QStringLiteral("fontSize"), fontSize);
    o.insert(QStringLiteral("fontColor"), hexStringFromColor(fontColor));
    o.insert(QStringLiteral("backgroundColor"), hexStringFromColor(backgroundColor));
    o.insert(QStringLiteral("countdownColor"), hexStringFromColor(countdownColor));
    o.insert(QStringLiteral("dateTimeColor"), hexStringFromColor(dateTimeColor));
    o.insert(QStringLiteral("tableBackgroundColor"), hexStringFromColor(tableBackgroundColor));
    o.insert(QStringLiteral("clockFontSize"), clockFontSize);
    o.insert(QStringLiteral("stopAtZero"), stopAtZero);
    o.insert(QStringLiteral("highlightColors"), rules);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<Settings> Settings::fromJson(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject o = document.object();

    const auto fontSize = numberValue(o, QLatin1String("fontSize"));
    const auto fontColor = colorValue(o, QLatin1String("fontColor"));
    const auto backgroundColor = colorValue(o, QLatin1String("backgroundColor"));
    const auto countdownColor = colorValue(o, QLatin1String("countdownColor"));
    const auto dateTimeColor = colorValue(o, QLatin1String("dateTimeColor"));
    const auto tableBackgroundColor = colorValue(o, QLatin1String("tableBackgroundColor"));
    const auto clockFontSize = numberValue(o, QLatin1String("clockFontSize"));
    const QJsonValue stopAtZero = o.value(QLatin1String("stopAtZero"));
    const QJsonValue rulesValue = o.value(QLatin1String("highlightColors"));
    // The optionals are tested for presence, not for their value, so a size of 0 passes.
    if (!fontSize || !fontColor || !backgroundColor || !countdownColor || !dateTimeColor
        || !tableBackgroundColor || !clockFontSize || !stopAtZero.isBool() || !rulesValue.isArray())
        return std::nullopt;

    // One unreadable rule refuses the whole record. An empty array is valid and gives an empty
    // rule list, not the default rules.
    QList<HighlightColorSetting> rules;
    const QJsonArray array = rulesValue.toArray();
    for (const QJsonValue &element : array) {
        auto rule = ShowFileCodec::highlightRuleFromJson(element);
        if (!rule)
            return std::nullopt;
        rules.append(rule.value());
    }

    Settings settings;
    settings.fontSize = *fontSize;
    settings.fontColor = *fontColor;
    settings.backgroundColor = *backgroundColor;
    settings.countdownColor = *countdownColor;
    settings.dateTimeColor = *dateTimeColor;
    settings.tableBackgroundColor = *tableBackgroundColor;
    settings.clockFontSize = *clockFontSize;
    settings.stopAtZero = stopAtZero.toBool();
    settings.highlightColors = rules;
    return settings;
}
