// Start-up against the stand-in directory: the order of steps, the refusals,
// the error paths and the lists it fills.
#include "app/Startup.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/ServerProgIds.h"
#include "fakes/FakeCodePage.h"
#include "fakes/FakeCollation.h"
#include "fakes/FakeComFactory.h"
#include "fakes/FakeMessageBoxes.h"
#include "fakes/FakeRegistry.h"
#include "fakes/FakeResourceStrings.h"
#include "localize/EnglishStrings.h"
#include "localize/FerrowindResCONST.h"
#include "model/StandIn.h"

namespace fw {
namespace {

using nlohmann::json;

// Looks a built-in text up by its id, for comparing with what a box showed. An id that is not in
// the table gives an empty text.
Text English(int32_t id) {
    for (const auto& e : EnglishStrings())
        if (static_cast<int32_t>(e.id) == id) return Text(e.text);
    return Text();
}

// What start-up asks of the window, in order.
struct RecordingHost : IStartupHost {
    std::vector<std::string> calls;
    // Both hooks run after their call has been noted, so a hook that throws still leaves the call
    // in the list.
    std::function<void()> onShow;
    std::function<void()> onLaunch;
    void InitializeLanguages() override { calls.push_back("InitializeLanguages"); }
    void ApplyLanguage() override { calls.push_back("ApplyLanguage"); }
    void ShowMainWindow() override {
        calls.push_back("ShowMainWindow");
        if (onShow) onShow();
    }
    void LaunchUpdateScript() override {
        calls.push_back("LaunchUpdateScript");
        if (onLaunch) onLaunch();
    }
};

// A healthy version-4 directory; tests change what they are about.
json HealthyFixture() {
    // The class-of-service names sort in the reverse order of their aliases (Alpha is c-cos, Mike
    // b-cos, Zulu a-cos), so a list that pairs a name with another entry's alias gives itself
    // away.
    return json::parse(R"({
      "registry": {"version": "0x00040000", "connector": "QlZellExchange.QlZellExchange.1",
                   "integration1": "PBX Integration", "integration2": "SIP Integration"},
      "server": {"state": 32, "homeServerId": 1001},
      "classesOfService": [
        {"alias": "a-cos", "displayName": "Zulu"},
        {"alias": "c-cos", "displayName": "Alpha"},
        {"alias": "b-cos", "displayName": "Mike"}
      ],
      "distributionLists": [
        {"alias": "sales", "displayName": "Sales Team", "members": ["jsmith"]},
        {"alias": "all", "displayName": "Everybody", "members": []}
      ],
      "subscribers": [{"alias": "jsmith", "extension": "4101"}]
    })");
}

class StartupTest : public ::testing::Test {
protected:
    FakeRegistry registry;
    FakeCodePage codePage;
    RegistryAPI registryApi{registry, codePage};
    FakeResourceStrings resources;
    FakeMessageBoxes boxes;
    // With handle 0, FakeResourceStrings answers from its built-in table, the same texts that
    // English() returns.
    LibraryHandle languageLibrary = 0;
    StringTable strings{resources, boxes, languageLibrary};
    FakeComFactory com;
    RecordingHost host;
    SelectionLists lists;
    OrdinalCollation collation;
    SubscriberGrid grid{collation, strings};
    std::shared_ptr<standin::Server> server;
    StartupValues values;

    void Load(const json& fixture) {
        server = standin::Server::FromJson(fixture.dump());
        const standin::RegistrySetup setup = server->Registry();
        // Removals come first because the registry outlives a fixture: in a test with several
        // cases, keys of the last one are still there, and a key named in both lists must end up
        // present.
        for (const auto& key : setup.removeKeys) registry.RemoveKey(key);
        for (const auto& key : setup.keys) registry.AddKey(key);
        for (const auto& v : setup.values) {
            // Numbers and texts go in by their own setters; a value of another type is stored as
            // the raw bytes of its text, with no terminating zero added.
            if (v.type == kRegDword)
                registry.SetDword(v.path, v.name, v.number);
            else if (v.type == kRegSz)
                registry.SetText(v.path, v.name, v.text);
            else
                registry.SetBinary(v.path, v.name, std::vector<uint8_t>(v.text.begin(), v.text.end()));
        }
        // The makers capture the fixture object, not the server, so they use whichever server the
        // latest Load has put in place.
        com.makers[kDirectoryManagerProgId] = [this] { return server->NewDirectoryManager(); };
        com.makers[kServerControlProgId] = [this] { return server->NewServerControl(); };
    }

