// The real Ferrowind.exe against a slow stand-in (calls answered
// milliseconds late, as a busy network answers): the window answers its
// messages throughout an add, Stop ends the add and keeps its rows, and the
// status area tells where the add and a run stand and what they came to.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramDriver.h"
#include "ProgramFixture.h"
#include "ui/layout/MainWindowLayout.h"
#include "ui/layout/MainWindowRes.h"

namespace fw::testing {
namespace {

using namespace fw::mainwin;
using Clock = std::chrono::steady_clock;

// A count as the status line groups it ("1,334").
int Ungrouped(std::string text) {
    std::erase(text, ',');
    return std::stoi(text);
}

constexpr DWORD kTimeout = 60000;
// The longest a message may wait for the window during an add.
constexpr DWORD kAnswerWithinMs = 100;

// `count` subscribers u100..; the calls named wait `ms` each.
std::string SlowDirectory(int count, int ms, const char* on) {
    std::ostringstream out;
    out << R"({"registry": {"version": "0x00040000", "connector": "QlZellExchange.QlZellExchange.1"},)"
        << R"("server": {"state": 32, "homeServerId": 1001},)"
        << R"("latency": {"ms": )" << ms << R"(, "on": [")" << on << R"("]}, "subscribers": [)";
    for (int i = 0; i < count; ++i)
        out << (i ? "," : "") << R"({"alias": "u)" << 100 + i << R"(", "extension": ")" << 5000 + i << "\"}";
    out << "]}";
    return out.str();
}

std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

class SlowServerProgram : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        DeleteFileW(kProgramLogPath);
    }
    void TearDown() override {
        if (program_ && main_ && IsWindow(main_)) PostMessageW(main_, WM_CLOSE, 0, 0);
        if (program_) program_->WaitForExit(10000);
    }

    void Start(const std::string& fixture) {
        Prepare(fixture);
        program_ = std::make_unique<ProgramProcess>(Exe());
        main_ = program_->WaitForWindow(L"FerrowindMain", 20000);
        ASSERT_NE(main_, nullptr) << "no main window";
        ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(Ctl(cmdAddToGrid)) != FALSE; }, 10000));
    }

    HWND Ctl(Id id) const { return GetDlgItem(main_, IDC_MAIN_FIRST + id); }
    int Items() const { return static_cast<int>(SendMessageW(Ctl(gridSubscribers), LVM_GETITEMCOUNT, 0, 0)); }
    std::string Status() const { return Narrow(WindowText(Ctl(lblStatus))); }
    int BarPos() const { return static_cast<int>(SendMessageW(Ctl(progressBar), PBM_GETPOS, 0, 0)); }
    bool Working() const { return IsWindowVisible(Ctl(cmdStop)) != FALSE; }

    // How long the window took to answer one message; kTimeout when it did not.
    DWORD AnswerMs() const {
        const auto start = Clock::now();
        DWORD_PTR ignored = 0;
        if (!SendMessageTimeoutW(main_, WM_NULL, 0, 0, SMTO_NORMAL, kTimeout, &ignored)) return kTimeout;
        return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    }

    std::unique_ptr<ProgramProcess> program_;
    HWND main_ = nullptr;
};

// 3,000 subscribers whose call handler comes a millisecond late: an add of
// a few seconds. The driver asks the window something every 20 ms and
// measures each answer; then Stop ends the add with the rows it has.
TEST_F(SlowServerProgram, TheWindowAnswersThroughoutAnAddAndStopKeepsItsRows) {
    constexpr int kSubscribers = 3000;
    ASSERT_NO_FATAL_FAILURE(Start(SlowDirectory(kSubscribers, 1, "Subscriber.CallHandler")));
    PostMessageW(Ctl(cmdAddToGrid), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return Working(); }, kTimeout));

    DWORD slowest = 0;
    int asked = 0;
    std::string midway;
    const auto until = Clock::now() + std::chrono::milliseconds(1500);
    while (Clock::now() < until && Working()) {
        slowest = std::max(slowest, AnswerMs());
        ++asked;
        const std::string status = Status();
        if (status.find(" walked, ") != std::string::npos) midway = status;
        Sleep(20);
    }
    EXPECT_GT(asked, 10);
    EXPECT_LE(slowest, kAnswerWithinMs) << "over " << asked << " messages";
    ASSERT_TRUE(Working()) << "the add ended before it could be stopped: make it slower";
    EXPECT_TRUE(std::regex_match(midway, std::regex(R"(Adding: [\d,]+ of 3,000 subscribers walked, [\d,]+ rows added.*)")))
        << midway;

    PostMessageW(Ctl(cmdStop), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return !Working(); }, kTimeout));
    const int rows = Items();
    EXPECT_GT(rows, 0);
    EXPECT_LT(rows, kSubscribers);
    EXPECT_EQ(WindowText(Ctl(txtUsersInGrid)), std::to_wstring(rows));
    std::smatch m;
    const std::string status = Status();
    ASSERT_TRUE(std::regex_match(status, m,
                                 std::regex(R"(Add stopped after \d+ s: the ([\d,]+) rows added so far are kept \(([\d,]+) subscribers walked\)\.)")))
        << status;
    EXPECT_EQ(Ungrouped(m[1]), rows);
    EXPECT_TRUE(IsWindowEnabled(Ctl(cmdLogOutUsers)));
    EXPECT_EQ(BarPos(), 0);  // the grid changed: the bar is emptied

    // Esc stops the next add the same way, and what it added stays too.
    PostMessageW(Ctl(cmdAddToGrid), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return Working(); }, kTimeout));
    Sleep(300);
    PostMessageW(Ctl(gridSubscribers), WM_KEYDOWN, VK_ESCAPE, 0);
    ASSERT_TRUE(WaitUntil([&] { return !Working(); }, kTimeout));
    EXPECT_GE(Items(), rows);
    EXPECT_NE(Status().find("Add stopped after"), std::string::npos) << Status();
}

