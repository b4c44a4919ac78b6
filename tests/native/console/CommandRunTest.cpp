// The console program's command against the stand-in directory: for each
// command line, the exit code, the data lines on standard output, what
// standard error tells, the notifier calls and the Application-log event.
#include "console/CommandRun.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "console/ConsoleText.h"
#include "console/OutputTable.h"
#include "core/ServerProgIds.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeCodePage.h"
#include "fakes/FakeCollation.h"
#include "fakes/FakeComFactory.h"
#include "fakes/FakeEventLog.h"
#include "fakes/FakeFiles.h"
#include "fakes/FakeLanguageServices.h"
#include "fakes/FakeMessagePump.h"
#include "fakes/FakeProcessControl.h"
#include "fakes/FakeRegistry.h"
#include "fakes/FakeResourceStrings.h"
#include "fakes/FakeRunPlace.h"
#include "localize/EnglishStrings.h"
#include "records/RunRecorder.h"
#include "records/RunRecords.h"
#include "model/StandIn.h"

namespace fw::console {
namespace {

using nlohmann::json;
using Lines = std::vector<std::string>;

// Takes whole command lines through ParseArguments and RunCommand against a directory built from
// JSON, with fakes for the registry, files, clock, processes and event log, and checks the exit
// code, both output streams, the journalled notifier calls, the event and the files. Load must
// come before Run: it builds the server and sets the makers through which a run reaches it. Run
// makes a new ProgramCore each time, but the fakes live as long as the fixture, so a test with
// several runs clears what it counts in between. Run records are kept only where a test sets
// keepRecords.
std::string English(int32_t id) { return ToUtf8(FindEnglishString(static_cast<uint32_t>(id)).value_or(TextView())); }

// Two classes of service share the display name "Staff"; "łukasz" lies
// outside the ANSI code page; "thing" answers as an object of another type.
constexpr char kDirectory[] = R"({
  "registry": {"version": "0x00040000", "connector": "QlZellExchange.QlZellExchange.1",
               "integration1": "PBX Integration", "integration2": "SIP Integration"},
  "server": {"state": 32, "homeServerId": 1001},
  "classesOfService": [{"alias": "cos-staff", "displayName": "Staff"},
                       {"alias": "cos-staff2", "displayName": "Staff"},
                       {"alias": "cos-ops", "displayName": "Ops"}],
  "distributionLists": [{"alias": "sales", "displayName": "Sales", "members": ["jsmith", "łukasz"]}],
  "subscribers": [
    {"alias": "jsmith", "displayName": "Smith, John", "cos": "cos-ops", "switch": 0, "extension": "4101"},
    {"alias": "łukasz", "cos": "cos-ops", "switch": 1, "extension": "4102"},
    {"alias": "thing", "cos": "cos-staff", "switch": 1, "extension": "4103", "tags": {"0x0FFE0003": {"i32": 5}}}
  ]
})";

// Keeps both streams as UTF-8 and can also play Ctrl+C during a run. Assigning a fresh
// RecordingConsole empties the texts and drops the stop pointer as well.
struct RecordingConsole : IConsole {
    std::string out, err;
    // Not owned: it points at the fixture's stop flag. Null means that nobody presses Ctrl+C.
    std::atomic<bool>* stopAfterFirstRow = nullptr;  // Ctrl+C once the first subscriber's line is out
    void Out(TextView text) override {
        out += ToUtf8(text);
        // The whole text is counted anew at each write, so it does not matter how the lines are
        // cut into writes. The first line end is the header's and the second the first
        // subscriber's, hence 2.
        if (stopAfterFirstRow && std::count(out.begin(), out.end(), '\n') >= 2) stopAfterFirstRow->store(true);
    }
    void Err(TextView text) override { err += ToUtf8(text); }
    bool ErrIsConsole() override { return false; }
};

