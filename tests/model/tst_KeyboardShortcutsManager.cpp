/*
 * Exercises KeyboardShortcutsManager against a real settings file in a temporary directory. The
 * manager loads its list from a UserDefaults store when it is constructed, so tests prepare the
 * store first and build the manager afterwards. The tests then follow the list through merging
 * with the default table, editing, saving and reloading, and compare the stored bytes as well as
 * the list in memory. The last group checks the text shown for a shortcut, which differs between
 * macOS and other platforms and is absent when the row cannot have the key.
 */
#include "model/KeyboardShortcutsManager.h"
#include "platform/UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// The name under which the list is stored. firstLaunchStoresTheDefaults checks that the manager
// uses the same one.
const QString key = QStringLiteral("KeyboardShortcuts");

#ifdef Q_OS_MACOS
// A constant rather than conditional code in each test, so the texts for both kinds of platform
// are compiled everywhere while only the fitting one is compared.
constexpr bool onMacOS = true;
#else
constexpr bool onMacOS = false;
#endif

// A display text as macOS shows it (the key symbols) and as every other platform does.
QString shown(const char *macOS, const char *elsewhere)
{
    // The texts hold symbols outside ASCII, so they are decoded as UTF-8.
    return QString::fromUtf8(onMacOS ? macOS : elsewhere);
}

KeyboardShortcut shortcut(const QString &id, const QString &k, const QStringList &modifiers,
                          const QString &command, const QString &category)
{
    return KeyboardShortcut {id, k, modifiers, command, category};
}

// Produces the bytes the manager is expected to store for a list. Tests compare them directly with
// the store, so both sides must use toJson() and the compact format.
QByteArray encode(const QList<KeyboardShortcut> &list)
{
    QJsonArray array;
    for (const KeyboardShortcut &s : list)
        array.append(s.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// Looks up a row of the default table to serve as the base for a changed one. An unknown id gives
// an empty row without any failure, so a misspelled id shows up only later, in a comparison.
KeyboardShortcut defaultRow(const QString &id)
{
    for (const KeyboardShortcut &s : KeyboardShortcutsManager::defaultShortcuts()) {
        if (s.id == id)
            return s;
    }
    return {};
}

// Reduces a list to its ids, so that a wrong order is reported separately from wrong contents.
QStringList ids(const QList<KeyboardShortcut> &list)
{
    QStringList result;
    for (const KeyboardShortcut &s : list)
        result << s.id;
    return result;
}

} // namespace

// Makes the list usable as a test data column type. It has to stand at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(QList<KeyboardShortcut>)

class TestKeyboardShortcutsManager : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A name Qt Test reserves: it is not a test but runs before each one, and before each data
    // row.
    void init();
    void defaultTable_data();
    void defaultTable();
    void firstLaunchStoresTheDefaults();
    void undecodableStoredValueIsReplaced_data();
    void undecodableStoredValueIsReplaced();
    void storedEmptyArrayIsNotResavedAtStart();
    void merge_data();
    void merge();
    void changedTimerAndCueKeysSurviveRestart();
    void storedFormRoundTrips();
    void updateShortcut();
    void updateUnknownIdWritesNothing();
    void addMissingDefaults();
    void laterUndecodableLoadKeepsTheList();
    void displayString_data();
    void displayString();

private:
    // Members are destroyed in reverse order, so the store goes before the directory that holds
    // its file. Keep the directory declared first.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<UserDefaults> m_defaults;
};

// Gives each test and each data row an empty store in a new directory, so nothing saved by one can
// be loaded by the next.
void TestKeyboardShortcutsManager::init()
{
    // Drops the old store before the next line deletes the directory its file lies in.
    m_defaults.reset();
    m_dir = std::make_unique<QTemporaryDir>();
    m_defaults = std::make_unique<UserDefaults>(m_dir->filePath(QStringLiteral("defaults.json")));
}

