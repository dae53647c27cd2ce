// Starts the built application many times at the same moment, each with its own show file, as a
// desktop does when several files are opened at once: exactly one instance stays and every
// launch's file is opened in it. Also starts it after a killed instance left its socket and lock.

#include "IsolatedEnvironment.h"
#include "model/SavedData.h"
#include "model/ShowFileCodec.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QtTest>
#include <memory>
#include <vector>

namespace {

constexpr int kLaunches = 20;
constexpr int kRounds = 5;
constexpr int kSettleMilliseconds = 90000;

// A show file of one stack named after the file, in the environment's folder.
QString writeShow(const IsolatedEnvironment &environment, const QString &name)
{
    const QString path = environment.path(name + QStringLiteral(".cuestack"));
    SavedData document = SavedData::defaultDocument({});
    document.cueStacks.first().name = name;
    const auto encoded = ShowFileCodec::encodeShowFile(document);
    QFile file(path);
    if (!encoded || !file.open(QIODevice::WriteOnly)
        || file.write(encoded.value()) != encoded.value().size())
        return {};
    return path;
}

// Launches of the application, each with one file; all are killed when this goes.
class Launches
{
public:
    ~Launches()
    {
        for (Launch &launch : m_launches) {
            if (launch.process->state() != QProcess::NotRunning) {
                launch.process->kill();
                launch.process->waitForFinished(20000);
            }
        }
    }

    // Prepared together, started together.
    void add(const QString &file)
    {
        m_launches.push_back({std::make_unique<QProcess>(), {}, file});
        Launch &launch = m_launches.back();
        launch.process->setProgram(QStringLiteral(BREVANT_EXECUTABLE));
        launch.process->setArguments({file});
        launch.process->setProcessChannelMode(QProcess::MergedChannels);
    }
    void startAll()
    {
        for (Launch &launch : m_launches) {
            QProcess *process = launch.process.get();
            QByteArray *output = &launch.output;
            QObject::connect(process, &QProcess::readyRead, process,
                             [process, output] { *output += process->readAll(); });
            process->start();
        }
    }

    int size() const { return int(m_launches.size()); }
    QProcess &process(int i) const { return *m_launches[size_t(i)].process; }
    QString output(int i) const { return QString::fromUtf8(m_launches[size_t(i)].output); }

    QList<int> running() const
    {
        QList<int> indexes;
        for (int i = 0; i < size(); ++i) {
            if (process(i).state() != QProcess::NotRunning)
                indexes << i;
        }
        return indexes;
    }

    // The launches' files that launch i loaded; the application names each file it loads.
    QStringList loadedBy(int i) const
    {
        QStringList files;
        for (const Launch &launch : m_launches) {
            if (m_launches[size_t(i)].output.contains(
                    " from " + QFileInfo(launch.file).fileName().toUtf8() + '\n'))
                files << launch.file;
        }
        return files;
    }
    QStringList files() const
    {
        QStringList files;
        for (const Launch &launch : m_launches)
            files << launch.file;
        return files;
    }

    // Waits until one launch alone runs and has loaded every file; false when that never comes.
    bool settle() const
    {
        const auto settled = [this] {
            const QList<int> alive = running();
            return alive.size() == 1 && loadedBy(alive.first()) == files();
        };
        const QDeadlineTimer deadline(kSettleMilliseconds);
        while (!settled() && !deadline.hasExpired())
            QTest::qWait(50);
        return settled();
    }
    QString describe() const
    {
        const QList<int> alive = running();
        return QStringLiteral("%1 instances running, the first loaded %2 of %3 files")
            .arg(alive.size())
            .arg(alive.isEmpty() ? 0 : loadedBy(alive.first()).size())
            .arg(size());
    }

private:
    struct Launch
    {
        std::unique_ptr<QProcess> process;
        QByteArray output;
        QString file;
    };
    std::vector<Launch> m_launches;
};

} // namespace

class tst_SimultaneousLaunches : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneInstanceTakesEveryLaunchsFile();
    void launchAfterAKilledInstance();
};

void tst_SimultaneousLaunches::oneInstanceTakesEveryLaunchsFile()
{
    for (int round = 0; round < kRounds; ++round) {
        // A fresh home and runtime folder each round: no remembered show, no socket or lock.
        IsolatedEnvironment environment;
        Launches launches;
        for (int i = 0; i < kLaunches; ++i) {
            const QString file = writeShow(environment, QStringLiteral("Launch %1").arg(i));
            QVERIFY(!file.isEmpty());
            launches.add(file);
        }
        launches.startAll();

        QVERIFY2(launches.settle(),
                 qPrintable(QStringLiteral("round %1: ").arg(round) + launches.describe()));
        const int survivor = launches.running().first();
        for (int i = 0; i < kLaunches; ++i) {
            if (i == survivor)
                continue;
            QVERIFY2(launches.process(i).exitStatus() == QProcess::NormalExit
                         && launches.process(i).exitCode() == 0,
                     qPrintable(launches.output(i)));
        }
        // Nothing else comes up later either.
        QTest::qWait(300);
        QCOMPARE(launches.running(), QList<int> {survivor});
    }
}

// A crash leaves the socket and the lock behind; neither may keep the next launch from running.
void tst_SimultaneousLaunches::launchAfterAKilledInstance()
{
    IsolatedEnvironment environment;
    {
        Launches first;
        first.add(writeShow(environment, QStringLiteral("Before the crash")));
        first.startAll();
        QVERIFY2(first.settle(), qPrintable(first.describe()));
        first.process(0).kill();
        QVERIFY(first.process(0).waitForFinished(20000));
        QCOMPARE(first.process(0).exitStatus(), QProcess::CrashExit);
    }
    const QString runtime = environment.path(QStringLiteral("runtime/"));
    QVERIFY(QFile::exists(runtime + QStringLiteral("brevant-xeda.socket.lock")));

    Launches next;
    next.add(writeShow(environment, QStringLiteral("After the crash")));
    next.startAll();
    QVERIFY2(next.settle(), qPrintable(next.describe() + QLatin1Char('\n') + next.output(0)));
}

QTEST_GUILESS_MAIN(tst_SimultaneousLaunches)
#include "tst_SimultaneousLaunches.moc"
