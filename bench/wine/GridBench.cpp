// Times the grid's commands in the real program from outside, with the
// stand-in's directory in the grid: "All Subscribers" added, Select All and
// deSelect All, a keystroke in the filter box, a sort by a header click, and
// the logout run over every ticked row. Each is timed from the moment its
// message is sent to the moment the program has handled it (the run: from
// Yes on its question, or from the click in a program that does not ask,
// until its summary box shows). One line of key=value pairs (milliseconds);
// a program without the filter row gives only the figures it has.
//
//   bench_grid.exe EXE [--no-run]     (--no-run: all but the logout run)
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "WindowDriver.h"
#include "ui/layout/MainWindowLayout.h"
#include "ui/layout/MainWindowRes.h"

namespace {

using namespace fw::mainwin;

constexpr DWORD kTimeoutMs = 30 * 60 * 1000;

double Ms(LONGLONG ticks) {
    static const double perMs = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart) / 1000.0;
    }();
    return static_cast<double>(ticks) / perMs;
}

LONGLONG Now() {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t.QuadPart;
}

HANDLE program = nullptr;  // the program timed, ended with the bench when it fails

[[noreturn]] void Fail(const char* what) {
    if (program) TerminateProcess(program, 99);
    std::fprintf(stderr, "bench_grid: %s\n", what);
    std::fflush(stderr);
    ExitProcess(1);
}

template <class Condition>
bool Until(Condition condition, DWORD ms = kTimeoutMs) {
    const ULONGLONG end = GetTickCount64() + ms;
    while (!condition()) {
        if (GetTickCount64() >= end) return false;
        Sleep(10);
    }
    return true;
}

HWND Visible(DWORD pid, const wchar_t* cls) {
    for (HWND w : fw::drive::WindowsOfProcess(pid))
        if (lstrcmpiW(fw::drive::ClassOf(w).c_str(), cls) == 0) return w;
    return nullptr;
}

LRESULT Send(HWND hwnd, UINT msg, WPARAM w = 0, LPARAM l = 0) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(hwnd, msg, w, l, SMTO_NORMAL, kTimeoutMs, &result)) Fail("a message timed out");
    return static_cast<LRESULT>(result);
}

// The time the program takes to handle one sent message.
template <class Act>
double Timed(Act act) {
    const LONGLONG start = Now();
    act();
    return Ms(Now() - start);
}

HWND WaitBox(DWORD pid) {
    HWND box = nullptr;
    if (!Until([&] { return (box = Visible(pid, L"#32770")) != nullptr; })) Fail("no message box");
    // Its text comes a moment after the window.
    Until([&] { return !fw::drive::MessageBoxText(box).empty(); }, 2000);
    return box;
}