// Spells out the whole default table, in order, with the text shown on either kind of platform.
// The manager's table has to be changed together with this one, and a changed position also
// affects tests that use fixed indexes such as 7, 19, 28 and 29.
void TestKeyboardShortcutsManager::defaultTable_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("modifiers");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("shown");
    // The three modifier sets used in the table. Outside macOS, "command" is shown as Ctrl and
    // "control" as Meta, which is why toggleFullScreen reads Meta+Ctrl+F there.
    const QStringList c {QStringLiteral("command")};
    const QStringList cs {QStringLiteral("command"), QStringLiteral("shift")};
    const QStringList cc {QStringLiteral("command"), QStringLiteral("control")};
    struct Row
    {
        // Plain C strings keep the rows short; they are turned into QString when the rows are
        // added. An empty shown text, as for "delete", means that no text is expected at all.
        const char *id, *key;
        QStringList modifiers;
        const char *command, *category, *shownOnMacOS, *shownElsewhere;
    };
    const Row rows[] = {
        {"new", "n", c, "New", "File", "⌘N", "Ctrl+N"},
        {"open", "o", c, "Open...", "File", "⌘O", "Ctrl+O"},
        {"save", "s", c, "Save", "File", "⌘S", "Ctrl+S"},
        {"saveAs", "s", cs, "Save As...", "File", "⇧⌘S", "Ctrl+Shift+S"},
        {"duplicate", "d", cs, "Duplicate...", "File", "⇧⌘D", "Ctrl+Shift+D"},
        {"importCSV", "i", c, "Import CSV...", "File", "⌘I", "Ctrl+I"},
        {"exportCSV", "e", c, "Export CSV...", "File", "⌘E", "Ctrl+E"},
        {"print", "p", c, "Print", "File", "⌘P", "Ctrl+P"},
        {"undo", "z", c, "Undo", "Edit", "⌘Z", "Ctrl+Z"},
        {"redo", "z", cs, "Redo", "Edit", "⇧⌘Z", "Ctrl+Shift+Z"},
        {"cut", "x", c, "Cut", "Edit", "⌘X", "Ctrl+X"},
        {"copy", "c", c, "Copy", "Edit", "⌘C", "Ctrl+C"},
        {"paste", "v", c, "Paste", "Edit", "⌘V", "Ctrl+V"},
        {"delete", "", {}, "Delete", "Edit", "", ""},
        {"selectAll", "a", c, "Select All", "Edit", "⌘A", "Ctrl+A"},
        {"toggleStrikeThrough", "t", cs, "Toggle Strike-Through", "Edit", "⇧⌘T", "Ctrl+Shift+T"},
        {"toggleFullScreen", "f", cc, "Toggle Full Screen", "View", "⌃⌘F", "Meta+Ctrl+F"},
        {"preferences", ",", c, "Preferences...", "App", "⌘,", "Ctrl+,"},
        {"quit", "q", c, "Quit", "App", "⌘Q", "Ctrl+Q"},
        {"countdownStart", "1", c, "Countdown Start", "Timer", "⌘1", "Ctrl+1"},
        {"countdownPause", "2", c, "Countdown Pause", "Timer", "⌘2", "Ctrl+2"},
        {"countdownReset", "0", c, "Countdown Reset", "Timer", "⌘0", "Ctrl+0"},
        {"countdownPlus1Min", "=", c, "Countdown +1 Min", "Timer", "⌘=", "Ctrl+="},
        {"countdownMinus1Min", "-", c, "Countdown -1 Min", "Timer", "⌘\u2212", "Ctrl+-"},
        {"countdownToTimeStart", "3", c, "Countdown to Time Start", "Timer", "⌘3", "Ctrl+3"},
        {"countdownToTimePause", "4", c, "Countdown to Time Pause", "Timer", "⌘4", "Ctrl+4"},
        {"countdownToTimeNext", "5", c, "Countdown to Time Next", "Timer", "⌘5", "Ctrl+5"},
        {"countdownPlaylist", "p", cs, "Countdown Playlist", "Timer", "⇧⌘P", "Ctrl+Shift+P"},
        {"addCue", "n", cs, "Add Cue", "Cues", "⇧⌘N", "Ctrl+Shift+N"},
        {"nextCue", "]", c, "Next Cue", "Cues", "⌘]", "Ctrl+]"},
        {"previousCue", "[", c, "Previous Cue", "Cues", "⌘[", "Ctrl+["},
    };
    int position = 0;
    for (const Row &r : rows) {
        // The row name carries the position, counted from 1 in two digits. The test reads it back:
        // "30 nextCue" gives 30, less 1 is index 29. Two digits are enough up to 99 rows.
        QTest::addRow("%02d %s", ++position, r.id)
            << QString::fromUtf8(r.id) << QString::fromUtf8(r.key) << r.modifiers
            << QString::fromUtf8(r.command) << QString::fromUtf8(r.category)
            << QString::fromUtf8(onMacOS ? r.shownOnMacOS : r.shownElsewhere);
    }
}

