/*
 * Turns the grid's column arrangement and its sort into short texts and back. In memory a column
 * is either a list column, an index into kShownColumns, or a model column, which the sort holds;
 * the texts name it by its key and so depend on neither number. Both readers split the text with
 * Parts, look keys up through ListColumnOfKey and return nothing at the first part that does not
 * fit, so a caller never gets a half-read layout.
 */
#include "selection/ColumnLayout.h"

#include <vector>

namespace fw {
namespace {

constexpr int kTwipsPerInch = 1440;

// The text's parts between commas, each without its blanks.
std::vector<Text> Parts(TextView text, char16_t separator) {
    std::vector<Text> parts;
    size_t from = 0;
    while (true) {
        const size_t end = text.find(separator, from);
        // An empty text still gives one empty part, and "a,,b" gives three, so a stray comma shows
        // up in the number of parts.
        parts.push_back(TrimBlanks(text.substr(from, end == TextView::npos ? TextView::npos : end - from)));
        if (end == TextView::npos) return parts;
        from = end + 1;
    }
}

// The list column of a shown column's key, in any letter case; -1 for none.
int ListColumnOfKey(TextView key) {
    for (int i = 0; i < kShownColumnCount; ++i)
        if (EqualsNoCase(key, kGridColumns[static_cast<size_t>(kShownColumns[static_cast<size_t>(i)])].key)) return i;
    return -1;
}

Text KeyOf(int listCol) { return kGridColumns[static_cast<size_t>(kShownColumns[static_cast<size_t>(listCol)])].key; }

// Decimal digits only, up to the limit; none for anything else.
std::optional<int> ReadWidth(TextView digits) {
    // At most five digits keep the value at 99999 or below, which fits an int before the limit is
    // checked; "000016" is refused for its length.
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    int value = 0;
    for (const char16_t c : digits) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    if (value > kMaxColumnWidth96) return std::nullopt;
    return value;
}

}  // namespace

ColumnLayout DesignedColumnLayout() {
    constexpr int designed[] = {kSelectedCol, kAliasCol,     kResultCol,     kDisplayNameCol, kFirstNameCol,
                                kLastNameCol, kExtensionCol, kHomeServerCol, kCosCol};
    static_assert(std::size(designed) == kShownColumnCount, "every shown column has its designed place");
    ColumnLayout layout;
    for (size_t i = 0; i < layout.order.size(); ++i) layout.order[i] = ListColumnOf(designed[i]);
    for (int i = 0; i < kShownColumnCount; ++i) {
        const int twips = kGridColumns[static_cast<size_t>(kShownColumns[static_cast<size_t>(i)])].widthTwips;
        // Adding half the divisor rounds to the nearest pixel: 1480 twips give 142800 / 1440 = 99,
        // where plain division would give 98.
        layout.widths96[static_cast<size_t>(i)] = (twips * 96 + kTwipsPerInch / 2) / kTwipsPerInch;
    }
    return layout;
}

Text ColumnLayoutText(const ColumnLayout& layout) {
    Text text;
    for (const int listCol : layout.order) {
        if (!text.empty()) text += u',';
        text += KeyOf(listCol) + u':' + ToDecimal(layout.widths96[static_cast<size_t>(listCol)]);
    }
    return text;
}

std::optional<ColumnLayout> ReadColumnLayout(TextView text) {
    const std::vector<Text> parts = Parts(text, u',');
    if (parts.size() != static_cast<size_t>(kShownColumnCount)) return std::nullopt;
    ColumnLayout layout;
    std::array<bool, kShownColumnCount> seen{};
    for (size_t i = 0; i < parts.size(); ++i) {
        const size_t colon = parts[i].find(u':');
        if (colon == Text::npos) return std::nullopt;
        const int listCol = ListColumnOfKey(TrimBlanks(TextView(parts[i]).substr(0, colon)));
        const std::optional<int> width = ReadWidth(TrimBlanks(TextView(parts[i]).substr(colon + 1)));
        // The index test has to come before seen[], as an unknown key gives -1. With the part
        // count already equal to the column count, refusing repeats also ensures that no column is
        // absent.
        if (listCol < 0 || !width || seen[static_cast<size_t>(listCol)]) return std::nullopt;
        seen[static_cast<size_t>(listCol)] = true;
        layout.order[i] = listCol;
        layout.widths96[static_cast<size_t>(listCol)] = *width;
    }
    return layout;
}

Text GridSortText(const GridSort& sort) {
    const int listCol = ListColumnOf(sort.col);
    if (sort.col == kAddOrder || listCol < 0) return Text();
    return KeyOf(listCol) + (sort.descending ? u",descending" : u"");
}

std::optional<GridSort> ReadGridSort(TextView text) {
    const std::vector<Text> parts = Parts(text, u',');
    // The empty text is what GridSortText writes for the order rows were added in, so it reads
    // back as the default sort.
    if (parts.size() == 1 && parts[0].empty()) return GridSort{};
    if (parts.size() > 2) return std::nullopt;
    const int listCol = ListColumnOfKey(parts[0]);
    if (listCol < 0) return std::nullopt;
    GridSort sort{.col = kShownColumns[static_cast<size_t>(listCol)]};
    if (parts.size() == 2) {
        if (EqualsNoCase(parts[1], u"descending")) {
            sort.descending = true;
        } else if (!EqualsNoCase(parts[1], u"ascending")) {
            return std::nullopt;
        }
    }
    return sort;
}

}  // namespace fw
