// Subscribers in flight: with one at a time the runs are what they always
// were (the log and the journal of a run over a generated directory with
// faults armed everywhere, kept beside this file as the runs left them
// before several subscribers could be in flight).
#include <fstream>
#include <sstream>

#include "SoakRun.h"

namespace fw::testing {
namespace {

std::string GoldenPath(const std::string& name) {
    return std::string(FERROWIND_SOURCE_DIR) + "/tests/native/operations/golden/" + name;
}

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The journal without its wall-clock times, one call a line.
std::string JournalWithoutTimes(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        nlohmann::ordered_json j = nlohmann::ordered_json::parse(line);
        j.erase("t");
        out += j.dump() + "\n";
    }
    return out;
}

class OneInFlightTest : public SoakRunTest {};

// FERROWIND_WRITE_GOLDEN=1 writes the files anew (only ever from a run
// known to be right).
TEST_P(OneInFlightTest, TheLogAndTheJournalAreTodays) {
    test_support::SoakPlan plan;
    plan.subscribers = 150;
    plan.seed = 19991231 + GetParam().seedOffset;
    plan.rulesPerSite = 4;
    const test_support::SoakFixture soak = test_support::MakeSoakFixture(plan);
    const std::shared_ptr<standin::Server> server = standin::Server::FromJson(soak.fixture.dump());
    const ObjectRef session = test_support::OpenSession(*server);
    const ObjectRef notifier = Invoke(server->NewServerControl(), u"GetComponent", {Variant(u"Notifier")}).AsObject();
    test_support::FillSoakGrid(session, grid, codePage, soak, plan.seed);

    long long errors = -1;
    RunCase(session, notifier, [&](const char* state) { server->SwitchState(state); }, &errors);
    if (HasFatalFailure()) return;
    const std::string log = files.Contents(kRunLogPath);
    const std::string journal = JournalWithoutTimes(server->JournalLines());
    const std::string name = GetParam().name;
    if (std::getenv("FERROWIND_WRITE_GOLDEN")) {
        std::ofstream(GoldenPath(name + ".log"), std::ios::binary) << log;
        std::ofstream(GoldenPath(name + ".journal"), std::ios::binary) << journal;
    }
    EXPECT_TRUE(log == ReadWhole(GoldenPath(name + ".log"))) << "the log differs from golden/" << name << ".log";
    EXPECT_TRUE(journal == ReadWhole(GoldenPath(name + ".journal")))
        << "the journal differs from golden/" << name << ".journal";
    EXPECT_GT(errors, 10);  // the faults reached the run
}

INSTANTIATE_TEST_SUITE_P(Runs, OneInFlightTest, ::testing::ValuesIn(kSoakCases), SoakCaseName);

}  // namespace
}  // namespace fw::testing
