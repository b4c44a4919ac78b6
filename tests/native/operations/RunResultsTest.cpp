// What the runs leave in the grid's Result column, Select Failed on it, and
// the user's stop between two rows.
#include "operations/BulkRun.h"

#include "RunTestSupport.h"
#include "common/GridTicks.h"

namespace fw::testing {
namespace {

using nlohmann::json;
using Lines = std::vector<std::string>;

// nolamp's device has no lamp string, so forcing its lamp off is skipped
// with a counted line; "thing" answers as an object of another type.
json Fixture() {
    // The directory has no "gone"; tests that need a row without an object add it as raw text.
    return json::parse(R"({
      "server": {"homeServerId": 1001},
      "subscribers": [
        {"alias": "a1", "extension": "4101", "mwi": "x"},
        {"alias": "a2", "extension": "4102", "mwi": "4102"},
        {"alias": "a3", "extension": "4103", "mwi": "4103"},
        {"alias": "nolamp", "extension": "4104"},
        {"alias": "thing", "extension": "4105", "tags": {"0x0FFE0003": {"i32": 5}}},
        {"alias": "idle", "extension": "4106"}
      ]
    })");
}

class RunResultsTest : public RunTest {
protected:
    // Gives each test the plain directory; tests that need faults load their own copy over it.
    void SetUp() override { Load(Fixture()); }

