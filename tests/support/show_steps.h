#pragma once
// What the tests of the timed shows share: a clock that moves only when the show waits or the
// test says so, and the steps of a show as the tests compare them.

#include "data/media_paths.h"
#include "shows/show_clock.h"
#include "shows/show_runner.h"
#include "writers/sound_writers.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>

namespace velmora::test
{

// Time moves when the show waits (spoken names) and when the test says so.
class TestShowClock final : public TShowClock
{
  public:
    std::int64_t now_ms() const override { return now; }
    void sleep_ms(int ms) override
    {
        now += ms;
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    std::int64_t now = 1000;
};

// A step as the tests compare them: the state it ran in, the next state and its pause.
struct Step
{
    int tag;
    int next_tag;
    int interval;
    friend bool operator==(const Step&, const Step&) = default;
};
inline void PrintTo(const Step& s, std::ostream* os)
{
    *os << "{" << s.tag << "->" << s.next_tag << ", " << s.interval << "}";
}

// The step of a show as the tests compare it; a stopped timer gives 0 and 0.
inline Step step_of(const TShowStep& step)
{
    return {step.tag, step.next.enabled ? step.next.tag : 0,
            step.next.enabled ? step.next.interval : 0};
}

// Sound files play at least a second (shorter ones are refused by the players).
inline constexpr int sound_length = 1100;
inline constexpr int name_length = 250;

// The species' spoken name, a short tone, below the collection's folder base (ends in "/").
// False when it could not be written.
inline bool write_spoken_name(const std::string& base, const Tspecies& species)
{
    const std::string name = base + spoken_name_relative_path(&species);
    std::filesystem::create_directories(std::filesystem::path(name).parent_path());
    return writers::write_sound_file_of_kind(name, 0, writers::synthesise_tone(660, name_length));
}

} // namespace velmora::test
