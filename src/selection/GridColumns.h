#pragma once
// The grid's columns as one table: each column's key, header, width, whether
// the list shows it and whether its cells are check boxes. Code names a
// column by its compile-time index (GridColumnOf), never by text at run time.
#include <array>
#include <cstdint>
#include <string_view>

#include "localize/FerrowindResCONST.h"
#include "localize/StringTable.h"

namespace fw {

inline constexpr int kNoHeaderId = -1;

struct GridColumn {
    const char16_t* key;  // empty for the hidden row-number column
    int32_t headerId;     // string id of the header text, or kNoHeaderId
    const char16_t* fixedHeader;
    int widthTwips;
    bool shown;
    bool checkBox;
};

inline constexpr int kGridColumnCount = 11;
inline constexpr std::array<GridColumn, kGridColumnCount> kGridColumns = {{
    {u"", kNoHeaderId, u"", 180, false, false},
    {u"selected", kNoHeaderId, u"", 240, true, true},
    {u"alias", IDS_ALIAS, u"", 1485, true, false},
    {u"displayname", IDS_COL_DISPLAY_NAME, u"", 1965, true, false},
    {u"firstname", IDS_COL_FIRST_NAME, u"", 1290, true, false},
    {u"lastname", IDS_COL_LAST_NAME, u"", 1485, true, false},
    {u"extension", IDS_COL_EXTENSION, u"", 1380, true, false},
    {u"homeserver", IDS_COL_HOME_SERVER, u"", 1770, true, false},
    {u"cos", IDS_COL_COS, u"", 1605, true, false},
    {u"objectid", kNoHeaderId, u"ObjectID", 960, false, false},
    // What the last run did with the row; made from the row's result kind.
    {u"result", IDS_COL_RESULT, u"", 2400, true, false},
}};

// A column's index by its key, at compile time; -1 for no such column.
constexpr int GridColumnOf(std::u16string_view key) {
    for (int c = 0; c < kGridColumnCount; ++c)
        if (key == kGridColumns[static_cast<size_t>(c)].key) return c;
    return -1;
}

inline constexpr int kRowNumberCol = 0;
inline constexpr int kSelectedCol = GridColumnOf(u"selected");
inline constexpr int kAliasCol = GridColumnOf(u"alias");
inline constexpr int kDisplayNameCol = GridColumnOf(u"displayname");
inline constexpr int kFirstNameCol = GridColumnOf(u"firstname");
inline constexpr int kLastNameCol = GridColumnOf(u"lastname");
inline constexpr int kExtensionCol = GridColumnOf(u"extension");
inline constexpr int kHomeServerCol = GridColumnOf(u"homeserver");
inline constexpr int kCosCol = GridColumnOf(u"cos");
inline constexpr int kObjectIdCol = GridColumnOf(u"objectid");
inline constexpr int kResultCol = GridColumnOf(u"result");
static_assert(kSelectedCol > 0 && kAliasCol > 0 && kDisplayNameCol > 0 && kFirstNameCol > 0 && kLastNameCol > 0 &&
              kExtensionCol > 0 && kHomeServerCol > 0 && kCosCol > 0 && kObjectIdCol > 0 && kResultCol > 0);
static_assert(kGridColumns[kSelectedCol].checkBox);

// A column's header in the current language (the list's captions, the copy's
// and the saved list's header lines).
inline Text ColumnHeader(int col, StringTable& strings) {
    const GridColumn& c = kGridColumns[static_cast<size_t>(col)];
    return c.headerId == kNoHeaderId ? Text(c.fixedHeader) : strings.Load(c.headerId);
}

}  // namespace fw
