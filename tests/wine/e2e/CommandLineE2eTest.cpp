// FerrowindCmd.exe end to end against the stand-in: what `list` selects from
// each source (and that its output reads back through the CSV source), a
// logout with a failing subscriber, refusals before any subscriber, an
// ambiguous name, a CSV that lists a subscriber the server lacks, Ctrl+C
// during a long run, and a scheduled-task logout that leaves the same log
// and journal as the window's run over the same selection.
#include <regex>

#include "CommandProcess.h"
#include "com/StandInIds.h"
#include "com/StateCounter.h"
#include "DriverSession.h"

namespace fw::testing {
namespace {

// jsmith and carol have lamp strings "x", adoe her own, bking a device
// without one; the display names hold a comma, a class of service's name
// spaces and Cyrillic letters.
constexpr char kDirectory[] = R"({
  "registry": {"version": "0x00040000", "connector": "QlZellExchange.QlZellExchange.1",
               "integration1": "PBX Integration", "integration2": "SIP Integration"},
  "server": {"state": 32, "homeServerId": 1001},
  "classesOfService": [{"alias": "cos-staff", "displayName": "Staff"},
                       {"alias": "cos-ops", "displayName": "Служба поддержки"}],
  "distributionLists": [{"alias": "sales", "displayName": "Sales Team", "members": ["jsmith", "adoe"]}],
  "subscribers": [
    {"alias": "jsmith", "displayName": "Smith, John", "cos": "cos-staff", "switch": 0, "extension": "4101", "mwi": "x"},
    {"alias": "adoe", "displayName": "Doe, Ann", "cos": "cos-ops", "switch": 1, "extension": "4102", "mwi": {"lamp": "4200"}},
    {"alias": "bking", "cos": "cos-staff", "switch": 0, "extension": "4150"},
    {"alias": "carol", "cos": "cos-ops", "switch": 1, "extension": "5000", "mwi": "x"}
  ]
})";

// The directory with faults and a server state spliced in.
std::string Directory(const std::string& server, const std::string& faults = "[]") {
    std::string d = kDirectory;
    d.replace(d.find(R"("server": {"state": 32, "homeServerId": 1001})"),
              std::string(R"("server": {"state": 32, "homeServerId": 1001})").size(), "\"server\": " + server);
    return d.substr(0, d.rfind('}')) + ", \"faults\": " + faults + "}";
}
const std::string kRunning = R"({"state": 32, "homeServerId": 1001})";

// A text as it comes through a redirected stream: in the ANSI code page.
std::wstring ThroughAnsi(const std::wstring& text) {
    const int n = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                      nullptr);
    std::string bytes(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), bytes.data(), n, nullptr, nullptr);
    return FromAnsi(bytes);
}

class CommandLineE2e : public DriverSession {
protected:
    std::wstring WriteFile(const wchar_t* name, const std::string& bytes) const {
        const std::wstring path = dir_ + L"\\" + name;
        std::ofstream(std::filesystem::path(path), std::ios::binary) << bytes;
        return path;
    }

    // The aliases of a `list` output (the first field of each line after the header), sorted.
    static std::vector<std::string> ListedAliases(const CommandResult& r) {
        std::vector<std::string> aliases;
        const std::vector<std::wstring> lines = Lines(r.out);
        for (size_t i = 1; i < lines.size(); ++i) aliases.push_back(drive::Utf8(lines[i].substr(0, lines[i].find(L','))));
        std::sort(aliases.begin(), aliases.end());
        return aliases;
    }

    static bool LogExists() { return GetFileAttributesW(kRunLogPath) != INVALID_FILE_ATTRIBUTES; }
};

