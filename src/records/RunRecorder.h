#pragma once
// Writes one run's record as the run goes: the header when it starts and
// when it ends, each row the moment the run reports it (through the files'
// write-through numbered file, as the run log is written, so a row is on the
// disk before the next subscriber starts), and the rows the run was to act
// on, so a run cut off by a kill still says which rows it never reached.
//
// A record that cannot be written never stops a run (the run log stays the
// authority): the recorder stops writing, and tells its listener once.
#include <functional>
#include <optional>
#include <vector>

#include "platform/Files.h"
#include "platform/RunPlace.h"
#include "records/RecordRows.h"
#include "records/RunHeader.h"

namespace fw {

struct RecordPlace {
    IFiles& files;
    IRunsFolder& folder;
    ICalendarClock& calendar;
    IRunIdentity& identity;
};

// What the front end knows when the run is about to start.
struct RunStart {
    RunProgram program = RunProgram::Window;
    Text commandLine{};
    Text task{};
    RunAction action = RunAction::Logout;
    Text source{};
    Text sourceValue{};
    bool lampsOff = false;
    std::vector<RecordRow> ticked{};  // the rows the run is to act on, in run order
};

// The record's files for a run id, in its folder.
Text RecordPath(const Text& folder, const Text& id);        // <id>.csv
Text HeaderPath(const Text& folder, const Text& id);        // <id>.json
Text TickedRowsPath(const Text& folder, const Text& id);    // <id>.ticked.csv, while the run goes on

class RunRecorder {
public:
    // `problem` hears the first failure's text, once.
    RunRecorder(const RecordPlace& place, std::function<void(const Text&)> problem);
    ~RunRecorder();
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    // Removes expired records, then writes the header ("running"), the
    // ticked rows and the record's header line. Never raises.
    void Begin(RunStart start);
    // One row the run has finished; its time is set here. Never raises.
    void Row(RecordRow row);
    // The end: rows the run never reached are recorded as stopped, the
    // header gets its end, counts and state, and the ticked rows' file goes.
    // Never raises.
    void End(RunState state, const RunCounts& counts, const Text& refusal = Text());

    const Text& Id() const { return header_.id; }
    bool Failed() const { return failed_; }
    // The folder the record went to; empty when it could not be prepared.
    const Text& Folder() const { return folder_; }

private:
    void WriteHeader();
    void Fail(const Text& what);
    Text NewId(const std::vector<Text>& names, const CalendarTime& now) const;

    RecordPlace place_;
    std::function<void(const Text&)> problem_;
    Text folder_;
    RunHeader header_;
    std::vector<RecordRow> ticked_;
    std::vector<bool> recorded_;  // by ticked row, in run order
    size_t nextTicked_ = 0;
    FileNumber file_ = 0;
    bool begun_ = false;
    bool failed_ = false;
};

}  // namespace fw
