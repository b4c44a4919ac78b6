/*
 * Turns the words of a command line into an Arguments value, or into an ArgumentError for the
 * first thing it refuses. ParseArguments looks up the first word in kCommands, hands "runs" to
 * ParseRuns, and reads the options of the source-taking commands in one left-to-right loop.
 * Options that take a value move the loop index past it. Rules that depend on the whole line, such
 * as a source being required, are checked after the loop.
 */
#include "console/CommandLine.h"
#include "console/Quoted.h"

#include <limits>
#include <optional>

namespace fw::console {
namespace {

// takesSource false means that nothing may follow the command. Runs is the exception, since it
// branches off to ParseRuns before the flag is tested.
struct CommandName {
    const char16_t* name;
    Command command;
    bool takesSource;
};

// The lookup scans the whole table and keeps the last match, so names must stay unique without
// regard to case.
constexpr CommandName kCommands[] = {
    {u"list", Command::List, true},       {u"logout", Command::Logout, true}, {u"resync", Command::Resync, true},
    {u"--help", Command::Help, false},    {u"-h", Command::Help, false},      {u"/?", Command::Help, false},
    {u"-?", Command::Help, false},        {u"help", Command::Help, false},    {u"--version", Command::Version, false},
    {u"runs", Command::Runs, false},
};

// After a command too, as PowerShell and cmd users ask for help: "logout --help".
constexpr const char16_t* kHelpWords[] = {u"--help", u"-h", u"/?", u"-?"};

// The bare word "help" is not in this list; it counts only as the first word, through kCommands.
bool IsHelpWord(TextView arg) {
    for (const char16_t* word : kHelpWords)
        if (EqualsNoCase(arg, word)) return true;
    return false;
}

// takesValue decides whether the parser consumes the next argument and passes it to ReadValue.
struct SourceOption {
    const char16_t* name;
    SelectionSource source;
    bool takesValue;
};

constexpr SourceOption kSources[] = {
    {u"--all", SelectionSource::All, false},
    {u"--range", SelectionSource::ExtensionRange, true},
    {u"--list", SelectionSource::DistributionList, true},
    {u"--cos", SelectionSource::ClassOfService, true},
    {u"--switch", SelectionSource::Switch, true},
    {u"--csv", SelectionSource::CsvFile, true},
};

constexpr char16_t kLampsOff[] = u"--lamps-off";
constexpr char16_t kWhatIf[] = u"--whatif";
constexpr char16_t kUtf8[] = u"--utf8";
constexpr char16_t kOut[] = u"--out";
constexpr char16_t kFromRun[] = u"--from-run";
constexpr char16_t kNotDone[] = u"--not-done";
constexpr char16_t kInFlight[] = u"--in-flight";
constexpr char16_t kTask[] = u"--task";

ArgumentError Refuse(TextView what) { return {Text(what)}; }

// 0-based position: digits only, within int.
std::optional<int> SwitchPosition(TextView text) {
    // Without this test an empty text would pass the loop untouched and come back as 0.
    if (text.empty()) return std::nullopt;
    long long value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c - u'0');
        // Testing after each digit keeps value small enough that the next multiplication cannot
        // overflow long long. 2147483647 is accepted and 2147483648 is not; leading zeros are
        // harmless, so 007 gives 7.
        if (value > std::numeric_limits<int>::max()) return std::nullopt;
    }
    return static_cast<int>(value);
}

// FROM-TO: split at the first dash; the add command checks the numbers.
std::optional<ArgumentError> ReadValue(SourceArgument& s, TextView value) {
    // An empty result means the value was accepted. The caller must set s.source first, as it
    // selects the case.
    switch (s.source) {
        case SelectionSource::ExtensionRange: {
            const size_t dash = value.find(u'-');
            // For 4100-4199 the dash is at index 4, giving 4100 and 4199. A dash at either end
            // would leave one side empty and is refused. Since only the first dash splits, 1-2-3
            // gives 1 and 2-3 here.
            if (dash == TextView::npos || dash == 0 || dash + 1 == value.size())
                return Refuse(u"\"--range\" takes FROM-TO, such as 4100-4199, not " + Quoted(value) + u".");
            s.rangeLow = Text(value.substr(0, dash));
            s.rangeHigh = Text(value.substr(dash + 1));
            return std::nullopt;
        }
        case SelectionSource::Switch:
            // A number or the switch's name as the window lists it; the
            // server's list decides which it is.
            s.name = Text(value);
            // Both readings are kept: "3" sets the name and position 3, while a text with any
            // non-digit leaves the position empty.
            s.switchPosition = SwitchPosition(value);
            return std::nullopt;
        case SelectionSource::CsvFile: s.csvPath = Text(value); return std::nullopt;
        // Serves the distribution list and class of service. All does not get here because its
        // takesValue is false.
        default: s.name = Text(value); return std::nullopt;
    }
}