// Cuts at CR LF and drops it. "a\r\nb\r\n" gives two lines and no empty third, because the loop
// ends when at reaches the size; empty text gives no lines, which is what refused runs expect. A
// lone LF does not cut, so a line ended wrongly shows up joined to the next.
Lines SplitLines(const std::string& text) {
    Lines lines;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find("\r\n", at);
        // A last line without its CR LF is kept too: end becomes the size, and the step of 2 then
        // takes at past it and ends the loop.
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// GoogleTest makes a new fixture for each test, so state carries over between the runs of one test
// but not between tests. Members are constructed in the order they are declared: boxes is built
// from console, and place from files, runsFolder, calendar and identity, so those must stay above
// them.
class CommandRunTest : public ::testing::Test {
protected:
    FakeRegistry registry;
    FakeCodePage codePage;
    FakeFiles files;
    FakeClock clock;
    FakeMessagePump pump;
    FakeResourceStrings resources;
    FakeLanguageServices languageServices;
    FakeComFactory com;
    FakeProcessControl process;
    FakeEventLog events;
    RecordingConsole console;
    ConsoleBoxes boxes{console};
    OrdinalCollation collation;
    // Given to RunCommand and raised by RecordingConsole. Nothing here lowers it again, so a
    // second run in the same test would start with the stop already asked for.
    std::atomic<bool> stop{false};
    bool elevated = true;
    // Replaced by each Load, and its journal with it, so NotifierCalls counts from the latest
    // Load.
    std::shared_ptr<standin::Server> server;
    // Run records, for the tests that keep them.
    FakeRunsFolder runsFolder;
    FakeCalendar calendar;
    FakeRunIdentity identity;
    RecordPlace place{files, runsFolder, calendar, identity};
    // While this is false Run passes a null record place, and the run keeps no record.
    bool keepRecords = false;

    // Puts a directory behind the registry and COM fakes. It can be called again within a test:
    // the server is then a new one, but files, events and console keep what they hold, and
    // registry values set earlier are not removed.
    void Load(const std::string& directory) {
        server = standin::Server::FromJson(directory);
        const standin::RegistrySetup setup = server->Registry();
        for (const auto& key : setup.keys) registry.AddKey(key);
        for (const auto& v : setup.values) {
            // A DWORD carries its value in number; other types are handed over as text.
            if (v.type == kRegDword)
                registry.SetDword(v.path, v.name, v.number);
            else
                registry.SetText(v.path, v.name, v.text);
        }
        // The makers capture the fixture, not the server, so an object made later comes from
        // whichever server the last Load put in place.
        com.makers[kDirectoryManagerProgId] = [this] { return server->NewDirectoryManager(); };
        com.makers[kServerControlProgId] = [this] { return server->NewServerControl(); };
    }

    // Parses and runs a command line and returns the exit code. It is meant for lines the parser
    // accepts; a refused one fails the test and gives -1.
    int Run(const std::vector<Text>& argumentTexts) {
        const auto parsed = ParseArguments(argumentTexts);
        // ASSERT cannot be used in a method that returns a value, so the test is marked as failed
        // here and the next line leaves before std::get would throw.
        EXPECT_TRUE(std::holds_alternative<Arguments>(parsed));
        if (!std::holds_alternative<Arguments>(parsed)) return -1;
        // Built anew for each run, so nothing the core holds reaches the next one. What does carry
        // over sits in the fakes.
        ProgramCore core({.registry = registry,
                          .codePage = codePage,
                          .files = files,
                          .clock = clock,
                          .pump = pump,
                          .resources = resources,
                          .languageServices = languageServices,
                          .boxes = boxes,
                          .collation = collation});
        // The command gets the same fakes as the core, so a test sees the effects of both in one
        // place. The commandLine text is fixed and does not follow the arguments; the record test
        // looks for exactly this text in the run's header.
        return RunCommand(std::get<Arguments>(parsed), {.core = core,
                                                        .com = com,
                                                        .clock = clock,
                                                        .codePage = codePage,
                                                        .files = files,
                                                        .process = process,
                                                        .console = console,
                                                        .boxes = boxes,
                                                        .events = events,
                                                        .elevated = elevated,
                                                        .stop = stop,
                                                        .records = keepRecords ? &place : nullptr,
                                                        .commandLine = u"FerrowindCmd test"});
    }

    // The notifier calls of the journal, as "call alias".
    Lines NotifierCalls() const {
        Lines out;
        // The journal holds more than notifier calls, so the others are filtered out by their
        // prefix. Order is kept and repeats stay, so a test also checks the sequence and the
        // number of calls. A null alias is written as "-", since reading it as a string would
        // throw.
        for (const auto& line : server->JournalLines()) {
            const json j = json::parse(line);
            const std::string call = j["call"];
            if (call.starts_with("NotifierService."))
                out.push_back(call + " " + (j["alias"].is_null() ? "-" : j["alias"].get<std::string>()));
        }
        return out;
    }
};

const std::string kDoneText = English(IDS_RESULT_DONE);

// A reason as the event's one line holds it: without its line breaks and outer blanks.
std::string TrimmedReason(const std::string& reason) {
    std::string out;
    // Each CR and each LF becomes a blank of its own, so a CR LF inside the text leaves two:
    // "a\r\nb" turns into "a  b".
    for (char ch : reason) out += ch == '\r' || ch == '\n' ? ' ' : ch;
    const size_t first = out.find_first_not_of(' '), last = out.find_last_not_of(' ');
    // Text with nothing but blanks has no first character to keep, and substr from npos would
    // throw. Otherwise both ends are kept: in "  ab " first is 2 and last is 3, so the length is
    // 2.
    return first == std::string::npos ? "" : out.substr(first, last - first + 1);
}

// Each command line with what it comes to. stdout lines are exact; stderr
// and the event need only hold the given text.
TEST_F(CommandRunTest, EachCommandLineComesToItsExitCodeDataLinesAndEvent) {
    // The rows fill this by position, so the order of the fields is the order of the columns in
    // the table.
    struct Case {
        const char* situation;
        std::vector<Text> args;
        std::string csv;  // written to c:\lists\in.csv when given
        int code;
        Lines out;
        // Searched for within standard error. Empty text is found anywhere, so a row with ""
        // checks nothing here; the same goes for eventText.
        std::string err;
        // No value means that the run must write no event at all, as with --whatif and list.
        std::optional<EventLevel> event;
        std::string eventText;
        Lines calls;
    };
    // The line for "thing", which the directory lists but which turns out not to be a subscriber.
    // In the logout and resync rows that select it, this one line makes the exit code kExitFailed
    // though nothing else went wrong.
    const std::string skipped = "thing,Skipped," + English(IDS_RESULT_NOT_SUBSCRIBER);
    // A resync makes two notifier calls for a subscriber and a logout one. So in the row with
    // jsmith twice in the CSV, the two calls belong to a single grid row and the repeated line
    // adds none. Names match without regard to case: "sip integration" finds integration2, which
    // is switch 1 and holds łukasz and thing.
    const Case cases[] = {
        {"every subscriber done", {u"logout", u"--cos", u"Ops"}, "", kExitDone,
         {"Alias,Outcome,Result", "jsmith,Done," + kDoneText, "łukasz,Done," + kDoneText},
         English(IDS_LOGGED_OUT) + "0", EventLevel::Information, "FerrowindCmd logout --cos \"Ops\" ended (exit code 0): 2 subscribers done",
         {"NotifierService.Logout jsmith", "NotifierService.Logout łukasz"}},
        {"one not a subscriber", {u"logout", u"--all"}, "", kExitFailed,
         {"Alias,Outcome,Result", "jsmith,Done," + kDoneText, "łukasz,Done," + kDoneText, skipped},
         "", EventLevel::Warning, "ended with failures (exit code 1): 2 done, 0 failed, 0 not found, 1 skipped",
         {"NotifierService.Logout jsmith", "NotifierService.Logout łukasz"}},
        {"a switch by the name the window lists", {u"resync", u"--switch", u"sip integration"}, "", kExitFailed,
         {"Alias,Outcome,Result", "łukasz,Done," + kDoneText, skipped}, "", EventLevel::Warning, "1 skipped",
         {"NotifierService.Resync łukasz", "NotifierService.Resync łukasz"}},
        {"a switch by its number", {u"resync", u"--switch", u"0"}, "", kExitDone,
         {"Alias,Outcome,Result", "jsmith,Done," + kDoneText}, "", EventLevel::Information, "1 subscribers done",
         {"NotifierService.Resync jsmith", "NotifierService.Resync jsmith"}},
        {"whatif names the subscribers and calls nobody", {u"logout", u"--list", u"Sales", u"--whatif"}, "", kExitDone,
         {"Alias,Outcome,Result", "jsmith,WhatIf," + English(IDS_RESULT_WHATIF_LOGOUT),
          "łukasz,WhatIf," + English(IDS_RESULT_WHATIF_LOGOUT)},
         "", std::nullopt, "", {}},
        {"a display name two entries share", {u"logout", u"--cos", u"staff"}, "", kExitRefused, {},
         "The name \"staff\" names 2 class of service entries", EventLevel::Error, "cos-staff2", {}},
        {"a name that matches nothing", {u"resync", u"--list", u"Nobody"}, "", kExitRefused, {},
         "No public distribution list is named \"Nobody\".", EventLevel::Error, "was refused before any subscriber", {}},
        {"a switch the server lacks", {u"logout", u"--switch", u"2"}, "", kExitRefused, {},
         "There is no switch 2: the server has 2, counted from 0.", EventLevel::Error, "", {}},
        {"the add's own refusal", {u"logout", u"--range", u"9-x"}, "", kExitRefused, {},
         English(IDS_RANGE_NOT_NUMERIC), EventLevel::Error, English(IDS_RANGE_NOT_NUMERIC), {}},
        {"a CSV line that gave no row", {u"logout", u"--csv", u"c:\\lists\\in.csv"}, "alias\r\njsmith\r\nnobody\r\n",
         kExitFailed, {"Alias,Outcome,Result", "jsmith,Done," + kDoneText}, "nobody", EventLevel::Warning,
         "1 CSV lines gave no row", {"NotifierService.Logout jsmith"}},
        {"a CSV that matches nobody", {u"logout", u"--csv", u"c:\\lists\\in.csv"}, "alias\r\nnobody\r\n", kExitRefused,
         {}, English(IDS_NO_USERS_SELECTED), EventLevel::Error, "No users selected", {}},
        {"a CSV line twice: its subscriber is reached", {u"resync", u"--csv", u"c:\\lists\\in.csv"},
         "alias\r\njsmith\r\njsmith\r\n", kExitDone, {"Alias,Outcome,Result", "jsmith,Done," + kDoneText}, "",
         EventLevel::Information, "", {"NotifierService.Resync jsmith", "NotifierService.Resync jsmith"}},
        {"list names its columns", {u"list", u"--cos", u"Ops"}, "", kExitDone,
         {"alias,Display Name,First Name,Last Name,Extension,Home Server,COS,Result",
          "jsmith,\"Smith, John\",,,4101,,Ops,", "łukasz,,,,4102,,Ops,"},
         "", std::nullopt, "", {}},
    };
    // All rows share one fixture, so each pass first puts back what the row before changed: the
    // server with its journal, the files, the console and the events.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        Load(kDirectory);
        // Takes away the run log of the row before, which would otherwise upset the last check of
        // a row that must leave none.
        files.files.clear();
        if (!c.csv.empty()) files.files[u"c:\\lists\\in.csv"] = c.csv;
        console = RecordingConsole();
        events.events.clear();
        EXPECT_EQ(Run(c.args), c.code) << console.err;
        // Compared whole and in order. Refused rows expect an empty list, so not even the header
        // line may be written.
        EXPECT_EQ(SplitLines(console.out), c.out);
        EXPECT_NE(console.err.find(c.err), std::string::npos) << console.err;
        EXPECT_EQ(NotifierCalls(), c.calls);
        if (c.event) {
            // An ASSERT, because the lines below read the first event. Exactly one is allowed, so
            // a run that wrote its event twice would fail as well.
            ASSERT_EQ(events.events.size(), 1u);
            EXPECT_EQ(events.events[0].level, *c.event);
            EXPECT_NE(ToUtf8(events.events[0].text).find(c.eventText), std::string::npos)
                << ToUtf8(events.events[0].text);
        } else {
            EXPECT_TRUE(events.events.empty());
        }
        // Only a run that reached its rows leaves a log.
        EXPECT_EQ(files.Exists(kRunLogPath), !c.calls.empty());
    }
}

