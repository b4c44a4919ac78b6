#include "win32/Win32ProcessControl.h"

#include <windows.h>

#include "win32/Win32Error.h"

namespace fw {

// ExitProcess, not a return through the message loop: the caller's next
// statement must not run and no window gets its unload events.
void Win32ProcessControl::EndProgram() { ExitProcess(0); }

Text NotepadCommandLine(const Text& systemFolder, const Text& path) {
    return u"\"" + systemFolder + u"\\notepad.exe\" \"" + path + u"\"";
}

void Win32ProcessControl::OpenInNotepad(const Text& path) {
    wchar_t folder[MAX_PATH];
    const UINT n = GetSystemDirectoryW(folder, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) RaiseLastError();
    Text commandLine = NotepadCommandLine(Text(reinterpret_cast<const char16_t*>(folder), n), path);
    const Text program = Text(reinterpret_cast<const char16_t*>(folder), n) + u"\\notepad.exe";

    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_SHOWMAXIMIZED;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(reinterpret_cast<const wchar_t*>(program.c_str()),
                        reinterpret_cast<wchar_t*>(commandLine.data()), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &si, &pi))
        RaiseLastError();
    // Not waited for; a started program may take the foreground from us.
    AllowSetForegroundWindow(pi.dwProcessId);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
}

}  // namespace fw
