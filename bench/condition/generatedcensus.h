// SPDX-License-Identifier: GPL-3.0-or-later
// The census of the generated columns (bench_condition_job --generated).
#pragma once

#include <QStringList>

// Runs in the working folder that holds the template; args are the options
// after "--generated". Answers the exit code.
int runGeneratedCensus(const QStringList &args);
