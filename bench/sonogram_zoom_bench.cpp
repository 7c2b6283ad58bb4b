// The sonogram window's zoom step on a 5-minute recording: the picture of the visible stretch
// (1000 x 400 pixels, 0-11 kHz) drawn again from the sonogram and its halvings in memory, no new
// FFT (aim: at most 16 ms a step). The argument: columns a pixel after the step (the widest fits
// the whole recording).

#include "sonogram/gui/sonogram_picture.h"

#include <benchmark/benchmark.h>
#include <cstdint>

namespace velmora
{
namespace
{

// Five minutes of columns with a sweep, so the levels are not all alike.
const TSonogram& five_minutes()
{
    static const TSonogram sonogram = []
    {
        TSonogram s;
        const TSonogramParams params;
        s.bins = params.bins();
        s.seconds_per_column = static_cast<double>(params.hop_samples()) / SON_sample_rate;
        s.hz_per_bin = static_cast<double>(SON_sample_rate) / params.fft_size;
        s.columns = static_cast<int>(300 / s.seconds_per_column);
        s.decodable_columns = s.columns;
        s.levels.resize(static_cast<std::size_t>(s.columns) * s.bins);
        for (int c = 0; c < s.columns; ++c)
            for (int b = 0; b < s.bins; ++b)
                s.levels[static_cast<std::size_t>(c) * s.bins + b] =
                    static_cast<std::uint8_t>((b == (c / 7) % 120 ? 240 : 40) + (c + b) % 13);
        return s;
    }();
    return sonogram;
}

void BM_ZoomStepOf5Minutes(benchmark::State& state)
{
    const TSonogram& sonogram = five_minutes();
    static const TSonogramLevels levels(std::shared_ptr<const TSonogram>(&sonogram, [](auto*) {}));
    const QSize size(1000, 400);
    const double widest = static_cast<double>(sonogram.columns) / size.width();
    TSonogramStretch stretch;
    stretch.columns_per_pixel = widest / static_cast<double>(state.range(0));
    stretch.first_column = sonogram.columns / 3.0;
    stretch.high_hz = 11000;
    const QVector<QRgb> colours = SONV_colour_table(TSonogramViewSettings{});
    if (state.range(0) == 1)
        stretch.first_column = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(levels.picture(stretch, size, colours));
    state.counters["columns_per_pixel"] = stretch.columns_per_pixel;
}
BENCHMARK(BM_ZoomStepOf5Minutes)
    ->Unit(benchmark::kMillisecond)
    ->ArgName("zoomed_by")
    ->Arg(1)
    ->Arg(2)
    ->Arg(16)
    ->Arg(1024);

} // namespace
} // namespace velmora

BENCHMARK_MAIN();
