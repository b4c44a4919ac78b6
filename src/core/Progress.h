#pragma once
// How long work (the add command, the runs) tells where it is: one small
// interface that the window's status area, the console and the tests
// implement. Begin once, Step after each item, End once with what the work
// came to; StopRequested is asked between two items, never inside one.
// Step comes once per subscriber, so an implementation keeps it cheap (it
// shows only what a person can read, a few times a second).
#include <cstdint>

#include "platform/Text.h"

namespace fw {

enum class WorkKind { Add, Logout, Resync };

// Where the work stands after one more item.
struct ProgressStep {
    int64_t done = 0;      // items finished: subscribers walked, ticked rows done
    int64_t total = 0;     // items in all; 0 when the walk cannot tell
    int64_t failures = 0;  // items that failed so far (a run's failed and not found rows)
    int64_t added = 0;     // the add command: rows added so far
    TextView item{};       // the alias worked on; valid during the call only
    int64_t inFlight = 0;  // a run: subscribers between their first and last call at once, when more than one may be
};

// What a piece of long work came to: the status line's summary, the run's
// summary box and the console's exit code and event all read it.
struct WorkSummary {
    WorkKind kind = WorkKind::Add;
    bool started = false;    // a run: the log opened and the rows began
    bool stopped = false;    // a stop request ended it before its last item
    int64_t done = 0;        // a run: rows done (the lamp forced off or not); the add: subscribers walked
    int64_t failed = 0;      // a run: rows that failed
    int64_t notFound = 0;    // a run: rows found by neither identifier nor alias
    int64_t skipped = 0;     // a run: rows whose object is not a subscriber
    int64_t added = 0;       // the add: rows added
    int64_t notReached = 0;  // a run: ticked rows a stop left untouched
    int64_t problems = 0;    // a run: the log's "(error)" lines
    int64_t lostLines = 0;   // a run: lines the log could not take
    double seconds = 0;      // from the first item to the end

    int64_t Unsuccessful() const { return failed + notFound + skipped; }
};

class IProgress {
public:
    virtual ~IProgress() = default;
    // Offers Stop (and clears an earlier request).
    virtual void Begin(WorkKind kind, int64_t total) = 0;
    virtual void Step(const ProgressStep& step) = 0;
    virtual bool StopRequested() = 0;
    // Withdraws Stop; the summary stays shown until the next Begin.
    virtual void End(const WorkSummary& summary) = 0;
};

// For work with nowhere to show its progress: never asked to stop.
class NoProgress : public IProgress {
public:
    void Begin(WorkKind, int64_t) override {}
    void Step(const ProgressStep&) override {}
    bool StopRequested() override { return false; }
    void End(const WorkSummary&) override {}
};

}  // namespace fw
