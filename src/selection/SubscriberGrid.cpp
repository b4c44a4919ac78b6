#include "selection/SubscriberGrid.h"

#include "core/PropertyTags.h"
#include "selection/ObjectIdText.h"
#include "selection/OrDefault.h"

namespace fw {
namespace {

constexpr int16_t kKindRefused = 6;
constexpr int kFirstTextCol = 2;  // columns 0 (row number) and 1 (check box) are not text cells

// A value the directory may fail to give, or give without a value: the
// cell stays empty and the row is still added.
template <class Read>
Text TextOrEmpty(Read read) {
    return OrDefault([&] { return read().AsText(); }, Text());
}

}  // namespace

void SubscriberGrid::WriteCell(int row, TextView key, Text text) {
    try {
        grid_.SetCell(row, grid_.ColIndex(key), std::move(text));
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

    try {
        if (grid_.HoldsSubscriber(objectId, alias)) return RowOffer::AlreadyInGrid;
    } catch (const std::exception&) {
        return RowOffer::Refused;
    }

    int row;
    try {
        row = grid_.AddRow(ToDecimal(grid_.Rows()));
        grid_.SetCurrent(row, grid_.CurrentCol());
        grid_.SetCheckState(row, grid_.ColIndex(u"selected"), kTicked);
    } catch (const std::exception&) {
        return RowOffer::Refused;
    }
    WriteCell(row, u"Alias", alias);
    WriteCell(row, u"DisplayName", displayName);
    WriteCell(row, u"FirstName", firstName);
    WriteCell(row, u"LastName", lastName);
    WriteCell(row, u"Extension", extension);
    WriteCell(row, u"HomeServer", homeServer);
    WriteCell(row, u"COS", cos);
    WriteCell(row, u"ObjectID", objectId);
    return RowOffer::Added;
}

void SubscriberGrid::UpdateGridTotals() {
    const int rows = grid_.Rows();
    const bool any = rows > 1;
    view_.EnableLogOut(any);
    view_.EnableResync(any);
    view_.SetUsersInGrid(any ? ToDecimal(rows - 1) : Text(u"0"));
}

void SubscriberGrid::SetRedraw(bool on) {
    grid_.SetRedraw(on);
    view_.SetRedraw(on);
}

void SubscriberGrid::SetTicks(std::span<const int32_t> rows, int state) {
    const int col = grid_.ColIndex(u"selected");
    for (int32_t r : rows) grid_.SetCheckState(r, col, state);
    if (!rows.empty()) view_.Repaint();
}

std::vector<int32_t> SubscriberGrid::AllRows() const {
    std::vector<int32_t> rows;
    for (int r = 1; r < grid_.Rows(); ++r) rows.push_back(r);
    return rows;
}

void SubscriberGrid::SelectAll(std::span<const int32_t> rows) { SetTicks(rows, kTicked); }

void SubscriberGrid::UnselectAll(std::span<const int32_t> rows) { SetTicks(rows, kUnticked); }

void SubscriberGrid::ClearGrid() {
    grid_.SetRows(1);
    view_.Repaint();
    view_.SetUsersInGrid(u"0");
    view_.EnableResync(false);
    view_.EnableLogOut(false);
    view_.EnableSelectFailed(false);
}

void SubscriberGrid::SelectFailed(std::span<const int32_t> rows) {
    const int col = grid_.ColIndex(u"selected");
    for (int32_t r : rows) grid_.SetCheckState(r, col, IsFailure(grid_.Result(r)) ? kTicked : kUnticked);
    if (!rows.empty()) view_.Repaint();
}

void SubscriberGrid::ClearResults() {
    grid_.ClearResults();
    view_.EnableSelectFailed(false);
    view_.Repaint();
}

void SubscriberGrid::SetResult(int row, RowResult result, Text text) {
    grid_.SetResult(row, result, std::move(text));
    view_.RepaintRow(row);
}

void SubscriberGrid::ResultsComplete() { view_.EnableSelectFailed(grid_.HasResults()); }

void SubscriberGrid::OnClick() {
    const int col = grid_.CurrentCol();
    const int row = grid_.CurrentRow();
    if (col < kFirstTextCol || row == 0) return;
    InvertTick(row);
}

void SubscriberGrid::InvertTick(int row) {
    const int selected = grid_.ColIndex(u"Selected");
    grid_.SetCheckState(row, selected, grid_.CheckState(row, selected) == kTicked ? kUnticked : kTicked);
    view_.RepaintRow(row);
}

bool SubscriberGrid::OnBeforeEdit(int, int col) { return col != grid_.ColIndex(u"Selected"); }

void SubscriberGrid::ToggleByCheckBox(int row) {
    const int selected = grid_.ColIndex(u"Selected");
    if (row < 1 || row >= grid_.Rows() || OnBeforeEdit(row, selected)) return;
    InvertTick(row);
}

void SubscriberGrid::OnTwoArgumentNotification() { grid_.SetCurrent(0, 0); }

}  // namespace fw
