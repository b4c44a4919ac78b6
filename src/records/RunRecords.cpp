#include "records/RunRecords.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "records/RecordRetention.h"
#include "records/RunRecorder.h"
#include "selection/SavedList.h"

namespace fw {
namespace {

// A subscriber's key as the runs find it again: its identifier text, or
// its alias where it has none.
Text KeyOf(const RecordRow& row) { return row.objectId.empty() ? u"a:" + FoldCase(row.alias) : u"i:" + row.objectId; }

bool NewerFirst(const ListedRun& a, const ListedRun& b) {
    const RunHeader &x = a.header, &y = b.header;
    const auto key = [](const RunHeader& h) {
        return std::tuple(h.start.year, h.start.month, h.start.day, h.start.hour, h.start.minute, h.start.second);
    };
    if (key(x) != key(y)) return key(x) > key(y);
    // One second, two runs: "-2" came after the plain id.
    if (x.id.size() != y.id.size()) return x.id.size() > y.id.size();
    return x.id > y.id;
}

}  // namespace

Text RunListingText(const std::vector<ListedRun>& runs) {
    Text out =
        u"Id,Start,End,Action,Source,Value,User,Machine,Program,LampsOff,Done,Failed,NotFound,NotSubscriber,"
        u"NotReached,State\r\n";
    for (const ListedRun& run : runs) {
        const RunHeader& h = run.header;
        out += CsvField(h.id) + u"," + SheetTime(h.start) + u"," + (h.end ? SheetTime(*h.end) : Text()) + u"," +
               ActionWord(h.action) + u"," + CsvField(h.source) + u"," + CsvField(h.sourceValue) + u"," +
               CsvField(h.user) + u"," + CsvField(h.machine) + u"," + ProgramWord(h.program) + u"," +
               (h.lampsOff ? u"Yes" : u"No") + u"," + ToDecimal(h.counts.done) + u"," + ToDecimal(h.counts.failed) +
               u"," + ToDecimal(h.counts.notFound) + u"," + ToDecimal(h.counts.notSubscriber) + u"," +
               ToDecimal(h.counts.notReached) + u"," + StateWord(run.shown) + u"\r\n";
    }
    return out;
}

std::vector<RecordRow> TickedNotRecorded(const std::vector<RecordRow>& ticked,
                                         const std::vector<RecordRow>& recorded) {
    std::unordered_set<Text> seen;
    for (const RecordRow& row : recorded) seen.insert(KeyOf(row));
    std::vector<RecordRow> out;
    for (const RecordRow& row : ticked)
        if (seen.insert(KeyOf(row)).second) out.push_back(row);
    return out;
}

std::vector<RecordRow> RowsToRunAgain(const std::vector<RecordRow>& recorded,
                                      const std::vector<RecordRow>& tickedNotRecorded, bool notDoneOnly) {
    std::unordered_set<Text> seen;
    std::vector<RecordRow> out;
    auto take = [&](const RecordRow& row) {
        if (notDoneOnly && row.outcome == Outcome::Done) return;
        if (seen.insert(KeyOf(row)).second) out.push_back(row);
    };
    // A subscriber recorded twice (a run acted on it, a later line of the
    // same record says otherwise) counts by its last line.
    std::vector<const RecordRow*> last;
    {
        std::unordered_map<Text, size_t> at;
        for (const RecordRow& row : recorded) {
            auto [it, added] = at.try_emplace(KeyOf(row), last.size());
            if (added)
                last.push_back(&row);
            else
                last[it->second] = &row;
        }
    }
    for (const RecordRow* row : last) take(*row);
    for (const RecordRow& row : tickedNotRecorded) take(row);
    return out;
}

std::vector<ListedRun> RunRecords::List(size_t* unreadable) {
    const Text folder = folder_.Path();
    std::vector<Text> names;
    try {
        names = files_.ListFolder(folder);
    } catch (const AppError& e) {
        // No folder yet: no run has written a record.
        if (e.Number() == static_cast<int32_t>(0x80070003U) || e.Number() == static_cast<int32_t>(0x80070002U))
            return {};
        throw;
    }
    std::vector<ListedRun> runs;
    size_t bad = 0;
    for (const Text& name : names) {
        if (!name.ends_with(u".json") || !RunIdOfFileName(name)) continue;
        try {
            ListedRun run;
            run.header = ReadHeaderJson(files_.ReadAllBytes(folder + u"\\" + name));
            run.shown = run.header.state == RunState::Running
                            ? ShownState(run.header, identity_.IsRunning(run.header.process))
                            : run.header.state;
            runs.push_back(std::move(run));
        } catch (const std::exception&) {
            ++bad;
        }
    }
    std::sort(runs.begin(), runs.end(), NewerFirst);
    if (unreadable) *unreadable = bad;
    return runs;
}

std::optional<ListedRun> RunRecords::Find(TextView id) {
    std::vector<ListedRun> runs = List();
    if (EqualsNoCase(id, kLastRunId)) {
        if (runs.empty()) return std::nullopt;
        return runs.front();
    }
    for (ListedRun& run : runs)
        if (EqualsNoCase(run.header.id, id)) return std::move(run);
    return std::nullopt;
}

Text RunRecords::RecordFile(const ListedRun& run) { return RecordPath(folder_.Path(), run.header.id); }

std::string RunRecords::RecordBytes(const ListedRun& run) { return files_.ReadAllBytes(RecordFile(run)); }

RunRecords::Rows RunRecords::Read(const ListedRun& run) {
    Rows rows;
    const Text folder = folder_.Path();
    try {
        rows.recorded = ReadRecordRows(files_.ReadAllBytes(RecordPath(folder, run.header.id)));
    } catch (const AppError& e) {
        // A run killed before its first line holds nothing yet: its ticked rows say it all.
        if (run.shown != RunState::Interrupted) throw;
    }
    if (run.shown == RunState::Interrupted) {
        try {
            const RecordRead ticked = ReadRecordRows(files_.ReadAllBytes(TickedRowsPath(folder, run.header.id)));
            rows.tickedNotRecorded = TickedNotRecorded(ticked.rows, rows.recorded.rows);
        } catch (const std::exception&) {
            // Without it the record alone says what was done.
        }
    }
    return rows;
}

}  // namespace fw