TEST_F(CommandLineE2e, ListWritesEachSourcesSubscribersAndTheFileReadsBackTheSame) {
    Prepare(kDirectory);
    const std::wstring csv = WriteFile(L"after outage.csv", "Name,Alias\r\nJohn,jsmith\r\nNobody,nobody\r\nBo,bking\r\n");
    const struct {
        const char* name;
        std::vector<std::wstring> source;
        std::vector<std::string> aliases;
        DWORD code = 0;
    } cases[] = {
        {"all", {L"--all"}, {"adoe", "bking", "carol", "jsmith"}},
        {"range", {L"--range", L"4100-4149"}, {"adoe", "jsmith"}},
        {"list", {L"--list", L"Sales Team"}, {"adoe", "jsmith"}},
        {"class of service", {L"--cos", L"Служба поддержки"}, {"adoe", "carol"}},
        {"switch", {L"--switch", L"0"}, {"bking", "jsmith"}},
        {"switch by name", {L"--switch", L"SIP Integration"}, {"adoe", "carol"}},
        {"csv, one line without a row", {L"--csv", csv}, {"bking", "jsmith"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::wstring> args{L"list"};
        args.insert(args.end(), c.source.begin(), c.source.end());
        const CommandResult listed = RunCommand(args);
        EXPECT_EQ(listed.code, c.code) << drive::Utf8(listed.err);
        ASSERT_FALSE(listed.out.empty());
        EXPECT_TRUE(listed.out.starts_with(L"alias,")) << drive::Utf8(listed.out);
        EXPECT_EQ(ListedAliases(listed), c.aliases) << drive::Utf8(listed.out);

        // The output is a saved list: the CSV source gives the same rows again.
        const std::wstring saved = WriteFile(L"listed again.csv", listed.outBytes);
        const CommandResult again = RunCommand({L"list", L"--csv", saved});
        EXPECT_EQ(again.code, 0u) << drive::Utf8(again.err);
        EXPECT_EQ(again.outBytes, listed.outBytes);
    }
    // A field holding a comma is quoted.
    EXPECT_NE(RunCommand({L"list", L"--all"}).out.find(L",\"Smith, John\""), std::wstring::npos);
    EXPECT_EQ(Journal().find("NotifierService."), std::string::npos) << "list acts on nobody";
    EXPECT_FALSE(LogExists()) << "list writes no log";
}

TEST_F(CommandLineE2e, ALogoutWithAFailingSubscriberExitsOneAndItsLinesLogAndJournalAgree) {
    Prepare(Directory(kRunning, R"([{"on": "NotifierService.Logout", "ref": "bking", "description": "Notifier busy"}])"));
    const CommandResult r = RunCommand({L"logout", L"--all"});
    EXPECT_EQ(r.code, 1u) << drive::Utf8(r.err);
    const std::vector<std::wstring> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 5u) << drive::Utf8(r.out);
    EXPECT_EQ(lines[0], L"Alias,Outcome,Result");
    std::vector<std::wstring> results(lines.begin() + 1, lines.end());
    std::sort(results.begin(), results.end());
    EXPECT_EQ(results[0], L"adoe,Done," + English(IDS_RESULT_DONE));
    EXPECT_TRUE(results[1].starts_with(L"bking,Failed,")) << drive::Utf8(results[1]);
    EXPECT_NE(results[1].find(L"Notifier busy"), std::wstring::npos) << drive::Utf8(results[1]);
    EXPECT_EQ(results[2], L"carol,Done," + English(IDS_RESULT_DONE));
    EXPECT_EQ(results[3], L"jsmith,Done," + English(IDS_RESULT_DONE));
    // The summary is for people: standard error.
    EXPECT_EQ(r.err, English(IDS_LOGGED_OUT) + L"1" + English(IDS_LOGOUT_ERRORS) + L"\r\n");

    // The server received each logout once, the failed one included.
    const std::vector<Call> calls = Calls(Journal());
    for (const char* alias : {"jsmith", "adoe", "bking", "carol"})
        EXPECT_EQ(Count(calls, "NotifierService.Logout", alias), 1) << alias;
    const auto sections = LogSections(RunLog());
    ASSERT_EQ(sections.size(), 1u) << RunLog();
    const auto& log = sections[0];
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.find("(error)") != l.npos; }),
              1);
    EXPECT_NE(std::find_if(log.begin(), log.end(),
                           [](const std::string& l) { return l.starts_with("(error)") && l.find("Notifier busy") != l.npos; }),
              log.end());
}

TEST_F(CommandLineE2e, ARefusedStartUpExitsTwoWithTheRefusalAndOpensNoSession) {
    Prepare(Directory(R"({"state": 0, "homeServerId": 1001})"));
    const CommandResult r = RunCommand({L"logout", L"--all"});
    EXPECT_EQ(r.code, 2u);
    EXPECT_EQ(r.err, English(IDS_MERVANE_MUST_BE_RUNNING) + L"\r\n");
    EXPECT_EQ(r.out, L"");
    EXPECT_EQ(Journal().find("CreatePelmSession"), std::string::npos) << Journal();
    EXPECT_FALSE(LogExists());
}

