#pragma once
// Which of the grid's rows the list shows, and in which order. The model
// keeps the rows, their ticks and the order in which they were added; this
// view holds only model row numbers: the shown ones, and while a sort is on,
// every row in sorted order (so a new filter needs no new sort). At most
// 8 bytes a row. A filter changes what is shown, never the rows or their ticks.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/Collation.h"
#include "selection/GridModel.h"

namespace fw {

// "Show": every row, the ticked ones, or the failed ones of the last run.
enum class ShowRows : uint8_t { All, Ticked, Failed };

struct RowFilter {
    // Shown when the alias, display name, first or last name or extension
    // contains it, in any letter case; empty: every row.
    Text text;
    ShowRows show = ShowRows::All;
    bool Active() const { return !text.empty() || show != ShowRows::All; }
};

// The figures beside the grid.
struct GridCounts {
    int rows = 0;    // data rows in the grid
    int ticked = 0;  // of all rows, shown or not
    int shown = 0;
    int tickedNotShown = 0;  // ticked rows the filter hides
    bool filtered = false;  // a filter or Show is active
};

inline constexpr int kAddOrder = -1;  // no sort: the order rows were added in

class ShownRows {
public:
    // A row's Result in words, for a sort or a find on the Result column.
    using ResultTextOf = std::function<Text(int row)>;

    ShownRows(const GridModel& grid, const ICollation& collation, ResultTextOf resultText = {})
        : grid_(grid), collation_(collation), resultText_(std::move(resultText)) {}

    // The model gained or lost rows: new rows are placed by the sort and
    // shown when they pass the filter; after Clear Grid nothing is shown.
    void Follow();
    // Ticks or results changed: the filter is asked again for every row.
    void Refilter();
    void SetFilter(RowFilter filter);
    const RowFilter& Filter() const { return filter_; }

    // Sorts by a model column, ascending; again on the same column,
    // descending; again, ascending. Stable: rows with equal keys keep the
    // order they were added in, both ways. The extension sorts as a number,
    // the check boxes ticked first, other columns in the collation's order.
    void SortBy(int col);
    // A sort set as a whole: a model column and its way, or kAddOrder for
    // the order rows were added in. A column out of range changes nothing.
    void SetSort(int col, bool descending);
    int SortColumn() const { return sortCol_; }
    bool Descending() const { return descending_; }

    int Count() const { return static_cast<int>(shown_.size()); }
    // The model row shown at a line of the list (from 0); 0 (no row) for a
    // line out of range.
    int ModelRow(int line) const;
    std::span<const int32_t> Rows() const { return shown_; }

    // The first line from `from` on, wrapping round to the top, whose sorted
    // column (the alias while no text column is sorted) starts with
    // `prefix` in any letter case; -1 when none does.
    int FindPrefix(TextView prefix, int from) const;

    GridCounts Counts() const;
    // What the view holds for its rows, in bytes.
    size_t BytesHeld() const { return (order_.capacity() + shown_.capacity()) * sizeof(int32_t); }

private:
    bool Matches(int row) const;
    bool TextMatches(int row) const;
    void SortAll();
    std::vector<int32_t> Sorted(int first, int last) const;
    void SortByKeys(std::vector<int32_t>& rows) const;
    void SortByDistinctKeys(std::vector<int32_t>& rows) const;
    bool Before(int32_t a, int32_t b) const;
    void PlaceNew(int firstNew);
    void ShowFrom(std::span<const int32_t> candidates);
    int DataRows() const { return grid_.RowCount(); }
    TextView SortText(int32_t row) const;

    const GridModel& grid_;
    const ICollation& collation_;
    ResultTextOf resultText_;
    mutable std::vector<Text> resultTexts_;  // during a sort by the Result column only
    RowFilter filter_;
    Text foldedText_;  // the filter text, case-folded once
    int sortCol_ = kAddOrder;
    bool descending_ = false;
    int followed_ = 0;            // data rows the view has taken in
    std::vector<int32_t> order_;  // every data row in sort order; empty in add order
    std::vector<int32_t> shown_;
};

}  // namespace fw
