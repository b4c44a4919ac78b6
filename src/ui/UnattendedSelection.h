#pragma once
// What the main window hands the "Command line" and "Schedule" windows: the
// selection as its frame holds it and what the grid says about it.
#include <functional>
#include <optional>

#include "program/CommandLineFor.h"

namespace fw::ui {

struct UnattendedSelection {
    SelectionInput input{};
    const SelectionLists* lists = nullptr;
    bool lampsOff = false;     // the lamp box's state, the run's first choice
    int ticked = 0, rows = 0;  // the grid's ticked rows, and all its rows
    bool ticksDiffer = false;  // the ticks are not what the source selects
    // Asks for a file and writes the ticked rows to it in the saved list's
    // form; the file's full path, or none (cancelled, or not written: the
    // function has said why).
    std::function<std::optional<Text>()> saveTickedRows = {};
    Text programPath{};  // FerrowindCmd.exe's full path
    Text outPath{};      // the first result file offered
    int secondsPerSubscriber = 2;  // a scheduled task's time limit
};

// The entries of the windows' Run list, in order: logout, logout with the
// lamps forced off, resync.
inline UnattendedChoice ChoiceOf(int runEntry, Text outPath) {
    return {.run = runEntry == 2 ? UnattendedRun::Resync : UnattendedRun::Logout,
            .lampsOff = runEntry == 1,
            .outPath = std::move(outPath)};
}

// The arguments for the selection, or for the ticked rows' file once saved
// (null: none saved).
inline std::variant<std::vector<Text>, NoCommandLine> ArgumentsFor(const UnattendedSelection& s,
                                                                    const UnattendedChoice& choice,
                                                                    const Text* csvPath) {
    static const SelectionLists kNoLists;
    SelectionInput input = s.input;
    if (csvPath) input = {.source = SelectionSource::CsvFile, .csvPath = *csvPath};
    return UnattendedArguments(input, s.lists ? *s.lists : kNoLists, choice);
}

}  // namespace fw::ui
