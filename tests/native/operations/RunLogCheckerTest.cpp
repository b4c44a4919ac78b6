// The soak's log checker shown to refuse: small runs written by hand, each
// accepted whole, then broken one way at a time (a line missing, an extra
// call, a wrong alias, a wrong Set value, a wrong count, a skip the fixture
// does not allow, a call whose subscriber went away not made again) and
// refused every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "common/RunLogChecker.h"

namespace fw::testing {
namespace {

using test_support::CheckedRow;
using test_support::CheckedRun;
using test_support::RunLogChecker;

// A finished run as the checker is given it.
struct WrittenRun {
    CheckedRun kind;
    // The log split at its line ends, which is why the finished runs below close with an empty
    // string.
    std::vector<std::string> lines;
    // One JSON object per call, in the order the calls were made; a call that failed stands here
    // too, with its number as the outcome.
    std::vector<std::string> journal;
    std::vector<CheckedRow> rows;
    // The count the run's summary gave. It has to agree with the "(error)" lines, so a case below
    // that adds or drops such a line moves this number with it unless the count itself is what it
    // breaks.
    int64_t errors;
};

// Builds one journal line by splicing text into JSON. The args and outcome go in raw, so a string
// outcome must bring its own quotes: the default gives "outcome":"ok", while "-2147467259" gives a
// bare number.
std::string Call(const std::string& call, const std::string& alias, const std::string& args = "[]",
                 const std::string& outcome = "\"ok\"") {
    return R"({"t":1,"n":1,"call":")" + call + R"(","alias":")" + alias + R"(","args":)" + args +
           R"(,"vt":[],"outcome":)" + outcome + "}";
}
// Every journal here opens with these two calls, which belong to no row and so carry a null alias.
// The rows' own calls therefore start at index 2.
const std::string kSession = R"({"t":1,"n":1,"call":"DirectoryManager.CreatePelmSession","alias":null,"args":[],"vt":[],"outcome":"ok"})";
const std::string kComponent = R"({"t":1,"n":2,"call":"ServerControl.GetComponent","alias":null,"args":["Notifier"],"vt":["VT_BSTR"],"outcome":"ok"})";

// Both skip lines begin with "(error)" and so add one each to the run's count, though no call on
// the notifier goes with them.
const std::string kNoObject = "(error) No object returned from search for this object.  Skipping user and moving on.";
const std::string kNotSubscriber = "(error) Object returned is not a subscriber.  Skipping user and moving on...";
const std::string kLoggedOut = "          Logged user out of the notifier table.";

// Three rows: jsmith healthy, ghost not in the directory, robot no subscriber;
// adoe unticked.
std::vector<CheckedRow> Rows() {
    // The first value is the tick. Of the last two, the fourth lets a row be skipped as not in the
    // directory and the fifth as no subscriber. jsmith and adoe leave both out, so a skip of
    // jsmith is refused.
    return {{true, "jsmith and ObjectID=0A0B", {"jsmith"}},
            {false, "adoe and ObjectID=0C0D", {"adoe"}},
            {true, "ghost and ObjectID=0E0F", {"ghost"}, true, false},
            {true, "robot and ObjectID=1011", {"robot"}, false, true}};
}

WrittenRun Logout() {
    return {CheckedRun::Logout,
            {"Starting log out process at:12/14/2003 11:24:05 AM",
             "     Attempting to log out user with alias=jsmith and ObjectID=0A0B", kLoggedOut,
             "     Attempting to log out user with alias=ghost and ObjectID=0E0F", kNoObject,
             "     Attempting to log out user with alias=robot and ObjectID=1011", kNotSubscriber, "",
             "User logout process complete at:12/14/2003 11:24:06 AM", ""},
            {kSession, kComponent, Call("NotifierService.Logout", "jsmith", R"([{"object":"Subscriber","ref":"jsmith"}])")},
            Rows(),
            2};
}

// jsmith's lamp turned off first; ghost and robot skipped as above.
WrittenRun LogoutForcingLamps() {
    // Rows and error count are kept from the plain logout: forcing the lamp adds three log lines,
    // none of them an error, so the count stays 2.
    WrittenRun run = Logout();
    run.kind = CheckedRun::LogoutForcingLamps;
    run.lines = {"Starting log out process at:12/14/2003 11:24:05 AM",
                 "     Attempting to log out user with alias=jsmith and ObjectID=0A0B",
                 "          Attempting to turn off lamp for this user.",
                 "          attempting to queue MWI off request for this user using MWI string=4200",
                 "          MWI off request queued.",
                 kLoggedOut,
                 "     Attempting to log out user with alias=ghost and ObjectID=0E0F",
                 kNoObject,
                 "     Attempting to log out user with alias=robot and ObjectID=1011",
                 kNotSubscriber,
                 "",
                 "User logout process complete at:12/14/2003 11:24:06 AM",
                 ""};
    // Entries 2 to 10 are the nine calls that turn the lamp off, beginning with a logout of their
    // own that writes no log line. Entry 11 is the run's logout, the one kLoggedOut stands for. A
    // Set's args are the tag and then the value, so the first tag gets 0 and later 2, and the
    // other tag gets 1 in between.
    run.journal = {kSession,
                   kComponent,
                   Call("NotifierService.Logout", "jsmith"),
                   Call("MessageWaitingDevice.Set", "jsmith", "[1649934339,0]"),
                   Call("MessageWaitingDevice.Set", "jsmith", "[1649672203,1]"),
                   Call("MessageWaitingDevice.Commit", "jsmith", "[null]"),
                   Call("Subscriber.Refresh", "jsmith", "[null]"),
                   Call("NotifierService.Resync", "jsmith"),
                   Call("MessageWaitingDevice.Set", "jsmith", "[1649934339,2]"),
                   Call("MessageWaitingDevice.Commit", "jsmith", "[null]"),
                   Call("Subscriber.Refresh", "jsmith", "[null]"),
                   Call("NotifierService.Logout", "jsmith")};
    return run;
}

// jsmith resynced, its second call failing and written: no success line.
WrittenRun Resync() {
    // A resync makes two calls per subscriber. The failure's line must carry the number in the
    // journal, -2147467259, and it brings the count to 3 with the two skips. Unlike the logout, no
    // blank line stands before the completion line, so completion is the last entry but one.
    return {CheckedRun::Resync,
            {"Starting resync process at:12/14/2003 11:24:05 AM",
             "     Attempting to resync user with alias=jsmith and ObjectID=0A0B",
             "(error) In log out users routine.  Error number=-2147467259 Description=busy",
             "     Attempting to resync user with alias=ghost and ObjectID=0E0F", kNoObject,
             "     Attempting to resync user with alias=robot and ObjectID=1011", kNotSubscriber,
             "User resync process complete at:12/14/2003 11:24:06 AM", ""},
            {kSession, kComponent, Call("NotifierService.Resync", "jsmith"),
             Call("NotifierService.Resync", "jsmith", "[]", "-2147467259")},
            Rows(),
            3};
}

// An empty result means the run was accepted; other text is the checker's complaint. The run comes
// by value and a new checker is built for each call, so nothing carries over from one check to the
// next.
std::string Checked(WrittenRun run) {
    RunLogChecker checker(run.kind, run.lines, run.journal);
    return checker.Check(run.rows, run.errors);
}

// Removes the first line equal to the text. The ASSERT leaves only this helper when the text is
// absent, so the caller has to look for the fatal failure itself.
void Erase(std::vector<std::string>& v, const std::string& text) {
    const auto at = std::find(v.begin(), v.end(), text);
    ASSERT_NE(at, v.end()) << text;
    v.erase(at);
}
void Replace(std::vector<std::string>& v, size_t at, const std::string& text) {
    ASSERT_LT(at, v.size());
    v[at] = text;
}

TEST(RunLogChecker, AcceptsHealthyRunsWithTheSkipsTheFixtureAllows) {
    const struct {
        const char* name;
        WrittenRun run;
    } cases[] = {
        {"logout", Logout()},
        {"logout forcing lamps", LogoutForcingLamps()},
        {"resync with a written failure", Resync()},
    };
    for (const auto& c : cases) EXPECT_EQ(Checked(c.run), "") << c.name;

    // A logout whose subscriber went away ("object not found"), made once
    // more on what the alias found; one whose alias then found none; and
    // one that failed aloud.
    WrittenRun retried = Logout();
    // The log stays as it was: the first call's failure is made good by the second, so the success
    // line stands and the count remains 2.
    retried.journal.back() = Call("NotifierService.Logout", "jsmith", "[]", "-2147213300");
    retried.journal.push_back(Call("NotifierService.Logout", "jsmith"));
    EXPECT_EQ(Checked(retried), "");
    WrittenRun gone = Logout();
    // Here no second call follows, because the alias led to no object. The skip line takes the
    // place of the success line, and the count rises from 2 to 3.
    gone.journal.back() = Call("NotifierService.Logout", "jsmith", "[]", "-2147213300");
    Replace(gone.lines, 2, kNoObject);
    gone.errors = 3;
    EXPECT_EQ(Checked(gone), "");
    WrittenRun aloud = Logout();
    // Any other number is not tried again: one failed call, one error line with the same number,
    // and a count of 3.
    aloud.journal.back() = Call("NotifierService.Logout", "jsmith", "[]", "-2147467259");
    Replace(aloud.lines, 2, "(error) In log out users routine.  Error number=-2147467259 Description=busy");
    aloud.errors = 3;
    EXPECT_EQ(Checked(aloud), "");
}

TEST(RunLogChecker, RefusesEveryBrokenRun) {
    const struct {
        const char* name;
        // A function and not a finished run, so that each case breaks a fresh copy.
        WrittenRun (*base)();
        std::function<void(WrittenRun&)> breakIt;
    } cases[] = {
        {"a row's line missing", Logout, [](WrittenRun& r) { Erase(r.lines, kLoggedOut); }},
        {"the start line missing", Logout, [](WrittenRun& r) { r.lines.erase(r.lines.begin()); }},
        {"the completion line missing", Resync, [](WrittenRun& r) { r.lines.erase(r.lines.end() - 2); }},
        {"a line after the completion", Logout, [](WrittenRun& r) { r.lines.push_back(kLoggedOut); }},
        {"an unticked row run", Logout,
         [](WrittenRun& r) {
             // Two lines go in between jsmith's and ghost's, and the matching call goes at the
             // journal's end. Log, journal and count agree with one another, so what is wrong is
             // that adoe's row has no tick.
             r.lines.insert(r.lines.begin() + 3,
                            {"     Attempting to log out user with alias=adoe and ObjectID=0C0D", kLoggedOut});
             r.journal.push_back(Call("NotifierService.Logout", "adoe"));
         }},
        {"an extra call", Logout, [](WrittenRun& r) { r.journal.push_back(Call("NotifierService.Logout", "jsmith")); }},
        {"an extra resync", Resync, [](WrittenRun& r) { r.journal.push_back(Call("NotifierService.Resync", "jsmith")); }},
        {"a call missing", Resync, [](WrittenRun& r) { r.journal.pop_back(); }},
        {"a call of another member", Logout,
         [](WrittenRun& r) { r.journal.back() = Call("NotifierService.Resync", "jsmith"); }},
        {"a wrong alias", Logout, [](WrittenRun& r) { r.journal.back() = Call("NotifierService.Logout", "adoe"); }},
        {"a wrong alias in the lamp's calls", LogoutForcingLamps,
         [](WrittenRun& r) { r.journal[5] = Call("MessageWaitingDevice.Commit", "adoe", "[null]"); }},
        {"a wrong Set value", LogoutForcingLamps,
         [](WrittenRun& r) { r.journal[3] = Call("MessageWaitingDevice.Set", "jsmith", "[1649934339,1]"); }},
        {"a wrong Set tag", LogoutForcingLamps,
         [](WrittenRun& r) { r.journal[4] = Call("MessageWaitingDevice.Set", "jsmith", "[1649934339,1]"); }},
        {"the lamp's Sets swapped", LogoutForcingLamps, [](WrittenRun& r) { std::swap(r.journal[3], r.journal[4]); }},
        {"the queued line missing", LogoutForcingLamps,
         [](WrittenRun& r) { Erase(r.lines, "          MWI off request queued."); }},
        {"a summary count too low", Logout, [](WrittenRun& r) { r.errors = 1; }},
        {"a summary count too high", Resync, [](WrittenRun& r) { r.errors = 4; }},
        {"a failure's line with another number", Resync,
         [](WrittenRun& r) {
             // The line and the count are still there; the number is what disagrees with the
             // journal's -2147467259.
             Replace(r.lines, 2, "(error) In log out users routine.  Error number=-2147024809 Description=busy");
         }},
        {"a failure without its line", Resync,
         [](WrittenRun& r) {
             r.lines.erase(r.lines.begin() + 2);
             // Lowered from 3 to match the two error lines left, so the count does not give the
             // missing line away.
             r.errors = 2;
         }},
        {"a success line after a failed resync", Resync,
         [](WrittenRun& r) { r.lines.insert(r.lines.begin() + 3, "         Resynced user OK."); }},
        {"a success line after a failed logout", Logout,
         [](WrittenRun& r) {
             r.journal.back() = Call("NotifierService.Logout", "jsmith", "[]", "-2147467259");
             // The error line goes in before kLoggedOut, which stays. The count of 3 fits the
             // error lines, leaving the success line after the failed call as the contradiction.
             r.lines.insert(r.lines.begin() + 2,
                            "(error) In log out users routine.  Error number=-2147467259 Description=busy");
             r.errors = 3;
         }},
        {"a call whose subscriber went away not made again", Logout,
         [](WrittenRun& r) { r.journal.back() = Call("NotifierService.Logout", "jsmith", "[]", "-2147213300"); }},
        {"a success line after a retry that found no object", Logout,
         [](WrittenRun& r) {
             r.journal.back() = Call("NotifierService.Logout", "jsmith", "[]", "-2147213300");
             // The same shape as above, with the skip line in place of the error line: the row
             // says both that no object was found and that the user was logged out.
             r.lines.insert(r.lines.begin() + 2, kNoObject);
             r.errors = 3;
         }},
        {"a healthy subscriber skipped as not found", Logout,
         [](WrittenRun& r) {
             // Line, call and count together look just like ghost's proper skip. The refusal has
             // to come from jsmith's row, which does not allow it.
             Replace(r.lines, 2, kNoObject);
             r.journal.pop_back();
             r.errors = 3;
         }},
        {"a healthy subscriber skipped as no subscriber", Resync,
         [](WrittenRun& r) {
             Replace(r.lines, 2, kNotSubscriber);
             // Keeps the two opening calls and drops both resyncs. The count stays 3, since one
             // "(error)" line replaced another.
             r.journal.resize(2);
         }},
        {"a healthy subscriber skipped after a written failure", Logout,
         [](WrittenRun& r) {
             // An error line followed by a skip, with no call in the journal to account for
             // either. The count is 4: these two and the skips of ghost and robot.
             Replace(r.lines, 2, "(error) In log out users routine.  Error number=-2147467259 Description=busy");
             r.lines.insert(r.lines.begin() + 3, kNoObject);
             r.journal.pop_back();
             r.errors = 4;
         }},
        {"a missing subscriber skipped as no subscriber", Logout, [](WrittenRun& r) { Replace(r.lines, 4, kNotSubscriber); }},
        {"no subscriber skipped as not found", Logout, [](WrittenRun& r) { Replace(r.lines, 6, kNoObject); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WrittenRun run = c.base();
        // Shows that the base run is accepted, so a refusal further down can come only from the
        // change made to it.
        ASSERT_EQ(Checked(run), "") << "the unbroken run";
        c.breakIt(run);
        // A failed ASSERT in Erase or Replace returns from the helper alone. Without this line the
        // case would go on to judge a run that was not broken as meant.
        if (::testing::Test::HasFatalFailure()) continue;
        // Any complaint will do; its wording is not compared.
        EXPECT_NE(Checked(run), "");
    }
}

}  // namespace
}  // namespace fw::testing
