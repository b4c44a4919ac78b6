#pragma once
#include "platform/Text.h"

namespace fw {

// Where a routine reports a problem line (the run log, in the program).
// A failed write raises AppError.
class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void WriteLogLine(TextView line) = 0;
};

}  // namespace fw
