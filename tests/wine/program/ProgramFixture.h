#pragma once
// A test of the real program against the registered stand-in server: each
// test writes its fixture, applies it to the prefix's registry and starts
// Ferrowind.exe afresh.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "com/StandInSetup.h"
#include "common/WineStandIn.h"
#include "localize/EnglishStrings.h"

namespace fw::testing {

inline std::wstring English(int32_t id) {
    for (const auto& e : EnglishStrings())
        if (static_cast<int32_t>(e.id) == id) return std::wstring(e.text.begin(), e.text.end());
    return L"";
}

// Where the program writes its run log (the drive's root, as it always has).
inline constexpr wchar_t kProgramLogPath[] = L"c:\\Ferrowind.log";

inline std::string ProgramLog() {
    std::ifstream in(std::filesystem::path(kProgramLogPath), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ProgramTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test_support::RegisterStandIn(STANDIN_DLL); }

    void SetUp() override {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        dir_ = std::wstring(temp) + L"ferrowind-program-test";
        CreateDirectoryW(dir_.c_str(), nullptr);
        fixture_ = dir_ + L"\\fixture.json";
        journal_ = dir_ + L"\\journal.jsonl";
        DeleteFileW(journal_.c_str());
        // Each test meets the program as a new user does: the window's
        // remembered place and source from an earlier test would choose
        // another source than the test presses Add for.
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Ferrowind");
    }

    void Prepare(const std::string& json) {
        std::ofstream(std::filesystem::path(fixture_), std::ios::binary) << json;
        standin::com::ApplyFixture(fixture_, journal_, standin::com::ViewChoice::Own);
    }

    std::string Journal() const {
        std::ifstream in(std::filesystem::path(journal_), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static std::wstring Exe() { return test_support::WinePath(FERROWIND_EXE); }

    std::wstring dir_, fixture_, journal_;
};

// The machine's number of subscribers in flight, for one test.
class MachineInFlight {
public:
    explicit MachineInFlight(DWORD value) {
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Ferrowind", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                            nullptr) != ERROR_SUCCESS)
            return;
        set_ = RegSetValueExW(key, L"SubscribersInFlight", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                              sizeof value) == ERROR_SUCCESS;
        RegCloseKey(key);
    }
    ~MachineInFlight() { RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Ferrowind", L"SubscribersInFlight"); }
    MachineInFlight(const MachineInFlight&) = delete;
    MachineInFlight& operator=(const MachineInFlight&) = delete;
    bool Set() const { return set_; }

private:
    bool set_ = false;
};

}  // namespace fw::testing
