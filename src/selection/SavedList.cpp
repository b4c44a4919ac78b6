/*
 * Writes the grid as CSV in three layers: SavedListText builds the text, SavedListCsv picks its
 * encoding, and SaveList asks for the path and stores the bytes. FileColumns gives one column
 * order that serves both the header and the rows, so the two cannot drift apart.
 */
#include "selection/SavedList.h"

#include "localize/FerrowindResCONST.h"
#include "platform/SaveWholeFile.h"

namespace fw {
namespace {

constexpr char16_t kAliasHeader[] = u"alias";  // the header the CSV source looks for

// Model columns of the file after the alias: the shown text columns, in grid
// order, the Result column among them.
std::vector<int> FileColumns() {
    // With the present column table this gives columns 3 to 8 and 10; the hidden ones, the check
    // box and the alias drop out.
    std::vector<int> cols;
    for (int c = 0; c < kGridColumnCount; ++c) {
        const GridColumn& column = kGridColumns[static_cast<size_t>(c)];
        if (column.shown && !column.checkBox && c != kAliasCol) cols.push_back(c);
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
            // CR LF and a lone CR both become one LF; the index steps over the LF of a pair so
            // that it is not written twice.
            out += u'\n';
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else {
            out += c;
        }
    }
    return out + u"\"";
}

Text SavedListText(const SubscriberGrid& grid, StringTable& strings) {
    const std::vector<int> cols = FileColumns();
    Text out = kAliasHeader;
    for (int c : cols) out += u"," + CsvField(ColumnHeader(c, strings));
    out += u"\r\n";
    const GridModel& model = grid.Model();
    for (int row = 1; row <= model.RowCount(); ++row) {
        out += CsvField(model.Cell(row, kAliasCol));
        for (int c : cols) out += u"," + CsvField(grid.CellText(row, c));
        out += u"\r\n";
    }
    return out;
}

std::string SavedListCsv(const SubscriberGrid& grid, ICodePage& codePage, StringTable& strings) {
    const Text text = SavedListText(grid, strings);
    std::string ansi = codePage.ToAnsi(text);
    // Going to the code page and back shows whether it can hold the text; if a character was
    // replaced, the two differ and the whole file becomes UTF-8.
    if (codePage.FromAnsi(ansi) == text) return ansi;
    return "\xEF\xBB\xBF" + ToUtf8(text);
}

std::optional<AppError> SaveList(const SubscriberGrid& grid, IFileOpenDialog& dialog, IFiles& files,
                                 ICodePage& codePage, StringTable& strings) {
    try {
        const std::optional<Text> path = dialog.ShowSave(FileOpenRequest{
            .initialFolder = Text(),
            .title = strings.Load(IDS_SAVE_LIST_TITLE),
            .fileName = Text(),
            .filter = u"CSV Files | *.csv | All Files | *.*",
            .filterIndex = 1,
            .flags = kOfnHideReadOnly | kOfnOverwritePrompt | kOfnPathMustExist,
            .defaultExtension = u"csv",
        });
        // The bytes are complete before SaveWholeFile is entered, so a failure while building them
        // leaves the file untouched. A cancelled dialog and a good save both return no error.
        if (path) SaveWholeFile(files, *path, SavedListCsv(grid, codePage, strings));
        return std::nullopt;
    } catch (const std::exception& e) {
        return AsAppError(e);
    }
}

Text SaveListFailedText(const AppError& failure, StringTable& strings) {
    return strings.Load(IDS_SAVE_LIST_FAILED) + failure.Description();
}

}  // namespace fw
