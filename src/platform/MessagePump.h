#pragma once
#include <cstdint>

namespace fw {

class IMessagePump {
public:
    virtual ~IMessagePump() = default;
    // Lets the window handle every pending message (painting, input).
    virtual void DoEvents() = 0;
    // Returns as soon as a message is pending, or after at most the given
    // time: lets a polling wait rest without delaying the window. The
    // default returns at once (a plain busy poll).
    virtual void WaitForMessage(uint32_t /*maxMilliseconds*/) {}
    // Whether the user may be asking for something right now (a mouse button
    // or Esc held down, or pressed since the last look), answered without
    // asking the message queue, so that it is cheap enough to ask before
    // every subscriber of a run. The default cannot tell and says yes.
    virtual bool InputMayBePending() { return true; }
};

}  // namespace fw
