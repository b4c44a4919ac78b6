// A row keeps its result as a kind and a detail; its words are made in the
// language of the moment, wherever the grid is read: the cells, the copy and
// the saved list. A German administrator who switches language after a run
// reads German results; the server's own description stays as it was given.
#include "SelectionTestSupport.h"
#include "selection/CopiedRows.h"
#include "selection/SavedList.h"

namespace fw::testing {
namespace {

constexpr LibraryHandle kGerman = 7;

class ResultLanguageTest : public SelectionTest {
protected:
    void SetUp() override {
        Load(nlohmann::json::parse(R"({
          "server": {"homeServerId": 1001},
          "subscribers": [
            {"alias": "a1", "displayName": "Anna", "extension": "4101"},
            {"alias": "a2", "displayName": "Bert", "extension": "4102"},
            {"alias": "a3", "displayName": "Carl", "extension": "4103"}
          ]
        })"));
        // The German library's texts, as lang/Ferrowind_DEU.rc has them.
        resources.libraries[kGerman] = {{IDS_COL_DISPLAY_NAME, u"Anzeigename"},
                                        {IDS_COL_RESULT, u"Ergebnis"},
                                        {IDS_RESULT_DONE, u"Erledigt"},
                                        {IDS_RESULT_NOT_FOUND, u"Nicht gefunden"},
                                        {IDS_RESULT_FAILED, u"Fehlgeschlagen: "}};
        Add({});
        // What a run records: kinds and the server's detail, no words.
        grid.ClearResults();
        grid.SetResult(1, RowResult::Done, {});
        grid.SetResult(2, RowResult::Failed, {-2147467259, u"Notifier busy"});
        grid.SetResult(3, RowResult::NotFound, {});
        grid.ResultsComplete();
    }

    std::vector<std::string> ResultCells() const {
        std::vector<std::string> out;
        for (int r = 1; r <= model.RowCount(); ++r) out.push_back(ToUtf8(grid.CellText(r, kResultCol)));
        return out;
    }
    std::string Copied() const {
        const int cols[] = {kAliasCol, kResultCol, kDisplayNameCol};
        return ToUtf8(CopiedRowsText(grid, grid.Shown().Rows(), cols));
    }
};

TEST_F(ResultLanguageTest, CellsCopyAndSavedListReadInTheLanguageOfTheMoment) {
    EXPECT_EQ(ResultCells(), (std::vector<std::string>{"Done", "Failed: -2147467259 Notifier busy", "Not found"}));
    EXPECT_EQ(Copied(),
              "Alias\tResult\tDisplay Name\r\n"
              "a1\tDone\tAnna\r\n"
              "a2\tFailed: -2147467259 Notifier busy\tBert\r\n"
              "a3\tNot found\tCarl\r\n");

    languageLibrary = kGerman;  // the switch after the run
    EXPECT_EQ(ResultCells(),
              (std::vector<std::string>{"Erledigt", "Fehlgeschlagen: -2147467259 Notifier busy", "Nicht gefunden"}));
    EXPECT_EQ(Copied(),
              "Alias\tErgebnis\tAnzeigename\r\n"
              "a1\tErledigt\tAnna\r\n"
              "a2\tFehlgeschlagen: -2147467259 Notifier busy\tBert\r\n"
              "a3\tNicht gefunden\tCarl\r\n");
    const std::string saved = ToUtf8(SavedListText(grid, strings));
    EXPECT_TRUE(saved.starts_with("alias,Anzeigename,")) << saved;
    EXPECT_NE(saved.find(",Ergebnis\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find(",Erledigt\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find(",Fehlgeschlagen: -2147467259 Notifier busy\r\n"), std::string::npos) << saved;

    languageLibrary = 0;  // and back
    EXPECT_EQ(ResultCells()[0], "Done");
}

// Typing in a list sorted by Result finds the words of the moment.
TEST_F(ResultLanguageTest, TheFindInTheResultColumnReadsTheLanguageOfTheMoment) {
    grid.SortBy(kResultCol);
    EXPECT_EQ(grid.Find(u"not", 0), 2);  // Done, Failed, Not found
    EXPECT_EQ(grid.Find(u"nicht", 0), -1);
    languageLibrary = kGerman;
    EXPECT_EQ(grid.Find(u"nicht", 0), 2);
    EXPECT_EQ(grid.Find(u"not", 0), -1);
}

}  // namespace
}  // namespace fw::testing
