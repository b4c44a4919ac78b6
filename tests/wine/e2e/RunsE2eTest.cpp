// The runs as a user starts them from their buttons: what the summary says,
// what the server received (the stand-in's journal, each lamp Set with its
// arguments) and what the log on disk holds, for a logout without and with
// the lamps forced off, a logout whose subscriber went away, a resync of one
// class of service, a run with nothing ticked and a run whose log cannot be
// opened. (Opening the log in Notepad is tested in the program tests.)
#include <map>

#include "DriverSession.h"
#include "win32/Win32Files.h"

namespace fw::testing {
namespace {

// jsmith's lamp string "x" stands for his extension, adoe's lamp has its
// own, bking has a device without lamp string (his lamp is skipped with one
// counted error); carol is unticked for the logouts.
constexpr char kDirectory[] = R"({
  "registry": {"version": "0x00040000", "connector": "QlZellExchange.QlZellExchange.1",
               "integration1": "PBX Integration", "integration2": "SIP Integration"},
  "server": {"state": 32, "homeServerId": 1001},
  "classesOfService": [{"alias": "cos-staff", "displayName": "Staff"},
                       {"alias": "cos-exec", "displayName": "Executives"}],
  "subscribers": [
    {"alias": "jsmith", "cos": "cos-staff", "switch": 0, "extension": "4101", "mwi": "x"},
    {"alias": "adoe", "cos": "cos-exec", "switch": 1, "extension": "4102", "mwi": {"lamp": "4200"}},
    {"alias": "bking", "cos": "cos-staff", "switch": 0, "extension": "4103"},
    {"alias": "carol", "cos": "cos-exec", "switch": 1, "extension": "4104"}
  ]
})";

constexpr char kLampBox[] = "Force MWI off when logging subscribers out.";

class RunsE2e : public DriverSession {
protected:
    void StartWithAllSubscribers() {
        ASSERT_NO_FATAL_FAILURE(StartAndAttach(kDirectory));
        Steps({"press \"All Subscribers\"", "press \"Add Subscribers To Grid\""});
        ASSERT_EQ(GridAliases(), (std::vector<std::string>{"adoe", "bking", "carol", "jsmith"}));
    }
    // The journal's calls after the first `skip`.
    std::vector<Call> CallsSince(size_t skip) const {
        std::vector<Call> calls = Calls(Journal());
        calls.erase(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(std::min(skip, calls.size())));
        return calls;
    }
};

