#pragma once
// What the benchmarks of playing share: the clock, the processor time of the program, a pause of
// random length between commands, and a main on the dummy sound driver.

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <random>
#include <sys/resource.h>
#include <thread>

namespace velmora::bench
{

using Clock = std::chrono::steady_clock;

inline double seconds_since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Commands come at any moment of the output's period: a pause of random length between them
// keeps back-to-back iterations from all landing at the same place in it.
inline void random_pause(std::mt19937& random)
{
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 30000));
}

// User and system time of the whole program so far.
inline double cpu_seconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs the benchmarks with the dummy sound driver unless another one is asked for.
inline int run_sound_benchmarks(int argc, char** argv)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace velmora::bench
