// Starts the built application many times at the same moment, each with its own show file, as a
// desktop does when several files are opened at once: exactly one instance stays and every
// launch's file is opened in it.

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

QByteArray showFile(const QString &stackName)
{
    SavedData document = SavedData::defaultDocument({});
    document.cueStacks.first().name = stackName;
    const auto encoded = ShowFileCodec::encodeShowFile(document);
    return encoded ? encoded.value() : QByteArray();
}

} // namespace

class tst_SimultaneousLaunches : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneInstanceTakesEveryLaunchsFile();
};

void tst_SimultaneousLaunches::oneInstanceTakesEveryLaunchsFile()
{
    for (int round = 0; round < kRounds; ++round) {
        // A fresh home and runtime folder each round: no remembered show, no socket or lock.
        IsolatedEnvironment environment;
        QStringList files;
        for (int i = 0; i < kLaunches; ++i) {
            const QString path = environment.path(QStringLiteral("Launch %1.cuestack").arg(i));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            const QByteArray bytes = showFile(QStringLiteral("Launch %1").arg(i));
            QVERIFY(!bytes.isEmpty());
            QCOMPARE(file.write(bytes), bytes.size());
            files << path;
        }

        std::vector<std::unique_ptr<QProcess>> launches;
        QList<QByteArray> output(kLaunches);
        for (int i = 0; i < kLaunches; ++i) {
            auto process = std::make_unique<QProcess>();
            process->setProgram(QStringLiteral(BREVANT_EXECUTABLE));
            process->setArguments({files.at(i)});
            process->setProcessChannelMode(QProcess::MergedChannels);
            QProcess *raw = process.get();
            connect(raw, &QProcess::readyRead, this,
                    [raw, &output, i] { output[i] += raw->readAll(); });
            launches.push_back(std::move(process));
        }
        // None outlives the round, whatever it finds.
        const auto stopAll = qScopeGuard([&] {
            for (auto &process : launches) {
                if (process->state() != QProcess::NotRunning) {
                    process->kill();
                    process->waitForFinished(20000);
                }
            }
        });
        for (auto &process : launches)
            process->start();

        const auto running = [&] {
            QList<int> indexes;
            for (int i = 0; i < kLaunches; ++i) {
                if (launches[i]->state() != QProcess::NotRunning)
                    indexes << i;
            }
            return indexes;
        };
        // The application names each file it loads.
        const auto opened = [&](int i) {
            QStringList paths;
            for (const QString &path : files) {
                if (output[i].contains(" from " + QFileInfo(path).fileName().toUtf8() + '\n'))
                    paths << path;
            }
            return paths;
        };
        // Settled: all but one have ended and that one has opened every file.
        const auto settled = [&] {
            return running().size() == 1 && opened(running().first()) == files;
        };
        QDeadlineTimer deadline(90000);
        while (!settled() && !deadline.hasExpired())
            QTest::qWait(50);
        QVERIFY2(settled(),
                 qPrintable(QStringLiteral("round %1: %2 instances running, the first opened %3 "
                                           "of %4 files")
                                .arg(round)
                                .arg(running().size())
                                .arg(running().isEmpty() ? 0 : opened(running().first()).size())
                                .arg(kLaunches)));
        const int survivor = running().first();
        for (int i = 0; i < kLaunches; ++i) {
            if (i == survivor)
                continue;
            QVERIFY2(launches[i]->exitStatus() == QProcess::NormalExit
                         && launches[i]->exitCode() == 0,
                     output[i].constData());
        }
        // Nothing else comes up later either.
        QTest::qWait(300);
        QCOMPARE(running(), QList<int> {survivor});
    }
}

QTEST_GUILESS_MAIN(tst_SimultaneousLaunches)
#include "tst_SimultaneousLaunches.moc"
