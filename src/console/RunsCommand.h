#pragma once
// `FerrowindCmd runs [--last N]` and `runs show ID`: the run records as CSV
// on standard output, without the server (no start-up checks).
#include "console/CommandLine.h"
#include "console/ConsoleBoxes.h"
#include "records/RunRecords.h"

namespace fw::console {

// The exit code: 0 listed or shown, 2 when the folder or the record cannot
// be read or no run has that id (the reason on standard error).
int RunsCommand(const Arguments& args, RunRecords& records, IConsole& console);

// The record's rows to act on for --from-run, or the reason on standard
// error (then none).
std::optional<std::vector<RecordRow>> RowsFromRun(const SourceArgument& source, RunRecords& records,
                                                  IConsole& console);

}  // namespace fw::console
