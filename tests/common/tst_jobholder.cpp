// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/appexit.h"
#include "common/drawingthread.h"
#include "common/jobholder.h"
#include "common/log.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>

#include <QSignalSpy>
#include <QTest>

#include <atomic>

using namespace kolmira;

namespace {

// A job that runs until it is told to stop.
class GatedJob : public QThread
{
public:
    // The job keeps a reference to the gate and a pointer to the counter, so both must outlive it.
    // Without a counter, its deletion goes uncounted.
    explicit GatedJob(std::atomic<bool> &gate, std::atomic<int> *destroyed = nullptr)
        : m_gate(gate)
        , m_destroyed(destroyed)
    {}
    // Counting here lets a test see that a job was deleted without touching the freed object.
    ~GatedJob() override
    {
        if (m_destroyed)
            ++*m_destroyed;
    }

protected:
    // Looks at the gate every 2 ms, so the thread ends shortly after a test opens it and not
    // before.
    void run() override
    {
        while (!m_gate.load())
            QThread::msleep(2);
    }

private:
    std::atomic<bool> &m_gate;
    std::atomic<int> *m_destroyed;
};

// A drawing job whose drawing ends when it is told to, saved or not.
class GatedDrawing : public DrawingThread
{
public:
    GatedDrawing(std::atomic<bool> &gate, bool saves)
        : DrawingThread(nullptr)
        , m_gate(gate)
        , m_saves(saves)
    {}

protected:
    // The result is handed to drawTimed() only once the gate is open, so the test decides when the
    // outcome can be reported. Both texts stay empty, also when the drawing failed.
    bool drawJob() override
    {
        return drawTimed([this] {
            while (!m_gate.load())
                QThread::msleep(2);
            return Result{m_saves, QString(), QString()};
        });
    }

private:
    std::atomic<bool> &m_gate;
    const bool m_saves;
};

} // namespace

class TestJobHolder : public QObject
{
    Q_OBJECT
private slots:
    void refusesSecondJobWhileFirstRuns()
    {
        // Gate and counter are declared before the holder: locals go in reverse order, so both are
        // still there when the holder is destroyed.
        std::atomic<bool> gate{false};
        std::atomic<int> destroyed{0};
        JobHolder holder;
        auto *first = new GatedJob(gate, &destroyed);
        QVERIFY(holder.start(first));
        QVERIFY(holder.isRunning());
        // The refused job never ran and is gone; the running one is untouched.
        QVERIFY(!holder.start(new GatedJob(gate, &destroyed)));
        // The count is 1 with no event loop run in between: start() deletes a job it refuses
        // before it returns. A caller must not use the pointer after a refusal.
        QCOMPARE(destroyed.load(), 1);
        QCOMPARE(holder.job(), first);
        QVERIFY(first->isRunning());

        gate = true;
        // wait() returns when the thread has ended, but the job object is still to be deleted.
        // That takes the event loop, which QTRY_COMPARE keeps running while it looks.
        QVERIFY(holder.wait(5000));
        // A finished job releases itself through deleteLater.
        QTRY_COMPARE(destroyed.load(), 2);
        // Once the job is deleted the holder must give null, not a pointer to freed memory.
        QVERIFY(!holder.isRunning());
        QCOMPARE(holder.job(), nullptr);

        // With the gate open from the start, this job ends at once; it shows that the holder takes
        // a new job after the first.
        std::atomic<bool> open{true};
        QVERIFY(holder.start(new GatedJob(open)));
        QVERIFY(holder.wait(5000));
    }

    void readyForNextJob_data()
    {
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("reported");
        QTest::addColumn<int>("returnsAfter"); // ms; -1: not within the wait
        QTest::addColumn<bool>("ready");
        QTest::newRow("no job") << false << false << 0 << true;
        QTest::newRow("at work: refused at once") << true << false << -1 << false;
        QTest::newRow("at work, returning soon: still refused") << true << false << 100 << false;
        QTest::newRow("reported, returning: waited for") << true << true << 100 << true;
        QTest::newRow("reported, not returning: refused after the wait")
            << true << true << -1 << false;
    }

    // Only a job that has reported is waited for, and only briefly.
    void readyForNextJob()
    {
        QFETCH(bool, running);
        QFETCH(bool, reported);
        QFETCH(int, returnsAfter);
        QFETCH(bool, ready);
        std::atomic<bool> gate{false};
        JobHolder holder;
        if (running)
            QVERIFY(holder.start(QThread::create([&gate, returnsAfter] {
                // The clock starts in the job's own thread. With returnsAfter at 100 the job ends
                // after 100 ms; with -1 it ends only when the gate opens.
                QElapsedTimer clock;
                clock.start();
                while (!gate.load() && (returnsAfter < 0 || clock.elapsed() < returnsAfter))
                    QThread::msleep(2);
            })));
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(kolmira::readyForNextJob(holder, reported), ready);
        const qint64 waited = timer.elapsed();
        // A job that has not reported must be answered without waiting, hence under half the
        // allowed wait. A refusal after a report must have used the wait up; the 50 ms allow for
        // coarse timing.
        if (!reported)
            QVERIFY2(waited < finishingJobWaitMsecs / 2, qPrintable(QString::number(waited)));
        else if (!ready)
            QVERIFY(waited >= finishingJobWaitMsecs - 50);
        // Opens the gate for the jobs that do not return by themselves; they read a local
        // variable, so they must end before this function does.
        gate = true;
        QVERIFY(holder.wait(5000));
    }

