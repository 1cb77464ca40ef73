// SPDX-License-Identifier: GPL-3.0-or-later
#include "startcadthread.h"

#include "cadthread.h"
#include "conditionpage.h"
#include "opendrawpic.h"
#include "pagehandlers.h"

#include "common/error.h"
#include "common/log.h"
#include "common/messageboard.h"

#include "cad/document.h"

#include "UI/main_draw_form.h"

#include <QMetaObject>

namespace kolmira::condition {

namespace {

// A job that has reported its outcome ends within moments; a new request
// that comes in just then waits for it rather than being refused.
constexpr int finishing_job_wait_msecs = 2000;

} // namespace

// Runs the page's draw and view requests as background jobs and reports their outcome on the
// message board. A starter creates a job, connects its signals to slots of ConditionJobs and hands
// it to the holder in the page's state; the slots then write the outcome, free the controls and
// emit a finished signal. The path remembered after a successful drawing is the one the next
// opening job receives. The slots are connected as queued, so they touch the widgets in this
// object's thread and not in the job's.
QString drawing_start_line()
{
    return board::status_line(board::waiting, QStringLiteral("正在绘制")) + QLatin1Char('\n');
}

// Carries neither a time stamp nor a line break of its own; the callers here pass it through
// board::stamped.
QString drawing_failure_line(const QString &reason)
{
    return board::status_line(board::failure, QStringLiteral("绘制失败：") + reason);
}

// The page as parent owns this object and ends its life; it is also what lets
// install_condition_jobs find it again.
ConditionJobs::ConditionJobs(ConditionPage &page)
    : QObject(&page)
    , m_page(page)
    , m_viewer(standard_drawing_viewer())
{
    page.hooks().start_cad_thread = [this] { return start_cad_thread(); };
    page.hooks().start_opendrawpic = [this] { start_opendrawpic(); };
}

// The viewer window has no tie to the page that would remove it, so it is deleted here. The
// QPointer is already null if the window was destroyed earlier, which rules out a second delete.
ConditionJobs::~ConditionJobs()
{
    // The page's holders outlive this object; the jobs' connections end
    // with it.
    if (m_viewerWindow)
        delete m_viewerWindow.data();
}

void ConditionJobs::append(const QString &text)
{
    m_page.ui().plainTextEdit_messageboard->appendPlainText(text);
}

void ConditionJobs::set_busy(bool busy)
{
    set_control_ifdisabled(m_page.ui(), busy ? 2 : 0);
}

bool ConditionJobs::start_cad_thread()
{
    PageState &state = m_page.state();
    ConditionDiagramParams params;
    // Reading comes before any change to the page: an input that can't be read is logged and
    // shown, while the busy state and a job still running stay untouched.
    try {
        params = read_condition_params(m_page.ui());
    } catch (...) {
        const QString reason = current_error_text();
        log::moduleLogger().error(QStringLiteral("工艺条件图：读取绘图参数出错: ") + reason);
        append(board::stamped(drawing_failure_line(reason)));
        return false;
    }

    if (state.cad_thread.isRunning()) {
        auto *previous = qobject_cast<CADThread *>(state.cad_thread.job());
        // A saved path or a failure reason means the previous job has its outcome and is only
        // winding down. Such a job is given up to 2000 ms, during which the calling thread blocks;
        // a job with neither is refused at once, because || skips the wait.
        const bool reported = previous
                              && (!previous->savedPath().isEmpty()
                                  || !previous->failureReason().isEmpty());
        if (!reported || !state.cad_thread.wait(finishing_job_wait_msecs)) {
            append(board::stamped(
                drawing_failure_line(QStringLiteral("上一次绘制尚未结束，请稍后再试"))));
            return false;
        }
    }

    auto *job = new CADThread(std::move(params), state.conditiondiagram_path);
    // A queued slot may run after the job has been destroyed. The guard then yields null instead
    // of a dangling pointer, which is why the slots test their job argument.
    const QPointer<CADThread> guard(job);
    connect(
        job, &CADThread::start_signal, this, [this] { on_cad_thread_start(); },
        Qt::QueuedConnection);
    connect(
        job, &CADThread::draw_successed_signal, this,
        [this, guard] { on_cad_thread_draw_successed_signal(guard.data()); }, Qt::QueuedConnection);
    connect(
        job, &CADThread::draw_failed_signal, this,
        [this, guard] { on_cad_thread_draw_failed_signal(guard.data()); }, Qt::QueuedConnection);

    // The page stays busy from the request until the job's end signal.
    set_busy(true);
    if (!state.cad_thread.start(job)) {
        append(
            board::stamped(drawing_failure_line(QStringLiteral("上一次绘制尚未结束，请稍后再试"))));
        return false;
    }
    return true;
}

void ConditionJobs::on_cad_thread_start()
{
    set_busy(true);
    append(drawing_start_line());
}

void ConditionJobs::on_cad_thread_draw_successed_signal(CADThread *job)
{
    // A job that is gone or has no path leaves the earlier path in place, so the last known
    // drawing can still be opened.
    if (job && !job->savedPath().isEmpty())
        m_lastSaved = job->savedPath();
    append(board::stamped(board::status_line(board::done, QStringLiteral("绘制完成"))));
    set_busy(false);
    emit drawingFinished(true);
}

void ConditionJobs::on_cad_thread_draw_failed_signal(CADThread *job)
{
    QString reason = job ? job->failureReason() : QString();
    if (reason.isEmpty())
        reason = QStringLiteral("未知错误");
    append(board::stamped(drawing_failure_line(reason)));
    set_busy(false);
    emit drawingFinished(false);
}

void ConditionJobs::start_opendrawpic()
{
    PageState &state = m_page.state();
    // A second request during an opening is dropped without a message.
    if (state.opendrawpic.isRunning())
        return;
    auto *job = new OPENDRAWPIC(m_lastSaved);
    const QPointer<OPENDRAWPIC> guard(job);
    connect(
        job, &OPENDRAWPIC::open_drawpic_start, this, [this] { on_open_drawpic_start(); },
        Qt::QueuedConnection);
    connect(
        job, &OPENDRAWPIC::open_drawpic_nofile, this,
        [this] { on_open_drawpic_open_drawpic_nofile(); }, Qt::QueuedConnection);
    connect(
        job, &OPENDRAWPIC::open_drawpic_sucessed, this,
        [this, guard] { on_open_drawpic_sucessed(guard.data()); }, Qt::QueuedConnection);
    connect(
        job, &OPENDRAWPIC::open_drawpic_failed, this,
        [this, guard] { on_open_drawpic_failed(guard.data()); }, Qt::QueuedConnection);
    state.opendrawpic.start(job);
}

void ConditionJobs::on_open_drawpic_start()
{
    set_busy(true);
    // setPlainText replaces the whole board here, whereas the other outcome lines are appended
    // below what is already there.
    m_page.ui().plainTextEdit_messageboard->setPlainText(board::stamped(
        board::status_line(board::waiting, QStringLiteral("正在打开绘图结果(请勿进行其他操作)"))));
}

void ConditionJobs::on_open_drawpic_open_drawpic_nofile()
{
    append(board::stamped(
        board::status_line(board::failure, QStringLiteral("打开失败:未找到该文件"))));
    set_busy(false);
    emit openingFinished(false);
}

void ConditionJobs::on_open_drawpic_sucessed(OPENDRAWPIC *job)
{
    // Takes the document out of the job, so from here the viewer receives sole ownership. A null
    // job gives a null document, which also keeps job->path() below from being reached without a
    // job.
    std::unique_ptr<cad::Document> document = job ? job->takeDocument() : nullptr;
    QWidget *window = nullptr;
    if (document && m_viewer) {
        try {
            window = m_viewer(std::move(document), job->path());
        } catch (...) {
            log::moduleLogger().error(QStringLiteral("工艺条件图：显示绘图结果出错: ")
                                      + current_error_text());
        }
    }
    // No document, no viewer, a viewer that threw and one that answered null all end here. Null is
    // passed on because the job itself has no failure to log; the board still gets its failure
    // line.
    if (!window) {
        on_open_drawpic_failed(nullptr);
        return;
    }
    // The former window is closed only once the new one exists, so a failed opening leaves it on
    // screen. The comparison spares a window that the viewer has reused.
    if (m_viewerWindow && m_viewerWindow != window)
        m_viewerWindow->close();
    m_viewerWindow = window;
    append(board::stamped(board::status_line(board::done, QStringLiteral("打开成功"))));
    set_busy(false);
    emit openingFinished(true);
}

void ConditionJobs::on_open_drawpic_failed(OPENDRAWPIC *job)
{
    if (job)
        log::moduleLogger().error(QStringLiteral("工艺条件图：打开绘图结果出错: ")
                                  + job->failureReason());
    append(board::stamped(
        board::status_line(board::failure,
                           QStringLiteral(
                               "打开失败:可能有其他操作或文件不存在，请稍后或重启应用后再次绘制"))));
    set_busy(false);
    emit openingFinished(false);
}

ConditionJobs *install_condition_jobs(ConditionPage &page)
{
    // Only direct children count, so a ConditionJobs deeper in the widget tree isn't mistaken for
    // the page's own. A repeated call answers the same object and leaves the hooks alone.
    if (auto *existing = page.findChild<ConditionJobs *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new ConditionJobs(page);
}

} // namespace kolmira::condition
