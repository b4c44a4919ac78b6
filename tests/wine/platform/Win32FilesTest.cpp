#include "win32/Win32Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <thread>

#include "common/FilesCases.h"
#include "fakes/FakeFiles.h"
#include "platform/SaveWholeFile.h"
#include "win32/WideText.h"

namespace fw {
namespace {

const Text kFolder = u"c:\\FerrowindFilesTest";

class Win32FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        TearDown();
        ASSERT_TRUE(CreateDirectoryW(Wide(kFolder), nullptr));
    }
    void TearDown() override {
        for (const char16_t* name : {u"\\a.txt", u"\\b.dll", u"\\log.txt", u"\\a.csv"})
            DeleteFileW(Wide(kFolder + name));
        RemoveDirectoryW(Wide(kFolder + u"\\sub"));
        RemoveDirectoryW(Wide(kFolder));
    }
    void Make(const Text& path, const std::string& bytes) {
        HANDLE h = CreateFileW(Wide(path), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(h);
    }

    Win32Files files;
};

// The adapter's write and close fail as the system would: the call is made
// (a failed close has still closed the handle) and reports the armed error.
DWORD gFailWrites = 0;
DWORD gFailCloses = 0;

BOOL WINAPI FailingWriteFile(HANDLE file, LPCVOID data, DWORD size, LPDWORD written, LPOVERLAPPED overlapped) {
    if (gFailWrites == 0) return WriteFile(file, data, size, written, overlapped);
    *written = 0;
    SetLastError(gFailWrites);
    return FALSE;
}

BOOL WINAPI FailingCloseHandle(HANDLE handle) {
    const BOOL closed = CloseHandle(handle);
    if (gFailCloses == 0) return closed;
    SetLastError(gFailCloses);
    return FALSE;
}

class SystemCallFaults : public test_support::FileFaults {
public:
    SystemCallFaults() { gFailWrites = gFailCloses = 0; }
    ~SystemCallFaults() override { gFailWrites = gFailCloses = 0; }
    void FailWrites(uint32_t win32Error) override { gFailWrites = win32Error; }
    void FailCloses(uint32_t win32Error) override { gFailCloses = win32Error; }
};

// The table the native test runs against the double: the adapter and the
// double each give the expected outcome, error numbers included.
TEST_F(Win32FilesTest, TheAdapterAndTheDoubleAnswerTheSharedCasesAlike) {
    for (const auto& c : test_support::FilesCases()) {
        SCOPED_TRACE(c.name);
        TearDown();
        ASSERT_TRUE(CreateDirectoryW(Wide(kFolder), nullptr));
        Win32Files real({.write = &FailingWriteFile, .close = &FailingCloseHandle});
        SystemCallFaults systemFaults;
        EXPECT_EQ(test_support::Outcome([&] { return c.run(real, kFolder, systemFaults); }), c.expected)
            << "the adapter";
        FakeFiles fake;
        test_support::FakeFileFaults fakeFaults(fake);
        EXPECT_EQ(test_support::Outcome([&] { return c.run(fake, kFolder, fakeFaults); }), c.expected)
            << "the double";
    }
}

TEST_F(Win32FilesTest, ReadsEveryByte) {
    const std::string bytes("alias\r\n\0\xFF\x80 end", 14);
    Make(kFolder + u"\\a.txt", bytes);
    EXPECT_EQ(files.ReadAllBytes(kFolder + u"\\a.txt"), bytes);
    Make(kFolder + u"\\b.dll", "");
    EXPECT_EQ(files.ReadAllBytes(kFolder + u"\\b.dll"), "");
}

TEST_F(Win32FilesTest, WriteAllBytesCreatesOrReplacesTheWholeFile) {
    const char raw[] = "alias,name\r\n\0\xFF,\"a\nb\"\r\n";
    const std::string bytes(raw, sizeof raw - 1);
    files.WriteAllBytes(kFolder + u"\\a.txt", bytes);
    EXPECT_EQ(files.ReadAllBytes(kFolder + u"\\a.txt"), bytes);
    files.WriteAllBytes(kFolder + u"\\a.txt", "short");  // nothing of the longer file stays
    EXPECT_EQ(files.ReadAllBytes(kFolder + u"\\a.txt"), "short");
    ASSERT_TRUE(CreateDirectoryW(Wide(kFolder + u"\\sub"), nullptr));
    EXPECT_THROW(files.WriteAllBytes(kFolder + u"\\sub", "x"), AppError);  // a folder is no file
    EXPECT_THROW(files.WriteAllBytes(kFolder + u"\\missing\\a.txt", "x"), AppError);
}

TEST_F(Win32FilesTest, MissingFileRaisesThePlatformError) {
    try {
        files.ReadAllBytes(kFolder + u"\\missing.csv");
        FAIL() << "no error raised";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Number(), static_cast<int32_t>(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)));
        EXPECT_FALSE(e.Description().empty());
    }
}

