#pragma once
#include "platform/ProcessControl.h"

namespace fw {

class Win32ProcessControl : public IProcessControl {
public:
    void EndProgram() override;
    void OpenInNotepad(const Text& path) override;
};

// "<system folder>\notepad.exe" "<path>": the program by its full path and
// the file quoted, so neither a planted notepad.exe nor blanks in the path
// change what runs.
Text NotepadCommandLine(const Text& systemFolder, const Text& path);

}  // namespace fw
