// The program's life from launch to exit.
#pragma once

namespace kolmira::app {

// Runs the whole program and answers its exit status.
int run_program();

} // namespace kolmira::app