    // A new start against this fixture, with nothing left from an earlier one.
    StartupOutcome RunFresh(const json& fixture) {
        // Only these three are cleared by hand. Load replaces the server and both makers, but the
        // grid and the host's hooks keep what an earlier run or the test left in them.
        boxes.shown.clear();
        host.calls.clear();
        lists = SelectionLists();
        Load(fixture);
        return Run();
    }

    StartupOutcome Run() {
        Startup startup(com, registryApi, codePage, strings, boxes, host, lists, grid);
        const StartupOutcome outcome = startup.Run();
        // Taken on every outcome, as the Startup object is gone once this method returns; after a
        // refusal the values are those reached by then.
        values = startup.Values();
        return outcome;
    }

    // Searches the journal of the current server. Load makes a new server each time, so a session
    // opened in an earlier case does not count.
    bool SessionOpened() const {
        for (const auto& line : server->JournalLines())
            if (json::parse(line)["call"] == "DirectoryManager.CreatePelmSession") return true;
        return false;
    }
};

TEST_F(StartupTest, HealthyServerFillsTheListsAndShowsTheWindow) {
    Load(HealthyFixture());
    grid.AddRow(u"left", u"", true);  // start-up empties the grid

    // An assertion that stops the test: the checks below look into lists and values that a failed
    // start need not have filled.
    ASSERT_EQ(Run(), StartupOutcome::Started);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(host.calls, (std::vector<std::string>{"InitializeLanguages", "ApplyLanguage", "ShowMainWindow",
                                                    "LaunchUpdateScript"}));
    // The fixture's version 0x00040000 carries the major number in its upper half, hence 4.
    EXPECT_EQ(values.serverVersion.Major, 4);
    EXPECT_EQ(values.homeServerId, u"1001");
    EXPECT_TRUE(values.directorySession);
    EXPECT_TRUE(values.notifier);

    // Display names sort differently from their aliases: each keeps its own.
    const auto& cos = lists.classesOfService;
    // Stops the test on a wrong size, before the entries are read by index.
    ASSERT_EQ(cos.Visible().size(), 3u);
    EXPECT_EQ(cos.Visible()[0].display, u"Alpha");
    EXPECT_EQ(*cos.AliasAt(0), u"c-cos");
    EXPECT_EQ(*cos.AliasAt(1), u"b-cos");
    EXPECT_EQ(*cos.AliasAt(2), u"a-cos");
    // The fixture names sales first, but Everybody sorts before Sales Team, so the alias all takes
    // the first place.
    EXPECT_EQ(*lists.distributionLists.AliasAt(0), u"all");
    EXPECT_EQ(lists.switches, (std::vector<Text>{u"PBX Integration", u"SIP Integration"}));

    EXPECT_EQ(grid.Model().RowCount(), 0);

    // The session was opened once and the notifier fetched once.
    std::vector<std::string> calls;
    for (const auto& line : server->JournalLines()) calls.push_back(json::parse(line)["call"]);
    // The whole journal is compared, so a second session or an extra component request fails the
    // test. Reading the collections leaves no entry in it.
    EXPECT_EQ(calls, (std::vector<std::string>{"DirectoryManager.CreatePelmSession", "ServerControl.GetComponent"}));
}

// The collections are there but hold nothing, which counts as a normal start and not as a listing
// error.
TEST_F(StartupTest, EmptyCollectionsLeaveTheListsEmptyWithoutAMessage) {
    json f = HealthyFixture();
    f["classesOfService"] = json::array();
    f["distributionLists"] = json::array();
    Load(f);
    EXPECT_EQ(Run(), StartupOutcome::Started);
    EXPECT_TRUE(lists.classesOfService.Visible().empty());
    EXPECT_TRUE(lists.distributionLists.Visible().empty());
    EXPECT_TRUE(boxes.shown.empty());
}

// The aliases a list's entries carry, in alias order.
std::vector<Text> AliasesOf(const BoundList& list) {
    std::vector<Text> aliases;
    for (const BoundEntry& entry : list.Visible()) aliases.push_back(entry.alias);
    // Visible() follows the display names, so without c-cos it gives b-cos, a-cos. Sorting lets
    // each case write its expected aliases in plain order, whatever the names are.
    std::sort(aliases.begin(), aliases.end());
    return aliases;
}

// The refusals before the directory is opened.
// One entry whose alias or display name cannot be read is left out of its
// list; the others are listed and the window opens without a message.
TEST_F(StartupTest, AnUnreadableListEntryIsLeftOutAndStartUpGoesOn) {
    struct Case {
        const char* fault;
        std::vector<Text> cosAliases;
        std::vector<Text> listAliases;
    };
    // Each fault hits one entry of one list through its ref. The expected aliases of the other
    // list are complete, so a fault that spilled over to it would show.
    const Case cases[] = {
        {R"({"on": "ClassOfService.Get", "ref": "b-cos", "tag": "0x3A000008"})", {u"a-cos", u"c-cos"},
         {u"all", u"sales"}},
        {R"({"on": "ClassOfService.Get", "ref": "c-cos", "tag": "0x70240008"})", {u"a-cos", u"b-cos"},
         {u"all", u"sales"}},
        {R"({"on": "DistributionList.Get", "ref": "sales", "tag": "0x3A000008"})", {u"a-cos", u"b-cos", u"c-cos"},
         {u"all"}},
        {R"({"on": "DistributionList.Get", "ref": "all", "tag": "0x30010008"})", {u"a-cos", u"b-cos", u"c-cos"},
         {u"sales"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        json f = HealthyFixture();
        f["faults"] = json::array({json::parse(c.fault)});
        EXPECT_EQ(RunFresh(f), StartupOutcome::Started);
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_EQ(AliasesOf(lists.classesOfService), c.cosAliases);
        EXPECT_EQ(AliasesOf(lists.distributionLists), c.listAliases);
        EXPECT_EQ(lists.classesOfService.Visible().size(), c.cosAliases.size());
        // Looks for exactly one showing of the window; the other host calls are not checked here.
        EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "ShowMainWindow"), 1);
    }
}

TEST_F(StartupTest, RefusalsEndAtOnceWithTheirMessageAndNeverOpenTheDirectory) {
    struct Case {
        const char* name;
        std::function<void(json&)> change;
        int32_t message;
    };
    // State 31 is refused just like 0, so a mere test for non-zero would not do; the healthy
    // fixture has 32. The lower-case connector shows that the comparison ignores case.
    const Case cases[] = {
        {"server stopped", [](json& f) { f["server"]["state"] = 0; }, IDS_MERVANE_MUST_BE_RUNNING},
        {"server paused", [](json& f) { f["server"]["state"] = 31; }, IDS_MERVANE_MUST_BE_RUNNING},
        {"Domino connector", [](json& f) { f["registry"]["connector"] = "QLDsDomino.QlZellDomino.1"; },
         IDS_EXCHANGE_ONLY},
        {"Domino connector, lower case",
         [](json& f) { f["registry"]["connector"] = "qldsdomino.qlzelldomino.1"; }, IDS_EXCHANGE_ONLY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json f = HealthyFixture();
        c.change(f);
        EXPECT_EQ(RunFresh(f), StartupOutcome::EndNow);
        // Stops the test here if there is no box, as the next lines read the first one.
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, English(c.message));
        EXPECT_EQ(boxes.shown[0].caption, u"Ferrowind");
        EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::Ok);
        EXPECT_FALSE(SessionOpened());
        // The language steps come before the checks and so appear even in a refusal, while the
        // window and the script are never reached.
        EXPECT_EQ(host.calls, (std::vector<std::string>{"InitializeLanguages", "ApplyLanguage"}));
    }
}

