#pragma once
// The program's start-up and shut-down order.

namespace velmora
{
// Runs the program; returns its exit code (fatal errors end the process with 1 themselves).
int run_program(int argc, char** argv);
} // namespace velmora