// Compares one table row by position, not by id, so moved rows are caught too. A manager on the
// empty store then supplies the shown text.
void TestKeyboardShortcutsManager::defaultTable()
{
    QFETCH(QString, id);
    // Within this test the fetched key hides the file-level constant of the same name, and the
    // fetched shown hides the helper function.
    QFETCH(QString, key);
    QFETCH(QStringList, modifiers);
    QFETCH(QString, command);
    QFETCH(QString, category);
    QFETCH(QString, shown);
    const QList<KeyboardShortcut> table = KeyboardShortcutsManager::defaultShortcuts();
    // Catches a default row that has no data row here, and guards the access by position below.
    QCOMPARE(table.size(), 31);
    // The row name starts with its position in the table.
    const int position = QString::fromLatin1(QTest::currentDataTag()).left(2).toInt() - 1;
    const KeyboardShortcut &row = table.at(position);
    QCOMPARE(row.id, id);
    QCOMPARE(row.key, key);
    QCOMPARE(row.modifiers, modifiers);
    QCOMPARE(row.command, command);
    QCOMPARE(row.category, category);

    KeyboardShortcutsManager manager(*m_defaults);
    const std::optional<QString> text = manager.shortcutDisplayString(id);
    // A row without a key gives no value at all, rather than an empty text.
    QCOMPARE(text.has_value(), !shown.isEmpty());
    if (text)
        QCOMPARE(*text, shown);
}

// With nothing stored, the constructor takes the default table and writes it to the store at once,
// without a call to save().
void TestKeyboardShortcutsManager::firstLaunchStoresTheDefaults()
{
    KeyboardShortcutsManager manager(*m_defaults);
    QCOMPARE(manager.userDefaultsKey(), key);
    QCOMPARE(manager.shortcuts(), KeyboardShortcutsManager::defaultShortcuts());
    QCOMPARE(*m_defaults->dataValue(key), encode(KeyboardShortcutsManager::defaultShortcuts()));
    // Compact: no line breaks and no blanks outside the texts.
    QVERIFY(!m_defaults->dataValue(key)->contains('\n'));
    QVERIFY(!m_defaults->dataValue(key)->contains("\": "));
}

// Builds stored values that cannot be decoded: broken JSON, valid JSON of the wrong shape, and
// lists in which a single field of a single element is wrong.
void TestKeyboardShortcutsManager::undecodableStoredValueIsReplaced_data()
{
    QTest::addColumn<QByteArray>("stored");
    QList<KeyboardShortcut> changed = KeyboardShortcutsManager::defaultShortcuts();
    // A changed key in a Cues row, which merging would keep. If the damaged list were used in
    // part, for example with a default filled in for the missing category, this "k" would survive
    // and the comparison with the defaults would fail.
    changed[29].key = QStringLiteral("k"); // nextCue
    const QJsonArray good = QJsonDocument::fromJson(encode(changed)).array();
    // Returns the good list with one defect in element 29. An undefined value removes the field,
    // while a JSON null is inserted as a value, so a missing field and a null one are separate
    // cases.
    auto damaged = [&](const QString &field, const QJsonValue &value) {
        // Works on a copy, so each row has its own defect and no other.
        QJsonArray array = good;
        QJsonObject element = array.at(29).toObject();
        if (value.isUndefined())
            element.remove(field);
        else
            element.insert(field, value);
        array.replace(29, element);
        return QJsonDocument(array).toJson(QJsonDocument::Compact);
    };
    // Cut off in the middle of an object, so the parser itself fails. The next two rows parse but
    // do not have the form of a list of objects.
    QTest::newRow("not JSON") << QByteArray("[{\"id\":");
    QTest::newRow("an object") << QByteArray("{\"id\":\"new\"}");
    QTest::newRow("element not an object") << QByteArray("[\"new\"]");
    for (const char *field : {"id", "key", "modifiers", "command", "category"})
        QTest::addRow("element without %s", field)
            << damaged(QString::fromLatin1(field), QJsonValue(QJsonValue::Undefined));
    QTest::newRow("key as number") << damaged(QStringLiteral("key"), 5);
    QTest::newRow("modifiers as text")
        << damaged(QStringLiteral("modifiers"), QStringLiteral("command"));
    // The field is an array as required, but its element is a number, so the elements have to be
    // checked as well.
    QTest::newRow("modifier not text") << damaged(QStringLiteral("modifiers"), QJsonArray {1});
    QTest::newRow("category null")
        << damaged(QStringLiteral("category"), QJsonValue(QJsonValue::Null));
}

