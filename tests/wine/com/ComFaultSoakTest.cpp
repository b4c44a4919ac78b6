// The fault soak through COM: the stand-in DLL registered in the prefix and
// reached by ProgID, as the tool reaches the real server, with a shorter
// generated directory than the native soak (FERROWIND_SOAK_SUBSCRIBERS and
// FERROWIND_SOAK_SEED change it). Faults are armed and subscribers removed
// by state requests, as another process would; the journal is the file the
// server writes.
#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>

#include "com/StandInSetup.h"
#include "common/RunLogChecker.h"
#include "common/SoakFixture.h"
#include "common/SoakGrid.h"
#include "common/WineStandIn.h"
#include "core/ServerProgIds.h"
#include "native/operations/RunTestSupport.h"
#include "win32/Win32ComFactory.h"

namespace fw::testing {
namespace {

using test_support::CheckedRun;

uint32_t EnvNumber(const char* name, uint32_t fallback) {
    const char* v = std::getenv(name);
    return v && *v ? static_cast<uint32_t>(std::strtoul(v, nullptr, 0)) : fallback;
}

std::string Narrow(const std::wstring& s) { return std::string(s.begin(), s.end()); }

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

class ComFaultSoakTest : public ::testing::TestWithParam<SoakCase> {
protected:
    static void SetUpTestSuite() {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"ferrowind-com-soak-" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(folder_.c_str(), nullptr);
        test_support::RegisterStandIn(STANDIN_DLL);
    }

    // Everything released, the module may go, and does: the next case
    // loads it, and a fresh server in its fixture's first state, again.
    void TearDown() override {
        session = nullptr;
        notifier = nullptr;
        CoFreeUnusedLibrariesEx(0, 0);
        EXPECT_EQ(GetModuleHandleW(L"MervaneStandIn.dll"), nullptr) << "a reference into the stand-in leaked";
    }

    std::vector<std::string> JournalLines() const {
        std::ifstream in(Narrow(journal_), std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) lines.push_back(line);
        return lines;
    }

    Win32ComFactory factory;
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
    std::wstring journal_;
    static inline std::wstring folder_;
};

TEST_P(ComFaultSoakTest, EveryTickedRowFollowsTheRulesAndTheJournalAgrees) {
    test_support::SoakPlan plan;
    plan.subscribers = static_cast<int>(EnvNumber("FERROWIND_SOAK_SUBSCRIBERS", 400));
    plan.seed = EnvNumber("FERROWIND_SOAK_SEED", 20031214) + GetParam().seedOffset;
    std::cout << "COM fault soak " << GetParam().name << ": seed " << plan.seed << ", " << plan.subscribers
              << " subscribers (FERROWIND_SOAK_SEED=" << plan.seed - GetParam().seedOffset << ")\n";
    const test_support::SoakFixture soak = test_support::MakeSoakFixture(plan);
    const std::wstring fixture = folder_ + L"\\" + std::wstring(GetParam().name, GetParam().name + std::strlen(GetParam().name));
    journal_ = fixture + L".jsonl";
    DeleteFileW(journal_.c_str());
    std::ofstream(Narrow(fixture + L".json"), std::ios::binary) << soak.fixture.dump();
    standin::com::ApplyFixture(fixture + L".json", journal_, standin::com::ViewChoice::Own);

    const ObjectRef manager = factory.CreateObject(kDirectoryManagerProgId);
    Invoke(manager, u"Initialize", {Variant(ObjectRef())});
    session = Invoke(manager, u"CreatePelmSession").AsObject();
    notifier = Invoke(factory.CreateObject(kServerControlProgId), u"GetComponent", {Variant(u"Notifier")}).AsObject();

    std::vector<test_support::CheckedRow> rows =
        test_support::FillSoakGrid(session, model, grid, codePage, soak, plan.seed);
    ASSERT_GT(static_cast<int>(rows.size()), plan.subscribers * 9 / 10);

    standin::com::RequestState(L"faults");
    const int half = model.Rows() / 2;
    view.onProgress = [&](int v) {
        if (v == half) standin::com::RequestState(L"gone");
    };
    view.forceLampOff = GetParam().run == CheckedRun::LogoutForcingLamps;
    clock.step = 0.25;
    boxes.answers = {MsgResult::Cancel};

    const RunServices services{session, notifier, model, grid, view, log, clock, codePage, boxes, strings, process};
    if (GetParam().run == CheckedRun::Resync)
        RunResync(services);
    else
        RunLogout(services);

    ASSERT_FALSE(boxes.shown.empty());
    const std::string summary = ToUtf8(boxes.shown[0].text);
    std::smatch count;
    ASSERT_TRUE(std::regex_search(summary, count, std::regex(R"((\d+) error\(s\))"))) << summary;
    EXPECT_EQ(summary.find("could not be"), std::string::npos) << summary;
    EXPECT_EQ(view.value, model.Rows() - 1);

    // Everything released, so the server has written its whole journal.
    session = nullptr;
    notifier = nullptr;
    test_support::RunLogChecker checker(
        GetParam().run, test_support::RunBodyLines(files.Contents(kRunLogPath), test_support::kRunLogHeader),
        JournalLines());
    EXPECT_EQ(checker.Check(rows, std::stoll(count[1])), "");
    std::cout << "  rows " << rows.size() << ", ticked rows checked " << checker.figures.rowsChecked
              << ", fault rules " << soak.faultRules << ", subscribers removed mid-run " << soak.removed
              << ", journaled calls " << checker.figures.journalCalls << " (failed "
              << checker.figures.failedJournalCalls << "), (error) lines " << checker.figures.errorLines << "\n";
    EXPECT_GT(checker.figures.failedJournalCalls, 0);
    EXPECT_GT(checker.figures.errorLines, checker.figures.rowsChecked / 50);
}

INSTANTIATE_TEST_SUITE_P(Runs, ComFaultSoakTest,
                         ::testing::Values(SoakCase{"logout", CheckedRun::Logout, 0},
                                           SoakCase{"logout_forcing_lamps", CheckedRun::LogoutForcingLamps, 1},
                                           SoakCase{"resync", CheckedRun::Resync, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fw::testing
