/*
 * Builds the whole text in one string, with the header and the rows going through the same
 * AppendLine, so both have the same columns in the same order.
 */
#include "selection/CopiedRows.h"

namespace fw {
namespace {

void AppendCell(Text& out, const Text& cell) {
    // A CR LF inside a cell becomes two blanks, one for each character.
    for (char16_t c : cell) out += (c == u'\t' || c == u'\r' || c == u'\n') ? u' ' : c;
}

template <class CellOf>
void AppendLine(Text& out, std::span<const int> cols, const CellOf& cellOf) {
    for (size_t i = 0; i < cols.size(); ++i) {
        if (i > 0) out += u'\t';
        AppendCell(out, cellOf(cols[i]));
    }
    out += u"\r\n";
}

}  // namespace

Text CopiedRowsText(const SubscriberGrid& grid, std::span<const int32_t> rows, std::span<const int> cols) {
    Text out;
    AppendLine(out, cols, [&](int col) { return ColumnHeader(col, grid.Strings()); });
    for (int32_t row : rows) AppendLine(out, cols, [&](int col) { return grid.CellText(row, col); });
    return out;
}

}  // namespace fw