// A logout of 150 subscribers whose logout comes 20 ms late: the status
// line names done of total, the rate and the time left once steady, and
// the alias; afterwards what the run came to. Clear Grid empties the area.
TEST_F(SlowServerProgram, TheStatusLineFollowsARunAndSaysWhatItCameTo) {
    constexpr int kSubscribers = 150;
    ASSERT_NO_FATAL_FAILURE(Start(SlowDirectory(kSubscribers, 20, "NotifierService.Logout")));
    DWORD_PTR ignored = 0;
    ASSERT_NE(SendMessageTimeoutW(Ctl(cmdAddToGrid), BM_CLICK, 0, 0, SMTO_NORMAL, kTimeout, &ignored), 0);
    ASSERT_EQ(Items(), kSubscribers);
    EXPECT_NE(Status().find("Added 150 rows in "), std::string::npos) << Status();

    EXPECT_EQ(StartRun(*program_, Ctl(cmdLogOutUsers), kTimeout), L"Log out 150 ticked subscribers?");
    const std::regex steady(R"(Logging out: (\d+) of 150   (\d+) a second   .+ left   u(\d+).*)");
    std::string midway;
    ASSERT_TRUE(WaitUntil(
        [&] {
            midway = Status();
            return std::regex_match(midway, steady);
        },
        kTimeout))
        << midway;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(midway, m, steady));
    const int done = std::stoi(m[1]);
    EXPECT_GT(done, 0);
    EXPECT_LT(done, kSubscribers);
    EXPECT_GT(std::stoi(m[2]), 0);
    EXPECT_LE(std::stoi(m[2]), 50);  // a logout cannot pass faster than its 20 ms
    EXPECT_GT(BarPos(), 0);

    EXPECT_EQ(AnswerRunBoxes(*program_, kTimeout, false),
              L"Selected users logged out. 0 error(s) encountered in logout process.");
    EXPECT_TRUE(std::regex_match(Status(), std::regex(R"(Run finished in \d+ s: 150 done, 0 failed, 0 not found\.)")))
        << Status();
    EXPECT_EQ(BarPos(), kSubscribers);  // the bar stays full until the grid changes
    EXPECT_FALSE(Working());

    ASSERT_NE(SendMessageTimeoutW(Ctl(cmdClearGrid), BM_CLICK, 0, 0, SMTO_NORMAL, kTimeout, &ignored), 0);
    EXPECT_EQ(BarPos(), 0);
    EXPECT_EQ(Status(), "");
}

