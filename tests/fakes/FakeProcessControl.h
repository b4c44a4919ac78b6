/*
 * Stands in for the platform behind IProcessControl: nothing is launched, each request is only
 * counted or listed, and the preset errors and answer let a test choose how a request turns out.
 */
#pragma once
// Records what the program asked of the platform's processes.
#include <optional>
#include <vector>

#include "platform/AppError.h"
#include "platform/ProcessControl.h"

namespace fw {

struct FakeProcessControl : IProcessControl {
    struct Started {
        Text script;
        Text commandLine;
    };
    struct Opened {
        Text address;
        Text folder;
    };

    int ends = 0;
    std::vector<Text> notepadFiles;
    std::optional<AppError> notepadError;
    std::vector<Started> scripts;
    std::optional<AppError> scriptError;
    std::vector<Opened> addresses;
    bool addressOpens = true;

    void EndProgram() override { ++ends; }
    void OpenInNotepad(const Text& path) override {
        // Thrown before the path is noted, so a failed request leaves the list as it was; the
        // error stays set for later calls.
        if (notepadError) throw *notepadError;
        notepadFiles.push_back(path);
    }
    void StartScriptMinimized(const Text& script, const Text& commandLine) override {
        if (scriptError) throw *scriptError;
        scripts.push_back({script, commandLine});
    }
    bool OpenWebAddress(const Text& address, const Text& folder) override {
        // Noted even when the answer is false.
        addresses.push_back({address, folder});
        return addressOpens;
    }
};

}  // namespace fw
