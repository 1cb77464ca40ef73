// SPDX-License-Identifier: GPL-3.0-or-later
// What the condition-diagram page keeps beside its widgets: the output path
// chosen in the last save dialog and the result of the last data check. One
// set per page, written in the GUI thread only. A job that needs the path
// gets a copy when it is started; while a job runs the page is busy, so
// nothing can write the path meanwhile. The jobs themselves are held by the
// page's ConditionJobs.
#pragma once

#include <QString>

namespace kolmira::condition {

struct PageState
{
    // The answer of the last save dialog; empty before the first one and
    // after a cancelled one.
    QString conditiondiagram_path;

    // Whether the last data check found no error. Every reader runs the check
    // itself right before reading, so the initial value is never used.
    bool is_data_right = false;
};

} // namespace kolmira::condition
