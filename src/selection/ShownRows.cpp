#include "selection/ShownRows.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <unordered_set>
#include <numeric>

#include "selection/ExtensionNumber.h"

namespace fw {
namespace {

// The columns the filter text is looked for in.
constexpr int kFilterCols[] = {kAliasCol, kDisplayNameCol, kFirstNameCol, kLastNameCol, kExtensionCol};
// How far ahead the texts of rows are fetched while a row is looked at:
// waiting for the cells' texts, which lie apart on the heap, is most of a
// filter's or a key loop's time.
constexpr size_t kAhead = 16;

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

// Sort keys made one after another in one buffer, each key's first 16
// bytes (zeros after its end) kept beside its number, so that most
// comparisons look at nothing else: locale keys take about 2 bytes a
// character.
class SortKeys {
public:
    struct Head {
        uint64_t bytes[2];
        uint32_t key;  // the keys' number, in the order they were added
    };
    explicit SortKeys(size_t count) {
        bytes_.reserve(count * 40);
        start_.reserve(count + 1);
        heads_.reserve(count);
        start_.push_back(0);
    }
    void Add(const ICollation& collation, TextView text) {
        collation.AppendSortKey(text, bytes_);
        const size_t from = start_.back(), n = bytes_.size() - from;
        Head h{{0, 0}, static_cast<uint32_t>(heads_.size())};
        for (size_t b = 0; b < 16; ++b) h.bytes[b / 8] = h.bytes[b / 8] << 8 | (b < n ? bytes_[from + b] : 0);
        heads_.push_back(h);
        start_.push_back(bytes_.size());
    }
    std::vector<Head>& Heads() { return heads_; }
    // Heads that differ order the keys; equal heads leave the rest to tell.
    int Compare(const Head& x, const Head& y) const {
        for (size_t half = 0; half < 2; ++half)
            if (x.bytes[half] != y.bytes[half]) return x.bytes[half] < y.bytes[half] ? -1 : 1;
        const size_t la = start_[x.key + 1] - start_[x.key], lb = start_[y.key + 1] - start_[y.key];
        const size_t n = std::min(la, lb);
        const int c = n == 0 ? 0 : std::memcmp(bytes_.data() + start_[x.key], bytes_.data() + start_[y.key], n);
        return c != 0 ? c : (la < lb ? -1 : (la > lb ? 1 : 0));
    }

private:
    std::vector<uint8_t> bytes_;
    std::vector<size_t> start_;  // key k: bytes [start_[k], start_[k + 1])
    std::vector<Head> heads_;
};

bool StartsWithNoCase(TextView text, TextView prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// Whether a column's texts repeat (names, servers, classes of service,
// results) so much that one key a distinct text pays, judged by the first
// rows: enough of them that a few hundred display names show as repeating.
template <class TextOf>
bool TextsRepeat(std::span<const int32_t> rows, const TextOf& textOf) {
    const size_t sample = std::min<size_t>(rows.size(), 4096);
    std::unordered_set<TextView> texts;
    texts.reserve(sample);
    for (size_t i = 0; i < sample; ++i) texts.insert(textOf(rows[i]));
    return texts.size() * 2 <= sample;
}

}  // namespace

TextView ShownRows::SortText(int32_t row) const {
    if (sortCol_ == kResultCol) return resultTexts_[static_cast<size_t>(row)];
    return grid_.Cell(row, sortCol_);
}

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

void ShownRows::SetSort(int col, bool descending) {
    if (col != kAddOrder && (col < 0 || col >= grid_.Cols())) return;
    Follow();
    sortCol_ = col;
    descending_ = col != kAddOrder && descending;
    if (col == kAddOrder) {
        order_.clear();
        order_.shrink_to_fit();
        Refilter();
        return;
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
    } else if (sortCol_ == kResultCol) {
        // Results sort by their words in the current language, made once a row.
        resultTexts_.assign(static_cast<size_t>(followed_) + 1, Text());
        for (int32_t r : rows) resultTexts_[static_cast<size_t>(r)] = resultText_ ? resultText_(r) : Text();
        SortByKeys(rows);
        resultTexts_.clear();
        resultTexts_.shrink_to_fit();
    } else {
        SortByKeys(rows);
    }
    return rows;
}

// One sort key a row, from the collation, compared as bytes: a call into
// the locale a row instead of one a comparison. The keys live only while
// the rows are sorted.
void ShownRows::SortByKeys(std::vector<int32_t>& rows) const {
    if (TextsRepeat(rows, [&](int32_t r) { return SortText(r); })) {
        SortByDistinctKeys(rows);
        return;
    }
    SortKeys keys(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i + kAhead < rows.size()) __builtin_prefetch(SortText(rows[i + kAhead]).data());
        keys.Add(collation_, SortText(rows[i]));  // key i: row i
    }
    const bool down = descending_;
    std::vector<SortKeys::Head>& heads = keys.Heads();
    std::sort(heads.begin(), heads.end(), [&](const SortKeys::Head& x, const SortKeys::Head& y) {
        const int c = keys.Compare(x, y);
        if (c == 0) return x.key < y.key;  // stable, both ways
        return down ? c > 0 : c < 0;
    });
    std::vector<int32_t> sorted(rows.size());
    for (size_t i = 0; i < heads.size(); ++i) sorted[i] = rows[heads[i].key];
    rows = std::move(sorted);
}

// A column whose texts repeat: one key a distinct text, and the rows put in
// place by their texts' ranks, counted, in add order among equal ranks.
void ShownRows::SortByDistinctKeys(std::vector<int32_t>& rows) const {
    std::vector<TextView> texts;
    std::vector<uint32_t> textOf(rows.size());  // each row's text: its key's number
    SortKeys keys(0);
    {
        const size_t mask = std::bit_ceil(rows.size() * 2 + 1) - 1;
        std::vector<uint32_t> table(mask + 1, 0);  // open addressing: a text's number + 1; 0 free
        const std::hash<TextView> hash;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (i + kAhead < rows.size()) __builtin_prefetch(SortText(rows[i + kAhead]).data());
            const TextView t = SortText(rows[i]);
            size_t slot = hash(t) & mask;
            while (table[slot] != 0 && texts[table[slot] - 1] != t) slot = (slot + 1) & mask;
            if (table[slot] == 0) {
                texts.push_back(t);
                keys.Add(collation_, t);
                table[slot] = static_cast<uint32_t>(texts.size());
            }
            textOf[i] = table[slot] - 1;
        }
    }
    std::vector<SortKeys::Head>& heads = keys.Heads();
    std::sort(heads.begin(), heads.end(),
              [&](const SortKeys::Head& x, const SortKeys::Head& y) { return keys.Compare(x, y) < 0; });
    // Texts with equal keys (a name in another letter case) share a rank.
    std::vector<uint32_t> rank(texts.size());
    uint32_t last = 0;
    for (size_t i = 0; i < heads.size(); ++i) {
        if (i > 0 && keys.Compare(heads[i - 1], heads[i]) != 0) ++last;
        rank[heads[i].key] = last;
    }
    auto rankOf = [&](size_t i) { return descending_ ? last - rank[textOf[i]] : rank[textOf[i]]; };
    std::vector<uint32_t> first(static_cast<size_t>(last) + 2, 0);  // where each rank's rows start
    for (size_t i = 0; i < rows.size(); ++i) ++first[rankOf(i) + 1];
    for (size_t r = 1; r < first.size(); ++r) first[r] += first[r - 1];
    std::vector<int32_t> sorted(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) sorted[first[rankOf(i)]++] = rows[i];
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
        const int row = ModelRow(line);
        const bool starts = col == kResultCol ? StartsWithNoCase(resultText_ ? resultText_(row) : Text(), prefix)
                                              : StartsWithNoCase(grid_.Cell(row, col), prefix);
        if (starts) return line;
    }
    return -1;
}

GridCounts ShownRows::Counts() const {
    GridCounts c;
    c.rows = DataRows();
    c.ticked = grid_.TickedCount();
    c.shown = Count();
    int tickedShown = 0;
    for (int32_t r : shown_)
        if (grid_.CheckState(r, kSelectedCol) == kTicked) ++tickedShown;
    c.tickedNotShown = c.ticked - tickedShown;
    c.filtered = filter_.Active();
    return c;
}

}  // namespace fw
