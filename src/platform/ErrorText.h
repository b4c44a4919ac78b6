#pragma once
// What an error number is shown with, in every message and log line that
// shows one: the server's description; else the system's text for the
// number; else the program's own short text for the numbers it knows (the
// table in ErrorNumbers.h); else kNoDescription. Never empty.
#include <cstdint>

#include "platform/Text.h"

namespace fw {

class ISystemErrorText {
public:
    virtual ~ISystemErrorText() = default;
    // The system's text for the number, without a trailing line break;
    // empty when the system has none.
    virtual Text For(int32_t number) = 0;
};

Text DescribeError(int32_t number, TextView serverText, ISystemErrorText& system);

}  // namespace fw
