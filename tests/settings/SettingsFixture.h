#pragma once

#include "model/SettingsManager.h"
#include "platform/UserDefaults.h"
#include "settings/ColorChooser.h"

#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// Answers each colour request with the next queued colour (nothing once the queue is empty,
// as a cancelled dialog) and records the titles asked for.
class FakeColorChooser : public ColorChooser
{
public:
    std::optional<QColor> chooseColor(QWidget *, const QColor &initial,
                                      const QString &title) override
    {
        titles.append(title);
        initials.append(initial);
        if (answers.isEmpty())
            return std::nullopt;
        return answers.takeFirst();
    }

    QList<QColor> answers;
    QStringList titles;
    QList<QColor> initials;
};

// A settings store on user defaults of its own.
class SettingsFixture
{
public:
    SettingsFixture() { relaunch(); }

    // A new store over the same stored values, as the next launch reads them.
    void relaunch()
    {
        manager.reset();
        defaults = std::make_unique<UserDefaults>(dir.filePath(QStringLiteral("defaults.json")));
        manager = std::make_unique<SettingsManager>(*defaults);
    }

    // What the store has written under "AppSettings".
    std::optional<Settings> storedSettings() const
    {
        const std::optional<QByteArray> bytes = defaults->dataValue(QStringLiteral("AppSettings"));
        return bytes ? Settings::fromJson(*bytes) : std::nullopt;
    }

    QTemporaryDir dir;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<SettingsManager> manager;
    FakeColorChooser chooser;
};
