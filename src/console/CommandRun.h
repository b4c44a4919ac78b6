#pragma once
// The console program's one command: the window's start-up checks, the add
// command's sources and the runs, driven without a window. The console plays
// the window's parts: its start-up host, selection view, grid view, run view
// and the place each row's result goes.
#include <atomic>

#include "console/CommandLine.h"
#include "console/ConsoleBoxes.h"
#include "platform/ComFactory.h"
#include "platform/EventLog.h"
#include "platform/ProcessControl.h"
#include "program/ProgramCore.h"
#include "records/RunRecorder.h"

namespace fw::console {

struct CommandServices {
    ProgramCore& core;  // its message boxes are `boxes`
    IComFactory& com;
    IClock& clock;
    ICodePage& codePage;
    IFiles& files;
    IProcessControl& process;
    IConsole& console;
    ConsoleBoxes& boxes;
    IEventLog& events;
    bool elevated;                  // the process holds an administrator's full rights
    const std::atomic<bool>& stop;  // set by Ctrl+C, honoured between two subscribers
    // Where each logout and resync run leaves its record; none: no records.
    const RecordPlace* records = nullptr;
    Text commandLine{};  // as the process was started, for the record's header
};

// Returns the program's exit code (see ExitCode in console/OutputTable.h).
// Standard output gets data only; every message goes to standard error.
int RunCommand(const Arguments& args, const CommandServices& services);

}  // namespace fw::console
