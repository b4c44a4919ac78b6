// What the console program writes besides the core's texts: result lines,
// the exit code a run comes to, the progress line's pace, where the message
// boxes' texts go, and the help naming everything a user can give.
#include <gtest/gtest.h>

#include "console/ConsoleBoxes.h"
#include "console/ConsoleText.h"

namespace fw::console {
namespace {

TEST(ConsoleOutput, AResultLineQuotesItsFieldsAsTheSavedListDoes) {
    const struct {
        Text alias, result, line;
    } cases[] = {
        {u"jsmith", u"Done", u"jsmith,Done"},
        {u"jsmith", u"Failed: -2147467259 Notifier busy, try later",
         u"jsmith,\"Failed: -2147467259 Notifier busy, try later\""},
        {u"o\"neil", u"Not found", u"\"o\"\"neil\",Not found"},
        {u"Zoë Müller", u"Done", u"Zoë Müller,Done"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToUtf8(ResultLine(c.alias, c.result)), ToUtf8(c.line));
}

TEST(ConsoleOutput, ARunsExitCodeFollowsItsOutcome) {
    const struct {
        RunOutcome outcome;
        int code;
    } cases[] = {
        {{.started = true}, kExitDone},
        {{.started = true, .problems = 1}, kExitFailed},
        {{.started = true, .lostLines = 2}, kExitFailed},  // the log could not take every line
        {{.started = false}, kExitRefused},               // its log never opened
        {{.started = true, .stopped = true}, kExitStopped},
        {{.started = true, .stopped = true, .problems = 4}, kExitStopped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.outcome.started << c.outcome.stopped << c.outcome.problems
                                          << c.outcome.lostLines);
        EXPECT_EQ(ExitCodeOf(c.outcome), c.code);
    }
}

TEST(ConsoleOutput, ProgressComesAtMostOnceASecondAndNeverForTheLastRow) {
    ProgressMeter meter;
    meter.Start(100.0);
    EXPECT_FALSE(meter.Update(5, 200, 100.5));  // within the first second
    const auto first = meter.Update(20, 200, 101.0);
    ASSERT_TRUE(first);
    EXPECT_EQ(ToUtf8(*first), "10% (20 of 200), 20 rows per second");
    EXPECT_FALSE(meter.Update(30, 200, 101.9));
    const auto second = meter.Update(50, 200, 102.5);
    ASSERT_TRUE(second);
    EXPECT_EQ(ToUtf8(*second), "25% (50 of 200), 20 rows per second");
    EXPECT_FALSE(meter.Update(200, 200, 110.0));  // the run's own lines follow
    EXPECT_FALSE(meter.Update(0, 0, 120.0));
}

struct RecordingConsole : IConsole {
    std::string out, err;
    void Out(TextView text) override { out += ToUtf8(text); }
    void Err(TextView text) override { err += ToUtf8(text); }
    bool ErrIsConsole() override { return false; }
};

TEST(ConsoleOutput, BoxTextsGoToStandardErrorAndTheSummaryBeforeTheQuestionToOutput) {
    RecordingConsole console;
    ConsoleBoxes boxes(console);
    EXPECT_EQ(boxes.Show(u"Cannot log on", u"Ferrowind", MsgButtons::Ok), MsgResult::Ok);
    EXPECT_EQ(boxes.Show(u"Error = line one\nline two", u"Ferrowind", MsgButtons::Ok), MsgResult::Ok);
    boxes.Flush();
    EXPECT_EQ(console.err, "Cannot log on\r\nError = line one\r\nline two\r\n");
    EXPECT_EQ(boxes.TakeShownCount(), 2);
    EXPECT_EQ(boxes.TakeShownCount(), 0);

    console.err.clear();
    boxes.Show(u"Selected users logged out. 1 error(s) encountered in logout process.", u"Ferrowind", MsgButtons::Ok);
    // Nobody can answer: nothing is started for the question.
    EXPECT_EQ(boxes.Show(u"View the log now?", u"Ferrowind", MsgButtons::OkCancel), MsgResult::Cancel);
    boxes.Flush();
    EXPECT_EQ(console.out, "Selected users logged out. 1 error(s) encountered in logout process.\r\n");
    EXPECT_EQ(console.err, "");
}

TEST(ConsoleOutput, TheHelpNamesEveryCommandSourceAndExitCode) {
    const std::string help = ToUtf8(HelpText());
    for (const char* word : {"list", "logout", "resync", "--lamps-off", "--help", "--version", "--all", "--range FROM-TO",
                             "--list NAME", "--cos NAME", "--switch N", "--csv PATH", "  0  ", "  1  ", "  2  ",
                             "  3  ", "Task Scheduler", "ANSI code page"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
}

}  // namespace
}  // namespace fw::console
