#pragma once
#include "platform/Text.h"

namespace fw {

// Where a routine writes its lines (the run log, in the program). A line
// counts as a problem because it is written as one, never because of what
// its text holds (an alias or a server's description may hold anything).
// A failed write raises AppError.
class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void WriteLogLine(TextView line) = 0;
    virtual void WriteErrorLine(TextView line) = 0;
};

}  // namespace fw
