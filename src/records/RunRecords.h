#pragma once
// The records folder as the listing, "runs show" and --from-run read it:
// headers only for the listing (so a year of big records lists at once),
// a record's rows when one is opened, and the rows to run again.
#include <optional>
#include <vector>

#include "platform/Files.h"
#include "platform/RunPlace.h"
#include "records/RecordRows.h"
#include "records/RunHeader.h"

namespace fw {

// The id that names the newest run.
inline constexpr char16_t kLastRunId[] = u"last";

struct ListedRun {
    RunHeader header;
    RunState shown = RunState::Running;  // with "interrupted" for a run whose process is gone
};

// The listing as CSV, newest first, one line per run (UTF-16 text; the
// console writes it in its own encoding). Columns: Id, Start, End, Action,
// Source, Value, User, Machine, Program, LampsOff, Done, Failed, NotFound,
// NotSubscriber, NotReached, State.
Text RunListingText(const std::vector<ListedRun>& runs);

// Which rows to act on again. All: every row the record names, and for a
// run cut off also the ticked rows it never recorded. Not done: of those,
// every row whose outcome is not Done. Each subscriber once, in run order.
std::vector<RecordRow> RowsToRunAgain(const std::vector<RecordRow>& recorded,
                                      const std::vector<RecordRow>& tickedNotRecorded, bool notDoneOnly);
// The ticked rows the record does not name (by identifier, else alias).
std::vector<RecordRow> TickedNotRecorded(const std::vector<RecordRow>& ticked,
                                         const std::vector<RecordRow>& recorded);

class RunRecords {
public:
    RunRecords(IFiles& files, IRunsFolder& folder, IRunIdentity& identity)
        : files_(files), folder_(folder), identity_(identity) {}

    // Every readable header, newest first; headers that cannot be read are
    // counted in `unreadable`. Raises when the folder cannot be listed (a
    // missing folder lists no runs).
    std::vector<ListedRun> List(size_t* unreadable = nullptr);
    // The run with this id, or the newest for "last"; none when there is no such run.
    std::optional<ListedRun> Find(TextView id);
    // The record's rows and, when its ticked rows' file is still there (a
    // run cut off), those rows. Raises when the record cannot be read.
    struct Rows {
        RecordRead recorded;
        std::vector<RecordRow> tickedNotRecorded;
    };
    Rows Read(const ListedRun& run);
    // The record file's bytes as they stand.
    std::string RecordBytes(const ListedRun& run);
    Text RecordFile(const ListedRun& run);
    Text Folder() { return folder_.Path(); }

private:
    IFiles& files_;
    IRunsFolder& folder_;
    IRunIdentity& identity_;
};

}  // namespace fw
