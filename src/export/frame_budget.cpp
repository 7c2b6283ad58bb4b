/*
 * Measures the time since the last start(), which the constructor calls for the first frame.
 */
#include "export/frame_budget.h"

namespace velmora
{

TFrameBudget::TFrameBudget(TClock clock)
    : clock_(clock ? std::move(clock) : TClock([] { return std::chrono::steady_clock::now(); }))
{
    start();
}

void TFrameBudget::start()
{
    start_ = clock_();
}

bool TFrameBudget::used_up() const
{
    // Exactly 16 ms already counts as over.
    return clock_() - start_ >= frame;
}

} // namespace velmora
