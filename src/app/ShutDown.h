#pragma once
#include "core/RunLog.h"
#include "platform/ProcessControl.h"

namespace fw {

// The orderly end: closes the run log (any failure, none open included, is
// ignored), then ends the program at once.
void ShutDown(RunLog& log, IProcessControl& process);

}  // namespace fw