// One bad element makes the whole stored list count as unreadable: the manager starts with the
// defaults and overwrites the stored value with them.
void TestKeyboardShortcutsManager::undecodableStoredValueIsReplaced()
{
    QFETCH(QByteArray, stored);
    // Has to come before the manager is built, as the constructor does the loading.
    m_defaults->setValue(key, stored);
    KeyboardShortcutsManager manager(*m_defaults);
    QCOMPARE(manager.shortcuts(), KeyboardShortcutsManager::defaultShortcuts());
    QCOMPARE(*m_defaults->dataValue(key), encode(KeyboardShortcutsManager::defaultShortcuts()));
}

// An empty array is readable, unlike the damaged values, so it is not overwritten. The list in
// memory is still filled from the defaults, and the store keeps its two bytes.
void TestKeyboardShortcutsManager::storedEmptyArrayIsNotResavedAtStart()
{
    m_defaults->setValue(key, QByteArray("[]"));
    KeyboardShortcutsManager manager(*m_defaults);
    QCOMPARE(manager.shortcuts(), KeyboardShortcutsManager::defaultShortcuts());
    QCOMPARE(*m_defaults->dataValue(key), QByteArray("[]"));
}

// Pairs a saved list with the result of merging it. The result has the default table's rows and
// order; saved rows are taken over for Timer and Cues, while File, Edit, View and App rows go back
// to their defaults.
void TestKeyboardShortcutsManager::merge_data()
{
    QTest::addColumn<QList<KeyboardShortcut>>("saved");
    QTest::addColumn<QList<KeyboardShortcut>>("expected");
    const QList<KeyboardShortcut> defaults = KeyboardShortcutsManager::defaultShortcuts();
    const QStringList co {QStringLiteral("command"), QStringLiteral("option")};
    // Builds an expected list by putting the given rows in the places of the default rows with the
    // same id. The order stays that of the table, whatever order the rows are given in.
    auto replaced = [&](std::initializer_list<KeyboardShortcut> rows) {
        QList<KeyboardShortcut> list = defaults;
        for (const KeyboardShortcut &r : rows) {
            for (KeyboardShortcut &d : list) {
                if (d.id == r.id)
                    d = r;
            }
        }
        return list;
    };

    QTest::newRow("nothing saved") << QList<KeyboardShortcut>() << defaults;
    QTest::newRow("the defaults") << defaults << defaults;

    const KeyboardShortcut nextCue = shortcut(QStringLiteral("nextCue"), QStringLiteral("n"), co,
                                              QStringLiteral("Next Cue"), QStringLiteral("Cues"));
    // The command and the category are changed as well, to show that a kept row is taken over as
    // saved rather than just its key and modifiers.
    const KeyboardShortcut start
        = shortcut(QStringLiteral("countdownStart"), QStringLiteral("9"), {},
                   QStringLiteral("Go Timer"), QStringLiteral("Clocks"));
    QTest::newRow("Timer and Cues rows kept whole, command and category too")
        << QList<KeyboardShortcut> {nextCue, start} << replaced({nextCue, start});

    QList<KeyboardShortcut> fixedChanged;
    // At least one row from each of the four fixed categories, including "delete", whose default
    // has no key.
    for (const char *id : {"new", "undo", "delete", "toggleFullScreen", "preferences"}) {
        KeyboardShortcut s = defaultRow(QString::fromLatin1(id));
        s.key = QStringLiteral("k");
        s.modifiers = co;
        s.command = QStringLiteral("Renamed");
        fixedChanged << s;
    }
    QTest::newRow("File, Edit, View and App rows reset") << fixedChanged << defaults;

    // A saved row that claims a fixed category under a Timer id is still kept; a Timer row
    // saved under a fixed id is still reset: the default row's category decides.
    KeyboardShortcut printAsTimer = defaultRow(QStringLiteral("print"));
    printAsTimer.category = QStringLiteral("Timer");
    printAsTimer.key = QStringLiteral("k");
    KeyboardShortcut pauseAsFile = defaultRow(QStringLiteral("countdownPause"));
    pauseAsFile.category = QStringLiteral("File");
    pauseAsFile.key = QStringLiteral("k");
    // Only the countdownPause row survives, still with "File" as its saved category. The print row
    // goes back to its default although it was saved as "Timer".
    QTest::newRow("the default row's category decides")
        << QList<KeyboardShortcut> {printAsTimer, pauseAsFile} << replaced({pauseAsFile});

    // Two saved rows with the same id and the keys "9" and "8". The expected list has "9", so the
    // first one in the saved list wins.
    KeyboardShortcut first = defaultRow(QStringLiteral("countdownStart"));
    first.key = QStringLiteral("9");
    KeyboardShortcut second = first;
    second.key = QStringLiteral("8");
    const KeyboardShortcut foreign = shortcut(QStringLiteral("launchRocket"), QStringLiteral("r"),
                                              co, QStringLiteral("Launch"), QStringLiteral("Cues"));
    // The reversed table gets the "9" row and a foreign row near its front and the "8" row at its
    // end. The foreign id has to disappear although it claims the Cues category, because the table
    // has no such row.
    QList<KeyboardShortcut> shuffled = defaults;
    std::reverse(shuffled.begin(), shuffled.end());
    shuffled.insert(3, first);
    shuffled.insert(0, foreign);
    shuffled.append(second);
    // Removes the original row with key "1", leaving the two changed ones. The "9" row then stands
    // at index 4 and the "8" row last, among 33 rows.
    shuffled.removeIf([](const KeyboardShortcut &s) {
        return s.id == QLatin1String("countdownStart") && s.key == QLatin1String("1");
    });
    QTest::newRow("other order, foreign id, repeated id") << shuffled << replaced({first});

    // A single saved row with an arrow key and no modifiers; the other 30 rows have to come from
    // the table.
    QList<KeyboardShortcut> partial {defaultRow(QStringLiteral("previousCue"))};
    partial[0].key = QStringLiteral("←");
    partial[0].modifiers = {};
    QTest::newRow("missing rows come from the table") << partial << replaced({partial[0]});
}

