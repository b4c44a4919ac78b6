// Subscribers in flight: with one at a time the runs are what they always
// were (the log and the journal of a run over a generated directory with
// faults armed everywhere, kept beside this file as the runs left them
// before several subscribers could be in flight); with several, each
// subscriber's calls come in the same order and at least as far apart, no
// more than the number chosen are ever between their first and last call,
// and the log is the same.
#include <fstream>
#include <map>
#include <regex>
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


// The journal with the fake clock's time of each line: a subscriber's
// spacing is read from it.
struct TimedJournal {
    std::vector<std::pair<double, nlohmann::json>> calls;  // notifier and device calls only
};

class StampedOutput : public standin::JournalOutput {
public:
    StampedOutput(FakeClock& clock, TimedJournal& journal) : clock_(clock), journal_(journal) {}
    bool Append(std::string_view line) override {
        nlohmann::json j = nlohmann::json::parse(line);
        const std::string call = j["call"];
        if (!call.starts_with("DirectoryManager") && !call.starts_with("ServerControl"))
            journal_.calls.emplace_back(clock_.monotonic, std::move(j));
        return true;
    }

private:
    FakeClock& clock_;
    TimedJournal& journal_;
};

nlohmann::json InFlightFixture() {
    nlohmann::json subscribers = nlohmann::json::array();
    for (int k = 0; k < 30; ++k) {
        char alias[16];
        std::snprintf(alias, sizeof alias, "s%02d", k);
        nlohmann::json s = {{"alias", alias}, {"extension", std::to_string(4100 + k)}};
        s["mwi"] = k % 7 == 3 ? nlohmann::json("7") : nlohmann::json("x");  // some too short: no wait
        if (k == 11) s["type"] = 3;                                        // no subscriber
        subscribers.push_back(s);
    }
    // One subscriber's every call fails, another's first resync and lamp write.
    return {{"server", {{"homeServerId", 1001}}},
            {"subscribers", subscribers},
            {"states", {{"faults", {{"faults", nlohmann::json::parse(R"([
                {"on": "NotifierService.*", "ref": "s05", "error": "0x80004005"},
                {"on": "NotifierService.Resync", "ref": "s17", "nth": 1, "error": "0x800706BA"},
                {"on": "MessageWaitingDevice.Set", "ref": "s23", "nth": 1, "error": "0x80070057"}
            ])")}}}}}};
}

enum class Kind { Logout, Lamps, Resync };

class InFlightTest : public RunTest {
protected:
    TimedJournal journal;

    void LoadStamped() {
        journal = {};
        files.files.clear();
        boxes.shown.clear();
        view.steps.clear();
        view.ends.clear();
        server = standin::Server::FromJson(InFlightFixture().dump(), "journal",
                                           [&](const std::string&) { return std::make_unique<StampedOutput>(clock, journal); });
        session = test_support::OpenSession(*server);
        root = Invoke(session, u"Root").AsObject();
        notifier = Invoke(server->NewServerControl(), u"GetComponent", {Variant(u"Notifier")}).AsObject();
        journal = {};  // the session's own calls
        grid.ClearGrid();
        grid.Listen(&view);
        view.model = &model;
        for (int k = 0; k < 30; ++k) {
            char alias[16];
            std::snprintf(alias, sizeof alias, "s%02d", k);
            AddRow(FromUtf8(alias));
        }
        AddRawRow(u"nobody", u"ZZZZZZZZZZZZZZZZ");
        grid.SetTick(8, false);
        server->SwitchState("faults");  // armed once the grid is filled
    }

    RunOutcome Run(Kind kind, int inFlight) {
        LoadStamped();
        const RunServices run{session, notifier, model, grid, view, log, clock, codePage};
        const RunOptions options{.lampsOff = kind == Kind::Lamps, .subscribersInFlight = inFlight};
        return kind == Kind::Resync ? fw::RunResync(options, run) : fw::RunLogout(options, run);
    }

    // Each subscriber's calls, in their order.
    std::map<std::string, std::vector<std::string>> CallsBySubscriber() const {
        std::map<std::string, std::vector<std::string>> out;
        for (const auto& [t, j] : journal.calls) out[j["alias"]].push_back(j["call"].get<std::string>() + j["args"].dump() + j["outcome"].dump());
        return out;
    }
    std::vector<std::string> Results() const {
        std::vector<std::string> out;
        for (int r = 1; r <= model.RowCount(); ++r) out.push_back(ToUtf8(grid.ResultTextOf(r)));
        return out;
    }

    // The most subscribers between their first and last call at one time.
    int MostInFlight() const {
        std::map<std::string, std::pair<size_t, size_t>> span;
        for (size_t i = 0; i < journal.calls.size(); ++i) {
            const std::string who = journal.calls[i].second["alias"];
            auto [it, fresh] = span.try_emplace(who, i, i);
            it->second.second = i;
        }
        int most = 0;
        for (size_t i = 0; i < journal.calls.size(); ++i) {
            int open = 0;
            for (const auto& [who, s] : span) open += s.first <= i && i <= s.second;
            most = std::max(most, open);
        }
        return most;
    }

    // Every subscriber's waits, checked over the whole journal: its second
    // resync 0.2 s after its first, its last lamp write 0.5 s after the
    // resync that queued it. Gives how many waits were checked.
    int CheckSpacing(Kind kind) const {
        std::map<std::string, double> lastResync;
        int checked = 0;
        std::map<std::string, int> resyncs;
        for (const auto& [t, j] : journal.calls) {
            const std::string who = j["alias"], call = j["call"];
            if (call == "NotifierService.Resync") {
                if (kind == Kind::Resync && ++resyncs[who] == 2) {
                    EXPECT_GE(t - lastResync[who], 0.2) << who;
                    ++checked;
                }
                lastResync[who] = t;
            }
            if (call == "MessageWaitingDevice.Set" && j["args"][1] == 2) {
                EXPECT_TRUE(lastResync.contains(who)) << who;
                EXPECT_GE(t - lastResync[who], 0.5) << who;
                ++checked;
            }
        }
        return checked;
    }
};

TEST_F(InFlightTest, EachSubscriberKeepsItsCallsItsWaitsAndItsPlaceInTheLog) {
    for (Kind kind : {Kind::Logout, Kind::Lamps, Kind::Resync}) {
        const RunOutcome one = Run(kind, 1);
        const std::string oneLog = files.Contents(kRunLogPath);
        const auto oneCalls = CallsBySubscriber();
        const auto oneResults = Results();
        const double oneTime = one.summary.seconds;
        const int oneWaits = CheckSpacing(kind);
        EXPECT_EQ(MostInFlight(), 1);
        EXPECT_EQ(view.steps.size(), 30u);
        EXPECT_EQ(oneResults[5].rfind("Failed", 0), 0u) << oneResults[5];  // the failing one

        for (int inFlight : {2, 8, 64}) {
            const std::string what = std::to_string(static_cast<int>(kind)) + " with " + std::to_string(inFlight);
            const RunOutcome many = Run(kind, inFlight);
            EXPECT_TRUE(files.Contents(kRunLogPath) == oneLog) << what << ": the log differs";
            EXPECT_EQ(CallsBySubscriber(), oneCalls) << what;
            EXPECT_EQ(Results(), oneResults) << what;  // one subscriber's failures are its own
            EXPECT_EQ(CheckSpacing(kind), oneWaits) << what;
            EXPECT_LE(MostInFlight(), inFlight) << what;
            EXPECT_EQ(many.summary.done, one.summary.done) << what;
            EXPECT_EQ(many.summary.failed, one.summary.failed) << what;
            EXPECT_EQ(many.summary.problems, one.summary.problems) << what;
            // Each ticked row told once, in grid order, as many as there are.
            ASSERT_EQ(view.steps.size(), 30u) << what;
            for (size_t i = 0; i < view.steps.size(); ++i) EXPECT_EQ(view.steps[i].done, static_cast<int64_t>(i + 1));
            if (kind != Kind::Logout) {
                EXPECT_GT(MostInFlight(), 1) << what;
                EXPECT_LT(many.summary.seconds, oneTime * 0.75) << what;
            }
        }
        EXPECT_GT(oneWaits, kind == Kind::Logout ? -1 : 20);
    }
}

// Stop starts no further subscriber; those in flight finish every call
// they have, and the log says how far the run came.
TEST_F(InFlightTest, StopFinishesTheSubscribersInFlight) {
    for (Kind kind : {Kind::Lamps, Kind::Resync}) {
        Run(kind, 1);
        const auto whole = CallsBySubscriber();
        view.onStep = [&] { view.stopRequested = true; };  // at the first subscriber told
        const RunOutcome outcome = Run(kind, 8);
        view.onStep = nullptr;
        const auto calls = CallsBySubscriber();
        EXPECT_GT(calls.size(), 1u);
        EXPECT_LE(MostInFlight(), 8);
        for (const auto& [who, list] : calls) EXPECT_EQ(list, whole.at(who)) << who;  // none cut short
        EXPECT_TRUE(outcome.summary.stopped);
        const std::string log = files.Contents(kRunLogPath);
        std::smatch m;
        ASSERT_TRUE(std::regex_search(log, m, std::regex(R"(Stopped by the user after (\d+) of 31 rows\.)"))) << log;
        const int reached = std::stoi(m[1]);
        // Rows without a wait (too short a lamp string, no subscriber, unticked)
        // leave their place at once; the others stop at the first told.
        EXPECT_LE(reached, 16);
        EXPECT_LE(static_cast<int>(calls.size()), reached);
        EXPECT_EQ(outcome.summary.notReached, model.TickedFrom(reached + 1));
        EXPECT_EQ(static_cast<int>(view.steps.size()), model.TickedCount() - model.TickedFrom(reached + 1));
        // The stop line comes after the last subscriber's lines.
        EXPECT_EQ(log.find("Attempting", log.find("Stopped by the user")), std::string::npos);
    }
}
}  // namespace
}  // namespace fw::testing