TEST_F(RunsE2e, LogoutWithoutThenWithLampsOffThenAClassOfServiceResynced) {
    ASSERT_NO_FATAL_FAILURE(StartWithAllSubscribers());
    Step("untick carol");
    EXPECT_FALSE(Checked(kLampBox));

    EXPECT_EQ(Run("Log Out Subscribers"), "Selected users logged out. 0 error(s) encountered in logout process.");
    const std::vector<Call> plain = CallsSince(0);
    for (const char* alias : {"jsmith", "adoe", "bking"})
        EXPECT_EQ(CallsFor(plain, alias), std::vector<std::string>{"NotifierService.Logout"}) << alias;
    EXPECT_TRUE(CallsFor(plain, "carol").empty());

    Step(std::string("press \"") + kLampBox + "\"");
    EXPECT_TRUE(Checked(kLampBox));
    EXPECT_EQ(Run("Log Out Subscribers"), "Selected users logged out. 1 error(s) encountered in logout process.");
    // Each lamp with a string of its own gets the whole sequence, with the
    // exact Set arguments and their types, around the run's own logout.
    const std::vector<Call> forced = CallsSince(plain.size());
    for (const char* alias : {"jsmith", "adoe"}) {
        SCOPED_TRACE(alias);
        EXPECT_EQ(CallsFor(forced, alias), (std::vector<std::string>{
                                               "NotifierService.Logout",
                                               "MessageWaitingDevice.Set 0x62580003 1649934339,0 \"VT_I4\",\"VT_I2\"",
                                               "MessageWaitingDevice.Set 0x6254000B 1649672203,1 \"VT_I4\",\"VT_I2\"",
                                               "MessageWaitingDevice.Commit",
                                               "Subscriber.Refresh",
                                               "NotifierService.Resync",
                                               "MessageWaitingDevice.Set 0x62580003 1649934339,2 \"VT_I4\",\"VT_I2\"",
                                               "MessageWaitingDevice.Commit",
                                               "Subscriber.Refresh",
                                               "NotifierService.Logout",
                                           }));
    }
    EXPECT_EQ(CallsFor(forced, "bking"), std::vector<std::string>{"NotifierService.Logout"});
    EXPECT_TRUE(CallsFor(forced, "carol").empty());

    // Resync the holders of one class of service, chosen by its name: no
    // lamp work although the box is still ticked.
    Steps({"press \"Clear Grid\"", "press \"All Subscribers in this Class of Service:\"",
           "choose \"All Subscribers in this Class of Service:\" Executives", "press \"Add Subscribers To Grid\""});
    EXPECT_EQ(GridAliases(), (std::vector<std::string>{"adoe", "carol"}));
    EXPECT_EQ(Field("Users in Grid"), "2");
    EXPECT_EQ(Run("Resynch Subscribers"), "Selected users logged back in. 0 error(s) encountered in resync process.");
    const std::vector<Call> resync = CallsSince(plain.size() + forced.size());
    for (const char* alias : {"adoe", "carol"})
        EXPECT_EQ(CallsFor(resync, alias), (std::vector<std::string>{"NotifierService.Resync", "NotifierService.Resync"}))
            << alias;
    EXPECT_EQ(resync.size(), 4u);

    const auto sections = LogSections(RunLog());
    ASSERT_EQ(sections.size(), 3u) << RunLog();
    ExpectSection(sections[0], {"Starting log out process at:<when>",
                                "     Attempting to log out user with alias=jsmith and ObjectID=<id>",
                                "          Logged user out of the notifier table.",
                                "     Attempting to log out user with alias=adoe and ObjectID=<id>",
                                "          Logged user out of the notifier table.",
                                "     Attempting to log out user with alias=bking and ObjectID=<id>",
                                "          Logged user out of the notifier table.", "",
                                "User logout process complete at:<when>", ""});
    // bking's device has no lamp string: his lamp is skipped with one counted line.
    ExpectSection(sections[1], {"Starting log out process at:<when>",
                                "     Attempting to log out user with alias=jsmith and ObjectID=<id>",
                                "          Attempting to turn off lamp for this user.",
                                "          attempting to queue MWI off request for this user using MWI string=4101",
                                "          MWI off request queued.",
                                "          Logged user out of the notifier table.",
                                "     Attempting to log out user with alias=adoe and ObjectID=<id>",
                                "          Attempting to turn off lamp for this user.",
                                "          attempting to queue MWI off request for this user using MWI string=4200",
                                "          MWI off request queued.",
                                "          Logged user out of the notifier table.",
                                "     Attempting to log out user with alias=bking and ObjectID=<id>",
                                "          Attempting to turn off lamp for this user.",
                                "(error) Skipping MWI off command.  MWI string=",
                                "          Logged user out of the notifier table.", "",
                                "User logout process complete at:<when>", ""});
    ExpectSection(sections[2], {"Starting resync process at:<when>",
                                "     Attempting to resync user with alias=adoe and ObjectID=<id>",
                                "         Resynced user OK.",
                                "     Attempting to resync user with alias=carol and ObjectID=<id>",
                                "         Resynced user OK.", "User resync process complete at:<when>", ""});
    EXPECT_TRUE(program_->Running());
}

// A logout whose subscriber went away (0x8004200C) is made once more on
// what the alias finds: jsmith's retry passes, adoe's fails too. Only a
// logout that passed is said to be done, in the log and in the grid.
TEST_F(RunsE2e, ALogoutWhoseSubscriberWentAwayIsMadeOnceMore) {
    std::string directory = kDirectory;
    const std::string at = "\"subscribers\"";
    directory.replace(directory.find(at), at.size(),
                      R"("faults": [{"on": "NotifierService.Logout", "ref": "jsmith", "nth": 1, "error": "0x8004200C"},
                                   {"on": "NotifierService.Logout", "ref": "adoe", "error": "0x8004200C",
                                    "description": "Gone"}],
                        "subscribers")");
    ASSERT_NO_FATAL_FAILURE(StartAndAttach(directory));
    Steps({"press \"Add Subscribers To Grid\"", "untick bking", "untick carol"});
    EXPECT_EQ(Run("Log Out Subscribers"), "Selected users logged out. 1 error(s) encountered in logout process.");

    const std::vector<Call> calls = CallsSince(0);
    EXPECT_EQ(Count(calls, "NotifierService.Logout", "jsmith"), 2);
    EXPECT_EQ(Count(calls, "NotifierService.Logout", "adoe"), 2);
    const auto sections = LogSections(RunLog());
    ASSERT_EQ(sections.size(), 1u) << RunLog();
    ExpectSection(sections[0], {"Starting log out process at:<when>",
                                "     Attempting to log out user with alias=jsmith and ObjectID=<id>",
                                "          Logged user out of the notifier table.",
                                "     Attempting to log out user with alias=adoe and ObjectID=<id>",
                                "(error) In log out users routine.  Error number=-2147213300 Description=Gone", "",
                                "User logout process complete at:<when>", ""});
    const json grid = Step("grid");
    const std::vector<std::string> aliases = Column(grid, "Alias", false), results = Column(grid, "Result", false);
    std::map<std::string, std::string> resultOf;
    for (size_t i = 0; i < aliases.size() && i < results.size(); ++i) resultOf[aliases[i]] = results[i];
    EXPECT_EQ(resultOf, (std::map<std::string, std::string>{
                            {"adoe", "Failed: -2147213300 Gone"}, {"bking", ""}, {"carol", ""}, {"jsmith", "Done"}}));
}

