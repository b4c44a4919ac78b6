#pragma once
// How a running client learns of a requested state without asking the system
// before every call: "standin-setup --state" writes the value "State" and then
// increments a counter in named shared memory; each server reads the counter
// with one atomic load before a call and reads the registry only when it has
// moved. The memory lives while any process has it open; a client that starts
// later reads the registry when it loads anyway.
#include <windows.h>

#include "com/StandInIds.h"
#include "win32/UniqueHandle.h"

namespace standin::com {

class StateCounter {
public:
    // Opens the counter, creating it at 0 if no process has it; an invalid
    // counter when the system refuses. The state requests' by default.
    explicit StateCounter(const wchar_t* name = kStateCounterName);
    ~StateCounter();
    StateCounter(const StateCounter&) = delete;
    StateCounter& operator=(const StateCounter&) = delete;

    explicit operator bool() const { return value_ != nullptr; }
    LONG Read() const;
    void Increment();

private:
    fw::UniqueHandle mapping_;
    LONG* value_ = nullptr;
};

}  // namespace standin::com
