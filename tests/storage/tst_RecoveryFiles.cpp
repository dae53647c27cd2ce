/*
 * Checks the recovery copies that DocumentStore writes to the Recovery folder: how they are named,
 * what a repeated save does to the earlier copy, that a document without stacks leaves no file,
 * and which copies pruning removes. A file name joins the document name and the store's session
 * stamp, so a DocumentStore object stands for one launch here. The tests compare the folder's
 * contents and the file bytes with what they expect, in an environment made anew for each data
 * row.
 */
#include "IsolatedEnvironment.h"
#include "StorageTestSupport.h"
#include "platform/AppPaths.h"
#include "platform/UserDefaults.h"
#include "storage/DocumentStore.h"

#include <QRegularExpression>
#include <QThread>
#include <QtTest>

using namespace StorageTest;

class TestRecoveryFiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void names_data();
    void names();
    void oneFilePerNameAndLaunch();
    void refusesDocumentWithoutStacks();
    void pruning_data();
    void pruning();

private:
    // Worked out on each call, so the path is asked for after init has set up the environment.
    QString recovery() const
    {
        return AppPaths::applicationSupportDirectory() + QStringLiteral("/Recovery");
    }

    std::unique_ptr<IsolatedEnvironment> m_env;
    std::unique_ptr<UserDefaults> m_defaults;
};

void TestRecoveryFiles::init()
{
    m_env = std::make_unique<IsolatedEnvironment>();
    m_defaults = std::make_unique<UserDefaults>(m_env->path(QStringLiteral("defaults.json")));
}

void TestRecoveryFiles::cleanup()
{
    // The defaults file has its path from the environment, so the defaults are released first.
    m_defaults.reset();
    m_env.reset();
}

void TestRecoveryFiles::names_data()
{
    QTest::addColumn<std::optional<QString>>("name");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("absent") << std::optional<QString>() << "Untitled-";
    // A name that is present but empty is a different input from an absent one, yet both must fall
    // back to "Untitled".
    QTest::newRow("empty") << std::optional<QString>(QString()) << "Untitled-";
    QTest::newRow("blank") << std::optional<QString>(" \t ") << "Untitled-";
    QTest::newRow("display name") << std::optional<QString>("Gala") << "Gala-";
    QTest::newRow("before a restore")
        << std::optional<QString>("PreRestore-Gala") << "PreRestore-Gala-";
}

void TestRecoveryFiles::names()
{
    QFETCH(std::optional<QString>, name);
    QFETCH(QString, prefix);
    DocumentStore store(*m_defaults);
    const auto saved = store.saveRecoveryCopy(show(QStringLiteral("A")), name);
    // The conditional keeps error() from being called on a successful result.
    QVERIFY2(saved, saved ? "" : qPrintable(saved.error().description()));
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d$"))
                .match(store.recoverySessionStamp())
                .hasMatch());
    // With the stamp 2024-06-01_10-20-30, the name "Gala" gives Gala-2024-06-01_10-20-30.json.
    QCOMPARE(saved->url,
             recovery() + QLatin1Char('/') + prefix + store.recoverySessionStamp() + ".json");
    QCOMPARE(readAll(saved->url), bytesOf(show(QStringLiteral("A"))));
}

void TestRecoveryFiles::oneFilePerNameAndLaunch()
{
    const SavedData first = show(QStringLiteral("First"));
    const SavedData second = show(QStringLiteral("Second"));
    DocumentStore launch(*m_defaults);
    const auto a = launch.saveRecoveryCopy(first, QStringLiteral("Untitled"));
    const auto b = launch.saveRecoveryCopy(second, QStringLiteral("Untitled"));
    QVERIFY(a && b);
    // Same store and same name mean the same path, so the second save replaces the first instead
    // of adding a file.
    QCOMPARE(b->url, a->url);
    QCOMPARE(QDir(recovery()).entryList(QDir::Files).size(), 1);
    QCOMPARE(readAll(b->url), bytesOf(second));
    // The first version went to the snapshots, in a folder named like the recovery file.
    QVERIFY(b->backedUpTo);
    // completeBaseName drops just the .json ending, so the folder is called "Untitled-" plus the
    // stamp.
    QCOMPARE(QFileInfo(*b->backedUpTo).dir().dirName(), QFileInfo(a->url).completeBaseName());
    QCOMPARE(readAll(*b->backedUpTo), bytesOf(first));

    // A later launch starts a file of its own and leaves the earlier one.
    while (DocumentStore(*m_defaults).recoverySessionStamp() == launch.recoverySessionStamp())
        QThread::msleep(50);
    // Stamps count whole seconds. The loop above makes throwaway stores until the stamp changes;
    // without that wait, both launches could fall in one second and share a file name.
    DocumentStore relaunch(*m_defaults);
    const auto c = relaunch.saveRecoveryCopy(first, QStringLiteral("Untitled"));
    QVERIFY(c);
    QVERIFY(c->url != a->url);
    QCOMPARE(QDir(recovery()).entryList(QDir::Files).size(), 2);
}

