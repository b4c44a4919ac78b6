// The "Past runs" window's logic: its rows found and sorted as the grid's
// are, the rows a chosen run loads into the grid, and the run's section of
// the run log copied out for Notepad.
#include "records/PastRuns.h"

#include <gtest/gtest.h>

#include "core/RunLog.h"
#include "fakes/FakeCollation.h"
#include "fakes/FakeFiles.h"
#include "fakes/FakeMessageBoxes.h"
#include "fakes/FakeResourceStrings.h"
#include "fakes/FakeRunPlace.h"
#include "records/RunRecorder.h"

namespace fw {
namespace {

// An interrupted run is one whose header still says running, since a killed process cannot write
// its end. The header's state and the shown state therefore differ for that one case and agree for
// the others. A log offset of -1 means the run has no known place in the log.
ListedRun MakeRun(Text id, int hour, Text user, int64_t failed, RunState shown, int64_t logOffset = -1) {
    ListedRun run;
    run.header.id = std::move(id);
    run.header.start = {.year = 2026, .month = 12, .day = 18, .hour = hour};
    run.header.user = std::move(user);
    run.header.machine = u"VMSERVER";
    run.header.source = u"cos";
    run.header.sourceValue = u"Staff";
    run.header.counts.failed = failed;
    run.header.logOffset = logOffset;
    run.header.state = shown == RunState::Interrupted ? RunState::Running : shown;
    run.shown = shown;
    return run;
}

class PastRunsTest : public ::testing::Test {
protected:
    FakeResourceStrings resources;
    FakeMessageBoxes boxes;
    // The string table reads this handle through a reference, so a test can change the language
    // after the table is made by assigning to it.
    LibraryHandle library = 0;
    StringTable strings{resources, boxes, library};
    OrdinalCollation collation;

