#pragma once
// Drives another program's windows from outside, as a person would: windows
// found by process, title and class; controls found by their captions and by
// their places beside a caption, never by the program's control ids. Shared
// by uidriver.exe and the Wine tests of the shipped program. Messages that
// carry pointers are given memory inside the target process, so the driver
// must have the target's bitness.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace fw::drive {

class ProgramProcess {
public:
    explicit ProgramProcess(const std::wstring& exe);
    ~ProgramProcess();  // kills the program if it still runs
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    DWORD Id() const { return info_.dwProcessId; }
    HANDLE Handle() const { return info_.hProcess; }
    bool Started() const { return info_.hProcess != nullptr; }
    // Waits for the process to end; false on timeout.
    bool WaitForExit(DWORD milliseconds, DWORD* exitCode = nullptr) const;
    bool Running() const;
    // Leaves the program running when this object goes.
    void Release();

    // A visible message box (#32770) of the program, or null after the timeout.
    HWND WaitForMessageBox(DWORD milliseconds) const;
    // A visible top-level window of the program with this class.
    HWND WaitForWindow(const wchar_t* className, DWORD milliseconds) const;

private:
    PROCESS_INFORMATION info_{};
};

std::wstring WindowText(HWND hwnd);
std::wstring ClassOf(HWND hwnd);
std::wstring MessageBoxText(HWND box);  // its static text, id 65535
void PressOk(HWND box);
void PressCancel(HWND box);
// Presses the box's button with this id (IDOK, IDCANCEL, IDYES, IDNO).
void PressBoxButton(HWND box, int id);
std::vector<std::wstring> ComboItems(HWND combo);

// Polls until the condition holds; false after the timeout.
bool WaitUntil(const std::function<bool()>& condition, DWORD milliseconds);

// One cell of another process's ListView: the item structure and its text
// buffer are placed in that process, as LVM_GETITEMTEXT needs.
std::wstring ListViewText(HANDLE process, HWND listView, int item, int subItem);
// The header texts of another process's ListView, in column order.
std::vector<std::wstring> ListViewColumns(HANDLE process, HWND listView);
// Whether a row's check box is ticked (state image 2).
bool ListViewTicked(HWND listView, int item);
// The header of another process's ListView and the middle of its item over
// the column with this text (away from the dividers that resize); false when
// no column has it.
bool ListViewHeaderPoint(HANDLE process, HWND listView, const std::wstring& column, HWND* header, POINT* at);
// Clicks the header of another process's ListView over the column with
// this text, as a person clicks it to sort; false when no column has it.
// Returns once the program has handled the click, as Send.
bool ClickListViewHeader(DWORD processId, HANDLE process, HWND listView, const std::wstring& column,
                         DWORD milliseconds, std::wstring* blocked);
// The clipboard's text, empty when it holds none.
std::wstring ClipboardText();
// Focuses one row of another process's ListView and presses Space on it, as
// a person toggles a row's check box from the keyboard.
void PressSpaceOnListViewItem(HANDLE process, HWND listView, int item);

// Visible top-level windows of this class, in any process.
std::vector<HWND> TopLevelWindows(const wchar_t* className);
// Visible top-level windows of one process (0: any), optionally only those
// with this exact title.
std::vector<HWND> WindowsOfProcess(DWORD process, const std::wstring* title = nullptr);
// The process's open message box, or null.
HWND MessageBoxOf(DWORD process);

// A caption as shown: without the '&' that marks an access key.
std::wstring ShownCaption(const std::wstring& text);

// What a person sees of a control.
enum class ControlKind { Button, Option, CheckBox, Frame, Label, TextBox, List, Grid, Progress, Other };
const char* KindName(ControlKind kind);
ControlKind KindOf(HWND control);

// The first visible control inside `top` whose shown caption is `caption`
// (any kind that shows a caption), or null.
HWND ControlByCaption(HWND top, const std::wstring& caption);
// The nearest visible control of this kind to the right of the control
// captioned `caption`, on the same line: the text box after "To:", the list
// after an option button.
HWND ControlBeside(HWND top, const std::wstring& caption, const std::vector<ControlKind>& kinds);
// The visible controls of this kind inside `top`, in creation order.
std::vector<HWND> ControlsOfKind(HWND top, ControlKind kind);
// Every visible control inside `top`, in creation order.
std::vector<HWND> Controls(HWND top);

// Sends a message to another process's window and returns once the program
// has handled it (true), or when one of its message boxes or windows opened
// meanwhile, or after the timeout (false, `blocked` says why).
bool Send(DWORD process, HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD milliseconds,
          std::wstring* blocked);
// Clicks a button, option or check box, or a label that answers clicks, as
// Send. A click that opens a popup menu is reported as "opened a popup menu".
bool Click(DWORD process, HWND control, DWORD milliseconds, std::wstring* blocked);
// Whether a click reaches the control (a label only when it notifies).
bool Clickable(HWND control);
// The process's open popup menu window (#32768), or null.
HWND PopupMenuOf(DWORD process);

// A key or chord as a person names it: "Tab", "Shift+Tab", "Alt+X",
// "Ctrl+F", "F1", "Enter", "Esc", "Space", "Up", "Down", "Left", "Right",
// "Home", "End", a letter or a digit. Its virtual keys, modifiers first;
// false for a name it does not know.
bool ParseKeys(const std::wstring& chord, std::vector<WORD>* keys);
// Types the keys from the keyboard into `window` (brought to the
// foreground first), as a person would: held down in order, let go in
// reverse. Returns as Send does: once the program has taken them and is
// waiting for input again (true), or when a message box, window or popup
// menu opened meanwhile (false, `blocked` says which).
bool TypeKeys(DWORD process, HANDLE processHandle, HWND window, const std::vector<WORD>& keys, DWORD milliseconds,
              std::wstring* blocked);
// The control that has the keyboard focus in the thread of `window`, or null.
HWND FocusOf(HWND window);

// A menu item of another process's window: its command id, found by the
// path of captions ("Help", "About"). The menus are read inside that process
// by the reader library beside the driver (menus cannot be read across
// processes under Wine). `readerDll` is that library's path; empty: beside
// this program. Nothing when not found; `error` says why.
struct MenuItem {
    std::wstring path;  // captions joined by " > "
    UINT id;
    bool enabled;
    bool checked;
};
std::vector<MenuItem> ReadMenus(HANDLE process, HWND window, const std::wstring& readerDll, std::wstring* error);

// Waits until no visible window of the process, nor any control in one,
// has a part left to paint; false if one still had after the time given.
bool WaitUntilPainted(DWORD process, DWORD milliseconds);
// The screen as a 24-bit BMP file.
bool SaveScreen(const std::wstring& path);

}  // namespace fw::drive
