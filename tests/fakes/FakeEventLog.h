#pragma once
// The Application log in memory: every event written, in order. Set `fail`
// to make writing raise, as a broken adapter might.
#include <optional>
#include <vector>

#include "platform/AppError.h"
#include "platform/EventLog.h"

namespace fw {

class FakeEventLog : public IEventLog {
public:
    struct Event {
        EventLevel level;
        Text text;
    };
    std::vector<Event> events;
    std::optional<AppError> fail;

    void Write(EventLevel level, TextView text) override {
        if (fail) throw *fail;
        events.push_back({level, Text(text)});
    }
};

}  // namespace fw