TEST_F(RunsE2e, NothingTickedRunsOverNoSubscriber) {
    ASSERT_NO_FATAL_FAILURE(StartWithAllSubscribers());
    Step("press \"deSelect All\"");
    for (const auto& row : Step("grid")["rows"]) EXPECT_FALSE(row.value("ticked", true)) << row.dump();
    EXPECT_EQ(Field("Users in Grid"), "4");
    // Nothing to act on: no question before the runs.
    EXPECT_EQ(Run("Log Out Subscribers", false), "Selected users logged out. 0 error(s) encountered in logout process.");
    EXPECT_EQ(Run("Resynch Subscribers", false),
              "Selected users logged back in. 0 error(s) encountered in resync process.");
    EXPECT_TRUE(Calls(Journal()).size() <= 2u) << Journal();  // the session and the notifier only
    EXPECT_EQ(Journal().find("NotifierService."), std::string::npos);
    const auto sections = LogSections(RunLog());
    ASSERT_EQ(sections.size(), 2u) << RunLog();
    ExpectSection(sections[0], {"Starting log out process at:<when>", "", "User logout process complete at:<when>", ""});
    ExpectSection(sections[1], {"Starting resync process at:<when>", "User resync process complete at:<when>", ""});
}

// A log that cannot be opened, because something else lies there or because
// another run (another Ferrowind, here this test through the same file
// adapter) holds it, refuses both runs before any subscriber, saying why.
// The holder's section stays whole: nothing of the refused runs is mixed in,
// and readers still read the log while it is held.
TEST_F(RunsE2e, ARunWhoseLogCannotBeOpenedTouchesNoSubscriber) {
    const std::string heldSection = "another run's line\r\n";
    struct Case {
        const char* name;
        bool heldByAnotherRun;  // else a folder where the log should be
    };
    ASSERT_NO_FATAL_FAILURE(StartWithAllSubscribers());
    for (const Case& c : {Case{"a folder in its place", false}, Case{"held by another run", true}}) {
        SCOPED_TRACE(c.name);
        Win32Files otherRun;
        if (c.heldByAnotherRun) {
            otherRun.OpenAppend(1, u"c:\\Ferrowind.log");
            otherRun.WriteLine(1, "another run's line");
        } else {
            ASSERT_TRUE(CreateDirectoryW(kRunLogPath, nullptr));
        }
        for (const char* button : {"Log Out Subscribers", "Resynch Subscribers"}) {
            SCOPED_TRACE(button);
            EXPECT_EQ(Step(std::string("press \"") + button + "\"").value("finished", true), false);
            Step("answer Yes");
            const json box = Step("answer OK");
            EXPECT_EQ(box.value("caption", ""), "Ferrowind");
            const std::string head = EnglishText(IDS_LOG_NOT_OPENED) + "\r\n\r\nc:\\Ferrowind.log\r\n";
            const std::string text = box.value("text", "");
            EXPECT_TRUE(text.starts_with(head)) << box.dump();
            EXPECT_GT(text.size(), head.size()) << "no reason given: " << box.dump();
        }
        EXPECT_EQ(Journal().find("NotifierService."), std::string::npos) << Journal();
        if (c.heldByAnotherRun) {
            EXPECT_EQ(RunLog(), heldSection);
            otherRun.Close(1);
        } else {
            EXPECT_NE(GetFileAttributesW(kRunLogPath) & FILE_ATTRIBUTE_DIRECTORY, 0u);
        }
        EXPECT_TRUE(program_->Running());
        RemoveRunLog();
    }
}

}  // namespace
}  // namespace fw::testing
