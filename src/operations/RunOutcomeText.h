#pragma once
// What a run came to, in words of the current language: the summary the
// window shows in a box and the console writes to standard error, and the
// reason a run did not start.
#include "localize/StringTable.h"
#include "operations/BulkRun.h"

namespace fw {

// "N users logged out ... errors", with the lines the log could not take.
Text RunSummaryText(const RunOutcome& outcome, StringTable& strings);
// The reason a refused run did not start; empty for a run that started.
Text RunRefusalText(const RunOutcome& outcome, StringTable& strings);

}  // namespace fw
