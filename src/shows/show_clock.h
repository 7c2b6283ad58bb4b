#pragma once
// The time a show goes by: when its next step is due, and the waits while a spoken name plays.
// Tests give a clock of their own, so that they step a show without waiting for its pauses.

#include <cstdint>

namespace velmora
{

class TShowClock
{
  public:
    virtual ~TShowClock() = default;
    // Milliseconds from some fixed moment; never goes back.
    virtual std::int64_t now_ms() const = 0;
    virtual void sleep_ms(int ms) = 0;
};

// The machine's monotonic clock.
class TSteadyShowClock final : public TShowClock
{
  public:
    std::int64_t now_ms() const override;
    void sleep_ms(int ms) override;
};

} // namespace velmora
