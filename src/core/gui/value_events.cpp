#include "core/gui/value_events.h"

#include <QAccessible>
#include <QObject>
#include <chrono>
#include <map>
#include <optional>

namespace velmora
{

namespace
{

// The limited controls and when each last had a value change told.
std::map<const QObject*, std::optional<std::int64_t>>& limited_controls()
{
    static std::map<const QObject*, std::optional<std::int64_t>> controls;
    return controls;
}

TValueEventClock& value_event_clock()
{
    static TValueEventClock clock;
    return clock;
}

std::int64_t now_ms()
{
    if (value_event_clock())
        return value_event_clock()();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

QAccessible::UpdateHandler previous_handler = nullptr;

void limit_value_events(QAccessibleEvent* event);

void pass_on(QAccessibleEvent* event)
{
    if (previous_handler)
    {
        previous_handler(event);
        return;
    }
    // Without a handler Qt hands the event to the desktop's bridge.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(limit_value_events);
}

// Whether a value change of the control may be told now; a told one starts the next gap.
bool value_change_due(const QObject* control)
{
    const auto found = limited_controls().find(control);
    if (found == limited_controls().end())
        return true;
    const std::int64_t now = now_ms();
    std::optional<std::int64_t>& told = found->second;
    if (told && now - *told < GLB_value_event_gap_ms)
        return false;
    told = now;
    return true;
}

void limit_value_events(QAccessibleEvent* event)
{
    if (event->type() == QAccessible::ValueChanged && !value_change_due(event->object()))
        return;
    pass_on(event);
}

} // namespace

void GLB_limit_value_events(QObject& control)
{
    if (limited_controls().emplace(&control, std::nullopt).second)
        QObject::connect(&control, &QObject::destroyed,
                         [&control] { limited_controls().erase(&control); });
    const QAccessible::UpdateHandler current =
        QAccessible::installUpdateHandler(limit_value_events);
    if (current != limit_value_events)
        previous_handler = current;
}

void GLB_set_value_event_clock(TValueEventClock clock)
{
    value_event_clock() = std::move(clock);
}

} // namespace velmora
