// The run log on a real "c:\Ferrowind.log" (in the test prefix's drive C).
#include <windows.h>

#include <gtest/gtest.h>

#include "core/RunLog.h"
#include "win32/WideText.h"
#include "win32/Win32Clock.h"
#include "win32/Win32CodePage.h"
#include "win32/Win32Files.h"
#include "win32/Win32MessagePump.h"
#include "common/RunLogHeader.h"

namespace fw {
namespace {

const std::string& kHeader = test_support::kRunLogHeader;

class RunLogFileTest : public ::testing::Test {
protected:
    void SetUp() override { DeleteFileW(Wide(kRunLogPath)); }
    void TearDown() override {
        log.CloseRunLog();
        DeleteFileW(Wide(kRunLogPath));
    }
    std::string FileText() { return files.ReadAllBytes(kRunLogPath); }

    Win32Files files;
    Win32MessagePump pump;
    Win32Clock clock;
    Win32CodePage codePage;
    RunLog log{files, pump, clock, codePage};
};

TEST_F(RunLogFileTest, MissingLogIsCreatedAndEachRunAppends) {
    ASSERT_EQ(GetFileAttributesW(Wide(kRunLogPath)), INVALID_FILE_ATTRIBUTES);

    log.OpenRunLog();
    log.WriteLogLine(u"first run");
    EXPECT_EQ(FileText(), kHeader + "first run\r\n");  // on disk before the close
    log.CloseRunLog();

    log.OpenRunLog();
    log.WriteErrorLine(u"(error) second run, M\u00fcller \u20ac");
    log.CloseRunLog();

    EXPECT_EQ(FileText(),
              kHeader + "first run\r\n" + kHeader + "(error) second run, M\xFCller \x80\r\n");
    EXPECT_EQ(log.ErrorCount(), 1);
}

TEST_F(RunLogFileTest, EveryLineOfALongRunIsKept) {
    std::string expected = kHeader;
    log.OpenRunLog();
    for (int i = 0; i < 3000; ++i) {
        const Text line = u"     Logging out subscriber " + ToDecimal(i);
        log.WriteLogLine(line);
        expected += ToUtf8(line) + "\r\n";
    }
    EXPECT_EQ(FileText(), expected);
    log.CloseRunLog();
}

TEST_F(RunLogFileTest, LogThatCannotBeOpenedFailsLaterWrites) {
    // A folder of that name: the file cannot be created.
    ASSERT_TRUE(CreateDirectoryW(Wide(kRunLogPath), nullptr));
    EXPECT_NO_THROW(log.OpenRunLog());
    EXPECT_THROW(log.WriteLogLine(u"nowhere to go"), AppError);
    RemoveDirectoryW(Wide(kRunLogPath));
}

// A second run while one holds the log is told why it cannot open it and
// puts nothing into the first one's section; once the first has closed the
// log, the next run appends after it.
TEST_F(RunLogFileTest, ASecondRunCannotOpenTheLogWhileTheFirstHoldsIt) {
    ASSERT_FALSE(log.OpenRunLog());
    log.WriteLogLine(u"first run");

    Win32Files otherFiles;
    RunLog other{otherFiles, pump, clock, codePage};
    const std::optional<AppError> refused = other.OpenRunLog();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->Number(), kErrSharingViolation);
    EXPECT_FALSE(refused->Description().empty());
    EXPECT_THROW(other.WriteLogLine(u"second run"), AppError);
    log.WriteLogLine(u"first run, its last line");
    EXPECT_EQ(FileText(), kHeader + "first run\r\nfirst run, its last line\r\n");

    log.CloseRunLog();
    EXPECT_FALSE(other.OpenRunLog());
    other.WriteLogLine(u"second run");
    other.CloseRunLog();
    EXPECT_EQ(FileText(), kHeader + "first run\r\nfirst run, its last line\r\n" + kHeader + "second run\r\n");
}

}  // namespace
}  // namespace fw
