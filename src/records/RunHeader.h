#pragma once
// A run record's header: who ran what, where, when, on which selection and
// how it ended, as a small JSON file beside the rows. Written when the run
// starts (state "running") and again when it ends; a run whose process was
// killed keeps "running", which the listing shows as "interrupted" once
// that process is gone.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/AppError.h"
#include "platform/RunPlace.h"
#include "platform/Text.h"

namespace fw {

enum class RunState { Running, Finished, Stopped, Refused, Interrupted };
enum class RunProgram { Window, Console };
enum class RunAction { Logout, Resync };

struct RunCounts {
    int64_t done = 0;
    int64_t failed = 0;
    int64_t notFound = 0;
    int64_t notSubscriber = 0;
    int64_t notReached = 0;

    friend bool operator==(const RunCounts&, const RunCounts&) = default;
};

struct RunHeader {
    Text id;  // "20261218-020000", with "-2", "-3"... for a second run in the same second
    Text version;
    Text user;     // DOMAIN\name
    Text machine;
    RunProgram program = RunProgram::Window;
    Text commandLine;  // the console's arguments; empty for the window
    Text task;         // the scheduled task that started the run, when known
    RunAction action = RunAction::Logout;
    Text source;       // the source's option name: all, range, list, cos, switch, csv, run
    Text sourceValue;  // what was chosen: "4100-4199", a name, a path, a run id
    bool lampsOff = false;
    CalendarTime start;
    std::optional<CalendarTime> end;
    int64_t ticked = 0;  // rows the run was to act on
    RunCounts counts;
    RunState state = RunState::Running;
    Text refusal;                  // why a refused run did not start
    int64_t logOffset = -1;        // byte offset in the run log where the run's section starts; -1 unknown
    ProcessMark process;           // the process that wrote the record

    friend bool operator==(const RunHeader&, const RunHeader&) = default;
};

// The state's word as the header and the listing write it.
const char16_t* StateWord(RunState state);
const char16_t* ActionWord(RunAction action);
const char16_t* ProgramWord(RunProgram program);

// "2026-12-18T02:00:00+01:00"
Text IsoTime(const CalendarTime& t);
// "2026-12-18 02:00:00", for spreadsheets
Text SheetTime(const CalendarTime& t);
// "20261218-020000"
Text RunIdOf(const CalendarTime& t);

std::string HeaderJson(const RunHeader& header);
// Raises AppError (kErrInvalidArgument) for text that is not such a header.
RunHeader ReadHeaderJson(std::string_view bytes);

// The state to show: a run still marked running whose process is gone was
// cut off.
RunState ShownState(const RunHeader& header, bool processRunning);

}  // namespace fw