TEST_F(CommandLineE2e, BadArgumentsAndNamesThatMatchNothingExitTwoBeforeAnySubscriber) {
    Prepare(kDirectory);
    const std::wstring missing = dir_ + L"\\no such file.csv";
    const std::wstring noAlias = WriteFile(L"no alias.csv", "Name,Extension\r\nJohn,4101\r\n");
    const struct {
        std::vector<std::wstring> args;
        std::wstring err;  // the start of standard error
        bool usage;
    } cases[] = {
        {{}, L"No command given.\r\nUsage:", true},
        {{L"logout"}, L"No source given", true},
        {{L"logout", L"--all", L"--cos", L"Staff"}, L"Give one source only", true},
        {{L"resync", L"--all", L"--lamps-off"}, L"\"--lamps-off\" applies to logout only.", true},
        {{L"logout", L"--range", L"4100"}, L"\"--range\" takes FROM-TO", true},
        {{L"logout", L"--cos", L"Служба"}, L"No class of service is named \"Служба\".", false},
        {{L"logout", L"--list", L"Sales"}, L"No public distribution list is named \"Sales\".", false},
        {{L"logout", L"--switch", L"2"}, L"There is no switch 2: the server has 2, counted from 0.", false},
        {{L"logout", L"--range", L"9-x"}, English(IDS_RANGE_NOT_NUMERIC), false},
        {{L"logout", L"--csv", missing}, English(IDS_CSV_OPEN_FAILED), false},
        {{L"logout", L"--csv", noAlias}, English(IDS_CSV_INVALID), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(drive::Utf8(c.err));
        const CommandResult r = RunCommand(c.args);
        EXPECT_EQ(r.code, 2u);
        EXPECT_TRUE(r.err.starts_with(ThroughAnsi(c.err))) << drive::Utf8(r.err);
        EXPECT_EQ(r.err.find(L"Usage:") != std::wstring::npos, c.usage) << drive::Utf8(r.err);
        EXPECT_EQ(r.out, L"");
    }
    // A log that cannot be opened: a folder stands where it should be.
    ASSERT_TRUE(CreateDirectoryW(kRunLogPath, nullptr));
    const CommandResult noLog = RunCommand({L"logout", L"--all"});
    EXPECT_EQ(noLog.code, 2u);
    EXPECT_TRUE(noLog.err.starts_with(English(IDS_LOG_NOT_OPENED) + L"\r\n\r\nc:\\Ferrowind.log\r\n"))
        << drive::Utf8(noLog.err);
    EXPECT_EQ(Journal().find("NotifierService."), std::string::npos) << Journal();
}

TEST_F(CommandLineE2e, CtrlCStopsALongRunBetweenTwoSubscribersAndExitsThree) {
    constexpr int kSubscribers = 40;  // each resync pauses: long enough to be stopped
    std::string subscribers;
    for (int k = 0; k < kSubscribers; ++k) {
        char alias[8];
        std::snprintf(alias, sizeof alias, "u%02d", k);
        subscribers += std::string(k ? "," : "") + R"({"alias": ")" + alias + R"(", "extension": ")" +
                       std::to_string(6000 + k) + R"("})";
    }
    Prepare(R"({"registry": {"version": "0x00040000", "connector": "QlZellExchange.QlZellExchange.1",
                             "integration1": "PBX Integration"},
                "server": {"state": 32, "homeServerId": 1001},
                "subscribers": [)" + subscribers + "]}");

    CommandProcess run({L"resync", L"--all", L"--in-flight", L"1"});  // between two subscribers: one in flight
    ASSERT_TRUE(run.WaitForOutput(",Done,", std::chrono::seconds(60))) << "no first result";
    EXPECT_TRUE(run.SendCtrlC()) << GetLastError();
    const CommandResult r = run.Finish();
    EXPECT_EQ(r.code, 3u) << drive::Utf8(r.err);
    EXPECT_NE(r.err.find(English(IDS_LOGGED_BACK_IN) + L"0" + English(IDS_RESYNC_ERRORS)), std::wstring::npos)
        << drive::Utf8(r.err);

    // Every subscriber has its line: Done up to the stop, Stopped after it.
    std::vector<std::wstring> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), static_cast<size_t>(kSubscribers) + 1) << drive::Utf8(r.out);
    EXPECT_EQ(lines[0], L"Alias,Outcome,Result");
    int done = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].ends_with(L",Done," + English(IDS_RESULT_DONE))) {
            EXPECT_EQ(static_cast<int>(i), done + 1) << "Done lines come before Stopped ones";
            ++done;
        } else {
            EXPECT_TRUE(lines[i].ends_with(L",Stopped,")) << drive::Utf8(lines[i]);
        }
    }
    EXPECT_LT(done, kSubscribers);

    const std::string log = RunLog();
    EXPECT_NE(log.find("Stopped by the user after " + std::to_string(done) + " of " + std::to_string(kSubscribers) +
                       " rows.\r\n"),
              std::string::npos)
        << log;
    // Every subscriber either resynced twice (done) or not at all.
    const std::vector<Call> calls = Calls(Journal());
    int resynced = 0;
    for (int k = 0; k < kSubscribers; ++k) {
        char alias[8];
        std::snprintf(alias, sizeof alias, "u%02d", k);
        const int n = Count(calls, "NotifierService.Resync", alias);
        EXPECT_TRUE(n == 0 || n == 2) << alias << " resynced " << n << " times";
        resynced += n == 2;
    }
    EXPECT_EQ(resynced, done);
}

