#pragma once
// Forcing one subscriber's message-waiting lamp off: a notifier logout, two
// device settings written and committed, a resync that queues the lamp-off
// request, and after half a second the request state written again.
#include "core/Directory.h"
#include "core/RunLog.h"

namespace fw {

// Writes its progress to the run log, which must be open; raises nothing.
void TurnLampOffForUser(const Subscriber& subscriber, const ObjectRef& notifier, RunLog& log);

}  // namespace fw
