// Start-up as a user meets it: the refusals end the program after their
// message, the log-on failure shows both of its messages, and a healthy
// server opens the window with its lists filled; no run log is written.
#include "DriverSession.h"

namespace fw::testing {
namespace {

// Each test describes a server as JSON text, starts the program against it through DriverSession,
// and checks what the driver reports back. kHealthy is the server where start-up succeeds; With
// derives the troubled variants from it by swapping one piece of text. Replies to driver steps
// show the window and message boxes, while the journal shows which server calls start-up made.
constexpr char kHealthy[] = R"({
  "registry": {"version": "0x00040000", "connector": "QlZellExchange.QlZellExchange.1",
               "integration1": "PBX Integration", "integration2": "SIP Integration"},
  "server": {"state": 32, "homeServerId": 1001},
  "classesOfService": [{"alias": "b-cos", "displayName": "Zulu"}, {"alias": "a-cos", "displayName": "Alpha"}],
  "distributionLists": [{"alias": "sales", "displayName": "Sales Team", "members": ["jsmith"]}],
  "subscribers": [{"alias": "jsmith", "cos": "a-cos", "extension": "4101"}]
})";

// Replaces the first occurrence of from and leaves later ones alone. The match is literal, so the
// spacing in "\"state\": 32" must agree with kHealthy. A missing text fails the test and returns
// the JSON unchanged, so a stale case cannot quietly run against the healthy server.
std::string With(std::string json, const std::string& from, const std::string& to) {
    const size_t at = json.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) json.replace(at, from.size(), to);
    return json;
}

using StartupE2e = DriverSession;

// Start is used without attaching because each case must end in an exit rather than in an open
// window.
TEST_F(StartupE2e, RefusalsAndTheLogOnErrorEndTheProgramAfterTheirMessages) {
    struct Case {
        const char* name;
        std::string fixture;
        std::vector<std::string> messages;
        bool sessionOpened;  // a CreatePelmSession line in the journal
    };
    // For the refused log-on, the key "subscribers" is replaced by a faults array followed by the
    // same key, so the subscriber list after it still belongs to its key and the JSON stays valid.
    const Case cases[] = {
        {"stopped server", With(kHealthy, "\"state\": 32", "\"state\": 0"),
         {EnglishText(IDS_MERVANE_MUST_BE_RUNNING)}, false},
        {"unsupported connector", With(kHealthy, "QlZellExchange.QlZellExchange.1", "QLDsDomino.QlZellDomino.1"),
         {EnglishText(IDS_EXCHANGE_ONLY)}, false},
        // The version is judged once the session is open.
        {"version 2", With(kHealthy, "0x00040000", "0x00020000"), {EnglishText(IDS_VERSION_TOO_OLD)}, true},
        {"log-on refused",
         With(kHealthy, "\"subscribers\"",
              R"("faults": [{"on": "DirectoryManager.CreatePelmSession", "error": "0x80040E4D",
                             "description": "Logon refused"}], "subscribers")"),
         {EnglishText(IDS_CANNOT_LOG_ON), "Error=Logon refused"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Start(c.fixture));
        // Boxes are answered in the order listed; the refused log-on needs two OKs before the
        // program can end.
        for (const std::string& message : c.messages) {
            const json box = Step("answer OK");
            EXPECT_EQ(box.value("caption", ""), "Ferrowind");
            EXPECT_EQ(box.value("text", ""), message);
        }
        EXPECT_TRUE(Step("wait-exit").value("ok", false));
        // Compares presence with expectation, so it fails both when a call is missing and when one
        // is made too early. The refused log-on expects true because the attempt is journaled
        // although it fails.
        EXPECT_EQ(Journal().find("CreatePelmSession") != std::string::npos, c.sessionOpened) << Journal();
        // GetFileAttributesW returns INVALID_FILE_ATTRIBUTES for a path that does not exist.
        EXPECT_EQ(GetFileAttributesW(kRunLogPath), INVALID_FILE_ATTRIBUTES) << "start-up wrote the run log";
        program_.reset();
    }
}

