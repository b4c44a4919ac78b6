#include "win32/Win32Internet.h"

#include <windows.h>
#include <wininet.h>

#include <algorithm>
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
    const auto handle =
        reinterpret_cast<InternetHandle>(InternetOpenUrlA(AsHandle(internet), url.c_str(), nullptr, 0, 0, 0));
    if (handle != 0) deadlines_[handle] = GetTickCount64() + pageMilliseconds_;
    return handle;
}

size_t Win32Internet::Read(InternetHandle url, char* buffer, size_t size) {
    if (url == 0) return 0;
    // A blocking InternetReadFile waits for the whole size, which a page
    // trickling in could make last for ever. So the read asks only for what
    // has arrived, until the size is held, the page ends or its time is up;
    // after that every read gives nothing, which ends the page.
    const auto deadline = deadlines_.find(url);
    size_t got = 0;
    while (got < size) {
        if (deadline != deadlines_.end() && GetTickCount64() >= deadline->second) break;
        DWORD available = 0;
        if (!InternetQueryDataAvailable(AsHandle(url), &available, 0, 0) || available == 0) break;
        DWORD read = 0;
        const auto wanted = static_cast<DWORD>(std::min<size_t>(available, size - got));
        if (!InternetReadFile(AsHandle(url), buffer + got, wanted, &read) || read == 0) break;
        got += read;
    }
    return got;
}

void Win32Internet::Close(InternetHandle handle) {
    if (handle == 0) return;
    deadlines_.erase(handle);
    InternetCloseHandle(AsHandle(handle));
}

}  // namespace fw
