// The logout and resync runs against the stand-in directory: the log text
// line for line, the error count, the notifier and device calls, the
// progress bar and the closing dialogue.
#include "operations/BulkRun.h"

#include <algorithm>

#include "RunTestSupport.h"
#include "common/GridTicks.h"

namespace fw::testing {
namespace {

using nlohmann::json;
using Lines = std::vector<std::string>;

json Fixture() {
    return json::parse(R"({
      "server": {"homeServerId": 1001},
      "callHandlers": [{"ref": "op", "extension": "100"}],
      "subscribers": [
        {"alias": "a1", "extension": "4101", "mwi": "x"},
        {"alias": "a2", "extension": "4102", "mwi": {"lamp": "4200"}},
        {"alias": "a3", "extension": "4103"},
        {"alias": "my(Error)box", "extension": "4104"},
        {"ref": "pat-1", "alias": "pat", "extension": "4300"},
        {"ref": "pat-2", "alias": "PAT", "extension": "4301"}
      ]
    })");
}

class BulkRunTest : public RunTest {
protected:
    void SetUp() override { Load(Fixture()); }

    std::string Attempt(std::u16string_view alias, const char* verb = "log out") {
        return std::string("     Attempting to ") + verb + " user with alias=" + ToUtf8(alias) +
               " and ObjectID=" + ToUtf8(IdTextOf(alias));
    }
    // Start line, the rows' lines, then the completion lines of the logout run.
    static Lines LogoutLog(const Lines& rows) {
        Lines out{"Starting log out process at:12/14/2003 11:24:05 AM"};
        out.insert(out.end(), rows.begin(), rows.end());
        out.insert(out.end(), {"", "User logout process complete at:12/14/2003 11:24:05 AM", ""});
        return out;
    }
    static Lines ResyncLog(const Lines& rows) {
        Lines out{"Starting resync process at:12/14/2003 11:24:05 AM"};
        out.insert(out.end(), rows.begin(), rows.end());
        out.insert(out.end(), {"User resync process complete at:12/14/2003 11:24:05 AM", ""});
        return out;
    }
    static std::string LogoutSummary(int errors) {
        return "Selected users logged out. " + std::to_string(errors) + " error(s) encountered in logout process.";
    }
};

TEST_F(BulkRunTest, AHeaderOnlyGridEndsWithItsMessageAndWritesNothing) {
    for (auto run : {&RunLogout, &RunResync}) {
        boxes.shown.clear();
        run(Services());
        EXPECT_EQ(boxes.Texts(),
                  std::vector<Text>{u"No users selected!  Please select some subscribers and try again."});
        EXPECT_FALSE(files.Exists(kRunLogPath));
        EXPECT_TRUE(Calls().empty());
    }
}

TEST_F(BulkRunTest, RowsButNoneTickedGiveAFramedEmptyRun) {
    AddRow(u"a1");
    AddRow(u"a3");
    grid.UnselectAll(grid.AllRows());
    RunLogout(Services());
    EXPECT_EQ(LogBodyLines(), LogoutLog({}));
    EXPECT_EQ(Summary(), LogoutSummary(0));
    // Progress counts ticked rows: none to do, none reported.
    EXPECT_EQ(view.begins, (std::vector<std::pair<WorkKind, int64_t>>{{WorkKind::Logout, 0}}));
    EXPECT_TRUE(view.steps.empty());
    ASSERT_EQ(view.ends.size(), 1u);
    EXPECT_EQ(view.ends[0].done, 0);
    EXPECT_FALSE(view.ends[0].stopped);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(BulkRunTest, LogoutTakesTheTickedRowsOnly) {
    AddRow(u"a1");
    AddRow(u"a2");
    AddRow(u"a3");
    grid.SetTick(2, false);
    RunLogout(Services());
    EXPECT_EQ(LogBodyLines(), LogoutLog({Attempt(u"a1"), "          Logged user out of the notifier table.",
                                               Attempt(u"a3"), "          Logged user out of the notifier table."}));
    EXPECT_EQ(Calls(), (Lines{"Logout a1", "Logout a3"}));
    EXPECT_EQ(Summary(), LogoutSummary(0));
    EXPECT_EQ(view.value, 2);  // the two ticked rows
    // The run changes neither rows nor ticks.
    EXPECT_EQ(model.RowCount(), 3);
    EXPECT_FALSE(test_support::IsTicked(model, 2));
}

// The window gets its messages by time during a run, yet a Stop given while
// one subscriber is handled ends the run before the next: a click (the mouse
// button is seen down) at once, a Stop that comes as a message alone at the
// next pump the time allows.
TEST_F(BulkRunTest, AStopGivenDuringOneSubscriberIsHonouredBeforeTheNext) {
    struct Case {
        const char* what;
        double clockStep;  // seconds each clock read moves on
        bool inputSeen;    // the user's button is seen down while the Stop waits
    };
    const Case cases[] = {
        {"a click, with no time passing", 0.0, true},
        {"a message, with the interval passing between subscribers", kPumpIntervalSeconds * 1.01, false},
    };
    for (const Case& c : cases) {
        LoadAfresh(Fixture());
        for (const char16_t* alias : {u"a1", u"a2", u"a3"}) AddRow(alias);
        clock.step = c.clockStep;
        // The Stop arrives in the queue while a1 is logged out; it reaches
        // the window at the next pump.
        const auto stopWaiting = [&] { return !Calls().empty(); };
        pump.inputPending = [&] { return c.inputSeen && stopWaiting(); };
        pump.onDoEvents = [&] {
            if (view.stopOffered && stopWaiting()) view.stopRequested = true;
        };
        RunLogout(Services());
        pump.onDoEvents = nullptr;
        pump.inputPending = nullptr;

        EXPECT_EQ(Calls(), Lines{"Logout a1"}) << c.what;
        const Lines lines = LogBodyLines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), "Stopped by the user after 1 of 3 rows."), lines.end())
            << c.what;
    }
}

