#pragma once
// The two runs over the ticked rows of the grid: the logout run (optionally
// forcing lamps off first) and the resync run. One skeleton: the log framing,
// the progress bar, the row loop, the lookup by identifier with its fallback
// to the alias, the shared error handler and the closing dialogue.
#include "core/RunLog.h"
#include "localize/StringTable.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/LateObject.h"
#include "platform/MessageBoxes.h"
#include "platform/ProcessControl.h"
#include "selection/GridModel.h"

namespace fw {

// The main window as a run sees it.
class IRunView {
public:
    virtual ~IRunView() = default;
    virtual bool ForceLampOffTicked() = 0;  // chkForceLampOff holds 1
    virtual void SetProgressMin(int value) = 0;
    virtual void SetProgressValue(int value) = 0;
    virtual void SetProgressMax(int value) = 0;
    virtual int ProgressValue() = 0;
    virtual void RepaintProgress() = 0;
};

struct RunServices {
    const ObjectRef& session;   // gDirectorySession
    const ObjectRef& notifier;  // gNotifier
    const GridModel& grid;      // read only: a run changes neither rows nor ticks
    IRunView& view;
    RunLog& log;
    IClock& clock;
    ICodePage& codePage;
    IMessageBoxes& boxes;
    StringTable& strings;
    IProcessControl& process;
};

// The Click handlers of cmdLogOutUsers and cmdResyncSubscribers. Never raise.
void RunLogout(const RunServices& services);
void RunResync(const RunServices& services);

}  // namespace fw
