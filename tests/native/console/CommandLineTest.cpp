// The console program's arguments, as a table of command lines: what each
// one parses to, or the refusal it gets.
#include "console/CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

namespace fw::console {
namespace {

// Hands literal argument lists to ParseArguments and checks the variant that comes back: an
// Arguments whose fields match the row, or an ArgumentError whose message begins with the row's
// text. One table covers help, version, list, logout and resync, the other the runs commands and
// --from-run. In both, the row's refusal text decides which way it goes: when it is not empty the
// parser must refuse, and the row's other expectations are not looked at. Each row gets its own
// call and shares nothing with its neighbours, so rows can be added or moved freely. Line names
// the row in a failure message.
struct Case {
    // The words as typed after the program's own name, one element a word. An empty list is the
    // bare program and has its own refusal row.
    std::vector<Text> args;
    // Expected when accepted.
    Command command = Command::Help;
    // A row that leaves this out still asserts All: the accepted row "logout --all --in-flight 1"
    // relies on the default. Help and Version rows are not compared on it.
    SelectionSource source = SelectionSource::All;
    // name holds the value of --list, --cos and --switch, low and high the two halves of a range,
    // csv the file path. An accepted row with a source compares all four, so one left empty here
    // asserts that the parser left its field empty too.
    Text name{}, low{}, high{}, csv{};
    // Set when the value of --switch reads as a usable number: "1" gives the name "1" and the
    // position 1, while "-1", "99999999999" and "SIP Integration" give the name alone. It is
    // optional because 0 is a position as well.
    std::optional<int> switchPosition{};
    bool lampsOff = false, whatIf = false, utf8 = false;
    Text out{};
    // No value means the option was not given. The table tries both ends of the range and their
    // neighbours: 1 and 64 are taken, 0 and 65 refused.
    std::optional<int> inFlight{};
    // Expected when refused: the start of the message (empty when accepted).
    Text refusal{};
};

const Case kCases[] = {
    // Commands without a source.
    {.args = {u"--help"}, .command = Command::Help},
    {.args = {u"/?"}, .command = Command::Help},
    {.args = {u"-h"}, .command = Command::Help},
    {.args = {u"-?"}, .command = Command::Help},
    {.args = {u"help"}, .command = Command::Help},
    {.args = {u"HELP"}, .command = Command::Help},
    // Help asked for after a command, as PowerShell users do.
    {.args = {u"logout", u"--help"}, .command = Command::Help},
    {.args = {u"resync", u"--cos", u"Staff", u"-?"}, .command = Command::Help},
    {.args = {u"list", u"/?"}, .command = Command::Help},
    {.args = {u"--version"}, .command = Command::Version},
    {.args = {u"--VERSION"}, .command = Command::Version},
    // Each source.
    {.args = {u"list", u"--all"}, .command = Command::List, .source = SelectionSource::All},
    {.args = {u"list", u"--range", u"4100-4199"},
     .command = Command::List, .source = SelectionSource::ExtensionRange, .low = u"4100", .high = u"4199"},
    {.args = {u"resync", u"--list", u"Sales Team"},
     .command = Command::Resync, .source = SelectionSource::DistributionList, .name = u"Sales Team"},
    {.args = {u"resync", u"--cos", u"Служба поддержки"},
     .command = Command::Resync, .source = SelectionSource::ClassOfService, .name = u"Служба поддержки"},
    {.args = {u"logout", u"--switch", u"1"},
     .command = Command::Logout, .source = SelectionSource::Switch, .name = u"1", .switchPosition = 1},
    // A switch by the name the window lists; the server's list tells a name from a number.
    {.args = {u"logout", u"--switch", u"SIP Integration"},
     .command = Command::Logout, .source = SelectionSource::Switch, .name = u"SIP Integration"},
    {.args = {u"list", u"--switch", u"-1"}, .command = Command::List, .source = SelectionSource::Switch, .name = u"-1"},
    {.args = {u"list", u"--switch", u"99999999999"},
     .command = Command::List, .source = SelectionSource::Switch, .name = u"99999999999"},
    // The options of scripts and schedulers.
    {.args = {u"resync", u"--all", u"--whatif", u"--UTF8", u"--out", u"c:\\out\\résultat.csv"},
     .command = Command::Resync, .source = SelectionSource::All, .whatIf = true, .utf8 = true,
     .out = u"c:\\out\\résultat.csv"},
    {.args = {u"list", u"--out", u"a.csv", u"--cos", u"Staff"},
     .command = Command::List, .source = SelectionSource::ClassOfService, .name = u"Staff", .out = u"a.csv"},
    // --out=PATH beside --out PATH, the path taken whole (an '=' in it too).
    {.args = {u"list", u"--all", u"--out=D:\\Lists\\a=b.csv"},
     .command = Command::List, .source = SelectionSource::All, .out = u"D:\\Lists\\a=b.csv"},
    {.args = {u"logout", u"--OUT=C:\\r.csv", u"--all"},
     .command = Command::Logout, .source = SelectionSource::All, .out = u"C:\\r.csv"},
    {.args = {u"logout", u"--csv", u"D:\\Lists\\after outage.csv", u"--lamps-off"},
     .command = Command::Logout, .source = SelectionSource::CsvFile, .csv = u"D:\\Lists\\after outage.csv",
     .lampsOff = true},
    {.args = {u"LOGOUT", u"--lamps-off", u"--ALL"},
     .command = Command::Logout, .source = SelectionSource::All, .lampsOff = true},
    // Subscribers in flight, over the machine's setting: 1 to 64.
    {.args = {u"resync", u"--cos", u"Staff", u"--in-flight", u"8"},
     .command = Command::Resync, .source = SelectionSource::ClassOfService, .name = u"Staff", .inFlight = 8},
    {.args = {u"logout", u"--IN-FLIGHT=64", u"--all", u"--lamps-off"},
     .command = Command::Logout, .source = SelectionSource::All, .lampsOff = true, .inFlight = 64},
    {.args = {u"logout", u"--all", u"--in-flight", u"1"}, .command = Command::Logout, .inFlight = 1},
    {.args = {u"resync", u"--all", u"--in-flight", u"0"},
     .refusal = u"\"--in-flight\" takes a number of subscribers from 1 to 64."},
    {.args = {u"resync", u"--all", u"--in-flight", u"65"},
     .refusal = u"\"--in-flight\" takes a number of subscribers from 1 to 64."},
    {.args = {u"resync", u"--all", u"--in-flight=-3"},
     .refusal = u"\"--in-flight\" takes a number of subscribers from 1 to 64."},
    {.args = {u"resync", u"--all", u"--in-flight", u"eight"},
     .refusal = u"\"--in-flight\" takes a number of subscribers from 1 to 64."},
    {.args = {u"resync", u"--all", u"--in-flight"},
     .refusal = u"\"--in-flight\" takes a number of subscribers from 1 to 64."},
    {.args = {u"resync", u"--all", u"--in-flight", u"99999999999999"},
     .refusal = u"\"--in-flight\" takes a number of subscribers from 1 to 64."},
    {.args = {u"list", u"--all", u"--in-flight", u"4"}, .refusal = u"\"--in-flight\" applies to logout and resync only."},
    {.args = {u"resync", u"--all", u"--in-flight", u"4", u"--in-flight", u"5"},
     .refusal = u"\"--in-flight\" is given twice."},
    // The range is split at its first dash; the add command judges the numbers.
    {.args = {u"list", u"--range", u"12.5-1e3"},
     .command = Command::List, .source = SelectionSource::ExtensionRange, .low = u"12.5", .high = u"1e3"},
    {.args = {u"list", u"--range", u"9-x"},
     .command = Command::List, .source = SelectionSource::ExtensionRange, .low = u"9", .high = u"x"},
    // A value that looks like an option is still the value.
    {.args = {u"list", u"--cos", u"--all"},
     .command = Command::List, .source = SelectionSource::ClassOfService, .name = u"--all"},

    // Refusals.
    {.args = {}, .refusal = u"No command given."},
    {.args = {u"delete", u"--all"}, .refusal = u"Unknown command \"delete\"."},
    {.args = {u"--help", u"list"}, .refusal = u"Unexpected argument \"list\"."},
    {.args = {u"list"}, .refusal = u"No source given"},
    {.args = {u"list", u"--lamps-off", u"--all"}, .refusal = u"\"--lamps-off\" applies to logout only."},
    {.args = {u"resync", u"--all", u"--lamps-off"}, .refusal = u"\"--lamps-off\" applies to logout only."},
    {.args = {u"logout", u"--all", u"--lamps-off", u"--lamps-off"}, .refusal = u"\"--lamps-off\" is given twice."},
    {.args = {u"list", u"--all", u"--cos", u"Staff"}, .refusal = u"Give one source only"},
    {.args = {u"list", u"--all", u"--all"}, .refusal = u"Give one source only"},
    {.args = {u"list", u"--cos"}, .refusal = u"\"--cos\" needs a value."},
    {.args = {u"list", u"--csv", u""}, .refusal = u"\"--csv\" needs a value."},
    {.args = {u"list", u"--everyone"}, .refusal = u"Unknown argument \"--everyone\"."},
    {.args = {u"list", u"Staff"}, .refusal = u"Unknown argument \"Staff\"."},
    {.args = {u"list", u"--range", u"4100"}, .refusal = u"\"--range\" takes FROM-TO"},
    {.args = {u"list", u"--range", u"-4100"}, .refusal = u"\"--range\" takes FROM-TO"},
    {.args = {u"list", u"--range", u"4100-"}, .refusal = u"\"--range\" takes FROM-TO"},
    {.args = {u"list", u"--all", u"--whatif"}, .refusal = u"\"--whatif\" applies to logout and resync only."},
    {.args = {u"logout", u"--all", u"--whatif", u"--whatif"}, .refusal = u"\"--whatif\" is given twice."},
    {.args = {u"logout", u"--all", u"--utf8", u"--utf8"}, .refusal = u"\"--utf8\" is given twice."},
    {.args = {u"logout", u"--all", u"--out"}, .refusal = u"\"--out\" needs a value."},
    {.args = {u"logout", u"--all", u"--out", u"a", u"--out", u"b"}, .refusal = u"\"--out\" is given twice."},
    {.args = {u"logout", u"--all", u"--out=a", u"--out=b"}, .refusal = u"\"--out\" is given twice."},
    {.args = {u"logout", u"--all", u"--out="}, .refusal = u"\"--out\" needs a value."},
    {.args = {u"help", u"logout"}, .refusal = u"Unexpected argument \"logout\"."},
    {.args = {u"logout", u"--all", u"--task"}, .refusal = u"\"--task\" needs a value."},
    {.args = {u"logout", u"--all", u"--task", u"  "}, .refusal = u"\"--task\" needs a value."},
    {.args = {u"resync", u"--all", u"--task", u"a", u"--task", u"b"}, .refusal = u"\"--task\" is given twice."},
    {.args = {u"list", u"--all", u"--task", u"a"}, .refusal = u"\"--task\" applies to logout and resync only."},
};

// Puts every argument in brackets of its own, so that an empty one or one with blanks can be seen:
// list, --csv and an empty text give " [list] [--csv] []". The UTF-16 arguments become UTF-8
// because the trace takes narrow text.
std::string Line(const std::vector<Text>& args) {
    std::string out;
    for (const Text& a : args) out += " [" + ToUtf8(a) + "]";
    return out;
}

// An EXPECT that fails lets the row's other fields report as well; an ASSERT that fails ends the
// whole test, and the rows after it are not tried.
TEST(CommandLine, EachCommandLineParsesToItsCommandOrIsRefused) {
    for (const Case& c : kCases) {
        // Adds the row's arguments to failures reported until the end of this pass. Without it
        // they would show the same source line whichever row failed.
        SCOPED_TRACE(Line(c.args));
        // error and args below point into this variant, so it has to stay a named local for the
        // whole pass.
        const auto parsed = ParseArguments(c.args);
        // An empty refusal marks the row as accepted, so a refusal row must carry some text.
        if (!c.refusal.empty()) {
            const auto* error = std::get_if<ArgumentError>(&parsed);
            // Null here means that the parser accepted a line it should refuse. It has to be an
            // ASSERT, since the next line reads through the pointer.
            ASSERT_NE(error, nullptr);
            // Only the start is compared, so a row may give "No source given" and leave the rest
            // of the message open.
            EXPECT_TRUE(error->message.starts_with(c.refusal)) << ToUtf8(error->message);
            continue;
        }
        const auto* args = std::get_if<Arguments>(&parsed);
        // The text after << is evaluated only when the check fails, which is when the variant
        // holds the error. On an accepted line std::get would throw.
        ASSERT_NE(args, nullptr) << ToUtf8(std::get<ArgumentError>(parsed).message);
        EXPECT_EQ(args->command, c.command);
        EXPECT_EQ(args->lampsOff, c.lampsOff);
        EXPECT_EQ(args->whatIf, c.whatIf);
        EXPECT_EQ(args->utf8, c.utf8);
        EXPECT_EQ(args->outPath, c.out);
        // Two optionals are equal when both are empty or both hold the same number, so a row
        // without .inFlight also checks that the parser made up no number.
        EXPECT_EQ(args->inFlight, c.inFlight);
        // These two need no source, so the source fields are left unchecked. The words before a
        // late -? may well name one, as in "resync --cos Staff -?".
        if (c.command == Command::Help || c.command == Command::Version) continue;
        EXPECT_EQ(args->source.source, c.source);
        EXPECT_EQ(args->source.name, c.name);
        // The halves are compared as text, not as numbers: "9-x" must come through as "9" and "x".
        // A half that would be empty, as in "-4100" or "4100-", is refused.
        EXPECT_EQ(args->source.rangeLow, c.low);
        EXPECT_EQ(args->source.rangeHigh, c.high);
        EXPECT_EQ(args->source.csvPath, c.csv);
        EXPECT_EQ(args->source.switchPosition, c.switchPosition);
    }
}

// The run records' command and source.
TEST(CommandLine, RunRecordsCommandAndSource) {
    // The same scheme as the first table, with the fields the run records need. Runs is the
    // default command, so the row for plain "runs" gives nothing but its argument.
    struct RunsCase {
        std::vector<Text> args;
        Command command = Command::Runs;
        // Empty when --last is not given, which is not the same as 0: a typed 0 is refused.
        std::optional<int> last{};
        // Both hold the word as typed. "last" stays "last" at this stage; the parser does not look
        // up which run it means.
        Text runId{}, fromRun{};
        // Taken before or after --from-run, so the parser can judge it only once the whole line is
        // read: with --all as the source it is refused.
        bool notDone = false;
        Text refusal{};
    };
    // "runs" takes no source, so --all is an unknown argument there, while for logout it is a
    // source and clashes with --from-run.
    const RunsCase cases[] = {
        {.args = {u"runs"}},
        {.args = {u"RUNS", u"--last", u"7"}, .last = 7},
        {.args = {u"runs", u"show", u"20261218-020000"}, .command = Command::RunsShow, .runId = u"20261218-020000"},
        {.args = {u"runs", u"show", u"last"}, .command = Command::RunsShow, .runId = u"last"},
        {.args = {u"logout", u"--from-run", u"last", u"--not-done"}, .command = Command::Logout, .fromRun = u"last",
         .notDone = true},
        {.args = {u"resync", u"--not-done", u"--from-run", u"20261218-020000"}, .command = Command::Resync,
         .fromRun = u"20261218-020000", .notDone = true},
        {.args = {u"list", u"--from-run", u"last"}, .command = Command::List, .fromRun = u"last"},
        {.args = {u"runs", u"--last"}, .refusal = u"\"--last\" takes a number of runs"},
        {.args = {u"runs", u"--last", u"0"}, .refusal = u"\"--last\" takes a number of runs"},
        {.args = {u"runs", u"--last", u"2", u"--last", u"3"}, .refusal = u"\"--last\" is given twice."},
        {.args = {u"runs", u"--all"}, .refusal = u"Unknown argument \"--all\"."},
        {.args = {u"runs", u"show"}, .refusal = u"\"runs show\" needs a run's id"},
        {.args = {u"runs", u"show", u"a", u"b"}, .refusal = u"Unexpected argument \"b\"."},
        {.args = {u"logout", u"--all", u"--from-run", u"last"}, .refusal = u"Give one source only"},
        {.args = {u"logout", u"--from-run"}, .refusal = u"\"--from-run\" needs a value."},
        {.args = {u"logout", u"--all", u"--not-done"}, .refusal = u"\"--not-done\" applies to --from-run only."},
    };
    for (const RunsCase& c : cases) {
        SCOPED_TRACE(Line(c.args));
        const auto parsed = ParseArguments(c.args);
        // The same fork as in the first test: refusal rows check the start of the message and go
        // no further.
        if (!c.refusal.empty()) {
            const auto* error = std::get_if<ArgumentError>(&parsed);
            ASSERT_NE(error, nullptr);
            EXPECT_TRUE(error->message.starts_with(c.refusal)) << ToUtf8(error->message);
            continue;
        }
        const auto* args = std::get_if<Arguments>(&parsed);
        ASSERT_NE(args, nullptr) << ToUtf8(std::get<ArgumentError>(parsed).message);
        EXPECT_EQ(args->command, c.command);
        EXPECT_EQ(args->last, c.last);
        EXPECT_EQ(args->runId, c.runId);
        // No command is let off here, so the rows for "runs" and "runs show" also check that
        // fromRun stays empty and notDone false.
        EXPECT_EQ(args->source.fromRun, c.fromRun);
        EXPECT_EQ(args->source.notDone, c.notDone);
    }
}

}  // namespace
}  // namespace fw::console