// Checks the merge function by itself first, then the same data through the store and the
// constructor, so a failure shows which of the two paths is wrong.
void TestKeyboardShortcutsManager::merge()
{
    QFETCH(QList<KeyboardShortcut>, saved);
    QFETCH(QList<KeyboardShortcut>, expected);
    const QList<KeyboardShortcut> merged = KeyboardShortcutsManager::mergeWithDefaults(
        KeyboardShortcutsManager::defaultShortcuts(), saved);
    QCOMPARE(ids(merged), ids(KeyboardShortcutsManager::defaultShortcuts()));
    QCOMPARE(merged, expected);

    // Loading a stored list gives the same, without writing at start.
    m_defaults->setValue(key, encode(saved));
    KeyboardShortcutsManager manager(*m_defaults);
    // An empty list is stored as "[]", which a manager answers with the default table.
    if (saved.isEmpty())
        QCOMPARE(manager.shortcuts(), KeyboardShortcutsManager::defaultShortcuts());
    else {
        QCOMPARE(manager.shortcuts(), expected);
        // Loading does not write the merged list back. A reset File row therefore keeps its
        // changed key in the store until the next save.
        QCOMPARE(*m_defaults->dataValue(key), encode(saved));
    }
}

// Plays two sessions on one file. Changes to Timer and Cues rows last, while changes to File and
// Edit rows work in the first session and are gone in the second.
void TestKeyboardShortcutsManager::changedTimerAndCueKeysSurviveRestart()
{
    const QStringList co {QStringLiteral("command"), QStringLiteral("option")};
    {
        KeyboardShortcutsManager manager(*m_defaults);
        manager.updateShortcut(QStringLiteral("nextCue"), QStringLiteral("n"), co);
        manager.updateShortcut(QStringLiteral("countdownReset"), QStringLiteral("r"), {});
        manager.updateShortcut(QStringLiteral("print"), QStringLiteral("k"), co);
        manager.updateShortcut(QStringLiteral("undo"), QStringLiteral("u"), co);
        // Used until quitting, and saved.
        QCOMPARE(*manager.shortcutDisplayString(QStringLiteral("print")),
                 shown("⌥⌘K", "Ctrl+Alt+K"));
        QCOMPARE(*manager.shortcutDisplayString(QStringLiteral("undo")),
                 shown("⌥⌘U", "Ctrl+Alt+U"));
    }
    // A second store on the same file stands in for the next launch. The first one still exists,
    // so the changes must already have reached the file.
    UserDefaults reread(m_defaults->filePath());
    KeyboardShortcutsManager manager(reread);
    QCOMPARE(*manager.shortcutDisplayString(QStringLiteral("nextCue")), shown("⌥⌘N", "Ctrl+Alt+N"));
    // Without modifiers the text is the bare key in upper case, the same on all platforms.
    QCOMPARE(*manager.shortcutDisplayString(QStringLiteral("countdownReset")), QStringLiteral("R"));
    QCOMPARE(*manager.shortcutDisplayString(QStringLiteral("print")), shown("⌘P", "Ctrl+P"));
    QCOMPARE(*manager.shortcutDisplayString(QStringLiteral("undo")), shown("⌘Z", "Ctrl+Z"));
    QCOMPARE(manager.shortcuts().size(), 31);
}

