/*
 * Starts a Windows program, or takes one already running by its process id, and works its windows
 * from outside: it finds windows and controls, reads their text, clicks, types and takes
 * screenshots. Lookups enumerate windows afresh at each call and keep no cache, so a handle is
 * good only as long as the program keeps that window. Plain messages carry text across processes,
 * while list view and header structures pass through a RemoteBlock allocated in the target. Clicks
 * go through Send, which reports a newly opened window instead of waiting behind it. Waiting is
 * done by polling against GetTickCount64.
 */
#include "WindowDriver.h"

#include <commctrl.h>
#include <tlhelp32.h>

#include <algorithm>
#include <atomic>
#include <cwctype>
#include <memory>
#include <thread>

namespace fw::drive {

// The path is quoted so that one with blanks stays a single argument. The command line sits in a
// std::wstring because CreateProcessW may write to that buffer, which rules out a literal. The
// other methods test info_.hProcess to learn whether there is a process to work with.
ProgramProcess::ProgramProcess(const std::wstring& exe) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    std::wstring cmd = L"\"" + exe + L"\"";
    CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &info_);
}

// Ends the program if it still runs, so an owner that wants it to live on must call Release first.
ProgramProcess::~ProgramProcess() {
    if (info_.hProcess) {
        if (Running()) {
            TerminateProcess(info_.hProcess, 99);
            // TerminateProcess only starts the ending; this gives the process up to 5 seconds to
            // be gone before its handles are closed.
            WaitForSingleObject(info_.hProcess, 5000);
        }
        CloseHandle(info_.hThread);
        CloseHandle(info_.hProcess);
    }
}

// Gives up ownership without ending the program. Clearing info_ is what makes the destructor,
// Running and WaitForExit treat the object as empty afterwards, and it keeps the handles from
// being closed twice.
void ProgramProcess::Release() {
    if (!info_.hProcess) return;
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
    info_ = {};
}

