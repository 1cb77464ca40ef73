// SPDX-License-Identifier: GPL-3.0-or-later
// The calling thread's CPU time, for timing work on one thread steadily on a
// busy machine.
#pragma once

#include <ctime>

namespace kolmira::test {

// Milliseconds of CPU time the calling thread has used.
inline double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

} // namespace kolmira::test
