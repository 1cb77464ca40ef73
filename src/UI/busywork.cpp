// SPDX-License-Identifier: GPL-3.0-or-later
#include "busywork.h"

#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QThread>

#include <exception>
#include <memory>

namespace kolmira::ui {

// Runs the work on a short-lived thread while a local event loop keeps the calling thread's
// windows alive, then joins the thread and rethrows whatever the work threw.
void runBusy(const std::function<void()> &work)
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    struct RestoreCursor
    {
        ~RestoreCursor() { QGuiApplication::restoreOverrideCursor(); }
    } restore;

    std::exception_ptr failure;
    const std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QEventLoop loop;
    // The loop lives in the calling thread, so quit is queued and still reaches exec() if the work
    // finishes first.
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The loop also ends when the application quits; the thread is never
    // left running.
    thread->wait();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace kolmira::ui
