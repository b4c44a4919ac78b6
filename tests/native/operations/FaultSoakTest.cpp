// The fault soak: the logout run (lamps forced and not) and the resync run
// over a few thousand generated subscribers while the stand-in fails calls
// at every call site the runs make (a fixed seed, printed; another through
// FERROWIND_SOAK_SEED and FERROWIND_SOAK_SUBSCRIBERS) and removes subscribers
// halfway. Every ticked row's lines must follow the continuation rules, the
// journal must hold exactly the calls the log tells of, and the summary
// must count the "(error)" lines. FERROWIND_SOAK_KEEP=<path> keeps the log
// and the journal of a run for a look.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <regex>

#include "RunTestSupport.h"
#include "common/RunLogChecker.h"
#include "common/SoakFixture.h"
#include "common/SoakGrid.h"

namespace fw::testing {
namespace {

using test_support::CheckedRun;

uint32_t EnvNumber(const char* name, uint32_t fallback) {
    const char* v = std::getenv(name);
    return v && *v ? static_cast<uint32_t>(std::strtoul(v, nullptr, 0)) : fallback;
}

// Progress as the run reports it; halfway through, the directory loses
// subscribers.
struct SoakView : RecordingRunView {
    std::function<void(int)> onProgress;
    void SetProgressValue(int v) override {
        RecordingRunView::SetProgressValue(v);
        if (onProgress) onProgress(v);
    }
};

struct SoakCase {
    const char* name;
    CheckedRun run;
    uint32_t seedOffset;
};

class FaultSoakTest : public ::testing::TestWithParam<SoakCase> {
  protected:
    std::shared_ptr<standin::Server> server;
    ObjectRef session, notifier;
    GridModel model;
    SoakView view;
    SubscriberGrid grid{model, view};
    FakeFiles files;
    FakeMessagePump pump;
    FakeClock clock;
    FakeCodePage codePage;
    RunLog log{files, pump, clock, codePage};
    FakeMessageBoxes boxes;
    FakeResourceStrings resources;
    LibraryHandle languageLibrary = 0;
    StringTable strings{resources, boxes, languageLibrary};
    FakeProcessControl process;
};

TEST_P(FaultSoakTest, EveryTickedRowFollowsTheRulesAndTheJournalAgrees) {
    test_support::SoakPlan plan;
    plan.subscribers = static_cast<int>(EnvNumber("FERROWIND_SOAK_SUBSCRIBERS", 3000));
    plan.seed = EnvNumber("FERROWIND_SOAK_SEED", 20031214) + GetParam().seedOffset;
    std::cout << "fault soak " << GetParam().name << ": seed " << plan.seed << ", " << plan.subscribers
              << " subscribers (FERROWIND_SOAK_SEED=" << plan.seed - GetParam().seedOffset << ")\n";
    const test_support::SoakFixture soak = test_support::MakeSoakFixture(plan);
    server = standin::Server::FromJson(soak.fixture.dump());
    session = test_support::OpenSession(*server);
    notifier = Invoke(server->NewServerControl(), u"GetComponent", {Variant(u"Notifier")}).AsObject();

    // The grid as the add command fills it for all subscribers; a few unticked.
    std::vector<test_support::CheckedRow> rows =
        test_support::FillSoakGrid(session, model, grid, codePage, soak, plan.seed);
    ASSERT_GT(static_cast<int>(rows.size()), plan.subscribers * 9 / 10);  // the grid leaves out what it cannot show

    server->SwitchState("faults");
    const int half = model.Rows() / 2;
    view.onProgress = [&](int v) {
        if (v == half) server->SwitchState("gone");
    };
    view.forceLampOff = GetParam().run == CheckedRun::LogoutForcingLamps;
    clock.step = 0.25;  // the runs' pauses pass in a few reads
    boxes.answers = {MsgResult::Cancel};

    if (GetParam().run == CheckedRun::Resync)
        RunResync({session, notifier, model, grid, view, log, clock, codePage, boxes, strings, process});
    else
        RunLogout({session, notifier, model, grid, view, log, clock, codePage, boxes, strings, process});

    ASSERT_FALSE(boxes.shown.empty());
    const std::string summary = ToUtf8(boxes.shown[0].text);
    std::smatch count;
    ASSERT_TRUE(std::regex_search(summary, count, std::regex(R"((\d+) error\(s\))"))) << summary;
    EXPECT_EQ(summary.find("could not be"), std::string::npos) << summary;  // no lost line
    EXPECT_EQ(view.value, model.Rows() - 1);  // every row passed, none skipped by a failure

    test_support::RunLogChecker checker(
        GetParam().run, test_support::RunBodyLines(files.Contents(kRunLogPath), test_support::kRunLogHeader),
        server->JournalLines());
    EXPECT_EQ(checker.Check(rows, std::stoll(count[1])), "");
    if (const char* keep = std::getenv("FERROWIND_SOAK_KEEP")) {
        std::ofstream(std::string(keep) + ".log", std::ios::binary) << files.Contents(kRunLogPath);
        std::ofstream journal(std::string(keep) + ".journal", std::ios::binary);
        for (const auto& l : server->JournalLines()) journal << l << "\n";
    }
    std::cout << "  rows " << rows.size() << ", ticked rows checked " << checker.figures.rowsChecked
              << ", fault rules " << soak.faultRules << ", subscribers removed mid-run " << soak.removed
              << ", journaled calls " << checker.figures.journalCalls << " (failed "
              << checker.figures.failedJournalCalls << "), (error) lines " << checker.figures.errorLines << "\n";
    // The faults must reach the runs, or the soak proves nothing.
    EXPECT_GT(checker.figures.failedJournalCalls, 0);
    EXPECT_GT(checker.figures.errorLines, checker.figures.rowsChecked / 50);
}

INSTANTIATE_TEST_SUITE_P(Runs, FaultSoakTest,
                         ::testing::Values(SoakCase{"logout", CheckedRun::Logout, 0},
                                           SoakCase{"logout_forcing_lamps", CheckedRun::LogoutForcingLamps, 1},
                                           SoakCase{"resync", CheckedRun::Resync, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fw::testing
