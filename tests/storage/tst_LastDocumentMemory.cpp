/*
 * Checks what DocumentStore remembers about the last document from one launch to the next: its
 * disk state, its bookmark, and the move from an older URL entry to a bookmark. Qt Test runs init
 * and cleanup around each data row, so a row starts with a new environment and a new UserDefaults
 * object. The tests plant or read raw values in those defaults and question a store built on them,
 * which checks the stored keys and formats along with the answers.
 */
#include "IsolatedEnvironment.h"
#include "StorageTestSupport.h"
#include "platform/Bookmark.h"
#include "platform/UserDefaults.h"
#include "storage/DocumentStore.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <QUrl>
#include <QtTest>

using namespace StorageTest;

class TestLastDocumentMemory : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void diskStateRoundTrip();
    void unreadableDiskState_data();
    void unreadableDiskState();
    void resolvesTheBookmark();
    void migration_data();
    void migration();

private:
    // Declared before m_defaults, so the implicit destruction order is also defaults first,
    // environment last.
    std::unique_ptr<IsolatedEnvironment> m_env;
    std::unique_ptr<UserDefaults> m_defaults;
};

void TestLastDocumentMemory::init()
{
    m_env = std::make_unique<IsolatedEnvironment>();
    // The path comes from the environment, so the environment has to be created first.
    m_defaults = std::make_unique<UserDefaults>(m_env->path(QStringLiteral("defaults.json")));
}

void TestLastDocumentMemory::cleanup()
{
    // Reverse of init: the defaults go while the environment that gave them their file path still
    // exists.
    m_defaults.reset();
    m_env.reset();
}

void TestLastDocumentMemory::diskStateRoundTrip()
{
    DocumentStore store(*m_defaults, std::nullopt, false);
    QVERIFY(!store.rememberedDiskState());
    // The 123 ms show that fractions of a second survive, and 9876543210 is above 4294967295, so a
    // size cut to 32 bits would fail.
    const DocumentStore::DiskState state {
        QDateTime(QDate(2024, 6, 1), QTime(10, 20, 30, 123), QTimeZone::utc()), 9876543210LL};
    store.rememberDiskState(state);
    QCOMPARE(store.rememberedDiskState(), std::optional<DocumentStore::DiskState>(state));

    // Seconds since 2001-01-01 with their fraction, and the size.
    const QJsonObject stored
        = QJsonDocument::fromJson(*m_defaults->dataValue(QStringLiteral("LastDocumentDiskState")))
              .object();
    QCOMPARE(stored.value("fileSize").toInteger(), 9876543210LL);
    // From 2001-01-01 to 2024-06-01 are 8552 days, or 738892800 s; 10:20:30 adds 37230 s and the
    // milliseconds add .123.
    QCOMPARE(stored.value("modificationDate").toDouble(), 738930030.123);

    // Another store on the same defaults (the next launch) reads it back.
    DocumentStore next(*m_defaults, std::nullopt, false);
    QCOMPARE(next.rememberedDiskState(), std::optional<DocumentStore::DiskState>(state));
}

void TestLastDocumentMemory::unreadableDiskState_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("no fileSize") << QVariant(QByteArray(R"({"modificationDate":738930030.5})"));
    QTest::newRow("no date") << QVariant(QByteArray(R"({"fileSize":12})"));
    QTest::newRow("not JSON") << QVariant(QByteArray("size 12"));
    // Both fields are present here; the row fails on the type of the stored value, a string
    // instead of a byte array.
    QTest::newRow("text, not bytes")
        << QVariant(QStringLiteral(R"({"modificationDate":1,"fileSize":1})"));
    // The text "12" must not be converted to the number 12.
    QTest::newRow("size as text") << QVariant(
        QByteArray(R"({"modificationDate":1,"fileSize":"12"})"));
}