// runs [--last N] | runs show ID
std::variant<Arguments, ArgumentError> ParseRuns(std::span<const Text> args, Arguments out) {
    // args[0] is still the word "runs", so "show" is at index 1 and the id at index 2.
    if (args.size() >= 2 && EqualsNoCase(args[1], u"show")) {
        if (args.size() < 3 || args[2].empty()) return Refuse(u"\"runs show\" needs a run's id (or last).");
        if (args.size() > 3) return Refuse(u"Unexpected argument " + Quoted(args[3]) + u".");
        out.command = Command::RunsShow;
        out.runId = args[2];
        return out;
    }
    // "--last N" pairs: the number is taken with its option.
    for (size_t i = 1; i < args.size(); i += 2) {
        if (!EqualsNoCase(args[i], u"--last")) return Refuse(u"Unknown argument " + Quoted(args[i]) + u".");
        if (out.last) return Refuse(u"\"--last\" is given twice.");
        // The bounds test comes first, so "runs --last" with nothing after it yields no number and
        // gets the same refusal as 0 or a word.
        const std::optional<int> n = i + 1 < args.size() ? SwitchPosition(args[i + 1]) : std::nullopt;
        if (!n || *n < 1) return Refuse(u"\"--last\" takes a number of runs, 1 or more.");
        out.last = n;
    }
    return out;
}

}  // namespace