// Lines no longer reach the window one by one, so the progress must not
// depend on them: every ticked row is reported with what it came to and its
// alias, however little time passes, and the end tells the tally.
TEST_F(BulkRunTest, EveryTickedRowIsReportedWhenNoTimePasses) {
    json f = Fixture();
    f["faults"] = json::parse(R"([{"on": "NotifierService.Logout", "ref": "a3"}])");
    LoadAfresh(f);
    for (const char16_t* alias : {u"a1", u"a2", u"a3"}) AddRow(alias);
    AddRawRow(u"nobody", u"ZZZZZZZZZZZZZZZZ");
    grid.SetTick(2, false);
    clock.step = 0.0;
    const int yieldsBefore = pump.doEventsCalls;
    RunLogout(Services());
    EXPECT_EQ(view.begins, (std::vector<std::pair<WorkKind, int64_t>>{{WorkKind::Logout, 3}}));
    EXPECT_EQ(view.steps, (std::vector<RecordedStep>{
                              {.done = 1, .total = 3, .item = u"a1"},
                              {.done = 2, .total = 3, .failures = 1, .item = u"a3"},
                              {.done = 3, .total = 3, .failures = 2, .item = u"nobody"},
                          }));
    ASSERT_EQ(view.ends.size(), 1u);
    const WorkSummary& end = view.ends[0];
    EXPECT_EQ(end.kind, WorkKind::Logout);
    EXPECT_EQ(end.done, 1);
    EXPECT_EQ(end.failed, 1);
    EXPECT_EQ(end.notFound, 1);
    EXPECT_FALSE(end.stopped);
    // The window was handed its messages for the header and the start line,
    // not once per line.
    EXPECT_LE(pump.doEventsCalls - yieldsBefore, 2);
}

