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
#include "common/WineStandIn.h"
#include "core/ServerProgIds.h"
#include "native/operations/SoakRun.h"
#include "win32/Win32ComFactory.h"

namespace fw::testing {
namespace {

std::string Narrow(const std::wstring& s) { return std::string(s.begin(), s.end()); }

class ComFaultSoakTest : public SoakRunTest {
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
    std::wstring journal_;
    static inline std::wstring folder_;
};

TEST_P(ComFaultSoakTest, EveryTickedRowFollowsTheRulesAndTheJournalAgrees) {
    const test_support::SoakPlan plan = Plan("COM fault soak", 400);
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
        test_support::FillSoakGrid(session, grid, codePage, soak, plan.seed);
    ASSERT_GT(static_cast<int>(rows.size()), plan.subscribers * 9 / 10);

    long long errors = -1;
    RunCase(session, notifier,
            [](const char* state) { standin::com::RequestState(std::wstring(state, state + std::strlen(state))); },
            &errors);
    if (HasFatalFailure()) return;

    // Everything released, so the server has written its whole journal.
    session = nullptr;
    notifier = nullptr;
    Check(rows, errors, JournalLines(), soak);
}

INSTANTIATE_TEST_SUITE_P(Runs, ComFaultSoakTest, ::testing::ValuesIn(kSoakCases), SoakCaseName);

}  // namespace
}  // namespace fw::testing
