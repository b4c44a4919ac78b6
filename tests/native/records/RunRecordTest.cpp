// The run records: the rows' file and its reader, the header's states, the
// recorder writing as a run goes (and failing without stopping it),
// retention over a fake calendar, the listing and the rows to run again.
#include <gtest/gtest.h>

#include "core/RunLog.h"
#include "fakes/FakeFiles.h"
#include "fakes/FakeRunPlace.h"
#include "records/RecordRetention.h"
#include "records/RecordRows.h"
#include "records/RunHeader.h"
#include "records/RunRecorder.h"
#include "records/RunRecords.h"

namespace fw {
namespace {

// The display name has a comma, so every row made here needs quoting in at least one field. The
// time is fixed, and tests that go through the recorder can tell it from the time the recorder
// sets.
RecordRow Row(Text alias, Text id, std::optional<Outcome> outcome, Text result = Text(),
              std::optional<int32_t> error = std::nullopt) {
    return {.alias = std::move(alias),
            .objectId = std::move(id),
            .extension = u"4101",
            .displayName = u"Smith, John",
            .outcome = outcome,
            .error = error,
            .result = std::move(result),
            .time = u"2026-12-18 02:00:03"};
}

// Every outcome, and fields a CSV must quote or carry beyond ANSI.
const std::vector<RecordRow> kRows = {
    Row(u"jsmith", u"\u00c4bc\u0001\u0002", Outcome::Done, u"Done"),
    Row(u"a,b", u"id2", Outcome::Failed, u"Failed: -2147467259 Unspecified \"error\", again", -2147467259),
    Row(u"\u0142ukasz", u"", Outcome::NotFound, u"Not found"),
    Row(u"\"quoted\"", u"id4", Outcome::Skipped, u"Not a subscriber"),
    Row(u"\u65e5\u672c", u"id5", Outcome::Stopped),
    Row(u"two\nlines", u"id6", Outcome::WhatIf, u"Would be logged out"),
    Row(u"ticked", u"id7", std::nullopt),
};

TEST(RecordRows, WrittenAndReadBackFieldForField) {
    const std::string bytes = RecordFileBytes(kRows);
    // The byte order mark is a literal of its own because a hex escape takes in as many hex digits
    // as follow: joined to "Alias", the last one would read as \xBFA.
    ASSERT_TRUE(bytes.starts_with("\xEF\xBB\xBF" "Alias,ObjectID,Extension,DisplayName,Outcome,Error,Result,Time\r\n"));
    // The match starts at the line end before the row, so it covers the whole line. A field with a
    // comma is quoted and a quote inside it is doubled, while the plain fields around it stay
    // bare.
    EXPECT_NE(bytes.find("\r\n\"a,b\",id2,4101,\"Smith, John\",Failed,-2147467259,\"Failed: -2147467259 "
                         "Unspecified \"\"error\"\", again\",2026-12-18 02:00:03\r\n"),
              std::string::npos);
    const RecordRead read = ReadRecordRows(bytes);
    // The whole list is compared, so a line break inside a quoted alias must not split a row, and
    // a row without an outcome must come back with none, not with some default.
    EXPECT_EQ(read.rows, kRows);
    EXPECT_EQ(read.unreadLines, 0u);
    EXPECT_FALSE(read.cutAtEnd);
}

TEST(RecordRows, ALineCutOffByAKillIsNotTaken) {
    std::string bytes = RecordFileBytes({kRows[0], kRows[1]});
    // Five bytes of a line and no line end, as a process killed in the middle of a write would
    // leave it. The whole rows before it are kept; the fragment counts as one unread line and also
    // sets the mark for a cut end, so a reader can tell it from damage elsewhere.
    bytes += ToUtf8(RecordLine(kRows[2])).substr(0, 5);  // the write that never ended
    const RecordRead read = ReadRecordRows(bytes);
    EXPECT_EQ(read.rows, (std::vector<RecordRow>{kRows[0], kRows[1]}));
    EXPECT_TRUE(read.cutAtEnd);
    EXPECT_EQ(read.unreadLines, 1u);
}

TEST(RecordRows, ColumnsAreFoundByNameAsASpreadsheetMayHaveMovedThem) {
    // The heading is matched in any letter case and in any order, and the unknown column is passed
    // over. The empty line is not counted, but "broken" is: it has one field, and the alias is the
    // second.
    const RecordRead read =
        ReadRecordRows("Outcome,alias,Extra\r\nFailed,jsmith,x\r\nDone,\"a,b\",y\r\n\r\nbroken\r\n");
    ASSERT_EQ(read.rows.size(), 2u);
    EXPECT_EQ(read.rows[0].alias, u"jsmith");
    EXPECT_EQ(read.rows[0].outcome, Outcome::Failed);
    EXPECT_EQ(read.rows[1].alias, u"a,b");
    EXPECT_EQ(read.unreadLines, 1u) << "a line without an alias field names no subscriber";
    // Without an alias column no row could name its subscriber, so the file as a whole is refused.
    // An empty file has no heading and is refused in the same way.
    EXPECT_THROW(ReadRecordRows("Name,Outcome\r\njsmith,Done\r\n"), AppError);
    EXPECT_THROW(ReadRecordRows(""), AppError);
}

RunHeader SampleHeader(RunState state) {
    RunHeader h;
    h.id = u"20261218-020000";
    h.version = u"3.0.19";
    // The backslash and the letter beyond ANSI, and the quotes in the command line below, have to
    // be escaped in the JSON and come back unchanged.
    h.user = u"MERVANE\\\u0142ukasz";
    h.machine = u"VMSERVER";
    h.program = RunProgram::Console;
    h.commandLine = u"logout --cos \"Staff\" --lamps-off";
    h.task = u"Ferrowind nightly";
    h.action = RunAction::Logout;
    h.source = u"cos";
    h.sourceValue = u"Staff";
    h.lampsOff = true;
    h.start = {2026, 12, 18, 2, 0, 0, -300};
    // A running header has no end, so reading it back must give an empty value and not a zero
    // date.
    if (state != RunState::Running) h.end = CalendarTime{2026, 12, 18, 2, 41, 7, -300};
    h.ticked = 26000;
    // The counts add up to the ticked number: 25,990 + 4 + 3 + 2 + 1 = 26,000.
    h.counts = {25990, 4, 3, 2, 1};
    h.state = state;
    h.refusal = state == RunState::Refused ? u"The log could not be opened." : u"";
    // The product is 5,033,164,800, more than 32 bits can hold. The LL keeps the multiplication in
    // 64 bits, and the round trip shows that the JSON does too.
    h.logOffset = 16777216LL * 300;
    h.process = {4242, 133000000000000000};
    return h;
}

TEST(ZoneOffsetCache, TheZoneIsReadOnceAMinuteAndAChangeIsFollowedTheNextMinute) {
    ZoneOffsetCache cache;
    // The counter shows when the zone is really asked, which the returned offset alone could not,
    // since a kept value and a fresh one may be equal.
    int reads = 0, zone = 60;
    auto read = [&] {
        ++reads;
        return zone;
    };
    EXPECT_EQ(cache.OffsetAt(1000, read), 60);
    EXPECT_EQ(cache.OffsetAt(1000, read), 60);
    EXPECT_EQ(reads, 1);  // rows within one minute ask the zone once
    zone = 120;           // the clocks go forward
    // The zone has changed, but the minute has not, so the kept 60 is still given. A change can
    // thus be missed until the minute number moves on.
    EXPECT_EQ(cache.OffsetAt(1000, read), 60);
    EXPECT_EQ(cache.OffsetAt(1001, read), 120);
    EXPECT_EQ(reads, 2);
    // A clock set back reads the zone again too.
    zone = 0;
    // 990 comes before the last minute asked, 1001. The cache must therefore compare for a
    // different minute and not for a later one, or it would go on giving 120.
    EXPECT_EQ(cache.OffsetAt(990, read), 0);
    EXPECT_EQ(reads, 3);
}

TEST(RunHeader, EveryStateReadsBackAsWritten) {
    // Interrupted is not in this list because it is not a state a run writes; it is worked out
    // when a record is shown.
    for (RunState state : {RunState::Running, RunState::Finished, RunState::Stopped, RunState::Refused}) {
        SCOPED_TRACE(ToUtf8(StateWord(state)));
        const RunHeader h = SampleHeader(state);
        const std::string json = HeaderJson(h);
        EXPECT_NE(json.find("\"state\": \"" + ToUtf8(StateWord(state)) + "\""), std::string::npos);
        // The offset is held in minutes, so -300 is written as -05:00.
        EXPECT_NE(json.find("\"start\": \"2026-12-18T02:00:00-05:00\""), std::string::npos);
        EXPECT_EQ(ReadHeaderJson(json), h);
    }
}

TEST(RunHeader, ARunningRecordWhoseProcessIsGoneShowsAsInterrupted) {
    struct Case {
        RunState written;
        bool processRunning;
        RunState shown;
    };
    // The process matters only for a record that says running. The refused case has its process
    // still alive and stays refused, as a program may go on after its run has ended.
    const Case cases[] = {
        {RunState::Running, true, RunState::Running},       {RunState::Running, false, RunState::Interrupted},
        {RunState::Finished, false, RunState::Finished},    {RunState::Stopped, false, RunState::Stopped},
        {RunState::Refused, true, RunState::Refused},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShownState(SampleHeader(c.written), c.processRunning), c.shown) << ToUtf8(StateWord(c.written));
}

TEST(RunHeader, TextThatIsNoHeaderIsRefusedWithAnError) {
    // The list goes from no JSON at all, through JSON that is not an object, to an object with a
    // field of the wrong type and one that lacks the other fields.
    for (const char* bad : {"", "{", "[]", "{\"id\": 3}", "{\"id\": \"x\"}"}) EXPECT_THROW(ReadHeaderJson(bad), AppError) << bad;
    std::string json = HeaderJson(SampleHeader(RunState::Finished));
    // The rest of the header is valid, so the unknown state word alone must cause the refusal; it
    // is not read as some default state.
    json.replace(json.find("finished"), 8, "hovering");
    EXPECT_THROW(ReadHeaderJson(json), AppError);
}

// A recorder over in-memory files, with the log already holding text.
class RecorderTest : public ::testing::Test {
protected:
    FakeFiles files;
    FakeRunsFolder folder;
    FakeCalendar calendar;
    FakeRunIdentity identity;
    // Collects what the recorder reports through its callback, so tests can check both the words
    // and how often they are told.
    std::vector<Text> problems;
    RecordPlace place{files, folder, calendar, identity};

