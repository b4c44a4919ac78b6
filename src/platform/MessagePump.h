#pragma once

namespace fw {

class IMessagePump {
public:
    virtual ~IMessagePump() = default;
    // Lets the window handle every pending message (painting, input).
    virtual void DoEvents() = 0;
};

}  // namespace fw
