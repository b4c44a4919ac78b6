// Each selection source, chosen by its option's caption, adds its rows, sets
// the count box and enables the runs; a bad CSV file gives its message and
// puts the option and the path back.
#include "DriverSession.h"

namespace fw::testing {
namespace {

// Who each source finds: all (listed, kinds 1 and 3): jsmith adoe bking
// guest carol; range 4100-4149 (every handler, listed or not): jsmith adoe
// guest hidden; the list "Sales Team": jsmith adoe; class "Executives"
// (listed): adoe carol; switch 1 on this server (listed or not): adoe carol
// hidden; the CSV file: jsmith bking (guest is on another server, nobody is
// unknown). The "Twins" list holds subscribers only it reaches: two whose
// identifier texts differ in letter case alone and two without identifier
// text.
constexpr char kDirectory[] = R"({
  "registry": {"version": "0x00040000", "connector": "QlZellExchange.QlZellExchange.1",
               "integration1": "PBX Integration", "integration2": "SIP Integration"},
  "server": {"state": 32, "homeServerId": 1001},
  "classesOfService": [{"alias": "cos-staff", "displayName": "Staff"},
                       {"alias": "cos-exec", "displayName": "Executives"}],
  "distributionLists": [{"alias": "sales", "displayName": "Sales Team", "members": ["jsmith", "adoe"]},
                        {"alias": "twins", "displayName": "Twins", "members": ["upper", "lower", "noid1", "noid2"]}],
  "subscribers": [
    {"alias": "jsmith", "displayName": "Smith, John", "cos": "cos-staff", "switch": 0, "extension": "4101"},
    {"alias": "adoe", "displayName": "Doe, Ann", "cos": "cos-exec", "switch": 1, "extension": "4102"},
    {"alias": "bking", "cos": "cos-staff", "switch": 0, "extension": "4150"},
    {"alias": "guest", "homeServerId": 1002, "cos": "cos-staff", "switch": 1, "extension": "4103"},
    {"alias": "hidden", "listed": false, "cos": "cos-exec", "switch": 1, "extension": "4104"},
    {"alias": "kindtwo", "kind": 2, "cos": "cos-exec", "switch": 1, "extension": "4105"},
    {"alias": "carol", "cos": "cos-exec", "switch": 1, "extension": "5000"},
    {"alias": "upper", "listed": false, "switch": 5, "extension": "6001",
     "id": "1400 4100 4200 4300 4400 4500 4600 4700 4800 4900"},
    {"alias": "lower", "listed": false, "switch": 5, "extension": "6002",
     "id": "3400 4100 4200 4300 4400 4500 4600 4700 4800 4900"},
    {"alias": "noid1", "listed": false, "switch": 5, "extension": "6003", "id": null},
    {"alias": "noid2", "listed": false, "switch": 5, "extension": "6004", "id": null}
  ]
})";

class SelectionE2e : public DriverSession {
protected:
    std::string WriteFile(const char* name, const std::string& bytes) const {
        const std::wstring path = dir_ + L"\\" + drive::Wide(name);
        std::ofstream(std::filesystem::path(path), std::ios::binary) << bytes;
        return drive::Utf8(path);
    }
};

