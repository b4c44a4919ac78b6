#pragma once
// Starts Ferrowind.exe and drives its windows from outside, as a person would:
// message boxes found by process and class, controls read with messages that
// work across processes.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace fw::testing {

class ProgramProcess {
public:
    explicit ProgramProcess(const std::wstring& exe);
    ~ProgramProcess();  // kills the program if it still runs
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    DWORD Id() const { return info_.dwProcessId; }
    HANDLE Handle() const { return info_.hProcess; }
    // Waits for the process to end; false on timeout.
    bool WaitForExit(DWORD milliseconds, DWORD* exitCode = nullptr) const;
    bool Running() const;

    // A visible message box (#32770) of the program, or null after the timeout.
    HWND WaitForMessageBox(DWORD milliseconds) const;
    // A visible top-level window of the program with this class.
    HWND WaitForWindow(const wchar_t* className, DWORD milliseconds) const;

private:
    PROCESS_INFORMATION info_{};
};

std::wstring WindowText(HWND hwnd);
std::wstring MessageBoxText(HWND box);  // its static text, id 65535
void PressOk(HWND box);
void PressCancel(HWND box);
std::vector<std::wstring> ComboItems(HWND combo);

// Polls until the condition holds; false after the timeout.
bool WaitUntil(const std::function<bool()>& condition, DWORD milliseconds);

// One cell of another process's ListView: the item structure and its text
// buffer are placed in that process, as LVM_GETITEMTEXT needs.
std::wstring ListViewText(HANDLE process, HWND listView, int item, int subItem);
// Focuses one row of another process's ListView and presses Space on it, as
// a person toggles a row's check box from the keyboard.
void PressSpaceOnListViewItem(HANDLE process, HWND listView, int item);

// Visible top-level windows of this class, in any process.
std::vector<HWND> TopLevelWindows(const wchar_t* className);

}  // namespace fw::testing