// The refusals of the add and the run reach standard error and the event
// from their outcomes: nothing goes through a message box.
TEST_F(CommandRunTest, ARefusalsReasonComesFromTheOutcomeWithNoBoxShown) {
    struct Case {
        const char* situation;
        std::vector<Text> args;
        // Makes opening a file fail in the fake. The CSV row does without it, since its file is
        // simply not there.
        bool logFails;
        std::string reason;
    };
    const Case cases[] = {
        {"the run log cannot be opened", {u"resync", u"--all"}, true, English(IDS_LOG_NOT_OPENED)},
        {"the CSV file cannot be opened", {u"logout", u"--csv", u"c:\\lists\\none.csv"}, false,
         English(IDS_CSV_OPEN_FAILED)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        Load(kDirectory);
        // A new FakeFiles drops the files and also the openError that the row before may have set;
        // without this the CSV row would fail for the wrong reason.
        files = FakeFiles();
        if (c.logFails) files.openError = AppError(-2147024891, u"Access is denied.");
        console = RecordingConsole();
        events.events.clear();
        EXPECT_EQ(Run(c.args), kExitRefused) << console.err;
        EXPECT_EQ(ToUtf8(boxes.TakeShown()), "") << "no box";
        EXPECT_NE(console.err.find(c.reason), std::string::npos) << console.err;
        ASSERT_EQ(events.events.size(), 1u);
        EXPECT_EQ(events.events[0].level, EventLevel::Error);
        const std::string event = ToUtf8(events.events[0].text);
        EXPECT_NE(event.find("was refused before any subscriber"), std::string::npos) << event;
        // The event carries the reason on one line, so the expected text is trimmed the same way
        // before the search. Standard error keeps the line breaks and is searched for the reason
        // as it is.
        EXPECT_NE(event.find(TrimmedReason(c.reason)), std::string::npos) << event;
        if (c.logFails) {
            // The cause given by the system must come along with the general reason.
            EXPECT_NE(event.find("Access is denied."), std::string::npos) << event;
        }
        EXPECT_TRUE(NotifierCalls().empty());
    }
}

// Load does not touch elevated, so it can be lowered after the directory is in place. The refusal
// still leaves an event, so a scheduled run that lacks elevation can be noticed.
TEST_F(CommandRunTest, WithoutElevationOneLineOnStandardErrorAndNothingReached) {
    Load(kDirectory);
    elevated = false;
    EXPECT_EQ(Run({u"logout", u"--all"}), kExitRefused);
    EXPECT_EQ(console.out, "");
    EXPECT_EQ(console.err, ToUtf8(NotElevatedText()));
    EXPECT_EQ(std::count(console.err.begin(), console.err.end(), '\n'), 1);
    // The whole journal is read here and not NotifierCalls, which would hide a session opened
    // without a notifier call.
    EXPECT_TRUE(server->JournalLines().empty()) << "no session opened";
    ASSERT_EQ(events.events.size(), 1u);
    EXPECT_EQ(events.events[0].level, EventLevel::Error);
    EXPECT_NE(ToUtf8(events.events[0].text).find("elevated"), std::string::npos);
}

TEST_F(CommandRunTest, CtrlCDuringTheRunNamesTheRowsLeftAsStoppedAndExitsThree) {
    Load(kDirectory);
    console.stopAfterFirstRow = &stop;
    // One subscriber in flight makes the run go strictly in turn: the stop comes with jsmith's
    // line, before łukasz is started. With more in flight the others would already be under way.
    EXPECT_EQ(Run({u"resync", u"--all", u"--in-flight", u"1"}), kExitStopped);
    // Rows that were not reached still get a line, with Stopped and an empty result, so the output
    // accounts for the whole selection: 1 done and 2 not reached make the 3 subscribers.
    EXPECT_EQ(SplitLines(console.out), (Lines{"Alias,Outcome,Result", "jsmith,Done," + kDoneText, "łukasz,Stopped,",
                                              "thing,Stopped,"}));
    ASSERT_EQ(events.events.size(), 1u);
    EXPECT_EQ(events.events[0].level, EventLevel::Warning);
    EXPECT_NE(ToUtf8(events.events[0].text).find("stopped by Ctrl+C (exit code 3): 1 done, 0 failed, 0 not found, "
                                                  "0 skipped, 2 not reached"),
              std::string::npos)
        << ToUtf8(events.events[0].text);
}

// With several subscribers in flight Ctrl+C starts no further one and
// finishes those in flight: here all three were, so none is left.
// A bad machine setting is said on standard error; the run goes on.
TEST_F(CommandRunTest, CtrlCFinishesTheSubscribersInFlightAndABadSettingIsSaid) {
    Load(kDirectory);
    // 500 lies outside 1 to 64, so the run falls back to 32. With only three subscribers all of
    // them are in flight before the first line is out.
    registry.SetDword("SOFTWARE\\Ferrowind", "SubscribersInFlight", 500);
    console.stopAfterFirstRow = &stop;
    // The stop was raised, yet no row is left over, so the exit code is not kExitStopped.
    EXPECT_EQ(Run({u"resync", u"--all"}), kExitFailed);  // the object that is no subscriber
    EXPECT_EQ(SplitLines(console.out), (Lines{"Alias,Outcome,Result", "jsmith,Done," + kDoneText,
                                              "łukasz,Done," + kDoneText, "thing,Skipped,Not a subscriber"}));
    EXPECT_NE(console.err.find("HKEY_LOCAL_MACHINE\\SOFTWARE\\Ferrowind\\SubscribersInFlight is not a REG_DWORD from 1 "
                               "to 64; 32 are kept in flight."),
              std::string::npos)
        << console.err;
}

// Three runs write to the same path: the first makes the file, the second fails to replace it and
// the third succeeds. The test relies on Load leaving the files alone, and uses what one run left
// as the expected value of a later one.
TEST_F(CommandRunTest, OutWritesTheCsvAsUtf8WithAMarkAndOnlyWhole) {
    Load(kDirectory);
    EXPECT_EQ(Run({u"list", u"--list", u"Sales", u"--out", u"c:\\lists\\sales.csv"}), kExitDone) << console.err;
    EXPECT_EQ(console.out, "");
    const std::string file = files.Contents(u"c:\\lists\\sales.csv");
    // The literal is split after the mark because a hex escape takes as many hex digits as follow:
    // joined up, \xBF would swallow the "a" of "alias".
    EXPECT_TRUE(file.starts_with("\xEF\xBB\xBF" "alias,Display Name,")) << file;
    EXPECT_NE(file.find("\r\nłukasz,"), std::string::npos) << "UTF-8, every alias intact";

    // A file that cannot be replaced stays as it was; the run is done, its record is not.
    Load(kDirectory);
    // Fails only the step that puts the new file in place, when the lines have already been
    // written beside it.
    files.replaceError = AppError(70, u"Permission denied");
    console = RecordingConsole();
    // Both subscribers were logged out, as the journal shows below, but the file asked for was not
    // delivered, and that alone makes the run count as failed.
    EXPECT_EQ(Run({u"logout", u"--cos", u"Ops", u"--out", u"c:\\lists\\sales.csv"}), kExitFailed);
    EXPECT_EQ(files.Contents(u"c:\\lists\\sales.csv"), file);
    EXPECT_NE(console.err.find("could not be written: Permission denied"), std::string::npos) << console.err;
    EXPECT_EQ(NotifierCalls(), (Lines{"NotifierService.Logout jsmith", "NotifierService.Logout łukasz"}));
    // The lines went through the write-through file beside it as the run
    // went (what a killed run leaves), and stay there, named on standard error.
    const std::string partial = files.Contents(u"c:\\lists\\sales.csv.partial");
    EXPECT_EQ(partial, "\xEF\xBB\xBF" "Alias,Outcome,Result\r\njsmith,Done," + kDoneText + "\r\nłukasz,Done," + kDoneText +
                           "\r\n");
    EXPECT_NE(console.err.find("its lines are in \"c:\\lists\\sales.csv.partial\""), std::string::npos) << console.err;
    // The run must have closed every file, also after the failed replacement.
    EXPECT_EQ(files.OpenCount(), 0u);

    // Replaced once whole: no partial file is left, and one a killed run left is written afresh.
    Load(kDirectory);
    // files outlives the Load, so the fault has to be taken back by hand.
    files.replaceError.reset();
    // Old text to tell writing afresh from appending: if the run appended, the finished file would
    // begin with it.
    files.files[u"c:\\lists\\sales.csv.partial"] = "left by a killed run";
    console = RecordingConsole();
    EXPECT_EQ(Run({u"logout", u"--cos", u"Ops", u"--out", u"c:\\lists\\sales.csv"}), kExitDone) << console.err;
    // The same command as in the failed run gives the same lines, so the partial file kept from
    // there is the expected content.
    EXPECT_EQ(files.Contents(u"c:\\lists\\sales.csv"), partial);
    EXPECT_FALSE(files.Exists(u"c:\\lists\\sales.csv.partial"));
}

TEST_F(CommandRunTest, AnEventThatCannotBeWrittenLeavesTheRunAsItWas) {
    Load(kDirectory);
    // The run has done its work when the event is written, so a failure there changes neither the
    // exit code nor the output.
    events.fail = AppError(5, u"Access is denied.");
    EXPECT_EQ(Run({u"logout", u"--cos", u"Ops"}), kExitDone);
    // The header and the two subscribers of Ops.
    EXPECT_EQ(SplitLines(console.out).size(), 3u);
}

// A selection the directory gave only in part is refused before any
// subscriber, with the window's text on standard error; a walk that cannot
// start selects nothing, as before.
TEST_F(CommandRunTest, ASelectionReadOnlyInPartIsRefusedBeforeAnySubscriber) {
    json directory = json::parse(kDirectory);
    // The walk breaks at its third item, after two subscribers have come through; that is the "2
    // had been offered" in the message below.
    directory["faults"] = json::parse(R"([{"on": "SubscriberEnumerator._NewEnum", "item": 3, "error": "0x80010108",
                                          "description": "The object invoked has disconnected from its clients."}])");
    Load(directory.dump());
    // list is tried as well as logout: it calls nobody, but a list cut short must not be written
    // as if it were whole.
    for (const char16_t* command : {u"logout", u"list"}) {
        SCOPED_TRACE(ToUtf8(command));
        console.out.clear();
        console.err.clear();
        EXPECT_EQ(Run({command, u"--all"}), kExitRefused);
        // Compared whole, so nothing else may be said. The error number and the description are
        // those of the fault.
        EXPECT_EQ(console.err,
                  "The subscribers of 'All Subscribers' were read only in part: 2 had been offered to the grid when "
                  "the directory failed with error 0x80010108 (The object invoked has disconnected from its "
                  "clients). The selection is incomplete.\r\n");
        EXPECT_TRUE(console.out.empty());
    }
    // Checked after the loop, since both commands ran on the same server and share its journal.
    EXPECT_TRUE(NotifierCalls().empty());
    EXPECT_FALSE(files.Exists(kRunLogPath));  // no run was started

    directory["faults"] = json::parse(R"([{"on": "SubscriberEnumerator._NewEnum"}])");
    Load(directory.dump());
    console.err.clear();
    // The exit code is the same as for a walk that broke off, so only the message tells the two
    // cases apart.
    EXPECT_EQ(Run({u"logout", u"--all"}), kExitRefused);  // nobody selected
    EXPECT_EQ(console.err.find("read only in part"), std::string::npos) << console.err;
    EXPECT_TRUE(NotifierCalls().empty());
}

