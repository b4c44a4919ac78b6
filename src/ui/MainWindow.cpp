#include "ui/MainWindow.h"

#include <windowsx.h>

#include "ui/MainWindowRes.h"
#if __has_include("FerrowindRes.h")
#include "FerrowindRes.h"
#endif
#ifndef IDI_FERROWIND
#define IDI_FERROWIND 1
#endif

namespace fw::ui {
namespace {

using namespace fw::mainwin;

constexpr wchar_t kClassName[] = L"FerrowindMain";
constexpr int kDropDownListHeightTwips = 3000;  // the dropped part of a drop-down list

// Grid header texts by column key (the keys never change with the language).
struct HeaderCaption {
    const char16_t* key;
    int stringId;
};
constexpr HeaderCaption kGridHeaders[] = {
    {u"Alias", 6},      {u"FirstName", 58},  {u"LastName", 59}, {u"DisplayName", 57},
    {u"Extension", 60}, {u"HomeServer", 61}, {u"COS", 62},
};

// The ListView shows the grid's shown columns; its column i is model column
// kShownColumns[i]. The check-box column is the ListView's item column.
constexpr int kShownColumns[] = {1, 2, 3, 4, 5, 6, 7, 8};
constexpr int kShownColumnCount = static_cast<int>(std::size(kShownColumns));

int ControlIdOf(Id id) { return IDC_MAIN_FIRST + static_cast<int>(id); }

struct WindowClassInfo {
    const wchar_t* cls;
    DWORD style;
    DWORD exStyle;
};

WindowClassInfo ClassFor(const ControlSpec& c) {
    const DWORD tab = WS_TABSTOP;
    switch (c.kind) {
    case Kind::Frame: return {L"BUTTON", BS_GROUPBOX, 0};
    case Kind::Button: return {L"BUTTON", BS_PUSHBUTTON | tab, 0};
    case Kind::Option: return {L"BUTTON", BS_AUTORADIOBUTTON | tab, 0};
    case Kind::CheckBox: return {L"BUTTON", BS_AUTOCHECKBOX | tab, 0};
    case Kind::TextBox:
        return {L"EDIT", ES_AUTOHSCROLL | tab | ((c.flags & kReadOnly) ? ES_READONLY : 0u), WS_EX_CLIENTEDGE};
    case Kind::DropDown: return {L"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | tab, 0};
    case Kind::Label: return {L"STATIC", static_cast<DWORD>((c.flags & kRightAlign) ? SS_RIGHT : SS_LEFT), 0};
    case Kind::Grid:
        return {WC_LISTVIEWW, LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS | LVS_SINGLESEL | tab,
                WS_EX_CLIENTEDGE};
    case Kind::Progress: return {PROGRESS_CLASSW, PBS_SMOOTH, 0};
    }
    return {L"STATIC", 0, 0};
}

}  // namespace

MainWindow::MainWindow(HINSTANCE instance, Services services)
    : instance_(instance), services_(std::move(services)) {}

MainWindow::~MainWindow() {
    if (hwnd_) DestroyWindow(hwnd_);
    if (font_) DeleteObject(font_);
}

Text MainWindow::S(int id) const { return services_.strings.myLoadResString(id); }

bool MainWindow::Create() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &MainWindow::WndProc;
    wc.hInstance = instance_;
    wc.hIcon = LoadIconW(instance_, MAKEINTRESOURCEW(IDI_FERROWIND));
    wc.hIconSm = static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(IDI_FERROWIND), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClassName;
    RegisterClassExW(&wc);  // fails harmlessly when already registered

    hwnd_ = CreateWindowExW(WS_EX_CONTROLPARENT, kClassName, L"Ferrowind",
                            WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance_, this);
    if (!hwnd_) return false;

    HDC dc = GetDC(hwnd_);
    dpi_ = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(hwnd_, dc);

    CreateMenuBar();
    CreateControls();