// A process handle becomes signalled at exit, so a zero wait that times out means the process is
// still running.
bool ProgramProcess::Running() const {
    return info_.hProcess && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

// False covers both a process that is not there and one that outlasts the wait; exitCode is then
// left untouched. It may be null when the caller does not need the code.
bool ProgramProcess::WaitForExit(DWORD ms, DWORD* exitCode) const {
    if (!info_.hProcess || WaitForSingleObject(info_.hProcess, ms) != WAIT_OBJECT_0) return false;
    if (exitCode) GetExitCodeProcess(info_.hProcess, exitCode);
    return true;
}

namespace {

// Input and result of one EnumWindows pass: pid and cls are the filter, and found stays null when
// no window matches.
struct Search {
    DWORD pid;
    const wchar_t* cls;
    HWND found;
};

// Returning FALSE stops the enumeration at the first match, so with several matching windows the
// one EnumWindows reaches first wins. Invisible windows are passed over, and the class name is
// compared without regard to case.
BOOL CALLBACK FindWindowOfProcess(HWND hwnd, LPARAM lp) {
    auto* s = reinterpret_cast<Search*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    wchar_t cls[64] = {};
    GetClassNameW(hwnd, cls, 64);
    if (pid == s->pid && IsWindowVisible(hwnd) && lstrcmpiW(cls, s->cls) == 0) {
        s->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

// Looks at least once, even with ms 0, then about every 50 ms. It gives up early once the program
// has exited, since no window can come from it any more; null therefore means either an exit or a
// timeout.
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

// #32770 is the system's class for dialogs, so another visible dialog of the program matches as
// well as a message box.
HWND ProgramProcess::WaitForMessageBox(DWORD ms) const { return Poll(Id(), L"#32770", ms, *this); }

HWND ProgramProcess::WaitForWindow(const wchar_t* className, DWORD ms) const {
    return Poll(Id(), className, ms, *this);
}

// WM_GETTEXT is sent directly because GetWindowText does not fetch the text of a control in
// another process. The system carries the local buffer across for this message. Text is cut at
// 1023 characters, and a window that does not answer within 10 seconds gives an empty string.
std::wstring WindowText(HWND hwnd) {
    wchar_t buf[1024] = {};
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(hwnd, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buf), SMTO_NORMAL, 10000, &ignored);
    return buf;
}

std::wstring ClassOf(HWND hwnd) {
    wchar_t cls[64] = {};
    GetClassNameW(hwnd, cls, 64);
    return cls;
}

// A single look without waiting, for a process known only by its id; null when no dialog is
// visible now.
HWND MessageBoxOf(DWORD process) {
    Search s{process, L"#32770", nullptr};
    EnumWindows(&FindWindowOfProcess, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

// Returns an empty string when the text control has not appeared after 100 looks 20 ms apart,
// about 2 seconds.
std::wstring MessageBoxText(HWND box) {
    // Wait until the box has created its text.
    for (int i = 0; i < 100; ++i) {
        if (HWND text = GetDlgItem(box, 0xFFFF)) return WindowText(text);
        Sleep(20);
    }
    return L"";
}

// The command is posted, not sent, so the call returns before the box has closed. A caller that
// depends on the box being gone has to wait for that itself.
void PressOk(HWND box) { PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }
void PressCancel(HWND box) { PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); }
void PressBoxButton(HWND box, int id) { PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

// Entries of 512 characters or more are left out because they would not fit the buffer with its
// ending null. After such an entry, positions in the result no longer equal the combo's own
// indexes.
std::vector<std::wstring> ComboItems(HWND combo) {
    std::vector<std::wstring> items;
    const int n = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        wchar_t buf[512] = {};
        if (SendMessageW(combo, CB_GETLBTEXTLEN, i, 0) >= 512) continue;
        SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buf));
        items.emplace_back(buf);
    }
    return items;
}

// The condition is tested before the clock, so it runs at least once even with 0 milliseconds. Its
// own running time is not cut short, so a slow condition can carry the wait past the limit.
bool WaitUntil(const std::function<bool()>& condition, DWORD milliseconds) {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    while (!condition()) {
        if (GetTickCount64() >= end) return false;
        Sleep(20);
    }
    return true;
}

namespace {

// A block of memory inside another process, freed on scope exit.
class RemoteBlock {
public:
    // The process handle is borrowed and must stay open for as long as the block lives, since the
    // destructor needs it to free the memory. When the allocation fails, at() is null, and callers
    // test that before using the block.
    RemoteBlock(HANDLE process, size_t bytes)
        : process_(process),
          at_(static_cast<char*>(VirtualAllocEx(process, nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE))) {}
    ~RemoteBlock() {
        // MEM_RELEASE requires a size of 0 and frees the whole allocation.
        if (at_) VirtualFreeEx(process_, at_, 0, MEM_RELEASE);
    }
    RemoteBlock(const RemoteBlock&) = delete;
    RemoteBlock& operator=(const RemoteBlock&) = delete;
    char* at() const { return at_; }
    bool Write(size_t offset, const void* data, size_t bytes) const {
        return WriteProcessMemory(process_, at_ + offset, data, bytes, nullptr) != 0;
    }
    bool Read(size_t offset, void* data, size_t bytes) const {
        return ReadProcessMemory(process_, at_ + offset, data, bytes, nullptr) != 0;
    }

private:
    HANDLE process_;
    // An address in the other process: it may be passed in messages or to Read and Write, but must
    // not be dereferenced here.
    char* at_;
};

}  // namespace

// The system does not carry list view structures between processes, so both the LVITEMW and its
// text buffer must lie in the target's memory. They share one block, structure first and text
// right behind it. LVITEMW contains pointers, so its layout fits only a target with the same
// pointer size as this program.
std::wstring ListViewText(HANDLE process, HWND listView, int item, int subItem) {
    constexpr int kChars = 512;
    RemoteBlock remote(process, sizeof(LVITEMW) + kChars * sizeof(wchar_t));
    if (!remote.at()) return L"";
    auto* remoteText = reinterpret_cast<wchar_t*>(remote.at() + sizeof(LVITEMW));
    LVITEMW request{};
    request.iSubItem = subItem;
    request.pszText = remoteText;
    request.cchTextMax = kChars;
    remote.Write(0, &request, sizeof request);
    const LRESULT length =
        SendMessageW(listView, LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(remote.at()));
    wchar_t text[kChars] = {};
    remote.Read(sizeof(LVITEMW), text, sizeof text);
    // The control's answer is the text length; clamping to 0 through 511 keeps it inside the
    // buffer whatever comes back.
    return std::wstring(text, static_cast<size_t>(std::clamp<LRESULT>(length, 0, kChars - 1)));
}

// Returns one entry per header item in index order, with an empty string where an item's text
// could not be got. ListViewHeaderPoint uses positions in this result as header indexes, so no
// entry may be skipped.
std::vector<std::wstring> ListViewColumns(HANDLE process, HWND listView) {
    std::vector<std::wstring> columns;
    HWND header = reinterpret_cast<HWND>(SendMessageW(listView, LVM_GETHEADER, 0, 0));
    if (!header) return columns;
    const int count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    constexpr int kChars = 256;
    RemoteBlock remote(process, sizeof(HDITEMW) + kChars * sizeof(wchar_t));
    if (!remote.at()) return columns;
    for (int i = 0; i < count; ++i) {
        // The request is written anew for each column because the header control may change the
        // structure, including the text pointer, when it answers.
        HDITEMW request{};
        request.mask = HDI_TEXT;
        request.pszText = reinterpret_cast<wchar_t*>(remote.at() + sizeof(HDITEMW));
        request.cchTextMax = kChars;
        remote.Write(0, &request, sizeof request);
        wchar_t text[kChars] = {};
        if (SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(remote.at())))
            remote.Read(sizeof(HDITEMW), text, sizeof text);
        text[kChars - 1] = 0;
        columns.emplace_back(text);
    }
    return columns;
}

// The state image index sits in bits 12 to 15, and for a list with checkboxes 1 is unticked and 2
// is ticked: 0x2000 >> 12 gives 2. The message carries its values in its parameters, so no remote
// memory is needed.
bool ListViewTicked(HWND listView, int item) {
    const LRESULT state = SendMessageW(listView, LVM_GETITEMSTATE, static_cast<WPARAM>(item), LVIS_STATEIMAGEMASK);
    return ((state & LVIS_STATEIMAGEMASK) >> 12) == 2;
}

// Finds the column by its exact text and gives a point in the header's own client coordinates, as
// the mouse messages expect. The header handle is stored even when the result is false.
bool ListViewHeaderPoint(HANDLE process, HWND listView, const std::wstring& column, HWND* header, POINT* at) {
    const auto columns = ListViewColumns(process, listView);
    const auto found = std::find(columns.begin(), columns.end(), column);
    *header = reinterpret_cast<HWND>(SendMessageW(listView, LVM_GETHEADER, 0, 0));
    if (found == columns.end() || !*header) return false;
    RemoteBlock remote(process, sizeof(RECT));
    if (!remote.at()) return false;
    SendMessageW(*header, HDM_GETITEMRECT, static_cast<WPARAM>(found - columns.begin()),
                 reinterpret_cast<LPARAM>(remote.at()));
    RECT r{};
    if (!remote.Read(0, &r, sizeof r)) return false;
    // The middle of the part in view: a column running past the list's right
    // edge has its middle out of reach of a click.
    RECT view{};
    GetClientRect(*header, &view);
    // With a header 400 wide and a column from 300 to 700, right becomes 400 and x is 350; the
    // plain middle, 500, would lie outside. A column that starts beyond the view keeps its own
    // right edge.
    const LONG right = r.left < view.right ? std::min(r.right, view.right) : r.right;
    *at = POINT{(std::max(r.left, view.left) + right) / 2, (r.top + r.bottom) / 2};
    return true;
}

bool ClickListViewHeader(DWORD processId, HANDLE process, HWND listView, const std::wstring& column,
                         DWORD milliseconds, std::wstring* blocked) {
    HWND header = nullptr;
    POINT at{};
    if (!ListViewHeaderPoint(process, listView, column, &header, &at)) {
        *blocked = L"no column";
        return false;
    }
    const LPARAM point = MAKELPARAM(at.x, at.y);
    // Both sent, in turn: a posted press would come after a sent release.
    if (!Send(processId, header, WM_LBUTTONDOWN, MK_LBUTTON, point, milliseconds, blocked)) return false;
    // Reached only when the press was handled without opening a window or timing out; otherwise no
    // release is sent and blocked tells why.
    return Send(processId, header, WM_LBUTTONUP, 0, point, milliseconds, blocked);
}

// An empty result can mean that the clipboard was held by another program, that it has no text, or
// that the text is empty.
std::wstring ClipboardText() {
    std::wstring text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* p = static_cast<const wchar_t*>(GlobalLock(data))) {
            // The memory belongs to the clipboard, so the text is copied before the unlock and the
            // close.
            text = p;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

// In a list with checkboxes the space key toggles the focused item, so the focus is moved to the
// item first. The keys are sent straight to the list view, which therefore need not be in the
// foreground.
void PressSpaceOnListViewItem(HANDLE process, HWND listView, int item) {
    RemoteBlock remote(process, sizeof(LVITEMW));
    if (!remote.at()) return;
    LVITEMW focus{};
    focus.stateMask = LVIS_FOCUSED;
    focus.state = LVIS_FOCUSED;
    remote.Write(0, &focus, sizeof focus);
    // The item index travels in wParam; of the structure, the message uses only state and
    // stateMask.
    SendMessageW(listView, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(remote.at()));
    SendMessageW(listView, WM_KEYDOWN, VK_SPACE, 0);
    SendMessageW(listView, WM_KEYUP, VK_SPACE, 0);
}

namespace {

// Filters for CollectWindow; a null title or cls matches any window. The pointers are borrowed and
// must outlive the enumeration.
struct WindowList {
    DWORD process;  // 0: any
    const std::wstring* title;
    const wchar_t* cls;
    std::vector<HWND> found;
};

// Returns TRUE even on a match, so that the enumeration goes on and gathers the rest.
BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM lp) {
    auto* s = reinterpret_cast<WindowList*>(lp);
    if (!IsWindowVisible(hwnd)) return TRUE;
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (s->process && pid != s->process) return TRUE;
    if (s->cls && lstrcmpiW(ClassOf(hwnd).c_str(), s->cls) != 0) return TRUE;
    // The title is compared last because reading it sends a message to the window, which can take
    // up to 10 seconds if its program hangs.
    if (s->title && WindowText(hwnd) != *s->title) return TRUE;
    s->found.push_back(hwnd);
    return TRUE;
}

}  // namespace

std::vector<HWND> TopLevelWindows(const wchar_t* className) {
    WindowList s{0, nullptr, className, {}};
    EnumWindows(&CollectWindow, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

std::vector<HWND> WindowsOfProcess(DWORD process, const std::wstring* title) {
    WindowList s{process, title, nullptr, {}};
    EnumWindows(&CollectWindow, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

// Turns a caption with '&' marks into what the user sees: "Save &As" becomes "Save As" and "R&&D"
// becomes "R&D". A single '&' at the end is dropped.
std::wstring ShownCaption(const std::wstring& text) {
    std::wstring shown;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&') {
            if (i + 1 < text.size() && text[i + 1] == L'&') shown.push_back(L'&');
            // Steps onto the character after the '&'. If that is a second '&', it was already
            // added above and must not be added again.
            ++i;
            if (i < text.size() && text[i] != L'&') shown.push_back(text[i]);
            continue;
        }
        shown.push_back(text[i]);
    }
    return shown;
}

const char* KindName(ControlKind kind) {
    switch (kind) {
    case ControlKind::Button: return "button";
    case ControlKind::Option: return "option";
    case ControlKind::CheckBox: return "checkbox";
    case ControlKind::Frame: return "frame";
    case ControlKind::Label: return "label";
    case ControlKind::TextBox: return "textbox";
    case ControlKind::List: return "list";
    case ControlKind::Grid: return "grid";
    case ControlKind::Progress: return "progress";
    case ControlKind::Other: break;
    }
    return "other";
}

// Judged by the exact window class, without regard to case, so a control under a class name of its
// own counts as Other. Buttons, options, checkboxes and frames share the class Button and differ
// only in the type bits of the style.
ControlKind KindOf(HWND control) {
    const std::wstring cls = ClassOf(control);
    auto is = [&](const wchar_t* name) { return lstrcmpiW(cls.c_str(), name) == 0; };
    if (is(L"Button")) {
        switch (GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK) {
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return ControlKind::Option;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE: return ControlKind::CheckBox;
        case BS_GROUPBOX: return ControlKind::Frame;
        default: return ControlKind::Button;
        }
    }
    if (is(L"Static")) return ControlKind::Label;
    if (is(L"Edit")) return ControlKind::TextBox;
    if (is(L"ComboBox") || is(L"ListBox")) return ControlKind::List;
    if (is(WC_LISTVIEWW)) return ControlKind::Grid;
    if (is(PROGRESS_CLASSW)) return ControlKind::Progress;
    return ControlKind::Other;
}

namespace {

BOOL CALLBACK CollectChild(HWND hwnd, LPARAM lp) {
    reinterpret_cast<std::vector<HWND>*>(lp)->push_back(hwnd);
    return TRUE;
}

// Text boxes, lists and grids are left out, so that their contents are not taken for a caption.
bool ShowsCaption(ControlKind kind) {
    return kind == ControlKind::Button || kind == ControlKind::Option || kind == ControlKind::CheckBox ||
           kind == ControlKind::Frame || kind == ControlKind::Label;
}

// The control's place on the screen.
RECT PlaceOf(HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    return r;
}

}  // namespace

// EnumChildWindows goes through all descendants, not just direct children. IsWindowVisible also
// takes the parents into account, so controls on a hidden page drop out.
std::vector<HWND> Controls(HWND top) {
    std::vector<HWND> all;
    EnumChildWindows(top, &CollectChild, reinterpret_cast<LPARAM>(&all));
    std::erase_if(all, [](HWND h) { return !IsWindowVisible(h); });
    return all;
}

std::vector<HWND> ControlsOfKind(HWND top, ControlKind kind) {
    std::vector<HWND> all = Controls(top);
    std::erase_if(all, [&](HWND h) { return KindOf(h) != kind; });
    return all;
}

// Captions are compared exactly, case included, after the '&' marks are resolved: a button "&Save"
// is found as "Save". Of several with the same caption, the first enumerated is returned.
HWND ControlByCaption(HWND top, const std::wstring& caption) {
    for (HWND h : Controls(top))
        if (ShowsCaption(KindOf(h)) && ShownCaption(WindowText(h)) == caption) return h;
    return nullptr;
}

// A candidate must start at or right of the anchor's horizontal middle and span its vertical
// middle. For a label at x 10 to 110 and y 20 to 40, a box with left 120 and y 18 to 42 fits, as
// 120 >= 60 and 30 lies in its height. The smallest left edge wins.
HWND ControlBeside(HWND top, const std::wstring& caption, const std::vector<ControlKind>& kinds) {
    HWND anchor = ControlByCaption(top, caption);
    if (!anchor) return nullptr;
    const RECT a = PlaceOf(anchor);
    const LONG middle = (a.top + a.bottom) / 2;
    HWND best = nullptr;
    LONG bestLeft = 0;
    for (HWND h : Controls(top)) {
        if (std::find(kinds.begin(), kinds.end(), KindOf(h)) == kinds.end()) continue;
        if (GetAncestor(h, GA_PARENT) != GetAncestor(anchor, GA_PARENT) &&
            KindOf(GetAncestor(h, GA_PARENT)) == ControlKind::List)
            continue;  // the edit part of a drop-down list
        const RECT r = PlaceOf(h);
        if (r.left < (a.left + a.right) / 2 || middle < r.top || middle > r.bottom) continue;
        if (!best || r.left < bestLeft) {
            best = h;
            bestLeft = r.left;
        }
    }
    return best;
}

bool Click(DWORD process, HWND control, DWORD milliseconds, std::wstring* blocked) {
    // A label that answers clicks (a link) reacts to the button going down.
    if (KindOf(control) == ControlKind::Label)
        return Send(process, control, WM_LBUTTONDOWN, MK_LBUTTON, 0, milliseconds, blocked);
    return Send(process, control, BM_CLICK, 0, 0, milliseconds, blocked);
}

// A static control without SS_NOTIFY does not react to the mouse, so a label counts as clickable
// only with that style.
bool Clickable(HWND control) {
    return KindOf(control) != ControlKind::Label || (GetWindowLongPtrW(control, GWL_STYLE) & SS_NOTIFY) != 0;
}

HWND PopupMenuOf(DWORD process) {
    for (HWND w : WindowsOfProcess(process))
        if (ClassOf(w) == L"#32768") return w;
    return nullptr;
}

// True means the send has ended; false means a new window appeared or the time ran out, with the
// reason in blocked. After false the message may still be in progress in the program, so whatever
// lParam refers to must remain valid beyond this call.
bool Send(DWORD process, HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD milliseconds,
          std::wstring* blocked) {
    // The message is sent from a thread of its own: a handler that opens a
    // box does not return until the box is answered, so the driver watches
    // for new windows of the program meanwhile.
    const std::vector<HWND> before = WindowsOfProcess(process);
    // Shared ownership, because the detached thread can outlive this call, for instance while a
    // box waits for its answer, and still has to set the flag.
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread([=] {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, 24 * 3600 * 1000, &ignored);
        *done = true;
    }).detach();
    const ULONGLONG end = GetTickCount64() + milliseconds;
    for (;;) {
        // Checked before the windows, so a handler that opens a window and returns at once counts
        // as done, not blocked.
        if (*done) return true;
        for (HWND w : WindowsOfProcess(process)) {
            if (std::find(before.begin(), before.end(), w) != before.end()) continue;
            *blocked = ClassOf(w) == L"#32768" ? L"opened a popup menu" : L"opened \"" + WindowText(w) + L"\"";
            return false;
        }
        if (GetTickCount64() >= end) {
            *blocked = L"still running after the timeout";
            return false;
        }
        Sleep(20);
    }
}

// Splits a chord at '+' into virtual keys in the order written; names are matched without regard
// to case. When it returns false, keys may hold the parts read before the bad one.
bool ParseKeys(const std::wstring& chord, std::vector<WORD>* keys) {
    static const struct {
        const wchar_t* name;
        WORD key;
    } kNamed[] = {
        {L"Ctrl", VK_CONTROL}, {L"Alt", VK_MENU},    {L"Shift", VK_SHIFT}, {L"Tab", VK_TAB},     {L"Enter", VK_RETURN},
        {L"Esc", VK_ESCAPE},   {L"Space", VK_SPACE}, {L"Up", VK_UP},       {L"Down", VK_DOWN},   {L"Left", VK_LEFT},
        {L"Right", VK_RIGHT},  {L"Home", VK_HOME},   {L"End", VK_END},     {L"Delete", VK_DELETE},
    };
    keys->clear();
    size_t at = 0;
    // The <= lets an empty last part through to the checks, so an empty chord or one like "Ctrl+"
    // is refused instead of the missing key being ignored.
    while (at <= chord.size()) {
        size_t end = chord.find(L'+', at);
        if (end == at && at + 1 == chord.size()) end = chord.size();  // "Ctrl++"
        if (end == std::wstring::npos) end = chord.size();
        const std::wstring name = chord.substr(at, end - at);
        at = end + 1;
        WORD key = 0;
        for (const auto& n : kNamed)
            if (lstrcmpiW(name.c_str(), n.name) == 0) key = n.key;
        if (!key && name.size() >= 2 && (name[0] == L'F' || name[0] == L'f')) {
            const int f = _wtoi(name.c_str() + 1);
            // The function keys have consecutive codes, so "F5" gives VK_F1 + 4. A lone "F" is too
            // short for this branch and is read as a letter below.
            if (f >= 1 && f <= 24) key = static_cast<WORD>(VK_F1 + f - 1);
        }
        if (!key && name.size() == 1) {
            const wchar_t c = static_cast<wchar_t>(towupper(name[0]));
            // The virtual key codes of letters and digits equal their upper-case characters.
            if ((c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9')) key = c;
        }
        if (!key) return false;
        keys->push_back(key);
    }
    return !keys->empty();
}

// GetFocus sees only the calling thread's own focus, so the thread that owns the window is asked
// for its state instead.
HWND FocusOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
    return info.hwndFocus;
}

bool TypeKeys(DWORD process, HANDLE processHandle, HWND window, const std::vector<WORD>& keys, DWORD milliseconds,
              std::wstring* blocked) {
    // The keyboard goes to the foreground window; the program's own
    // windows may take it there from another process.
    SetForegroundWindow(window);
    WaitUntil([&] { return GetForegroundWindow() == window; }, 2000);
    const std::vector<HWND> before = WindowsOfProcess(process);
    std::vector<INPUT> input;
    for (WORD key : keys) {
        INPUT down{};
        down.type = INPUT_KEYBOARD;
        down.ki.wVk = key;
        input.push_back(down);
    }
    // Keys are released in reverse order: Ctrl+S gives Ctrl down, S down, S up, Ctrl up, so the
    // modifier is held for the whole stroke.
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
        INPUT up{};
        up.type = INPUT_KEYBOARD;
        up.ki.wVk = *key;
        up.ki.dwFlags = KEYEVENTF_KEYUP;
        input.push_back(up);
    }
    // One call for the whole chord keeps other keyboard input from slipping in between its events.
    SendInput(static_cast<UINT>(input.size()), input.data(), sizeof(INPUT));
    // Taken once the program has been waiting for input for a while with
    // no new window of its own.
    const ULONGLONG start = GetTickCount64(), end = start + milliseconds;
    int idleLooks = 0;
    for (;;) {
        Sleep(50);
        for (HWND w : WindowsOfProcess(process)) {
            if (std::find(before.begin(), before.end(), w) != before.end()) continue;
            *blocked = ClassOf(w) == L"#32768" ? L"opened a popup menu" : L"opened \"" + WindowText(w) + L"\"";
            return false;
        }
        DWORD_PTR ignored = 0;
        const bool idle = WaitForInputIdle(processHandle, 0) == 0 &&
                          SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 50, &ignored) != 0;
        // A busy look starts the count again, so the four idle looks must come in a row. The lower
        // limit of 300 ms applies as well, so four quick looks 50 ms apart are not enough by
        // themselves.
        idleLooks = idle ? idleLooks + 1 : 0;
        if (idleLooks >= 4 && GetTickCount64() - start >= 300) return true;
        if (GetTickCount64() >= end) {
            *blocked = L"still running after the timeout";
            return false;
        }
    }
}

// Runs the reader DLL inside the program: it is loaded there by a remote thread unless already
// present, then its ReadMenusThread is started with a shared block that takes the window and
// returns the text. The DLL stays loaded, so later calls skip the loading. An empty result with
// error set means a step failed.
std::vector<MenuItem> ReadMenus(HANDLE process, HWND window, const std::wstring& readerDll, std::wstring* error) {
    std::vector<MenuItem> items;
    std::wstring dll = readerDll;
    if (dll.empty()) {
        wchar_t self[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        dll = self;
        dll = dll.substr(0, dll.find_last_of(L"\\/") + 1) + L"uidriver-menus.dll";
    }
    // Loaded here too, only to learn how far ReadMenusThread lies from the module's base.
    HMODULE local = LoadLibraryW(dll.c_str());
    if (!local) {
        *error = L"no " + dll;
        return items;
    }
    const auto reader = reinterpret_cast<char*>(GetProcAddress(local, "ReadMenusThread"));
    // This address also holds in the target, because kernel32.dll is mapped at the same base in
    // processes of the same bitness.
    const auto loadLibrary = reinterpret_cast<LPTHREAD_START_ROUTINE>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "LoadLibraryW")));

    const DWORD pid = GetProcessId(process);
    // Finds the DLL's base through the target's module list; a thread's exit code has only 32 bits
    // and could not carry a 64-bit address back from LoadLibraryW. The search goes by the fixed
    // file name, so a DLL given by another path must still be named uidriver-menus.dll.
    auto remoteBase = [&]() -> char* {
        HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, pid);
        if (snapshot == INVALID_HANDLE_VALUE) return nullptr;
        MODULEENTRY32W entry{};
        // Module32FirstW fails unless the size is set beforehand.
        entry.dwSize = sizeof entry;
        char* base = nullptr;
        for (BOOL ok = Module32FirstW(snapshot, &entry); ok; ok = Module32NextW(snapshot, &entry))
            if (lstrcmpiW(entry.szModule, L"uidriver-menus.dll") == 0) base = reinterpret_cast<char*>(entry.modBaseAddr);
        CloseHandle(snapshot);
        return base;
    };
    // True only if the thread was created and ended within 10 seconds; what the thread itself
    // returned is not looked at.
    auto runRemote = [&](LPTHREAD_START_ROUTINE start, void* param) {
        HANDLE thread = CreateRemoteThread(process, nullptr, 0, start, param, 0, nullptr);
        if (!thread) return false;
        const bool ended = WaitForSingleObject(thread, 10000) == WAIT_OBJECT_0;
        CloseHandle(thread);
        return ended;
    };

    char* base = remoteBase();
    if (!base) {
        const size_t bytes = (dll.size() + 1) * sizeof(wchar_t);
        RemoteBlock name(process, bytes);
        if (!name.at() || !name.Write(0, dll.c_str(), bytes) || !runRemote(loadLibrary, name.at()) ||
            !(base = remoteBase())) {
            *error = L"could not load the menu reader into the program";
            return items;
        }
    }
    // The block: the window, then the reader's answer as text.
    constexpr size_t kChars = 32768;
    RemoteBlock block(process, sizeof(UINT64) + kChars * sizeof(wchar_t));
    // Widened to a fixed 64 bits, which puts the text at offset 8 of the block.
    const UINT64 handle = reinterpret_cast<UINT_PTR>(window);
    block.Write(0, &handle, sizeof handle);
    // The function has the same offset in both copies: if it lies 0x1230 past the local base, it
    // is started 0x1230 past the remote one.
    const auto start =
        reinterpret_cast<LPTHREAD_START_ROUTINE>(reinterpret_cast<void*>(base + (reader - reinterpret_cast<char*>(local))));
    if (!runRemote(start, block.at())) {
        *error = L"the menu reader did not answer";
        return items;
    }
    std::wstring text(kChars, L'\0');
    block.Read(sizeof(UINT64), text.data(), kChars * sizeof(wchar_t));
    text.resize(wcsnlen(text.c_str(), kChars));
    // One item per line: id, flags, path.
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find(L'\n', at);
        if (end == std::wstring::npos) end = text.size();
        const std::wstring line = text.substr(at, end - at);
        at = end + 1;
        const size_t t1 = line.find(L'\t'), t2 = line.find(L'\t', t1 + 1);
        // Lines with fewer than two tabs are skipped. The path is all that follows the second tab,
        // so it may contain tabs itself.
        if (t1 == std::wstring::npos || t2 == std::wstring::npos) continue;
        const std::wstring flags = line.substr(t1 + 1, t2 - t1 - 1);
        // For the fields 101, ec and a path, the number is 101 and both flags are true; wcstoul
        // stops at the first tab.
        items.push_back({line.substr(t2 + 1), static_cast<UINT>(wcstoul(line.c_str(), nullptr, 10)),
                         flags.find(L'e') != std::wstring::npos, flags.find(L'c') != std::wstring::npos});
    }
    return items;
}

