#include "selection/SavedList.h"

#include "localize/FerrowindResCONST.h"
#include "platform/SaveWholeFile.h"

namespace fw {
namespace {

constexpr char16_t kAliasHeader[] = u"alias";  // the header the CSV source looks for

// Model columns of the file after the alias: the shown text columns, in grid
// order, the Result column among them.
std::vector<int> FileColumns(const GridModel& grid) {
    std::vector<int> cols;
    const int alias = grid.ColIndex(u"alias");
    for (int c = 0; c < grid.Cols(); ++c) {
        const GridColumn& column = kGridColumns[static_cast<size_t>(c)];
        if (column.shown && !column.checkBox && c != alias) cols.push_back(c);
    }
    return cols;
}

}  // namespace

Text CsvField(TextView text) {
    if (text.find_first_of(u",\"\r\n") == TextView::npos) return Text(text);
    Text out = u"\"";
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'"') {
            out += u"\"\"";
        } else if (c == u'\r') {
            out += u'\n';
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else {
            out += c;
        }
    }
    return out + u"\"";
}

// A column's name from the column table, in the current language; the grid's
// header row is the view's and may not have been filled (the console has none).
Text ColumnName(const GridColumn& column, StringTable& strings) {
    return column.headerId == kNoHeaderId ? Text(column.fixedHeader) : strings.Load(column.headerId);
}

Text SavedListText(const GridModel& grid, StringTable& strings) {
    const std::vector<int> cols = FileColumns(grid);
    const int alias = grid.ColIndex(u"alias");
    Text out = kAliasHeader;
    for (int c : cols) out += u"," + CsvField(ColumnName(kGridColumns[static_cast<size_t>(c)], strings));
    out += u"\r\n";
    for (int row = 1; row < grid.Rows(); ++row) {
        out += CsvField(grid.Cell(row, alias));
        for (int c : cols) out += u"," + CsvField(grid.Cell(row, c));
        out += u"\r\n";
    }
    return out;
}

std::string SavedListCsv(const GridModel& grid, ICodePage& codePage, StringTable& strings) {
    const Text text = SavedListText(grid, strings);
    std::string ansi = codePage.ToAnsi(text);
    if (codePage.FromAnsi(ansi) == text) return ansi;
    return "\xEF\xBB\xBF" + ToUtf8(text);
}

void SaveList(const GridModel& grid, IFileOpenDialog& dialog, IFiles& files, ICodePage& codePage,
              IMessageBoxes& boxes, StringTable& strings) {
    try {
        const std::optional<Text> path = dialog.ShowSave(FileOpenRequest{
            .initialFolder = Text(),
            .title = strings.Load(IDS_SAVE_LIST_TITLE),
            .fileName = Text(),
            .filter = strings.Load(IDS_FILTER_CSV_FILES) + u" | *.csv | " + strings.Load(IDS_FILTER_ALL_FILES) +
                      u" | *.*",
            .filterIndex = 1,
            .flags = kOfnHideReadOnly | kOfnOverwritePrompt | kOfnPathMustExist,
            .defaultExtension = u"csv",
        });
        if (!path) return;
        SaveWholeFile(files, *path, SavedListCsv(grid, codePage, strings));
    } catch (const std::exception& e) {
        try {
            boxes.Show(strings.Load(IDS_SAVE_LIST_FAILED) + AsAppError(e).Description(), kProgramTitle,
                       MsgButtons::Ok);
        } catch (const std::exception&) {
        }
    }
}

}  // namespace fw
