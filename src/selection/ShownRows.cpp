#include "selection/ShownRows.h"

#include <algorithm>
#include <numeric>

#include "selection/ExtensionNumber.h"

namespace fw {
namespace {

constexpr int kSelectedCol = GridColumnOf(u"selected");
constexpr int kAliasCol = GridColumnOf(u"alias");
constexpr int kExtensionCol = GridColumnOf(u"extension");
// The columns the filter text is looked for in.
constexpr int kFilterCols[] = {GridColumnOf(u"alias"), GridColumnOf(u"displayname"), GridColumnOf(u"firstname"),
                               GridColumnOf(u"lastname"), GridColumnOf(u"extension")};
static_assert(kSelectedCol >= 0 && kAliasCol >= 0 && kExtensionCol >= 0);

// `folded` (already case-folded) within `text`, in any letter case.
bool ContainsFolded(TextView text, TextView folded) {
    if (folded.size() > text.size()) return false;
    const char16_t first = folded[0];
    const size_t last = text.size() - folded.size();
    for (size_t i = 0; i <= last; ++i) {
        if (FoldCase(text[i]) != first) continue;
        size_t k = 1;
        while (k < folded.size() && FoldCase(text[i + k]) == folded[k]) ++k;
        if (k == folded.size()) return true;
    }
    return false;
}

bool StartsWithNoCase(TextView text, TextView prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

int ShownRows::ModelRow(int line) const {
    return line >= 0 && line < Count() ? shown_[static_cast<size_t>(line)] : 0;
}

bool ShownRows::TextMatches(int row) const {
    if (foldedText_.empty()) return true;
    for (int col : kFilterCols)
        if (ContainsFolded(grid_.Cell(row, col), foldedText_)) return true;
    return false;
}

bool ShownRows::Matches(int row) const {
    switch (filter_.show) {
        case ShowRows::All: break;
        case ShowRows::Ticked:
            if (grid_.CheckState(row, kSelectedCol) != kTicked) return false;
            break;
        case ShowRows::Failed:
            if (!IsFailure(grid_.Result(row))) return false;
            break;
    }
    return TextMatches(row);
}

void ShownRows::ShowFrom(std::span<const int32_t> candidates) {
    std::vector<int32_t> shown;
    shown.reserve(candidates.size());  // no more than the rows: 4 bytes a row at most
    if (!filter_.Active()) {
        shown.assign(candidates.begin(), candidates.end());
    } else {
        for (int32_t row : candidates)
            if (Matches(row)) shown.push_back(row);
    }
    shown_ = std::move(shown);
}

void ShownRows::Refilter() {
    if (DataRows() != followed_) {
        Follow();
        return;
    }
    if (order_.empty()) {
        std::vector<int32_t> all(static_cast<size_t>(followed_));
        std::iota(all.begin(), all.end(), 1);
        ShowFrom(all);
    } else {
        ShowFrom(order_);
    }
}

void ShownRows::Follow() {
    const int rows = DataRows();
    if (rows < followed_) {
        // Cleared (rows are only ever removed all at once): start again.
        followed_ = 0;
        order_.clear();
        order_.shrink_to_fit();
        shown_.clear();
        shown_.shrink_to_fit();
    }
    if (rows == followed_) return;
    const int firstNew = followed_ + 1;
    followed_ = rows;
    if (sortCol_ != kAddOrder) {
        SortAll();
        ShowFrom(order_);
        return;
    }
    // In add order the new rows simply follow the shown ones.
    shown_.reserve(shown_.size() + static_cast<size_t>(rows - firstNew + 1));
    for (int row = firstNew; row <= rows; ++row)
        if (!filter_.Active() || Matches(row)) shown_.push_back(row);
}

void ShownRows::SetFilter(RowFilter filter) {
    Follow();
    const Text folded = FoldCase(filter.text);
    // Typing on narrows what is shown: only the rows shown now can pass.
    const bool narrows = filter.show == filter_.show && folded.find(foldedText_) != Text::npos;
    filter_ = std::move(filter);
    foldedText_ = folded;
    if (narrows) {
        const std::vector<int32_t> candidates = std::move(shown_);
        ShowFrom(candidates);
    } else {
        Refilter();
    }
}

void ShownRows::SortBy(int col) {
    if (col < 0 || col >= grid_.Cols()) return;
    if (col == sortCol_) {
        descending_ = !descending_;
    } else {
        sortCol_ = col;
        descending_ = false;
    }
    Follow();
    SortAll();
    ShowFrom(order_);
}

void ShownRows::SortAll() {
    order_.resize(static_cast<size_t>(followed_));
    order_.shrink_to_fit();
    std::iota(order_.begin(), order_.end(), 1);  // add order: the ties keep it
    const bool down = descending_;
    if (sortCol_ == kSelectedCol) {
        // Ticked first, then unticked (the other way when descending).
        std::stable_partition(order_.begin(), order_.end(), [&](int32_t r) {
            return (grid_.CheckState(r, kSelectedCol) == kTicked) != down;
        });
    } else if (sortCol_ == kExtensionCol) {
        std::vector<double> key(static_cast<size_t>(followed_) + 1);
        for (int32_t r : order_) key[static_cast<size_t>(r)] = ExtensionNumber(grid_.Cell(r, kExtensionCol));
        std::stable_sort(order_.begin(), order_.end(), [&](int32_t a, int32_t b) {
            const double x = key[static_cast<size_t>(a)], y = key[static_cast<size_t>(b)];
            return down ? y < x : x < y;
        });
    } else {
        const int col = sortCol_;
        std::stable_sort(order_.begin(), order_.end(), [&](int32_t a, int32_t b) {
            const Text& x = grid_.Cell(a, col);
            const Text& y = grid_.Cell(b, col);
            if (x == y) return false;
            const int c = collation_.Compare(x, y);
            return down ? c > 0 : c < 0;
        });
    }
}

int ShownRows::FindPrefix(TextView prefix, int from) const {
    const int n = Count();
    if (n == 0) return -1;
    const bool textSorted = sortCol_ != kAddOrder && sortCol_ != kSelectedCol;
    const int col = textSorted ? sortCol_ : kAliasCol;
    if (from < 0 || from >= n) from = 0;
    for (int i = 0; i < n; ++i) {
        const int line = (from + i) % n;
        if (StartsWithNoCase(grid_.Cell(ModelRow(line), col), prefix)) return line;
    }
    return -1;
}

GridCounts ShownRows::Counts() const {
    GridCounts c;
    c.rows = DataRows();
    for (int r = 1; r <= c.rows; ++r)
        if (grid_.CheckState(r, kSelectedCol) == kTicked) ++c.ticked;
    c.shown = Count();
    int tickedShown = 0;
    for (int32_t r : shown_)
        if (grid_.CheckState(r, kSelectedCol) == kTicked) ++tickedShown;
    c.tickedNotShown = c.ticked - tickedShown;
    c.filtered = filter_.Active();
    return c;
}

}  // namespace fw