// A resync of 300 subscribers with the notifier 2 ms late and 8 in flight
// (the machine's setting): the window answers within 100 ms throughout,
// the status line says how many are in flight, and the journal shows each
// subscriber's two resyncs at least 0.2 s apart, never more than 8
// subscribers between their first and last call, and the run far shorter
// than 300 waits one after the other.
TEST_F(SlowServerProgram, EightInFlightPaceEachSubscriberAndTheWindowAnswers) {
    constexpr int kSubscribers = 300;
    const MachineInFlight inFlight(8);
    ASSERT_TRUE(inFlight.Set());
    ASSERT_NO_FATAL_FAILURE(Start(SlowDirectory(kSubscribers, 2, "NotifierService.*")));
    DWORD_PTR ignored = 0;
    ASSERT_NE(SendMessageTimeoutW(Ctl(cmdAddToGrid), BM_CLICK, 0, 0, SMTO_NORMAL, kTimeout, &ignored), 0);
    ASSERT_EQ(Items(), kSubscribers);

    const auto started = Clock::now();
    EXPECT_EQ(StartRun(*program_, Ctl(cmdResyncSubscribers), kTimeout), L"Resynch 300 ticked subscribers?");
    ASSERT_TRUE(WaitUntil([&] { return Working(); }, kTimeout));
    DWORD slowest = 0;
    int asked = 0;
    std::string inFlightSeen;
    while (Working() && Clock::now() - started < std::chrono::milliseconds(kTimeout)) {
        slowest = std::max(slowest, AnswerMs());
        ++asked;
        const std::string status = Status();
        if (status.find(" subscribers in flight") != std::string::npos) inFlightSeen = status;
        Sleep(20);
    }
    EXPECT_GT(asked, 10);
    EXPECT_LE(slowest, kAnswerWithinMs) << "over " << asked << " messages";
    EXPECT_TRUE(std::regex_search(inFlightSeen, std::regex(R"(   [2-8] subscribers in flight)"))) << inFlightSeen;
    EXPECT_EQ(AnswerRunBoxes(*program_, kTimeout, false),
              L"Selected users logged back in. 0 error(s) encountered in resync process.");
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    EXPECT_LT(seconds, kSubscribers * 0.2 / 2) << "no faster than half of one at a time";

    // Every subscriber of the journal, checked.
    std::map<std::string, std::vector<int64_t>> resyncs;
    std::map<std::string, std::pair<int, int>> span;  // first and last call, by journal line
    std::vector<std::string> order;
    std::istringstream lines(Journal());
    int n = 0;
    for (std::string line; std::getline(lines, line); ++n) {
        const nlohmann::json j = nlohmann::json::parse(line);
        if (j["call"] != "NotifierService.Resync") continue;
        const std::string who = j["alias"];
        resyncs[who].push_back(j["t"].get<int64_t>());
        auto [it, fresh] = span.try_emplace(who, n, n);
        it->second.second = n;
        if (fresh) order.push_back(who);
    }
    ASSERT_EQ(resyncs.size(), static_cast<size_t>(kSubscribers));
    for (const auto& [who, times] : resyncs) {
        ASSERT_EQ(times.size(), 2u) << who;
        EXPECT_GE(times[1] - times[0], 200) << who;
    }
    int most = 0;
    for (int line = 0; line < n; ++line) {
        int open = 0;
        for (const auto& [who, s] : span) open += s.first <= line && line <= s.second;
        most = std::max(most, open);
    }
    EXPECT_LE(most, 8);
    EXPECT_GT(most, 1);
    // Begun in grid order.
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], "u" + std::to_string(100 + i));
}

// A logout of 400 subscribers whose logout comes 2 ms late: rows come every
// few milliseconds, and the window paints them, the bar and the line by
// time, not by row. Throughout the run it answers within 100 ms and its bar
// keeps moving; when the run ends, the last frame shows the final counts.
TEST_F(SlowServerProgram, ARunAgainstASlowNotifierPaintsByTimeAndItsLastFrameShowsTheFinalCounts) {
    constexpr int kSubscribers = 400;
    ASSERT_NO_FATAL_FAILURE(Start(SlowDirectory(kSubscribers, 2, "NotifierService.Logout")));
    DWORD_PTR ignored = 0;
    ASSERT_NE(SendMessageTimeoutW(Ctl(cmdAddToGrid), BM_CLICK, 0, 0, SMTO_NORMAL, kTimeout, &ignored), 0);
    ASSERT_EQ(Items(), kSubscribers);

    EXPECT_EQ(StartRun(*program_, Ctl(cmdLogOutUsers), kTimeout), L"Log out 400 ticked subscribers?");
    ASSERT_TRUE(WaitUntil([&] { return Working(); }, kTimeout));
    DWORD slowest = 0;
    int asked = 0;
    std::vector<int> bar;  // the bar's positions as seen, in order
    while (Working()) {
        slowest = std::max(slowest, AnswerMs());
        ++asked;
        const int pos = BarPos();
        if (bar.empty() || bar.back() != pos) bar.push_back(pos);
        Sleep(15);
    }
    EXPECT_GT(asked, 10);
    EXPECT_LE(slowest, kAnswerWithinMs) << "over " << asked << " messages";
    EXPECT_GE(bar.size(), 4u) << "the bar stood still while rows came";
    EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end()));

    // The run has ended: its summary box is up, and behind it the bar and
    // the line show where the run ended, not where its last frame was.
    EXPECT_EQ(BarPos(), kSubscribers);
    EXPECT_TRUE(std::regex_match(Status(), std::regex(R"(Run finished in \d+ s: 400 done, 0 failed, 0 not found\.)")))
        << Status();
    EXPECT_EQ(AnswerRunBoxes(*program_, kTimeout, false),
              L"Selected users logged out. 0 error(s) encountered in logout process.");
    // Every row's result is there to paint, the last one's too.
    for (int row : {0, kSubscribers - 1})
        EXPECT_EQ(ListViewText(program_->Handle(), Ctl(gridSubscribers), row, 8), L"Done") << "row " << row;
}

}  // namespace
}  // namespace fw::testing