// A slow server (its calls answered late): Ctrl+C while the start-up's
// lists are walked, or while the add walks the directory, ends the program
// with exit code 3 long before the walk could have ended, having acted on
// nobody: no result line, no run log, no call on a subscriber in the
// journal (the session and the notifier are journaled as they are opened).
// Pressed once the walk is under way, however long the program took to
// start: when the stand-in has answered the walk's first slow call (its
// counter of late answers moves; the calls a walk makes are not journaled,
// and standard error is a pipe here, so no progress line comes).
TEST_F(CommandLineE2e, CtrlCDuringTheAddOrTheStartUpWalksExitsThreeActingOnNothing) {
    struct Case {
        const char* what;
        int subscribers, classes;
        const char* slow;  // the calls answered late, 10 s of them in all
        int ms;
        int walkCalls;  // slow calls the whole walk makes, at the least
    };
    const Case cases[] = {
        {"add", 5000, 1, "Subscriber.CallHandler", 2, 5000},
        {"start-up", 5, 250, "ClassOfService.Get", 20, 250},
    };
    // Held open by the test, so the count lives from one program to the next.
    const standin::com::StateCounter lateAnswers(standin::com::kLateAnswersName);
    ASSERT_TRUE(static_cast<bool>(lateAnswers));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string subscribers, classes;
        for (int k = 0; k < c.subscribers; ++k)
            subscribers += std::string(k ? "," : "") + R"({"alias": "s)" + std::to_string(k) + R"(", "extension": ")" +
                           std::to_string(10000 + k) + R"("})";
        for (int k = 0; k < c.classes; ++k)
            classes += std::string(k ? "," : "") + R"({"alias": "c)" + std::to_string(k) + R"(", "displayName": "C)" +
                       std::to_string(k) + R"("})";
        Prepare(R"({"registry": {"version": "0x00040000", "connector": "QlZellExchange.QlZellExchange.1",
                                 "integration1": "PBX Integration"},
                    "server": {"state": 32, "homeServerId": 1001},
                    "latency": {"ms": )" + std::to_string(c.ms) + R"(, "on": [")" + c.slow + R"("]},
                    "classesOfService": [)" + classes + R"(],
                    "subscribers": [)" + subscribers + "]}");
        RemoveRunLog();

        const LONG before = lateAnswers.Read();
        CommandProcess run({L"logout", L"--all"});
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (lateAnswers.Read() == before && std::chrono::steady_clock::now() < limit) Sleep(10);
        ASSERT_NE(lateAnswers.Read(), before) << "the walk never began";
        EXPECT_TRUE(run.SendCtrlC()) << GetLastError();
        const CommandResult r = run.Finish();
        EXPECT_EQ(r.code, 3u) << drive::Utf8(r.err);
        // Fewer of the walk's slow calls answered than it makes: it was
        // stopped, however busy the machine.
        EXPECT_LT(lateAnswers.Read() - before, c.walkCalls) << "the walk was not stopped";
        EXPECT_EQ(r.out, L"");
        EXPECT_FALSE(LogExists());
        EXPECT_EQ(Journal().find("NotifierService."), std::string::npos) << Journal();
        EXPECT_EQ(Journal().find("MessageWaitingDevice."), std::string::npos) << Journal();
    }
}

