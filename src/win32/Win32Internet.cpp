#include "win32/Win32Internet.h"

#include <windows.h>
#include <wininet.h>

#include <string>

namespace fw {
namespace {

std::string Ansi(TextView text) {
    if (text.empty()) return {};
    const auto* w = reinterpret_cast<const wchar_t*>(text.data());
    const int n = WideCharToMultiByte(CP_ACP, 0, w, static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_ACP, 0, w, static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

HINTERNET AsHandle(InternetHandle h) { return reinterpret_cast<HINTERNET>(h); }

}  // namespace

InternetHandle Win32Internet::Open(TextView agent, int accessType) {
    const std::string a = Ansi(agent);
    return reinterpret_cast<InternetHandle>(
        InternetOpenA(a.c_str(), static_cast<DWORD>(accessType), nullptr, nullptr, 0));
}

InternetHandle Win32Internet::OpenUrl(InternetHandle internet, TextView address) {
    if (internet == 0) return 0;
    const std::string url = Ansi(address);
    return reinterpret_cast<InternetHandle>(InternetOpenUrlA(AsHandle(internet), url.c_str(), nullptr, 0, 0, 0));
}

size_t Win32Internet::Read(InternetHandle url, char* buffer, size_t size) {
    if (url == 0) return 0;
    DWORD read = 0;
    if (!InternetReadFile(AsHandle(url), buffer, static_cast<DWORD>(size), &read)) return 0;
    return read;
}

void Win32Internet::Close(InternetHandle handle) {
    if (handle != 0) InternetCloseHandle(AsHandle(handle));
}

}  // namespace fw
