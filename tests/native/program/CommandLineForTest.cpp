// The unattended command for a selection, read back the way Windows reads it:
// through a model of cmd.exe (interactive prompt) and of Windows PowerShell
// 5.1's argument passing to native programs, then the C runtime's split, then
// the console's own parser. Every source with awkward names must come back as
// the same selection and options.
#include "program/CommandLineFor.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "console/CommandLine.h"

namespace fw {
namespace {

// cmd.exe's first pass at its prompt: %name% becomes the variable's value
// when one is set (names without regard to case); otherwise the text stays
// and the scan goes on at the second % (the stricter reading).
Text CmdExpand(TextView line, const std::map<Text, Text>& env) {
    Text out;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] != u'%') {
            out += line[i++];
            continue;
        }
        const size_t close = line.find(u'%', i + 1);
        if (close != TextView::npos && close > i + 1) {
            const TextView name = line.substr(i + 1, close - i - 1);
            for (const auto& [key, value] : env)
                if (EqualsNoCase(key, name)) {
                    out += value;
                    i = close + 1;
                    goto next;
                }
        }
        out += u'%';
        ++i;
    next:;
    }
    return out;
}

// Its second pass: a quote flag toggled by every quote not escaped; outside
// it a caret takes the next character literally and the specials would act.
// None when a special acts or a caret ends the line (a continuation).
std::optional<Text> CmdUnescape(TextView line) {
    Text out;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char16_t c = line[i];
        if (c == u'"') {
            quoted = !quoted;
            out += c;
        } else if (quoted) {
            out += c;
        } else if (c == u'^') {
            if (++i == line.size()) return std::nullopt;
            out += line[i];
        } else if (TextView(u"&|<>()").find(c) != TextView::npos) {
            return std::nullopt;
        } else {
            out += c;
        }
    }
    return out;
}

// The C runtime's split of a command line: the program's name up to the
// first blank outside quotes (quotes only toggle there), then the arguments
// with 2n backslashes + quote = n backslashes and a toggle, 2n+1 = n and a
// literal quote. Two quotes in a row inside quotes are read differently by
// msvcrt and the universal runtime: none when they appear.
std::optional<std::vector<Text>> RuntimeSplit(TextView line) {
    std::vector<Text> argv;
    size_t i = 0;
    Text program;
    bool quoted = false;
    for (; i < line.size() && (quoted || (line[i] != u' ' && line[i] != u'\t')); ++i) {
        if (line[i] == u'"')
            quoted = !quoted;
        else
            program += line[i];
    }
    argv.push_back(program);
    for (;;) {
        while (i < line.size() && (line[i] == u' ' || line[i] == u'\t')) ++i;
        if (i == line.size()) break;
        Text arg;
        quoted = false;
        while (i < line.size() && (quoted || (line[i] != u' ' && line[i] != u'\t'))) {
            size_t backslashes = 0;
            while (i < line.size() && line[i] == u'\\') ++backslashes, ++i;
            if (i < line.size() && line[i] == u'"') {
                arg.append(backslashes / 2, u'\\');
                if (backslashes % 2) {
                    arg += u'"';
                } else {
                    if (quoted && i + 1 < line.size() && line[i + 1] == u'"') return std::nullopt;
                    quoted = !quoted;
                }
                ++i;
            } else {
                arg.append(backslashes, u'\\');
                if (i < line.size() && (quoted || (line[i] != u' ' && line[i] != u'\t'))) arg += line[i++];
            }
        }
        argv.push_back(arg);
    }
    return argv;
}

bool PsQuote(char16_t c) { return c == u'\'' || c == u'\u2018' || c == u'\u2019' || c == u'\u201A' || c == u'\u201B'; }

// The part of PowerShell's grammar a composed line may use: "& " and then
// bare words of plain characters or single-quoted strings, a quote doubled
// inside. None for anything else.
std::optional<std::vector<Text>> PowerShellValues(TextView line) {
    if (line.substr(0, 2) != u"& ") return std::nullopt;
    std::vector<Text> values;
    size_t i = 2;
    while (i < line.size()) {
        Text value;
        if (PsQuote(line[i])) {
            for (++i;; ++i) {
                if (i == line.size()) return std::nullopt;
                if (PsQuote(line[i])) {
                    if (i + 1 < line.size() && PsQuote(line[i + 1])) {
                        value += line[++i];
                        continue;
                    }
                    ++i;
                    break;
                }
                value += line[i];
            }
        } else {
            for (; i < line.size() && line[i] != u' '; ++i) {
                if (TextView(u"\"'`$@#;&|(){}<>,%").find(line[i]) != TextView::npos) return std::nullopt;
                value += line[i];
            }
        }
        values.push_back(value);
        if (i < line.size() && line[i++] != u' ') return std::nullopt;
    }
    return values;
}