// Saves values that are easy to damage on the way: an arrow outside ASCII, modifiers in an unusual
// order and quotation marks inside a command.
void TestKeyboardShortcutsManager::storedFormRoundTrips()
{
    QList<KeyboardShortcut> list = KeyboardShortcutsManager::defaultShortcuts();
    // Rows 29 and 19 are nextCue and countdownStart. They are from the Cues and Timer categories,
    // so loading keeps their changes; a File row would be reset and the lists would differ.
    list[29].key = QStringLiteral("→");
    list[29].modifiers
        = {QStringLiteral("shift"), QStringLiteral("control"), QStringLiteral("option")};
    list[19].command = QStringLiteral("Start \"the\" clock");
    {
        KeyboardShortcutsManager manager(*m_defaults);
        manager.setShortcuts(list);
        manager.save();
    }
    const QJsonArray stored = QJsonDocument::fromJson(*m_defaults->dataValue(key)).array();
    QCOMPARE(stored.size(), 31);
    // Spells out the stored form of one row, independently of toJson(), so that renamed fields are
    // noticed. Lists saved by users depend on these names.
    QCOMPARE(stored.at(29).toObject(),
             (QJsonObject {{QStringLiteral("id"), QStringLiteral("nextCue")},
                           {QStringLiteral("key"), QStringLiteral("→")},
                           {QStringLiteral("modifiers"),
                            QJsonArray {QStringLiteral("shift"), QStringLiteral("control"),
                                        QStringLiteral("option")}},
                           {QStringLiteral("command"), QStringLiteral("Next Cue")},
                           {QStringLiteral("category"), QStringLiteral("Cues")}}));
    UserDefaults reread(m_defaults->filePath());
    KeyboardShortcutsManager manager(reread);
    QCOMPARE(manager.shortcuts(), list); // modifier order kept as stored
}

// An update changes the key and the modifiers of one row and saves at once. The row's command and
// category stay as they were.
void TestKeyboardShortcutsManager::updateShortcut()
{
    KeyboardShortcutsManager manager(*m_defaults);
    QSignalSpy spy(&manager, &KeyboardShortcutsManager::shortcutsChanged);
    manager.updateShortcut(QStringLiteral("addCue"), QStringLiteral("+"),
                           {QStringLiteral("control")});
    // The two parts are set one after the other, each with its own signal, so a listener hears of
    // one update twice.
    QCOMPARE(spy.count(), 2); // the key, then the modifiers
    const KeyboardShortcut &row = manager.shortcuts().at(28);
    QCOMPARE(row,
             shortcut(QStringLiteral("addCue"), QStringLiteral("+"), {QStringLiteral("control")},
                      QStringLiteral("Add Cue"), QStringLiteral("Cues")));
    QCOMPARE(*m_defaults->dataValue(key), encode(manager.shortcuts()));
}

