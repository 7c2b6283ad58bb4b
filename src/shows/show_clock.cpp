/*
 * Reads milliseconds from the steady clock, so changes to the system time leave due times alone,
 * and blocks the calling thread to sleep.
 */
#include "shows/show_clock.h"

#include <chrono>
#include <thread>

namespace velmora
{

std::int64_t TSteadyShowClock::now_ms() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void TSteadyShowClock::sleep_ms(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace velmora
