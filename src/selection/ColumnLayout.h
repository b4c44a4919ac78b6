#pragma once
// The grid's columns as the user arranged them: the order the shown columns
// stand in, their widths, and the sort, with the text forms the window
// remembers them in. Widths are pixels at 96 DPI, so that a layout left on
// one screen opens at the same size on a screen of another DPI.
#include <algorithm>
#include <array>
#include <optional>

#include "selection/GridColumns.h"
#include "selection/ShownRows.h"

namespace fw {

// The list shows the model's shown columns, in model order: its column i is
// model column kShownColumns[i], and its first column carries the check boxes.
inline constexpr int kShownColumnCount = static_cast<int>(
    std::count_if(kGridColumns.begin(), kGridColumns.end(), [](const GridColumn& c) { return c.shown; }));
inline constexpr std::array<int, kShownColumnCount> kShownColumns = [] {
    std::array<int, kShownColumnCount> shown{};
    size_t n = 0;
    for (int col = 0; col < kGridColumnCount; ++col)
        if (kGridColumns[static_cast<size_t>(col)].shown) shown[n++] = col;
    return shown;
}();
static_assert(kGridColumns[kShownColumns[0]].checkBox, "the first shown column holds the check boxes");

// The list column showing a model column; -1 for a column not shown.
constexpr int ListColumnOf(int modelCol) {
    for (int i = 0; i < kShownColumnCount; ++i)
        if (kShownColumns[static_cast<size_t>(i)] == modelCol) return i;
    return -1;
}

// The widest column a layout may hold, at 96 DPI: wider than any screen.
inline constexpr int kMaxColumnWidth96 = 32767;

struct ColumnLayout {
    // List columns, left to right as the user sees them; each exactly once.
    std::array<int, kShownColumnCount> order{};
    // Each list column's width (by list column), pixels at 96 DPI.
    std::array<int, kShownColumnCount> widths96{};
    bool operator==(const ColumnLayout&) const = default;
};

// As designed: the Result beside the alias, so that a run's outcome is in
// sight at the window's designed width; the widths of the column table.
ColumnLayout DesignedColumnLayout();

// "selected:16,alias:99,result:160,...": each shown column's key and width,
// left to right. Reading takes the keys in any letter case and blanks around
// each part; none for a text that does not name every shown column exactly
// once with a width from 0 to kMaxColumnWidth96.
Text ColumnLayoutText(const ColumnLayout& layout);
std::optional<ColumnLayout> ReadColumnLayout(TextView text);

// The sort: a model column (kAddOrder: the order rows were added in).
struct GridSort {
    int col = kAddOrder;
    bool descending = false;
    bool operator==(const GridSort&) const = default;
};

// "alias" or "alias,descending"; empty for the order rows were added in.
// Reading: none for a column the list does not show or another word.
Text GridSortText(const GridSort& sort);
std::optional<GridSort> ReadGridSort(TextView text);

}  // namespace fw