void TestRecoveryFiles::refusesDocumentWithoutStacks()
{
    DocumentStore store(*m_defaults);
    const auto saved = store.saveRecoveryCopy(SavedData(), QStringLiteral("Gala"));
    QVERIFY(!saved);
    QCOMPARE(saved.error().kind, DocumentStore::DocumentStoreError::Kind::encodeFailed);
    // A folder that was not created lists as empty too, so this holds whether or not the store
    // made it before refusing.
    QVERIFY(QDir(recovery()).entryList(QDir::Files).isEmpty());
}

void TestRecoveryFiles::pruning_data()
{
    // Ages in hours before now; the survivors by age.
    QTest::addColumn<QList<int>>("ages");
    QTest::addColumn<QList<int>>("survivors");
    // 336 hours, the age limit in the unit of the rows.
    const int fortnight = 14 * 24;

    QList<int> old;
    // Ages 337 to 361, newest first, so mid(0, 20) keeps 337 to 356 and the five from 357 to 361
    // must go.
    for (int i = 0; i < 25; ++i)
        old << fortnight + 1 + i;
    QTest::newRow("25 old: the 20 newest stay") << old << old.mid(0, 20);

    QList<int> young;
    // Ages 0 to 99 are all below 336, so the 80 files beyond the twentieth stay as well.
    for (int i = 0; i < 100; ++i)
        young << i;
    QTest::newRow("100 young: all stay") << young << young;

    // Beyond the twentieth, only the old ones go; exactly 14 days old is not yet old.
    QList<int> mixed;
    for (int i = 0; i < 20; ++i)
        mixed << i;
    mixed << fortnight;
    // Copied before the last two ages are added: 0 to 19 and 336 survive, while 337 and 338 go.
    QList<int> mixedKept = mixed;
    mixed << fortnight + 1 << fortnight + 2;
    QTest::newRow("old beyond the twentieth go") << mixed << mixedKept;
}

void TestRecoveryFiles::pruning()
{
    QFETCH(QList<int>, ages);
    QFETCH(QList<int>, survivors);
    DocumentStore store(*m_defaults);
    // The same instant dates the files and is passed to the pruning. With a second clock reading,
    // the file of exactly 336 hours would already count as older.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QVERIFY(QDir().mkpath(recovery()));
    for (const int age : ages) {
        const QString file
            = recovery() + QStringLiteral("/Doc%1-2024-01-01_00-00-00.json").arg(age);
        QVERIFY(writeFile(file, "{}"));
        // Set after writing, because writing would renew the modification time. The names all
        // carry one stamp, so the ages differ in the modification time alone.
        QVERIFY(setModified(file, now.addSecs(-qint64(age) * 3600)));
    }
    store.pruneRecoveryFiles(now);
    QStringList expected;
    for (const int age : survivors)
        expected << QStringLiteral("Doc%1-2024-01-01_00-00-00.json").arg(age);
    QStringList left = QDir(recovery()).entryList(QDir::Files);
    // Both lists are sorted as text, where Doc10 comes before Doc2, because QCOMPARE compares them
    // position by position and the expected names were added by age.
    expected.sort();
    left.sort();
    QCOMPARE(left, expected);
}

QTEST_GUILESS_MAIN(TestRecoveryFiles)
#include "tst_RecoveryFiles.moc"
