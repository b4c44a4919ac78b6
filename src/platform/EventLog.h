#pragma once
// The Windows Application log, as a scheduled run reports itself to the
// administrators' monitoring: one event a run, under the source "Ferrowind".
#include <cstdint>

#include "platform/Text.h"

namespace fw {

enum class EventLevel { Information, Warning, Error };

// The event ids of the program's message table (res/FerrowindEvents.mc),
// one per level, each message a single insertion: the event's text.
struct EventKind {
    EventLevel level;
    uint32_t id;
};
inline constexpr EventKind kEventKinds[] = {
    {EventLevel::Information, 1000},
    {EventLevel::Warning, 1001},
    {EventLevel::Error, 1002},
};

inline constexpr char16_t kEventSource[] = u"Ferrowind";

class IEventLog {
public:
    virtual ~IEventLog() = default;
    // Never raises: an event that cannot be written is dropped, and the run
    // it tells of is not the worse for it.
    virtual void Write(EventLevel level, TextView text) = 0;
};

}  // namespace fw
