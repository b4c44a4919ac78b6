// uidriver.exe itself: a script in, one JSON line per action out, the exit
// code telling whether every action succeeded, and a clear stop at the first
// one that did not.
#include "DriverSession.h"

namespace fw::testing {
namespace {

// Runs uidriver.exe as a child process against a program that DriverSession has already started,
// whose process id goes on the command line. RunDriver puts the script in a file, sends the
// child's standard output to another, and turns that output into an Outcome. The tests then judge
// the exit code, the number of lines and their content. One test follows a script to its end; the
// other checks where scripts stop and with which error.
constexpr char kDirectory[] = R"({
  "registry": {"version": "0x00040000", "connector": "QlZellExchange.QlZellExchange.1",
               "integration1": "PBX Integration", "integration2": "SIP Integration"},
  "server": {"state": 32, "homeServerId": 1001},
  "classesOfService": [{"alias": "cos-staff", "displayName": "Staff"}],
  "subscribers": [{"alias": "jsmith", "cos": "cos-staff", "extension": "4101"},
                  {"alias": "adoe", "cos": "cos-staff", "extension": "4102"}]
})";

// The initial exit code stays in place if the process cannot be created, and it matches none of
// the codes the tests expect.
struct Outcome {
    DWORD exitCode = 0xFFFFFFFF;
    std::vector<json> lines;
};

