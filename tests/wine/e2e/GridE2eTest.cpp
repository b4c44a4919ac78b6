// Finding, showing, sorting, counting and copying the grid's rows as a user
// does it through the window, and the question before a run: typed into the
// filter box, read back from the grid; a header clicked; failed rows shown
// after a run with a failure; the question answered No (nothing reaches the
// server) and Yes; Ctrl+C's text as the clipboard holds it.
#include "DriverSession.h"

namespace fw::testing {
namespace {

// Five subscribers whose extensions sort differently as numbers and as
// text; adoe's logout fails.
constexpr char kDirectory[] = R"({
  "registry": {"version": "0x00040000", "connector": "QlZellExchange.QlZellExchange.1",
               "integration1": "PBX Integration", "integration2": "SIP Integration"},
  "server": {"state": 32, "homeServerId": 1001},
  "classesOfService": [{"alias": "cos-staff", "displayName": "Staff"}],
  "faults": [{"on": "NotifierService.Logout", "ref": "adoe", "description": "Notifier busy"}],
  "subscribers": [
    {"alias": "jsmith", "displayName": "John Smith", "firstName": "John", "lastName": "Smith",
     "cos": "cos-staff", "extension": "4101"},
    {"alias": "adoe", "displayName": "Ann Doe", "firstName": "Ann", "lastName": "Doe",
     "cos": "cos-staff", "extension": "310"},
    {"alias": "bsmith", "displayName": "Bea Smith", "firstName": "Bea", "lastName": "Smith",
     "cos": "cos-staff", "extension": "99"},
    {"alias": "carol", "displayName": "Carol King", "firstName": "Carol", "lastName": "King",
     "cos": "cos-staff", "extension": "20500"},
    {"alias": "dlee", "displayName": "Dan Lee", "firstName": "Dan", "lastName": "Lee",
     "cos": "cos-staff", "extension": "4101"}
  ]
})";


class GridE2e : public DriverSession {
protected:
    void StartWithAllSubscribers() {
        ASSERT_NO_FATAL_FAILURE(StartAndAttach(kDirectory));
        Steps({"press \"All Subscribers\"", "press \"Add Subscribers To Grid\""});
        ASSERT_EQ(GridAliases(), (std::vector<std::string>{"adoe", "bsmith", "carol", "dlee", "jsmith"}));
    }
    std::vector<std::string> ShownAliases() { return Column(Step("grid"), "Alias", false); }
    // The counts line: the label whose text holds "ticked".
    std::string Counts() {
        const json texts = Step("texts");
        for (const auto& c : texts["controls"])
            if (c.value("kind", "") == "label" && c.value("text", "").find("ticked") != std::string::npos)
                return c.value("text", "");
        return "<no counts in " + texts.dump() + ">";
    }
};

TEST_F(GridE2e, TheFilterAndShowPickRowsAndTheCountsFollow) {
    ASSERT_NO_FATAL_FAILURE(StartWithAllSubscribers());
    EXPECT_EQ(Counts(), "5 ticked");
    Step("type Find: SMITH");
    EXPECT_EQ(ShownAliases(), (std::vector<std::string>{"jsmith", "bsmith"}));
    EXPECT_EQ(Counts(), "5 ticked · 2 shown of 5");
    // deSelect All acts on the rows shown only.
    Step("press \"deSelect All\"");
    EXPECT_EQ(Counts(), "3 ticked · 2 shown of 5");
    Step("type Find: 41");  // the extension too
    EXPECT_EQ(ShownAliases(), (std::vector<std::string>{"jsmith", "dlee"}));
    Step("type Find: \"\"");
    EXPECT_EQ(ShownAliases().size(), 5u);
    EXPECT_EQ(Counts(), "3 ticked");
    Step("choose Show: \"Ticked rows\"");
    EXPECT_EQ(ShownAliases(), (std::vector<std::string>{"adoe", "carol", "dlee"}));
    EXPECT_EQ(Field("Users in Grid"), "5");  // the grid's rows, whatever is shown
}