bool DotNetWhiteSpace(char16_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// Windows PowerShell 5.1 (NativeCommandParameterBinder.NeedQuotes): white
// space outside quotes that no backslash escapes puts the value in quotes.
bool NeedQuotes(TextView value) {
    bool followingBackslash = false, inQuote = false;
    for (char16_t c : value) {
        if (c == u'"' && !followingBackslash)
            inQuote = !inQuote;
        else if (DotNetWhiteSpace(c) && !inQuote)
            return true;
        followingBackslash = c == u'\\';
    }
    return false;
}

// The command line Windows PowerShell 5.1 makes for a native program.
Text PowerShellCommandLine(const std::vector<Text>& values) {
    Text line;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) line += u' ';
        line += NeedQuotes(values[i]) ? u"\"" + values[i] + u"\"" : values[i];
    }
    return line;
}

// Variables a careless line would expand: names that the awkward texts
// below hold between two %.
const std::map<Text, Text> kEnvironment = {
    {u"PATH", u"<expanded>"}, {u"b", u"<expanded>"}, {u"off", u"<expanded>"}, {u" off", u"<expanded>"},
    {u"USERNAME", u"<expanded>"}, {u"x", u"<expanded>"}, {u"\\", u"<expanded>"}};

// The argv a line gives the program, through the shell the line is for.
std::optional<std::vector<Text>> ProgramArgv(const Text& line, Shell shell) {
    if (shell == Shell::Cmd) {
        std::optional<Text> unescaped = CmdUnescape(CmdExpand(line, kEnvironment));
        if (!unescaped) return std::nullopt;
        return RuntimeSplit(*unescaped);
    }
    std::optional<std::vector<Text>> values = PowerShellValues(line);
    if (!values) return std::nullopt;
    return RuntimeSplit(PowerShellCommandLine(*values));
}

const Text kAwkward[] = {
    u"Gold Plan",
    u"Say \"hi\" twice",
    u"\"",
    u"\"quoted\"",
    u"50% off",
    u"%PATH%",
    u"%b%",
    u"100%",
    u"%",
    u"%%x%%",
    u"%\"b\" %",
    u"a^b",
    u"R&D",
    u"R & D",
    u"x|y<z>",
    u"(paren)",
    u"Sales (East)",
    u"trailing\\",
    u"two words\\",
    u"back\\\"slash",
    u"a\\\\\"b c",
    u"\\\\server\\share",
    u"\\",
    u"%\\",
    u"Ünïcødé 日本語",
    u"全角\u3000スペース\\",
    u"it's",
    u"it\u2019s Joe\u2018s",
    u"--all",
    u"-h",
    u"\ttab",
    u" leading and trailing ",
    u"!bang!",
    u"a=b,c;d",
    u"`tick` $var @(x) #hash {y}",
};

const char16_t* const kPrograms[] = {
    u"C:\\Program Files (x86)\\Ferrowind\\FerrowindCmd.exe",
    u"D:\\Tools\\Bjørn & Co\\100% sure\\FerrowindCmd.exe",
};

// Names Task Scheduler takes for a task (no \\ / : * ? " < > |).
const char16_t* const kTaskNames[] = {
    u"Ferrowind",
    u"Ferrowind nightly logout",
    u" Bj\u00f8rn's  task & 100% sure ",
    u"\u65e5\u672c\u8a9e \u30bf\u30b9\u30af",
    u"--all",
};

struct Expected {
    SelectionSource source;
    Text name{}, low{}, high{}, csv{};
};

class CommandLineFor : public ::testing::Test {
protected:
    CommandLineFor() {
        for (const Text& name : kAwkward) {
            lists.classesOfService.Add(u"cos-" + name, name);
            lists.distributionLists.Add(u"dl-" + name, name);
            lists.switches.push_back(name);
        }
    }

    // Every shell's line for the input reads back as the same command.
    void ExpectRoundTrip(const SelectionInput& input, const Expected& expected) {
        for (const UnattendedChoice& choice : Choices())
            for (const char16_t* program : kPrograms)
                for (Shell shell : {Shell::Cmd, Shell::PowerShell}) {
                    auto args = UnattendedArguments(input, lists, choice);
                    ASSERT_TRUE(std::holds_alternative<std::vector<Text>>(args));
                    const Text line = ShellLine(program, std::get<std::vector<Text>>(args), shell);
                    SCOPED_TRACE(ToUtf8(line));
                    std::optional<std::vector<Text>> argv = ProgramArgv(line, shell);
                    ASSERT_TRUE(argv.has_value());
                    EXPECT_EQ((*argv)[0], program);
                    ExpectParsed(std::vector<Text>(argv->begin() + 1, argv->end()), choice, expected);
                    // A scheduled task's action: no shell between.
                    std::optional<std::vector<Text>> direct =
                        RuntimeSplit(u"x.exe " + ProcessArguments(std::get<std::vector<Text>>(args)));
                    ASSERT_TRUE(direct.has_value());
                    ExpectParsed(std::vector<Text>(direct->begin() + 1, direct->end()), choice, expected);
                    // The same with the name of the task that runs it, for the run's record.
                    for (const char16_t* task : kTaskNames) {
                        std::optional<std::vector<Text>> named =
                            RuntimeSplit(u"x.exe " + TaskArguments(std::get<std::vector<Text>>(args), task));
                        ASSERT_TRUE(named.has_value());
                        const std::vector<Text> rest(named->begin() + 1, named->end());
                        ExpectParsed(rest, choice, expected, TrimBlanks(task));
                    }
                }
    }

