// SPDX-License-Identifier: GPL-3.0-or-later
// The tray page's two jobs: drawing the tray layout and opening the last
// tray drawing saved. The starters take what the page has read and chosen;
// the slots write each outcome on the page's message board, show the number
// of holes drawn and switch the page's busy state. The page hands these in,
// with its two job holders, so that the jobs know no form.
#pragma once

#include "tbopendrawpic.h"
#include "trayconf.h"

#include "common/jobholder.h"

#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QString>

namespace kolmira::tray {

class tbCADThread;

// Board texts of the tray drawing; the start and failure lines are every
// drawing page's (common/messageboard.h).
// "\n......✅数据检查通过，正在绘制塔板布置图（请勿进行其他操作）......"
QString drawingPassLine();
// "\n......✅绘制完成，实际孔数为N个......"
QString drawingDoneLine(int holes);
// "\n......⚠️未能布置任何孔，请检查开孔区尺寸......", below the line before
// when no hole was placed.
QString noHolesLine();
// "\n......❌绘制失败：上一次绘制尚未结束，请稍后再试......"
QString stillDrawingLine();

struct TrayJobReport
{
    ui::JobReport page;             // the message board and the busy switch
    QPointer<QLineEdit> holesField; // "实际绘得孔数"
};

class TrayJobs : public QObject
{
    Q_OBJECT

public:
    // The holders are the page's and must outlive this object's requests.
    TrayJobs(TrayJobReport report, JobHolder &tb_cad_thread, JobHolder &opendrawpic,
             QObject *parent = nullptr);
    ~TrayJobs() override;

    // Starts the drawing of the two records on sheetsize into outputPath;
    // answers whether a job started. A refusal (the previous drawing still
    // runs) is on the board. The page is busy from here until the job's
    // outcome has been written.
    bool startDrawing(TabanConf taban, HolesConf holes, const QString &outputPath,
                      const QString &sheetsize);
    // Whether a drawing job runs that has not reported its outcome yet.
    bool drawingInProgress() const;
    // Makes the page busy at once and starts the job that opens the last
    // drawing saved; answers whether one started.
    bool tb_start_opendrawpic();

    // The last tray drawing saved since the program started; "查看结果"
    // opens it. A cancelled dialog or a failed drawing leaves it.
    const QString &lastSavedPath() const { return m_lastSaved; }

    void setDrawingViewer(ui::DrawingViewer viewer);
    // The window of the last drawing shown, while it is open.
    QWidget *viewerWindow() const;

signals:
    // After the outcome lines are on the board and the page is idle again.
    void drawingFinished(bool saved);
    void openingFinished(bool shown);

private:
    void tb_on_cad_thread_start();
    void tb_on_cad_thread_draw_successed_signal(int holes, const QString &savedPath);
    void tb_on_cad_thread_draw_failed_signal(const QString &reason);
    void append(const QString &text);
    void setBusy(bool busy);

    TrayJobReport m_report;
    JobHolder &m_drawing;
    QString m_lastSaved;
    ui::DrawingViewRequest *m_viewing; // a child of this object
};

} // namespace kolmira::tray