    void drawingJobReported_data()
    {
        QTest::addColumn<bool>("saves");
        QTest::newRow("saved") << true;
        QTest::newRow("failed without a reason") << false;
    }

    // A drawing job counts as reported from the moment its outcome is
    // recorded, whatever the outcome; nothing else does.
    void drawingJobReported()
    {
        QFETCH(bool, saves);
        std::atomic<bool> gate{false};
        GatedDrawing job(gate, saves);
        QVERIFY(!DrawingThread::hasReported(&job));
        // The spy is connected before the start, so the signal cannot be missed.
        QSignalSpy outcome(&job, saves ? &DrawingThread::draw_successed_signal
                                       : &DrawingThread::draw_failed_signal);
        job.start();
        // Gives the thread time to get into its drawing, so that the next check meets a job at
        // work and not one still starting.
        QThread::msleep(20);
        QVERIFY(!DrawingThread::hasReported(&job));
        gate = true;
        QVERIFY(job.wait(5000));
        QCOMPARE(outcome.size(), 1);
        QVERIFY(DrawingThread::hasReported(&job));

        // A plain thread that has finished still does not count as reported, and neither does a
        // null pointer: being done is not the same as having recorded an outcome.
        std::atomic<bool> open{true};
        GatedJob plain(open);
        plain.start();
        QVERIFY(plain.wait(5000));
        QVERIFY(!DrawingThread::hasReported(&plain));
        QVERIFY(!DrawingThread::hasReported(nullptr));
    }

    // waitAll() is static and is given no holder, yet it must find both jobs. With the gate shut
    // it has to give up and return false; the limit of 1000 ms leaves a slow machine room over the
    // 150.
    void waitAllIsBoundedAndSharesItsBudget()
    {
        std::atomic<bool> gate{false};
        JobHolder a;
        JobHolder b;
        QVERIFY(a.start(new GatedJob(gate)));
        QVERIFY(b.start(new GatedJob(gate)));
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!JobHolder::waitAll(150));
        QVERIFY(timer.elapsed() < 1000);
        gate = true;
        QVERIFY(JobHolder::waitAll(5000));
        // Both holders let go of their jobs through the event loop, so this has to be tried
        // repeatedly.
        QTRY_VERIFY(!a.job() && !b.job());
    }

    void exitWaitsForRunningJob()
    {
        JobHolder holder;
        std::atomic<bool> ran{false};
        QVERIFY(holder.start(QThread::create([&ran] {
            QThread::msleep(150);
            ran = true;
        })));
        // The zero timer fires once exec() is running, so quitProgram() is called from inside the
        // event loop, as in a running program.
        QTimer::singleShot(0, [] { quitProgram(5000); });
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(ran);
        // The job takes 150 ms. Staying under 4000 shows that the exit follows the job's end and
        // does not sit out the 5000 allowed.
        QVERIFY(timer.elapsed() < 4000);
    }

    void exitEndsProcessWhenJobOutlivesTheWait()
    {
        // In a child process: a job that never ends must not keep the program
        // alive, and must not be destroyed while it runs.
        QProcess child;
        // The child is this same program; the variable set below makes main() run exitChild() in
        // place of the tests.
        child.setProgram(QCoreApplication::applicationFilePath());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KOLMIRA_EXIT_CHILD"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.start();
        QVERIFY(child.waitForFinished(10000));
        // A crash would show here, such as the abort Qt raises when a running QThread is
        // destroyed. The exit code then tells an exit by quitProgram(), 0, from a return out of
        // exec(), 3.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
    }
};

static int exitChild()
{
    // QCoreApplication keeps referring to argc and argv, so they are locals that last as long as
    // the application object.
    int argc = 1;
    char name[] = "child";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    kolmira::log::setConsoleEnabled(false);
    // Both are static, so that leaving the function would not destroy the holder, or the gate its
    // job still reads.
    static std::atomic<bool> never{false};
    static JobHolder holder;
    holder.start(new GatedJob(never));
    QTimer::singleShot(0, [] { quitProgram(200); });
    app.exec();
    return 3; // not reached: quitProgram ended the process
}

// Written out because of the child: the variable is looked at before an application object is
// made, as exitChild() makes its own and a process may have just one.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet("KOLMIRA_EXIT_CHILD"))
        return exitChild();
    QCoreApplication app(argc, argv);
    TestJobHolder test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_jobholder.moc"