// A line counts as a problem because the run writes it as one: an alias
// holding the marker leaves the exit code at 0.
TEST_F(CommandRunTest, AnAliasHoldingTheProblemMarkerDoesNotMakeTheRunFail) {
    json directory = json::parse(kDirectory);
    // The list's members are among the subscribers replaced on the next line, so the list goes
    // too.
    directory.erase("distributionLists");
    directory["subscribers"] = json::parse(R"([{"alias": "a1", "extension": "4101"},
                                               {"alias": "my(error)box", "extension": "4102"}])");
    Load(directory.dump());
    EXPECT_EQ(Run({u"logout", u"--all"}), kExitDone);
    EXPECT_EQ(NotifierCalls(), (Lines{"NotifierService.Logout a1", "NotifierService.Logout my(error)box"}));
    EXPECT_NE(console.out.find("my(error)box,Done,"), std::string::npos) << console.out;

    // The counter-check on the same directory: a logout that really fails must still give
    // kExitFailed, so the first half does not pass merely because problems go unnoticed.
    directory["faults"] = json::parse(R"([{"on": "NotifierService.Logout", "ref": "a1"}])");
    Load(directory.dump());
    EXPECT_EQ(Run({u"logout", u"--all"}), kExitFailed);
}

// The round trip the help describes: list --all writes every subscriber of
// the directory, those homed on another server and those sharing an alias
// too; logout --csv over that file refuses exactly those rows, reaches the
// rest and ends with exit code 1.
TEST_F(CommandRunTest, ARoundTripFromListAllToLogoutCsvRefusesRemoteAndSharedAliases) {
    // faraway has a homeServerId other than the server's own, and two subscribers share the alias
    // "shared", told apart by ref. That leaves jsmith and adoe as the ones a logout from CSV can
    // reach.
    constexpr char kMixed[] = R"({
      "registry": {"version": "0x00040000", "connector": "QlZellExchange.QlZellExchange.1",
                   "integration1": "PBX Integration"},
      "server": {"state": 32, "homeServerId": 1001},
      "classesOfService": [{"alias": "cos-ops", "displayName": "Ops"}],
      "distributionLists": [],
      "subscribers": [
        {"alias": "jsmith", "cos": "cos-ops", "switch": 0, "extension": "4101"},
        {"alias": "faraway", "cos": "cos-ops", "switch": 0, "extension": "4102", "homeServerId": 2002},
        {"alias": "shared", "cos": "cos-ops", "switch": 0, "extension": "4103"},
        {"alias": "shared", "ref": "shared2", "cos": "cos-ops", "switch": 0, "extension": "4104"},
        {"alias": "adoe", "cos": "cos-ops", "switch": 0, "extension": "4105"}
      ]
    })";
    Load(kMixed);
    // An ASSERT, as the rest of the test reads the file this run writes.
    ASSERT_EQ(Run({u"list", u"--all", u"--out=c:\\lists\\a.csv"}), kExitDone) << console.err;
    const std::string listed = files.Contents(u"c:\\lists\\a.csv");
    // Each alias is looked for between a line break and a comma, so it must stand first in its row
    // and be complete.
    for (const char* alias : {"\r\njsmith,", "\r\nfaraway,", "\r\nshared,", "\r\nadoe,"})
        EXPECT_NE(listed.find(alias), std::string::npos) << alias << " in " << listed;

    // Console and events are emptied but the files are kept: the list just written is the input of
    // the next run. The server stays too, as list made no notifier calls that could mix with those
    // of the logout.
    console = RecordingConsole();
    events.events.clear();
    EXPECT_EQ(Run({u"logout", u"--csv", u"c:\\lists\\a.csv"}), kExitFailed) << console.err;
    EXPECT_EQ(SplitLines(console.out), (Lines{"Alias,Outcome,Result", "jsmith,Done," + kDoneText,
                                              "adoe,Done," + kDoneText}));
    EXPECT_EQ(NotifierCalls(), (Lines{"NotifierService.Logout jsmith", "NotifierService.Logout adoe"}));
    // Standard error names each refused line and why.
    EXPECT_NE(console.err.find("'faraway' " + English(IDS_CSV_OTHER_SERVER)), std::string::npos) << console.err;
    EXPECT_NE(console.err.find("'shared' " + English(IDS_CSV_AMBIGUOUS)), std::string::npos) << console.err;
    ASSERT_EQ(events.events.size(), 1u);
    EXPECT_EQ(events.events[0].level, EventLevel::Warning);
    // One line for faraway and two for shared, since neither of the two can be told from the other
    // by alias. Five listed less these three leaves the two that were reached.
    EXPECT_NE(ToUtf8(events.events[0].text).find("3 CSV lines gave no row"), std::string::npos)
        << ToUtf8(events.events[0].text);
}

