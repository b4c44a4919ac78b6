// The fault soak: the logout run (lamps forced and not) and the resync run
// over a few thousand generated subscribers while the stand-in fails calls
// at every call site the runs make (a fixed seed, printed; another through
// FERROWIND_SOAK_SEED and FERROWIND_SOAK_SUBSCRIBERS) and removes subscribers
// halfway. Every ticked row's lines must follow the continuation rules, the
// journal must hold exactly the calls the log tells of, and the summary
// must count the "(error)" lines. FERROWIND_SOAK_KEEP=<path> keeps the log
// and the journal of a run for a look.
#include <fstream>

#include "SoakRun.h"

namespace fw::testing {
namespace {

class FaultSoakTest : public SoakRunTest {
protected:
    std::shared_ptr<standin::Server> server;
};

TEST_P(FaultSoakTest, EveryTickedRowFollowsTheRulesAndTheJournalAgrees) {
    const test_support::SoakPlan plan = Plan("fault soak", 3000);
    const test_support::SoakFixture soak = test_support::MakeSoakFixture(plan);
    server = standin::Server::FromJson(soak.fixture.dump());
    const ObjectRef session = test_support::OpenSession(*server);
    const ObjectRef notifier = Invoke(server->NewServerControl(), u"GetComponent", {Variant(u"Notifier")}).AsObject();

    // The grid as the add command fills it for all subscribers; a few unticked.
    std::vector<test_support::CheckedRow> rows =
        test_support::FillSoakGrid(session, grid, codePage, soak, plan.seed);
    ASSERT_GT(static_cast<int>(rows.size()), plan.subscribers * 9 / 10);  // the grid leaves out what it cannot show

    long long errors = -1;
    RunCase(session, notifier, [&](const char* state) { server->SwitchState(state); }, &errors);
    if (HasFatalFailure()) return;
    if (const char* keep = std::getenv("FERROWIND_SOAK_KEEP")) {
        std::ofstream(std::string(keep) + ".log", std::ios::binary) << files.Contents(kRunLogPath);
        std::ofstream journal(std::string(keep) + ".journal", std::ios::binary);
        for (const auto& l : server->JournalLines()) journal << l << "\n";
    }
    Check(rows, errors, server->JournalLines(), soak);
}

INSTANTIATE_TEST_SUITE_P(Runs, FaultSoakTest, ::testing::ValuesIn(kSoakCases), SoakCaseName);

}  // namespace
}  // namespace fw::testing
