// The README's package check, run as an administrator would run it: its own
// reg commands, in their order, against a machine where the server's
// libraries are registered for 64-bit programs only. They must name the x64
// package, and the name's key alone (shared by both views) must not.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/WineStandIn.h"

namespace fw::testing {
namespace {

struct RegResult {
    DWORD code = 0xFFFFFFFF;
    std::string out;
};

// reg.exe with the command line as the README writes it after "reg ".
RegResult RunReg(const std::string& arguments) {
    wchar_t system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    std::wstring line = L"\"" + std::wstring(system) + L"\\reg.exe\" ";
    for (char c : arguments) line.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE read = nullptr, write = nullptr;
    EXPECT_TRUE(CreatePipe(&read, &write, &inherit, 0));
    SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = write;
    si.hStdError = write;
    PROCESS_INFORMATION info{};
    RegResult result;
    const bool started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &info);
    CloseHandle(write);
    EXPECT_TRUE(started) << GetLastError();
    if (started) {
        char buffer[4096];
        DWORD got = 0;
        while (ReadFile(read, buffer, sizeof buffer, &got, nullptr) && got > 0) result.out.append(buffer, got);
        EXPECT_EQ(WaitForSingleObject(info.hProcess, 60000), WAIT_OBJECT_0);
        GetExitCodeProcess(info.hProcess, &result.code);
        CloseHandle(info.hProcess);
        CloseHandle(info.hThread);
    }
    CloseHandle(read);
    return result;
}

// The README's quick start: the paragraph on the package, its commands and
// the sentence that says which answer means which package.
struct PackageCheck {
    std::vector<std::string> commands;  // after "reg ", in the README's order
    std::string text;
};

PackageCheck ReadmePackageCheck() {
    std::ifstream in(FERROWIND_SOURCE_DIR "/README.md", std::ios::binary);
    PackageCheck check;
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.starts_with("**Which package.**")) inside = true;
        if (line.starts_with("**Where it runs.**")) break;
        if (!inside) continue;
        check.text += line + "\n";
        if (line.starts_with("    reg ")) check.commands.push_back(line.substr(8));
    }
    return check;
}

// The stand-in's libraries as the 64-bit build registers them: the class
// keys in the 64-bit view only, whatever an earlier test left in the other.
void RegisterSixtyFourBitOnly() {
    ASSERT_NO_FATAL_FAILURE(test_support::RegisterStandIn(STANDIN_DLL));
    for (const wchar_t* clsid : {L"{E372085B-F603-4F4C-A56F-F3F8CA8FA96C}", L"{D96299A1-4AF7-48F9-B93C-F3648B3E0735}"}) {
        HKEY classes = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\CLSID", 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY,
                          &classes) == ERROR_SUCCESS) {
            RegDeleteTreeW(classes, clsid);
            RegCloseKey(classes);
        }
    }
}

TEST(PackageCheckE2e, TheReadmesCommandsNameTheX64PackageWhereOnlySixtyFourBitIsRegistered) {
    ASSERT_NO_FATAL_FAILURE(RegisterSixtyFourBitOnly());
    const PackageCheck check = ReadmePackageCheck();
    ASSERT_EQ(check.commands.size(), 3u) << check.text;

    // First the name's class identifier...
    const RegResult name = RunReg(check.commands[0]);
    ASSERT_EQ(name.code, 0u) << check.commands[0] << "\n" << name.out;
    std::smatch found;
    ASSERT_TRUE(std::regex_search(name.out, found, std::regex(R"(\{[0-9A-Fa-f-]{36}\})"))) << name.out;
    const std::string clsid = found[0];
    EXPECT_EQ(clsid, "{E372085B-F603-4F4C-A56F-F3F8CA8FA96C}");

    // ...then its library in each view, the identifier put in as the README says.
    std::vector<RegResult> views;
    for (size_t i = 1; i < check.commands.size(); ++i) {
        std::string command = check.commands[i];
        const size_t at = command.find("{CLSID}");
        ASSERT_NE(at, std::string::npos) << command;
        command.replace(at, 7, clsid);
        views.push_back(RunReg(command));
    }
    ASSERT_NE(check.commands[1].find("/reg:64"), std::string::npos);
    ASSERT_NE(check.commands[2].find("/reg:32"), std::string::npos);
    EXPECT_EQ(views[0].code, 0u) << views[0].out;
    EXPECT_NE(views[0].out.find("MervaneStandIn.dll"), std::string::npos) << views[0].out;
    EXPECT_NE(views[1].code, 0u) << views[1].out;
    // Only the /reg:64 query found it: the README's rule for that answer.
    EXPECT_NE(check.text.find("If only the `/reg:64` query finds the key, the libraries are 64-bit: install the x64 "
                              "package."),
              std::string::npos)
        << check.text;

    // The name's own key lies in the part both views share, so it answers
    // in either: it cannot tell the bitness.
    EXPECT_EQ(RunReg("query \"HKLM\\SOFTWARE\\Classes\\QlPelmManager.QlPelmManager.1\\CLSID\" /reg:32").code, 0u);
}

}  // namespace
}  // namespace fw::testing
