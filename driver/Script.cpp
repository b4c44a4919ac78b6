/*
 * Drives another program's windows from one-line text commands and answers each with a JSON
 * object. A line is split by ParseAction into a verb and its words, the verb and word count are
 * checked against kVerbs, and Driver::Do runs the matching branch, which finds a control, acts on
 * it and reads the result back. The driver keeps the process, its handle, the main window, the
 * window acted on and the timeout between actions, so one action depends on those before it:
 * "start" opens the process but picks no window, and a later "attach" or "window" supplies the one
 * that captions are looked up in.
 */
#include "Script.h"

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace fw::drive {

using json = nlohmann::ordered_json;

// Converts in two passes: the first call measures, the second fills a string of just that size.
// The length is passed explicitly, so n counts no terminator: a single "é" gives n = 2. Empty text
// returns early because the API treats a length of 0 as an error.
std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                      nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// The reverse of Utf8, with the same two passes and the same early return. With no flags set,
// malformed UTF-8 is replaced with a substitute character rather than refused.
std::wstring Wide(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

// Splits on spaces, tabs and line ends. The action is filled in after the whole line has parsed,
// so a failed parse leaves it empty. A blank or comment line succeeds with an empty verb, which Do
// answers as an unknown action; a caller that wants to pass over such lines has to look at the
// verb first.
bool ParseAction(const std::string& line, Action* action, std::string* error) {
    *action = {};
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r' || line[i] == '\n') {
            ++i;
            continue;
        }
        // A # starts a comment just where the first word would begin; in "press #1" it is part of
        // the caption.
        if (words.empty() && line[i] == '#') break;
        std::string word;
        // A quote opens a quoted word at the start of a word; inside a bare word, as in ab"c, it
        // is an ordinary character. Within quotes a doubled quote stands for one, so "say ""hi"""
        // becomes say "hi". The closing quote ends the word at once, and "" yields an empty word,
        // which is how "type" can empty a box.
        if (line[i] == '"') {
            for (++i;; ++i) {
                if (i >= line.size()) {
                    *error = "unterminated quote";
                    return false;
                }
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        word.push_back('"');
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                word.push_back(line[i]);
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '\n')
                word.push_back(line[i++]);
        }
        words.push_back(word);
    }
    if (words.empty()) return true;
    action->verb = words[0];
    for (size_t w = 1; w < words.size(); ++w) action->args.push_back(Wide(words[w]));
    return true;
}