// A file whose source goes away in the middle of the read (a share or a
// removable drive dropping out) must raise, never hand over the bytes read so
// far as if they were the whole file. A pipe whose writer leaves after part of
// the data stands for it. A file deleted while another program still holds
// it open is refused by its path or still read whole, never in part.
TEST_F(Win32FilesTest, ASourceThatGoesAwayMidReadRaisesRatherThanGivingPartOfTheFile) {
    struct Case {
        const char* name;
        DWORD writes;         // pieces of 4,000 bytes sent before leaving
        bool disconnectFirst; // drop unread data, as a broken connection does
    };
    const Case cases[] = {
        {"leaves after sending part", 3, false},
        {"leaves before sending anything", 0, false},
        {"connection cut with data unread", 2, true},
    };
    const std::string piece(4000, 'a');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Text pipeName = u"\\\\.\\pipe\\FerrowindFilesTest";
        HANDLE pipe = CreateNamedPipeW(Wide(pipeName), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1,
                                       1 << 16, 1 << 16, 0, nullptr);
        ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
        std::thread writer([&] {
            ConnectNamedPipe(pipe, nullptr);
            DWORD written = 0;
            for (DWORD i = 0; i < c.writes; ++i)
                WriteFile(pipe, piece.data(), static_cast<DWORD>(piece.size()), &written, nullptr);
            if (c.disconnectFirst) DisconnectNamedPipe(pipe);
            CloseHandle(pipe);
        });
        std::string read;
        bool raised = false;
        try {
            read = files.ReadAllBytes(pipeName);
        } catch (const AppError& e) {
            raised = true;
            EXPECT_FALSE(e.Description().empty());
        }
        writer.join();
        EXPECT_TRUE(raised) << read.size() << " bytes taken for the whole file";
    }

    const Text path = kFolder + u"\\a.txt";
    Make(path, std::string(3u << 20, 'b'));
    HANDLE holder = CreateFileW(Wide(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(DeleteFileW(Wide(path)));  // gone once the last handle closes
    try {
        EXPECT_EQ(files.ReadAllBytes(path).size(), 3u << 20);
    } catch (const AppError&) {
    }
    CloseHandle(holder);
    EXPECT_THROW(files.ReadAllBytes(path), AppError);
}

// A disk that fills up while the new list is written: a plain write leaves
// its file cut, a save leaves the old file byte for byte and nothing beside
// it. Needs a limit on the size of the files this process may write
// (FERROWIND_FILE_SIZE_LIMIT bytes, set by the test entry that sets the
// limit); skipped without one.
TEST_F(Win32FilesTest, SaveOnADiskThatFillsUpKeepsTheOldFile) {
    wchar_t limitText[32] = {};
    if (GetEnvironmentVariableW(L"FERROWIND_FILE_SIZE_LIMIT", limitText, 32) == 0)
        GTEST_SKIP() << "runs under a file size limit only";
    const std::string big(2 * std::wcstoul(limitText, nullptr, 10), 'x');
    const Text plain = kFolder + u"\\b.dll";
    EXPECT_THROW(files.WriteAllBytes(plain, big), AppError);
    EXPECT_LT(files.ReadAllBytes(plain).size(), big.size()) << "the limit did not hold";
    DeleteFileW(Wide(plain));

    const Text path = kFolder + u"\\a.txt";
    const std::string old = "alias\r\nkept\r\n";
    Make(path, old);
    try {
        SaveWholeFile(files, path, big);
        ADD_FAILURE() << "a save larger than the disk's room succeeded";
    } catch (const AppError& e) {
        EXPECT_LT(e.Number(), 0);
        EXPECT_FALSE(e.Description().empty());
    }
    EXPECT_EQ(files.ReadAllBytes(path), old);
    EXPECT_EQ(files.ListFolder(kFolder), std::vector<Text>{u"a.txt"});
}

TEST_F(Win32FilesTest, ListsFilesButNotFolders) {
    EXPECT_TRUE(files.ListFolder(kFolder).empty());
    Make(kFolder + u"\\a.txt", "x");
    Make(kFolder + u"\\b.dll", "y");
    ASSERT_TRUE(CreateDirectoryW(Wide(kFolder + u"\\sub"), nullptr));
    std::vector<Text> names = files.ListFolder(kFolder);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<Text>{u"a.txt", u"b.dll"}));
    EXPECT_THROW(files.ListFolder(kFolder + u"\\nowhere"), AppError);
}

