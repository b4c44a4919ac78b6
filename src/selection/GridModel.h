#pragma once
// The subscriber grid as data: ten keyed columns, row 0 the header, rows 1..N
// one subscriber each. The window's ListView only shows this model.
#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "localize/FerrowindResCONST.h"
#include "platform/Text.h"

namespace fw {

inline constexpr int kNoHeaderId = -1;

// The outcome a run recorded for a row; None until a run processed it.
enum class RowResult : uint8_t { None, Done, DoneLampOff, NotFound, NotSubscriber, Failed };

inline constexpr bool IsFailure(RowResult r) {
    return r == RowResult::NotFound || r == RowResult::NotSubscriber || r == RowResult::Failed;
}

// Everything the program knows about a column, in one place: its key (any
// letter case finds it), its header (a string id, or a fixed text), its
// width, whether the grid shows it and whether its cells are check boxes.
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
    // What the last run did with the row; written by the runs only.
    {u"result", IDS_COL_RESULT, u"", 2400, true, false},
}};

// A column's index by its key, at compile time; -1 for no such column.
constexpr int GridColumnOf(std::u16string_view key) {
    for (int c = 0; c < kGridColumnCount; ++c)
        if (key == kGridColumns[static_cast<size_t>(c)].key) return c;
    return -1;
}

// Check states of a check-box cell.
inline constexpr int kUnticked = 0;
inline constexpr int kTicked = 1;

class GridModel {
public:
    GridModel();

    int Rows() const { return static_cast<int>(rows_.size()); }
    void SetRows(int count);  // 1 keeps the header alone; never below 1
    int Cols() const { return cols_; }
    void SetCols(int count);

    // Position of the column with this key (any letter case), or -1.
    int ColIndex(TextView key) const;

    const Text& Cell(int row, int col) const;
    void SetCell(int row, int col, Text text);
    int CheckState(int row, int col) const;
    void SetCheckState(int row, int col, int state);

    // Appends a row whose first cell holds text; returns its index.
    int AddRow(Text firstCell);

    // True when some row, header included, holds this subscriber: its
    // ObjectID cell equals the identifier text exactly (code unit for code
    // unit); for a subscriber without identifier text, its ObjectID cell is
    // empty and its alias is the same in any letter case. Costs the same
    // however many rows.
    bool HoldsSubscriber(TextView objectIdText, TextView alias) const;

    int CurrentRow() const { return currentRow_; }
    int CurrentCol() const { return currentCol_; }
    void SetCurrent(int row, int col);

    // The run's outcome for a row, with the text its Result cell shows.
    RowResult Result(int row) const;
    void SetResult(int row, RowResult result, Text text);
    // Every row back to no result, its Result cell empty.
    void ClearResults();
    bool HasResults() const;

    bool Redraw() const { return redraw_; }
    void SetRedraw(bool on) { redraw_ = on; }

private:
    struct Row {
        std::array<Text, kGridColumnCount> cells;
        std::array<uint8_t, kGridColumnCount> checks{};
        RowResult result = RowResult::None;
    };
    void CheckCell(int row, int col) const;
    static Text KeyOf(const Row& row);
    void Unindex(const Row& row);

    std::vector<Row> rows_;
    int cols_ = kGridColumnCount;
    int currentRow_ = 0;
    int currentCol_ = 0;
    bool redraw_ = true;
    // Every row's subscriber key (see HoldsSubscriber), with how many rows hold each.
    std::unordered_map<Text, int> subscribers_;
};

}  // namespace fw
