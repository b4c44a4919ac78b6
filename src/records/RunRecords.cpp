#include "records/RunRecords.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "records/RecordRetention.h"
#include "records/RunRecorder.h"
#include "selection/SavedList.h"

namespace fw {
namespace {

// Subscribers as the runs find them again: by identifier text, or by alias
// (in any case) where a row has none. The keys are views into the rows and
// into the folded aliases kept here, so a row with an identifier costs one
// hash of its identifier and no text built.
class SubscriberKeys {
public:
    explicit SubscriberKeys(size_t expected) { byId_.reserve(expected); }

    // The value kept for the row's subscriber, and whether it was added now
    // (with `value`).
    std::pair<size_t, bool> Add(const RecordRow& row, size_t value) {
        if (!row.objectId.empty()) {
            const auto [it, added] = byId_.try_emplace(TextView(row.objectId), value);
            return {it->second, added};
        }
        folded_.push_back(FoldCase(row.alias));
        const auto [it, added] = byAlias_.try_emplace(TextView(folded_.back()), value);
        if (!added) folded_.pop_back();
        return {it->second, added};
    }

private:
    std::unordered_map<TextView, size_t> byId_, byAlias_;
    std::deque<Text> folded_;  // stays where it is as it grows
};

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
    SubscriberKeys seen(recorded.size() + ticked.size());
    for (const RecordRow& row : recorded) seen.Add(row, 0);
    std::vector<RecordRow> out;
    for (const RecordRow& row : ticked)
        if (seen.Add(row, 0).second) out.push_back(row);
    return out;
}

std::vector<RecordRow> RowsToRunAgain(const std::vector<RecordRow>& recorded,
                                      const std::vector<RecordRow>& tickedNotRecorded, bool notDoneOnly) {
    const auto wanted = [&](const RecordRow& row) { return !notDoneOnly || row.outcome != Outcome::Done; };
    // A subscriber recorded twice (a run acted on it, a later line of the
    // same record says otherwise) counts by its last line.
    SubscriberKeys keys(recorded.size() + tickedNotRecorded.size());
    std::vector<const RecordRow*> last;
    last.reserve(recorded.size());
    for (const RecordRow& row : recorded) {
        const auto [at, added] = keys.Add(row, last.size());
        if (added)
            last.push_back(&row);
        else
            last[at] = &row;
    }
    std::vector<RecordRow> out;
    out.reserve(last.size() + tickedNotRecorded.size());
    std::vector<bool> taken(last.size(), false);
    for (size_t i = 0; i < last.size(); ++i)
        if (wanted(*last[i])) {
            out.push_back(*last[i]);
            taken[i] = true;
        }
    // A ticked row counts unless its subscriber was already taken.
    constexpr size_t kTicked = std::numeric_limits<size_t>::max();
    for (const RecordRow& row : tickedNotRecorded) {
        if (!wanted(row)) continue;
        const auto [at, added] = keys.Add(row, kTicked);
        if (added) {
            out.push_back(row);
        } else if (at != kTicked && !taken[at]) {
            out.push_back(row);
            taken[at] = true;
        }
    }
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
