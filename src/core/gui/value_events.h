#pragma once
// How often screen readers hear a control's value change: a playing sound bar's position moves
// five times a second, far more than a reader can speak, so such a control's value changes are
// told at most once a second. Every other event goes on unchanged to the handler that was
// installed before (a test's recorder) or to the desktop's accessibility bridge.

#include <cstdint>
#include <functional>

class QObject;

namespace velmora
{

inline constexpr std::int64_t GLB_value_event_gap_ms = 1000;

// Tells `control`'s value changes at most once a second while it exists. Puts the limit in
// front of the update handler installed now, unless it stands there already.
void GLB_limit_value_events(QObject& control);

// Milliseconds from some fixed moment, never going back; tests give a clock of their own.
using TValueEventClock = std::function<std::int64_t()>;
// The clock the limit goes by; an empty one is the machine's monotonic clock.
void GLB_set_value_event_clock(TValueEventClock clock);

} // namespace velmora
