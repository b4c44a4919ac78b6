/*
 * Turns requests to add, tick, clear, sort and filter rows into changes of the grid's state and
 * tells one listener what was touched. A change goes to model_ first, then to shown_ where the
 * shown set depends on it, and last to Tell. Added or removed rows reach shown_ inside Tell, while
 * ticks set in bulk and a finished run's results need a Refilter before it. While held_ is above
 * zero Tell only gathers, and the last Release sends the gathered notices as one.
 */
#include "selection/SubscriberGrid.h"

#include <utility>

#include "core/PropertyTags.h"
#include "selection/ObjectIdText.h"
#include "selection/OrDefault.h"
#include "selection/ResultText.h"

namespace fw {
namespace {

constexpr int16_t kKindRefused = 6;

// A value the directory may fail to give, or give without a value: the
// cell stays empty and the row is still added.
template <class Read>
Text TextOrEmpty(Read read) {
    return OrDefault([&] { return read().AsText(); }, Text());
}

// Two changes as one: a single row only while both name the same one.
GridChanged Merged(const GridChanged& a, const GridChanged& b) {
    // An empty notice has row 0, so merging it with a tick on row 5 would lose the 5. After that,
    // 5 with 5 stays 5, and 5 with 7 gives 0.
    if (!a.Any()) return b;
    return {.rows = a.rows || b.rows,
            .ticks = a.ticks || b.ticks,
            .results = a.results || b.results,
            .shown = a.shown || b.shown,
            .row = a.row == b.row ? a.row : 0};
}

}  // namespace

// shown_ keeps a reference to model_ and its callback captures this, so model_ must stay declared
// before shown_ and the object must not be copied.
SubscriberGrid::SubscriberGrid(const ICollation& collation, StringTable& strings, GridModel rows)
    : strings_(strings),
      model_(std::move(rows)),
      shown_(model_, collation, [this](int row) { return ResultTextOf(row); }) {
    // Takes in the rows handed over; without it they would stay out of the list until a later call
    // followed the model.
    shown_.Follow();
}

Text SubscriberGrid::ResultTextOf(int row) const {
    return ResultText(model_.Result(row), model_.Detail(row), strings_);
}

Text SubscriberGrid::CellText(int row, int col) const {
    return col == kResultCol ? ResultTextOf(row) : model_.Cell(row, col);
}

void SubscriberGrid::Tell(const GridChanged& change) {
    if (held_ > 0) {
        pending_ = Merged(pending_, change);
        return;
    }
    // Follow comes before the listener is called, so that a repaint already finds the new rows
    // placed and filtered.
    if (change.rows) shown_.Follow();
    if (listener_) listener_->OnGridChanged(change);
}

void SubscriberGrid::Release() {
    if (--held_ > 0 || !pending_.Any()) return;
    // held_ is already 0 here, so Tell sends instead of gathering again. The exchange empties
    // pending_ first, so notices gathered later start afresh.
    Tell(std::exchange(pending_, GridChanged{}));
}

void SubscriberGrid::WriteCell(int row, int col, Text text) {
    try {
        model_.SetCell(row, col, std::move(text));
    } catch (const std::exception&) {
        // The cell stays empty; the next one is written.
    }
}

RowOffer SubscriberGrid::AddSubscriberRow(const Subscriber& subscriber, const CallHandler& callHandler,
                                          std::optional<int16_t> kind) {
    try {
        if (!kind) kind = subscriber.Get(tag::SubscriberKind).AsInt16();
        if (*kind == kKindRefused) return RowOffer::Refused;
    } catch (const std::exception&) {
        return RowOffer::Refused;  // a kind that cannot be read refuses the subscriber
    }

    const Text alias = TextOrEmpty([&] { return subscriber.Get(tag::Alias); });
    const Text firstName = TextOrEmpty([&] { return subscriber.Get(tag::FirstName); });
    const Text lastName = TextOrEmpty([&] { return subscriber.Get(tag::LastName); });
    const Text displayName = TextOrEmpty([&] { return subscriber.Get(tag::DisplayName); });
    const Text extension = TextOrEmpty([&] { return callHandler.Get(tag::Extension); });
    const Text homeServer = TextOrEmpty([&] { return subscriber.Get(tag::HomeServer); });
    Text cos;
    try {
        const ClassOfService c = subscriber.GetClassOfService();
        if (!c.IsNone()) cos = TextOrEmpty([&] { return c.Get(tag::CosDisplayName); });
    } catch (const std::exception&) {
    }
    Text objectId;
    try {
        objectId = ObjectIdToText(subscriber.Get(tag::ObjectId));
    } catch (const std::exception&) {
    }

    // The check runs before a row is added, so a duplicate leaves no row behind. If the check
    // itself fails, the subscriber is refused, as it may already be listed.
    try {
        if (model_.HoldsSubscriber(objectId, alias)) return RowOffer::AlreadyInGrid;
    } catch (const std::exception&) {
        return RowOffer::Refused;
    }

    int row;
    try {
        row = model_.AddRow(ToDecimal(model_.RowCount() + 1));
        model_.SetCheckState(row, kSelectedCol, kTicked);
    } catch (const std::exception&) {
        return RowOffer::Refused;
    }
    WriteCell(row, kAliasCol, alias);
    WriteCell(row, kDisplayNameCol, displayName);
    WriteCell(row, kFirstNameCol, firstName);
    WriteCell(row, kLastNameCol, lastName);
    WriteCell(row, kExtensionCol, extension);
    WriteCell(row, kHomeServerCol, homeServer);
    WriteCell(row, kCosCol, cos);
    WriteCell(row, kObjectIdCol, objectId);
    // Told only after the cells are written: outside a hold this sorts and filters the new row by
    // their texts at once.
    Tell({.rows = true, .ticks = true});
    return RowOffer::Added;
}

int SubscriberGrid::AddRow(const Text& alias, const Text& objectIdText, bool ticked) {
    const int row = model_.AddRow(ToDecimal(model_.RowCount() + 1));
    model_.SetCheckState(row, kSelectedCol, ticked ? kTicked : kUnticked);
    model_.SetCell(row, kAliasCol, alias);
    model_.SetCell(row, kObjectIdCol, objectIdText);
    Tell({.rows = true, .ticks = true});
    return row;
}

void SubscriberGrid::SetTick(int row, bool ticked) {
    if (row < 1 || row > model_.RowCount()) return;
    model_.SetCheckState(row, kSelectedCol, ticked ? kTicked : kUnticked);
    Tell({.ticks = true, .row = row});
}

void SubscriberGrid::SetTicks(std::span<const int32_t> rows, int state) {
    // `rows` may view the shown rows themselves, which Refilter replaces, so the loop must finish
    // before it.
    for (int32_t r : rows) model_.SetCheckState(r, kSelectedCol, state);
    if (rows.empty()) return;
    shown_.Refilter();  // "Show ticked" follows
    Tell({.ticks = true, .shown = true});
}

std::vector<int32_t> SubscriberGrid::AllRows() const {
    std::vector<int32_t> rows;
    for (int r = 1; r <= model_.RowCount(); ++r) rows.push_back(r);
    return rows;
}

void SubscriberGrid::SelectAll(std::span<const int32_t> rows) { SetTicks(rows, kTicked); }

void SubscriberGrid::UnselectAll(std::span<const int32_t> rows) { SetTicks(rows, kUnticked); }

void SubscriberGrid::ClearGrid() {
    model_.SetRowCount(0);
    Tell({.rows = true, .ticks = true, .results = true, .shown = true});
}

void SubscriberGrid::SelectFailed(std::span<const int32_t> rows) {
    // Rows not given keep their ticks: given 1 to 3 with only 2 failed, 1 and 3 are unticked and a
    // ticked row 9 stays ticked.
    for (int32_t r : rows) model_.SetCheckState(r, kSelectedCol, IsFailure(model_.Result(r)) ? kTicked : kUnticked);
    if (rows.empty()) return;
    shown_.Refilter();
    Tell({.ticks = true, .shown = true});
}

void SubscriberGrid::ClearResults() {
    // Nothing to clear, nothing to repaint: a run's start need not cost the
    // window a paint of the whole list.
    if (!model_.HasResults()) return;
    model_.ClearResults();
    Tell({.results = true});
}

// Does not refilter, which would go through the rows once for each result; ResultsComplete does it
// once at the end.
void SubscriberGrid::SetResult(int row, RowResult result, ResultDetail detail) {
    model_.SetResult(row, result, std::move(detail));
    Tell({.results = true, .row = row});
}

void SubscriberGrid::ResultsComplete() {
    shown_.Refilter();  // "Show failed" follows the run's results
    Tell({.results = true, .shown = true});
}

void SubscriberGrid::ClickCell(int row, int col) {
    // The range tests come before the lookup, so a column past the end never indexes kGridColumns.
    if (col <= kRowNumberCol || col >= kGridColumnCount || kGridColumns[static_cast<size_t>(col)].checkBox) return;
    ToggleRow(row);
}

// State 1 becomes 0, any other 1.
void SubscriberGrid::ToggleRow(int row) {
    // ModelRow gives 0 for a line outside the list, and such a request ends here.
    if (row < 1 || row > model_.RowCount()) return;
    model_.SetCheckState(row, kSelectedCol, model_.Ticked(row) ? kUnticked : kTicked);
    Tell({.ticks = true, .row = row});
}

void SubscriberGrid::SortBy(int col) {
    shown_.SortBy(col);
    Tell({.shown = true});
}

void SubscriberGrid::SetSort(int col, bool descending) {
    shown_.SetSort(col, descending);
    Tell({.shown = true});
}

void SubscriberGrid::SetFilter(RowFilter filter) {
    // Ticks are left alone: with 10 rows ticked and 4 of them passing, Counts reports 6 as
    // tickedNotShown.
    shown_.SetFilter(std::move(filter));
    Tell({.shown = true});
}

}  // namespace fw
