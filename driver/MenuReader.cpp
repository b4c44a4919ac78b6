// uidriver-menus.dll: loaded by the UI driver into the program it drives, to
// read a window's menus from inside (menus cannot be read across processes
// under Wine). The driver runs ReadMenusThread on a block it placed in this
// process: the window's handle as 64 bits, then room for the answer, one
// line per item: "id<TAB>flags<TAB>Caption > Caption", flags e (enabled),
// c (checked), s (opens a submenu).
#include <windows.h>

#include <string>

namespace {

constexpr size_t kChars = 32768;

void Walk(HMENU menu, const std::wstring& prefix, std::wstring* out) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t caption[256] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_STATE | MIIM_SUBMENU | MIIM_FTYPE | MIIM_STRING;
        info.dwTypeData = caption;
        info.cch = 255;
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info) || (info.fType & MFT_SEPARATOR)) continue;
        std::wstring shown;
        for (const wchar_t* c = caption; *c; ++c) {
            if (*c == L'&' && c[1]) ++c;
            if (*c == L'\t') break;  // the shortcut key's text
            shown.push_back(*c);
        }
        const std::wstring path = prefix.empty() ? shown : prefix + L" > " + shown;
        std::wstring flags;
        if (!(info.fState & MFS_DISABLED)) flags += L'e';
        if (info.fState & MFS_CHECKED) flags += L'c';
        if (info.hSubMenu) flags += L's';
        *out += std::to_wstring(info.wID) + L"\t" + flags + L"\t" + path + L"\n";
        if (info.hSubMenu) Walk(info.hSubMenu, path, out);
    }
}

}  // namespace

extern "C" __declspec(dllexport) DWORD WINAPI ReadMenusThread(LPVOID param) {
    auto* block = static_cast<char*>(param);
    UINT64 handle = 0;
    memcpy(&handle, block, sizeof handle);
    const HWND window = reinterpret_cast<HWND>(static_cast<UINT_PTR>(handle));
    std::wstring out;
    // A menu of the window's own, or, for a popup menu window (#32768), the
    // menu it shows.
    HMENU menu = GetMenu(window);
    wchar_t cls[16] = {};
    GetClassNameW(window, cls, 16);
    if (lstrcmpW(cls, L"#32768") == 0) menu = reinterpret_cast<HMENU>(SendMessageW(window, 0x01E1 /* MN_GETHMENU */, 0, 0));
    if (menu) Walk(menu, L"", &out);
    out.resize(std::min(out.size(), kChars - 1));
    memcpy(block + sizeof handle, out.c_str(), (out.size() + 1) * sizeof(wchar_t));
    return 0;
}

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
