#pragma once
// The two runs over the ticked rows of the grid: the logout run (optionally
// forcing lamps off first) and the resync run. One skeleton: the log framing,
// the progress, the row loop, the lookup by identifier with its fallback to
// the alias and the shared error handler. A run takes its options, reports
// its progress and returns what it came to; it tells the user nothing: each
// front end says the outcome its own way (RunOutcomeText.h).
#include <cstdint>
#include <optional>

#include "core/Progress.h"
#include "core/RunLog.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/LateObject.h"
#include "selection/SubscriberGrid.h"

namespace fw {

// What the user chose for a run, fixed when the question before it is
// answered: a run never looks at the window again.
struct RunOptions {
    bool lampsOff = false;  // chkForceLampOff: the logout run forces each lamp off first
    // Subscribers a run keeps between their first and last call at once
    // (kMinSubscribersInFlight to kMaxSubscribersInFlight; others are taken
    // as the nearest). With one, each subscriber is done before the next
    // begins; with more, a subscriber's waits go to the others.
    int subscribersInFlight = 1;
};

inline constexpr int kMinSubscribersInFlight = 1;
inline constexpr int kMaxSubscribersInFlight = 64;

struct RunServices {
    const ObjectRef& session;   // directorySession
    const ObjectRef& notifier;  // notifier
    const GridModel& grid;      // read only: a run changes neither rows nor ticks
    IRowResults& results;       // each processed row's outcome
    IProgress& progress;        // Begin before the first row (Stop offered from then on), a Step a ticked row, End
    RunLog& log;
    IClock& clock;
    ICodePage& codePage;
};

// Why a run did not start.
enum class RunRefusal {
    NoRows,        // the grid is empty
    LogNotOpened,  // the run log could not be opened: a run would leave no record
};

struct RunOutcome {
    WorkKind kind = WorkKind::Logout;
    WorkSummary summary;  // counted over the ticked rows; started only without a refusal
    std::optional<RunRefusal> refusal{};
    Text logFailure{};  // LogNotOpened: the system's description of the failure
};

// The Click handlers' work of cmdLogOutUsers and cmdResyncSubscribers. Never
// raise. A stop requested while a run yields starts no further row; the rows
// in flight are finished. The options are copied when the run begins. Each
// subscriber's calls keep their order and at least their waits whatever the
// number in flight; its log lines stay together, in grid order, and its
// result is told when it and every row above it are done.
RunOutcome RunLogout(RunOptions options, const RunServices& services);
RunOutcome RunResync(RunOptions options, const RunServices& services);  // the lamp box is not read
RunOutcome RunResync(const RunServices& services);  // one subscriber at a time

}  // namespace fw
