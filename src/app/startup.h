#pragma once
// The program's start-up and shut-down order.

namespace velmora
{
int run_program(int argc, char** argv);
}