// Every run leaves its record; a run cut off leaves the rows it finished,
// lists as interrupted, and --from-run last --not-done then acts on exactly
// the rows it did not finish or never reached.
TEST_F(CommandRunTest, ARunLeavesItsRecordAndFromRunActsOnWhatItDidNotFinish) {
    Load(kDirectory);
    keepRecords = true;
    ASSERT_EQ(Run({u"logout", u"--all", u"--task", u"Ferrowind nightly"}), kExitFailed);
    // Reads through the same files, folder and identity as the place given to the run, so it sees
    // what the run wrote.
    RunRecords records(files, runsFolder, identity);
    std::optional<ListedRun> run = records.Find(kLastRunId);
    ASSERT_TRUE(run);
    // Refers into run, which must therefore not be assigned anew while h is in use.
    const RunHeader& h = run->header;
    EXPECT_EQ(h.state, RunState::Finished);
    EXPECT_EQ(h.program, RunProgram::Console);
    EXPECT_EQ(h.commandLine, u"FerrowindCmd test");
    EXPECT_EQ(h.task, u"Ferrowind nightly");
    EXPECT_EQ(h.source, u"all");
    EXPECT_FALSE(h.lampsOff);
    EXPECT_EQ(h.counts, (RunCounts{.done = 2, .notSubscriber = 1}));
    std::vector<std::pair<Text, std::optional<Outcome>>> rows;
    for (const RecordRow& r : records.Read(*run).recorded.rows) rows.emplace_back(r.alias, r.outcome);
    EXPECT_EQ(rows, (std::vector<std::pair<Text, std::optional<Outcome>>>{
                        {u"jsmith", Outcome::Done}, {u"\u0142ukasz", Outcome::Done}, {u"thing", Outcome::Skipped}}));

    // A run killed after its first row: its header still says running, its
    // process is gone, its ticked rows' file is still there.
    const Text folder = runsFolder.path;
    const Text finished = h.id;
    // The id is made from the start time, so a later hour gives the second run an id of its own,
    // 20261218-030000, and makes it the last one.
    calendar.now.hour = 3;
    identity.self.id = 99;
    {
        // The block ends the recorder after Begin and a single Row, with no call that finishes the
        // run; that is how a killed run leaves its record.
        RunRecorder killed(place, nullptr);
        RunRecords::Rows all = records.Read(*run);
        std::vector<RecordRow> ticked = all.recorded.rows;
        // The rows are borrowed from the finished run, so their outcomes are cleared to make them
        // rows that are ticked but not yet acted on.
        for (RecordRow& r : ticked) r.outcome.reset();
        killed.Begin({.program = RunProgram::Console, .action = RunAction::Resync, .source = u"all", .ticked = ticked});
        // Only jsmith gets an outcome, Done; łukasz and thing stay without one, and those two are
        // what --not-done must pick up.
        killed.Row(all.recorded.rows[0]);
    }
    console.out.clear();
    EXPECT_EQ(Run({u"runs", u"--last", u"1"}), kExitDone);
    Lines listing = SplitLines(console.out);
    // The header and the one run that --last 1 allows. An ASSERT, because the second line is read
    // next.
    ASSERT_EQ(listing.size(), 2u) << console.out;
    EXPECT_TRUE(listing[1].starts_with("20261218-030000,")) << listing[1];
    EXPECT_TRUE(listing[1].ends_with(",interrupted")) << listing[1];

    console.out.clear();
    // Asked for by its id, since "last" now means the killed run.
    EXPECT_EQ(Run({u"runs", u"show", finished}), kExitDone);
    EXPECT_EQ(SplitLines(console.out).size(), 4u) << console.out;  // the header and 3 rows

    // The journal still holds the calls of the first logout, as there was no new Load. Calls from
    // this index on belong to the resync.
    const size_t callsBefore = NotifierCalls().size();
    console.out.clear();
    // jsmith was recorded as done and is left out. łukasz is resynced, and thing is skipped again,
    // which makes the exit code kExitFailed.
    EXPECT_EQ(Run({u"resync", u"--from-run", u"last", u"--not-done"}), kExitFailed);
    const Lines calls = NotifierCalls();
    EXPECT_EQ(Lines(calls.begin() + static_cast<std::ptrdiff_t>(callsBefore), calls.end()), (Lines{"NotifierService.Resync \u0142ukasz", "NotifierService.Resync \u0142ukasz"}));
    EXPECT_EQ(SplitLines(console.out),
              (Lines{"Alias,Outcome,Result", "\u0142ukasz,Done," + kDoneText,
                     "thing,Skipped," + English(IDS_RESULT_NOT_SUBSCRIBER)}));
    // The last run is now the resync itself. Its record keeps the source as it was typed, with
    // "last" not turned into an id.
    EXPECT_EQ(records.Find(kLastRunId)->header.sourceValue, u"last --not-done");

    console.err.clear();
    // An id of the right form that no record has: the parser lets it through, and the run is
    // refused when the record is looked up.
    EXPECT_EQ(Run({u"resync", u"--from-run", u"20990101-000000"}), kExitRefused);
    EXPECT_NE(console.err.find("No run record has the id \"20990101-000000\"."), std::string::npos) << console.err;
}

// A record that cannot be written stops no run: standard error says so once.
TEST_F(CommandRunTest, ARecordThatCannotBeWrittenIsToldOnceAndTheRunGoesOn) {
    Load(kDirectory);
    keepRecords = true;
    // The fault lies in preparing the runs folder, so the record fails while the rest of the run
    // has what it needs.
    runsFolder.prepareError = AppError(kErrAccessDenied, u"Access is denied.");
    EXPECT_EQ(Run({u"logout", u"--cos", u"Ops"}), kExitDone);
    EXPECT_EQ(NotifierCalls(), (Lines{"NotifierService.Logout jsmith", "NotifierService.Logout \u0142ukasz"}));
    const size_t first = console.err.find("record could not be written (Access is denied.)");
    EXPECT_NE(first, std::string::npos) << console.err;
    // The search goes on one character after the first hit, so a second mention anywhere later
    // fails the test.
    EXPECT_EQ(console.err.find("record could not be written", first + 1), std::string::npos) << console.err;
}

}  // namespace
}  // namespace fw::console