    // Designed client area 9900 x 8280 twips.
    RECT r{0, 0, TwipsToPixels(kDesignClientWidth, dpi_), TwipsToPixels(kDesignClientHeight, dpi_)};
    AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, TRUE, WS_EX_CONTROLPARENT);
    SetWindowPos(hwnd_, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
    OnSize();
    return true;
}

void MainWindow::CreateMenuBar() {
    HMENU bar = CreateMenu();
    helpMenu_ = CreatePopupMenu();
    AppendMenuW(helpMenu_, MF_STRING, IDM_HELP_HELP, L"Help");
    AppendMenuW(helpMenu_, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(helpMenu_, MF_STRING, IDM_HELP_ABOUT, L"About");
    AppendMenuW(helpMenu_, MF_STRING, IDM_HELP_CHECK_FOR_UPDATED_VERSION, L"Check for updated version");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(helpMenu_), L"Help");
    SetMenu(hwnd_, bar);
}

void MainWindow::CreateControls() {
    // Frames first so they lie beneath their contents; then the frames'
    // contents, then the run buttons: that is also the keyboard order.
    auto create = [&](const ControlSpec& c) {
        const WindowClassInfo info = ClassFor(c);
        DWORD style = WS_CHILD | info.style;
        if (!(c.flags & kHidden)) style |= WS_VISIBLE;
        if (c.flags & kDisabled) style |= WS_DISABLED;
        if (c.flags & kGroupStart) style |= WS_GROUP;
        controls_[c.id] = CreateWindowExW(info.exStyle, info.cls, L"", style, 0, 0, 10, 10, hwnd_,
                                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlIdOf(c.id))),
                                          instance_, nullptr);
    };
    for (const auto& c : kControls)
        if (c.kind == Kind::Frame) create(c);
    for (const auto& c : kControls)
        if (c.kind != Kind::Frame && c.parent != kNoParent) create(c);
    for (const auto& c : kControls)
        if (c.kind != Kind::Frame && c.parent == kNoParent) create(c);

    for (const auto& c : kControls) {
        if (c.flags & kMaxLen15) SendMessageW(controls_[c.id], EM_LIMITTEXT, 15, 0);
        if (c.flags & kSelected) Button(controls_[c.id]).SetChecked(true);
    }
    Control(controls_[txtUsersInGrid]).SetText(u"0");

    const HWND grid = controls_[myGrid];
    ListView_SetExtendedListViewStyle(grid, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES |
                                                LVS_EX_DOUBLEBUFFER);
    ListView_SetCallbackMask(grid, LVIS_STATEIMAGEMASK);
    const ListView lv(grid);
    for (int i = 0; i < kShownColumnCount; ++i) {
        lv.InsertColumn(i, Text(), TwipsToPixels(kGridColumns[static_cast<size_t>(kShownColumns[i])].widthTwips, dpi_));
    }
    ApplyFonts();
}

void MainWindow::ApplyFonts() {
    NONCLIENTMETRICSW ncm{};
    ncm.cbSize = sizeof ncm;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
    LOGFONTW lf = ncm.lfMessageFont;
    HDC dc = GetDC(hwnd_);
    const int systemDpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(hwnd_, dc);
    if (systemDpi > 0) lf.lfHeight = MulDiv(lf.lfHeight, dpi_, systemDpi);
    HFONT font = CreateFontIndirectW(&lf);
    for (HWND c : controls_) Control(c).SetFont(font);
    if (font_) DeleteObject(font_);
    font_ = font;
}

void MainWindow::PlaceControls() {
    HDWP defer = BeginDeferWindowPos(kControlCount);
    for (const auto& c : kControls) {
        const TwipsRect t = ClientRect(places_, c.id);
        int height = TwipsToPixels(t.height, dpi_);
        if (c.kind == Kind::DropDown) height = TwipsToPixels(kDropDownListHeightTwips, dpi_);
        defer = DeferWindowPos(defer, controls_[c.id], nullptr, TwipsToPixels(t.left, dpi_),
                               TwipsToPixels(t.top, dpi_), TwipsToPixels(t.width, dpi_), height,
                               SWP_NOZORDER | SWP_NOACTIVATE);
    }
    EndDeferWindowPos(defer);
}