class UiDriverProgram : public DriverSession {
protected:
    // Runs uidriver.exe on this script with these options; its output lines.
    Outcome RunDriver(const std::string& script, const std::wstring& options) {
        // Both files are reused by every run and emptied on opening, so lines from an earlier case
        // cannot be counted again.
        const std::wstring scriptPath = dir_ + L"\\script.txt", outPath = dir_ + L"\\out.jsonl";
        std::ofstream(std::filesystem::path(scriptPath), std::ios::binary) << script;
        // The handle must be inheritable, and CreateProcessW must be told to inherit handles, for
        // the child to write to this file.
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE out = CreateFileW(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        STARTUPINFOW si{};
        si.cb = sizeof si;
        // With this flag the child takes all three standard handles from the structure, so error
        // and input are passed on as well.
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdOutput = out;
        si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        const std::wstring exe = test_support::WinePath(UIDRIVER_EXE);
        // The command line is a modifiable string because CreateProcessW may write to its buffer.
        // Quotes keep paths containing spaces in one piece.
        std::wstring cmd = L"\"" + exe + L"\" " + options + L" \"" + scriptPath + L"\"";
        PROCESS_INFORMATION pi{};
        Outcome outcome;
        if (CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
            // Waits at most two minutes. A child still running then reports STILL_ACTIVE (259),
            // which no case expects.
            WaitForSingleObject(pi.hProcess, 120000);
            GetExitCodeProcess(pi.hProcess, &outcome.exitCode);
            CloseHandle(pi.hThread);
            CloseHandle(pi.hProcess);
        }
        CloseHandle(out);
        std::ifstream in(std::filesystem::path(outPath), std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            // Parsing without exceptions gives a discarded value for bad text, so the failure
            // message can show the line and the remaining lines are still read.
            json parsed = json::parse(line, nullptr, false);
            EXPECT_FALSE(parsed.is_discarded()) << "not JSON: " << line;
            outcome.lines.push_back(parsed);
        }
        return outcome;
    }
};

TEST_F(UiDriverProgram, AScriptRunsToTheEndWithOneLinePerAction) {
    ASSERT_NO_FATAL_FAILURE(Start(kDirectory));
    const std::string shot = drive::Utf8(dir_) + "\\shot.bmp";
    // Removes any earlier picture, so the check of the image below can only succeed on one written
    // by this run.
    DeleteFileW(drive::Wide(shot).c_str());
    const Outcome outcome = RunDriver("# a comment, then a blank line\n\n"
                                      "attach\n"
                                      "press \"All Subscribers\"\n"
                                      "press \"Add Subscribers To Grid\"\n"
                                      "field \"Users in Grid\"\n"
                                      "untick adoe\n"
                                      "grid 1\n"
                                      "menu Help About\n"
                                      "shot \"" + shot + "\"\n"
                                      "press Exit\n"
                                      "wait-exit\n",
                                      L"--pid " + std::to_wstring(program_->Id()));
    EXPECT_EQ(outcome.exitCode, 0u);
    // Twelve script lines less the comment and the blank one leave ten actions. The assertion also
    // protects the fixed indexes used below.
    ASSERT_EQ(outcome.lines.size(), 10u);
    for (const json& line : outcome.lines) EXPECT_TRUE(line.value("ok", false)) << line.dump();
    EXPECT_EQ(outcome.lines[0].value("line", 0), 3);
    EXPECT_EQ(outcome.lines[1]["args"], json::array({"All Subscribers"}));
    EXPECT_EQ(outcome.lines[3]["control"].value("text", ""), "2");
    const json& grid = outcome.lines[5];
    // "grid 1" returns one row, yet the count still covers both subscribers.
    EXPECT_EQ(grid.value("count", 0), 2);
    ASSERT_EQ(grid["rows"].size(), 1u);
    EXPECT_EQ(Column(grid, "Alias", false), std::vector<std::string>{"jsmith"});
    // Unticking adoe must leave jsmith's tick alone.
    EXPECT_TRUE(grid["rows"][0].value("ticked", false));
    std::ifstream image(std::filesystem::path(drive::Wide(shot)), std::ios::binary);
    char magic[2] = {};
    image.read(magic, 2);
    // A bitmap file begins with "BM"; if the file is absent, magic keeps its zeros and the check
    // fails.
    EXPECT_EQ(std::string(magic, 2), "BM");
    EXPECT_TRUE(program_->WaitForExit(10000));
}

// All cases share one running program, so none of their scripts may close it.
TEST_F(UiDriverProgram, TheFirstFailingActionStopsTheScript) {
    ASSERT_NO_FATAL_FAILURE(StartAndAttach(kDirectory));
    struct Case {
        const char* name;
        std::string script;
        std::wstring options;
        DWORD exitCode;
        size_t lines;
        std::string error;  // of the last line
    };
    const std::wstring pid = L"--pid " + std::to_wstring(program_->Id());
    // The expected line count includes the failing action but nothing after it: the first script
    // has three actions and gives two lines, as its field action is not reached. A failed action
    // exits with 1, a bad option with 2 and no output.
    const Case cases[] = {
        {"control not there", "attach\npress \"No Such Button\"\nfield \"Users in Grid\"\n",
         L"--timeout 300 " + pid, 1, 2, "no control captioned \"No Such Button\""},
        {"no message box", "attach\nanswer OK\n", L"--timeout 300 " + pid, 1, 2, "no message box appeared"},
        {"window that never opens", "window \"Nowhere\"\n", L"--timeout 300 " + pid, 1, 1,
         "no window titled \"Nowhere\" appeared"},
        {"entry not in the list", "attach\nchoose \"All Subscribers in this Class of Service:\" Nobody\n", pid, 1, 2,
         "the list beside \"All Subscribers in this Class of Service:\" has no \"Nobody\""},
        {"unknown action", "attach\nfly away\n", pid, 1, 2, "unknown action \"fly\""},
        {"unterminated quote", "press \"Exit\n", pid, 1, 1, "unterminated quote"},
        {"bad option", "", L"--fast", 2, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = RunDriver(c.script, c.options);
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        ASSERT_EQ(outcome.lines.size(), c.lines);
        // With no lines there is no last one to read, and back() on an empty vector is undefined.
        if (c.lines == 0) continue;
        EXPECT_FALSE(outcome.lines.back().value("ok", true));
        EXPECT_EQ(outcome.lines.back().value("error", ""), c.error);
    }
    // Shows that the failed scripts, including the one with the unclosed "Exit" caption, left the
    // program open.
    EXPECT_TRUE(program_->Running());
}

}  // namespace
}  // namespace fw::testing
