#pragma once
// The subscriber grid's rows as data: one row a subscriber, numbered from 1
// in the order added (0 names no row), each with its cells, its ticks and
// the last run's result. It holds no header and nothing of a view: the
// headers come from the column table, and what is shown is the grid owner's
// (SubscriberGrid) and the list view's.
#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/Text.h"
#include "selection/GridColumns.h"

namespace fw {

// The outcome a run recorded for a row; None until a run processed it.
enum class RowResult : uint8_t { None, Done, DoneLampOff, NotFound, NotSubscriber, Failed };

inline constexpr bool IsFailure(RowResult r) {
    return r == RowResult::NotFound || r == RowResult::NotSubscriber || r == RowResult::Failed;
}

// What a failed row's Result tells besides its kind: the failing call's
// error number and description, or the run log's problem line (no number).
// The description is the server's own and is never translated.
struct ResultDetail {
    std::optional<int32_t> number{};
    Text description{};
    bool operator==(const ResultDetail&) const = default;
};

// Check states of a check-box cell.
inline constexpr int kUnticked = 0;
inline constexpr int kTicked = 1;

class GridModel {
public:
    // Data rows; row numbers run from 1 to RowCount().
    int RowCount() const { return static_cast<int>(rows_.size()); }
    // Keeps the first `count` rows (never fewer than none).
    void SetRowCount(int count);
    static constexpr int Cols() { return kGridColumnCount; }

    const Text& Cell(int row, int col) const;
    void SetCell(int row, int col, Text text);
    int CheckState(int row, int col) const;
    void SetCheckState(int row, int col, int state);
    bool Ticked(int row) const { return CheckState(row, kSelectedCol) == kTicked; }
    // Rows whose Selected box is ticked, kept as ticks change.
    int TickedCount() const { return ticked_; }
    // Ticked rows from `row` to the last.
    int TickedFrom(int row) const;

    // Appends a row whose first cell holds text; returns its number.
    int AddRow(Text firstCell);

    // True when some row holds this subscriber: its ObjectID cell equals the
    // identifier text exactly (code unit for code unit); for a subscriber
    // without identifier text, its ObjectID cell is empty and its alias is
    // the same in any letter case. Costs the same however many rows.
    bool HoldsSubscriber(TextView objectIdText, TextView alias) const;

    // The run's outcome for a row, as a kind and its detail; the words are
    // made where they are shown (ResultText).
    RowResult Result(int row) const;
    const ResultDetail& Detail(int row) const;
    void SetResult(int row, RowResult result, ResultDetail detail = {});
    // Every row back to no result.
    void ClearResults();
    bool HasResults() const;

private:
    struct Row {
        std::array<Text, kGridColumnCount> cells;
        std::array<uint8_t, kGridColumnCount> checks{};
        RowResult result = RowResult::None;
        ResultDetail detail;
    };
    void CheckCell(int row, int col) const;
    Row& At(int row) { return rows_[static_cast<size_t>(row - 1)]; }
    const Row& At(int row) const { return rows_[static_cast<size_t>(row - 1)]; }
    static Text KeyOf(const Row& row);
    void Unindex(const Row& row);

    std::vector<Row> rows_;
    int ticked_ = 0;
    // Every row's subscriber key (see HoldsSubscriber), with how many rows hold each.
    std::unordered_map<Text, int> subscribers_;
};

}  // namespace fw
