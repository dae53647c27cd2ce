/*
 * Checks how a new launch passes its files to an instance that is already running, through a local
 * socket with a lock file beside it. The listening side emits filesReceived once for a complete
 * message, which the raw messages below show as one path per line closed by an empty line. The
 * sending side either hands over its paths, becomes the listener itself, or finds the holder of
 * the lock unreachable. Both ends live in this one process and thread, so the event loop has to
 * turn before a received message can be seen.
 */
#include "app/InstanceHandover.h"

#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class tst_InstanceHandover : public QObject
{
    Q_OBJECT

private:
    // One folder serves all tests and goes away with the test object, so each test needs a socket
    // name that no other uses.
    QTemporaryDir m_dir;
    QString socketPath(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    // What the running instance receives from one raw message.
    QList<QStringList> deliver(const QString &path, const QByteArray &message)
    {
        InstanceHandover server(path);
        if (!server.listen())
            return {};
        // The spy is attached before the client connects, so no signal can be missed.
        QSignalSpy received(&server, &InstanceHandover::filesReceived);
        QLocalSocket client;
        client.connectToServer(path);
        if (!client.waitForConnected(2000))
            return {};
        client.write(message);
        client.waitForBytesWritten(2000);
        // Lets the server handle the connection before the client hangs up. The longer wait below
        // has a fixed length because a message that must be ignored gives no signal to wait for.
        QTest::qWait(0);
        client.disconnectFromServer();
        QTest::qWait(100);
        QList<QStringList> result;
        for (const QList<QVariant> &call : received)
            result.append(call.at(0).toStringList());
        return result;
    }

private Q_SLOTS:
    void defaultSocketIsInTheRuntimeFolder()
    {
        QCOMPARE(InstanceHandover::defaultSocketPath(),
                 qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/brevant-xeda.socket"));
    }

    void nobodyRunningTakesNothing()
    {
        InstanceHandover client(socketPath("none.socket"));
        QVERIFY(!client.handToRunningInstance({QStringLiteral("/tmp/Show.cuestack")}, 200));
    }

    // A receiver drops relative paths, as hostileMessages_data() shows, so the sender has to
    // resolve them. The first path is already absolute and arrives unchanged.
    void handsPathsToTheRunningInstance()
    {
        const QString path = socketPath("running.socket");
        InstanceHandover server(path);
        QVERIFY(server.listen());
        QSignalSpy received(&server, &InstanceHandover::filesReceived);
        InstanceHandover client(path);
        QVERIFY(client.handToRunningInstance(
            {QStringLiteral("/shows/Show.cuestack"), QStringLiteral("relative/Other.cuestack")}));
        QTRY_COMPARE(received.count(), 1);
        const QStringList paths = received.at(0).at(0).toStringList();
        // The client makes paths absolute against its own folder before handing them on.
        QCOMPARE(paths,
                 (QStringList {
                     QStringLiteral("/shows/Show.cuestack"),
                     QDir::current().absoluteFilePath(QStringLiteral("relative/Other.cuestack"))}));
    }

    void launchWithoutFilesAsksForTheWindow()
    {
        const QString path = socketPath("empty.socket");
        InstanceHandover server(path);
        QVERIFY(server.listen());
        QSignalSpy received(&server, &InstanceHandover::filesReceived);
        InstanceHandover client(path);
        QVERIFY(client.handToRunningInstance({}));
        // The signal still comes once, with an empty list. That is how a launch without files
        // differs from no launch at all.
        QTRY_COMPARE(received.count(), 1);
        QVERIFY(received.at(0).at(0).toStringList().isEmpty());
    }

    void socketIsOwnerOnly()
    {
        const QString path = socketPath("mode.socket");
        InstanceHandover server(path);
        QVERIFY(server.listen());
        const QFile::Permissions permissions = QFile::permissions(path);
        QVERIFY(permissions & QFile::ReadOwner);
        QVERIFY(!(permissions
                  & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther)));
    }

    void leftoverSocketIsReplaced()
    {
        const QString path = socketPath("stale.socket");
        {
            // A plain file takes the place of a socket left behind. Nobody holds the lock for this
            // path, so listen() may replace what is there.
            QFile leftover(path);
            QVERIFY(leftover.open(QIODevice::WriteOnly));
        }
        InstanceHandover server(path);
        QVERIFY(server.listen());
        QVERIFY(server.isListening());
    }

    // Whoever listens holds the lock beside the socket; a second listener would take over the
    // socket of a running instance.
    void secondListenerIsRefused()
    {
        const QString path = socketPath("second.socket");
        InstanceHandover first(path);
        QVERIFY(first.listen());
        QVERIFY(first.holdsLock());
        InstanceHandover second(path);
        QVERIFY(!second.listen());
        QVERIFY(!second.holdsLock());
        // The first still takes what later launches hand over.
        QSignalSpy received(&first, &InstanceHandover::filesReceived);
        // A third object goes through the normal launch path: it finds the first one answering,
        // hands over its file and must end without the lock.
        InstanceHandover client(path);
        QCOMPARE(client.handOverOrListen({QStringLiteral("/shows/Show.cuestack")}),
                 InstanceHandover::Launch::handedOver);
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).toStringList(),
                 QStringList {QStringLiteral("/shows/Show.cuestack")});
        QVERIFY(!client.holdsLock());
    }

    void launchWithNobodyRunningListens()
    {
        const QString path = socketPath("first.socket");
        InstanceHandover launch(path);
        QCOMPARE(launch.handOverOrListen({QStringLiteral("/shows/Show.cuestack")}),
                 InstanceHandover::Launch::running);
        QVERIFY(launch.isListening());
        QVERIFY(launch.holdsLock());
    }

    // The lock is held but nobody ever answers: this launch must not run a second window.
    void silentHolderIsUnreachable()
    {
        const QString path = socketPath("silent.socket");
        InstanceHandover launch(path);
        // The lock is taken at the path the launch itself will use, but no server listens. The
        // launch can then neither deliver its files nor become the listener, and it must not leave
        // a socket file behind.
        QLockFile held(launch.lockPath());
        QVERIFY(held.tryLock(0));
        QCOMPARE(launch.handOverOrListen({}, 300), InstanceHandover::Launch::unreachable);
        QVERIFY(!launch.isListening());
        QVERIFY(!QFile::exists(path));
    }

    // A peer's message is read as absolute paths only; anything else is dropped.
    void hostileMessages_data()
    {
        // The expected value is a list of signals. One empty list inside it means the message was
        // accepted with no usable path; an empty outer list means no signal came.
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QList<QStringList>>("expected");
        // The good path after the bad one shows that a single line is dropped, not the whole
        // message.
        QTest::newRow("relative path dropped")
            << QByteArray("../../etc/passwd\n/a/Show.cuestack\n\n")
            << QList<QStringList> {{QStringLiteral("/a/Show.cuestack")}};
        QTest::newRow("dot segments cleaned")
            << QByteArray("/a/b/../Show.cuestack\n\n")
            << QList<QStringList> {{QStringLiteral("/a/Show.cuestack")}};
        // The length is given because the text would otherwise end at the NUL: 5 characters before
        // it, the NUL, 11 after it and 2 line ends make 19.
        QTest::newRow("NUL inside dropped")
            << QByteArray("/a/Sh\0ow.cuestack\n\n", 19) << QList<QStringList> {{}};
        QTest::newRow("over-long path dropped")
            << (QByteArray("/") + QByteArray(5000, 'a') + "\n\n") << QList<QStringList> {{}};
        // The paths are fine one by one, but 30000 times 3 bytes plus the closing line end make
        // 90001 bytes.
        QTest::newRow("too large a message drops the peer")
            << (QByteArray("/a\n").repeated(30000) + "\n") << QList<QStringList> {};
        QTest::newRow("unfinished message is not acted on")
            << QByteArray("/a/Show.cuestack\n") << QList<QStringList> {};
    }

    void hostileMessages()
    {
        QFETCH(QByteArray, message);
        QFETCH(QList<QStringList>, expected);
        // Gives each data row its own path, from hostile.socket1 upwards, so no row meets the
        // socket or lock of the row before.
        static int counter = 0;
        const QString path = socketPath("hostile.socket") + QString::number(++counter);
        QCOMPARE(deliver(path, message), expected);
    }
};

QTEST_GUILESS_MAIN(tst_InstanceHandover)
#include "tst_InstanceHandover.moc"
