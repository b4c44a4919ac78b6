#pragma once
// The question the window asks before a run: how many ticked subscribers the
// run will act on, whether their lamps are forced off, and how many of them
// the filter hides (a run acts on every ticked row, shown or not). The
// console never asks.
#include "localize/StringTable.h"
#include "selection/ShownRows.h"

namespace fw {

enum class RunKind { LogOut, Resync };

// Whether the window asks at all: a run with nothing ticked changes nothing
// on the server and goes on without a question.
inline bool AsksBeforeRun(const GridCounts& counts) { return counts.ticked > 0; }

Text RunQuestion(RunKind kind, const GridCounts& counts, bool lampsOff, StringTable& strings);

}  // namespace fw
