#pragma once
// The console program's arguments: a command and, for the commands that act
// on subscribers, exactly one source as the window's add command takes it.
#include <span>
#include <variant>

#include "platform/Text.h"
#include "selection/AddCommand.h"

namespace fw::console {

enum class Command { List, Logout, Resync, Help, Version };

struct SourceArgument {
    SelectionSource source = SelectionSource::All;
    Text name;               // --list, --cos: a display name
    Text rangeLow;           // --range FROM-TO, as the window's two boxes take them
    Text rangeHigh;
    int switchPosition = 0;  // --switch: 0-based, as the window's list
    Text csvPath;            // --csv
};

struct Arguments {
    Command command = Command::Help;
    SourceArgument source;
    bool lampsOff = false;  // logout only
};

// Why the arguments were refused, one line for standard error before the usage.
struct ArgumentError {
    Text message;
};

// The arguments after the program's name.
std::variant<Arguments, ArgumentError> ParseArguments(std::span<const Text> args);

}  // namespace fw::console