TEST_F(StartupTest, AnyOtherConnectorPassesTheEmptyOneIncluded) {
    // A null, an empty and a different connector all pass. The last one differs from the refused
    // name only in its final digit, so the whole name has to match, not just its beginning.
    for (const json& connector : {json(nullptr), json(""), json("QlZellExchange.QlZellExchange.1"),
                                  json("QLDsDomino.QlZellDomino.2")}) {
        SCOPED_TRACE(connector.dump());
        json f = HealthyFixture();
        f["registry"]["connector"] = connector;
        EXPECT_EQ(RunFresh(f), StartupOutcome::Started);
        EXPECT_TRUE(boxes.shown.empty());
    }
}

TEST_F(StartupTest, ServerControlThatCannotBeMadeShowsNumberAndDescriptionAndEnds) {
    Load(HealthyFixture());
    // Has to follow Load, which installs both makers.
    com.makers.erase(kServerControlProgId);
    EXPECT_EQ(Run(), StartupOutcome::EndNow);
    // One box only, unlike the two of the log-on error path, because this failure comes before the
    // session is opened.
    ASSERT_EQ(boxes.shown.size(), 1u);
    const Text& text = boxes.shown[0].text;
    // Number and description are looked for separately, so the wording around them is left open.
    EXPECT_NE(text.find(ToDecimal(FakeComFactory::kInvalidClassString)), Text::npos);
    EXPECT_NE(text.find(u"Invalid class string"), Text::npos);
    EXPECT_FALSE(SessionOpened());
}