TEST_F(Win32FilesTest, NumberedFilesAppend) {
    const Text path = kFolder + u"\\log.txt";
    Make(path, "old\r\n");
    const FileNumber n = files.FreeFile();
    EXPECT_EQ(n, 1);
    files.OpenAppend(n, path);
    EXPECT_EQ(files.FreeFile(), 2);
    files.WriteLine(n, "new");
    EXPECT_EQ(files.ReadAllBytes(path), "old\r\nnew\r\n");  // readable while open
    // A second writer (another run, in this process or another) is refused
    // while the first holds the file, and gets in once it is closed.
    Win32Files other;
    try {
        other.OpenAppend(1, path);
        ADD_FAILURE() << "a second writer got in";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Number(), static_cast<int32_t>(HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION)));
        EXPECT_FALSE(e.Description().empty());
    }
    files.Close(n);
    EXPECT_EQ(files.FreeFile(), 1);
    other.OpenAppend(1, path);
    other.WriteLine(1, "next");
    other.Close(1);
    EXPECT_EQ(files.ReadAllBytes(path), "old\r\nnew\r\nnext\r\n");
}

// Saving over a file that another program holds open without letting it be
// replaced (a spreadsheet showing the list) fails at the replace: the old
// file stays byte for byte, and no file of the save's own stays beside it.
TEST_F(Win32FilesTest, SaveWholeFileKeepsTheOldFileWhenItCannotBeReplaced) {
    const Text path = kFolder + u"\\a.txt";
    const std::string old("alias\r\nold\0\xFF\r\n", 15);
    Make(path, old);
    HANDLE holder = CreateFileW(Wide(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    try {
        SaveWholeFile(files, path, "alias\r\nnew\r\n");
        ADD_FAILURE() << "replaced a file held open";
    } catch (const AppError& e) {
        EXPECT_LT(e.Number(), 0);
        EXPECT_FALSE(e.Description().empty());
    }
    CloseHandle(holder);
    EXPECT_EQ(files.ReadAllBytes(path), old);
    EXPECT_EQ(files.ListFolder(kFolder), std::vector<Text>{u"a.txt"});

    SaveWholeFile(files, path, "alias\r\nnew\r\n");
    EXPECT_EQ(files.ReadAllBytes(path), "alias\r\nnew\r\n");
    EXPECT_EQ(files.ListFolder(kFolder), std::vector<Text>{u"a.txt"});
    SaveWholeFile(files, kFolder + u"\\b.dll", "");  // a new file, empty
    EXPECT_EQ(files.ReadAllBytes(kFolder + u"\\b.dll"), "");
    EXPECT_THROW(SaveWholeFile(files, kFolder + u"\\missing\\a.txt", "x"), AppError);
}

TEST_F(Win32FilesTest, NumberedFileMisuseRaises) {
    auto numberOf = [](auto&& call) {
        try {
            call();
        } catch (const AppError& e) {
            return e.Number();
        }
        return 0;
    };
    const Text path = kFolder + u"\\log.txt";
    EXPECT_EQ(numberOf([&] { files.WriteLine(3, "not open"); }), 52);
    EXPECT_EQ(numberOf([&] { files.OpenAppend(0, path); }), 52);
    files.OpenAppend(3, path);
    EXPECT_EQ(numberOf([&] { files.OpenAppend(3, path); }), 55);
    EXPECT_LT(numberOf([&] { files.OpenAppend(4, kFolder + u"\\nowhere\\x.log"); }), 0);
    EXPECT_NO_THROW(files.Close(3));
    EXPECT_NO_THROW(files.Close(3));  // no longer open: nothing to do
}

TEST_F(Win32FilesTest, ProgramFolderAndName) {
    EXPECT_EQ(files.ProgramFileName(), u"wine_platform_tests");
    const Text folder = files.ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), u'\\');
    const Text exe = folder + u"\\" + files.ProgramFileName() + u".exe";
    EXPECT_NE(GetFileAttributesW(Wide(exe)), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
}  // namespace fw