TEST_F(SelectionE2e, EachSourceAddsItsRowsAndEnablesTheRuns) {
    ASSERT_NO_FATAL_FAILURE(StartAndAttach(kDirectory));
    const std::string csv = WriteFile("subs.csv", "Name, Alias, Extension\r\nJohn, jsmith, 4101\r\n"
                                                  "Guest, guest, 4103\r\nNobody, nobody, 1\r\nBo, bking, 4150\r\n");
    struct Case {
        const char* name;
        std::vector<std::string> script;
        std::vector<std::string> aliases;
    };
    const Case cases[] = {
        {"all subscribers", {"press \"All Subscribers\""}, {"adoe", "bking", "carol", "guest", "jsmith"}},
        {"extension range",
         {"press \"Subscribers with Extension Numbers From:\"",
          "type \"Subscribers with Extension Numbers From:\" 4100", "type To: 4149"},
         {"adoe", "guest", "hidden", "jsmith"}},
        {"distribution list",
         {"press \"All Subscribers in this Public Distribution List:\"",
          "choose \"All Subscribers in this Public Distribution List:\" \"Sales Team\""},
         {"adoe", "jsmith"}},
        {"distribution list with letter-case twins and identifiers without text",
         {"press \"All Subscribers in this Public Distribution List:\"",
          "choose \"All Subscribers in this Public Distribution List:\" Twins"},
         {"lower", "noid1", "noid2", "upper"}},
        {"class of service",
         {"press \"All Subscribers in this Class of Service:\"",
          "choose \"All Subscribers in this Class of Service:\" Executives"},
         {"adoe", "carol"}},
        {"switch",
         {"press \"All Subscribers Associated with this Switch:\"",
          "choose \"All Subscribers Associated with this Switch:\" \"SIP Integration\""},
         {"adoe", "carol", "hidden"}},
        {"CSV file",
         {"press \"All Subscribers with Aliases in this CSV File:\"",
          "type \"All Subscribers with Aliases in this CSV File:\" \"" + csv + "\""},
         {"bking", "jsmith"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Step("press \"Clear Grid\"");
        EXPECT_FALSE(Enabled("Log Out Subscribers"));
        Steps(c.script);
        EXPECT_EQ(Step("press \"Add Subscribers To Grid\"").value("finished", false), true) << "a message box?";
        EXPECT_EQ(GridAliases(), c.aliases);
        EXPECT_EQ(Field("Users in Grid"), std::to_string(c.aliases.size()));
        EXPECT_TRUE(Enabled("Log Out Subscribers"));
        EXPECT_TRUE(Enabled("Resynch Subscribers"));
    }
    // Every added row is ticked, and rows accumulate without repeats.
    Step("press \"All Subscribers\"");
    Step("press \"Add Subscribers To Grid\"");
    const json grid = Step("grid");
    EXPECT_EQ(Column(grid, "Alias"), (std::vector<std::string>{"adoe", "bking", "carol", "guest", "jsmith"}));
    for (const auto& row : grid["rows"]) EXPECT_TRUE(row.value("ticked", false)) << row.dump();
    // Cleared, the grid leaves nothing to run.
    Step("press \"Clear Grid\"");
    EXPECT_EQ(Step("grid")["count"], 0);
    EXPECT_EQ(Field("Users in Grid"), "0");
    EXPECT_FALSE(Enabled("Log Out Subscribers"));
    EXPECT_FALSE(Enabled("Resynch Subscribers"));
    EXPECT_EQ(Journal().find("NotifierService"), std::string::npos);
}

TEST_F(SelectionE2e, ABadCsvFileShowsItsMessageAndResetsTheOptionAndPath) {
    ASSERT_NO_FATAL_FAILURE(StartAndAttach(kDirectory));
    struct Case {
        const char* name;
        std::string path;
        int32_t message;
    };
    const Case cases[] = {
        {"missing file", drive::Utf8(dir_) + "\\no-such.csv", IDS_CSV_OPEN_FAILED},
        {"no alias column", WriteFile("bad.csv", "Name,Extension\r\nJohn,4101\r\n"), IDS_CSV_INVALID},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Steps({"press \"All Subscribers with Aliases in this CSV File:\"",
               "type \"All Subscribers with Aliases in this CSV File:\" \"" + c.path + "\""});
        EXPECT_EQ(Step("press \"Add Subscribers To Grid\"").value("finished", true), false);
        // The window behind the box is out of reach, and the driver says why.
        EXPECT_EQ(driver_.Do(std::string("press \"Clear Grid\"")).value("error", ""),
                  "a message box is open: \"" + EnglishText(c.message) + "\"");
        const json box = Step("answer OK");
        EXPECT_EQ(box.value("caption", ""), "Ferrowind");
        EXPECT_EQ(box.value("text", ""), EnglishText(c.message));
        EXPECT_TRUE(WaitUntil([&] { return Checked("All Subscribers"); }, 10000));
        EXPECT_FALSE(Checked("All Subscribers with Aliases in this CSV File:"));
        EXPECT_EQ(Field("All Subscribers with Aliases in this CSV File:"), "");
        EXPECT_EQ(Field("Users in Grid"), "0");
        EXPECT_EQ(Step("grid")["count"], 0);
    }
}

// The files administrators make with PowerShell and Excel add the rows the
// plain file adds: a Windows PowerShell Export-Csv (UTF-8 mark, "#TYPE"
// line, every field quoted) and an Excel CSV saved in a German locale
// (semicolons, ANSI, a comma inside a name).
TEST_F(SelectionE2e, PowerShellAndExcelFilesAddTheSameRowsAsThePlainFile) {
    ASSERT_NO_FATAL_FAILURE(StartAndAttach(kDirectory));
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"PowerShell Export-Csv",
         WriteFile("powershell.csv",
                   "\xEF\xBB\xBF#TYPE System.Management.Automation.PSCustomObject\r\n\"Name\",\"Alias\",\"Extension\"\r\n"
                   "\"Smith, John\",\"jsmith\",\"4101\"\r\n\"Guest\",\"guest\",\"4103\"\r\n"
                   "\"Nobody \"\"X\"\"\",\"nobody\",\"1\"\r\n\"Bo\",\"bking\",\"4150\"\r\n")},
        {"Excel, German locale",
         WriteFile("excel-de.csv", "Name;Alias;Durchwahl\r\nSmith, John;jsmith;4101\r\nGast;guest;4103\r\n"
                                   "Niemand M\xFCller;nobody;1\r\nBo;bking;4150\r\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Step("press \"Clear Grid\"");
        Steps({"press \"All Subscribers with Aliases in this CSV File:\"",
               "type \"All Subscribers with Aliases in this CSV File:\" \"" + c.path + "\""});
        EXPECT_EQ(Step("press \"Add Subscribers To Grid\"").value("finished", false), true) << "a message box?";
        EXPECT_EQ(GridAliases(), (std::vector<std::string>{"bking", "jsmith"}));
        EXPECT_EQ(Field("Users in Grid"), "2");
        EXPECT_TRUE(Checked("All Subscribers with Aliases in this CSV File:"));
    }
}

}  // namespace
}  // namespace fw::testing