// Errors once the session is being opened: string 24, then string 25 with the description.
TEST_F(StartupTest, ErrorsAfterTheChecksTakeTheLogOnErrorPath) {
    struct Case {
        const char* name;
        std::function<void(json&)> change;
        // Null where the wording of the error is not pinned; then only the prefix of the second
        // box is checked.
        const char16_t* description;
    };
    const Case cases[] = {
        {"session refused",
         [](json& f) {
             f["faults"] = json::parse(
                 R"([{"on": "DirectoryManager.CreatePelmSession", "error": "0x80040E4D", "description": "Logon failed"}])");
         },
         u"Logon failed"},
        {"class of service listing fails",
         [](json& f) {
             // The listing itself breaks at its second item. Unlike a single unreadable entry,
             // which is left out, this ends the start.
             f["faults"] = json::parse(
                 R"([{"on": "ClassOfServiceEnumerator._NewEnum", "item": 2, "description": "Listing broke"}])");
         },
         u"Listing broke"},
        {"class of service listing fails, server without _NewEnum",
         [](json& f) {
             // Without _NewEnum the items are fetched through Next, so the fault is set on the
             // second Next call to break the listing at a like place.
             f["enumeration"] = json::parse(R"({"newEnum": false})");
             f["faults"] = json::parse(
                 R"([{"on": "ClassOfServiceEnumerator.Next", "nth": 2, "description": "Listing broke"}])");
         },
         u"Listing broke"},
        {"notifier component refused",
         [](json& f) {
             f["faults"] =
                 json::parse(R"([{"on": "ServerControl.GetComponent", "description": "No notifier"}])");
         },
         u"No notifier"},
        {"version 3 without an initialization key",
         [](json& f) {
             // A version 3 server takes its switches from switchKeys. This case has no such key at
             // all, the next one has the key with nothing under it, and both are errors.
             f["registry"]["version"] = "0x00030000";
             f["registry"].erase("integration1");
             f["registry"].erase("integration2");
         },
         nullptr},
        {"version 3 with an initialization key but no subkeys",
         [](json& f) {
             f["registry"]["version"] = "0x00030000";
             f["registry"].erase("integration1");
             f["registry"].erase("integration2");
             f["registry"]["switchKeys"] = json::array();
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json f = HealthyFixture();
        c.change(f);
        EXPECT_EQ(RunFresh(f), StartupOutcome::EndNow);
        // Stops the test unless both boxes are there, as each is read by index below.
        ASSERT_EQ(boxes.shown.size(), 2u);
        EXPECT_EQ(boxes.shown[0].text, English(IDS_CANNOT_LOG_ON));
        const Text second = boxes.shown[1].text;
        // Six is the length of the prefix "Error=".
        EXPECT_EQ(second.substr(0, 6), u"Error=");
        if (c.description) {
            EXPECT_EQ(second, u"Error=" + Text(c.description));
        }
        // Even the notifier, the last of these steps to fail, is fetched before the window is
        // shown.
        EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "ShowMainWindow"), 0);
    }
}

TEST_F(StartupTest, WindowFailureAfterItIsShownStillTakesTheErrorPath) {
    Load(HealthyFixture());
    // The hook throws from within ShowMainWindow, so the session and lists are already done, yet
    // the same two boxes appear as for a failed log-on.
    host.onShow = [] { throw AppError(7, u"Out of memory"); };
    EXPECT_EQ(Run(), StartupOutcome::EndNow);
    EXPECT_EQ(boxes.Texts(), (std::vector<Text>{English(IDS_CANNOT_LOG_ON), u"Error=Out of memory"}));
}

TEST_F(StartupTest, ScriptHookFailureIsSilentAndTheProgramGoesOn) {
    Load(HealthyFixture());
    host.onLaunch = [] { throw AppError(53, u"File not found"); };
    EXPECT_EQ(Run(), StartupOutcome::Started);
    EXPECT_TRUE(boxes.shown.empty());
    // The notifier obtained earlier is still held after the hook has failed.
    EXPECT_TRUE(values.notifier);
}

TEST_F(StartupTest, ServerOlderThanVersion3IsRefusedOnceTheSessionIsOpen) {
    for (const json& version : {json("0x00020005"), json("0x000A0000"), json(0)}) {
        SCOPED_TRACE(version.dump());
        json f = HealthyFixture();
        f["registry"]["version"] = version;
        // The outcome is ShutDown here, not the EndNow of the other refusals, and a single box is
        // shown.
        EXPECT_EQ(RunFresh(f), StartupOutcome::ShutDown);
        EXPECT_EQ(boxes.Texts(), (std::vector<Text>{English(IDS_VERSION_TOO_OLD)}));
        // Together these two lines place the version check after the session is opened and before
        // the lists are filled.
        EXPECT_TRUE(SessionOpened());
        EXPECT_TRUE(lists.classesOfService.Visible().empty());
    }
}