// "иван" lies outside the ANSI code page; two classes of service share the
// display name "Staff".
constexpr char kScriptDirectory[] = R"({
  "registry": {"version": "0x00040000", "connector": "QlZellExchange.QlZellExchange.1",
               "integration1": "PBX Integration"},
  "server": {"state": 32, "homeServerId": 1001},
  "classesOfService": [{"alias": "cos-staff", "displayName": "Staff"},
                       {"alias": "cos-staff-old", "displayName": "Staff"}],
  "subscribers": [
    {"alias": "jsmith", "cos": "cos-staff", "extension": "4101"},
    {"alias": "иван", "displayName": "Иван Петров", "cos": "cos-staff-old", "extension": "4102"}
  ]
})";

std::wstring FromUtf8Bytes(const std::string& bytes) {
    if (bytes.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), n);
    return out;
}

// A run over the script directory's two subscribers, both done, its
// standard output in UTF-8: the header and both aliases intact.
void ExpectBothDoneInUtf8(const CommandResult& r) {
    EXPECT_EQ(r.code, 0u) << drive::Utf8(r.err);
    std::vector<std::wstring> lines = Lines(FromUtf8Bytes(r.outBytes));
    ASSERT_EQ(lines.size(), 3u) << r.outBytes;
    EXPECT_EQ(lines[0], L"Alias,Outcome,Result");
    std::sort(lines.begin() + 1, lines.end());
    EXPECT_EQ(lines[1], L"jsmith,Done," + English(IDS_RESULT_DONE));
    EXPECT_EQ(lines[2], L"иван,Done," + English(IDS_RESULT_DONE));
}

TEST_F(CommandLineE2e, Utf8KeepsEveryAliasOfARedirectedOutputIntact) {
    Prepare(kScriptDirectory);
    const CommandResult r = RunCommand({L"resync", L"--all", L"--utf8"});
    ASSERT_NO_FATAL_FAILURE(ExpectBothDoneInUtf8(r));
    EXPECT_EQ(Count(Calls(Journal()), "NotifierService.Resync", "иван"), 2);
}

