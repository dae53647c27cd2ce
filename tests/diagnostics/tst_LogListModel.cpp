/*
 * Checks the rows LogListModel offers for a LogManager, with no view involved. Lines go into the
 * store, settle() delivers its queued calls, and shown() reads the rows back as text for
 * comparison. In each test a QAbstractItemModelTester watches the model, so row signals that break
 * Qt's model rules fail the test too.
 */
#include "diagnostics/LogListModel.h"
#include "diagnostics/LogManager.h"

#include <QAbstractItemModelTester>
#include <QtTest>

namespace {

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

// now comes first because the store's clock lambda uses it. log() does not settle, so each test
// decides how many lines share one delivery.
struct Fixture
{
    QDateTime now = QDateTime(QDate(2024, 5, 6), QTime(9, 0));
    LogManager manager {[this] {
        now = now.addMSecs(1);
        return now;
    }};
    void log(const QString &line, LogLevel level) { manager.log(line, level); }
};

QStringList shown(const LogListModel &model)
{
    QStringList result;
    for (int row = 0; row < model.rowCount(); ++row)
        result << model.data(model.index(row)).toString();
    return result;
}

} // namespace

class TestLogListModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void filtersBySearchAndLevel_data();
    void filtersBySearchAndLevel();
    void followsTheStoreIncrementally();
    void clearRebuilds();
};

void TestLogListModel::filtersBySearchAndLevel_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("showDebug");
    QTest::addColumn<bool>("showErrors");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("defaults hide debug")
        << "" << false << true << QStringList {"Saved Show", "⚠️ slow disk", "❌ show failed"};
    QTest::newRow("debug shown") << "" << true << true
                                 << QStringList {"Saved Show", "⚠️ slow disk", "🔍 show cue 4",
                                                 "❌ show failed"};
    // The two search rows expect the same result from "SHOW" and "show", against entries spelled
    // "Show" and "show".
    QTest::newRow("upper-case search")
        << "SHOW" << false << true << QStringList {"Saved Show", "❌ show failed"};
    QTest::newRow("lower-case search")
        << "show" << false << true << QStringList {"Saved Show", "❌ show failed"};
    QTest::newRow("search and level")
        << "show" << true << false << QStringList {"Saved Show", "🔍 show cue 4"};
    QTest::newRow("no match") << "nothing like it" << true << true << QStringList {};
}

void TestLogListModel::filtersBySearchAndLevel()
{
    QFETCH(QString, search);
    QFETCH(bool, showDebug);
    QFETCH(bool, showErrors);
    QFETCH(QStringList, expected);
    Fixture f;
    f.log(QStringLiteral("Saved Show"), LogLevel::info);
    f.log(QStringLiteral("⚠️ slow disk"), LogLevel::warning);
    f.log(QStringLiteral("🔍 show cue 4"), LogLevel::debug);
    f.log(QStringLiteral("❌ show failed"), LogLevel::error);
    settle();
    // Created after the lines are in the store, so it has to pick up existing entries and not just
    // new ones.
    LogListModel model(&f.manager);
    QAbstractItemModelTester tester(&model);
    model.setSearchText(search);
    model.setLevelShown(LogLevel::debug, showDebug);
    model.setLevelShown(LogLevel::error, showErrors);
    QCOMPARE(shown(model), expected);
    // Hiding a level keeps its entries in the store.
    QCOMPARE(f.manager.logs().size(), 4);
}

void TestLogListModel::followsTheStoreIncrementally()
{
    Fixture f;
    LogListModel model(&f.manager);
    QAbstractItemModelTester tester(&model);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    // Goes 700 lines past the limit, so the store has to drop its oldest entries and the model has
    // to remove rows.
    const int total = LogManager::defaultLogLimit + 700;
    for (int i = 0; i < total; ++i) {
        f.log(QStringLiteral("line %1").arg(i), i % 3 == 0 ? LogLevel::debug : LogLevel::info);
        if (i % 100 == 99)
            settle();
    }
    settle();
    QCOMPARE(resets.size(), 0);
    // Each full batch of 100 holds at least 66 visible lines, so it has to announce at least one
    // insertion.
    QVERIFY(inserted.size() >= total / 100);
    QVERIFY(removed.size() > 0);
    // The model shows exactly the store's non-debug entries, in order.
    QStringList expected;
    for (const LogEntry &entry : f.manager.logs()) {
        if (entry.level != LogLevel::debug)
            expected << entry.message;
    }
    QCOMPARE(shown(model), expected);
    // Holds only while the newest line is not a debug one, so total - 1 must not be a multiple of
    // 3.
    QCOMPARE(model.data(model.index(model.rowCount() - 1), LogListModel::IdRole).toUuid(),
             f.manager.logs().last().id);
}

void TestLogListModel::clearRebuilds()
{
    Fixture f;
    f.log(QStringLiteral("before"), LogLevel::info);
    settle();
    LogListModel model(&f.manager);
    QAbstractItemModelTester tester(&model);
    // No settle() between clearing and logging: both changes are pending together, and the model
    // must drop "before" without losing "after" or adding it twice.
    f.manager.clearLogs();
    f.log(QStringLiteral("after"), LogLevel::info);
    settle();
    QCOMPARE(shown(model), QStringList {"after"});
    QCOMPARE(model.rowOf(f.manager.logs().first().id), 0);
}

// No widgets are used, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestLogListModel)
#include "tst_LogListModel.moc"
