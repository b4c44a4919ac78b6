#pragma once
// The two runs over the ticked rows of the grid: the logout run (optionally
// forcing lamps off first) and the resync run. One skeleton: the log framing,
// the progress bar, the row loop, the lookup by identifier with its fallback
// to the alias, the shared error handler and the closing dialogue.
#include "core/Progress.h"
#include "core/RunLog.h"
#include "localize/StringTable.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/LateObject.h"
#include "platform/MessageBoxes.h"
#include "platform/ProcessControl.h"
#include "selection/SubscriberGrid.h"

namespace fw {

// The main window as a run sees it: the lamp box and where the run's
// progress goes. Begin comes before the first row (Stop offered from then
// on), a Step after each ticked row, End after the last row or the stop,
// before the closing messages.
class IRunView : public IProgress {
public:
    virtual bool ForceLampOffTicked() = 0;  // chkForceLampOff holds 1
};

struct RunServices {
    const ObjectRef& session;   // directorySession
    const ObjectRef& notifier;  // notifier
    const GridModel& grid;      // read only: a run changes neither rows nor ticks
    IRowResults& results;       // each processed row's outcome
    IRunView& view;
    RunLog& log;
    IClock& clock;
    ICodePage& codePage;
    IMessageBoxes& boxes;
    StringTable& strings;
    IProcessControl& process;
};

// The Click handlers of cmdLogOutUsers and cmdResyncSubscribers. Never raise.
// A stop requested while a run yields ends it before the next row, never
// inside one row's steps.
void RunLogout(const RunServices& services);
void RunResync(const RunServices& services);

}  // namespace fw