void MainWindow::OnSize() {
    if (inResize_ || !controls_[myGrid]) return;
    const bool minimized = IsIconic(hwnd_) != FALSE;
    RECT cr;
    GetClientRect(hwnd_, &cr);
    const WindowSize client{PixelsToTwips(cr.right, dpi_), PixelsToTwips(cr.bottom, dpi_)};
    const WindowSize outer = OuterFromClient(client);
    const WindowSize corrected = ApplyResize(places_, outer, minimized);
    if (minimized) return;
    if (corrected.width > outer.width || corrected.height > outer.height) {
        const WindowSize want = ClientFromOuter(corrected);
        RECT wr{0, 0, std::max<int>(TwipsToPixels(want.width, dpi_), cr.right),
                std::max<int>(TwipsToPixels(want.height, dpi_), cr.bottom)};
        AdjustWindowRectEx(&wr, static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)), TRUE,
                           static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)));
        inResize_ = true;
        SetWindowPos(hwnd_, nullptr, 0, 0, wr.right - wr.left, wr.bottom - wr.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        inResize_ = false;
    }
    PlaceControls();
}

void MainWindow::InitalizeLanguages() {
    if (services_.initializeLanguages) services_.initializeLanguages();
}

void MainWindow::frmMain_Auto_Init() {
    Control(hwnd_).SetText(S(13));
    for (const auto& c : kControls) {
        if (c.captionId != kNoCaption) Control(controls_[c.id]).SetText(S(c.captionId));
    }
    // Menus: mnuHelp 28, its Help item 28, About 4, Check for updated version 102.
    HMENU bar = GetMenu(hwnd_);
    auto setMenuText = [](HMENU menu, UINT item, BOOL byPosition, const Text& text) {
        Text copy = text;
        MENUITEMINFOW mii{};
        mii.cbSize = sizeof mii;
        mii.fMask = MIIM_STRING;
        mii.dwTypeData = reinterpret_cast<wchar_t*>(copy.data());
        SetMenuItemInfoW(menu, item, byPosition, &mii);
    };
    setMenuText(bar, 0, TRUE, S(28));
    setMenuText(helpMenu_, IDM_HELP_HELP, FALSE, S(28));
    setMenuText(helpMenu_, IDM_HELP_ABOUT, FALSE, S(4));
    DrawMenuBar(hwnd_);

    const ListView lv(controls_[myGrid]);
    for (const auto& h : kGridHeaders) {
        const int col = services_.grid.ColIndex(h.key);
        if (col < 0) continue;
        services_.grid.SetCell(0, col, S(h.stringId));
        for (int i = 0; i < kShownColumnCount; ++i)
            if (kShownColumns[i] == col) lv.SetColumnTitle(i, services_.grid.Cell(0, col));
    }
    setMenuText(helpMenu_, IDM_HELP_CHECK_FOR_UPDATED_VERSION, FALSE, S(102));
}

void MainWindow::ShowLists() {
    auto fillBound = [&](Id visible, Id hidden, const BoundList& list) {
        const ComboBox v(controls_[visible]), h(controls_[hidden]);
        v.Clear();
        h.Clear();
        for (const auto& e : list.Visible()) v.Add(e.display);
        for (const auto& a : list.Hidden()) h.Add(a);
    };
    fillBound(ComSubscribersCOS, comHiddenCOS, services_.lists.classesOfService);
    fillBound(comSubscribersDL, comHiddenDL, services_.lists.distributionLists);
    const ComboBox sw(controls_[comSubscriberSwitch]);
    sw.Clear();
    for (const auto& s : services_.lists.switches) sw.Add(s);
}

