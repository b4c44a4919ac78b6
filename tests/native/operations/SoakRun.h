#pragma once
// What the two fault soaks share, the one over the stand-in model in this
// process and the one over its COM server: the cases, the plan read from the
// environment, the run with its pauses cut short, and the closing figures.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

#include "RunTestSupport.h"
#include "common/RunLogChecker.h"
#include "common/SoakFixture.h"
#include "common/SoakGrid.h"

namespace fw::testing {

inline uint32_t EnvNumber(const char* name, uint32_t fallback) {
    const char* v = std::getenv(name);
    return v && *v ? static_cast<uint32_t>(std::strtoul(v, nullptr, 0)) : fallback;
}

// Progress as the run reports it; halfway through, the directory loses
// subscribers.
struct SoakView : RecordingRunView {
    std::function<void(int)> onProgress;  // with the ticked rows done so far
    void Step(const ProgressStep& s) override {
        RecordingRunView::Step(s);
        if (onProgress) onProgress(static_cast<int>(s.done));
    }
};

struct SoakCase {
    const char* name;
    test_support::CheckedRun run;
    uint32_t seedOffset;
};

inline constexpr SoakCase kSoakCases[] = {
    {"logout", test_support::CheckedRun::Logout, 0},
    {"logout_forcing_lamps", test_support::CheckedRun::LogoutForcingLamps, 1},
    {"resync", test_support::CheckedRun::Resync, 2},
};

inline std::string SoakCaseName(const ::testing::TestParamInfo<SoakCase>& info) { return info.param.name; }

class SoakRunTest : public ::testing::TestWithParam<SoakCase>, protected RunFakes {
protected:
    // The seed and size, from the environment where given; printed so that a
    // failing soak can be run again as it was.
    test_support::SoakPlan Plan(const char* title, uint32_t subscribers) const {
        test_support::SoakPlan plan;
        plan.subscribers = static_cast<int>(EnvNumber("FERROWIND_SOAK_SUBSCRIBERS", subscribers));
        plan.seed = EnvNumber("FERROWIND_SOAK_SEED", 20031214) + GetParam().seedOffset;
        std::cout << title << " " << GetParam().name << ": seed " << plan.seed << ", " << plan.subscribers
                  << " subscribers (FERROWIND_SOAK_SEED=" << plan.seed - GetParam().seedOffset << ")\n";
        return plan;
    }

    // The case's run over the filled grid, its pauses passing in a few
    // clock reads; `switchState` moves the server to the state named.
    // Gives the error count of the summary through `errors`.
    void RunCase(const ObjectRef& session, const ObjectRef& notifier,
                 const std::function<void(const char*)>& switchState, long long* errors) {
        switchState("faults");
        const int half = (model.RowCount() + 1) / 2;
        view.onProgress = [&](int v) {
            if (v == half) switchState("gone");
        };
        view.forceLampOff = GetParam().run == test_support::CheckedRun::LogoutForcingLamps;
        clock.step = 0.25;
        boxes.answers = {MsgResult::Cancel};

        const WindowRunServices services{{session, notifier, model, grid, view, log, clock, codePage},
                                         view.forceLampOff, boxes, strings, process};
        if (GetParam().run == test_support::CheckedRun::Resync)
            RunResync(services);
        else
            RunLogout(services);
        view.onProgress = nullptr;

        ASSERT_FALSE(boxes.shown.empty());
        const std::string summary = ToUtf8(boxes.shown[0].text);
        std::smatch count;
        ASSERT_TRUE(std::regex_search(summary, count, std::regex(R"((\d+) error\(s\))"))) << summary;
        EXPECT_EQ(summary.find("could not be"), std::string::npos) << summary;  // no lost line
        EXPECT_EQ(view.value, model.TickedCount());  // every ticked row reported, none skipped by a failure
        *errors = std::stoll(count[1]);
    }

    // The log against the rows and the journal, then the figures; the
    // faults must reach the runs, or the soak proves nothing.
    void Check(const std::vector<test_support::CheckedRow>& rows, long long errors,
               const std::vector<std::string>& journal, const test_support::SoakFixture& soak) {
        test_support::RunLogChecker checker(
            GetParam().run, test_support::RunBodyLines(files.Contents(kRunLogPath), test_support::kRunLogHeader),
            journal);
        EXPECT_EQ(checker.Check(rows, errors), "");
        std::cout << "  rows " << rows.size() << ", ticked rows checked " << checker.figures.rowsChecked
                  << ", fault rules " << soak.faultRules << ", subscribers removed mid-run " << soak.removed
                  << ", journaled calls " << checker.figures.journalCalls << " (failed "
                  << checker.figures.failedJournalCalls << "), (error) lines " << checker.figures.errorLines << "\n";
        EXPECT_GT(checker.figures.failedJournalCalls, 0);
        EXPECT_GT(checker.figures.errorLines, checker.figures.rowsChecked / 50);
    }

    SoakView view;
    SubscriberGrid grid{collation, strings};
    const GridModel& model = grid.Model();
};

}  // namespace fw::testing
