#include "selection/GridModel.h"

#include "platform/AppError.h"

namespace fw {
namespace {

constexpr int kObjectIdCol = GridColumnOf(u"objectid");
constexpr int kAliasCol = GridColumnOf(u"alias");
constexpr int kResultCol = GridColumnOf(u"result");
static_assert(kObjectIdCol >= 0 && kAliasCol >= 0 && kResultCol >= 0);

// What tells subscribers apart: the identifier text, exactly as its bytes
// give it; without one, the alias in any letter case. The first character
// keeps the two kinds of key apart.
Text SubscriberKey(TextView objectIdText, TextView alias) {
    if (!objectIdText.empty()) return u'#' + Text(objectIdText);
    return u'@' + FoldCase(alias);
}

}  // namespace

GridModel::GridModel() : rows_(1) {
    for (int c = 0; c < kGridColumnCount; ++c) SetCell(0, c, kGridColumns[static_cast<size_t>(c)].fixedHeader);
}

Text GridModel::KeyOf(const Row& row) {
    return SubscriberKey(row.cells[kObjectIdCol], row.cells[kAliasCol]);
}

void GridModel::Unindex(const Row& row) {
    const auto it = subscribers_.find(KeyOf(row));
    if (it != subscribers_.end() && --it->second == 0) subscribers_.erase(it);
}

void GridModel::SetRows(int count) {
    if (count < 1) count = 1;
    if (count < Rows()) {
        if (count == 1) {
            // Clear Grid: only the header stays in the index.
            subscribers_.clear();
            subscribers_[KeyOf(rows_[0])] = 1;
        } else {
            for (size_t r = static_cast<size_t>(count); r < rows_.size(); ++r) Unindex(rows_[r]);
        }
        rows_.resize(static_cast<size_t>(count));
        rows_.shrink_to_fit();
    } else {
        subscribers_[KeyOf(Row())] += count - Rows();  // new rows hold empty cells
        rows_.resize(static_cast<size_t>(count));
    }
    if (currentRow_ >= count) currentRow_ = count - 1;
}

void GridModel::SetCols(int count) {
    if (count < 1 || count > kGridColumnCount) throw AppError(kErrInvalidPropertyValue);
    cols_ = count;
}

int GridModel::ColIndex(TextView key) const {
    if (key.empty()) return -1;
    for (int i = 0; i < cols_; ++i) {
        if (EqualsNoCase(kGridColumns[static_cast<size_t>(i)].key, key)) return i;
    }
    return -1;
}

void GridModel::CheckCell(int row, int col) const {
    if (row < 0 || row >= Rows() || col < 0 || col >= cols_) throw AppError(kErrInvalidPropertyIndex);
}

const Text& GridModel::Cell(int row, int col) const {
    CheckCell(row, col);
    return rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(col)];
}

void GridModel::SetCell(int row, int col, Text text) {
    CheckCell(row, col);
    Row& r = rows_[static_cast<size_t>(row)];
    const bool keyed = col == kObjectIdCol || col == kAliasCol;
    if (keyed) Unindex(r);
    r.cells[static_cast<size_t>(col)] = std::move(text);
    if (keyed) ++subscribers_[KeyOf(r)];
}

int GridModel::CheckState(int row, int col) const {
    CheckCell(row, col);
    return rows_[static_cast<size_t>(row)].checks[static_cast<size_t>(col)];
}

void GridModel::SetCheckState(int row, int col, int state) {
    CheckCell(row, col);
    if (state < 0 || state > 255) throw AppError(kErrInvalidPropertyValue);
    rows_[static_cast<size_t>(row)].checks[static_cast<size_t>(col)] = static_cast<uint8_t>(state);
}

int GridModel::AddRow(Text firstCell) {
    rows_.emplace_back();
    rows_.back().cells[0] = std::move(firstCell);
    ++subscribers_[KeyOf(rows_.back())];
    return Rows() - 1;
}

bool GridModel::HoldsSubscriber(TextView objectIdText, TextView alias) const {
    return subscribers_.contains(SubscriberKey(objectIdText, alias));
}

RowResult GridModel::Result(int row) const {
    CheckCell(row, 0);
    return rows_[static_cast<size_t>(row)].result;
}

void GridModel::SetResult(int row, RowResult result, Text text) {
    if (row < 1) throw AppError(kErrInvalidPropertyIndex);  // the header has no result
    SetCell(row, kResultCol, std::move(text));
    rows_[static_cast<size_t>(row)].result = result;
}

void GridModel::ClearResults() {
    for (size_t r = 1; r < rows_.size(); ++r) {
        rows_[r].result = RowResult::None;
        rows_[r].cells[kResultCol].clear();
    }
}

bool GridModel::HasResults() const {
    for (size_t r = 1; r < rows_.size(); ++r)
        if (rows_[r].result != RowResult::None) return true;
    return false;
}

void GridModel::SetCurrent(int row, int col) {
    CheckCell(row, col);
    currentRow_ = row;
    currentCol_ = col;
}

}  // namespace fw
