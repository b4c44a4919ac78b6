// The real program killed at a random moment of a long logout run: every
// line it wrote before the kill is whole in c:\Ferrowind.log, the journal
// holds no logout the log does not tell of (but the one in flight), and the
// next run appends its own complete section after the cut-off one without
// touching it. The run's record holds every row the run finished, lists as
// interrupted once the process is gone, and names as not done exactly the
// rows it did not finish or never reached. The moment comes from a fixed seed, printed (FERROWIND_KILL_SEED
// gives another), and falls in the run's first half so the run cannot end first.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/RunRecords.h"
#include "ProgramDriver.h"
#include "ProgramFixture.h"
#include "ui/layout/MainWindowRes.h"
#include "ui/layout/MainWindowLayout.h"
#include "records/RunRecords.h"
#include "win32/Win32Files.h"
#include "win32/Win32RunPlace.h"
#include "win32/WideText.h"

namespace fw::testing {
namespace {

using namespace fw::mainwin;

constexpr int kSubscribers = 1500;
constexpr DWORD kTimeout = 120000;

std::string Alias(int k) {
    char name[16];
    std::snprintf(name, sizeof name, "k%04d", k);
    return name;
}

// Read while the program still writes: share everything.
std::string ReadShared(const wchar_t* path) {
    HANDLE h = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return {};
    std::string data;
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got > 0) data.append(buffer, got);
    CloseHandle(h);
    return data;
}

int CountLines(const std::string& s, const std::string& line) {
    int n = 0;
    for (size_t at = 0; (at = s.find(line, at)) != std::string::npos; at += line.size()) ++n;
    return n;
}

class KilledRunProgram : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        DeleteFileW(kProgramLogPath);
        // Only this test's runs in the records folder.
        const Text runs = Win32RunsFolder().Path();
        WIN32_FIND_DATAW found;
        HANDLE h = FindFirstFileW(Wide(runs + u"\\*"), &found);
        if (h != INVALID_HANDLE_VALUE) {
            do DeleteFileW(Wide(runs + u"\\" + FromWide(found.cFileName)));
            while (FindNextFileW(h, &found));
            FindClose(h);
        }
        nlohmann::json subscribers = nlohmann::json::array();
        for (int k = 0; k < kSubscribers; ++k)
            subscribers.push_back({{"alias", Alias(k)}, {"extension", std::to_string(20000 + k)}});
        Prepare(nlohmann::json{{"registry",
                                {{"version", "0x00040000"},
                                 {"connector", "QlZellExchange.QlZellExchange.1"},
                                 {"integration1", "PBX Integration"},
                                 {"integration2", "SIP Integration"}}},
                               {"server", {{"state", 32}, {"homeServerId", 1001}}},
                               // Each logout answers 1 ms late, so the run lasts
                               // long enough for the kill to land inside it
                               // however quickly the program handles a row.
                               {"latency", {{"ms", 1}, {"on", {"NotifierService.Logout"}}}},
                               {"subscribers", subscribers}}
                    .dump());
    }
    void TearDown() override {
        if (program_ && main_) PostMessageW(main_, WM_CLOSE, 0, 0);
        if (program_) program_->WaitForExit(10000);
    }

    void StartWithAllSubscribers() {
        program_ = std::make_unique<ProgramProcess>(Exe());
        main_ = program_->WaitForWindow(L"FerrowindMain", 20000);
        ASSERT_NE(main_, nullptr) << "no main window";
        // Start-up has filled its lists once the switch list holds both integrations.
        ASSERT_TRUE(WaitUntil([&] { return SendMessageW(Ctl(comSubscriberSwitch), CB_GETCOUNT, 0, 0) == 2; }, 10000));
        DWORD_PTR ignored = 0;
        for (Id id : {optSubscriberAll, cmdAddToGrid})
            ASSERT_NE(SendMessageTimeoutW(Ctl(id), BM_CLICK, 0, 0, SMTO_NORMAL, kTimeout, &ignored), 0);
        ASSERT_EQ(SendMessageW(Ctl(gridSubscribers), LVM_GETITEMCOUNT, 0, 0), kSubscribers);
    }
    HWND Ctl(Id id) const { return GetDlgItem(main_, IDC_MAIN_FIRST + id); }

    std::unique_ptr<ProgramProcess> program_;
    HWND main_ = nullptr;
    Win32Files files_;
};

