// SPDX-License-Identifier: GPL-3.0-or-later
// What the pages' drawing jobs share: one object per draw request, run once
// in its own thread, reporting through three signals without arguments. A
// failure's reason, the saved path and the time taken stay on the job for
// the page to read from the job that emitted, once the outcome signal has
// arrived.
#pragma once

#include <QMutex>
#include <QString>
#include <QThread>

#include <functional>

namespace kolmira {

class DrawingThread : public QThread
{
    Q_OBJECT

public:
    // Waits for the thread. A job whose thread reads members of its own waits
    // in its own destructor too: those members go before this one runs.
    ~DrawingThread() override;

    // Valid once an outcome signal has been emitted.
    QString failureReason() const;
    QString savedPath() const; // absolute; empty unless the drawing was saved
    // Milliseconds from the start of the drawing to the saved file.
    qint64 elapsedMsecs() const;

    // Whether job is a drawing job with its outcome recorded: its outcome
    // signal is emitted or about to be, and its thread is returning.
    static bool hasReported(const QThread *job);

signals:
    void start_signal();
    void draw_successed_signal();
    void draw_failed_signal();

protected:
    explicit DrawingThread(QObject *parent);

    // How one drawing ended.
    struct Result
    {
        bool saved = false;
        QString reason;    // why not saved; an empty one reads "未知错误"
        QString savedPath; // absolute
    };

    // Emits start_signal, runs draw (which must not throw) and keeps what it
    // gave with the time it took; true when the drawing was saved.
    bool drawTimed(const std::function<Result()> &draw);

    // The job's drawing routine, run by run(): true when saved.
    virtual bool drawJob() = 0;

    void run() override;

private:
    mutable QMutex m_mutex;
    QString m_failureReason;
    QString m_savedPath;
    qint64 m_elapsed = 0;
    bool m_reported = false;
};

} // namespace kolmira
