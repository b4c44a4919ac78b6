#pragma once
// Counts the yields; `onDoEvents` can stand for what the window would do
// while a run yields (a click, for example). `inputPending`, when
// set, answers InputMayBePending (no input otherwise).
#include <functional>

#include "platform/MessagePump.h"

namespace fw {

class FakeMessagePump : public IMessagePump {
public:
    int doEventsCalls = 0;
    int waitCalls = 0;
    std::function<void()> onDoEvents;
    std::function<bool()> inputPending;

    void DoEvents() override {
        ++doEventsCalls;
        if (onDoEvents) onDoEvents();
    }
    void WaitForMessage(uint32_t) override { ++waitCalls; }
    bool InputMayBePending() override { return inputPending && inputPending(); }
};

}  // namespace fw
