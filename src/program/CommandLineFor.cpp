#include "program/CommandLineFor.h"

#include <algorithm>

namespace fw {
namespace {

bool Blank(char16_t c) { return c == u' ' || c == u'\t'; }

// Outside double quotes cmd.exe takes these as its own (separators,
// redirections, blocks, its escape character).
bool CmdSpecial(char16_t c) {
    return c == u'&' || c == u'|' || c == u'<' || c == u'>' || c == u'(' || c == u')' || c == u'^';
}

// char.IsWhiteSpace, which Windows PowerShell 5.1 asks of each argument
// before it decides to put it in double quotes.
bool DotNetWhiteSpace(char16_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// PowerShell ends a single-quoted string at any of these, and reads two in a
// row as one.
bool PowerShellSingleQuote(char16_t c) {
    return c == u'\'' || c == u'\u2018' || c == u'\u2019' || c == u'\u201A' || c == u'\u201B';
}

Text QuotedForRuntime(TextView arg, bool always) {
    const bool needs = always || arg.empty() ||
                       std::any_of(arg.begin(), arg.end(), [](char16_t c) { return Blank(c) || c == u'"'; });
    if (!needs) return Text(arg);
    Text out = u"\"";
    size_t backslashes = 0;
    for (char16_t c : arg) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count only before a quote: there each is doubled and
        // one more makes the quote literal.
        out.append(c == u'"' ? 2 * backslashes + 1 : backslashes, u'\\');
        out += c;
        backslashes = 0;
    }
    out.append(2 * backslashes, u'\\');
    return out + u"\"";
}

// One argument for cmd.exe in front of the C runtime. cmd.exe toggles its
// quoting at every double quote it does not see escaped; inside, it takes
// everything literally but %; outside, its specials need a caret. So the
// argument goes in runs: text without " and % goes in double quotes when it
// holds a blank or a special (both programs then agree it is quoted); a
// literal quote is \^" outside cmd's quotes (cmd passes \", the runtime
// reads a quote); a % stands outside quotes with a caret after it, so the
// text that follows names a variable only if its name begins with a caret
// (cmd removes the caret after it has expanded variables). Right before a
// quoted run a caret would escape the quote, so none goes there: the name
// would then have to begin with a double quote.
void AppendCmdArgument(Text& line, TextView arg, bool lastOnLine, bool alwaysQuoted) {
    if (arg.empty()) {
        line += u"\"\"";
        return;
    }
    const auto runEnd = [&](size_t from) {
        size_t to = from;
        while (to < arg.size() && arg[to] != u'"' && arg[to] != u'%') ++to;
        return to;
    };
    const auto runQuoted = [&](size_t from, size_t to) {
        return alwaysQuoted ||
               std::any_of(arg.begin() + from, arg.begin() + to, [](char16_t c) { return Blank(c) || CmdSpecial(c); });
    };
    size_t i = 0;
    while (i < arg.size()) {
        if (arg[i] == u'"') {
            line += u"\\^\"";
            ++i;
            continue;
        }
        if (arg[i] == u'%') {
            line += u'%';
            ++i;
            const bool more = i < arg.size() || !lastOnLine;
            const bool quotedRunNext =
                i < arg.size() && arg[i] != u'"' && arg[i] != u'%' && runQuoted(i, runEnd(i));
            // A caret at the very end would continue the line.
            if (more && !quotedRunNext) line += u'^';
            continue;
        }
        const size_t end = runEnd(i);
        const TextView run = arg.substr(i, end - i);
        size_t trailing = 0;
        while (trailing < run.size() && run[run.size() - 1 - trailing] == u'\\') ++trailing;
        if (runQuoted(i, end)) {
            line += u'"';
            line += run;
            line.append(trailing, u'\\');
            line += u'"';
        } else {
            line += run;
            if (end < arg.size() && arg[end] == u'"') line.append(trailing, u'\\');
        }
        i = end;
    }
}

// Windows PowerShell 5.1 hands a native program each argument as it stands,
// in double quotes when it holds white space outside double quotes, with
// no escaping of quotes or backslashes. So an argument with a quote, or with
// white space and a trailing backslash, goes to it already quoted for the C
// runtime; PowerShell then passes it unchanged.
Text PowerShellArgument(TextView arg) {
    const bool quote = arg.find(u'"') != TextView::npos ||
                       (!arg.empty() && arg.back() == u'\\' &&
                        std::any_of(arg.begin(), arg.end(), DotNetWhiteSpace));
    const Text value = quote ? QuotedForRuntime(arg, true) : Text(arg);
    Text out = u"'";
    for (char16_t c : value) {
        if (PowerShellSingleQuote(c)) out += c;
        out += c;
    }
    return out + u"'";
}

// The command and the options go bare in PowerShell; every value goes in
// single quotes.
bool IsOption(TextView arg) { return arg.size() > 2 && arg.substr(0, 2) == u"--"; }

std::variant<Text, NoCommandLine> ChosenName(const BoundList& list, int position) {
    if (position < 0 || position >= static_cast<int>(list.Visible().size())) return NoCommandLine::NothingChosen;
    const Text& name = list.Visible()[static_cast<size_t>(position)].display;
    const std::vector<size_t> found = EntriesNamed(DisplayNames(list), name);
    if (name.empty() || found.size() != 1 || found[0] != static_cast<size_t>(position))
        return NoCommandLine::NameNotUnique;
    return name;
}

// By the name the window lists when it chooses this switch alone, else by
// its number when no switch is named as that number reads.
std::variant<Text, NoCommandLine> ChosenSwitch(const std::vector<Text>& switches, int position) {
    if (position < 0 || position >= static_cast<int>(switches.size())) return NoCommandLine::NothingChosen;
    const Text& name = switches[static_cast<size_t>(position)];
    const std::vector<size_t> byName = EntriesNamed(switches, name);
    if (!name.empty() && byName.size() == 1 && byName[0] == static_cast<size_t>(position)) return name;
    const Text number = ToDecimal(position);
    if (EntriesNamed(switches, number).empty()) return number;
    return NoCommandLine::NameNotUnique;
}

}  // namespace

Text RuntimeQuoted(TextView arg) { return QuotedForRuntime(arg, false); }

std::variant<std::vector<Text>, NoCommandLine> UnattendedArguments(const SelectionInput& input,
                                                                   const SelectionLists& lists,
                                                                   const UnattendedChoice& choice) {
    std::vector<Text> args{choice.run == UnattendedRun::Logout ? u"logout" : u"resync"};
    const auto named = [&](const char16_t* option, std::variant<Text, NoCommandLine> name)
        -> std::optional<NoCommandLine> {
        if (const auto* refused = std::get_if<NoCommandLine>(&name)) return *refused;
        args.push_back(option);
        args.push_back(std::get<Text>(std::move(name)));
        return std::nullopt;
    };
    std::optional<NoCommandLine> refused;
    switch (input.source) {
        case SelectionSource::All: args.push_back(u"--all"); break;
        case SelectionSource::ExtensionRange:
            // The console splits FROM-TO at the first dash.
            if (input.rangeLow.empty() || input.rangeHigh.empty() || input.rangeLow.find(u'-') != Text::npos)
                return NoCommandLine::RangeNotWritten;
            args.push_back(u"--range");
            args.push_back(input.rangeLow + u"-" + input.rangeHigh);
            break;
        case SelectionSource::DistributionList:
            refused = named(u"--list", ChosenName(lists.distributionLists, input.distributionList));
            break;
        case SelectionSource::ClassOfService:
            refused = named(u"--cos", ChosenName(lists.classesOfService, input.classOfService));
            break;
        case SelectionSource::Switch: refused = named(u"--switch", ChosenSwitch(lists.switches, input.switchEntry)); break;
        case SelectionSource::CsvFile:
            if (input.csvPath.empty()) return NoCommandLine::NothingChosen;
            args.push_back(u"--csv");
            args.push_back(input.csvPath);
            break;
    }
    if (refused) return *refused;
    if (choice.run == UnattendedRun::Logout && choice.lampsOff) args.push_back(u"--lamps-off");
    if (!choice.outPath.empty()) {
        args.push_back(u"--out");
        args.push_back(choice.outPath);
    }
    for (const Text& arg : args)
        if (arg.find_first_of(u"\r\n", 0, 2) != Text::npos || arg.find(u'\0') != Text::npos)
            return NoCommandLine::LineBreak;
    return args;
}

Text ShellLine(TextView programPath, const std::vector<Text>& args, Shell shell) {
    Text line;
    if (shell == Shell::PowerShell) {
        line = u"& " + PowerShellArgument(programPath);
        for (size_t i = 0; i < args.size(); ++i)
            line += u" " + (i == 0 || IsOption(args[i]) ? args[i] : PowerShellArgument(args[i]));
        return line;
    }
    AppendCmdArgument(line, programPath, args.empty(), true);
    for (size_t i = 0; i < args.size(); ++i) {
        line += u' ';
        AppendCmdArgument(line, args[i], i + 1 == args.size(), false);
    }
    return line;
}

Text ProcessArguments(const std::vector<Text>& args) {
    Text line;
    for (const Text& arg : args) {
        if (!line.empty()) line += u' ';
        line += RuntimeQuoted(arg);
    }
    return line;
}

Text TaskArguments(std::vector<Text> args, TextView taskName) {
    args.push_back(u"--task");
    args.push_back(TrimBlanks(taskName));
    return ProcessArguments(args);
}

}  // namespace fw