    static std::vector<UnattendedChoice> Choices() {
        std::vector<UnattendedChoice> choices = {
            {.run = UnattendedRun::Logout},
            {.run = UnattendedRun::Logout, .lampsOff = true, .outPath = u"C:\\Results\\night run.csv"},
            {.run = UnattendedRun::Resync, .outPath = u"C:\\Results\\%USERNAME%\\ré & sync.csv"},
        };
        for (const Text& name : kAwkward) choices.push_back({.run = UnattendedRun::Resync, .outPath = name});
        return choices;
    }

    void ExpectParsed(const std::vector<Text>& args, const UnattendedChoice& choice, const Expected& expected,
                      const Text& task = Text()) {
        auto parsed = console::ParseArguments(args);
        ASSERT_TRUE(std::holds_alternative<console::Arguments>(parsed))
            << ToUtf8(std::get<console::ArgumentError>(parsed).message);
        const console::Arguments& a = std::get<console::Arguments>(parsed);
        EXPECT_EQ(a.command, choice.run == UnattendedRun::Logout ? console::Command::Logout : console::Command::Resync);
        EXPECT_EQ(a.lampsOff, choice.lampsOff);
        EXPECT_FALSE(a.whatIf);
        EXPECT_EQ(a.outPath, choice.outPath);
        EXPECT_EQ(a.source.source, expected.source);
        EXPECT_EQ(a.source.name, expected.name);
        EXPECT_EQ(a.source.rangeLow, expected.low);
        EXPECT_EQ(a.source.rangeHigh, expected.high);
        EXPECT_EQ(a.source.csvPath, expected.csv);
        EXPECT_EQ(a.task, task);
    }

    SelectionLists lists;
};

TEST_F(CommandLineFor, AllSubscribersAndRanges) {
    ExpectRoundTrip({.source = SelectionSource::All}, {.source = SelectionSource::All});
    ExpectRoundTrip({.source = SelectionSource::ExtensionRange, .rangeLow = u"4100", .rangeHigh = u"4199"},
                    {.source = SelectionSource::ExtensionRange, .low = u"4100", .high = u"4199"});
    // The add command judges the bounds, as it does from the window.
    ExpectRoundTrip({.source = SelectionSource::ExtensionRange, .rangeLow = u"1e3", .rangeHigh = u"-5 & x"},
                    {.source = SelectionSource::ExtensionRange, .low = u"1e3", .high = u"-5 & x"});
}

// Each entry chosen by its position in the window's list comes back as the
// same entry through the console's reading of the name.
TEST_F(CommandLineFor, ListsAndClassesByTheirNames) {
    for (int at = 0; at < static_cast<int>(std::size(kAwkward)); ++at) {
        const Text& dl = lists.distributionLists.Visible()[static_cast<size_t>(at)].display;
        ExpectRoundTrip({.source = SelectionSource::DistributionList, .distributionList = at},
                        {.source = SelectionSource::DistributionList, .name = dl});
        EXPECT_EQ(EntriesNamed(DisplayNames(lists.distributionLists), dl), std::vector<size_t>{size_t(at)});
        const Text& cos = lists.classesOfService.Visible()[static_cast<size_t>(at)].display;
        ExpectRoundTrip({.source = SelectionSource::ClassOfService, .classOfService = at},
                        {.source = SelectionSource::ClassOfService, .name = cos});
    }
}

TEST_F(CommandLineFor, SwitchesAndCsvFiles) {
    for (int at = 0; at < static_cast<int>(std::size(kAwkward)); ++at) {
        ExpectRoundTrip({.source = SelectionSource::Switch, .switchEntry = at},
                        {.source = SelectionSource::Switch, .name = kAwkward[at]});
        ExpectRoundTrip({.source = SelectionSource::CsvFile, .csvPath = u"C:\\Lists\\" + kAwkward[at] + u".csv"},
                        {.source = SelectionSource::CsvFile, .csv = u"C:\\Lists\\" + kAwkward[at] + u".csv"});
    }
}