TEST_F(BulkRunTest, ForcedLampsComeBetweenTheAttemptAndTheLogout) {
    AddRow(u"a1");
    view.forceLampOff = true;
    RunLogout(Services());
    EXPECT_EQ(LogBodyLines(),
              LogoutLog({Attempt(u"a1"), "          Attempting to turn off lamp for this user.",
                         "          attempting to queue MWI off request for this user using MWI string=4101",
                         "          MWI off request queued.", "          Logged user out of the notifier table."}));
    EXPECT_EQ(Calls(), (Lines{"Logout a1", "Set a1 0x62580003=0", "Set a1 0x6254000B=1", "Commit a1", "Refresh a1",
                              "Resync a1", "Set a1 0x62580003=2", "Commit a1", "Refresh a1", "Logout a1"}));
    EXPECT_EQ(Summary(), LogoutSummary(0));
}

// The lamp choice is fixed when the question before the run is answered:
// ticking or clearing the box while the run goes on changes no later row.
TEST_F(BulkRunTest, TheLampChoiceIsFixedWhenTheRunBegins) {
    for (const bool lampsOff : {false, true}) {
        SCOPED_TRACE(lampsOff);
        LoadAfresh(Fixture());
        AddRow(u"a1");
        AddRow(u"a2");
        RunOptions options{.lampsOff = lampsOff};
        // The user flips the box after the first row.
        view.onStep = [&] { options.lampsOff = !lampsOff; };
        const RunOutcome outcome = fw::RunLogout(options, Services().run);
        view.onStep = nullptr;
        EXPECT_FALSE(outcome.refusal);
        EXPECT_EQ(outcome.summary.done, 2);
        const Lines lampCalls = [&] {
            Lines out;
            for (const std::string& call : Calls())
                if (call.starts_with("Set") && call.find("0x6254000B") != std::string::npos) out.push_back(call);
            return out;
        }();
        EXPECT_EQ(lampCalls.size(), lampsOff ? 2u : 0u);
        for (int row : {1, 2}) EXPECT_EQ(model.Result(row), lampsOff ? RowResult::DoneLampOff : RowResult::Done);
        EXPECT_TRUE(boxes.shown.empty());  // the run tells the user nothing itself
    }
}

