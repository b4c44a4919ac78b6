#pragma once
// For Wine tests: build paths as Wine sees them, and the stand-in server's
// registration in the test prefix.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace fw::test_support {

// A Linux path of the build becomes a Z: path (drive Z: is the root).
inline std::wstring WinePath(const std::string& unixPath) {
    std::wstring path = unixPath.starts_with('/') ? L"Z:" : L"";
    for (char c : unixPath) path.push_back(c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return path;
}

// DllRegisterServer of the stand-in DLL, as regsvr32 would call it.
inline void RegisterStandIn(const std::string& dllUnixPath) {
    HMODULE dll = LoadLibraryW(WinePath(dllUnixPath).c_str());
    ASSERT_NE(dll, nullptr);
    auto reg = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(
        reinterpret_cast<void*>(GetProcAddress(dll, "DllRegisterServer")));
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(reg(), S_OK);
    FreeLibrary(dll);
}

}  // namespace fw::test_support
