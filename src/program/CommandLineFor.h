#pragma once
// The FerrowindCmd line that does unattended what the window does for the
// source and values chosen in it. The console's own parser is its inverse:
// every line made here reads back to the same source and options.
#include <variant>
#include <vector>

#include "selection/AddCommand.h"
#include "selection/SelectionLists.h"

namespace fw {

enum class UnattendedRun { Logout, Resync };

// The run and its options as the console takes them.
struct UnattendedChoice {
    UnattendedRun run = UnattendedRun::Logout;
    bool lampsOff = false;  // logout only: "--lamps-off"
    Text outPath{};         // "--out": the result file; none when empty
};

// Why a selection has no line of its own; the window offers the ticked rows
// as a CSV file instead.
enum class NoCommandLine {
    NothingChosen,    // no entry chosen in the source's list
    NameNotUnique,    // the console would find more than one entry by that name
    RangeNotWritten,  // a bound empty or holding a dash, which "--range FROM-TO" cannot carry
    LineBreak,        // a value holding a line break or a NUL, which no command line carries
};

// The arguments after the program's name, as the console's parser reads
// them. Lists and switches go by the name the window shows; a switch whose
// name is not unique goes by its number.
std::variant<std::vector<Text>, NoCommandLine> UnattendedArguments(const SelectionInput& input,
                                                                   const SelectionLists& lists,
                                                                   const UnattendedChoice& choice);

enum class Shell {
    Cmd,         // pasted at a cmd.exe prompt (no delayed expansion, as cmd starts)
    PowerShell,  // pasted at a Windows PowerShell 5.1 prompt, through the call operator
};

// The whole line for a shell: the program's full path and the arguments.
Text ShellLine(TextView programPath, const std::vector<Text>& args, Shell shell);

// The arguments as CreateProcess hands them to the program with no shell
// between (a scheduled task's action): the C runtime's quoting alone.
Text ProcessArguments(const std::vector<Text>& args);

// A scheduled task's arguments: the run's, then "--task" and the task's
// name, which the console writes into the run's record.
Text TaskArguments(std::vector<Text> args, TextView taskName);

// One argument quoted for the C runtime's split: bare when it holds no blank,
// tab or double quote, else in double quotes with backslashes doubled where a
// quote follows them.
Text RuntimeQuoted(TextView arg);

}  // namespace fw
