#include "core/RunLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "fakes/FakeClock.h"
#include "fakes/FakeCodePage.h"
#include "fakes/FakeFiles.h"
#include "fakes/FakeMessagePump.h"
#include "common/RunLogHeader.h"

namespace fw {
namespace {

const std::string& kHeader = test_support::kRunLogHeader;

class RunLogTest : public ::testing::Test {
protected:
    std::string LogText() const { return files.Contents(kRunLogPath); }

    FakeFiles files;
    FakeMessagePump pump;
    FakeClock clock;
    FakeCodePage codePage;
    RunLog log{files, pump, clock, codePage};
};

TEST_F(RunLogTest, HeaderIsWrittenExactlyAndItsHintIsNotCounted) {
    log.OpenRunLog();
    EXPECT_EQ(LogText(), kHeader);
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_EQ(files.OpenCount(), 1u);
}

TEST_F(RunLogTest, VersionNumbersCarryALeadingBlankUnlessNegative) {
    EXPECT_EQ(SignedNumberText(3), u" 3");
    EXPECT_EQ(SignedNumberText(0), u" 0");
    EXPECT_EQ(SignedNumberText(19), u" 19");
    EXPECT_EQ(SignedNumberText(-1), u"-1");
}

TEST_F(RunLogTest, TwoRunsAppendAndTheCountSurvivesTheClose) {
    files.files[kRunLogPath] = "earlier contents\r\n";

    log.OpenRunLog();
    log.WriteLogLine(u"first run");
    log.WriteErrorLine(u"(error) first problem");
    log.CloseRunLog();
    EXPECT_EQ(log.ErrorCount(), 1);

    log.OpenRunLog();
    EXPECT_EQ(log.ErrorCount(), 0);
    log.WriteLogLine(u"second run");
    log.CloseRunLog();

    EXPECT_EQ(LogText(), "earlier contents\r\n" + kHeader +
                             "first run\r\n(error) first problem\r\n" + kHeader + "second run\r\n");
    EXPECT_EQ(files.OpenCount(), 0u);
}

TEST_F(RunLogTest, MissingLogIsCreated) {
    ASSERT_FALSE(files.Exists(kRunLogPath));
    log.OpenRunLog();
    EXPECT_TRUE(files.Exists(kRunLogPath));
}

TEST_F(RunLogTest, ReopeningWithoutCloseLeavesOneFileOpen) {
    log.OpenRunLog();
    log.OpenRunLog();
    EXPECT_EQ(files.OpenCount(), 1u);
    EXPECT_EQ(LogText(), kHeader + kHeader);
}

// A line counts because it is written as a problem line, whatever its text:
// an alias or a server's description holding "(error)" counts for nothing,
// and a problem line counts once however many markers it holds.
TEST_F(RunLogTest, CountsTheLinesWrittenAsProblemsWhateverTheirText) {
    struct Case {
        const char16_t* line;
        bool problem;
        int counted;
    };
    const Case cases[] = {
        {u"(error) Could not find subscriber", true, 1},
        {u"(error) twice on one line (error)", true, 1},
        {u"(error) In log out users routine.  Error number=5 Description=", true, 1},
        {u"     Attempting to log out user with alias=a(error)b and ObjectID=0x1", false, 0},
        {u"     (ERROR) in capitals", false, 0},
        {u"", false, 0},
    };
    for (const Case& c : cases) {
        log.OpenRunLog();
        if (c.problem)
            log.WriteErrorLine(c.line);
        else
            log.WriteLogLine(c.line);
        EXPECT_EQ(log.ErrorCount(), c.counted) << ToUtf8(c.line);
        EXPECT_EQ(log.LastProblemLine(), c.problem ? Text(c.line) : Text()) << ToUtf8(c.line);
    }
    // The text goes out exactly as given either way.
    EXPECT_TRUE(LogText().ends_with("(error) In log out users routine.  Error number=5 Description=\r\n" + kHeader +
                                    "     Attempting to log out user with alias=a(error)b and ObjectID=0x1\r\n" +
                                    kHeader + "     (ERROR) in capitals\r\n" + kHeader + "\r\n"));
}

TEST_F(RunLogTest, LinesGoOutInTheAnsiCodePageWithTheirOwnBreaks) {
    log.OpenRunLog();
    const size_t headerEnd = LogText().size();
    log.WriteLogLine(u"\r\nUser logout process complete at:x\r\n");
    log.WriteLogLine(u"M\u00fcller \u20ac \u4e00");
    EXPECT_EQ(LogText().substr(headerEnd),
              "\r\nUser logout process complete at:x\r\n\r\n"
              "M\xFCller \x80 ?\r\n");
}

// Lines hand the window its messages by time, not by line: a burst of lines
// within one interval looks at the queue once; a run's next subscriber looks
// at once when the user may be asking for something.
TEST_F(RunLogTest, LinesYieldToTheWindowAtMostOncePerInterval) {
    struct Case {
        const char* what;
        double secondsBetween;  // time that passes before each call
        bool inputPending;
        bool beforeNextStep;  // YieldBeforeNextStep instead of a line
        int yields;           // of five calls
    };
    const Case cases[] = {
        {"lines in one instant", 0.0, false, false, 1},
        {"lines a little less than the interval apart", kPumpIntervalSeconds * 0.4, false, false, 2},
        {"lines the interval apart", kPumpIntervalSeconds * 1.01, false, false, 5},
        {"lines in one instant, a mouse button held", 0.0, true, false, 1},
        {"steps in one instant", 0.0, false, true, 1},
        {"steps the interval apart", kPumpIntervalSeconds * 1.01, false, true, 5},
        {"steps in one instant, the user asking", 0.0, true, true, 5},
    };
    for (const Case& c : cases) {
        FakeFiles caseFiles;
        FakeMessagePump casePump;
        FakeClock caseClock;
        RunLog caseLog{caseFiles, casePump, caseClock, codePage};
        caseLog.OpenRunLog();
        caseClock.step = 0.0;
        caseClock.Advance(1.0);  // the header's yield is long past
        casePump.inputPending = [&] { return c.inputPending; };
        const int before = casePump.doEventsCalls;
        for (int i = 0; i < 5; ++i) {
            if (i > 0) caseClock.Advance(c.secondsBetween);
            if (c.beforeNextStep)
                caseLog.YieldBeforeNextStep();
            else
                caseLog.WriteLogLine(u"line");
        }
        EXPECT_EQ(casePump.doEventsCalls - before, c.yields) << c.what;
    }
}

TEST_F(RunLogTest, FailedWriteRaisesAfterCounting) {
    log.OpenRunLog();
    files.writeError = AppError(-2147024784, u"There is not enough space on the disk.");
    try {
        log.WriteErrorLine(u"(error) lost line");
        FAIL() << "the write failure must reach the caller";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Number(), -2147024784);
    }
    EXPECT_EQ(log.ErrorCount(), 1);
}

TEST_F(RunLogTest, LogThatCannotBeOpenedFailsLaterWrites) {
    files.openError = AppError(-2147024891, u"Access is denied.");
    EXPECT_NO_THROW(log.OpenRunLog());
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_FALSE(files.Exists(kRunLogPath));
    EXPECT_THROW(log.WriteErrorLine(u"(error) nowhere to go"), AppError);
    EXPECT_EQ(log.ErrorCount(), 1);
}

TEST_F(RunLogTest, WritingBeforeTheFirstOpeningFails) {
    EXPECT_EQ(files.OpenCount(), 0u);
    EXPECT_THROW(log.WriteLogLine(u"too early"), AppError);
}

TEST_F(RunLogTest, FailingCloseDoesNotStopTheOpening) {
    log.OpenRunLog();
    files.closeError = AppError(-2147024890, u"The handle is invalid.");
    EXPECT_NO_THROW(log.OpenRunLog());
    files.closeError.reset();
    log.WriteLogLine(u"still written");
    EXPECT_EQ(LogText(), kHeader + kHeader + "still written\r\n");
}

TEST_F(RunLogTest, ClosingWithoutAnOpenLogIsHarmless) {
    EXPECT_NO_THROW(log.CloseRunLog());  // never opened
    log.OpenRunLog();
    log.CloseRunLog();
    EXPECT_NO_THROW(log.CloseRunLog());  // closed twice
    EXPECT_THROW(log.WriteLogLine(u"after the close"), AppError);
}

// The number a closed log gave up may go to another file (a run's record
// that opens before the next run's log): the next opening leaves it open.
TEST_F(RunLogTest, TheNextOpeningLeavesAFileThatTookTheClosedLogsNumberOpen) {
    log.OpenRunLog();
    log.CloseRunLog();
    const FileNumber record = files.FreeFile();
    files.OpenAppend(record, u"C:\\runs\\record.csv");
    log.OpenRunLog();
    EXPECT_TRUE(files.IsOpen(record));
    EXPECT_NO_THROW(files.WriteLine(record, "a row"));
    EXPECT_EQ(files.OpenCount(), 2u);
}

// A run may write more problem lines than a 16-bit count holds; the
// summary must still show how many.
TEST_F(RunLogTest, ErrorCountIsExactBeyond16Bits) {
    log.OpenRunLog();
    for (int i = 0; i < 40000; ++i) log.WriteErrorLine(u"(error)");
    EXPECT_EQ(log.ErrorCount(), 40000);
    log.OpenRunLog();
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(RunLogTest, OpeningReportsWhyTheLogCannotBeOpenedAndLostLinesAreCounted) {
    files.openError = AppError(75, u"Path/File access error");
    const std::optional<AppError> failure = log.OpenRunLog();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Number(), 75);
    EXPECT_EQ(log.LostLines(), 0);  // the header's lost lines belong to no run
    EXPECT_THROW(log.WriteLogLine(u"lost"), AppError);
    EXPECT_THROW(log.WriteErrorLine(u"(error) lost too"), AppError);
    EXPECT_EQ(log.LostLines(), 2);
    EXPECT_EQ(log.ErrorCount(), 1);

    files.openError.reset();
    EXPECT_FALSE(log.OpenRunLog());
    EXPECT_EQ(log.LostLines(), 0);
    files.writeError = AppError(61, u"Disk full");
    EXPECT_THROW(log.WriteLogLine(u"disk full"), AppError);
    EXPECT_EQ(log.LostLines(), 1);
}

class WaitSecondsTest : public RunLogTest {
protected:
    void SetUp() override {
        // A wait that never ends fails here instead of hanging the test.
        pump.onDoEvents = [this] {
            if (pump.doEventsCalls > 100000) throw std::runtime_error("the wait does not end");
        };
    }
};

TEST_F(WaitSecondsTest, NothingToWaitReturnsWithoutYielding) {
    for (double s : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        log.WaitSeconds(s);
        EXPECT_EQ(pump.doEventsCalls, 0) << s;
        EXPECT_EQ(pump.waitCalls, 0) << s;
    }
}

TEST_F(WaitSecondsTest, WaitsTheRequestedTimeYieldingMeanwhile) {
    clock.step = 0.01;
    const double start = clock.monotonic;
    log.WaitSeconds(0.2);
    EXPECT_GE(clock.monotonic - start, 0.2);
    EXPECT_LT(clock.monotonic - start, 0.2 + 3 * clock.step);
    EXPECT_GE(pump.doEventsCalls, 5);
}

TEST_F(WaitSecondsTest, WaitAcrossMidnightEnds) {
    clock.step = 0.01;
    clock.timeOfDay = FakeClock::kSecondsPerDay - 0.1;
    const double start = clock.monotonic;
    ASSERT_NO_THROW(log.WaitSeconds(0.5));
    EXPECT_GE(clock.monotonic - start, 0.5);
    EXPECT_LT(clock.monotonic - start, 0.5 + 3 * clock.step);
    EXPECT_LT(clock.timeOfDay, 1.0);  // the time of day did wrap meanwhile
}

}  // namespace
}  // namespace fw