namespace {

// The counts leave out the verb itself, so "type" with 2 and 2 means a caption and a text.
struct Verb {
    const char* name;
    size_t minArgs, maxArgs;
};

// Do looks a verb up here before it reaches its branches, so a new verb needs both an entry and a
// branch. An entry without a branch would answer ok and do nothing. The limits also protect the
// branches, which index args without checking the size again.
constexpr Verb kVerbs[] = {
    {"start", 1, 1},  {"attach", 0, 1}, {"window", 1, 1}, {"main", 0, 0},   {"close", 0, 0},
    {"press", 1, 1},  {"type", 2, 2},   {"choose", 2, 2}, {"tick", 1, 2},   {"untick", 1, 2},
    {"grid", 0, 1},   {"field", 1, 1},  {"state", 1, 1},  {"texts", 0, 0},  {"answer", 1, 1},
    {"menu", 1, 8},   {"menus", 0, 0},  {"popup", 1, 8}, {"wait-exit", 0, 0}, {"shot", 1, 1},
    {"timeout", 1, 1}, {"key", 1, 1},   {"focus", 0, 0},  {"header", 1, 1}, {"copy", 0, 0},
    {"clipboard", 0, 0}, {"keys", 1, 1}, {"click", 1, 1},  {"pause", 1, 1},
};

// A three-state box in its indeterminate state counts as not checked.
bool Checked(HWND control) { return SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// Builds the JSON for one control; which keys appear depends on its kind. A list gives its
// selected entry and all its entries, options and check boxes add "checked", and grids and
// progress bars carry no text. A text box's content is reported as it is, while other captions go
// through ShownCaption.
json Describe(HWND control) {
    const ControlKind kind = KindOf(control);
    json c;
    c["kind"] = KindName(kind);
    if (kind == ControlKind::List) {
        // With nothing selected the answer is CB_ERR (-1), so the sign is tested before the cast
        // to size_t; the text is then empty.
        const LRESULT at = SendMessageW(control, CB_GETCURSEL, 0, 0);
        const auto items = ComboItems(control);
        c["text"] = at >= 0 && static_cast<size_t>(at) < items.size() ? Utf8(items[static_cast<size_t>(at)]) : "";
        json entries = json::array();
        for (const auto& item : items) entries.push_back(Utf8(item));
        c["entries"] = entries;
    } else if (kind != ControlKind::Grid && kind != ControlKind::Progress) {
        c["text"] = Utf8(kind == ControlKind::TextBox ? WindowText(control) : ShownCaption(WindowText(control)));
    }
    c["enabled"] = IsWindowEnabled(control) != 0;
    if (kind == ControlKind::Option || kind == ControlKind::CheckBox) c["checked"] = Checked(control);
    return c;
}

}  // namespace

// Gives up the handle alone; the driven program keeps running.
Driver::~Driver() {
    if (handle_) CloseHandle(handle_);
}

// Switches to another process. Both windows are forgotten because they belong to the one before,
// so a caller that has a new main window must store it after this call, not before.
void Driver::Attach(DWORD process) {
    if (handle_) CloseHandle(handle_);
    process_ = process;
    handle_ = OpenProcess(PROCESS_ALL_ACCESS, FALSE, process);
    main_ = current_ = nullptr;
}

// The window that captions and keys apply to: the one chosen by "window", or the main one when
// none is chosen or the chosen one is gone. A destroyed window is dropped here, so actions return
// to the main window without an explicit "main".
HWND Driver::Current() {
    if (current_ && !IsWindow(current_)) current_ = nullptr;
    return current_ ? current_ : main_;
}

// Finds a control by its own caption when beside is empty, otherwise a control of one of those
// kinds next to that caption. It polls until the control exists and, if asked, is enabled, or the
// timeout runs out. Null means failure, with the reason in error.
HWND Driver::WaitForControl(const std::wstring& caption, const std::vector<ControlKind>& beside, bool mustBeEnabled,
                            std::string* error) {
    // A person cannot reach the window behind an open message box: say so
    // at once rather than wait for a control that stays out of reach.
    if (HWND box = process_ ? MessageBoxOf(process_) : nullptr) {
        *error = "a message box is open: \"" + Utf8(MessageBoxText(box)) + "\"";
        return nullptr;
    }
    HWND found = nullptr;
    const bool ok = WaitUntil(
        [&] {
            // Asked afresh on each try, so if the chosen window closes during the wait, the search
            // goes on in the main window.
            HWND top = Current();
            if (!top) return false;
            found = beside.empty() ? ControlByCaption(top, caption) : ControlBeside(top, caption, beside);
            return found && (!mustBeEnabled || IsWindowEnabled(found));
        },
        timeout_);
    if (ok) return found;
    // The checks run from the broadest cause to the narrowest. found still holds the last try's
    // result, so a control that is there after a timeout can only have failed the enabled test.
    // The third case tells a caption that exists without a fitting neighbour from one that is
    // missing altogether.
    if (!Current())
        *error = "no window to act on (attach first)";
    else if (found)
        *error = "\"" + Utf8(caption) + "\" stayed disabled";
    else if (!beside.empty() && ControlByCaption(Current(), caption))
        *error = std::string("no ") + KindName(beside.front()) + " beside \"" + Utf8(caption) + "\"";
    else
        *error = "no control captioned \"" + Utf8(caption) + "\"";
    return nullptr;
}

// Takes the first grid of the current window as it is now; unlike WaitForControl it does not wait
// for one to appear.
HWND Driver::Grid(std::string* error) {
    HWND top = Current();
    const auto grids = top ? ControlsOfKind(top, ControlKind::Grid) : std::vector<HWND>{};
    if (grids.empty()) *error = "no grid in the window";
    return grids.empty() ? nullptr : grids.front();
}

// Searches row by row, left to right, for a cell equal to the whole text; a part of a cell does
// not match. Returns the zero-based row or -1. Each cell is a separate read, so a text far down a
// long grid takes many of them.
int Driver::RowWith(HWND grid, const std::wstring& text) {
    const int rows = static_cast<int>(SendMessageW(grid, LVM_GETITEMCOUNT, 0, 0));
    const int columns = static_cast<int>(ListViewColumns(handle_, grid).size());
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            if (ListViewText(handle_, grid, row, column) == text) return row;
    return -1;
}

json Driver::Do(const std::string& line) {
    Action action;
    std::string error;
    if (!ParseAction(line, &action, &error)) {
        // With no verb to name, the whole line is reported as the action.
        json out;
        out["action"] = line;
        out["ok"] = false;
        out["error"] = error;
        return out;
    }
    return Do(action);
}

// Runs one action and describes the outcome. "ok" stays false until the last lines, and a branch
// that gives up returns through fail.
json Driver::Do(const Action& action) {
    json out;
    out["action"] = action.verb;
    json args = json::array();
    for (const auto& a : action.args) args.push_back(Utf8(a));
    out["args"] = args;
    out["ok"] = false;
    // Returns a copy of what has been gathered so far, so keys set before the failure, such as
    // "finished" or a message box's text, still reach the caller.
    auto fail = [&](const std::string& why) {
        out["ok"] = false;
        out["error"] = why;
        return out;
    };

    const Verb* verb = nullptr;
    for (const Verb& v : kVerbs)
        if (action.verb == v.name) verb = &v;
    if (!verb) return fail("unknown action \"" + action.verb + "\"");
    if (action.args.size() < verb->minArgs || action.args.size() > verb->maxArgs)
        return fail("wrong number of words after \"" + action.verb + "\"");
    const std::wstring arg = action.args.empty() ? L"" : action.args[0];
    const std::string& v = action.verb;
    std::string error;

    if (v == "timeout") {
        // Milliseconds, kept for the actions that follow. Parsing stops at the first non-digit:
        // "5s" gives 5, and a word without digits gives 0, which leaves no time to wait.
        timeout_ = static_cast<DWORD>(wcstoul(arg.c_str(), nullptr, 10));
    } else if (v == "start") {
        STARTUPINFOW si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        // CreateProcessW may write into the command line, so it needs a buffer of its own. The
        // quotes keep a path with spaces together as one argument. The path is also passed as the
        // application name, so the word is taken as a program file and cannot carry arguments.
        std::wstring cmd = L"\"" + arg + L"\"";
        if (!CreateProcessW(arg.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
            return fail("cannot start " + Utf8(arg) + " (error " + std::to_string(GetLastError()) + ")");
        // Neither handle is kept: Attach opens its own from the process id. No window is waited
        // for here; that is left to "attach".
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        Attach(pi.dwProcessId);
        out["process"] = pi.dwProcessId;
    } else if (v == "attach") {
        // The program's main window: a visible top-level window with this
        // title that is not a message box.
        const std::wstring title = action.args.empty() ? L"Ferrowind" : arg;
        HWND found = nullptr;
        WaitUntil(
            [&] {
                // The loop runs on after a match, so among several windows with this title the
                // last one listed is taken.
                for (HWND w : WindowsOfProcess(process_, &title))
                    if (ClassOf(w) != L"#32770") found = w;
                return found != nullptr;
            },
            timeout_);
        if (!found) return fail("no window titled \"" + Utf8(title) + "\" appeared");
        DWORD pid = 0;
        GetWindowThreadProcessId(found, &pid);
        // Attach clears main_, hence the order: switch process first, then store the window. When
        // the window belongs to the process already held, its handle is kept.
        if (pid != process_) Attach(pid);
        main_ = found;
        current_ = nullptr;
        out["process"] = pid;
    } else if (v == "window") {
        // Another window than the main one (the About and help windows may
        // carry the program's title too), and not a message box.
        HWND found = nullptr;
        WaitUntil(
            [&] {
                // Unlike "attach", the first match ends the search.
                for (HWND w : WindowsOfProcess(process_, &arg))
                    if (w != main_ && ClassOf(w) != L"#32770") {
                        found = w;
                        return true;
                    }
                return false;
            },
            timeout_);
        if (!found) return fail("no window titled \"" + Utf8(arg) + "\" appeared");
        current_ = found;
    } else if (v == "main") {
        current_ = nullptr;
    } else if (v == "close") {
        HWND top = Current();
        if (!top) return fail("no window to close");
        // Posted rather than sent, so a question the program asks before closing cannot hold up
        // the driver. A window that is merely hidden counts as closed too.
        PostMessageW(top, WM_CLOSE, 0, 0);
        if (!WaitUntil([&] { return !IsWindow(top) || !IsWindowVisible(top); }, timeout_))
            return fail("the window did not close");
        // Closing the main window leaves nothing to act on until another "attach" or "window";
        // closing a different one makes the main window current again.
        if (top == main_) main_ = nullptr;
        current_ = nullptr;
    } else if (v == "press") {
        HWND control = WaitForControl(arg, {}, true, &error);
        if (!control) return fail(error);
        if (!Clickable(control)) return fail("\"" + Utf8(arg) + "\" does not answer clicks");
        std::wstring blocked;
        const bool finished = Click(process_, control, timeout_, &blocked);
        out["finished"] = finished;
        // An unfinished click is a failure only if the reason begins with "still". Any other
        // reason is passed on as "waiting" with ok true, so that the script can deal with it in
        // its next action. The "menu", "popup", "header" and "key" branches treat "still" the same
        // way.
        if (!finished) {
            if (blocked.starts_with(L"still")) return fail("\"" + Utf8(arg) + "\" " + Utf8(blocked));
            out["waiting"] = Utf8(blocked);
        }
    } else if (v == "click") {
        // A press that does not wait for the program: long work (a run)
        // goes on while the next actions look at it.
        HWND control = WaitForControl(arg, {}, true, &error);
        if (!control) return fail(error);
        if (!Clickable(control)) return fail("\"" + Utf8(arg) + "\" does not answer clicks");
        PostMessageW(control, BM_CLICK, 0, 0);
    } else if (v == "pause") {
        Sleep(static_cast<DWORD>(wcstoul(arg.c_str(), nullptr, 10)));
    } else if (v == "type" || v == "choose") {
        HWND control = WaitForControl(arg, {v == "type" ? ControlKind::TextBox : ControlKind::List}, true, &error);
        if (!control) return fail(error);
        const std::wstring& text = action.args[1];
        if (v == "type") {
            // Replaces the whole content; nothing is appended.
            SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        } else {
            const auto items = ComboItems(control);
            const auto at = std::find(items.begin(), items.end(), text);
            if (at == items.end()) return fail("the list beside \"" + Utf8(arg) + "\" has no \"" + Utf8(text) + "\"");
            // CB_SETCURSEL does not notify the parent, so CBN_SELCHANGE is sent by hand, as the
            // list does when a user picks an entry. Without it the program would show the new
            // choice but not react to it.
            SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(at - items.begin()), 0);
            SendMessageW(GetParent(control), WM_COMMAND,
                         MAKEWPARAM(GetDlgCtrlID(control), CBN_SELCHANGE), reinterpret_cast<LPARAM>(control));
        }
        // Read after the change, so the answer shows what the control now holds, not what was
        // asked for.
        out["control"] = Describe(control);
    } else if (v == "tick" || v == "untick") {
        HWND grid = Grid(&error);
        if (!grid) return fail(error);
        // "row N" is the N-th row from the top; any other word finds the
        // first row with a cell showing it.
        const int rows = static_cast<int>(SendMessageW(grid, LVM_GETITEMCOUNT, 0, 0));
        const bool byPlace = action.args.size() == 2;
        if (byPlace && arg != L"row") return fail("tick and untick take a cell's text or \"row N\"");
        // Places count from 1 and rows from 0: "tick row 3" gives row 2, while "row 0" or a word
        // that is no number gives -1 and is refused below. With "row" as its sole word, the action
        // looks for a cell that shows "row".
        const int row = byPlace ? _wtoi(action.args[1].c_str()) - 1 : RowWith(grid, arg);
        if (byPlace && (row < 0 || row >= rows)) return fail("the grid has no row " + Utf8(action.args[1]));
        if (row < 0) return fail("no grid row shows \"" + Utf8(arg) + "\"");
        const bool want = v == "tick";
        // Space toggles the tick, so it is pressed only when the state differs; otherwise "tick"
        // would clear a row already ticked. The state is read again because the program may not
        // accept the change.
        if (ListViewTicked(grid, row) != want) PressSpaceOnListViewItem(handle_, grid, row);
        if (ListViewTicked(grid, row) != want) return fail("the row's tick did not change");
        // Zero-based, unlike the N in "row N".
        out["row"] = row;
    } else if (v == "grid") {
        HWND grid = Grid(&error);
        if (!grid) return fail(error);
        const int rows = static_cast<int>(SendMessageW(grid, LVM_GETITEMCOUNT, 0, 0));
        // With 3 rows, "grid 5" lists 3 and "grid 2" lists 2. A limit of 0 lists none, yet "count"
        // still gives the full number and the column names are included.
        const int limit = action.args.empty() ? rows : std::min(rows, _wtoi(arg.c_str()));
        const auto columns = ListViewColumns(handle_, grid);
        json names = json::array();
        for (const auto& c : columns) names.push_back(Utf8(c));
        json list = json::array();
        for (int row = 0; row < limit; ++row) {
            json cells = json::array();
            for (size_t c = 0; c < columns.size(); ++c)
                cells.push_back(Utf8(ListViewText(handle_, grid, row, static_cast<int>(c))));
            list.push_back(json{{"ticked", ListViewTicked(grid, row)}, {"cells", cells}});
        }
        out["count"] = rows;
        out["columns"] = names;
        out["rows"] = list;
    } else if (v == "header") {
        HWND grid = Grid(&error);
        if (!grid) return fail(error);
        std::wstring blocked;
        const bool finished = ClickListViewHeader(process_, handle_, grid, arg, timeout_, &blocked);
        // Tested before the general "no " prefix below, which would also match it and give a
        // message without the column's name.
        if (blocked == L"no column") return fail("the grid has no column \"" + Utf8(arg) + "\"");
        out["finished"] = finished;
        if (!finished) {
            if (blocked.starts_with(L"still") || blocked.starts_with(L"no ")) return fail(Utf8(blocked));
            out["waiting"] = Utf8(blocked);
        }
    } else if (v == "copy") {
        // Ctrl+C in the grid, typed as a person types it once the grid has
        // the focus (moved there as the dialog keys move it).
        HWND grid = Grid(&error);
        if (!grid) return fail(error);
        HWND top = GetAncestor(grid, GA_ROOT);
        DWORD_PTR ignored = 0;
        // With TRUE as the last parameter, the first is the control to focus rather than a
        // direction. The result is ignored because the focus test that follows decides.
        SendMessageTimeoutW(top, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(grid), TRUE, SMTO_NORMAL, timeout_, &ignored);
        if (FocusOf(top) != grid) return fail("the grid did not take the focus");
        // Taken before the keys are typed, or a quick copy would go unnoticed. The number changes
        // even when the same text is copied again, which comparing the text would miss.
        const DWORD before = GetClipboardSequenceNumber();
        std::wstring blocked;
        if (!TypeKeys(process_, handle_, top, {VK_CONTROL, 'C'}, timeout_, &blocked)) return fail(Utf8(blocked));
        if (!WaitUntil([&] { return GetClipboardSequenceNumber() != before; }, timeout_))
            return fail("the clipboard did not change");
        out["text"] = Utf8(ClipboardText());
    } else if (v == "clipboard") {
        out["text"] = Utf8(ClipboardText());
    } else if (v == "keys") {
        // Typing in the grid, a character at a time, as the list's own
        // search by typing takes it (a repeat count of 1 in the key data,
        // which the list requires); answers the row it then has in focus.
        HWND grid = Grid(&error);
        if (!grid) return fail(error);
        for (wchar_t c : arg) {
            std::wstring blocked;
            if (!Send(process_, grid, WM_CHAR, c, 1, timeout_, &blocked)) return fail(Utf8(blocked));
        }
        // The search starts before the first row (-1); the answer is zero-based, or -1 if no row
        // has the focus.
        out["row"] = static_cast<int>(SendMessageW(grid, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    } else if (v == "field") {
        // A disabled control will do, since it is only read; "state" does the same.
        HWND control = WaitForControl(arg, {ControlKind::TextBox, ControlKind::List}, false, &error);
        if (!control) return fail(error);
        out["control"] = Describe(control);
    } else if (v == "state") {
        HWND control = WaitForControl(arg, {}, false, &error);
        if (!control) return fail(error);
        out["control"] = Describe(control);
    } else if (v == "texts") {
        HWND top = Current();
        if (!top) return fail("no window to read (attach first)");
        out["title"] = Utf8(WindowText(top));
        json controls = json::array();
        for (HWND c : Controls(top))
            if (KindOf(c) != ControlKind::Other) controls.push_back(Describe(c));
        out["controls"] = controls;
    } else if (v == "answer") {
        // The words stand for button ids, so a script can use them whatever language the box's
        // buttons are in. They must match exactly, capitals included.
        const std::pair<const wchar_t*, int> kButtons[] = {{L"OK", IDOK}, {L"Cancel", IDCANCEL}, {L"Yes", IDYES}, {L"No", IDNO}};
        const auto button = std::find_if(std::begin(kButtons), std::end(kButtons), [&](const auto& b) { return arg == b.first; });
        if (button == std::end(kButtons)) return fail("answer OK, Cancel, Yes or No");
        HWND box = nullptr;
        // Also ends when the process does, so a program that quits without a box is reported at
        // once, not after the full timeout.
        WaitUntil([&] { return (box = MessageBoxOf(process_)) != nullptr || WaitForSingleObject(handle_, 0) == 0; },
                  timeout_);
        if (!box) return fail(WaitForSingleObject(handle_, 0) == 0 ? "the program ended without a message box"
                                                                   : "no message box appeared");
        // Read before the button is pressed, while the box still exists.
        out["caption"] = Utf8(WindowText(box));
        out["text"] = Utf8(MessageBoxText(box));
        PressBoxButton(box, button->second);
        if (!WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); }, timeout_))
            return fail("the message box stayed open");
    } else if (v == "menu" || v == "menus") {
        HWND top = Current();
        if (!top) return fail("no window (attach first)");
        std::wstring why;
        const auto items = ReadMenus(handle_, top, menuReader_, &why);
        if (!why.empty()) return fail(Utf8(why));
        if (v == "menus") {
            json list = json::array();
            for (const auto& item : items)
                list.push_back(json{{"path", Utf8(item.path)}, {"enabled", item.enabled}, {"checked", item.checked}});
            out["items"] = list;
        } else {
            std::wstring path;
            // Joins the words the way the menu paths are written: File and "Save As" become "File
            // > Save As". The whole path has to match, so a submenu's item needs its parents
            // named.
            for (const auto& a : action.args) path += (path.empty() ? L"" : L" > ") + a;
            const auto item = std::find_if(items.begin(), items.end(), [&](const MenuItem& m) { return m.path == path; });
            if (item == items.end()) return fail("no menu item \"" + Utf8(path) + "\"");
            if (!item->enabled) return fail("the menu item \"" + Utf8(path) + "\" is disabled");
            std::wstring blocked;
            // The command goes straight to the window without opening the menu; a high word of 0
            // marks it as coming from a menu.
            const bool finished = Send(process_, top, WM_COMMAND, MAKEWPARAM(item->id, 0), 0, timeout_, &blocked);
            out["finished"] = finished;
            if (!finished) {
                if (blocked.starts_with(L"still")) return fail("\"" + Utf8(path) + "\" " + Utf8(blocked));
                out["waiting"] = Utf8(blocked);
            }
        }
    } else if (v == "popup") {
        // The popup menu a click opened (the About window's language menu):
        // read inside the program like a window's menus.
        HWND popup = nullptr;
        WaitUntil([&] { return (popup = PopupMenuOf(process_)) != nullptr; }, timeout_);
        if (!popup) return fail("no popup menu is open");
        std::wstring why;
        const auto items = ReadMenus(handle_, popup, menuReader_, &why);
        if (!why.empty()) return fail(Utf8(why));
        std::wstring path;
        for (const auto& a : action.args) path += (path.empty() ? L"" : L" > ") + a;
        const auto item = std::find_if(items.begin(), items.end(), [&](const MenuItem& m) { return m.path == path; });
        if (item == items.end()) {
            std::string shown;
            for (const auto& m : items) shown += (shown.empty() ? "" : ", ") + Utf8(m.path);
            return fail("the popup menu has no \"" + Utf8(path) + "\" (it shows: " + shown + ")");
        }
        if (!item->enabled) return fail("the popup menu's \"" + Utf8(path) + "\" is disabled");
        // The menu is closed first, as choosing closes it (Esc from the
        // keyboard ends its modal loop); then the item's command goes to the
        // window that opened it, as the menu itself sends it.
        HWND owner = GetWindow(popup, GW_OWNER);
        if (!owner) owner = Current();
        PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
        if (!WaitUntil([&] { return PopupMenuOf(process_) == nullptr; }, timeout_))
            return fail("the popup menu did not close");
        std::wstring blocked;
        const bool finished = Send(process_, owner, WM_COMMAND, MAKEWPARAM(item->id, 0), 0, timeout_, &blocked);
        out["finished"] = finished;
        if (!finished) {
            if (blocked.starts_with(L"still")) return fail("\"" + Utf8(path) + "\" " + Utf8(blocked));
            out["waiting"] = Utf8(blocked);
        }
    } else if (v == "key") {
        // From the keyboard, into the window acted on: Tab, an access key
        // (Alt+X), a shortcut (F1, Ctrl+F), Enter, Space...
        HWND top = Current();
        if (!top) return fail("no window to type into (attach first)");
        std::vector<WORD> keys;
        if (!ParseKeys(arg, &keys)) return fail("no key called \"" + Utf8(arg) + "\"");
        std::wstring blocked;
        const bool finished = TypeKeys(process_, handle_, top, keys, timeout_, &blocked);
        out["finished"] = finished;
        if (!finished) {
            if (blocked.starts_with(L"still")) return fail("\"" + Utf8(arg) + "\" " + Utf8(blocked));
            out["waiting"] = Utf8(blocked);
        }
        // Shows where the key left the focus, for instance after Tab. With no focus the entry is
        // left out and the action still succeeds, whereas "focus" fails.
        if (HWND focus = FocusOf(top)) out["focus"] = Describe(focus);
    } else if (v == "focus") {
        HWND top = Current();
        if (!top) return fail("no window (attach first)");
        HWND focus = FocusOf(top);
        if (!focus) return fail("no control has the keyboard focus");
        out["control"] = Describe(focus);
    } else if (v == "wait-exit") {
        // The open handle keeps the exit code readable after the process has ended. With no
        // process attached, the answer is the same failure.
        if (!handle_ || WaitForSingleObject(handle_, timeout_) != WAIT_OBJECT_0)
            return fail("the program is still running");
        DWORD code = 0;
        GetExitCodeProcess(handle_, &code);
        out["exitCode"] = code;
    } else if (v == "shot") {
        // What the program has yet to paint would be missing from the
        // picture; a program that never finishes still gets its picture.
        if (process_ && !WaitUntilPainted(process_, std::min<DWORD>(timeout_, 5000))) out["unpainted"] = true;
        // The wait for painting is capped at 5 seconds: a timeout of 30000 waits at most 5000, one
        // of 2000 at most 2000. Running out of time sets "unpainted" but does not fail the action;
        // failing to write the picture does.
        if (!SaveScreen(arg)) return fail("cannot write " + Utf8(arg));
    }
    // Reached by each branch that did not fail, including those that set "finished" to false with
    // something in "waiting"; a script has to read both keys.
    out["ok"] = true;
    return out;
}

}  // namespace fw::drive
