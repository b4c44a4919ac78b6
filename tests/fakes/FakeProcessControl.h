#pragma once
// Records what the program asked of the platform's processes.
#include <optional>
#include <vector>

#include "platform/AppError.h"
#include "platform/ProcessControl.h"

namespace fw {

struct FakeProcessControl : IProcessControl {
    int ends = 0;
    std::vector<Text> notepadFiles;
    std::optional<AppError> notepadError;

    void EndProgram() override { ++ends; }
    void OpenInNotepad(const Text& path) override {
        if (notepadError) throw *notepadError;
        notepadFiles.push_back(path);
    }
};

}  // namespace fw
