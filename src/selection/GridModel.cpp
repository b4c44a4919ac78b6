/*
 * Keeps the grid's rows and two tallies derived from them: the number of ticked rows, and a map
 * from subscriber key to the number of rows holding it. TickedCount and HoldsSubscriber answer
 * from these without walking the rows, so a change to a Selected tick, an ObjectID cell or an
 * alias must go through the methods that adjust them.
 */
#include "selection/GridModel.h"

#include <algorithm>

#include "platform/AppError.h"

namespace fw {
namespace {

// What tells subscribers apart: the identifier text, exactly as its bytes
// give it; without one, the alias in any letter case. The first character
// keeps the two kinds of key apart.
Text SubscriberKey(TextView objectIdText, TextView alias) {
    if (!objectIdText.empty()) return u'#' + Text(objectIdText);
    return u'@' + FoldCase(alias);
}

}  // namespace

Text GridModel::KeyOf(const Row& row) {
    return SubscriberKey(row.cells[kObjectIdCol], row.cells[kAliasCol]);
}

void GridModel::Unindex(const Row& row) {
    const auto it = subscribers_.find(KeyOf(row));
    // Two rows may hold the same subscriber, so the key goes only with the last of them: a count
    // of 2 drops to 1 and stays, 1 drops to 0 and is erased.
    if (it != subscribers_.end() && --it->second == 0) subscribers_.erase(it);
}

void GridModel::SetRowCount(int count) {
    if (count < 0) count = 0;
    if (count < RowCount()) {
        if (count == 0) {
            subscribers_.clear();  // Clear Grid
            ticked_ = 0;
        } else {
            // The rows to be cut off must leave both tallies while their cells and ticks still
            // exist: going from 5 rows to 3 handles rows 4 and 5 before the resize.
            for (int r = count + 1; r <= RowCount(); ++r) {
                Unindex(At(r));
                ticked_ -= At(r).checks[kSelectedCol] == kTicked;
            }
        }
        rows_.resize(static_cast<size_t>(count));
        rows_.shrink_to_fit();
    } else {
        subscribers_[KeyOf(Row())] += count - RowCount();  // new rows hold empty cells
        rows_.resize(static_cast<size_t>(count));
    }
}

void GridModel::CheckCell(int row, int col) const {
    if (row < 1 || row > RowCount() || col < 0 || col >= kGridColumnCount) throw AppError(kErrInvalidPropertyIndex);
}

const Text& GridModel::Cell(int row, int col) const {
    CheckCell(row, col);
    return At(row).cells[static_cast<size_t>(col)];
}

void GridModel::SetCell(int row, int col, Text text) {
    CheckCell(row, col);
    Row& r = At(row);
    const bool keyed = col == kObjectIdCol || col == kAliasCol;
    // The old key is worked out from the cells, so it has to be taken out before the text is
    // replaced; afterwards it could not be found.
    if (keyed) Unindex(r);
    r.cells[static_cast<size_t>(col)] = std::move(text);
    if (keyed) ++subscribers_[KeyOf(r)];
}

int GridModel::CheckState(int row, int col) const {
    CheckCell(row, col);
    return At(row).checks[static_cast<size_t>(col)];
}

void GridModel::SetCheckState(int row, int col, int state) {
    CheckCell(row, col);
    if (state < 0 || state > 255) throw AppError(kErrInvalidPropertyValue);
    uint8_t& check = At(row).checks[static_cast<size_t>(col)];
    // Adds 1 for a new tick, takes 1 off for a removed one and adds 0 otherwise; the old state is
    // needed, so this comes before the assignment.
    if (col == kSelectedCol) ticked_ += (state == kTicked) - (check == kTicked);
    check = static_cast<uint8_t>(state);
}

int GridModel::TickedFrom(int row) const {
    int n = 0;
    for (int r = std::max(row, 1); r <= RowCount(); ++r) n += At(r).checks[kSelectedCol] == kTicked;
    return n;
}

int GridModel::AddRow(Text firstCell) {
    rows_.emplace_back();
    rows_.back().cells[0] = std::move(firstCell);
    // A new row has no identifier or alias yet, so it is counted under the bare '@' key until
    // SetCell fills one in.
    ++subscribers_[KeyOf(rows_.back())];
    return RowCount();
}

bool GridModel::HoldsSubscriber(TextView objectIdText, TextView alias) const {
    return subscribers_.contains(SubscriberKey(objectIdText, alias));
}

RowResult GridModel::Result(int row) const {
    CheckCell(row, 0);
    return At(row).result;
}

const ResultDetail& GridModel::Detail(int row) const {
    CheckCell(row, 0);
    return At(row).detail;
}

void GridModel::SetResult(int row, RowResult result, ResultDetail detail) {
    CheckCell(row, 0);
    Row& r = At(row);
    r.result = result;
    r.detail = std::move(detail);
}

void GridModel::ClearResults() {
    for (Row& r : rows_) {
        r.result = RowResult::None;
        r.detail = {};
    }
}

bool GridModel::HasResults() const {
    for (const Row& r : rows_)
        if (r.result != RowResult::None) return true;
    return false;
}

}  // namespace fw
