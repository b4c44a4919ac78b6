#include "win32/Win32ProcessControl.h"

#include <windows.h>
#include <shellapi.h>

#include "win32/Win32Error.h"

namespace fw {

// ExitProcess, not a return through the message loop: the caller's next
// statement must not run and no window gets its unload events.
void Win32ProcessControl::EndProgram() { ExitProcess(0); }

Text NotepadCommandLine(const Text& systemFolder, const Text& path) {
    return u"\"" + systemFolder + u"\\notepad.exe\" \"" + path + u"\"";
}

Text ScriptInterpreterCommandLine(const Text& systemFolder, const Text& commandLine) {
    return u"\"" + systemFolder + u"\\cmd.exe\" /d /v:off /s /c \"" + commandLine + u"\"";
}

namespace {

Text SystemFolder() {
    wchar_t folder[MAX_PATH];
    const UINT n = GetSystemDirectoryW(folder, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) RaiseLastError();
    return Text(reinterpret_cast<const char16_t*>(folder), n);
}

const wchar_t* W(const Text& t) { return reinterpret_cast<const wchar_t*>(t.c_str()); }

}  // namespace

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

void Win32ProcessControl::StartScriptMinimized(const Text& script, const Text& commandLine) {
    // Only an existing file in the place named: the interpreter would
    // otherwise look for the name along the search path.
    const DWORD attributes = GetFileAttributesW(W(script));
    if (attributes == INVALID_FILE_ATTRIBUTES) RaiseLastError();
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) throw Win32ErrorToAppError(ERROR_FILE_NOT_FOUND);
    // The interpreter expands %NAME% even between quotes: a path holding a
    // percent sign could run something else, so it is refused.
    if (commandLine.find(u'%') != Text::npos) throw Win32ErrorToAppError(ERROR_INVALID_NAME);

    const Text folder = SystemFolder();
    const Text program = folder + u"\\cmd.exe";
    Text line = ScriptInterpreterCommandLine(folder, commandLine);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_SHOWMINIMIZED;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(W(program), reinterpret_cast<wchar_t*>(line.data()), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &si, &pi))
        RaiseLastError();
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
}

bool Win32ProcessControl::OpenWebAddress(const Text& address, const Text& folder) {
    const HINSTANCE result =
        ShellExecuteW(owner_, nullptr, W(address), nullptr, folder.empty() ? nullptr : W(folder), SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace fw
