#include "selection/ShownRows.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <numeric>

#include "selection/ExtensionNumber.h"

namespace fw {
namespace {

constexpr int kSelectedCol = GridColumnOf(u"selected");
constexpr int kAliasCol = GridColumnOf(u"alias");
constexpr int kExtensionCol = GridColumnOf(u"extension");
constexpr int kResultCol = GridColumnOf(u"result");
// The columns the filter text is looked for in.
constexpr int kFilterCols[] = {GridColumnOf(u"alias"), GridColumnOf(u"displayname"), GridColumnOf(u"firstname"),
                               GridColumnOf(u"lastname"), GridColumnOf(u"extension")};
static_assert(kSelectedCol >= 0 && kAliasCol >= 0 && kExtensionCol >= 0 && kResultCol >= 0);

// The program's folding with its ASCII part inline: the filter folds every
// character of five cells a row.
inline char16_t Fold(char16_t c) {
    if (c >= 0x80) return FoldCase(c);
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

// `folded` (already case-folded, not empty) within `text`, in any letter case.
bool ContainsFolded(TextView text, TextView folded) {
    if (folded.size() > text.size()) return false;
    const char16_t first = folded[0];
    const size_t last = text.size() - folded.size();
    for (size_t i = 0; i <= last; ++i) {
        if (Fold(text[i]) != first) continue;
        size_t k = 1;
        while (k < folded.size() && Fold(text[i + k]) == folded[k]) ++k;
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
        // Waiting for the cells' texts, which lie apart on the heap, is most
        // of a filter's time: the texts of a row further on are fetched
        // while this one is looked at.
        constexpr size_t kAhead = 16;
        const bool byText = !foldedText_.empty();
        for (size_t i = 0; i < candidates.size(); ++i) {
            if (byText && i + kAhead < candidates.size()) {
                for (int col : kFilterCols) __builtin_prefetch(grid_.Cell(candidates[i + kAhead], col).data());
            }
            if (Matches(candidates[i])) shown.push_back(candidates[i]);
        }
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
        PlaceNew(firstNew);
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
    Follow();  // before the column changes: new rows are sorted once, below
    if (col == sortCol_) {
        descending_ = !descending_;
    } else {
        sortCol_ = col;
        descending_ = false;
    }
    SortAll();
    ShowFrom(order_);
}

void ShownRows::SortAll() {
    order_ = Sorted(1, followed_);
    order_.shrink_to_fit();
}

std::vector<int32_t> ShownRows::Sorted(int first, int last) const {
    std::vector<int32_t> rows(static_cast<size_t>(std::max(last - first + 1, 0)));
    std::iota(rows.begin(), rows.end(), first);  // add order: the ties keep it
    const bool down = descending_;
    if (sortCol_ == kSelectedCol) {
        // Ticked first, then unticked (the other way when descending).
        std::stable_partition(rows.begin(), rows.end(), [&](int32_t r) {
            return (grid_.CheckState(r, kSelectedCol) == kTicked) != down;
        });
    } else if (sortCol_ == kExtensionCol) {
        std::vector<double> key(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) key[i] = ExtensionNumber(grid_.Cell(rows[i], kExtensionCol));
        std::stable_sort(rows.begin(), rows.end(), [&](int32_t a, int32_t b) {
            const double x = key[static_cast<size_t>(a - first)], y = key[static_cast<size_t>(b - first)];
            return down ? y < x : x < y;
        });
    } else {
        SortByKeys(rows);
    }
    return rows;
}

// One sort key a row, from the collation, compared as bytes: a call into
// the locale a row instead of one a comparison. The keys live only while
// the rows are sorted.
void ShownRows::SortByKeys(std::vector<int32_t>& rows) const {
    std::vector<uint8_t> bytes;
    std::vector<size_t> start(rows.size() + 1);  // row i's key: bytes [start[i], start[i + 1])
    // The keys' first 16 bytes (zeros after a key's end) sit beside the
    // rows' indexes, so that most comparisons look at nothing else: locale
    // keys take about 2 bytes a character.
    struct Keyed {
        uint64_t head[2];
        uint32_t index;  // into rows: the add order among equal keys
    };
    std::vector<Keyed> keyed(rows.size());
    bytes.reserve(rows.size() * 40);
    constexpr size_t kAhead = 16;  // as the filter: texts further on fetched meanwhile
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i + kAhead < rows.size()) __builtin_prefetch(grid_.Cell(rows[i + kAhead], sortCol_).data());
        start[i] = bytes.size();
        collation_.AppendSortKey(grid_.Cell(rows[i], sortCol_), bytes);
        const size_t n = bytes.size() - start[i];
        Keyed& k = keyed[i];
        k.index = static_cast<uint32_t>(i);
        for (size_t half = 0; half < 2; ++half) {
            uint64_t head = 0;
            for (size_t b = half * 8; b < half * 8 + 8; ++b) head = head << 8 | (b < n ? bytes[start[i] + b] : 0);
            k.head[half] = head;
        }
    }
    start[rows.size()] = bytes.size();
    auto rest = [&](uint32_t a, uint32_t b) {
        const size_t la = start[a + 1] - start[a], lb = start[b + 1] - start[b];
        const size_t n = std::min(la, lb);
        const int c = n == 0 ? 0 : std::memcmp(bytes.data() + start[a], bytes.data() + start[b], n);
        return c != 0 ? c : (la < lb ? -1 : (la > lb ? 1 : 0));
    };
    const bool down = descending_;
    std::sort(keyed.begin(), keyed.end(), [&](const Keyed& x, const Keyed& y) {
        // Heads that differ order the keys; equal heads leave the rest to tell.
        int c = 0;
        for (size_t half = 0; half < 2 && c == 0; ++half)
            c = x.head[half] < y.head[half] ? -1 : (x.head[half] > y.head[half] ? 1 : 0);
        if (c == 0) c = rest(x.index, y.index);
        if (c == 0) return x.index < y.index;  // stable, both ways
        return down ? c > 0 : c < 0;
    });
    std::vector<int32_t> sorted(rows.size());
    for (size_t i = 0; i < keyed.size(); ++i) sorted[i] = rows[keyed[i].index];
    rows = std::move(sorted);
}

// Whether `a` comes before `b` in the sort, asked one pair at a time.
bool ShownRows::Before(int32_t a, int32_t b) const {
    if (sortCol_ == kExtensionCol) {
        const double x = ExtensionNumber(grid_.Cell(a, kExtensionCol));
        const double y = ExtensionNumber(grid_.Cell(b, kExtensionCol));
        return descending_ ? y < x : x < y;
    }
    const Text& x = grid_.Cell(a, sortCol_);
    const Text& y = grid_.Cell(b, sortCol_);
    if (x == y) return false;
    const int c = collation_.Compare(x, y);
    return descending_ ? c > 0 : c < 0;
}

// Rows added while sorted: a few are sorted among themselves and each put
// after the rows it does not come before (which were added earlier), one
// binary search each; many, or a column whose cells change after the add
// (ticks, results), sort everything again.
void ShownRows::PlaceNew(int firstNew) {
    const size_t old = order_.size();
    const size_t added = static_cast<size_t>(followed_ - firstNew + 1);
    const bool changes = sortCol_ == kSelectedCol || sortCol_ == kResultCol;
    if (changes || old == 0 || added * static_cast<size_t>(std::bit_width(old)) >= old) {
        SortAll();
        return;
    }
    std::vector<int32_t> merged;
    merged.reserve(old + added);
    auto from = order_.begin();
    for (int32_t row : Sorted(firstNew, followed_)) {
        const auto at = std::upper_bound(from, order_.end(), row, [&](int32_t r, int32_t o) { return Before(r, o); });
        merged.insert(merged.end(), from, at);
        merged.push_back(row);
        from = at;
    }
    merged.insert(merged.end(), from, order_.end());
    order_ = std::move(merged);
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