// The lines of a logout section over k0000, k0001, ... in order, as far as
// they go: a section cut short ends after any whole line.
void ExpectRowsInOrder(const std::vector<std::string>& lines, size_t rowLines) {
    ASSERT_GE(lines.size(), 1u);
    EXPECT_TRUE(LineMatches(lines[0], "Starting log out process at:<when>")) << lines[0];
    for (size_t i = 1; i < 1 + rowLines && i < lines.size(); ++i) {
        const int row = static_cast<int>((i - 1) / 2);
        const std::string pattern = (i % 2 == 1)
                                        ? "     Attempting to log out user with alias=" + Alias(row) + " and ObjectID=<id>"
                                        : "          Logged user out of the notifier table.";
        ASSERT_TRUE(LineMatches(lines[i], pattern)) << "line " << i << ": \"" << lines[i] << "\"";
    }
}

TEST_F(KilledRunProgram, EveryLineBeforeTheKillIsWholeAndTheNextRunAppendsItsOwnSection) {
    const char* fixed = std::getenv("FERROWIND_KILL_SEED");
    const uint32_t seed = fixed && *fixed ? static_cast<uint32_t>(std::strtoul(fixed, nullptr, 0)) : 20031214u;
    std::cout << "kill seed " << seed << " (FERROWIND_KILL_SEED=" << seed << " repeats it)\n";
    std::mt19937 rng(seed);
    // Somewhere in the run's first half: once the log holds a random number
    // of bytes past a few row lines, which falls inside a row's lines as
    // often as between them.
    const std::string attempt = "     Attempting to log out user with alias=";
    const std::string loggedOut = "          Logged user out of the notifier table.\r\n";
    const size_t rowBytes = attempt.size() + 30 + loggedOut.size();  // about a row's two lines
    const int killAfterLines = 20 + static_cast<int>(rng() % (kSubscribers - 40));
    const size_t extraBytes = rng() % rowBytes;

    ASSERT_NO_FATAL_FAILURE(StartWithAllSubscribers());
    StartRun(*program_, Ctl(cmdLogOutUsers), kTimeout);
    size_t killAt = std::string::npos;
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::string log = ReadShared(kProgramLogPath);
            if (killAt == std::string::npos && CountLines(log, attempt) + CountLines(log, loggedOut) >= killAfterLines)
                killAt = log.size() + extraBytes;
            return log.size() >= killAt;
        },
        kTimeout));
    ASSERT_TRUE(TerminateProcess(program_->Handle(), 9));
    ASSERT_TRUE(program_->WaitForExit(10000));
    main_ = nullptr;

    const std::string killed = ReadShared(kProgramLogPath);
    ASSERT_GE(killed.size(), 2u);
    EXPECT_EQ(killed.substr(killed.size() - 2), "\r\n") << "the last line is cut";
    const auto sections = LogSections(killed);
    ASSERT_EQ(sections.size(), 1u);
    const std::vector<std::string>& cut = sections[0];
    ASSERT_LT(cut.size(), 1u + 2 * kSubscribers) << "the run ended before the kill";
    ASSERT_NO_FATAL_FAILURE(ExpectRowsInOrder(cut, cut.size() - 1));
    std::cout << "killed after " << cut.size() - 1 << " row lines of " << 2 * kSubscribers << "\n";

    // The notifier saw every logout the log tells of, and at most the one in flight besides.
    const int logged = CountLines(killed, loggedOut);
    const int journaled = CountLines(Journal(), "\"call\":\"NotifierService.Logout\"");
    EXPECT_GE(journaled, logged);
    EXPECT_LE(journaled, logged + 1);

    // The record: every row finished before the kill (the row in flight
    // may have its log line but not yet its record line), a header still
    // saying running, listed as interrupted.
    Win32RunsFolder folder;
    Win32RunIdentity identity;
    RunRecords records(files_, folder, identity);
    const std::optional<ListedRun> run = records.Find(kLastRunId);
    ASSERT_TRUE(run) << "no record";
    EXPECT_EQ(run->header.state, RunState::Running);
    EXPECT_EQ(run->shown, RunState::Interrupted);
    EXPECT_EQ(run->header.ticked, kSubscribers);
    EXPECT_EQ(run->header.logOffset, 0);
    const RunRecords::Rows rows = records.Read(*run);
    const int recorded = static_cast<int>(rows.recorded.rows.size());
    EXPECT_GE(recorded, logged - 1);
    EXPECT_LE(recorded, logged);
    for (int k = 0; k < recorded; ++k) {
        EXPECT_EQ(ToUtf8(rows.recorded.rows[static_cast<size_t>(k)].alias), Alias(k));
        EXPECT_EQ(rows.recorded.rows[static_cast<size_t>(k)].outcome, Outcome::Done);
    }
    const std::vector<RecordRow> again = RowsToRunAgain(rows.recorded.rows, rows.tickedNotRecorded, true);
    ASSERT_EQ(static_cast<int>(again.size()), kSubscribers - recorded);
    EXPECT_EQ(ToUtf8(again.front().alias), Alias(recorded));
    EXPECT_EQ(ToUtf8(again.back().alias), Alias(kSubscribers - 1));

    // The next run: the cut-off section stays byte for byte, a whole one follows.
    ASSERT_NO_FATAL_FAILURE(StartWithAllSubscribers());
    StartRun(*program_, Ctl(cmdLogOutUsers), kTimeout);
    HWND summary = program_->WaitForMessageBox(kTimeout);
    ASSERT_NE(summary, nullptr) << "no summary";
    EXPECT_EQ(MessageBoxText(summary), L"Selected users logged out. 0 error(s) encountered in logout process.");
    PressOk(summary);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(summary); }, 10000));
    HWND question = program_->WaitForMessageBox(kTimeout);
    ASSERT_NE(question, nullptr);
    PressCancel(question);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(question); }, 10000));

    const std::string after = ReadShared(kProgramLogPath);
    ASSERT_EQ(after.compare(0, killed.size(), killed), 0) << "the earlier section changed";
    const auto both = LogSections(after);
    ASSERT_EQ(both.size(), 2u);
    const std::vector<std::string>& whole = both[1];
    ASSERT_EQ(whole.size(), 1u + 2 * kSubscribers + 3);
    ASSERT_NO_FATAL_FAILURE(ExpectRowsInOrder(whole, 2 * kSubscribers));
    EXPECT_EQ(whole[whole.size() - 3], "");
    EXPECT_TRUE(LineMatches(whole[whole.size() - 2], "User logout process complete at:<when>"));
    EXPECT_EQ(whole.back(), "");

    // The second run's record: finished, every row done, its section's offset in the log.
    const std::optional<ListedRun> second = records.Find(kLastRunId);
    ASSERT_TRUE(second);
    EXPECT_NE(second->header.id, run->header.id);
    EXPECT_EQ(second->shown, RunState::Finished);
    EXPECT_EQ(second->header.program, RunProgram::Window);
    EXPECT_EQ(second->header.counts.done, kSubscribers);
    EXPECT_EQ(second->header.logOffset, static_cast<int64_t>(killed.size()));
    EXPECT_EQ(records.Read(*second).recorded.rows.size(), static_cast<size_t>(kSubscribers));
    EXPECT_EQ(records.List()[1].shown, RunState::Interrupted);
}

}  // namespace
}  // namespace fw::testing