// The list a script saves is the selection it runs on next: UTF-8 with its
// mark, read back by the CSV source, every alias intact.
TEST_F(CommandLineE2e, ListOutThenLogoutCsvReachesTheSameSubscribersEveryAliasIntact) {
    Prepare(kScriptDirectory);
    const std::wstring listFile = dir_ + L"\\every subscriber.csv";
    const CommandResult listed = RunCommand({L"list", L"--all", L"--out", listFile});
    ASSERT_EQ(listed.code, 0u) << drive::Utf8(listed.err);
    EXPECT_EQ(listed.out, L"");
    std::ifstream in(std::filesystem::path(listFile), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(bytes.starts_with("\xEF\xBB\xBF")) << "UTF-8 with its byte-order mark";
    EXPECT_NE(FromUtf8Bytes(bytes.substr(3)).find(L"\r\nиван,Иван Петров,"), std::wstring::npos);

    const CommandResult r = RunCommand({L"logout", L"--csv", listFile, L"--utf8"});
    ASSERT_NO_FATAL_FAILURE(ExpectBothDoneInUtf8(r));
    const std::vector<Call> calls = Calls(Journal());
    EXPECT_EQ(Count(calls, "NotifierService.Logout", "jsmith"), 1);
    EXPECT_EQ(Count(calls, "NotifierService.Logout", "иван"), 1);
}

TEST_F(CommandLineE2e, ACsvListingASubscriberTheServerLacksExitsOneAndNamesItOnStandardError) {
    Prepare(kScriptDirectory);
    const std::wstring csv = WriteFile(L"mixed.csv", "alias\r\njsmith\r\nleft-the-company\r\n");
    const CommandResult r = RunCommand({L"resync", L"--csv", csv});
    EXPECT_EQ(r.code, 1u) << drive::Utf8(r.err);
    EXPECT_EQ(Lines(r.out), (std::vector<std::wstring>{L"Alias,Outcome,Result", L"jsmith,Done," + English(IDS_RESULT_DONE)}));
    EXPECT_NE(r.err.find(L"left-the-company"), std::wstring::npos) << drive::Utf8(r.err);
    EXPECT_EQ(Count(Calls(Journal()), "NotifierService.Resync", "jsmith"), 2);
}

TEST_F(CommandLineE2e, ANameTwoEntriesShareExitsTwoAndListsThem) {
    Prepare(kScriptDirectory);
    const CommandResult r = RunCommand({L"logout", L"--cos", L"Staff"});
    EXPECT_EQ(r.code, 2u) << drive::Utf8(r.err);
    EXPECT_EQ(r.out, L"");
    EXPECT_NE(r.err.find(L"\"cos-staff\""), std::wstring::npos) << drive::Utf8(r.err);
    EXPECT_NE(r.err.find(L"\"cos-staff-old\""), std::wstring::npos) << drive::Utf8(r.err);
    EXPECT_EQ(Journal().find("NotifierService."), std::string::npos) << Journal();
    EXPECT_FALSE(LogExists());
}

// The log's sections with every date and time as <when>.
std::vector<std::vector<std::string>> TimelessSections(const std::string& log) {
    static const std::regex when("[0-9][0-9/.-]* [0-9]{1,2}:[0-9]{2}:[0-9]{2}( ?[AP]M)?");
    auto sections = LogSections(log);
    for (auto& s : sections)
        for (auto& line : s) line = std::regex_replace(line, when, "<when>");
    return sections;
}

std::vector<std::string> CallTexts(const std::vector<Call>& calls) {
    std::vector<std::string> out;
    for (const Call& c : calls) out.push_back(c.call + " " + c.alias + " " + c.tag + " " + c.args + " " + c.vt);
    return out;
}

TEST_F(CommandLineE2e, AScheduledLogoutOfACsvFileLeavesWhatTheWindowsRunLeaves) {
    const std::wstring csv =
        WriteFile(L"after outage.csv", "Name,Alias\r\nJohn,jsmith\r\nAnn,adoe\r\nNobody,nobody\r\nBo,bking\r\n");
    Prepare(kDirectory);
    const CommandResult r = RunCommand({L"logout", L"--csv", csv, L"--lamps-off"});
    // bking's device has no lamp string: one counted error, as the window counts it.
    EXPECT_EQ(r.code, 1u) << drive::Utf8(r.err);
    const std::wstring summary = English(IDS_LOGGED_OUT) + L"1" + English(IDS_LOGOUT_ERRORS);
    EXPECT_NE(r.err.find(summary), std::wstring::npos) << drive::Utf8(r.err);
    const std::string cmdLog = RunLog();
    const std::vector<Call> cmdCalls = Calls(Journal());

    RemoveRunLog();
    DeleteFileW(journal_.c_str());
    ASSERT_NO_FATAL_FAILURE(StartAndAttach(kDirectory));
    const std::string option = "All Subscribers with Aliases in this CSV File:";
    Steps({"press \"" + option + "\"", "type \"" + option + "\" \"" + drive::Utf8(csv) + "\"",
           "press \"Add Subscribers To Grid\"", "press \"Force MWI off when logging subscribers out.\""});
    EXPECT_EQ(Run("Log Out Subscribers"), drive::Utf8(summary));
    const std::string windowLog = RunLog();

    EXPECT_EQ(TimelessSections(cmdLog), TimelessSections(windowLog)) << cmdLog << "\n----\n" << windowLog;
    EXPECT_EQ(CallTexts(cmdCalls), CallTexts(Calls(Journal())));
}

// A class of service whose name holds a space; lena is homed on another
// server, which --cos selects as the window's class option does.
constexpr char kFrontDeskDirectory[] = R"({
  "registry": {"version": "0x00040000", "connector": "QlZellExchange.QlZellExchange.1",
               "integration1": "PBX Integration"},
  "server": {"state": 32, "homeServerId": 1001},
  "classesOfService": [{"alias": "cos-front", "displayName": "Front Desk"},
                       {"alias": "cos-staff", "displayName": "Staff"}],
  "subscribers": [
    {"alias": "jsmith", "cos": "cos-front", "extension": "4101"},
    {"alias": "adoe", "cos": "cos-staff", "extension": "4102"},
    {"alias": "carol", "cos": "cos-front", "extension": "4103"},
    {"alias": "lena", "cos": "cos-front", "extension": "4104", "homeServerId": 2002}
  ]
})";