// A refused run says why as data, and shows nothing.
TEST_F(BulkRunTest, ARefusalComesBackAsData) {
    RunOutcome outcome = fw::RunLogout({}, Services().run);
    EXPECT_EQ(outcome.refusal, RunRefusal::NoRows);
    EXPECT_FALSE(outcome.summary.started);
    AddRow(u"a1");
    files.openError = AppError(-2147024891, u"Access is denied.");
    outcome = fw::RunResync(Services().run);
    EXPECT_EQ(outcome.refusal, RunRefusal::LogNotOpened);
    EXPECT_EQ(outcome.logFailure, u"Access is denied.");
    EXPECT_EQ(model.Result(1), RowResult::None);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(BulkRunTest, ResyncCallsTheNotifierTwicePerSubscriber) {
    AddRow(u"a1");
    AddRow(u"a3");
    view.forceLampOff = true;  // the resync run never looks at it
    const double before = clock.monotonic;
    RunResync(Services());
    EXPECT_EQ(LogBodyLines(), ResyncLog({Attempt(u"a1", "resync"), "         Resynced user OK.",
                                               Attempt(u"a3", "resync"), "         Resynced user OK."}));
    EXPECT_EQ(Calls(), (Lines{"Resync a1", "Resync a1", "Resync a3", "Resync a3"}));
    EXPECT_GE(clock.monotonic - before, 0.4);  // two waits of 0.2 s
    EXPECT_EQ(Summary(), "Selected users logged back in. 0 error(s) encountered in resync process.");
}

// Where the identifier finds nothing, the alias decides: exactly one match
// is taken without an error, none or two cost one.
TEST_F(BulkRunTest, LookupFallsBackToTheAliasWhenTheIdentifierFindsNothing) {
    const Text unknownId = u"ZZZZZZZZZZZZZZZZ";
    AddRawRow(u"a2", unknownId);
    AddRawRow(u"nobody", unknownId + u"1");
    AddRawRow(u"pat", unknownId + u"2");
    RunLogout(Services());
    const std::string noObject = "(error) No object returned from search for this object.  Skipping user and moving on.";
    EXPECT_EQ(LogBodyLines(),
              LogoutLog({"     Attempting to log out user with alias=a2 and ObjectID=ZZZZZZZZZZZZZZZZ",
                         "          Logged user out of the notifier table.",
                         "     Attempting to log out user with alias=nobody and ObjectID=ZZZZZZZZZZZZZZZZ1", noObject,
                         "     Attempting to log out user with alias=pat and ObjectID=ZZZZZZZZZZZZZZZZ2", noObject}));
    EXPECT_EQ(Calls(), (Lines{"Logout a2"}));
    EXPECT_EQ(Summary(), LogoutSummary(2));
}

// A row without identifier text converts to the empty text, which names no
// object: the alias finds the subscriber.
TEST_F(BulkRunTest, ARowWithoutIdentifierIsFoundByItsAlias) {
    AddRawRow(u"a3", u"");
    RunResync(Services());
    EXPECT_EQ(LogBodyLines(), ResyncLog({"     Attempting to resync user with alias=a3 and ObjectID=",
                                               "         Resynced user OK."}));
    EXPECT_EQ(Summary(), "Selected users logged back in. 0 error(s) encountered in resync process.");
}

// The device takes the lamp's states and the flag as 16-bit integers.
TEST_F(BulkRunTest, LampSettingsTravelAs16BitIntegers) {
    AddRow(u"a2");
    view.forceLampOff = true;
    RunLogout(Services());
    int sets = 0;
    for (const auto& line : server->JournalLines()) {
        const auto j = json::parse(line);
        if (j["call"] != "MessageWaitingDevice.Set") continue;
        ++sets;
        EXPECT_EQ(j["vt"], json::parse(R"(["VT_I4", "VT_I2"])")) << line;
    }
    EXPECT_EQ(sets, 3);
}

TEST_F(BulkRunTest, AnObjectThatIsNotASubscriberIsSkipped) {
    const Text handlerId = ObjectIdToText(
        Invoke(Invoke(Invoke(Invoke(root, u"CallHandlers").AsObject(), u"Items").AsObject(), u"Next").AsObject(),
               u"Get", {Variant(int32_t{0x0FFF2011})}));
    AddRawRow(u"op", handlerId);
    for (auto run : {&RunLogout, &RunResync}) run(Services());
    EXPECT_EQ(LogBodyLines().at(2), "(error) Object returned is not a subscriber.  Skipping user and moving on...");
    EXPECT_TRUE(Calls().empty());
}

// A line counts as a problem because the run writes it as one: an alias or
// a server's description that holds the marker makes no row fail and adds
// nothing to the count, while its lines read exactly as before.
TEST_F(BulkRunTest, OnlyProblemLinesCountWhateverAnAliasOrDescriptionHolds) {
    json f = Fixture();
    f["faults"] = json::parse(
        R"([{"on": "NotifierService.Logout", "ref": "a1", "description": "Notifier (ERROR) busy"}])");
    LoadAfresh(f);
    AddRow(u"my(Error)box");
    AddRow(u"a1");
    RunLogout(Services());
    EXPECT_EQ(LogBodyLines(),
              LogoutLog({Attempt(u"my(Error)box"), "          Logged user out of the notifier table.", Attempt(u"a1"),
                         "(error) In log out users routine.  Error number=-2147467259 Description=Notifier (ERROR) busy"}));
    EXPECT_EQ(Summary(), LogoutSummary(1));  // a1's one problem line, counted once
    EXPECT_EQ(model.Result(RowOf(u"my(Error)box")), RowResult::Done);
    EXPECT_EQ(model.Result(RowOf(u"a1")), RowResult::Failed);

    // Each run counts alone.
    boxes.shown.clear();
    boxes.answers = {MsgResult::Cancel};
    grid.SetTick(RowOf(u"a1"), false);
    RunLogout(Services());
    EXPECT_EQ(Summary(), LogoutSummary(0));
    const std::string all = files.Contents(kRunLogPath);
    EXPECT_EQ(all.find(test_support::kRunLogHeader), 0u);
    EXPECT_NE(all.find(test_support::kRunLogHeader, 1), std::string::npos);  // a second headed section
}

// One subscriber, lamps forced, a fault at one call site: the lines between
// the attempt and the end, and the count.
TEST_F(BulkRunTest, EveryCallSiteFailsInThreeWays) {
    struct Case {
        const char* rule;
        Lines lines;
        int errors;
    };
    const std::string handler = "(error) In log out users routine.  Error number=-2147467259 Description=Injected fault";
    const std::string lampHandler =
        "(error) In TurnMWIOffForUser routine.  Error number=-2147467259 Description=Injected fault";
    const std::string lampTry = "          Attempting to turn off lamp for this user.";
    const std::string queue = "          attempting to queue MWI off request for this user using MWI string=4101";
    const std::string queued = "          MWI off request queued.";
    const std::string out = "          Logged user out of the notifier table.";
    const std::string noObject = "(error) No object returned from search for this object.  Skipping user and moving on.";
    const std::string notSub = "(error) Object returned is not a subscriber.  Skipping user and moving on...";
    const Case cases[] = {
        {R"({"on": "DirectoryRoot.ObjectById"})", {handler, noObject}, 2},
        {R"({"on": "DirectoryRoot.ObjectById", "error": "0x8004010F"})", {noObject}, 1},
        {R"({"on": "DirectoryRoot.ObjectById", "error": "0x8004200C"})", {lampTry, queue, queued, out}, 0},
        {R"({"on": "Subscriber.Get", "tag": "0x0FFE0003"})", {handler, notSub}, 2},
        {R"({"on": "Subscriber.Get", "tag": "0x0FFE0003", "error": "0x8004010F"})", {notSub}, 1},
        {R"({"on": "Subscriber.Get", "tag": "0x0FFE0003", "error": "0x8004200C"})", {notSub}, 1},
        {R"({"on": "MessageWaitingDevices.Item"})",
         {lampTry, lampHandler,
          "(error) In TurnMWIOffForUser routine.  Error number=91 Description=Object variable or With block variable "
          "not set",
          "(error) Skipping MWI off command.  MWI string=", out},
         3},
        {R"({"on": "MessageWaitingDevice.Get", "error": "0x8004010F"})",
         {lampTry, "(error) Skipping MWI off command.  MWI string=", out}, 1},
        {R"({"on": "MessageWaitingDevice.Set", "nth": 1})", {lampTry, lampHandler, queue, queued, out}, 1},
        {R"({"on": "MessageWaitingDevice.Set", "nth": 3, "error": "0x8004010F"})", {lampTry, queue, queued, out}, 0},
        {R"({"on": "MessageWaitingDevice.Commit", "nth": 2})", {lampTry, queue, queued, lampHandler, out}, 1},
        {R"({"on": "Subscriber.Refresh", "nth": 1, "error": "0x8004200C"})",
         {lampTry,
          "(error) In TurnMWIOffForUser routine.  Error number=-2147213300 Description=Injected fault", queue,
          queued, out},
         1},
        {R"({"on": "NotifierService.Logout", "nth": 1})", {lampTry, lampHandler, queue, queued, out}, 1},
        {R"({"on": "NotifierService.Logout", "nth": 2})", {lampTry, queue, queued, handler}, 1},
        {R"({"on": "NotifierService.Logout", "nth": 2, "error": "0x8004010F"})", {lampTry, queue, queued, out}, 0},
        {R"({"on": "NotifierService.Logout", "nth": 2, "error": "0x8004200C"})", {lampTry, queue, queued, out}, 0},
        {R"({"on": "NotifierService.Resync"})", {lampTry, queue, "(error) Failure turning off lamp for this user", out},
         1},
        {R"({"on": "NotifierService.Resync", "error": "0x8004010F"})",
         {lampTry, queue, "(error) Failure turning off lamp for this user", out}, 1},
    };
    for (const Case& c : cases) {
        json f = Fixture();
        json rule = json::parse(c.rule);
        rule["ref"] = "a1";
        f["faults"] = json::array({rule});
        LoadAfresh(f);
        AddRow(u"a1");
        view.forceLampOff = true;
        RunLogout(Services());
        Lines expected{Attempt(u"a1")};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(LogBodyLines(), LogoutLog(expected)) << c.rule;
        EXPECT_EQ(Summary(), LogoutSummary(c.errors)) << c.rule;
    }
}

// The notifier's own calls of both runs. A success line follows only calls
// that passed; one whose object went away (0x8004200C) is made once more on
// what the alias finds, and no more than once.
TEST_F(BulkRunTest, ANotifierCallThatFailsHasNoSuccessLine) {
    struct Case {
        const char* situation;
        RunOutcome (*run)(const WindowRunServices&);
        const char* alias;
        const char* faults;
        Lines lines;
        Lines calls;
        int errors;
    };
    const std::string handler = "(error) In log out users routine.  Error number=-2147467259 Description=Injected fault";
    const std::string gone = "(error) In log out users routine.  Error number=-2147213300 Description=Injected fault";
    const std::string noObject = "(error) No object returned from search for this object.  Skipping user and moving on.";
    const std::string out = "          Logged user out of the notifier table.";
    const std::string ok = "         Resynced user OK.";
    const Case cases[] = {
        {"logout refused", &RunLogout, "a1", R"([{"on": "NotifierService.Logout"}])", {handler}, {"Logout a1 failed"}, 1},
        {"logout with nothing to do", &RunLogout, "a1", R"([{"on": "NotifierService.Logout", "error": "0x8004010F"}])",
         {out}, {"Logout a1 failed"}, 0},
        {"logout's subscriber gone once", &RunLogout, "a1",
         R"([{"on": "NotifierService.Logout", "nth": 1, "error": "0x8004200C"}])", {out},
         {"Logout a1 failed", "Logout a1"}, 0},
        {"logout's subscriber gone twice", &RunLogout, "a1",
         R"([{"on": "NotifierService.Logout", "error": "0x8004200C"}])", {gone}, {"Logout a1 failed", "Logout a1 failed"},
         1},
        {"logout's retry with nothing to do", &RunLogout, "a1",
         R"([{"on": "NotifierService.Logout", "nth": 1, "error": "0x8004200C"},
             {"on": "NotifierService.Logout", "nth": 2, "error": "0x8004010F"}])",
         {out}, {"Logout a1 failed", "Logout a1 failed"}, 0},
        {"logout's retry refused", &RunLogout, "a1",
         R"([{"on": "NotifierService.Logout", "nth": 1, "error": "0x8004200C"},
             {"on": "NotifierService.Logout", "nth": 2}])",
         {handler}, {"Logout a1 failed", "Logout a1 failed"}, 1},
        {"logout's alias finds two", &RunLogout, "pat",
         R"([{"on": "NotifierService.Logout", "error": "0x8004200C"}])", {noObject}, {"Logout pat-1 failed"}, 1},
        {"first resync refused", &RunResync, "a1", R"([{"on": "NotifierService.Resync", "nth": 1}])", {handler},
         {"Resync a1 failed", "Resync a1"}, 1},
        {"second resync refused", &RunResync, "a1", R"([{"on": "NotifierService.Resync", "nth": 2}])", {handler},
         {"Resync a1", "Resync a1 failed"}, 1},
        {"both resyncs with nothing to do", &RunResync, "a1",
         R"([{"on": "NotifierService.Resync", "error": "0x8004010F"}])", {ok}, {"Resync a1 failed", "Resync a1 failed"},
         0},
        {"first resync's subscriber gone once", &RunResync, "a1",
         R"([{"on": "NotifierService.Resync", "nth": 1, "error": "0x8004200C"}])", {ok},
         {"Resync a1 failed", "Resync a1", "Resync a1"}, 0},
        {"second resync's subscriber gone once", &RunResync, "a1",
         R"([{"on": "NotifierService.Resync", "nth": 2, "error": "0x8004200C"}])", {ok},
         {"Resync a1", "Resync a1 failed", "Resync a1"}, 0},
        {"first resync's subscriber gone twice", &RunResync, "a1",
         R"([{"on": "NotifierService.Resync", "nth": 1, "error": "0x8004200C"},
             {"on": "NotifierService.Resync", "nth": 2, "error": "0x8004200C"}])",
         {gone}, {"Resync a1 failed", "Resync a1 failed", "Resync a1"}, 1},
        {"every resync's subscriber gone", &RunResync, "a1", R"([{"on": "NotifierService.Resync", "error": "0x8004200C"}])",
         {gone, gone}, {"Resync a1 failed", "Resync a1 failed", "Resync a1 failed", "Resync a1 failed"}, 2},
        {"resync's alias finds two", &RunResync, "pat", R"([{"on": "NotifierService.Resync", "error": "0x8004200C"}])",
         {noObject}, {"Resync pat-1 failed"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        json f = Fixture();
        f["faults"] = json::parse(c.faults);
        LoadAfresh(f);
        AddRow(FromUtf8(c.alias));
        c.run(Services());
        const bool logout = c.run == &RunLogout;
        Lines expected{Attempt(FromUtf8(c.alias), logout ? "log out" : "resync")};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(LogBodyLines(), logout ? LogoutLog(expected) : ResyncLog(expected));
        EXPECT_EQ(Calls(), c.calls);
        EXPECT_EQ(Summary(), logout ? LogoutSummary(c.errors)
                                    : "Selected users logged back in. " + std::to_string(c.errors) +
                                          " error(s) encountered in resync process.");
    }
}

