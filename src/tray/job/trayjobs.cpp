// SPDX-License-Identifier: GPL-3.0-or-later
#include "trayjobs.h"

#include "tbcadthread.h"

#include "common/drawingthread.h"
#include "common/messageboard.h"

namespace kolmira::tray {

QString drawingPassLine()
{
    return board::statusLine(board::done,
                             QStringLiteral("数据检查通过，正在绘制塔板布置图（请勿进行其他操作）"));
}

QString drawingDoneLine(int holes)
{
    return board::statusLine(board::done, QStringLiteral("绘制完成，实际孔数为%1个").arg(holes));
}

QString noHolesLine()
{
    return board::statusLine(board::prompt, QStringLiteral("未能布置任何孔，请检查开孔区尺寸"));
}

QString stillDrawingLine()
{
    return board::drawingFailureLine(QStringLiteral("上一次绘制尚未结束，请稍后再试"));
}

TrayJobs::TrayJobs(TrayJobReport report, JobHolder &tb_cad_thread, JobHolder &opendrawpic,
                   QObject *parent)
    : QObject(parent)
    , m_report(report)
    , m_drawing(tb_cad_thread)
    , m_viewing(new ui::DrawingViewRequest(std::move(report.page), opendrawpic,
                                           log::logger(QStringLiteral("module_tb")),
                                           QStringLiteral("塔板布置图："), this))
{
    connect(m_viewing, &ui::DrawingViewRequest::openingFinished, this, &TrayJobs::openingFinished);
}

// The jobs' connections end with this object; a job still running finishes
// on its own and releases itself. The holders are not touched here: they may
// already be gone.
TrayJobs::~TrayJobs() = default;

void TrayJobs::setDrawingViewer(ui::DrawingViewer viewer)
{
    m_viewing->setDrawingViewer(std::move(viewer));
}

QWidget *TrayJobs::viewerWindow() const
{
    return m_viewing->viewerWindow();
}

void TrayJobs::append(const QString &text)
{
    if (m_report.page.board)
        m_report.page.board->appendPlainText(text);
}

void TrayJobs::setBusy(bool busy)
{
    if (m_report.page.setBusy)
        m_report.page.setBusy(busy);
}

bool TrayJobs::drawingInProgress() const
{
    return m_drawing.isRunning() && !DrawingThread::hasReported(m_drawing.job());
}

bool TrayJobs::startDrawing(TabanConf taban, HolesConf holes, const QString &outputPath,
                            const QString &sheetsize)
{
    if (!readyForNextJob(m_drawing, DrawingThread::hasReported(m_drawing.job()))) {
        append(board::stamped(stillDrawingLine()));
        return false;
    }

    // The job keeps its own copies: edits of the form while it runs count
    // for the next drawing only.
    auto *job = new tbCADThread(std::move(taban), std::move(holes), outputPath, sheetsize);
    const QPointer<tbCADThread> guard(job);
    connect(
        job, &tbCADThread::start_signal, this, [this] { tb_on_cad_thread_start(); },
        Qt::QueuedConnection);
    // The count and the path are read from the job that emitted, when the
    // report is handled; the job wrote them before it emitted.
    connect(
        job, &tbCADThread::draw_successed_signal, this,
        [this, guard] {
            tb_on_cad_thread_draw_successed_signal(guard ? guard->holes_total() : 0,
                                                   guard ? guard->savedPath() : QString());
        },
        Qt::QueuedConnection);
    connect(
        job, &tbCADThread::draw_failed_signal, this,
        [this, guard] {
            tb_on_cad_thread_draw_failed_signal(guard ? guard->failureReason() : QString());
        },
        Qt::QueuedConnection);

    setBusy(true);
    if (!m_drawing.start(job)) {
        append(board::stamped(stillDrawingLine()));
        return false;
    }
    return true;
}

void TrayJobs::tb_on_cad_thread_start()
{
    setBusy(true);
    append(board::drawingStartLine());
}

void TrayJobs::tb_on_cad_thread_draw_successed_signal(int holes, const QString &savedPath)
{
    if (m_report.holesField)
        m_report.holesField->setText(QString::number(holes));
    if (!savedPath.isEmpty())
        m_lastSaved = savedPath;
    append(board::stamped(drawingDoneLine(holes)));
    if (holes == 0)
        append(noHolesLine());
    setBusy(false);
    emit drawingFinished(true);
}

void TrayJobs::tb_on_cad_thread_draw_failed_signal(const QString &reason)
{
    append(board::stamped(
        board::drawingFailureLine(reason.isEmpty() ? QStringLiteral("未知错误") : reason)));
    setBusy(false);
    emit drawingFinished(false);
}

bool TrayJobs::tb_start_opendrawpic()
{
    // Busy from the click: a second press cannot start a second job before
    // the first has reported its start.
    setBusy(true);
    if (m_viewing->start(m_lastSaved))
        return true;
    // Refused only while an earlier opening job runs; its end makes the page
    // idle again.
    return false;
}

} // namespace kolmira::tray
