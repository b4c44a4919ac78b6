// "Save list...": the file's form, and the file read back through the CSV
// source into the same rows.
#include "selection/SavedList.h"

#include "SelectionTestSupport.h"
#include "fakes/FakeFileDialog.h"
#include "selection/CsvAliasFile.h"

namespace fw::testing {
namespace {

using nlohmann::json;

TEST(CsvField, FieldsASpreadsheetWouldSplitAreQuoted) {
    struct Case {
        const char16_t* text;
        const char16_t* field;
    };
    const Case cases[] = {
        {u"", u""},
        {u"plain text", u"plain text"},
        {u"Smith, John", u"\"Smith, John\""},
        {u"say \"hi\"", u"\"say \"\"hi\"\"\""},
        {u"\"", u"\"\"\"\""},
        {u"two\r\nlines", u"\"two\nlines\""},  // LF alone, as a spreadsheet writes a cell's break
        {u"cr\ronly", u"\"cr\nonly\""},
        {u"lf\nonly", u"\"lf\nonly\""},
        {u"  spaced  ", u"  spaced  "},
    };
    for (const Case& c : cases) EXPECT_EQ(CsvField(c.text), c.field) << ToUtf8(c.text);
}

// Awkward aliases, display names and results go out quoted and come back
// through the CSV source as they were.
json Fixture() {
    return json::parse(R"({
      "server": {"homeServerId": 1001},
      "subscribers": [
        {"alias": "jsmith", "displayName": "Smith, John", "firstName": "John", "extension": "4101"},
        {"alias": "quoted", "displayName": "The \"Boss\"", "extension": "4102"},
        {"alias": "broken", "displayName": "two\r\nlines", "lastName": "Müller", "extension": "4103"},
        {"alias": "plain", "displayName": "Plain", "extension": "4104"},
        {"alias": "odd,alias", "displayName": "Odd", "extension": "4105"},
        {"alias": "o\"neil", "displayName": "O'Neil; \"Pat\"", "extension": "4106"}
      ]
    })");
}

class SavedListTest : public SelectionTest {
protected:
    void SetUp() override { Load(Fixture()); }

    // As the window saves: a failure told in a box.
    void Save() {
        if (const std::optional<AppError> failure = SaveList(grid, dialog, files, codePage, strings))
            boxes.Show(SaveListFailedText(*failure, strings), kProgramTitle, MsgButtons::Ok);
    }

    // Every cell of the data rows but the row number, the tick and the result.
    std::vector<std::vector<Text>> Rows() const {
        std::vector<std::vector<Text>> rows;
        for (int r = 1; r <= model.RowCount(); ++r) {
            std::vector<Text> cells;
            for (int c = 2; c < model.Cols(); ++c)
                if (c != kResultCol) cells.push_back(model.Cell(r, c));
            rows.push_back(cells);
        }
        return rows;
    }

    FakeFileDialog dialog;
};

TEST_F(SavedListTest, TheSavedFileReadsBackAsTheSameRows) {
    Add({});
    ASSERT_EQ(Aliases(), (std::vector<std::string>{"jsmith", "quoted", "broken", "plain", "odd,alias", "o\"neil"}));
    // The header comes from the column table, the results' words from their kinds.
    grid.SetResult(1, RowResult::Failed, {-2147467259, u"Busy, \"really\""});
    grid.SetResult(4, RowResult::Done, {});

    dialog.answer = u"c:\\lists\\saved.csv";
    Save();
    ASSERT_EQ(dialog.saves, std::vector<bool>{true});
    EXPECT_EQ(dialog.requests[0].defaultExtension, u"csv");
    EXPECT_TRUE(boxes.shown.empty());
    const std::string file = files.Contents(u"c:\\lists\\saved.csv");
    std::vector<std::string_view> lines;
    for (size_t at = 0; at < file.size();) {
        const size_t end = file.find("\r\n", at);
        lines.push_back(std::string_view(file).substr(at, end - at));
        at = end == std::string::npos ? file.size() : end + 2;
    }
    ASSERT_EQ(lines.size(), 7u) << file;
    EXPECT_EQ(lines[0], "alias,Display Name,First Name,Last Name,Extension,Home Server,COS,Result");
    EXPECT_EQ(lines[1].substr(0, 21), "jsmith,\"Smith, John\",");
    EXPECT_TRUE(lines[1].ends_with(",\"Failed: -2147467259 Busy, \"\"really\"\"\"")) << lines[1];
    EXPECT_NE(lines[3].find("\"two\nlines\""), std::string_view::npos);
    EXPECT_NE(lines[3].find("M\xFCller"), std::string_view::npos);  // the ANSI code page, one byte
    EXPECT_TRUE(file.ends_with("\r\n"));
    EXPECT_EQ(std::count(file.begin(), file.end(), '\r'), 7);
    EXPECT_TRUE(lines[5].starts_with("\"odd,alias\",")) << lines[5];
    EXPECT_TRUE(lines[6].starts_with("\"o\"\"neil\",\"O'Neil; \"\"Pat\"\"\",")) << lines[6];

    const auto saved = Rows();
    grid.ClearGrid();
    const std::optional<CsvReport> report =
        Add({.source = SelectionSource::CsvFile, .csvPath = u"c:\\lists\\saved.csv"});
    EXPECT_EQ(Aliases(), (std::vector<std::string>{"jsmith", "quoted", "broken", "plain", "odd,alias", "o\"neil"}));
    EXPECT_EQ(Rows(), saved);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->linesRead, 6u);
    EXPECT_EQ(report->rowsAdded, 6u);
    EXPECT_TRUE(report->missed.empty());
    EXPECT_TRUE(Messages().empty());
}

