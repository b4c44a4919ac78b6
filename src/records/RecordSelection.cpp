/*
 * Walks the recorded rows once, in order, and turns each row it reaches into a new grid row or an
 * entry in the CSV report's missed list. FindAgain looks the subscriber up under the directory
 * root, then its call handler is fetched and both are offered to the grid. A failure on one row is
 * reported for that row and the walk goes on. Progress, the stop request and the pacer's yield are
 * handled between rows, and the grid's notices are held for the length of the walk.
 */
#include "records/RecordSelection.h"

#include <optional>

#include "selection/ObjectIdText.h"
#include "selection/OrDefault.h"

namespace fw {
namespace {

// The identifier's conversion writes its failures to a log; finding a row
// again is no run, so they go nowhere and the alias is tried instead.
class NoLog : public ILogSink {
public:
    void WriteLogLine(TextView) override {}
    // Remembered, not written: FindAgain reads the flag to tell a failed conversion from a usable
    // identifier.
    void WriteErrorLine(TextView) override { failed = true; }
    bool failed = false;
};

Subscriber FindAgain(const DirectoryRoot& root, const RecordRow& row, ICodePage& codePage) {
    if (!row.objectId.empty()) {
        NoLog log;
        const Variant id = ObjectIdFromText(row.objectId, codePage, log);
        if (!log.failed) {
            const Subscriber byId(OrDefault([&] { return root.ObjectById(id); }, ObjectRef()));
            if (!byId.IsNone()) return byId;
        }
    }
    if (row.alias.empty()) return Subscriber();
    const SearchResult found(OrDefault(
        [&] { return Invoke(root.Subscribers(), u"FindByAlias", {Variant(row.alias)}).AsObject(); }, ObjectRef()));
    // Only a single hit counts: with two subscribers found for one alias there is no telling which
    // was recorded, so the row is given up as not found.
    if (found.IsNone() || OrDefault([&] { return found.Count(); }, 0) != 1) return Subscriber();
    return Subscriber(OrDefault([&] { return found.First(); }, ObjectRef()));
}

}  // namespace

AddOutcome AddRecordedRows(std::span<const RecordRow> rows, const AddCommandServices& s) {
    AddOutcome outcome;
    CsvReport& report = outcome.csvReport.emplace();
    report.format.encoding = CsvEncoding::Utf8;
    const double started = s.pacer.Clock().MonotonicSeconds();
    const int rowsBefore = s.grid.Model().RowCount();
    s.progress.Begin(WorkKind::Add, static_cast<int64_t>(rows.size()));
    std::optional<SubscriberGrid::NoticesHeld> held(std::in_place, s.grid);  // one repaint at the end
    const DirectoryRoot root(OrDefault([&] { return Invoke(s.session, u"Root").AsObject(); }, ObjectRef()));
    int64_t walked = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const RecordRow& row = rows[i];
        s.pacer.YieldWhenDue();
        s.progress.Step({.done = walked,
                         .total = static_cast<int64_t>(rows.size()),
                         .added = static_cast<int64_t>(outcome.rowsAdded),
                         .item = row.alias});
        if (s.progress.StopRequested()) {
            outcome.stopped = true;
            break;
        }
        // Counted after the stop check, so the row at which a stop is seen is left out: a stop
        // seen at i = 3 ends with 3 done.
        ++walked;
        ++report.linesRead;
        const size_t line = i + 2;
        try {
            const Subscriber found = FindAgain(root, row, s.codePage);
            if (found.IsNone()) {
                report.missed.push_back({line, row.alias, CsvMiss::NotFound});
                continue;
            }
            const CallHandler handler = OrDefault([&] { return found.GetCallHandler(); }, CallHandler());
            if (handler.IsNone()) {
                report.missed.push_back({line, row.alias, CsvMiss::NoCallHandler});
                continue;
            }
            switch (s.grid.AddSubscriberRow(found, handler)) {
                case RowOffer::Added:
                    ++outcome.rowsAdded;
                    ++report.rowsAdded;
                    break;
                case RowOffer::AlreadyInGrid: report.missed.push_back({line, row.alias, CsvMiss::AlreadyInGrid}); break;
                case RowOffer::Refused: report.missed.push_back({line, row.alias, CsvMiss::WrongKind}); break;
            }
        } catch (const std::exception&) {
            report.missed.push_back({line, row.alias, CsvMiss::NotLoaded});
        }
    }
    // The hold ends here rather than at the return, so notices are no longer held when the end of
    // the work is announced.
    held.reset();
    s.progress.End({.kind = WorkKind::Add,
                    .stopped = outcome.stopped,
                    .done = walked,
                    .added = s.grid.Model().RowCount() - rowsBefore,
                    .seconds = s.pacer.Clock().MonotonicSeconds() - started});
    return outcome;
}

}  // namespace fw