TEST_F(StartupE2e, AHealthyServerOpensTheWindowWithItsListsAndNothingToRun) {
    ASSERT_NO_FATAL_FAILURE(StartAndAttach(kHealthy));
    const json texts = Step("texts");
    EXPECT_EQ(texts.value("title", ""), "Ferrowind");
    // The fixture gives Zulu (b-cos) before Alpha (a-cos), so this order cannot come from copying
    // the fixture's.
    EXPECT_EQ(Step("field \"All Subscribers in this Class of Service:\"")["control"]["entries"],
              json::array({"Alpha", "Zulu"}));
    EXPECT_EQ(Step("field \"All Subscribers in this Public Distribution List:\"")["control"]["entries"],
              json::array({"Sales Team"}));
    // These captions come from the integration1 and integration2 registry values.
    EXPECT_EQ(Step("field \"All Subscribers Associated with this Switch:\"")["control"]["entries"],
              json::array({"PBX Integration", "SIP Integration"}));
    EXPECT_TRUE(Checked("All Subscribers"));
    EXPECT_TRUE(Enabled("Add Subscribers To Grid"));
    EXPECT_EQ(Field("Users in Grid"), "0");
    EXPECT_EQ(Step("grid")["count"], 0);
    // No rows: neither run can be started, and the driver says so clearly.
    EXPECT_FALSE(Enabled("Log Out Subscribers"));
    EXPECT_FALSE(Enabled("Resynch Subscribers"));
    // Shortens the driver's wait, since the next two presses are meant to fail.
    Step("timeout 300");
    const json refused = driver_.Do(std::string("press \"Log Out Subscribers\""));
    // The default of true makes a reply without "ok" fail this check.
    EXPECT_FALSE(refused.value("ok", true));
    EXPECT_EQ(refused.value("error", ""), "\"Log Out Subscribers\" stayed disabled");
    EXPECT_EQ(driver_.Do(std::string("press \"No Such Button\"")).value("error", ""),
              "no control captioned \"No Such Button\"");

    // The menu bar's items, read from inside the program.
    std::vector<std::string> paths;
    const json menus = Step("menus");
    for (const auto& item : menus["items"]) paths.push_back(item.value("path", ""));
    // The comparison is exact and ordered, with each menu before its own items, so adding or
    // moving a menu item means changing this list.
    EXPECT_EQ(paths, (std::vector<std::string>{"Tasks", "Tasks > Command line...", "Tasks > Schedule...",
                                               "Tasks > Past runs...", "Tasks > Reset window layout", "Help", "Help > Help", "Help > About",
                                               "Help > Check for updated version"}))
        << menus.dump();
    const std::string journal = Journal();
    EXPECT_NE(journal.find("DirectoryManager.CreatePelmSession"), std::string::npos) << journal;
    EXPECT_NE(journal.find("ServerControl.GetComponent"), std::string::npos) << journal;
    // An empty journal would pass this check too; the two finds above show that calls were
    // recorded.
    EXPECT_EQ(journal.find("NotifierService"), std::string::npos) << journal;
}

// A class of service whose alias cannot be read is left out; the server is
// running, so the window opens with the other entries and no message.
TEST_F(StartupE2e, AnUnreadableClassOfServiceIsLeftOutAndTheWindowOpens) {
    // The fault names b-cos alone, so a-cos can still be read.
    ASSERT_NO_FATAL_FAILURE(StartAndAttach(
        With(kHealthy, "\"subscribers\"",
             R"("faults": [{"on": "ClassOfService.Get", "ref": "b-cos", "tag": "0x3A000008"}], "subscribers")")));
    EXPECT_EQ(Step("field \"All Subscribers in this Class of Service:\"")["control"]["entries"],
              json::array({"Alpha"}));
    // The list of another kind is still filled, so the failed read did not cut the loading short.
    EXPECT_EQ(Step("field \"All Subscribers in this Public Distribution List:\"")["control"]["entries"],
              json::array({"Sales Team"}));
    EXPECT_EQ(Field("Users in Grid"), "0");
}

}  // namespace
}  // namespace fw::testing
