#pragma once
#include <windows.h>

#include "platform/ProcessControl.h"

namespace fw {

class Win32ProcessControl : public IProcessControl {
public:
    void EndProgram() override;
    void OpenInNotepad(const Text& path) override;
    void StartScriptMinimized(const Text& script, const Text& commandLine) override;
    bool OpenWebAddress(const Text& address, const Text& folder) override;

    // The window that owns what OpenWebAddress shows: the main window.
    void SetOwnerWindow(HWND owner) { owner_ = owner; }

private:
    HWND owner_ = nullptr;
};

// "<system folder>\notepad.exe" "<path>": the program by its full path and
// the file quoted, so neither a planted notepad.exe nor blanks in the path
// change what runs.
Text NotepadCommandLine(const Text& systemFolder, const Text& path);

// A batch file runs in the system's own command interpreter, by its full
// path: "<system folder>\cmd.exe" /d /v:off /s /c "<command line>". With /s
// the interpreter takes the line between the outer quotes as it is, so the
// script's quoted path keeps its blanks, and characters such as & inside it
// stay literal; no AutoRun command and no delayed expansion take part.
Text ScriptInterpreterCommandLine(const Text& systemFolder, const Text& commandLine);

}  // namespace fw
