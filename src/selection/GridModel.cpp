#include "selection/GridModel.h"

#include "platform/AppError.h"

namespace fw {

GridModel::GridModel() : rows_(1) { rows_[0].cells[kGridColumnCount - 1] = kObjectIdHeader; }

void GridModel::SetRows(int count) {
    if (count < 1) count = 1;
    rows_.resize(static_cast<size_t>(count));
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
    if (row < 0 || row >= Rows() || col < 0 || col >= cols_)
        throw AppError(kErrInvalidPropertyIndex);
}

const Text& GridModel::Cell(int row, int col) const {
    CheckCell(row, col);
    return rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(col)];
}

void GridModel::SetCell(int row, int col, Text text) {
    CheckCell(row, col);
    rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(col)] = std::move(text);
}

int GridModel::CheckState(int row, int col) const {
    CheckCell(row, col);
    return rows_[static_cast<size_t>(row)].checks[static_cast<size_t>(col)];
}

void GridModel::SetCheckState(int row, int col, int state) {
    CheckCell(row, col);
    rows_[static_cast<size_t>(row)].checks[static_cast<size_t>(col)] = state;
}

int GridModel::AddRow(Text firstCell) {
    rows_.emplace_back();
    rows_.back().cells[0] = std::move(firstCell);
    return Rows() - 1;
}

void GridModel::SetCurrent(int row, int col) {
    CheckCell(row, col);
    currentRow_ = row;
    currentCol_ = col;
}

}  // namespace fw
