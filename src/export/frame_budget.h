#pragma once
// The time of one frame of the screen (about 16 ms) given to work between two looks at the
// window's events: long runs of small files go fast, while the window still repaints and its
// cancel button still works about as often as the screen changes.

#include <chrono>
#include <functional>

namespace velmora
{

class TFrameBudget
{
  public:
    using TClock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::milliseconds frame{16};

    // The clock is the system's steady clock unless another is given.
    explicit TFrameBudget(TClock clock = {});

    // A new frame begins now.
    void start();
    // The frame's time is over.
    bool used_up() const;

  private:
    TClock clock_;
    std::chrono::steady_clock::time_point start_;
};

} // namespace velmora