namespace {

// Only ever sets the flag, so the caller must start it at false. GetUpdateRect with FALSE just
// asks whether an update region is pending, without having the background erased.
BOOL CALLBACK FindUnpainted(HWND hwnd, LPARAM lp) {
    if (IsWindowVisible(hwnd) && GetUpdateRect(hwnd, nullptr, FALSE)) {
        *reinterpret_cast<bool*>(lp) = true;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

// True once no visible window of the process has painting pending, which includes a process with
// no visible windows at all.
bool WaitUntilPainted(DWORD process, DWORD milliseconds) {
    return WaitUntil(
        [&] {
            bool unpainted = false;
            for (HWND top : WindowsOfProcess(process)) {
                // EnumChildWindows leaves out the window it starts from, so the top window is
                // checked by a direct call.
                FindUnpainted(top, reinterpret_cast<LPARAM>(&unpainted));
                if (!unpainted) EnumChildWindows(top, &FindUnpainted, reinterpret_cast<LPARAM>(&unpainted));
                if (unpainted) return false;
            }
            return true;
        },
        milliseconds);
}

bool SaveScreen(const std::wstring& path) {
    HDC screen = GetDC(nullptr);
    const int width = GetDeviceCaps(screen, HORZRES), height = GetDeviceCaps(screen, VERTRES);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    // GetDIBits requires that the bitmap is not selected into a device context, so it is taken out
    // before the pixels are read.
    SelectObject(memory, old);

    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width;
    // A positive height means rows run from the bottom up, the usual order in a BMP file, so the
    // pixels can be written as they come.
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    // Rows are padded to a multiple of 4 bytes: a width of 1366 needs 4098 bytes and gets 4100.
    const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    std::vector<char> pixels(static_cast<size_t>(stride) * static_cast<size_t>(height));
    GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(), reinterpret_cast<BITMAPINFO*>(&info),
              DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);

    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
    // CREATE_ALWAYS replaces an existing file at that path.
    HANDLE out = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = WriteFile(out, &file, sizeof file, &written, nullptr) && WriteFile(out, &info, sizeof info, &written, nullptr) &&
              WriteFile(out, pixels.data(), static_cast<DWORD>(pixels.size()), &written, nullptr);
    CloseHandle(out);
    return ok;
}

}  // namespace fw::drive
