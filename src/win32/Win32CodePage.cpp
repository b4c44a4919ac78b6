/*
 * Converts between UTF-16 text and the system's ANSI code page. Both string conversions call
 * Windows twice, first to measure and then to fill a buffer of exactly that size, and raise an
 * AppError on failure; the single-character lookup falls back to a question mark instead.
 */
#include "win32/Win32CodePage.h"

#include <climits>

#include "win32/Win32Error.h"

namespace fw {
namespace {

// Lengths are passed as int. The limit, 536870911 units, leaves room for four output bytes per
// unit, 2147483644 in all, so the measured size fits an int too.
void CheckLength(size_t n) {
    if (n > static_cast<size_t>(INT_MAX / 4)) throw AppError(kErrOverflow);
}

}  // namespace

// UTF-8 as the ANSI code page (a Windows 10 option) takes no flags.
Win32CodePage::Win32CodePage() : toAnsiFlags_(GetACP() == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS) {}

std::string Win32CodePage::ToAnsi(TextView text) {
    // Windows rejects a zero length as an invalid parameter, so empty text has to return before
    // the call.
    if (text.empty()) return {};
    CheckLength(text.size());
    const auto* w = reinterpret_cast<const wchar_t*>(text.data());
    const int wn = static_cast<int>(text.size());
    const int n = WideCharToMultiByte(CP_ACP, toAnsiFlags_, w, wn, nullptr, 0, nullptr, nullptr);
    if (n == 0) RaiseLastError();
    std::string out(static_cast<size_t>(n), '\0');
    if (WideCharToMultiByte(CP_ACP, toAnsiFlags_, w, wn, out.data(), n, nullptr, nullptr) == 0)
        RaiseLastError();
    return out;
}

Text Win32CodePage::FromAnsi(std::string_view bytes) {
    if (bytes.empty()) return {};
    CheckLength(bytes.size());
    const int bn = static_cast<int>(bytes.size());
    const int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), bn, nullptr, 0);
    if (n == 0) RaiseLastError();
    Text out(static_cast<size_t>(n), u'\0');
    if (MultiByteToWideChar(CP_ACP, 0, bytes.data(), bn, reinterpret_cast<wchar_t*>(out.data()),
                            n) == 0)
        RaiseLastError();
    return out;
}

int Win32CodePage::AnsiCode(char16_t c) {
    const wchar_t w = static_cast<wchar_t>(c);
    unsigned char bytes[8];
    const int n = WideCharToMultiByte(CP_ACP, toAnsiFlags_, &w, 1, reinterpret_cast<char*>(bytes),
                                      sizeof bytes, nullptr, nullptr);
    if (n <= 0) return '?';
    int code = 0;
    // Bytes combine with the lead first: 0x82 0xA0 gives 130 * 256 + 160 = 33440. At most three
    // bytes are used.
    for (int i = 0; i < n && i < 3; ++i) code = code * 256 + bytes[i];
    return code;
}

}  // namespace fw