// args starts with the command itself, not the program name. Command and option names match
// without regard to case.
std::variant<Arguments, ArgumentError> ParseArguments(std::span<const Text> args) {
    if (args.empty()) return Refuse(u"No command given.");
    const CommandName* command = nullptr;
    for (const CommandName& c : kCommands)
        if (EqualsNoCase(args[0], c.name)) command = &c;
    if (!command) return Refuse(u"Unknown command " + Quoted(args[0]) + u".");

    Arguments out;
    out.command = command->command;
    // Must come before the takesSource test, which would refuse "runs --last 5" for its extra
    // words.
    if (out.command == Command::Runs) return ParseRuns(args, out);
    if (!command->takesSource) {
        if (args.size() > 1) return Refuse(u"Unexpected argument " + Quoted(args[1]) + u".");
        return out;
    }

    // Set by --from-run as well as by the kSources options, so the two kinds exclude each other.
    bool sourceSeen = false;
    // True for the commands that accept --whatif, --in-flight and --task; list refuses them.
    const bool run = out.command == Command::Logout || out.command == Command::Resync;
    for (size_t i = 1; i < args.size(); ++i) {
        const TextView arg = args[i];
        if (IsHelpWord(arg)) {
            // A fresh Arguments drops whatever was read so far, so "logout --whatif --help" is
            // plain help. An error further left is still reported first, and a help word standing
            // where an option's value belongs is taken as that value.
            Arguments help;
            help.command = Command::Help;
            return help;
        }
        if (EqualsNoCase(arg, kLampsOff)) {
            if (out.command != Command::Logout) return Refuse(u"\"--lamps-off\" applies to logout only.");
            if (out.lampsOff) return Refuse(u"\"--lamps-off\" is given twice.");
            out.lampsOff = true;
            continue;
        }
        if (EqualsNoCase(arg, kWhatIf)) {
            if (!run) return Refuse(u"\"--whatif\" applies to logout and resync only.");
            if (out.whatIf) return Refuse(u"\"--whatif\" is given twice.");
            out.whatIf = true;
            continue;
        }
        // --in-flight N, or --in-flight=N.
        const Text inFlightEquals = Text(kInFlight) + u"=";
        // The length test limits the comparison to arguments long enough to hold the prefix.
        // "--in-flight=8" matches on its first 12 characters and leaves "8" as the value.
        const bool inFlightJoined =
            arg.size() >= inFlightEquals.size() && EqualsNoCase(arg.substr(0, inFlightEquals.size()), inFlightEquals);
        if (EqualsNoCase(arg, kInFlight) || inFlightJoined) {
            if (!run) return Refuse(u"\"--in-flight\" applies to logout and resync only.");
            if (out.inFlight) return Refuse(u"\"--in-flight\" is given twice.");
            // Stays empty when nothing follows the option or the equals sign. SwitchPosition gives
            // no number for empty text, so one message covers a missing, malformed or out-of-range
            // value.
            TextView value;
            if (inFlightJoined)
                value = arg.substr(inFlightEquals.size());
            else if (i + 1 < args.size())
                value = args[++i];
            const std::optional<int> n = SwitchPosition(value);
            if (!n || *n < kMinSubscribersInFlight || *n > kMaxSubscribersInFlight)
                return Refuse(u"\"--in-flight\" takes a number of subscribers from " +
                              ToDecimal(kMinSubscribersInFlight) + u" to " + ToDecimal(kMaxSubscribersInFlight) + u".");
            out.inFlight = n;
            continue;
        }
        if (EqualsNoCase(arg, kUtf8)) {
            if (out.utf8) return Refuse(u"\"--utf8\" is given twice.");
            out.utf8 = true;
            continue;
        }
        // --out PATH, or --out=PATH as PowerShell scripts often write it.
        const Text outEquals = Text(kOut) + u"=";
        const bool outJoined = arg.size() >= outEquals.size() && EqualsNoCase(arg.substr(0, outEquals.size()), outEquals);
        if (EqualsNoCase(arg, kOut) || outJoined) {
            // An empty outPath doubles as the mark for "not given yet". Both forms below therefore
            // refuse an empty value, which would otherwise let a second --out pass unnoticed.
            if (!out.outPath.empty()) return Refuse(u"\"--out\" is given twice.");
            if (outJoined) {
                if (arg.size() == outEquals.size()) return Refuse(u"\"--out\" needs a value.");
                out.outPath = Text(arg.substr(outEquals.size()));
                continue;
            }
            if (i + 1 >= args.size() || args[i + 1].empty()) return Refuse(u"\"--out\" needs a value.");
            out.outPath = args[++i];
            continue;
        }
        if (EqualsNoCase(arg, kTask)) {
            if (!run) return Refuse(u"\"--task\" applies to logout and resync only.");
            if (!out.task.empty()) return Refuse(u"\"--task\" is given twice.");
            // Blanks alone count as no value, but the text is stored untrimmed.
            if (i + 1 >= args.size() || TrimBlanks(args[i + 1]).empty()) return Refuse(u"\"--task\" needs a value.");
            out.task = args[++i];
            continue;
        }
        if (EqualsNoCase(arg, kNotDone)) {
            if (out.source.notDone) return Refuse(u"\"--not-done\" is given twice.");
            // Whether --from-run is present is checked after the loop, so the two may come in
            // either order.
            out.source.notDone = true;
            continue;
        }
        if (EqualsNoCase(arg, kFromRun)) {
            if (sourceSeen) return Refuse(u"Give one source only; " + Quoted(arg) + u" is a second one.");
            if (i + 1 >= args.size() || args[i + 1].empty()) return Refuse(u"\"--from-run\" needs a value.");
            sourceSeen = true;
            // Leaves source.source as it was; a non-empty fromRun is what marks this kind of
            // source.
            out.source.fromRun = args[++i];
            continue;
        }
        const SourceOption* option = nullptr;
        // The whole argument must equal the name, so these options have no joined form:
        // "--range=4100-4199" is an unknown argument.
        for (const SourceOption& o : kSources)
            if (EqualsNoCase(arg, o.name)) option = &o;
        if (!option) return Refuse(u"Unknown argument " + Quoted(arg) + u".");
        if (sourceSeen) return Refuse(u"Give one source only; " + Quoted(arg) + u" is a second one.");
        sourceSeen = true;
        // Has to precede ReadValue, which switches on it.
        out.source.source = option->source;
        if (!option->takesValue) continue;
        if (i + 1 >= args.size() || args[i + 1].empty())
            return Refuse(Quoted(option->name) + u" needs a value.");
        if (auto refused = ReadValue(out.source, args[++i])) return *refused;
    }
    // There is no default source: "logout" alone is refused, not treated as --all.
    if (!sourceSeen)
        return Refuse(u"No source given: one of --all, --range, --list, --cos, --switch, --csv, --from-run.");
    if (out.source.notDone && out.source.fromRun.empty()) return Refuse(u"\"--not-done\" applies to --from-run only.");
    return out;
}

}  // namespace fw::console