    // As the listing gives them: newest first.
    std::vector<ListedRun> Listed() const {
        // The four runs are picked for their ties: two share a start second, two have 2 failures,
        // and two users differ only in letter case. A sort that is not stable, or that compares
        // numbers or names as raw text, puts at least one of them in the wrong place.
        return {MakeRun(u"20261218-040000", 4, u"MERVANE\\zoe", 2, RunState::Interrupted),
                MakeRun(u"20261218-030000", 3, u"MERVANE\\admin", 10, RunState::Finished),
                MakeRun(u"20261218-020000-2", 2, u"MERVANE\\bob", 2, RunState::Stopped),
                MakeRun(u"20261218-020000", 2, u"MERVANE\\Admin", 0, RunState::Refused)};
    }
    static std::vector<Text> Ids(const PastRunsView& view) {
        std::vector<Text> ids;
        // At takes a line of the view as it is now sorted and filtered, not an index into the
        // listing.
        for (int line = 0; line < view.Count(); ++line) ids.push_back(view.At(line)->header.id);
        return ids;
    }
};

TEST_F(PastRunsTest, TheListKeepsTheListingsOrderUntilAColumnSortsItStably) {
    PastRunsView view(Listed(), strings, collation);
    const std::vector<Text> newest = {u"20261218-040000", u"20261218-030000", u"20261218-020000-2", u"20261218-020000"};
    EXPECT_EQ(Ids(view), newest);
    EXPECT_EQ(view.Cell(0, PastRunColumn::Start), u"2026-12-18 04:00:00");
    // These runs carry no end time, so the cell shows the state in words, and it is by those words
    // that the column sorts.
    EXPECT_EQ(view.Cell(0, PastRunColumn::Ended), u"Interrupted");
    EXPECT_EQ(view.Cell(0, PastRunColumn::Source), u"cos Staff");
    EXPECT_EQ(view.Cell(1, PastRunColumn::Failed), u"10");

    // The first click on a column sorts it ascending and each further one turns it round. The
    // failures stand as 2, 10, 2, 0 in the listing; ascending gives 0, 2, 2, 10 and descending 10,
    // 2, 2, 0, with the 04:00 run ahead of the "-2" run both times. Descending therefore cannot be
    // made by reversing the ascending list.
    struct Case {
        PastRunColumn column;
        int clicks;
        std::vector<Text> ids;
    } cases[] = {
        // 10 sorts after 2 as a number; the two runs with 2 keep their order both ways.
        {PastRunColumn::Failed, 1, {u"20261218-020000", u"20261218-040000", u"20261218-020000-2", u"20261218-030000"}},
        {PastRunColumn::Failed, 2, {u"20261218-030000", u"20261218-040000", u"20261218-020000-2", u"20261218-020000"}},
        {PastRunColumn::Failed, 3, {u"20261218-020000", u"20261218-040000", u"20261218-020000-2", u"20261218-030000"}},
        // One second, two runs: the "-2" run came second.
        {PastRunColumn::Start, 1, {u"20261218-020000", u"20261218-020000-2", u"20261218-030000", u"20261218-040000"}},
        {PastRunColumn::Start, 2, newest},
        // Text in the collation's order, letter case aside and ties stable.
        {PastRunColumn::User, 1, {u"20261218-030000", u"20261218-020000", u"20261218-020000-2", u"20261218-040000"}},
        {PastRunColumn::Ended, 1, {u"20261218-030000", u"20261218-040000", u"20261218-020000", u"20261218-020000-2"}},
    };
    for (const Case& c : cases) {
        // A view of its own for each case, because the clicks of one case would otherwise change
        // the direction and the order of ties in the next.
        PastRunsView sorted(Listed(), strings, collation);
        for (int i = 0; i < c.clicks; ++i) sorted.SortBy(c.column);
        EXPECT_EQ(Ids(sorted), c.ids) << static_cast<int>(c.column) << " x" << c.clicks;
        EXPECT_EQ(sorted.Descending(), c.clicks % 2 == 0);
    }
}

TEST_F(PastRunsTest, TheFindTextKeepsRunsWithACellHoldingItInAnyCaseAndSortingKeepsIt) {
    PastRunsView view(Listed(), strings, collation);
    // Both MERVANE\admin and MERVANE\Admin match: the text may stand anywhere in a cell and its
    // case does not count.
    view.SetFilter(u"admin");
    EXPECT_EQ(Ids(view), (std::vector<Text>{u"20261218-030000", u"20261218-020000"}));
    // Sorting works on the rows the filter left and does not bring the others back; here it only
    // turns the two round.
    view.SortBy(PastRunColumn::Start);
    EXPECT_EQ(Ids(view), (std::vector<Text>{u"20261218-020000", u"20261218-030000"}));
    view.SetFilter(u"INTERRUPTED");  // the words as shown, not the header's
    EXPECT_EQ(Ids(view), (std::vector<Text>{u"20261218-040000"}));
    // Blanks alone count as no filter, so the four runs return.
    view.SetFilter(u"  ");
    EXPECT_EQ(view.Count(), 4);
    view.SetFilter(u"nobody");
    EXPECT_EQ(view.Count(), 0);
    // A line past the end gives a null pointer from At and an empty text from Cell, so a list that
    // asks for a line just filtered away does no harm. Total still counts the runs the filter
    // hides.
    EXPECT_EQ(view.At(0), nullptr);
    EXPECT_EQ(view.Cell(0, PastRunColumn::Start), u"");
    EXPECT_EQ(view.Total(), 4);
}

TEST_F(PastRunsTest, TheWordsFollowTheLanguageAndTheSortStays) {
    PastRunsView view(Listed(), strings, collation);
    // Two clicks leave the column descending, which is the direction that has to survive the
    // change of language.
    view.SortBy(PastRunColumn::Ended);
    view.SortBy(PastRunColumn::Ended);  // descending
    // The German words sort differently from the English ones. Descending in English the order is
    // Stopped, Refused, Interrupted, Finished; in German it is Beendet, Angehalten, Abgelehnt,
    // Abgebrochen, which puts the finished run first.
    resources.libraries[0x5000] = {{IDS_PAST_STATE_FINISHED, u"Beendet"}, {IDS_PAST_STATE_STOPPED, u"Angehalten"},
                                   {IDS_PAST_STATE_REFUSED, u"Abgelehnt"},
                                   {IDS_PAST_STATE_INTERRUPTED, u"Abgebrochen"}};
    library = 0x5000;
    // Rewrite has to sort again and not just replace the words, or the rows would stay in the
    // English order.
    view.Rewrite();
    EXPECT_EQ(view.Cell(0, PastRunColumn::Ended), u"Beendet");
    EXPECT_TRUE(view.Descending());
    EXPECT_EQ(Ids(view), (std::vector<Text>{u"20261218-030000", u"20261218-020000-2", u"20261218-020000",
                                            u"20261218-040000"}));
}

TEST_F(PastRunsTest, AScheduledTasksNameFollowsTheUser) {
    ListedRun run = Listed()[1];
    run.header.task = u"Ferrowind nightly";
    EXPECT_EQ(PastRunCell(run, PastRunColumn::User, strings), u"MERVANE\\admin (Ferrowind nightly)");
    run.header.source = u"all";
    // With no value the source stands alone, without a trailing space.
    run.header.sourceValue.clear();
    EXPECT_EQ(PastRunCell(run, PastRunColumn::Source, strings), u"all");
}

RecordRow Row(Text alias, Text id, std::optional<Outcome> outcome) {
    RecordRow row;
    row.alias = std::move(alias);
    row.objectId = std::move(id);
    row.outcome = outcome;
    return row;
}

// Runs recorded through the recorder, read back as the window reads them.
class PastRunsLoadTest : public ::testing::Test {
protected:
    FakeFiles files;
    FakeRunsFolder folder;
    FakeCalendar calendar;
    FakeRunIdentity identity;
    // The recorder writes through this place and the records below read from the same files,
    // folder and identity, so a test sees what was really recorded. Both are declared after the
    // fakes because members are built in that order.
    RecordPlace place{files, folder, calendar, identity};
    RunRecords records{files, folder, identity};