void MainWindow::ShowGrid() {
    const ListView lv(controls_[myGrid]);
    lv.SetItemCount(services_.grid.Rows() - 1);
    for (int i = 0; i < kShownColumnCount; ++i) lv.SetColumnTitle(i, services_.grid.Cell(0, kShownColumns[i]));
    InvalidateRect(lv.Hwnd(), nullptr, TRUE);
}

void MainWindow::ShowMainWindow() {
    ShowLists();
    ShowGrid();
    ShowWindow(hwnd_, SW_SHOWDEFAULT);
    UpdateWindow(hwnd_);
    SetFocus(controls_[optSubscriberAll]);
}

void MainWindow::LaunchUpdateScript() {
    if (services_.launchUpdateScript) services_.launchUpdateScript();
}

void MainWindow::OnGetDispInfo(NMLVDISPINFOW& info) {
    LVITEMW& item = info.item;
    const int row = item.iItem + 1;
    const GridModel& grid = services_.grid;
    if (row < 1 || row >= grid.Rows() || item.iSubItem < 0 || item.iSubItem >= kShownColumnCount) return;
    const int col = kShownColumns[item.iSubItem];
    if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
        const Text& t = grid.Cell(row, col);
        const size_t n = std::min<size_t>(t.size(), static_cast<size_t>(item.cchTextMax - 1));
        std::copy_n(reinterpret_cast<const wchar_t*>(t.data()), n, item.pszText);
        item.pszText[n] = L'\0';
    }
    if (item.mask & LVIF_STATE) {
        const int selectedCol = grid.ColIndex(u"Selected");
        const bool ticked = selectedCol >= 0 && grid.CheckState(row, selectedCol) == 1;
        item.state = INDEXTOSTATEIMAGEMASK(ticked ? 2 : 1);
        item.stateMask = LVIS_STATEIMAGEMASK;
    }
}

LRESULT MainWindow::OnNotify(const NMHDR& hdr) {
    if (hdr.hwndFrom == controls_[myGrid] && hdr.code == LVN_GETDISPINFOW) {
        OnGetDispInfo(*reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&hdr)));
    }
    return 0;
}

void MainWindow::OnCommand(int id, int code) {
    if (id == ControlIdOf(cmdExit) && code == BN_CLICKED) {
        if (services_.exit) services_.exit();
    }
}

LRESULT CALLBACK MainWindow::WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    MainWindow* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (msg == WM_NCCREATE) {
        self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->hwnd_ = hwnd;
    }
    return self ? self->HandleMessage(msg, wp, lp) : DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT MainWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_SIZE:
        OnSize();
        return 0;
    case WM_GETMINMAXINFO: {
        // The smallest client the resize rules allow, as a window size.
        const WindowSize least = ClientFromOuter({kMinWidth, kMinHeight});
        RECT r{0, 0, TwipsToPixels(least.width, dpi_), TwipsToPixels(least.height, dpi_)};
        AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)), TRUE,
                           static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)));
        auto* mmi = reinterpret_cast<MINMAXINFO*>(lp);
        mmi->ptMinTrackSize.x = r.right - r.left;
        mmi->ptMinTrackSize.y = r.bottom - r.top;
        return 0;
    }
    case WM_DPICHANGED: {
        dpi_ = HIWORD(wp);
        const RECT* r = reinterpret_cast<const RECT*>(lp);
        ApplyFonts();
        SetWindowPos(hwnd_, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_COMMAND:
        OnCommand(LOWORD(wp), HIWORD(wp));
        return 0;
    case WM_NOTIFY:
        return OnNotify(*reinterpret_cast<const NMHDR*>(lp));
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY:
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        hwnd_ = nullptr;
        break;
    }
    return DefWindowProcW(hwnd_, msg, wp, lp);
}

}  // namespace fw::ui
