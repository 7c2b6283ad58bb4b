#pragma once
// What the benchmarks of the program's windows share: an offscreen application whose message
// boxes answer at once with their default button.

#include "platform/messages.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>

namespace velmora::bench
{

class TQuietMessages final : public TMessages
{
  public:
    int show(const std::string&, const std::string&, int flags) override
    {
        return mb::default_answer(flags);
    }
};

// The main of a benchmark program with windows.
inline int run_gui_benchmarks(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    TQuietMessages quiet;
    GLB_set_messages(&quiet);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace velmora::bench