    // The log has 1,234 bytes before a run starts, so the offset a header notes can be checked
    // against a number other than zero.
    void SetUp() override { files.files[kRunLogPath] = std::string(1234, 'x'); }

    Text Dir(const Text& name) const { return folder.path + u"\\" + name; }
    RunStart Start(std::vector<RecordRow> ticked) {
        return {.program = RunProgram::Window,
                .action = RunAction::Resync,
                .source = u"cos",
                .sourceValue = u"Staff",
                .ticked = std::move(ticked)};
    }
    // Held by pointer so that a test can destroy a recorder in the middle of a run, which stands
    // for a process that ends without calling End.
    std::unique_ptr<RunRecorder> Recorder() {
        return std::make_unique<RunRecorder>(place, [this](const Text& t) { problems.push_back(t); });
    }
    std::vector<RecordRow> Ticked() const {
        return {Row(u"a", u"ida", std::nullopt), Row(u"b", u"idb", std::nullopt), Row(u"c", u"", std::nullopt)};
    }
};

TEST_F(RecorderTest, EachRowIsInTheFileTheMomentTheRunReportsIt) {
    auto recorder = Recorder();
    recorder->Begin(Start(Ticked()));
    const Text id = recorder->Id();
    EXPECT_EQ(id, u"20261218-020000");
    // The header is in its file as soon as Begin returns. A run killed at any later moment
    // therefore leaves a record that can be listed.
    const RunHeader running = ReadHeaderJson(files.Contents(HeaderPath(folder.path, id)));
    EXPECT_EQ(running.state, RunState::Running);
    EXPECT_EQ(running.logOffset, 1234);
    EXPECT_EQ(running.user, u"MERVANE\\admin");
    EXPECT_EQ(running.ticked, 3);
    EXPECT_TRUE(files.IsOpen(1)) << "the record stays open for appending, as the log does";

    recorder->Row(Row(u"a", u"ida", Outcome::Done, u"Done"));
    RecordRead read = ReadRecordRows(files.Contents(RecordPath(folder.path, id)));
    ASSERT_EQ(read.rows.size(), 1u);
    EXPECT_EQ(read.rows[0].outcome, Outcome::Done);
    // The row was handed over with 02:00:03, but the file has the calendar's 02:00:00: the
    // recorder sets the time itself when it writes the row.
    EXPECT_EQ(read.rows[0].time, u"2026-12-18 02:00:00");

    recorder->Row(Row(u"b", u"idb", Outcome::Failed, u"Failed: 5", 5));
    // Row c was ticked but not reported before the stop. End finds it by comparing the ticked rows
    // with those recorded and writes it as stopped, which makes three rows.
    recorder->End(RunState::Stopped, {1, 1, 0, 0, 1});
    read = ReadRecordRows(files.Contents(RecordPath(folder.path, id)));
    ASSERT_EQ(read.rows.size(), 3u);
    EXPECT_EQ(read.rows[2].alias, u"c");
    EXPECT_EQ(read.rows[2].outcome, Outcome::Stopped) << "the row the stop left is named too";
    const RunHeader ended = ReadHeaderJson(files.Contents(HeaderPath(folder.path, id)));
    EXPECT_EQ(ended.state, RunState::Stopped);
    EXPECT_EQ(ended.counts, (RunCounts{1, 1, 0, 0, 1}));
    EXPECT_TRUE(ended.end.has_value());
    // The ticked rows are kept beside the record while it may lack some of them. After a full end
    // they add nothing, so the file is removed.
    EXPECT_FALSE(files.Exists(TickedRowsPath(folder.path, id))) << "the record names every row now";
    EXPECT_FALSE(files.IsOpen(1));
    EXPECT_TRUE(problems.empty());
}

TEST_F(RecorderTest, ASecondRunInTheSameSecondGetsAnIdOfItsOwn) {
    auto first = Recorder();
    first->Begin(Start(Ticked()));
    first->End(RunState::Finished, {});
    auto second = Recorder();
    second->Begin(Start(Ticked()));
    // The clock has not moved and the first run's files are still there, so the id for that second
    // is taken and a number is added to it.
    EXPECT_EQ(second->Id(), u"20261218-020000-2");
}

TEST_F(RecorderTest, ARecordThatCannotBeWrittenIsToldOnceAndTheRunGoesOn) {
    {
        // Here not even the folder can be made ready, so Begin itself fails. Row and End may still
        // be called as usual; they do nothing more and tell nothing more.
        folder.prepareError = AppError(kErrAccessDenied, u"Access is denied.");
        auto recorder = Recorder();
        recorder->Begin(Start(Ticked()));
        recorder->Row(Row(u"a", u"ida", Outcome::Done));
        recorder->End(RunState::Finished, {});
        EXPECT_EQ(problems, std::vector<Text>{u"Access is denied."});
        EXPECT_TRUE(recorder->Failed());
    }
    problems.clear();
    folder.prepareError.reset();
    auto recorder = Recorder();
    recorder->Begin(Start(Ticked()));
    // Set after Begin, so the files exist and it is the first row that cannot be written. The
    // second row must not report the same problem again.
    files.writeError = AppError(kErrDiskFull, u"There is not enough space on the disk.");
    recorder->Row(Row(u"a", u"ida", Outcome::Done));
    recorder->Row(Row(u"b", u"idb", Outcome::Done));
    // Writing works again before End, so the header can still get its final state although rows
    // are lacking from the record.
    files.writeError.reset();
    recorder->End(RunState::Finished, {2, 0, 0, 0, 0});
    EXPECT_EQ(problems, std::vector<Text>{u"There is not enough space on the disk."});
    // A failure must not leave a file open, as the recorder may live on for some time after it.
    EXPECT_EQ(files.OpenCount(), 0u);
    // What it could write stays, with the ticked rows that say what it may lack.
    EXPECT_TRUE(files.Exists(TickedRowsPath(folder.path, recorder->Id())));
    EXPECT_EQ(ReadHeaderJson(files.Contents(HeaderPath(folder.path, recorder->Id()))).state, RunState::Finished);
}

TEST_F(RecorderTest, RecordsOlderThanTheKeptDaysGoWhenARunStartsAndNothingElseDoes) {
    // Counted back from 31 March 2026, 31 December 2025 is 31 + 28 + 31 = 90 days ago and stays,
    // while 30 December is 91 days ago and goes. The age is taken from the date in the name, since
    // the contents here are no real records.
    calendar.now = {2026, 3, 31, 9, 0, 0, 0};
    const std::vector<Text> old = {u"20251230-235959.csv", u"20251230-235959.json", u"20251001-010101-2.ticked.csv"};
    // The last three names are not those of a record: one has another ending, one has no id, and
    // one has a date without a time. They stay whatever their age.
    const std::vector<Text> kept = {u"20251231-000000.csv", u"20251231-000000.json",  // 90 days: kept
                                    u"20251231-235959.txt", u"notes.csv", u"20251231.csv"};
    for (const Text& name : old) files.files[Dir(name)] = "x";
    for (const Text& name : kept) files.files[Dir(name)] = "x";
    EXPECT_EQ(DaysFromCivil(2026, 3, 31) - DaysFromCivil(2025, 12, 31), 90);
    EXPECT_EQ(DaysFromCivil(1970, 1, 1), 0);
    EXPECT_EQ(DaysFromCivil(2000, 3, 1) - DaysFromCivil(2000, 2, 28), 2);  // a leap day

    // Begin does the clearing, so starting a run is enough here and no row or end is needed.
    Recorder()->Begin(Start(Ticked()));
    for (const Text& name : old) EXPECT_FALSE(files.Exists(Dir(name))) << ToUtf8(name);
    for (const Text& name : kept) EXPECT_TRUE(files.Exists(Dir(name))) << ToUtf8(name);
    EXPECT_TRUE(files.Exists(kRunLogPath));
}

TEST(RecordRetention, FileNamesTheRecordsDoNotGiveAreNeverTheirs) {
    EXPECT_EQ(RunIdOfFileName(u"20261218-020000.csv"), u"20261218-020000");
    EXPECT_EQ(RunIdOfFileName(u"20261218-020000-12.JSON"), u"20261218-020000-12");
    // The longer ending has to be taken off whole; removing just ".csv" would leave
    // "20261218-020000.ticked", which is no id.
    EXPECT_EQ(RunIdOfFileName(u"20261218-020000.ticked.csv"), u"20261218-020000");
    // Each name misses the pattern in one place: a digit short, a letter among the digits, a
    // hyphen with no number after it, a foreign ending, something before the id, or no id at all.
    // Giving nothing for them is what keeps retention from deleting files that belong to others.
    for (const char16_t* name : {u"20261218-02000.csv", u"2026121x-020000.csv", u"20261218-020000-.csv",
                                 u"20261218-020000.log", u"x20261218-020000.csv", u".csv"})
        EXPECT_EQ(RunIdOfFileName(name), std::nullopt) << ToUtf8(name);
}

TEST_F(RecorderTest, TheListingIsNewestFirstAndAKilledRunShowsAsInterrupted) {
    auto first = Recorder();
    first->Begin(Start(Ticked()));
    first->End(RunState::Finished, {3, 0, 0, 0, 0});
    calendar.now.hour = 3;
    // This process is not put among the running ones, so its record, which still says running, is
    // shown as interrupted.
    identity.self.id = 777;  // the killed process
    auto killed = Recorder();
    killed->Begin(Start(Ticked()));
    killed->Row(Row(u"a", u"ida", Outcome::Done));
    killed->Row(Row(u"b", u"idb", Outcome::Failed));
    killed.reset();  // its process ends without End
    // A header that cannot be parsed is left out of the list and counted, so one damaged file does
    // not hide the other runs.
    files.files[Dir(u"20261217-010000.json")] = "{ broken";

    RunRecords records(files, folder, identity);
    size_t unreadable = 0;
    const std::vector<ListedRun> runs = records.List(&unreadable);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(unreadable, 1u);
    EXPECT_EQ(runs[0].header.id, u"20261218-030000");
    EXPECT_EQ(runs[0].shown, RunState::Interrupted);
    EXPECT_EQ(runs[1].shown, RunState::Finished);
    // The word for the newest run is taken in any letter case; otherwise the text must be a run's
    // id, and an id with no record gives nothing.
    EXPECT_EQ(records.Find(u"LAST")->header.id, u"20261218-030000");
    EXPECT_EQ(records.Find(u"20261218-020000")->header.id, u"20261218-020000");
    EXPECT_FALSE(records.Find(u"20261218-040000"));
    const Text listing = RunListingText(runs);
    // The end is empty and the counts are zero although two rows were recorded, because the header
    // gets both when the run ends, and this one did not. The state column has the shown state, not
    // the written one.
    EXPECT_TRUE(listing.starts_with(u"Id,Start,End,Action,Source,Value,User,Machine,Program,LampsOff,Done,Failed,"
                                    u"NotFound,NotSubscriber,NotReached,State\r\n20261218-030000,2026-12-18 03:00:00,,"
                                    u"resync,cos,Staff,MERVANE\\admin,VMSERVER,window,No,0,0,0,0,0,interrupted\r\n"))
        << ToUtf8(listing);

    // The interrupted run's rows to act on again: what it did not finish and what it never reached.
    const RunRecords::Rows rows = records.Read(runs[0]);
    EXPECT_EQ(rows.recorded.rows.size(), 2u);
    // The record holds a and b; c is known only from the ticked rows, which are still there
    // because the run did not reach its end.
    ASSERT_EQ(rows.tickedNotRecorded.size(), 1u);
    EXPECT_EQ(rows.tickedNotRecorded[0].alias, u"c");
    std::vector<Text> again;
    for (const RecordRow& r : RowsToRunAgain(rows.recorded.rows, rows.tickedNotRecorded, true)) again.push_back(r.alias);
    // Row a is done and left out; b failed and c was not reached. With the flag off below, the
    // done row is included as well.
    EXPECT_EQ(again, (std::vector<Text>{u"b", u"c"}));
    EXPECT_EQ(RowsToRunAgain(rows.recorded.rows, rows.tickedNotRecorded, false).size(), 3u);
}

TEST(RunRecords, RowsToRunAgainTakeEachSubscriberOnceByIdentifierElseAlias) {
    // Two lines share the identifier idb under different aliases, and c has no identifier, so both
    // ways of matching a subscriber are used.
    const std::vector<RecordRow> recorded = {
        Row(u"a", u"ida", Outcome::Done),      Row(u"b", u"idb", Outcome::Failed), Row(u"c", u"", Outcome::NotFound),
        Row(u"d", u"idd", Outcome::Skipped),   Row(u"e", u"ide", Outcome::Stopped),
        Row(u"B-renamed", u"idb", Outcome::Done),  // the same subscriber's last line counts
    };
    // a is found in the record by its identifier. C has none and is found by its alias, where
    // letter case does not count. That leaves f as the one row not recorded.
    const std::vector<RecordRow> ticked = {Row(u"a", u"ida", std::nullopt), Row(u"C", u"", std::nullopt),
                                           Row(u"f", u"idf", std::nullopt)};
    const std::vector<RecordRow> missing = TickedNotRecorded(ticked, recorded);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].alias, u"f");
    auto aliases = [](const std::vector<RecordRow>& rows) {
        std::vector<Text> out;
        for (const RecordRow& r : rows) out.push_back(r.alias);
        return out;
    };
    // b is absent although its first line says failed, because its last line says done. Skipped
    // and stopped rows count as not done, and the ticked row that was not recorded comes last.
    EXPECT_EQ(aliases(RowsToRunAgain(recorded, missing, true)), (std::vector<Text>{u"c", u"d", u"e", u"f"}));
    // A subscriber with two lines keeps the place of the first and the content of the last, so
    // B-renamed stands second, where b was.
    EXPECT_EQ(aliases(RowsToRunAgain(recorded, missing, false)),
              (std::vector<Text>{u"a", u"B-renamed", u"c", u"d", u"e", u"f"}));
}

}  // namespace
}  // namespace fw
