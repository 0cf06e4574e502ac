// The one way pages run work in the background: one piece at a time, results
// of stopped work never reach the window, and no thread outlives the job.
#include "BackgroundJob.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <memory>


namespace {

int threadCount()
{
    return static_cast<int>(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// Work that delivers a count every millisecond until cancelled, then once more.
std::function<void()> countingWork(BackgroundJob &job, QList<int> *delivered)
{
    return [&job, delivered] {
        for (int i = 0; !job.cancelRequested().load(); ++i) {
            job.deliver([delivered, i] { *delivered << i; });
            QThread::msleep(1);
        }
        job.deliver([delivered] { *delivered << -1; });
    };
}

} // namespace

class TestBackgroundJob : public QObject
{
    Q_OBJECT

private slots:
    void endings_data();
    void endings();
    void onePieceAtATime();
    void progressIsPaced();
};

void TestBackgroundJob::endings_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("cancel: finished follows, after every delivery") << QStringLiteral("cancel");
    QTest::newRow("stop: nothing delivered afterwards") << QStringLiteral("stop");
    QTest::newRow("destroyed: the thread is joined") << QStringLiteral("destroy");
}

void TestBackgroundJob::endings()
{
    QFETCH(QString, how);

    const int threadsBefore = threadCount();
    auto job = std::make_unique<BackgroundJob>();
    QList<int> delivered;
    QList<int> atFinish;
    int finishedCount = 0;
    connect(job.get(), &BackgroundJob::finished, this, [&] {
        ++finishedCount;
        atFinish = delivered;
    });
    QVERIFY(job->start(countingWork(*job, &delivered)));
    QVERIFY(job->isRunning());
    QTRY_VERIFY_WITH_TIMEOUT(delivered.size() >= 3, 5000);
    QVERIFY(threadCount() > threadsBefore);

    if (how == QLatin1String("cancel")) {
        job->cancel();
        QTRY_COMPARE_WITH_TIMEOUT(finishedCount, 1, 5000);
        // The work's last word comes before finished().
        QCOMPARE(atFinish.last(), -1);
        QVERIFY(job->wasCancelled());
    } else if (how == QLatin1String("stop")) {
        job->stop();
        QCOMPARE(finishedCount, 1);
        const QList<int> atStop = delivered;
        QTest::qWait(50);
        // Deliveries queued before the stop but not yet taken are dropped.
        QCOMPARE(delivered, atStop);
        QVERIFY(!delivered.contains(-1));
    } else {
        job.reset();
        QCOMPARE(finishedCount, 0);
        QTest::qWait(50);
        QVERIFY(!delivered.contains(-1));
    }
    if (job)
        QVERIFY(!job->isRunning());
    QTRY_COMPARE_WITH_TIMEOUT(threadCount(), threadsBefore, 2000);
    // Ordered as delivered.
    for (int i = 1; i < delivered.size() && delivered[i] >= 0; ++i)
        QCOMPARE(delivered[i], delivered[i - 1] + 1);
}

// A start while work runs is refused; once finished() has come, the next
// starts, and the earlier work's late deliveries do not reach it.
void TestBackgroundJob::onePieceAtATime()
{
    BackgroundJob job;
    QList<int> first;
    QList<int> second;
    QSignalSpy finished(&job, &BackgroundJob::finished);
    QVERIFY(job.start(countingWork(job, &first)));
    QVERIFY(!job.start(countingWork(job, &second)));
    QTRY_VERIFY_WITH_TIMEOUT(!first.isEmpty(), 5000);
    job.cancel();
    QVERIFY(finished.wait(5000));
    QVERIFY(!job.isRunning());
    QVERIFY(job.start(countingWork(job, &second)));
    QVERIFY(!job.wasCancelled());
    QTRY_VERIFY_WITH_TIMEOUT(second.size() >= 2, 5000);
    job.stop();
    QCOMPARE(second.first(), 0);
    QCOMPARE(first.last(), -1);
}

// Work may report on every chunk; the window hears of it a few times a second,
// in order, and not at all of work shorter than one interval.
void TestBackgroundJob::progressIsPaced()
{
    for (const int workMs : {20, 900}) {
        BackgroundJob job;
        QList<qint64> reported;
        connect(&job, &BackgroundJob::progress, this, [&](qint64 done, qint64 total) {
            QCOMPARE(total, qint64(-1));
            reported << done;
        });
        QSignalSpy finished(&job, &BackgroundJob::finished);
        QElapsedTimer clock;
        QVERIFY(job.start([&job, workMs] {
            QElapsedTimer spent;
            spent.start();
            for (qint64 step = 0; spent.elapsed() < workMs; ++step)
                job.reportProgress(step, -1);
        }));
        clock.start();
        QVERIFY(finished.wait(5000));
        const qint64 ms = clock.elapsed();
        QVERIFY2(reported.size() <= ms / BackgroundJob::kProgressIntervalMs,
                 qPrintable(QStringLiteral("%1 reports in %2 ms").arg(reported.size()).arg(ms)));
        if (workMs < BackgroundJob::kProgressIntervalMs)
            QVERIFY(reported.isEmpty());
        else
            QVERIFY(reported.size() >= 2);
        QVERIFY(std::is_sorted(reported.begin(), reported.end()));
    }
}

QTEST_GUILESS_MAIN(TestBackgroundJob)
#include "tst_backgroundjob.moc"
