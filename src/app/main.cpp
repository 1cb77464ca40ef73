// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/program.h"

#include <cstdio>
#include <exception>

// Runs the program and returns its exit code; an exception that escapes is reported on stderr and
// gives 1.
int main()
{
    try {
        return kolmira::app::runProgram();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "Kolmira: unexpected error during start-up: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "Kolmira: unexpected error during start-up\n");
    }
    return 1;
}