TEST_F(BulkRunTest, NotepadOpensTheLogOnOkOnly) {
    AddRow(u"a1");
    boxes.answers = {MsgResult::Cancel};
    RunLogout(Services());
    EXPECT_TRUE(process.notepadFiles.empty());
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, u"View output log now?");
    EXPECT_EQ(boxes.shown[1].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(files.OpenCount(), 0u);  // closed before the summary

    boxes.answers = {MsgResult::Ok};
    RunResync(Services());
    EXPECT_EQ(process.notepadFiles, std::vector<Text>{u"c:\\Ferrowind.log"});

    // Notepad that cannot be started: said in a box, as the log is closed.
    boxes.shown.clear();
    boxes.answers = {MsgResult::Ok};
    process.notepadError = AppError(-2147024894, u"The system cannot find the file specified.");
    RunResync(Services());
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(boxes.shown[2].text,
              u"(error) In log out users routine.  Error number=-2147024894 Description=The system cannot find the "
              u"file specified.");
}

TEST_F(BulkRunTest, ALogThatCannotBeOpenedStopsTheRunBeforeAnySubscriber) {
    AddRow(u"a1");
    files.openError = AppError(-2147024891, u"Access is denied.");
    RunLogout(Services());
    EXPECT_EQ(boxes.Texts(), std::vector<Text>{u"The run log could not be opened, so the run was not started.\r\n\r\n"
                                               u"c:\\Ferrowind.log\r\nAccess is denied."});
    EXPECT_TRUE(Calls().empty());
}

TEST_F(BulkRunTest, LinesLostInTheMiddleOfARunAreCountedAndReported) {
    AddRow(u"a1");
    AddRow(u"a3");
    // The disk fills up after the start line.
    pump.onDoEvents = [&] {
        if (files.Contents(kRunLogPath).find("Starting log out") != std::string::npos)
            files.writeError = AppError(-2147024784, u"There is not enough space on the disk.");
    };
    RunLogout(Services());
    EXPECT_EQ(Calls(), (Lines{"Logout a1", "Logout a3"}));  // the run goes on
    ASSERT_FALSE(boxes.shown.empty());
    const std::string summary = Summary();
    EXPECT_EQ(summary.rfind(LogoutSummary(5), 0), 0u) << summary;  // each lost line's handler line counts
    EXPECT_NE(summary.find("Lines that could not be written to the log: "), std::string::npos) << summary;
}

}  // namespace
}  // namespace fw::testing
