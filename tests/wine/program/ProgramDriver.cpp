/*
 * Starts the program under test as a process of its own and drives its windows from outside. The
 * waiting methods poll for a visible top-level window of that process by class name, and give up
 * at the time limit or once the process has ended. The handles they return go to the free
 * functions, which read text and press buttons through window messages. Windows carries plain text
 * messages across processes, but list view messages that point to a structure need memory inside
 * the program, so those helpers take its process handle.
 */
#include "ProgramDriver.h"

#include <commctrl.h>

#include <algorithm>

namespace fw::testing {

ProgramProcess::ProgramProcess(const std::wstring& exe) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    // The quotes keep a path with spaces together as one argument. The string must be writable,
    // because CreateProcessW may modify its command line.
    std::wstring cmd = L"\"" + exe + L"\"";
    CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &info_);
}

ProgramProcess::~ProgramProcess() {
    if (info_.hProcess) {
        if (Running()) {
            TerminateProcess(info_.hProcess, 99);
            // TerminateProcess returns before the process is gone, so this gives it up to 5
            // seconds to end.
            WaitForSingleObject(info_.hProcess, 5000);
        }
        CloseHandle(info_.hThread);
        CloseHandle(info_.hProcess);
    }
}

bool ProgramProcess::Running() const {
    return info_.hProcess && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

// False means either a time-out or no process at all, and exitCode is then left untouched.
bool ProgramProcess::WaitForExit(DWORD ms, DWORD* exitCode) const {
    if (!info_.hProcess || WaitForSingleObject(info_.hProcess, ms) != WAIT_OBJECT_0) return false;
    if (exitCode) GetExitCodeProcess(info_.hProcess, exitCode);
    return true;
}

namespace {

struct Search {
    DWORD pid;
    const wchar_t* cls;
    HWND found;
};

BOOL CALLBACK FindWindowOfProcess(HWND hwnd, LPARAM lp) {
    auto* s = reinterpret_cast<Search*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    wchar_t cls[64] = {};
    GetClassNameW(hwnd, cls, 64);
    // Hidden windows are skipped, so a window counts only once it is shown. Returning FALSE below
    // stops the enumeration at the first match.
    if (pid == s->pid && IsWindowVisible(hwnd) && lstrcmpiW(cls, s->cls) == 0) {
        s->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

// Looks once before it checks the clock, so a limit of 0 asks whether the window is there right
// now.
HWND Poll(DWORD pid, const wchar_t* cls, DWORD ms, const ProgramProcess& p) {
    const ULONGLONG end = GetTickCount64() + ms;
    do {
        Search s{pid, cls, nullptr};
        EnumWindows(&FindWindowOfProcess, reinterpret_cast<LPARAM>(&s));
        if (s.found) return s.found;
        if (!p.Running()) return nullptr;
        Sleep(50);
    } while (GetTickCount64() < end);
    return nullptr;
}

}  // namespace

// #32770 is the class of standard Windows dialogs, so other dialogs of that class match too.
HWND ProgramProcess::WaitForMessageBox(DWORD ms) const { return Poll(Id(), L"#32770", ms, *this); }

HWND ProgramProcess::WaitForWindow(const wchar_t* className, DWORD ms) const {
    return Poll(Id(), className, ms, *this);
}

std::wstring WindowText(HWND hwnd) {
    wchar_t buf[1024] = {};
    // GetWindowTextW cannot read a control in another process, but WM_GETTEXT can. Text beyond
    // 1023 characters is cut.
    SendMessageW(hwnd, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buf));
    return buf;
}

std::wstring MessageBoxText(HWND box) {
    // Wait until the box has created its text.
    for (int i = 0; i < 100; ++i) {
        if (HWND text = GetDlgItem(box, 0xFFFF)) return WindowText(text);
        Sleep(20);
    }
    return L"";
}

// Posting returns at once, so callers wait for the box to vanish before looking for the next one,
// or they could find the same box again.
void PressOk(HWND box) { PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }
void PressCancel(HWND box) { PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); }

std::vector<std::wstring> ComboItems(HWND combo) {
    std::vector<std::wstring> items;
    const int n = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        wchar_t buf[512] = {};
        SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buf));
        items.emplace_back(buf);
    }
    return items;
}

bool WaitUntil(const std::function<bool()>& condition, DWORD milliseconds) {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    while (!condition()) {
        if (GetTickCount64() >= end) return false;
        Sleep(20);
    }
    return true;
}

// One block in the program holds the LVITEMW with the text buffer right behind it. The structure
// has this process's layout, so both processes need the same bitness. A failed allocation reads
// like an empty cell.
std::wstring ListViewText(HANDLE process, HWND listView, int item, int subItem) {
    constexpr int kChars = 512;
    char* remote = static_cast<char*>(VirtualAllocEx(process, nullptr, sizeof(LVITEMW) + kChars * sizeof(wchar_t),
                                                     MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (!remote) return L"";
    auto* remoteText = reinterpret_cast<wchar_t*>(remote + sizeof(LVITEMW));
    LVITEMW request{};
    request.iSubItem = subItem;
    request.pszText = remoteText;
    request.cchTextMax = kChars;
    WriteProcessMemory(process, remote, &request, sizeof request, nullptr);
    const LRESULT length =
        SendMessageW(listView, LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(remote));
    wchar_t text[kChars] = {};
    ReadProcessMemory(process, remoteText, text, sizeof text, nullptr);
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    // The reported length is held between 0 and 511, so it cannot run past the local buffer.
    return std::wstring(text, static_cast<size_t>(std::clamp<LRESULT>(length, 0, kChars - 1)));
}

void PressSpaceOnListViewItem(HANDLE process, HWND listView, int item) {
    void* remote = VirtualAllocEx(process, nullptr, sizeof(LVITEMW), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!remote) return;
    LVITEMW focus{};
    // The mask limits the change to the focus, which the space key then acts on. Selection and
    // tick are not altered by this message.
    focus.stateMask = LVIS_FOCUSED;
    focus.state = LVIS_FOCUSED;
    WriteProcessMemory(process, remote, &focus, sizeof focus, nullptr);
    SendMessageW(listView, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(remote));
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    SendMessageW(listView, WM_KEYDOWN, VK_SPACE, 0);
    SendMessageW(listView, WM_KEYUP, VK_SPACE, 0);
}

namespace {

struct ClassSearch {
    const wchar_t* cls;
    std::vector<HWND> found;
};

// Unlike FindWindowOfProcess this ignores the owning process and continues after a match, so it
// gathers every visible window of the class.
BOOL CALLBACK CollectWindowOfClass(HWND hwnd, LPARAM lp) {
    auto* s = reinterpret_cast<ClassSearch*>(lp);
    wchar_t cls[64] = {};
    GetClassNameW(hwnd, cls, 64);
    if (IsWindowVisible(hwnd) && lstrcmpiW(cls, s->cls) == 0) s->found.push_back(hwnd);
    return TRUE;
}

}  // namespace

std::vector<HWND> TopLevelWindows(const wchar_t* className) {
    ClassSearch s{className, {}};
    EnumWindows(&CollectWindowOfClass, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

}  // namespace fw::testing