// The session is tried before the version is judged, so when both are bad only the session's error
// is reported and the version message does not appear.
TEST_F(StartupTest, OldServerWhoseSessionCannotOpenShowsTheErrorPathFirst) {
    json f = HealthyFixture();
    f["registry"]["version"] = "0x00020000";
    f["faults"] = json::parse(R"([{"on": "DirectoryManager.CreatePelmSession", "description": "down"}])");
    Load(f);
    EXPECT_EQ(Run(), StartupOutcome::EndNow);
    EXPECT_EQ(boxes.Texts(), (std::vector<Text>{English(IDS_CANNOT_LOG_ON), u"Error=down"}));
}

TEST_F(StartupTest, SwitchListFollowsTheServerVersion) {
    struct Case {
        const char* name;
        json registry;
        std::vector<Text> switches;
    };
    // In version 4 the first place is always filled, with an empty text if Integration1 is
    // missing, so SIP alone still stands second; the second place exists only if the Integration2
    // key does. In version 3 only subkeys starting with "switch" in either case count, so Ports is
    // skipped. Names compare as text: "Switch 10" and "Switch 11" come before "Switch 2" because
    // '1' sorts before '2'.
    const Case cases[] = {
        {"v4, Integration1 only", json::parse(R"({"version": "0x00040000", "integration1": "PBX"})"), {u"PBX"}},
        {"v4, Integration2 only", json::parse(R"({"version": "0x00040000", "integration2": "SIP"})"),
         {u"", u"SIP"}},
        {"v4, neither", json::parse(R"({"version": "0x00050000"})"), {u""}},
        {"v4, keys without names", json::parse(R"({"version": "0x00040000", "integration1": {}, "integration2": {}})"),
         {u"", u""}},
        {"v3, switch subkeys in registry order",
         json::parse(R"({"version": "0x00030001", "switchKeys": [
             {"name": "Switch 1", "file": "c:\\sw1.cfg"}, {"name": "Ports", "file": "c:\\ports.cfg"},
             {"name": "SWITCH 2", "file": "c:\\sw2.cfg"}]})"),
         {u"c:\\sw1.cfg", u"c:\\sw2.cfg"}},
        // Added in number order, listed as the registry lists them: a
        // switch's place in the list is the number its subscribers carry.
        {"v3, eleven switches",
         json::parse(R"({"version": "0x00030000", "switchKeys": [
             {"name": "Switch 1", "file": "1"}, {"name": "Switch 2", "file": "2"}, {"name": "Switch 3", "file": "3"},
             {"name": "Switch 4", "file": "4"}, {"name": "Switch 5", "file": "5"}, {"name": "Switch 6", "file": "6"},
             {"name": "Switch 7", "file": "7"}, {"name": "Switch 8", "file": "8"}, {"name": "Switch 9", "file": "9"},
             {"name": "Switch 10", "file": "10"}, {"name": "Switch 11", "file": "11"}]})"),
         {u"1", u"10", u"11", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9"}},
        {"v3, a switch subkey without its value",
         json::parse(R"({"version": "0x00030000", "switchKeys": [{"name": "switchA"}]})"), {u""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json f = HealthyFixture();
        // Replaces the whole registry section, so the healthy connector and integration names are
        // gone too; a missing connector does not stop the start.
        f["registry"] = c.registry;
        EXPECT_EQ(RunFresh(f), StartupOutcome::Started);
        // Compares length and order as well, since the place in the list matters.
        EXPECT_EQ(lists.switches, c.switches);
        EXPECT_TRUE(boxes.shown.empty());
    }
}

TEST_F(StartupTest, HomeServerIdentifierIsKeptAsTrimmedText) {
    json f = HealthyFixture();
    // The override supplies a text with two spaces on either side in place of the number 1001. The
    // expected value has lost the spaces but is otherwise unchanged, so the identifier need not be
    // numeric.
    f["server"]["tags"] = json::parse(R"({"0x71D30003": {"text": "  MERVANE-7  "}})");
    Load(f);
    ASSERT_EQ(Run(), StartupOutcome::Started);
    EXPECT_EQ(values.homeServerId, u"MERVANE-7");
}

}  // namespace
}  // namespace fw
