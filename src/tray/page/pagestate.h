// SPDX-License-Identifier: GPL-3.0-or-later
// What the tray page keeps beside its widgets: the drawing path chosen in the
// last save dialog, the result of the last data check, the places of its two
// worker jobs and its log channel. One set per page, written in the GUI
// thread only; a job that needs the path is handed a copy when it starts, and
// while a job runs the page is busy, so nothing can change the path meanwhile.
#pragma once

#include "common/jobholder.h"
#include "common/log.h"

#include <QString>

namespace kolmira::tray {

inline const QString tray_logger_name = QStringLiteral("module_tb");

struct TrayPageState
{
    // The answer of the last save dialog; empty before the first one and
    // after a cancelled one.
    QString taban_path;

    // Whether the last data check found nothing. Every reader runs the check
    // itself right before reading, so the initial value decides nothing.
    bool tb_is_data_right = false;

    // The drawing job and the job that opens a saved drawing.
    JobHolder tb_cad_thread;
    JobHolder opendrawpic;

    // The page's log channel; its records go to the program's main log.
    const log::Logger &logger = log::logger(tray_logger_name);
};

} // namespace kolmira::tray