// The line as an administrator reads it: plain names stay plain.
TEST_F(CommandLineFor, ReadsAsTypedByHand) {
    const SelectionInput gold{.source = SelectionSource::ClassOfService,
                              .classOfService = static_cast<int>(
                                  EntriesNamed(DisplayNames(lists.classesOfService), u"Gold Plan")[0])};
    const auto args = std::get<std::vector<Text>>(
        UnattendedArguments(gold, lists, {.run = UnattendedRun::Logout, .lampsOff = true, .outPath = u"C:\\r.csv"}));
    const Text program = u"C:\\Program Files\\Ferrowind\\FerrowindCmd.exe";
    EXPECT_EQ(ShellLine(program, args, Shell::Cmd),
              u"\"C:\\Program Files\\Ferrowind\\FerrowindCmd.exe\" logout --cos \"Gold Plan\" --lamps-off --out C:\\r.csv");
    EXPECT_EQ(ShellLine(program, args, Shell::PowerShell),
              u"& 'C:\\Program Files\\Ferrowind\\FerrowindCmd.exe' logout --cos 'Gold Plan' --lamps-off --out 'C:\\r.csv'");
    EXPECT_EQ(ProcessArguments(args), u"logout --cos \"Gold Plan\" --lamps-off --out C:\\r.csv");
}

// Two switches of one name go by number; a list entry the console could not
// tell from another has no line; nor has an empty choice or a range the
// console would split elsewhere.
TEST(CommandLineForRefusals, WhatTheConsoleCouldNotChoose) {
    SelectionLists lists;
    lists.switches = {u"Main", u"Backup", u"backup", u"3", u"Twin", u"Twin"};
    lists.classesOfService.Add(u"a1", u"Staff");
    lists.classesOfService.Add(u"a2", u"Staff");
    lists.distributionLists.Add(u"d1", u"Sales");
    const auto argsOf = [&](const SelectionInput& in) { return UnattendedArguments(in, lists, {}); };
    const auto refusal = [&](const SelectionInput& in) { return std::get<NoCommandLine>(argsOf(in)); };

    EXPECT_EQ(std::get<std::vector<Text>>(argsOf({.source = SelectionSource::Switch, .switchEntry = 1})),
              (std::vector<Text>{u"logout", u"--switch", u"Backup"}));
    EXPECT_EQ(std::get<std::vector<Text>>(argsOf({.source = SelectionSource::Switch, .switchEntry = 4})),
              (std::vector<Text>{u"logout", u"--switch", u"4"}));
    // Number 3 would be read as the switch named "3".
    lists.switches[0] = u"3";
    EXPECT_EQ(refusal({.source = SelectionSource::Switch, .switchEntry = 3}), NoCommandLine::NameNotUnique);
    EXPECT_EQ(refusal({.source = SelectionSource::ClassOfService, .classOfService = 1}), NoCommandLine::NameNotUnique);
    EXPECT_EQ(refusal({.source = SelectionSource::ClassOfService, .classOfService = -1}), NoCommandLine::NothingChosen);
    EXPECT_EQ(refusal({.source = SelectionSource::DistributionList, .distributionList = 1}),
              NoCommandLine::NothingChosen);
    EXPECT_EQ(refusal({.source = SelectionSource::CsvFile}), NoCommandLine::NothingChosen);
    EXPECT_EQ(refusal({.source = SelectionSource::ExtensionRange, .rangeLow = u"-5", .rangeHigh = u"9"}),
              NoCommandLine::RangeNotWritten);
    EXPECT_EQ(refusal({.source = SelectionSource::ExtensionRange, .rangeLow = u"5"}), NoCommandLine::RangeNotWritten);
    EXPECT_EQ(refusal({.source = SelectionSource::CsvFile, .csvPath = u"a\r\nb.csv"}), NoCommandLine::LineBreak);
}

// The models refuse what a careless line would do, so the round trip above
// can fail.
TEST(CommandLineForModels, CatchCarelessQuoting) {
    EXPECT_FALSE(CmdUnescape(u"x --cos R&D").has_value());
    EXPECT_EQ(CmdExpand(u"x \"%PATH%\"", kEnvironment), u"x \"<expanded>\"");
    EXPECT_EQ(*RuntimeSplit(u"x \"a\\\"b\" c\\\\\"d e\""), (std::vector<Text>{u"x", u"a\"b", u"c\\d e"}));
    // Windows PowerShell 5.1 passes an embedded quote as it stands.
    EXPECT_EQ(PowerShellCommandLine({u"say \"hi\""}), u"\"say \"hi\"\"");
    EXPECT_FALSE(PowerShellValues(u"& x $env:PATH").has_value());
}

}  // namespace
}  // namespace fw