void Press(HWND box, int id) {
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    Until([&] { return !IsWindow(box); });
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_grid.exe EXE [--no-run]\n");
        return 2;
    }
    const bool run = !(argc > 2 && lstrcmpW(argv[2], L"--no-run") == 0);
    DeleteFileW(L"c:\\Ferrowind.log");
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::wstring cmd = L"\"" + std::wstring(argv[1]) + L"\"";
    if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        Fail("CreateProcess failed");
    program = pi.hProcess;
    HWND main = nullptr;
    auto ctl = [&](Id id) { return GetDlgItem(main, IDC_MAIN_FIRST + id); };
    if (!Until([&] {
            if (!main) main = Visible(pi.dwProcessId, L"FerrowindMain");
            return main && Send(ctl(comSubscribersCOS), CB_GETCOUNT) > 0;
        }))
        Fail("no main window with its lists");

    Send(ctl(optSubscriberAll), BM_CLICK);
    const double add = Timed([&] { Send(ctl(cmdAddToGrid), BM_CLICK); });
    const LRESULT rows = Send(ctl(gridSubscribers), LVM_GETITEMCOUNT);
    const double deselect = Timed([&] { Send(ctl(cmdUnselectAll), BM_CLICK); });
    const double select = Timed([&] { Send(ctl(cmdSelectAll), BM_CLICK); });

    std::string filterFigures;
    HWND filter = ctl(txtFilter);
    if (filter && fw::drive::ClassOf(filter) == L"Edit") {
        // Typing an alias a letter at a time, then erasing it: each keystroke
        // is one change of the box's text, which the window filters on. A
        // surname the generated directory holds often, then digits, so each
        // letter leaves fewer rows shown (thousands, then a handful).
        const std::wstring word = L"keller12";
        std::vector<double> typed, erased;
        std::wstring text;
        for (wchar_t c : word) {
            text += c;
            typed.push_back(Timed([&] { Send(filter, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())); }));
        }
        const LRESULT found = Send(ctl(gridSubscribers), LVM_GETITEMCOUNT);
        while (!text.empty()) {
            text.pop_back();
            erased.push_back(Timed([&] { Send(filter, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())); }));
        }
        // The same typing again as the user sees it: each keystroke from an
        // idle program until the list has repainted the rows it now shows.
        HWND grid = ctl(gridSubscribers);
        // The list's repaint of its page alone, nothing changed: the floor of
        // what the user sees after a keystroke.
        std::vector<double> repaints;
        for (int i = 0; i < 5; ++i) {
            UpdateWindow(grid);
            Sleep(50);
            repaints.push_back(Timed([&] {
                InvalidateRect(grid, nullptr, TRUE);
                UpdateWindow(grid);
            }));
        }
        std::vector<double> seen;
        for (wchar_t c : word) {
            text += c;
            UpdateWindow(grid);
            Sleep(50);
            seen.push_back(Timed([&] {
                Send(filter, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
                UpdateWindow(grid);
            }));
        }
        Send(filter, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
        UpdateWindow(grid);
        const double typedMax = *std::max_element(typed.begin(), typed.end());
        const double erasedMax = *std::max_element(erased.begin(), erased.end());
        // Sorts by header clicks: the extension (a number), the alias and the
        // display name (the locale's order), each then descending.
        HANDLE process = OpenProcess(PROCESS_ALL_ACCESS, FALSE, pi.dwProcessId);
        std::vector<double> sorts;
        std::string sortFigures;
        for (const wchar_t* column : {L"Extension", L"Alias", L"Display Name"}) {
            for (int click = 0; click < 2; ++click) {
                HWND header = nullptr;
                POINT at{};
                HWND grid = ctl(gridSubscribers);
                if (!fw::drive::ListViewHeaderPoint(process, grid, column, &header, &at)) Fail("no such header");
                RECT client{};
                GetClientRect(grid, &client);
                if (at.x >= client.right) {
                    // Scrolled into view first, as the user would: the
                    // header takes clicks only over the list's width.
                    Send(grid, LVM_SCROLL, static_cast<WPARAM>(at.x - client.right / 2), 0);
                }
                const auto columns = fw::drive::ListViewColumns(process, ctl(gridSubscribers));
                const int sub = static_cast<int>(std::find(columns.begin(), columns.end(), column) - columns.begin());
                const std::wstring topBefore = fw::drive::ListViewText(process, ctl(gridSubscribers), 0, sub);
                const double ms = Timed([&] {
                    Send(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
                    Send(header, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
                });
                // Each click reverses the order, or sorts another column: the
                // top row changes (88,353 rows hold no single key), or the click
                // missed its header.
                if (fw::drive::ListViewText(process, ctl(gridSubscribers), 0, sub) == topBefore)
                    Fail("a header click did not sort");
                sorts.push_back(ms);
                char one[96];
                std::snprintf(one, sizeof one, " sort_%ls%s_ms=%.1f", column[0] == L'D' ? L"display" : column,
                              click ? "_desc" : "", ms);
                sortFigures += one;
            }
        }
        CloseHandle(process);
        char buf[640];
        std::snprintf(buf, sizeof buf,
                      " filter_key_median_ms=%.1f filter_key_max_ms=%.1f filter_erase_max_ms=%.1f found=%lld"
                      " filter_seen_median_ms=%.1f filter_seen_max_ms=%.1f repaint_median_ms=%.1f sort_max_ms=%.1f%s",
                      Median(typed), typedMax, erasedMax, static_cast<long long>(found), Median(seen),
                      *std::max_element(seen.begin(), seen.end()), Median(repaints),
                      *std::max_element(sorts.begin(), sorts.end()), sortFigures.c_str());
        filterFigures = buf;
    }

    double logout = 0;
    if (run) {
        PostMessageW(ctl(cmdLogOutUsers), BM_CLICK, 0, 0);
        LONGLONG runStart = Now();
        HWND box = WaitBox(pi.dwProcessId);
        if (GetDlgItem(box, IDYES)) {
            // The question before the run: the run starts with Yes.
            runStart = Now();
            Press(box, IDYES);
            box = WaitBox(pi.dwProcessId);
        }
        logout = Ms(Now() - runStart);
        Press(box, IDOK);
        Press(WaitBox(pi.dwProcessId), IDCANCEL);  // "View output log now?"
    }

    char runFigure[48] = "";
    if (run) std::snprintf(runFigure, sizeof runFigure, " logout_ms=%.1f", logout);
    std::printf("rows=%lld add_ms=%.1f select_all_ms=%.1f deselect_all_ms=%.1f%s%s\n", static_cast<long long>(rows),
                add, select, deselect, runFigure, filterFigures.c_str());
    PostMessageW(main, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(pi.hProcess, 60000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 99);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return 0;
}
