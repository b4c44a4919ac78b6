/*
 * Shows the system's open and save dialogs. Both entry points pass their Windows function to
 * ShowDialog, which fills the same structure from the request and sorts the outcome into a path, a
 * cancel or an exception.
 */
#include "win32/Win32FileOpenDialog.h"

#include <windows.h>
#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "platform/AppError.h"
#include "win32/WideText.h"

namespace fw {
namespace {

// Room for the longest path the dialog can return.
constexpr size_t kFileBufferChars = 32768;

}  // namespace

// Splits at each bar, then writes the parts out in pairs: "Text | *.txt" becomes Text, NUL, *.txt,
// NUL, NUL. An empty filter gives one empty part, hence no pair and just the final NUL.
std::wstring DialogFilter(TextView filter) {
    std::vector<Text> parts;
    size_t start = 0;
    while (true) {
        const size_t bar = filter.find(u'|', start);
        parts.push_back(TrimBlanks(filter.substr(start, bar == TextView::npos ? TextView::npos : bar - start)));
        if (bar == TextView::npos) break;
        start = bar + 1;
    }
    std::wstring out;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        for (const Text& part : {parts[i], parts[i + 1]}) {
            out.append(Wide(part), part.size());
            out.push_back(L'\0');
        }
    }
    out.push_back(L'\0');
    return out;
}

namespace {

using DialogFunction = BOOL(WINAPI*)(LPOPENFILENAMEW);

std::optional<Text> ShowDialog(const FileOpenRequest& request, DialogFunction show) {
    std::vector<wchar_t> file(kFileBufferChars, L'\0');
    // A longer preset name is cut so that the buffer keeps at least one NUL at its end.
    const size_t preset = std::min(request.fileName.size(), kFileBufferChars - 1);
    std::copy_n(Wide(request.fileName), preset, file.begin());
    const std::wstring filter = DialogFilter(request.filter);

    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = GetActiveWindow();
    // A size of 1 is the lone final NUL, meaning no pairs, and the dialog then gets no filter at
    // all. This and the other pointers refer to filter, file and request, which outlive the call.
    ofn.lpstrFilter = filter.size() > 1 ? filter.c_str() : nullptr;
    ofn.nFilterIndex = static_cast<DWORD>(request.filterIndex);
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrInitialDir = request.initialFolder.empty() ? nullptr : Wide(request.initialFolder);
    ofn.lpstrTitle = request.title.empty() ? nullptr : Wide(request.title);
    ofn.Flags = request.flags;
    ofn.lpstrDefExt = request.defaultExtension.empty() ? nullptr : Wide(request.defaultExtension);
    if (show(&ofn)) return FromWide(file.data());

    // The dialog returns FALSE both for a cancel and for a failure; only this code tells them
    // apart. A code of 12290 is shown as 0x3002.
    const DWORD code = CommDlgExtendedError();
    if (code == 0) return std::nullopt;  // the user cancelled
    wchar_t hex[16];
    wsprintfW(hex, L"0x%04X", code);
    throw AppError(static_cast<int32_t>(code), u"The file dialog failed with error " + FromWide(hex));
}

}  // namespace

std::optional<Text> Win32FileOpenDialog::ShowOpen(const FileOpenRequest& request) {
    return ShowDialog(request, &GetOpenFileNameW);
}

std::optional<Text> Win32FileOpenDialog::ShowSave(const FileOpenRequest& request) {
    return ShowDialog(request, &GetSaveFileNameW);
}

}  // namespace fw