    std::pair<RowResult, std::string> ResultOf(std::u16string_view alias) const {
        const int row = RowOf(alias);
        return {model.Result(row), ToUtf8(grid.ResultTextOf(row))};
    }
    // Aliases of the ticked rows in grid order. Rows count from 1, so the loop runs up to and
    // including RowCount.
    std::vector<std::string> Ticked() const {
        std::vector<std::string> out;
        for (int r = 1; r <= model.RowCount(); ++r)
            if (test_support::IsTicked(model, r))
                out.push_back(ToUtf8(model.Cell(r, kAliasCol)));
        return out;
    }
};

// Every way a row's steps can end, with the result the row then shows.
TEST_F(RunResultsTest, EachProcessedRowShowsHowItsStepsEnded) {
    struct Case {
        const char* situation;
        const char* alias;
        // A JSON list put into the fixture before it is loaded. Without "nth" a fault strikes
        // every matching call; with it, just the call of that number.
        const char* faults;
        bool lampOff;
        RunOutcome (*run)(const WindowRunServices&);
        RowResult result;
        const char* text;
    };
    // A fault that names no error gives -2147467259 and the text "Injected fault". A hexadecimal
    // error shows as a signed 32-bit number, so 0x80070005 becomes -2147024891. The two cases with
    // 0x8004200C on the logout differ by "nth": with 1 the repeated logout succeeds and the row is
    // Done, without it the repeat fails too and the row is Failed.
    const Case cases[] = {
        {"logged out", "a1", "[]", false, &RunLogout, RowResult::Done, "Done"},
        {"logged out, lamp forced off", "a1", "[]", true, &RunLogout, RowResult::DoneLampOff, "Done, lamp off"},
        {"resynced", "a2", "[]", false, &RunResync, RowResult::Done, "Done"},
        {"found by neither identifier nor alias", "gone", "[]", false, &RunLogout, RowResult::NotFound,
         "Not found"},
        {"not a subscriber", "thing", "[]", false, &RunResync, RowResult::NotSubscriber, "Not a subscriber"},
        {"notifier refuses the logout", "a1",
         R"([{"on": "NotifierService.Logout", "ref": "a1", "description": "Notifier busy"}])", false, &RunLogout,
         RowResult::Failed, "Failed: -2147467259 Notifier busy"},
        {"second resync fails", "a2",
         R"([{"on": "NotifierService.Resync", "ref": "a2", "nth": 2, "error": "0x80070005", "description": "Denied"}])",
         false, &RunResync, RowResult::Failed, "Failed: -2147024891 Denied"},
        {"lamp off skipped, logout done", "nolamp", "[]", true, &RunLogout, RowResult::Failed,
         "Failed: Skipping MWI off command.  MWI string="},
        {"an ignored error is no failure", "a1", R"([{"on": "NotifierService.Logout", "error": "0x8004010F"}])",
         false, &RunLogout, RowResult::Done, "Done"},
        {"found again by alias", "a3", R"([{"on": "DirectoryRoot.ObjectById", "error": "0x8004200C"}])", false,
         &RunLogout, RowResult::Done, "Done"},
        {"logout made again on what the alias found", "a3",
         R"([{"on": "NotifierService.Logout", "nth": 1, "error": "0x8004200C"}])", false, &RunLogout, RowResult::Done,
         "Done"},
        {"logout fails again on what the alias found", "a3",
         R"([{"on": "NotifierService.Logout", "error": "0x8004200C"}])", false, &RunLogout, RowResult::Failed,
         "Failed: -2147213300 Injected fault"},
        {"first resync refused", "a2", R"([{"on": "NotifierService.Resync", "nth": 1}])", false, &RunResync,
         RowResult::Failed, "Failed: -2147467259 Injected fault"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        json f = Fixture();
        f["faults"] = json::parse(c.faults);
        Load(f);
        // Load leaves the log files of the case before in place, so they are cleared here.
        files.files.clear();
        // Services hands the run a reference to this flag, and it is read as the run begins, so it
        // has to be set before then.
        view.forceLampOff = c.lampOff;
        if (std::string_view(c.alias) == "gone") {
            // AddRow looks the alias up in the directory first, which cannot work for "gone". The
            // raw row carries an identifier that leads to no object either.
            AddRawRow(u"gone", u"----------ZZZZZZZZ");
        } else {
            AddRow(FromUtf8(c.alias));
        }
        AddRow(u"idle");
        // A second row that the run must pass over, to show that results go to ticked rows only.
        grid.SetTick(RowOf(u"idle"), false);
        c.run(Services());
        EXPECT_EQ(ResultOf(FromUtf8(c.alias)), std::make_pair(c.result, std::string(c.text)));
        EXPECT_EQ(ResultOf(u"idle"), std::make_pair(RowResult::None, std::string()));  // unticked: empty
        // Set by the view when the grid reports a change of results for the whole grid, so it
        // holds for a run that went well too: having results is enough.
        EXPECT_TRUE(view.selectFailedEnabled);
        grid.ClearGrid();
    }
}

// A mixed run, Select Failed, and a second run that retries only the rows
// that failed, its results replacing the first run's.
TEST_F(RunResultsTest, SelectFailedTicksTheFailuresSoTheNextRunRetriesThem) {
    json f = Fixture();
    // No "nth", so a2's logout fails in the second run as it did in the first.
    f["faults"] = json::parse(R"([{"name": "busy", "on": "NotifierService.Logout", "ref": "a2"}])");
    Load(f);
    for (const char16_t* alias : {u"a1", u"a2", u"a3", u"thing"}) AddRow(alias);
    AddRawRow(u"gone", u"----------ZZZZZZZZ");
    grid.SetTick(RowOf(u"a3"), false);
    EXPECT_FALSE(view.selectFailedEnabled);

    RunLogout(Services());
    EXPECT_TRUE(view.selectFailedEnabled);
    EXPECT_EQ(model.Result(RowOf(u"a1")), RowResult::Done);
    EXPECT_EQ(model.Result(RowOf(u"a2")), RowResult::Failed);
    EXPECT_EQ(model.Result(RowOf(u"a3")), RowResult::None);
    EXPECT_EQ(model.Result(RowOf(u"thing")), RowResult::NotSubscriber);
    EXPECT_EQ(model.Result(RowOf(u"gone")), RowResult::NotFound);
    // The three errors are a2's failed call and the skips of "thing" and "gone"; a3 was unticked
    // and adds nothing.
    EXPECT_EQ(Summary(), "Selected users logged out. 3 error(s) encountered in logout process.");

    // Replaces the ticks and does not add to them: a1 was ticked and done, and loses its tick. Not
    // found and not a subscriber count as failures here, while a3, without a result, stays
    // unticked.
    grid.SelectFailed(grid.AllRows());
    EXPECT_EQ(Ticked(), (std::vector<std::string>{"a2", "thing", "gone"}));

    // The journal goes on growing over both runs, so the second run's calls are those past this
    // size. "thing" and "gone" are taken again but skipped before the notifier is called, which
    // leaves a2's logout alone.
    const size_t before = Calls().size();
    RunLogout(Services());
    const std::vector<std::string> calls = Calls();
    EXPECT_EQ(std::vector<std::string>(calls.begin() + static_cast<std::ptrdiff_t>(before), calls.end()),
              (std::vector<std::string>{"Logout a2 failed"}));
    // The second run cleared what the first recorded for rows it did not take.
    EXPECT_EQ(ResultOf(u"a1"), std::make_pair(RowResult::None, std::string()));
    EXPECT_EQ(model.Result(RowOf(u"a2")), RowResult::Failed);

    // Clearing the grid drops the results, and the button follows through the listener.
    grid.ClearGrid();
    EXPECT_FALSE(view.selectFailedEnabled);
}

// A stop asked for while a row yields (a log line, the resync's pause) lets
// that row finish, writes one line and ends the rows; the summary follows.
TEST_F(RunResultsTest, AStopEndsTheRunBetweenTwoRows) {
    struct Case {
        RunOutcome (*run)(const WindowRunServices&);
        const char* stopWhenLogHolds;  // the stop is asked once the log holds this
        int rowsDone;
        Lines calls;
        Lines tail;
        std::string summary;
    };
    // In the first case the stop is asked as a2's opening line is written, yet a2 still runs to
    // its failure, so 2 of 4 rows are done. In the second it comes with a1's success line, after
    // both of its resyncs, so 1 is done. The stop line is not counted as an error: the summaries
    // say 1 and 0.
    const Case cases[] = {
        {&RunLogout, "alias=a2", 2, {"Logout a1", "Logout a2 failed"},
         {"(error) In log out users routine.  Error number=-2147467259 Description=Injected fault",
          "Stopped by the user after 2 of 4 rows.", "",
          "User logout process complete at:12/14/2003 11:24:05 AM", ""},
         "Selected users logged out. 1 error(s) encountered in logout process."},
        {&RunResync, "Resynced user OK.", 1, {"Resync a1", "Resync a1"},
         {"         Resynced user OK.", "Stopped by the user after 1 of 4 rows.",
          "User resync process complete at:12/14/2003 11:24:05 AM", ""},
         "Selected users logged back in. 0 error(s) encountered in resync process."},
    };
    for (const Case& c : cases) {
        json f = Fixture();
        f["faults"] = json::parse(R"([{"on": "NotifierService.Logout", "ref": "a2"}])");
        // The stop below is triggered by text in the log, and Summary reads the first box shown,
        // so neither may hold anything from the case before.
        LoadAfresh(f);
        view.stopOffers.clear();
        for (const char16_t* alias : {u"a1", u"a2", u"a3", u"nolamp"}) AddRow(alias);
        pump.onDoEvents = [&] {
            // Waits for stopOffered because Begin resets stopRequested; a stop asked earlier would
            // be lost.
            if (view.stopOffered && LogBody().find(c.stopWhenLogHolds) != std::string::npos) view.stopRequested = true;
        };
        c.run(Services());
        // The function refers to this test's locals, so it is taken off as soon as the run is
        // over.
        pump.onDoEvents = nullptr;

        EXPECT_EQ(Calls(), c.calls);
        const Lines lines = LogBodyLines();
        // Guards the next line, which steps back from the end by the tail's length.
        ASSERT_GE(lines.size(), c.tail.size());
        EXPECT_EQ(Lines(lines.end() - static_cast<std::ptrdiff_t>(c.tail.size()), lines.end()), c.tail);
        EXPECT_EQ(Summary(), c.summary);
        // One Begin and one End: a stopped run withdraws the offer just as a finished one does.
        EXPECT_EQ(view.stopOffers, (std::vector<bool>{true, false}));
        // The rows after the stop were not taken: no result, no progress.
        EXPECT_EQ(model.Result(RowOf(u"a3")), RowResult::None);
        EXPECT_EQ(view.value, c.rowsDone);
        // All four rows are ticked, so the number of rows done is also the number of the last row
        // taken.
        EXPECT_NE(model.Result(c.rowsDone), RowResult::None);
        grid.ClearGrid();
    }
}

}  // namespace
}  // namespace fw::testing
