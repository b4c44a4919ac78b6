// What the console program writes besides the core's texts: run lines with
// their outcome words, the exit code and the event a run comes to, the
// progress line's pace, where the message boxes' texts go, and the help
// naming everything a user can give.
#include <gtest/gtest.h>

#include "console/ConsoleBoxes.h"
#include "console/ConsoleText.h"
#include "console/OutputTable.h"
#include "console/RunEvent.h"

namespace fw::console {
namespace {

// Compares the console's texts and codes with literals written out here, so a changed word, quote,
// blank or line end fails a test. A row's result passes through OutcomeOf into RunLine, an add
// with its run through ExitCodeOf, and a finished run with its code through RunEventOf. These
// checks are tables walked by one loop, so a new case is a new row. The box test puts a recorder
// in place of the real console to see which stream each text reaches.
TEST(ConsoleOutput, ARunLineHoldsTheAliasTheFixedOutcomeWordAndTheResultQuotedAsTheSavedList) {
    // A comma in a field puts it in quotes and a quote inside is doubled, so o"neil becomes
    // "o""neil", while a blank or an umlaut alone, as in Zoë Müller, needs none. The second column
    // does not follow the result's language: DoneLampOff with a German text still gives Done. An
    // empty text keeps its comma, so the line still has three fields.
    const struct {
        Text alias;
        RowResult result;
        Text text, line;
    } cases[] = {
        {u"jsmith", RowResult::Done, u"Done", u"jsmith,Done,Done"},
        {u"jsmith", RowResult::DoneLampOff, u"Erledigt, Lampe aus", u"jsmith,Done,\"Erledigt, Lampe aus\""},
        {u"jsmith", RowResult::Failed, u"Failed: -2147467259 Notifier busy, try later",
         u"jsmith,Failed,\"Failed: -2147467259 Notifier busy, try later\""},
        {u"o\"neil", RowResult::NotFound, u"Not found", u"\"o\"\"neil\",NotFound,Not found"},
        {u"thing", RowResult::NotSubscriber, u"Not a subscriber", u"thing,Skipped,Not a subscriber"},
        {u"Zoë Müller", RowResult::None, u"", u"Zoë Müller,Stopped,"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToUtf8(RunLine(c.alias, OutcomeOf(c.result), c.text)), ToUtf8(c.line));
    // WhatIf is passed in directly, because the table above reaches its words only by way of
    // OutcomeOf.
    EXPECT_EQ(ToUtf8(RunLine(u"a", Outcome::WhatIf, u"Would be logged out")), "a,WhatIf,Would be logged out");
}

// The exit code over what the add and the run came to.
TEST(ConsoleOutput, TheExitCodeIsAFunctionOfTheAddAndTheRun) {
    const AddOutcome added{.rowsAdded = 3};
    CsvReport missed;
    // An alias that was not found leaves a CSV line without a row, so the exit code is kExitFailed
    // even when all three rows are done.
    missed.missed = {{3, u"nobody", CsvMiss::NotFound}};
    CsvReport twice;
    // A repeated alias already has its row, so this miss leaves the exit code at kExitDone.
    twice.missed = {{3, u"jsmith", CsvMiss::AlreadyInGrid}};
    // The rows also fix which condition wins. Stopped outranks a failure and an unwritten file
    // together, as the last row shows. A missing run after a good add is done, but a summary whose
    // started was never set is refused. The same missed CSV line gives kExitFailed beside three
    // added rows and kExitRefused when no row was added.
    const struct {
        const char* situation;
        AddOutcome add;
        std::optional<WorkSummary> run;
        bool written;
        int code;
    } cases[] = {
        {"all done", added, WorkSummary{.started = true, .done = 3}, true, kExitDone},
        {"list or whatif, no run", added, std::nullopt, true, kExitDone},
        {"one failed", added, WorkSummary{.started = true, .done = 2, .failed = 1}, true, kExitFailed},
        {"one not found", added, WorkSummary{.started = true, .done = 2, .notFound = 1}, true, kExitFailed},
        {"one skipped", added, WorkSummary{.started = true, .done = 2, .skipped = 1}, true, kExitFailed},
        {"a problem line in a done row", added, WorkSummary{.started = true, .done = 3, .problems = 1}, true, kExitFailed},
        {"lines the log lost", added, WorkSummary{.started = true, .done = 3, .lostLines = 2}, true, kExitFailed},
        {"a CSV line without a row", {.rowsAdded = 3, .csvReport = missed}, WorkSummary{.started = true, .done = 3}, true,
         kExitFailed},
        {"a CSV line twice", {.rowsAdded = 3, .csvReport = twice}, WorkSummary{.started = true, .done = 3}, true,
         kExitDone},
        {"the --out file not written", added, WorkSummary{.started = true, .done = 3}, false, kExitFailed},
        {"the add refused", {.refusal = AddRefusal::CsvNotValid}, std::nullopt, true, kExitRefused},
        {"nothing selected", {.csvReport = missed}, std::nullopt, true, kExitRefused},
        {"the log not opened", added, WorkSummary{}, true, kExitRefused},
        {"stopped", added, WorkSummary{.started = true, .stopped = true, .done = 1, .notReached = 2}, true,
         kExitStopped},
        {"stopped after a failure", added, WorkSummary{.started = true, .stopped = true, .failed = 1}, false,
         kExitStopped},
    };
    for (const auto& c : cases) {
        // The rows share one EXPECT line, so the trace is what tells in a failure message which
        // row broke.
        SCOPED_TRACE(c.situation);
        EXPECT_EQ(ExitCodeOf(c.add, c.run, c.written), c.code);
    }
}

// The event's level and text for each way a run ends.
TEST(ConsoleOutput, TheRunsEventTellsItsLevelCountsAndReason) {
    // The command line quoted in each event is rebuilt from these fields: the source and name give
    // --cos "Staff", and lampsOff gives --lamps-off.
    Arguments args{.command = Command::Logout, .source = {.source = SelectionSource::ClassOfService, .name = u"Staff"},
                   .lampsOff = true};
    const AddOutcome added{.rowsAdded = 3};
    // Seconds are cut, not rounded, so 7.6 reads as 7 s. The subscribers not reached are told only
    // for a stopped run, and a refusal loses its closing line break and names no log.
    const struct {
        const char* situation;
        // Written by hand instead of taken from ExitCodeOf, so a mistake there does not spread
        // into this test.
        int code;
        std::optional<WorkSummary> run;
        Text refusal;
        EventLevel level;
        std::string text;
    } cases[] = {
        {"all done", kExitDone, WorkSummary{.started = true, .done = 3, .seconds = 7.6}, u"", EventLevel::Information,
         "FerrowindCmd logout --cos \"Staff\" --lamps-off ended (exit code 0): 3 subscribers done in 7 s. "
         "Its lines are in c:\\Ferrowind.log."},
        {"some failed", kExitFailed, WorkSummary{.started = true, .done = 1, .failed = 1, .notFound = 1}, u"",
         EventLevel::Warning,
         "FerrowindCmd logout --cos \"Staff\" --lamps-off ended with failures (exit code 1): 1 done, 1 failed, "
         "1 not found, 0 skipped. Its lines are in c:\\Ferrowind.log."},
        {"stopped", kExitStopped, WorkSummary{.started = true, .stopped = true, .done = 1, .notReached = 2}, u"",
         EventLevel::Warning,
         "FerrowindCmd logout --cos \"Staff\" --lamps-off was stopped by Ctrl+C (exit code 3): 1 done, 0 failed, "
         "0 not found, 0 skipped, 2 not reached. Its lines are in c:\\Ferrowind.log."},
        {"refused", kExitRefused, std::nullopt, u"No class of service is named \"Staff\".\r\n", EventLevel::Error,
         "FerrowindCmd logout --cos \"Staff\" --lamps-off was refused before any subscriber (exit code 2): "
         "No class of service is named \"Staff\"."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situation);
        const RunEvent event = RunEventOf(args, c.code, added, c.run, c.refusal);
        EXPECT_EQ(event.level, c.level);
        EXPECT_EQ(ToUtf8(event.text), c.text);
    }
}

// Keeps the two streams apart and appends each write, so a comparison covers the whole sequence
// with its line ends.
struct RecordingConsole : IConsole {
    std::string out, err;
    void Out(TextView text) override { out += ToUtf8(text); }
    void Err(TextView text) override { err += ToUtf8(text); }
    bool ErrIsConsole() override { return false; }
};

TEST(ConsoleOutput, EveryBoxTextGoesToStandardErrorAndNoQuestionIsAnswered) {
    // Declared before the boxes, which write to it on every later Show, so that it is destroyed
    // after them.
    RecordingConsole console;
    ConsoleBoxes boxes(console);
    EXPECT_EQ(boxes.Show(u"Cannot log on", u"Ferrowind", MsgButtons::Ok), MsgResult::Ok);
    EXPECT_EQ(boxes.Show(u"Error = line one\nline two", u"Ferrowind", MsgButtons::Ok), MsgResult::Ok);
    // Each text ends in one CR LF, and the bare line feed inside the second one is written as CR
    // LF too.
    EXPECT_EQ(console.err, "Cannot log on\r\nError = line one\r\nline two\r\n");
    // The texts shown so far come back as one line, with a single blank for each break within or
    // between them.
    EXPECT_EQ(ToUtf8(boxes.TakeShown()), "Cannot log on Error = line one line two");
    // Taking the texts empties the store, so a second call returns nothing.
    EXPECT_EQ(ToUtf8(boxes.TakeShown()), "");

    // Only the recorder is emptied, so the last check sees just the two boxes below.
    console.err.clear();
    // The summary is for the person reading: standard output holds data only.
    boxes.Show(u"Selected users logged out. 1 error(s) encountered in logout process.", u"Ferrowind", MsgButtons::Ok);
    // Nobody can answer: nothing is started for the question, and it is not written.
    EXPECT_EQ(boxes.Show(u"View the log now?", u"Ferrowind", MsgButtons::OkCancel), MsgResult::Cancel);
    // Standard output was not cleared on the way, so this covers all four boxes.
    EXPECT_EQ(console.out, "");
    // Comparing the whole text, not searching in it, is what proves the question was left out.
    EXPECT_EQ(console.err, "Selected users logged out. 1 error(s) encountered in logout process.\r\n");
}

TEST(ConsoleOutput, TheHelpNamesEveryCommandSourceAndExitCode) {
    // Each word is looked up on its own, wherever it stands. The exit codes carry two blanks on
    // both sides so that a digit within another number does not count.
    const std::string help = ToUtf8(HelpText());
    for (const char* word : {"list", "logout", "resync", "--lamps-off", "--help", "--version", "--all", "--range FROM-TO",
                             "--list NAME", "--cos NAME", "--switch N", "--csv PATH", "  0  ", "  1  ", "  2  ",
                             "  3  ", "Task Scheduler", "ANSI code page", "--whatif", "--out PATH", "--utf8",
                             "Alias,Outcome,Result", "Done", "Failed", "NotFound", "Skipped", "Stopped", "WhatIf",
                             "runs [--last N]", "runs show ID", "--from-run ID", "--not-done", "Ferrowind\\Runs"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
}

}  // namespace
}  // namespace fw::console
