// The files double against the table the Wine test also runs against the
// real adapter, and what a failure leaves behind in it.
#include <gtest/gtest.h>

#include "common/FilesCases.h"
#include "fakes/FakeFiles.h"

namespace fw {
namespace {

const Text kFolder = u"c:\\scratch";

TEST(FakeFiles, AnswersTheSharedCasesAsTheAdapterDoes) {
    for (const auto& c : test_support::FilesCases()) {
        FakeFiles files;
        test_support::FakeFileFaults faults(files);
        EXPECT_EQ(test_support::Outcome([&] { return c.run(files, kFolder, faults); }), c.expected) << c.name;
    }
}

// As Win32Files does: a failed write leaves the number open and the lines
// before it in the file; a failed close still gives the number up.
TEST(FakeFiles, AFailedWriteKeepsTheFileOpenAndAFailedCloseFreesTheNumber) {
    const AppError diskFull(static_cast<int32_t>(0x80070070U), u"There is not enough space on the disk.");
    FakeFiles files;
    const Text path = kFolder + u"\\log.txt";
    files.OpenAppend(1, path);
    files.WriteLine(1, "kept");
    files.writeError = diskFull;
    EXPECT_EQ(test_support::Outcome([&] { files.WriteLine(1, "lost"); return std::string("ok"); }),
              "error -2147024784");
    EXPECT_TRUE(files.IsOpen(1));
    EXPECT_EQ(files.Contents(path), "kept\r\n");

    files.closeError = AppError(static_cast<int32_t>(0x80070006U), u"The handle is invalid.");
    EXPECT_EQ(test_support::Outcome([&] { files.Close(1); return std::string("ok"); }), "error -2147024890");
    EXPECT_FALSE(files.IsOpen(1));
    EXPECT_EQ(files.FreeFile(), 1);
    EXPECT_EQ(test_support::Outcome([&] { files.Close(1); return std::string("ok"); }), "ok");  // nothing open
}

}  // namespace
}  // namespace fw
