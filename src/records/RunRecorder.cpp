/*
 * Keeps a run's record on disk in step with the run, through calls in the order Begin, Row for
 * each finished row, End. file_ is nonzero only while the record file is open; Fail closes it and
 * sets it to 0, after which Row still marks its ticked row but writes nothing. recorded_ runs
 * parallel to ticked_, and the rows still unmarked at the end are the ones End writes as stopped.
 * Failures of the file work end in Fail, not in the caller.
 */
#include "records/RunRecorder.h"

#include <algorithm>
#include <utility>

#include "core/RunLog.h"
#include "platform/SaveWholeFile.h"
#include "records/RecordRetention.h"

namespace fw {
namespace {

Text VersionOfProgram() {
    return ToDecimal(FERROWIND_VERSION_MAJOR) + u"." + ToDecimal(FERROWIND_VERSION_MINOR) + u"." +
           ToDecimal(FERROWIND_VERSION_REVISION);
}

// The same subscriber: by identifier text where the rows have one, else by
// alias in any letter case.
bool SameSubscriber(const RecordRow& a, const RecordRow& b) {
    // With an identifier on one side only, the rows do not match, even when their aliases do.
    if (!a.objectId.empty() || !b.objectId.empty()) return a.objectId == b.objectId;
    return EqualsNoCase(a.alias, b.alias);
}

}  // namespace

Text RecordPath(const Text& folder, const Text& id) { return folder + u"\\" + id + u".csv"; }
Text HeaderPath(const Text& folder, const Text& id) { return folder + u"\\" + id + u".json"; }
Text TickedRowsPath(const Text& folder, const Text& id) { return folder + u"\\" + id + u".ticked.csv"; }

RunRecorder::RunRecorder(const RecordPlace& place, std::function<void(const Text&)> problem)
    : place_(place), problem_(std::move(problem)) {}

RunRecorder::~RunRecorder() {
    // Still open here means End did not run to close it; the header then keeps its running state
    // and the ticked rows' file stays.
    if (file_ == 0) return;
    try {
        place_.files.Close(file_);
    } catch (const std::exception&) {
    }
}

void RunRecorder::Fail(const Text& what) {
    if (file_ != 0) {
        try {
            place_.files.Close(file_);
        } catch (const std::exception&) {
        }
        file_ = 0;
    }
    if (failed_) return;
    // Set before the listener is called, so it is told once even if it throws.
    failed_ = true;
    if (!problem_) return;
    try {
        problem_(what);
    } catch (const std::exception&) {
    }
}

Text RunRecorder::NewId(const std::vector<Text>& names, const CalendarTime& now) const {
    const Text base = RunIdOf(now);
    auto taken = [&](const Text& id) {
        return std::any_of(names.begin(), names.end(), [&](const Text& name) {
            const std::optional<Text> of = RunIdOfFileName(name);
            return of && EqualsNoCase(*of, id);
        });
    };
    Text id = base;
    // With "20261218-020000" taken, "20261218-020000-2" is tried next, then "-3", until one is
    // free.
    for (int n = 2; taken(id); ++n) id = base + u"-" + ToDecimal(n);
    return id;
}

void RunRecorder::Begin(RunStart start) {
    begun_ = true;
    const CalendarTime now = [&] {
        try {
            return place_.calendar.LocalNow();
        } catch (const std::exception&) {
            return CalendarTime{};
        }
    }();
    header_.start = now;
    header_.version = VersionOfProgram();
    header_.program = start.program;
    header_.commandLine = std::move(start.commandLine);
    header_.task = std::move(start.task);
    header_.action = start.action;
    header_.source = std::move(start.source);
    header_.sourceValue = std::move(start.sourceValue);
    header_.lampsOff = start.lampsOff;
    header_.ticked = static_cast<int64_t>(start.ticked.size());
    ticked_ = std::move(start.ticked);
    recorded_.assign(ticked_.size(), false);
    try {
        // The log's present size is taken as the start of the run's section, so Begin has to come
        // before the run's first log line. No size gives 0; a throw leaves the -1 for unknown.
        header_.logOffset = place_.files.FileSize(kRunLogPath).value_or(0);
        header_.user = place_.identity.UserName();
        header_.machine = place_.identity.MachineName();
        header_.process = place_.identity.ThisProcess();
    } catch (const std::exception&) {
        // Who and where stay empty; the record is still worth writing.
    }
    try {
        folder_ = place_.folder.Prepare();
        std::vector<Text> names = place_.files.ListFolder(folder_);
        for (const Text& name : ExpiredRecordFiles(names, now)) {
            try {
                place_.files.RemoveFile(folder_ + u"\\" + name);
            } catch (const std::exception&) {
                // Left for the next run: a record in use by a reader, say.
            }
        }
        header_.id = NewId(names, now);
        WriteHeader();
        place_.files.WriteAllBytes(TickedRowsPath(folder_, header_.id), RecordFileBytes(ticked_));
        const FileNumber file = place_.files.FreeFile();
        place_.files.OpenAppend(file, RecordPath(folder_, header_.id));
        // Set only once OpenAppend has succeeded, so neither Fail nor the destructor closes a
        // number that was not opened.
        file_ = file;
        place_.files.WriteLine(file_, kUtf8Mark + ToUtf8(RecordHeaderLine()));
    } catch (const std::exception& e) {
        Fail(AsAppError(e).Description());
    }
}

void RunRecorder::WriteHeader() {
    SaveWholeFile(place_.files, HeaderPath(folder_, header_.id), HeaderJson(header_));
}

void RunRecorder::Row(RecordRow row) {
    // Matched to the ticked rows in run order: the run takes them in that
    // order, so the search starts where the last one was found.
    for (size_t i = 0; i < ticked_.size(); ++i) {
        // With 5 ticked rows and the last match at 1, the order is 2, 3, 4, 0, 1. The remainder
        // brings nextTicked_ back to 0 when it equals the size; with no ticked rows the loop is
        // not entered, so nothing is divided by zero.
        const size_t at = (nextTicked_ + i) % ticked_.size();
        // Marked rows are passed over, so a subscriber ticked twice takes two results, one for
        // each row.
        if (!recorded_[at] && SameSubscriber(ticked_[at], row)) {
            recorded_[at] = true;
            nextTicked_ = at + 1;
            break;
        }
    }
    if (file_ == 0) return;
    try {
        row.time = SheetTime(place_.calendar.LocalNow());
        place_.files.WriteLine(file_, ToUtf8(RecordLine(row)));
    } catch (const std::exception& e) {
        Fail(AsAppError(e).Description());
    }
}

void RunRecorder::End(RunState state, const RunCounts& counts, const Text& refusal) {
    if (!begun_) return;
    header_.state = state;
    header_.counts = counts;
    header_.refusal = refusal;
    try {
        header_.end = place_.calendar.LocalNow();
    } catch (const std::exception&) {
    }
    if (file_ != 0) {
        try {
            for (size_t i = 0; i < ticked_.size(); ++i) {
                if (recorded_[i]) continue;
                RecordRow row = ticked_[i];
                row.outcome = Outcome::Stopped;
                place_.files.WriteLine(file_, ToUtf8(RecordLine(row)));
            }
            // file_ is already 0 when Close runs, so if Close throws, Fail does not close the
            // number a second time.
            place_.files.Close(std::exchange(file_, 0));
        } catch (const std::exception& e) {
            Fail(AsAppError(e).Description());
        }
    }
    // Without a folder or an id, Begin failed before the header had a path.
    if (folder_.empty() || header_.id.empty()) return;
    try {
        // Tried even after a failed row write, so the header can still get its end and state. It
        // comes before the removal: if it throws, the ticked rows' file stays.
        WriteHeader();
        // The record now names every ticked row; a run cut off before this
        // point keeps the file, which says what it never reached.
        if (!failed_) place_.files.RemoveFile(TickedRowsPath(folder_, header_.id));
    } catch (const std::exception& e) {
        Fail(AsAppError(e).Description());
    }
}

}  // namespace fw