void TestLastDocumentMemory::unreadableDiskState()
{
    QFETCH(QVariant, stored);
    m_defaults->setValue(QStringLiteral("LastDocumentDiskState"), stored);
    DocumentStore store(*m_defaults, std::nullopt, false);
    // Unreadable data gives the same answer as an absent entry: nothing remembered, and no error
    // to handle.
    QVERIFY(!store.rememberedDiskState());
}

void TestLastDocumentMemory::resolvesTheBookmark()
{
    DocumentStore store(*m_defaults, std::nullopt, false);
    const QString key = QStringLiteral("LastDocumentBookmark");
    // The result has two layers: the outer one tells success from error, the inner one whether a
    // bookmark was stored. An absent key is a success with an empty value.
    const auto nothing = store.resolveLastDocumentBookmark(key);
    QVERIFY(nothing);
    QVERIFY(!nothing.value());

    const QString file = m_env->path(QStringLiteral("Gala.cuestack"));
    QVERIFY(writeFile(file, "{}"));
    m_defaults->setValue(key, Bookmark::create(file).value());
    const auto resolved = store.resolveLastDocumentBookmark(key);
    QVERIFY(resolved && resolved.value());
    QCOMPARE(resolved.value()->url, file);
    QVERIFY(!resolved.value()->wasStale);

    // A file gone since: an error, and the stored data stays.
    const QByteArray data = *m_defaults->dataValue(key);
    QVERIFY(QFile::remove(file));
    const auto gone = store.resolveLastDocumentBookmark(key);
    QVERIFY(!gone);
    QCOMPARE(gone.error().kind, BookmarkError::Kind::fileMissing);
    QCOMPARE(m_defaults->dataValue(key), std::optional<QByteArray>(data));
}

void TestLastDocumentMemory::migration_data()
{
    QTest::addColumn<bool>("hasBookmark");
    QTest::addColumn<QString>("legacy"); // "file": URL of an existing file, "missing": of none
    QTest::addColumn<bool>("bookmarkAfter");
    // With both entries present the existing bookmark wins, so migration() expects
    // Bookmarked.cuestack here and not Legacy.cuestack.
    QTest::newRow("bookmark already there") << true << "file" << true;
    QTest::newRow("older URL of an existing file") << false << "file" << true;
    QTest::newRow("older URL of a missing file") << false << "missing" << false;
    QTest::newRow("nothing remembered") << false << "" << false;
}

void TestLastDocumentMemory::migration()
{
    QFETCH(bool, hasBookmark);
    QFETCH(QString, legacy);
    QFETCH(bool, bookmarkAfter);
    // Two different paths, so the resolved URL shows which entry the bookmark came from.
    const QString bookmarked = m_env->path(QStringLiteral("Bookmarked.cuestack"));
    const QString file = m_env->path(QStringLiteral("Legacy.cuestack"));
    QVERIFY(writeFile(bookmarked, "{}"));
    // For "missing" the file is not written, but its URL is still stored below.
    if (legacy == QLatin1String("file"))
        QVERIFY(writeFile(file, "{}"));
    if (hasBookmark)
        m_defaults->setValue(QStringLiteral("LastDocumentBookmark"),
                             Bookmark::create(bookmarked).value());
    if (!legacy.isEmpty())
        m_defaults->setValue(QStringLiteral("LastSavedURL"), QUrl::fromLocalFile(file).toString());

    DocumentStore store(*m_defaults, std::nullopt, false);
    store.migrateLegacyLastSavedURL();
    // The old key must be gone in all four rows, also when its file is missing or a bookmark was
    // already there.
    QVERIFY(!m_defaults->contains(QStringLiteral("LastSavedURL")));
    QCOMPARE(m_defaults->contains(QStringLiteral("LastDocumentBookmark")), bookmarkAfter);
    if (bookmarkAfter) {
        const auto resolved
            = store.resolveLastDocumentBookmark(QStringLiteral("LastDocumentBookmark"));
        QCOMPARE(resolved.value()->url, hasBookmark ? bookmarked : file);
    }
}

QTEST_GUILESS_MAIN(TestLastDocumentMemory)
#include "tst_LastDocumentMemory.moc"