    // Row c has no identifier, so it can only be matched by its alias.
    std::vector<RecordRow> Ticked() const {
        return {Row(u"a", u"ida", std::nullopt), Row(u"b", u"idb", std::nullopt), Row(u"c", u"", std::nullopt),
                Row(u"d", u"idd", std::nullopt)};
    }
    // Records the outcomes in order; none ends the run (a kill after them).
    void Record(int hour, const std::vector<Outcome>& outcomes, std::optional<RunState> end) {
        // The hour gives each run its own id and also its own process, 1000 + hour, so one run can
        // be made to look killed while the others are left alone.
        calendar.now.hour = hour;
        identity.self.id = 1000 + static_cast<uint32_t>(hour);
        identity.running.insert(identity.self.id);
        RunRecorder recorder(place, [](const Text&) {});
        recorder.Begin({.ticked = Ticked()});
        for (size_t i = 0; i < outcomes.size(); ++i) {
            // The outcomes are matched to the ticked rows by position, so a test may pass at most
            // four. Passing fewer leaves the remaining rows unreached.
            RecordRow row = Ticked()[i];
            row.outcome = outcomes[i];
            recorder.Row(row);
        }
        // A normal end goes through End. For a kill, the process is taken out of the running set
        // instead, and the listing then shows the run as interrupted.
        if (end)
            recorder.End(*end, {});
        else
            identity.running.erase(identity.self.id);  // killed: its header still says running
    }
    static std::vector<Text> Aliases(const RowsToLoad& load) {
        std::vector<Text> out;
        for (const RecordRow& r : load.rows) out.push_back(r.alias);
        return out;
    }
};

TEST_F(PastRunsLoadTest, AllRowsOrOnlyThoseNotDoneAndForAKilledRunTheRowsItNeverReached) {
    Record(2, {Outcome::Done, Outcome::Failed, Outcome::NotFound, Outcome::Done}, RunState::Finished);
    Record(3, {Outcome::Done, Outcome::Failed}, std::nullopt);
    Record(4, {Outcome::Done, Outcome::Done, Outcome::Done, Outcome::Done}, RunState::Finished);
    const std::vector<ListedRun> runs = records.List();
    ASSERT_EQ(runs.size(), 3u);
    // The listing is newest first, so the runs recorded at 2, 3 and 4 o'clock stand at 2, 1 and 0.
    // These are references into the vector, which must stay as it is while they are used.
    const ListedRun &allDone = runs[0], &killed = runs[1], &finished = runs[2];
    ASSERT_EQ(killed.shown, RunState::Interrupted);

    // For the finished run, b failed and c was not found, so those two are not done. The killed
    // run recorded only a and b; c and d are known from the ticked rows written at its start, and
    // count as not done. A run with nothing left gives a refusal and not just an empty list.
    struct Case {
        const ListedRun& run;
        bool notDone;
        std::vector<Text> aliases;
        std::optional<LoadRefusal> refusal;
    } cases[] = {
        {finished, true, {u"b", u"c"}, std::nullopt},
        {finished, false, {u"a", u"b", u"c", u"d"}, std::nullopt},
        {killed, true, {u"b", u"c", u"d"}, std::nullopt},
        {killed, false, {u"a", u"b", u"c", u"d"}, std::nullopt},
        {allDone, true, {}, LoadRefusal::NothingToLoad},
        {allDone, false, {u"a", u"b", u"c", u"d"}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.run.header.id) + (c.notDone ? " not done" : " all"));
        const RowsToLoad load = RowsOfRun(records, c.run, c.notDone);
        EXPECT_EQ(Aliases(load), c.aliases);
        EXPECT_EQ(load.refusal, c.refusal);
    }

