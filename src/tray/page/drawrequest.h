// SPDX-License-Identifier: GPL-3.0-or-later
// The tray page's two requests: "绘制cad" (busy at the click, the data check,
// the save dialog, then the drawing job) and "查看结果" (the last tray drawing
// saved, in the engine's viewer). Each handler takes the page's form and
// state; the jobs themselves are the page's TrayJobs.
#pragma once

#include "UI/dialogs.h"

#include <QString>

namespace Ui {
class MAIN_DRAW_TB;
}

namespace kolmira::tray {

class TrayJobs;
class tbMainWindow;
struct TrayPageState;

// The save dialog of the tray layout.
inline const QString saveDialogCaption = QStringLiteral("选择文件保存位置");
inline const QString saveDialogFileName = QStringLiteral("塔板布置图.dxf");
inline const QString saveDialogFilter = QStringLiteral("图形文件 (*.dxf)");

// The save dialog; its answer (empty when cancelled) replaces the path.
void tb_choose_savepath(Ui::MAIN_DRAW_TB &ui, TrayPageState &state,
                        const ui::SaveFileDialog &dialog);

// The check before a drawing: answers yes only when the data are right and a
// path has been chosen, writing the board lines of each outcome.
bool tb_check_before_draw(Ui::MAIN_DRAW_TB &ui, TrayPageState &state,
                          const ui::SaveFileDialog &dialog);

// Reads the form into the job records and starts the drawing on the chosen
// path and sheet; answers whether a job started. A field that cannot be read
// ends the request with its reason on the board and in the log.
bool tb_start_cad_thread(Ui::MAIN_DRAW_TB &ui, const TrayPageState &state, TrayJobs &jobs);

// "绘制cad": busy from the click; idle again at once unless a job started,
// whose outcome then ends the busy state. An unexpected error ends the
// request with its reason on the board and in the log.
void tb_pushbutton_draw_on_clicked(Ui::MAIN_DRAW_TB &ui, TrayPageState &state,
                                   const ui::SaveFileDialog &dialog, TrayJobs &jobs);

// "查看结果": opens the last tray drawing saved since the program started.
void tb_pushbutton_opendrawpic_on_clicked(TrayJobs &jobs);

// Gives the page its jobs, once (a second call answers the first): the draw
// and view hooks then run the two requests, which report on the page.
TrayJobs *installTrayJobs(tbMainWindow &page);

} // namespace kolmira::tray
