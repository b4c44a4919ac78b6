// The rate and time-left estimate over a clock the test moves, and the
// status line made of it, in English and in a language library.
#include <gtest/gtest.h>

#include "core/ProgressEstimate.h"
#include "core/StatusText.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeMessageBoxes.h"
#include "fakes/FakeResourceStrings.h"
#include "localize/FerrowindResCONST.h"

namespace fw {
namespace {

class ProgressStatusTest : public ::testing::Test {
protected:
    void SetUp() override { clock.step = 0; }

    // `seconds` of work at `perSecond` items a second, in steps of 1/8 s
    // (exact in binary, so the clock adds up exactly), from `done`; gives
    // the figures after the last step.
    ProgressFigures Work(int64_t& done, int64_t total, int64_t perSecond, double seconds) {
        ProgressFigures f;
        for (int i = 0; i < static_cast<int>(seconds * 8); ++i) {
            clock.Advance(0.125);
            done += perSecond / 8;
            f = estimate.Update(done, total);
        }
        return f;
    }

    std::string Line(WorkKind kind, const ProgressStep& step, const ProgressFigures& f) {
        return ToUtf8(ProgressStatusText(kind, step, f, strings));
    }

    FakeClock clock;
    ProgressEstimate estimate{clock};
    FakeMessageBoxes boxes;
    FakeResourceStrings resources;
    LibraryHandle languageLibrary = 0;
    StringTable strings{resources, boxes, languageLibrary};
};

// Before two seconds or 2 % of the items the figures would mislead; after
// either, a steady rate gives itself and the exact time left.
TEST_F(ProgressStatusTest, ASteadyRateIsShownOnceTwoSecondsOrTwoPercentHavePassed) {
    estimate.Begin();
    int64_t done = 0;
    // 80 a second of 100,000: 1.875 s is neither 2 s nor 2 % (150 < 2,000).
    ProgressFigures f = Work(done, 100000, 80, 1.875);
    EXPECT_FALSE(f.ratePerSecond);
    EXPECT_FALSE(f.secondsLeft);
    f = Work(done, 100000, 80, 0.125);
    EXPECT_EQ(f.elapsedSeconds, 2.0);
    ASSERT_TRUE(f.ratePerSecond);
    EXPECT_DOUBLE_EQ(*f.ratePerSecond, 80);
    ASSERT_TRUE(f.secondsLeft);
    EXPECT_DOUBLE_EQ(*f.secondsLeft, (100000 - 160) / 80.0);

    // 2 % of the items can come first: 8,000 a second of 100,000 reach
    // 2,000 in a quarter of a second.
    estimate.Begin();
    done = 0;
    f = Work(done, 100000, 8000, 0.125);
    EXPECT_FALSE(f.ratePerSecond);
    f = Work(done, 100000, 8000, 0.125);
    ASSERT_TRUE(f.secondsLeft);
    EXPECT_DOUBLE_EQ(*f.secondsLeft, 98000 / 8000.0);
    // Nothing done is never steady, however long it takes.
    estimate.Begin();
    done = 0;
    EXPECT_FALSE(Work(done, 10, 0, 5).ratePerSecond);
}

// A server that slows down shows within a few seconds: the rate is taken
// over the last seconds, not the whole work.
TEST_F(ProgressStatusTest, ARateThatChangesIsFollowedWithinSeconds) {
    estimate.Begin();
    int64_t done = 0;
    Work(done, 1000000, 800, 32);
    ProgressFigures f = Work(done, 1000000, 80, 6);
    ASSERT_TRUE(f.ratePerSecond);
    EXPECT_DOUBLE_EQ(*f.ratePerSecond, 80);
    ASSERT_TRUE(f.secondsLeft);
    EXPECT_DOUBLE_EQ(*f.secondsLeft, (1000000.0 - done) / 80);
    // And speeds up again.
    f = Work(done, 1000000, 1600, 6);
    EXPECT_DOUBLE_EQ(*f.ratePerSecond, 1600);
    // An unknown total has a rate but no time left.
    f = estimate.Update(done, 0);
    EXPECT_TRUE(f.ratePerSecond);
    EXPECT_FALSE(f.secondsLeft);
}

TEST_F(ProgressStatusTest, DurationsRoundUpToWholeSeconds) {
    const std::pair<double, const char*> cases[] = {
        {0, "0 s"},          {0.2, "1 s"},           {59, "59 s"},          {59.5, "1 min 00 s"},
        {187, "3 min 07 s"}, {3599, "59 min 59 s"}, {3600, "1 h 00 min"}, {7530, "2 h 05 min"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(ToUtf8(DurationText(seconds, strings)), text) << seconds;
}

// Each part of the line shows only when there is something to say.
TEST_F(ProgressStatusTest, TheLineDuringTheWorkNamesWhatIsKnown) {
    const ProgressFigures none{};
    const ProgressFigures steady{.elapsedSeconds = 4, .ratePerSecond = 412.4, .secondsLeft = 211};
    EXPECT_EQ(Line(WorkKind::Logout, {.done = 0, .total = 88353}, none), "Logging out: 0 of 88,353");
    EXPECT_EQ(Line(WorkKind::Logout, {.done = 1234, .total = 88353, .failures = 2, .item = u"jsmith"}, steady),
              "Logging out: 1,234 of 88,353   412 a second   3 min 31 s left   jsmith   2 failed so far");
    EXPECT_EQ(Line(WorkKind::Resync, {.done = 5, .total = 9, .item = u"adoe"}, none), "Resyncing: 5 of 9   adoe");
    // Several subscribers in flight are said; one alone is the old line.
    EXPECT_EQ(Line(WorkKind::Resync, {.done = 5, .total = 9000, .item = u"adoe", .inFlight = 1032}, steady),
              "Resyncing: 5 of 9,000   412 a second   3 min 31 s left   1,032 subscribers in flight   adoe");
    EXPECT_EQ(Line(WorkKind::Resync, {.done = 5, .total = 9, .item = u"adoe", .inFlight = 1}, none),
              "Resyncing: 5 of 9   adoe");
    EXPECT_EQ(Line(WorkKind::Add, {.done = 300, .total = 1000, .added = 120, .item = u"a1"}, steady),
              "Adding: 300 of 1,000 subscribers walked, 120 rows added   412 a second   3 min 31 s left   a1");
    EXPECT_EQ(Line(WorkKind::Add, {.done = 300, .added = 120}, none), "Adding: 300 subscribers walked, 120 rows added");
}

TEST_F(ProgressStatusTest, TheLineAfterTheWorkSaysWhatItCameToAndHowLongItTook) {
    const std::pair<WorkSummary, const char*> cases[] = {
        {{.kind = WorkKind::Logout, .done = 97, .failed = 2, .notFound = 1, .seconds = 65},
         "Run finished in 1 min 05 s: 97 done, 2 failed, 1 not found."},
        {{.kind = WorkKind::Resync, .stopped = true, .done = 3, .notReached = 96, .seconds = 1.5},
         "Run stopped after 2 s: 3 done, 0 failed, 0 not found, 96 not reached."},
        {{.kind = WorkKind::Add, .done = 88353, .added = 88000, .seconds = 12},
         "Added 88,000 rows in 12 s (88,353 subscribers walked)."},
        {{.kind = WorkKind::Add, .stopped = true, .done = 500, .added = 420, .seconds = 3},
         "Add stopped after 3 s: the 420 rows added so far are kept (500 subscribers walked)."},
    };
    for (const auto& [summary, text] : cases) EXPECT_EQ(ToUtf8(SummaryStatusText(summary, strings)), text);
}

// The current language's texts, with its own word order.
TEST_F(ProgressStatusTest, TheLineIsInTheCurrentLanguage) {
    resources.libraries[7] = {{IDS_STATUS_LOGGING_OUT, u"Abmelden: %1 von %2"},
                              {IDS_STATUS_RUN_DONE, u"Lauf nach %4 beendet: %1 erledigt, %2 fehlgeschlagen, %3 nicht gefunden."},
                              {IDS_DURATION_SECONDS, u"%1 s"}};
    languageLibrary = 7;
    EXPECT_EQ(Line(WorkKind::Logout, {.done = 3, .total = 9}, {}), "Abmelden: 3 von 9");
    EXPECT_EQ(ToUtf8(SummaryStatusText({.kind = WorkKind::Logout, .done = 9, .seconds = 4}, strings)),
              "Lauf nach 4 s beendet: 9 erledigt, 0 fehlgeschlagen, 0 nicht gefunden.");
}

}  // namespace
}  // namespace fw
