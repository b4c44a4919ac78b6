#pragma once
// The console program's arguments: a command and, for the commands that act
// on subscribers, exactly one source as the window's add command takes it.
#include <optional>
#include <span>
#include <variant>

#include "operations/BulkRun.h"
#include "platform/Text.h"
#include "selection/AddCommand.h"

namespace fw::console {

enum class Command { List, Logout, Resync, Help, Version, Runs, RunsShow };

struct SourceArgument {
    SelectionSource source = SelectionSource::All;
    Text name{};                        // --list, --cos: a display name; --switch: its value
    Text rangeLow{};                    // --range FROM-TO, as the window's two boxes take them
    Text rangeHigh{};
    std::optional<int> switchPosition{};  // --switch given as a number: 0-based, as the window's list
    Text csvPath{};                     // --csv
    Text fromRun{};                     // --from-run: a run record's id, or "last"
    bool notDone = false;               // --not-done: only the record's rows not done
};

struct Arguments {
    Command command = Command::Help;
    SourceArgument source{};
    bool lampsOff = false;  // logout only
    bool whatIf = false;    // logout and resync: name the subscribers, act on none
    bool utf8 = false;      // redirected output in UTF-8 instead of the ANSI code page
    Text outPath{};         // --out: the CSV to a file instead of standard output
    std::optional<int> inFlight{};  // --in-flight N: subscribers in flight, over the machine's setting
    Text task{};            // --task: the scheduled task that started the run, for its record
    std::optional<int> last{};  // runs --last N: the newest N runs only
    Text runId{};               // runs show ID
};

// Why the arguments were refused, one line for standard error before the usage.
struct ArgumentError {
    Text message;
};

// The arguments after the program's name.
std::variant<Arguments, ArgumentError> ParseArguments(std::span<const Text> args);

}  // namespace fw::console
