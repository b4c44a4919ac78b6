#pragma once
// Counts the yields; `onDoEvents` can stand for what the window would do
// while a run yields (a click, for example).
#include <functional>

#include "platform/MessagePump.h"

namespace fw {

class FakeMessagePump : public IMessagePump {
public:
    int doEventsCalls = 0;
    int waitCalls = 0;
    std::function<void()> onDoEvents;

    void DoEvents() override {
        ++doEventsCalls;
        if (onDoEvents) onDoEvents();
    }
    void WaitForMessage(uint32_t) override { ++waitCalls; }
};

}  // namespace fw
