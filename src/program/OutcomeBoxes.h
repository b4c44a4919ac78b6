#pragma once
// How the window tells what an add or a run came to: the boxes, in the order
// the user has always seen them, made from the outcome the core returned.
#include "localize/StringTable.h"
#include "operations/BulkRun.h"
#include "platform/MessageBoxes.h"
#include "platform/ProcessControl.h"
#include "selection/AddCommand.h"

namespace fw {

// A refused add's reason, then a box for each CSV line that has one of its
// own (an ambiguous alias, a subscriber that did not load).
void ShowAddBoxes(const AddOutcome& outcome, IMessageBoxes& boxes, StringTable& strings);

// A refused run's reason; or the summary, then "View output log now?", and
// on OK the log in Notepad.
void ShowRunOutcome(const RunOutcome& outcome, IMessageBoxes& boxes, StringTable& strings, IProcessControl& process);

}  // namespace fw
