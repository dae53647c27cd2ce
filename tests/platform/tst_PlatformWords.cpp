/*
 * Checks the wording shown off macOS: shortcut texts, names for the file manager and computer, and
 * the data folder as a user reads it. The folder tests change XDG_DATA_HOME and expect both the
 * path and places below it to follow.
 */
#include "IsolatedEnvironment.h"
#include "platform/KeyHint.h"
#include "platform/PlatformWords.h"

#include <QDir>
#include <QGuiApplication>
#include <QtTest>

// The words and key hints that stand in for the macOS ones, off macOS.
class tst_PlatformWords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A skip here applies to the test about to run, so on macOS none of the expectations below are
    // checked.
    void init()
    {
#ifdef Q_OS_MACOS
        QSKIP("macOS keeps the given words and symbols");
#endif
    }

    void keyHints_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("text");
        QTest::newRow("command") << QKeySequence(Qt::CTRL | Qt::Key_1) << "Ctrl+1";
        QTest::newRow("shift and command")
            << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N) << "Ctrl+Shift+N";
        // Control on macOS is Meta here.
        QTest::newRow("control and command")
            << QKeySequence(Qt::CTRL | Qt::META | Qt::Key_S) << "Meta+Ctrl+S";
        QTest::newRow("control and option")
            << QKeySequence(Qt::META | Qt::ALT | Qt::Key_3) << "Meta+Alt+3";
        QTest::newRow("named key") << QKeySequence(Qt::CTRL | Qt::Key_Return) << "Ctrl+Return";
        QTest::newRow("minus") << QKeySequence(Qt::CTRL | Qt::Key_Minus) << "Ctrl+-";
        // An empty sequence gives an empty text, with no stray plus sign.
        QTest::newRow("none") << QKeySequence() << "";
    }

    void keyHints()
    {
        QFETCH(QKeySequence, keys);
        QFETCH(QString, text);
        QCOMPARE(KeyHint::text(keys), text);
    }

    void names()
    {
        QCOMPARE(PlatformWords::fileManager(), QStringLiteral("File Manager"));
        QCOMPARE(PlatformWords::fileManagerInSentence(), QStringLiteral("the file manager"));
        QCOMPARE(PlatformWords::thisComputer(), QStringLiteral("this computer"));
        QCOMPARE(PlatformWords::dataFolder(), QStringLiteral("~/.local/share"));
        QCOMPARE(PlatformWords::dataFolderShortName(), QStringLiteral("~/.local/share"));
    }

    // The path is where the data really is, shortened to "~" only inside the home folder.
    void dataFolderPath_data()
    {
        QTest::addColumn<QString>("dataHome"); // relative to the test's root; empty: unset
        QTest::addColumn<QString>("expected"); // <root>: the test's root folder
        // An empty value makes the test unset the variable, which must lead to the default folder
        // under home.
        QTest::newRow("default") << ""
                                 << "~/.local/share";
        QTest::newRow("moved inside home") << "home/data"
                                           << "~/data";
        QTest::newRow("outside home") << "elsewhere"
                                      << "<root>/elsewhere";
        // The name starts with "home", the home folder's own name under the root. Shortening by
        // matching text alone would turn it into "~stead", so the match has to end at a folder
        // boundary.
        QTest::newRow("beside home, not in it") << "homestead"
                                                << "<root>/homestead";
    }

    void dataFolderPath()
    {
        QFETCH(QString, dataHome);
        QFETCH(QString, expected);
        // Comes before the variable is changed, since the new value is built from this
        // environment's root.
        IsolatedEnvironment env;
        if (dataHome.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", QFile::encodeName(env.path(dataHome)));
        // Cleaned so that the root is spelled in the normal form before it replaces "<root>". Rows
        // without that marker pass through the replacement unchanged.
        const QString root = QDir::cleanPath(env.root());
        QCOMPARE(PlatformWords::dataFolderPath(), QString(expected).replace("<root>", root));
        // The parts are joined to the same shortened path with slashes, so a place inside home
        // also begins with "~".
        QCOMPARE(
            PlatformWords::dataFolderPlace({QStringLiteral("Brevant"), QStringLiteral("Backups")}),
            QString(expected).replace("<root>", root) + QStringLiteral("/Brevant/Backups"));
    }
};

QTEST_MAIN(tst_PlatformWords)
#include "tst_PlatformWords.moc"