// Ids are compared with regard to case, so "NextCue" does not find "nextCue". An id that is not
// found is ignored without a signal or a write.
void TestKeyboardShortcutsManager::updateUnknownIdWritesNothing()
{
    KeyboardShortcutsManager manager(*m_defaults);
    // Created after the manager, whose constructor writes the defaults into the empty store and
    // would otherwise be counted.
    QSignalSpy written(m_defaults.get(), &UserDefaults::valueChanged);
    QSignalSpy spy(&manager, &KeyboardShortcutsManager::shortcutsChanged);
    manager.updateShortcut(QStringLiteral("NextCue"), QStringLiteral("x"), {});
    QCOMPARE(spy.count(), 0);
    QCOMPARE(written.count(), 0);
    QCOMPARE(manager.shortcuts(), KeyboardShortcutsManager::defaultShortcuts());
}

// Unlike merging, this keeps the present rows and their order and appends the missing ones in
// table order. From quit and nextCue it goes to 31 rows, with "new" at index 2 and previousCue
// last.
void TestKeyboardShortcutsManager::addMissingDefaults()
{
    KeyboardShortcutsManager manager(*m_defaults);
    QList<KeyboardShortcut> few {defaultRow(QStringLiteral("quit")),
                                 defaultRow(QStringLiteral("nextCue"))};
    few[1].key = QStringLiteral("j");
    manager.setShortcuts(few);
    QSignalSpy written(m_defaults.get(), &UserDefaults::valueChanged);
    manager.addMissingDefaults();
    QCOMPARE(manager.shortcuts().size(), 31);
    QCOMPARE(manager.shortcuts().mid(0, 2), few); // appended after what was there
    QCOMPARE(manager.shortcuts().at(2).id, QStringLiteral("new"));
    QCOMPARE(manager.shortcuts().last().id, QStringLiteral("previousCue"));
    // The 29 appended rows are saved together in one write.
    QCOMPARE(written.count(), 1);
    manager.addMissingDefaults();
    QCOMPARE(written.count(), 1); // nothing missing, nothing saved
}

// A failed load after construction leaves the list alone, whether the stored value is unreadable
// or missing. At construction the same situations lead to the defaults.
void TestKeyboardShortcutsManager::laterUndecodableLoadKeepsTheList()
{
    KeyboardShortcutsManager manager(*m_defaults);
    // A File row is chosen on purpose: falling back to the defaults, or merging with them, would
    // turn its "k" back into "p", so the later checks would notice either.
    manager.updateShortcut(QStringLiteral("print"), QStringLiteral("k"), {});
    m_defaults->setValue(key, QByteArray("garbage"));
    manager.load();
    QCOMPARE(manager.shortcuts().at(7).key, QStringLiteral("k"));
    m_defaults->remove(key);
    manager.load();
    QCOMPARE(manager.shortcuts().at(7).key, QStringLiteral("k"));
}

