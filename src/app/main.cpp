/*
 * Passes the process arguments to run_program and returns its exit code.
 */
#include "app/startup.h"

int main(int argc, char** argv)
{
    return velmora::run_program(argc, argv);
}