TEST_F(GridE2e, AHeaderClickSortsTheExtensionAsANumberAndAgainDescending) {
    ASSERT_NO_FATAL_FAILURE(StartWithAllSubscribers());
    Step("header Extension");
    json grid = Step("grid");
    EXPECT_EQ(Column(grid, "Extension", false), (std::vector<std::string>{"99", "310", "4101", "4101", "20500"}));
    EXPECT_EQ(Column(grid, "Alias", false), (std::vector<std::string>{"bsmith", "adoe", "jsmith", "dlee", "carol"}));
    Step("header Extension");
    grid = Step("grid");
    // Descending; the two 4101s keep the order they were added in.
    EXPECT_EQ(Column(grid, "Alias", false), (std::vector<std::string>{"carol", "jsmith", "dlee", "adoe", "bsmith"}));
    // Typing in the grid finds by the sorted column.
    EXPECT_EQ(Step("keys 31")["row"], 3);
    Step("header Alias");
    EXPECT_EQ(ShownAliases(), (std::vector<std::string>{"adoe", "bsmith", "carol", "dlee", "jsmith"}));
    EXPECT_EQ(Step("keys d")["row"], 3);
}

TEST_F(GridE2e, TheQuestionBeforeARunNoChangesNothingYesRunsThenShowFailed) {
    ASSERT_NO_FATAL_FAILURE(StartWithAllSubscribers());
    const std::string lamps = "Force MWI off when logging subscribers out.";
    Steps({"untick carol", "type Find: smith", "press \"" + lamps + "\""});
    // No: nothing reaches the server, nothing is logged.
    EXPECT_EQ(Step("press \"Log Out Subscribers\"").value("finished", true), false);
    const json no = Step("answer No");
    EXPECT_EQ(no.value("text", ""), "Log out 4 ticked subscribers and force their message-waiting lamps off? "
                                    "2 of them are not shown in the grid now.");
    EXPECT_EQ(no.value("caption", ""), "Ferrowind");
    EXPECT_EQ(Journal().find("NotifierService."), std::string::npos) << Journal();
    EXPECT_EQ(GetFileAttributesW(kRunLogPath), INVALID_FILE_ATTRIBUTES);

    // Yes: the run acts on every ticked row, shown or not.
    Step("press \"" + lamps + "\"");
    EXPECT_EQ(Run("Log Out Subscribers"), "Selected users logged out. 1 error(s) encountered in logout process.");
    EXPECT_EQ(question_, "Log out 4 ticked subscribers? 2 of them are not shown in the grid now.");
    const std::vector<Call> calls = Calls(Journal());
    for (const char* alias : {"jsmith", "adoe", "bsmith", "dlee"})
        EXPECT_EQ(Count(calls, "NotifierService.Logout", alias), 1) << alias;
    EXPECT_EQ(Count(calls, "NotifierService.Logout", "carol"), 0);

    // Failed rows after the run: adoe alone, whatever the text filter held.
    Steps({"type Find: \"\"", "choose Show: \"Failed rows\""});
    const json grid = Step("grid");
    EXPECT_EQ(Column(grid, "Alias", false), std::vector<std::string>{"adoe"});
    EXPECT_EQ(Column(grid, "Result", false), std::vector<std::string>{"Failed: -2147467259 Notifier busy"});
    EXPECT_EQ(Counts(), "4 ticked · 1 shown of 5");
}

TEST_F(GridE2e, CtrlCCopiesTheShownRowsAsTabSeparatedText) {
    ASSERT_NO_FATAL_FAILURE(StartWithAllSubscribers());
    Steps({"type Find: smith", "header Extension"});
    const std::string text = Step("copy").value("text", "");
    EXPECT_EQ(text,
              "Alias\tResult\tDisplay Name\tFirst Name\tLast Name\tExtension\tHome Server\tCOS\r\n"
              "bsmith\t\tBea Smith\tBea\tSmith\t99\t\tStaff\r\n"
              "jsmith\t\tJohn Smith\tJohn\tSmith\t4101\t\tStaff\r\n");
    EXPECT_EQ(Step("clipboard").value("text", ""), text);
}

}  // namespace
}  // namespace fw::testing