// A text the ANSI code page cannot hold would come back as another alias
// ('?' in its place): such a list is written in UTF-8 with its mark, which
// the CSV source reads, and a list the code page holds stays ANSI.
TEST_F(SavedListTest, AListTheCodePageCannotHoldIsSavedInUtf8AndReadsBack) {
    json f = Fixture();
    f["subscribers"].push_back({{"alias", "\xC5\x81ukasz"},
                                {"displayName", "Wi\xC5\x9Bniewski, \xC5\x81ukasz \"\xC5\x81ukas\""},
                                {"extension", "4107"}});
    f["subscribers"].push_back(json::parse(R"({"alias": "?ukasz", "extension": "4108"})"));
    Load(f);
    Add({});
    const auto saved = Rows();
    dialog.answer = u"c:\\lists\\saved.csv";
    Save();
    const std::string file = files.Contents(u"c:\\lists\\saved.csv");
    EXPECT_TRUE(file.starts_with("\xEF\xBB\xBF" "alias,")) << file.substr(0, 20);
    EXPECT_NE(file.find("\n\xC5\x81ukasz,\"Wi\xC5\x9Bniewski, \xC5\x81ukasz \"\"\xC5\x81ukas\"\"\","), std::string::npos);

    grid.ClearGrid();
    const std::optional<CsvReport> report =
        Add({.source = SelectionSource::CsvFile, .csvPath = u"c:\\lists\\saved.csv"});
    EXPECT_EQ(Rows(), saved);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->format.encoding, CsvEncoding::Utf8);
    EXPECT_EQ(report->rowsAdded, saved.size());
    EXPECT_TRUE(report->missed.empty());
}

TEST_F(SavedListTest, CancelWritesNothingAndAFailedSaveKeepsTheOldListAndSaysWhy) {
    Add({});
    Save();  // the dialog answers none: cancelled
    EXPECT_TRUE(files.files.empty());
    EXPECT_TRUE(boxes.shown.empty());

    // A save over an earlier list that fails at any step, a full disk in the
    // middle of the write above all, leaves the earlier list byte for byte
    // and no file of its own beside it.
    struct Case {
        const char* name;
        std::optional<AppError> FakeFiles::*step;
        bool oldList;
    };
    const Case cases[] = {
        {"no room for a new file", &FakeFiles::tempError, true},
        {"the write fails half-way", &FakeFiles::writeError, true},
        {"the old list cannot be replaced", &FakeFiles::replaceError, true},
        {"the write fails with no list there before", &FakeFiles::writeError, false},
    };
    const std::string old = "alias\r\nearlier\r\n";
    dialog.answer = u"c:\\lists\\saved.csv";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        files = FakeFiles();
        if (c.oldList) files.files[u"c:\\lists\\saved.csv"] = old;
        files.*c.step = AppError(-2147024784, u"There is not enough space on the disk.");
        boxes.shown.clear();
        Save();
        EXPECT_EQ(Messages(),
                  std::vector<std::string>{"The list could not be saved: There is not enough space on the disk."});
        if (c.oldList) {
            EXPECT_EQ(files.Contents(u"c:\\lists\\saved.csv"), old);
            EXPECT_EQ(files.files.size(), 1u);
        } else {
            EXPECT_TRUE(files.files.empty());
        }
    }

    files = FakeFiles();
    files.files[u"c:\\lists\\saved.csv"] = old;
    boxes.shown.clear();
    Save();  // nothing fails: the new list alone, in the old one's place
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(files.Contents(u"c:\\lists\\saved.csv").starts_with("alias,"));
    EXPECT_EQ(files.files.size(), 1u);

    dialog.fail = true;
    Save();
    EXPECT_EQ(Messages(), std::vector<std::string>{"The list could not be saved: The dialog could not be shown"});
}

}  // namespace
}  // namespace fw::testing