    // A run still going is not loaded; a record that cannot be read raises.
    identity.running.insert(1003);
    // 1003 is the process of the run at 3 o'clock. The list is read again because the shown state
    // is worked out when listing; the older copy in killed still says interrupted.
    EXPECT_EQ(RowsOfRun(records, records.List()[1], true).refusal, LoadRefusal::StillRunning);
    // Only the rows' file is removed and the header stays, so the run is still known but its rows
    // cannot be read. That is an error and not a refusal.
    files.files.erase(RecordPath(folder.path, finished.header.id));
    EXPECT_THROW(RowsOfRun(records, finished, true), AppError);
}

// A log of three runs' sections; each run's copy holds its own section.
TEST(PastRunsLogSection, EachRunsSectionAloneFromItsOffsetToTheNextRunsAndNothingWhereTheLogNoLongerHoldsIt) {
    // Each section opens with this same text, and it is how the copy can tell that an offset
    // really stands at the start of a section.
    const std::string header = "\r\n***************************************************\r\nFerrowind Utility\r\n";
    const std::string first = header + "first run\r\n", second = header + "second run\r\n",
                      third = header + "third run\r\n";
    FakeFiles files;
    const Text temp = u"C:\\Temp";
    files.files[kRunLogPath] = "older lines\r\n" + first + second + third;
    // "older lines" and its line end are 13 bytes, so the first section begins at 13. The others
    // follow by the byte length of the section before.
    const int64_t at1 = 13, at2 = at1 + static_cast<int64_t>(first.size()),
                  at3 = at2 + static_cast<int64_t>(second.size());
    // The newest run comes first, as in a listing, so the offsets fall from one entry to the next.
    std::vector<ListedRun> runs(3);
    runs[0].header.id = u"20261218-040000";
    runs[0].header.logOffset = at3;
    runs[1].header.id = u"20261218-030000";
    runs[1].header.logOffset = at2;
    runs[2].header.id = u"20261218-020000";
    runs[2].header.logOffset = at1;
    FakeResourceStrings resources;
    FakeMessageBoxes boxes;
    LibraryHandle library = 0;
    StringTable strings{resources, boxes, library};
    OrdinalCollation collation;
    const PastRunsView view(runs, strings, collation);

    struct Case {
        size_t run;
        std::string section;
    } cases[] = {{2, first}, {1, second}, {0, third}};
    for (const Case& c : cases) {
        // A section stops where the next run's begins, and the view supplies that offset because
        // it knows the other runs. The newest run has none after it, so its copy goes on to the
        // end of the log.
        const std::optional<Text> path =
            CopyLogSection(files, kRunLogPath, runs[c.run], view.NextLogOffset(runs[c.run]), temp);
        // The path is dereferenced below, so the test must stop here if nothing was copied.
        ASSERT_TRUE(path);
        EXPECT_EQ(*path, u"C:\\Temp\\Ferrowind run " + runs[c.run].header.id + u".log");
        EXPECT_EQ(files.Contents(*path), c.section);
    }

    // No offset, an offset past the log's end (a log begun again since), an
    // offset inside another section's lines: nothing is copied.
    ListedRun gone = runs[0];
    // The offset at1 + 5 lies within the log but in the middle of the first section's heading, so
    // being in range is not enough: the heading has to start exactly there.
    for (const int64_t offset : {int64_t{-1}, at3 + 1000, at1 + 5}) {
        gone.header.logOffset = offset;
        // The id is changed for each offset because the file for the original id already exists
        // from the loop above, and the check for no file would find that one.
        gone.header.id = u"x" + ToDecimal(offset);
        EXPECT_FALSE(CopyLogSection(files, kRunLogPath, gone, std::nullopt, temp)) << offset;
        EXPECT_FALSE(files.Exists(u"C:\\Temp\\Ferrowind run " + gone.header.id + u".log"));
    }
    // A log that cannot be read is raised as an error, and is not mistaken for a log that no
    // longer holds the section.
    files.readError = AppError(5, u"Access is denied.");
    EXPECT_THROW(CopyLogSection(files, kRunLogPath, runs[0], std::nullopt, temp), AppError);
}

}  // namespace
}  // namespace fw
