#pragma once
// The two runs over the ticked rows of the grid: the logout run (optionally
// forcing lamps off first) and the resync run. One skeleton: the log framing,
// the progress bar, the row loop, the lookup by identifier with its fallback
// to the alias, the shared error handler and the closing dialogue.
#include <cstdint>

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

// What a run came to, counted over its ticked rows, for each front end to
// tell in its own way.
struct RunSummary {
    bool started = false;   // the log opened and the rows began
    bool stopped = false;   // a stop request ended it before its last row
    int64_t done = 0;       // Done, with or without the lamp forced off
    int64_t failed = 0;     // Failed
    int64_t notFound = 0;   // found by neither identifier nor alias
    int64_t skipped = 0;    // the object found is not a subscriber
    int64_t notReached = 0; // ticked rows after a stop
    int64_t problems = 0;   // the log's "(error)" lines
    int64_t lostLines = 0;  // lines the log could not take
    double seconds = 0;     // from the first row to the end of the rows

    int64_t Unsuccessful() const { return failed + notFound + skipped; }
};

// The Click handlers of cmdLogOutUsers and cmdResyncSubscribers. Never raise.
// A stop requested while a run yields ends it before the next row, never
// inside one row's steps.
RunSummary RunLogout(const RunServices& services);
RunSummary RunResync(const RunServices& services);

}  // namespace fw
