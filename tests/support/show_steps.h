#pragma once
// What the tests of the timed shows share: a clock that moves only when the show waits or the
// test says so, and the steps of a show as the tests compare them.

#include "playlists/show_clock.h"

#include <chrono>
#include <cstdint>
#include <ostream>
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

// Sound files play at least a second (shorter ones are refused by the players).
inline constexpr int sound_length = 1100;
inline constexpr int name_length = 250;

} // namespace velmora::test