// The server's calls on subscribers (their kind and alias), in the order made.
std::vector<std::string> SubscriberCalls(const std::vector<Call>& calls, size_t from) {
    std::vector<std::string> out;
    for (size_t i = from; i < calls.size(); ++i)
        if (!calls[i].alias.empty()) out.push_back(calls[i].call + " " + calls[i].alias);
    return out;
}

// "Command line..." shows the line for the class chosen in the window, and
// that line, run at a cmd.exe prompt as the administrator pastes it, acts
// on the subscribers the window's own run acts on, call for call.
TEST_F(CommandLineE2e, TheWindowsLineForAClassOfServiceWithASpaceActsAsTheWindowsRunDoes) {
    ASSERT_NO_FATAL_FAILURE(StartAndAttach(kFrontDeskDirectory));
    const std::string option = "All Subscribers in this Class of Service:";
    Steps({"press \"" + option + "\"", "choose \"" + option + "\" \"Front Desk\"",
           "press \"Add Subscribers To Grid\""});
    ASSERT_EQ(GridAliases(), (std::vector<std::string>{"carol", "jsmith", "lena"}));

    const std::wstring out = dir_ + L"\\front desk result.csv";
    DeleteFileW(out.c_str());
    Step("menu Tasks \"Command line...\"");
    Step("window \"Command line\"");
    Step("type \"Result file:\" \"" + drive::Utf8(out) + "\"");
    // The line with the file typed, once the window has composed it.
    std::string line;
    json texts;
    WaitUntil(
        [&] {
            texts = Step("texts");
            for (const auto& control : texts["controls"]) {
                const std::string text = control.value("text", "");
                if (text.starts_with("\"") && text.find(drive::Utf8(out)) != std::string::npos) line = text;
            }
            return !line.empty();
        },
        30000);
    Steps({"close", "main"});
    ASSERT_FALSE(line.empty()) << "no cmd.exe line in " << texts.dump();
    EXPECT_NE(line.find(" logout --cos \"Front Desk\" --out \"" + drive::Utf8(out) + "\""), std::string::npos)
        << line;

    const size_t beforeWindow = Calls(Journal()).size();
    EXPECT_EQ(Run("Log Out Subscribers"), drive::Utf8(English(IDS_LOGGED_OUT) + L"0" + English(IDS_LOGOUT_ERRORS)));
    const size_t beforeConsole = Calls(Journal()).size();
    const std::vector<std::string> window = SubscriberCalls(Calls(Journal()), beforeWindow);
    for (const char* alias : {"jsmith", "carol", "lena"})
        EXPECT_EQ(std::count(window.begin(), window.end(), std::string("NotifierService.Logout ") + alias), 1) << alias;

    // As pasted at a prompt: cmd.exe reads the line itself (/s: the outer
    // quotes are its own, the line's quotes stay as typed).
    const CommandResult r =
        CommandProcess(CommandProcess::Line{L"cmd.exe /s /c \"" + drive::Wide(line) + L"\""}).Finish();
    EXPECT_EQ(r.code, 0u) << drive::Utf8(r.err);
    EXPECT_EQ(SubscriberCalls(Calls(Journal()), beforeConsole), window);
    std::ifstream in(std::filesystem::path(out), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::wstring> results = Lines(FromUtf8Bytes(bytes.substr(std::min<size_t>(bytes.size(), 3))));
    ASSERT_EQ(results.size(), 4u) << bytes;
    EXPECT_EQ(results[0], L"Alias,Outcome,Result");
    std::sort(results.begin() + 1, results.end());
    EXPECT_EQ(results[1], L"carol,Done," + English(IDS_RESULT_DONE));
    EXPECT_EQ(results[3], L"lena,Done," + English(IDS_RESULT_DONE));
}

}  // namespace
}  // namespace fw::testing
