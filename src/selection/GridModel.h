#pragma once
// The subscriber grid as data: ten keyed columns, row 0 the header, rows 1..N
// one subscriber each. The window's ListView only shows this model.
#include <array>
#include <vector>

#include "platform/Text.h"

namespace fw {

struct GridColumn {
    const char16_t* key;  // empty for the hidden row-number column
    int widthTwips;
    bool shown;
    bool checkBox;
};

inline constexpr int kGridColumnCount = 10;
inline constexpr std::array<GridColumn, kGridColumnCount> kGridColumns = {{
    {u"", 180, false, false},
    {u"selected", 240, true, true},
    {u"alias", 1485, true, false},
    {u"displayname", 1965, true, false},
    {u"firstname", 1290, true, false},
    {u"lastname", 1485, true, false},
    {u"extension", 1380, true, false},
    {u"homeserver", 1770, true, false},
    {u"cos", 1605, true, false},
    {u"objectid", 960, false, false},
}};
inline constexpr char16_t kObjectIdHeader[] = u"ObjectID";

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

    int CurrentRow() const { return currentRow_; }
    int CurrentCol() const { return currentCol_; }
    void SetCurrent(int row, int col);

    bool Redraw() const { return redraw_; }
    void SetRedraw(bool on) { redraw_ = on; }

private:
    struct Row {
        std::array<Text, kGridColumnCount> cells;
        std::array<int, kGridColumnCount> checks{};
    };
    void CheckCell(int row, int col) const;

    std::vector<Row> rows_;
    int cols_ = kGridColumnCount;
    int currentRow_ = 0;
    int currentCol_ = 0;
    bool redraw_ = true;
};

}  // namespace fw