// Each row puts a key and modifiers on countdownStart, the 20th row of the table. Rows before it
// have first claim to a key, which is why Save's key gives no text here.
void TestKeyboardShortcutsManager::displayString_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("modifiers");
    QTest::addColumn<QString>("expected"); // empty: nothing
    // The modifiers are given in the reverse of the shown order, so the text must follow a fixed
    // order instead of the stored one.
    QTest::newRow("modifier order fixed")
        << QStringLiteral("s")
        << QStringList {QStringLiteral("command"), QStringLiteral("shift"),
                        QStringLiteral("option"), QStringLiteral("control")}
        << shown("⌃⌥⇧⌘S", "Meta+Ctrl+Alt+Shift+S");
    // "Shift" with a capital is not recognized, as modifier names are compared with regard to
    // case, and "fn" is unknown. What remains is a repeated "shift", shown once.
    QTest::newRow("repeats and unknown names add nothing")
        << QStringLiteral("a")
        << QStringList {QStringLiteral("shift"), QStringLiteral("Shift"), QStringLiteral("shift"),
                        QStringLiteral("fn")}
        << shown("⇧A", "Shift+A");
    QTest::newRow("no modifiers") << QStringLiteral("q") << QStringList() << QStringLiteral("Q");
    // macOS shows the true minus sign U+2212, other platforms the plain hyphen that is stored.
    QTest::newRow("minus") << QStringLiteral("-") << QStringList {QStringLiteral("option")}
                           << shown("⌥\u2212", "Alt+-");
    // (With "command" alone the comma is Preferences' key, earlier in the table.)
    QTest::newRow("comma") << QStringLiteral(",") << QStringList {QStringLiteral("option")}
                           << shown("⌥,", "Alt+,");
    // The stored arrow character is shown as it is on macOS and by the name Down elsewhere.
    QTest::newRow("arrow") << QStringLiteral("↓") << QStringList {QStringLiteral("control")}
                           << shown("⌃↓", "Meta+Down");
    // A hint shows only a key that runs its command: none for keys no menu item can take.
    QTest::newRow("accented letter has no key of its own")
        << QStringLiteral("e\u0301") << QStringList {QStringLiteral("command")} << QString();
    // One letter to the reader, but two UTF-16 code units in a QString. It gets no text, just like
    // the letter with a separate accent above.
    QTest::newRow("letter beyond the basic plane")
        << QStringLiteral("\U00010428") << QStringList() << QString();
    // A key of two characters is not read as the name of a function key.
    QTest::newRow("longer key") << QStringLiteral("f5") << QStringList {QStringLiteral("command")}
                                << QString();
    QTest::newRow("empty key") << QString() << QStringList {QStringLiteral("command")} << QString();
    // A character Shift makes is bound, and shown, without that Shift.
    QTest::newRow("shifted digit")
        << QStringLiteral("!") << QStringList {QStringLiteral("command"), QStringLiteral("shift")}
        << shown("⌘!", "Ctrl+!");
    // The brace already implies Shift, so just Option or Alt remains in the text.
    QTest::newRow("shifted bracket")
        << QStringLiteral("{") << QStringList {QStringLiteral("shift"), QStringLiteral("option")}
        << shown("⌥{", "Alt+{");
    // Letters are the counterpart: the key is stored as "k" whether or not Shift is held, so
    // dropping Shift would show a different shortcut.
    QTest::newRow("shifted letter keeps its shift")
        << QStringLiteral("k") << QStringList {QStringLiteral("command"), QStringLiteral("shift")}
        << shown("⇧⌘K", "Ctrl+Shift+K");
    // The first row of two with the same keys takes them; a fixed key outside the table keeps
    // its own.
    QTest::newRow("keys of an earlier row")
        << QStringLiteral("s") << QStringList {QStringLiteral("command")} << QString();
    // These keys belong to commands that are not rows of the table, so looking for clashes among
    // the rows alone would miss them.
    QTest::newRow("Debug Console's key")
        << QStringLiteral("d") << QStringList {QStringLiteral("command"), QStringLiteral("option")}
        << QString();
    QTest::newRow("Restore from Backup's key")
        << QStringLiteral("r") << QStringList {QStringLiteral("shift"), QStringLiteral("command")}
        << QString();
    // The jump bar uses a different modifier on macOS than elsewhere, so the row picks the one
    // that clashes on the platform running the test.
    QTest::newRow("jump bar's first key")
        << QStringLiteral("1")
        << QStringList {onMacOS ? QStringLiteral("control") : QStringLiteral("option")}
        << QString();
    // Alt+@ is Alt+Shift+2 pressed, the jump bar's second section's key there.
    QTest::newRow("jump bar's second key by its character")
        << QStringLiteral("@") << QStringList {QStringLiteral("option"), QStringLiteral("shift")}
        << shown("⌥@", "");
}

// Applies the row to countdownStart through updateShortcut and reads the text back. An empty
// expected text means that no value may be returned, which is checked before the text itself.
void TestKeyboardShortcutsManager::displayString()
{
    QFETCH(QString, key);
    QFETCH(QStringList, modifiers);
    QFETCH(QString, expected);
    KeyboardShortcutsManager manager(*m_defaults);
    manager.updateShortcut(QStringLiteral("countdownStart"), key, modifiers);
    const std::optional<QString> text
        = manager.shortcutDisplayString(QStringLiteral("countdownStart"));
    QCOMPARE(text.has_value(), !expected.isEmpty());
    if (text)
        QCOMPARE(*text, expected);
    // An unknown id also gives no value, whatever keys the row has set.
    QVERIFY(!manager.shortcutDisplayString(QStringLiteral("unknown")));
}

// Runs without a GUI application object, so the shown texts have to be produced without one.
QTEST_GUILESS_MAIN(TestKeyboardShortcutsManager)
#include "tst_KeyboardShortcutsManager.moc"
