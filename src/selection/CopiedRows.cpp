#include "selection/CopiedRows.h"

namespace fw {
namespace {

void AppendCell(Text& out, const Text& cell) {
    for (char16_t c : cell) out += (c == u'\t' || c == u'\r' || c == u'\n') ? u' ' : c;
}

void AppendLine(Text& out, const GridModel& grid, int row, std::span<const int> cols) {
    for (size_t i = 0; i < cols.size(); ++i) {
        if (i > 0) out += u'\t';
        AppendCell(out, grid.Cell(row, cols[i]));
    }
    out += u"\r\n";
}

}  // namespace

Text CopiedRowsText(const GridModel& grid, std::span<const int32_t> rows, std::span<const int> cols) {
    Text out;
    AppendLine(out, grid, 0, cols);
    for (int32_t row : rows) AppendLine(out, grid, row, cols);
    return out;
}

}  // namespace fw
