// The COM server's journal file: kept open, yet every line is in the file
// as soon as it is written, readable by others, and appended at the end even
// when another process's server appends to the same file.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <sstream>

#include "com/JournalFile.h"
#include "model/StandIn.h"
#include "platform/AppError.h"

namespace standin::com {
namespace {

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(JournalFile, LinesLandAtTheEndAtOnceWhoeverAppends) {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string path = std::string(temp) + "ferrowind-journal-" +
                             std::to_string(GetCurrentProcessId()) + ".jsonl";
    std::ofstream(path, std::ios::binary) << "earlier\n";
    {
        auto first = OpenJournalFile(path);
        auto second = OpenJournalFile(path);  // as a second client process would
        std::string expected = "earlier\n";
        for (int i = 0; i < 3; ++i) {
            for (auto* out : {first.get(), second.get()}) {
                const std::string line =
                    std::string(out == first.get() ? "first " : "second ") + std::to_string(i) + "\n";
                ASSERT_TRUE(out->Append(line));
                expected += line;
                // Read while both are open: nothing waits in a buffer.
                EXPECT_EQ(Contents(path), expected);
            }
        }
        EXPECT_TRUE(DeleteFileA(path.c_str()));  // a fresh journal, while it is open
    }
    EXPECT_THROW(OpenJournalFile(std::string(temp) + "no-such-folder\\journal.jsonl"),
                 fw::AppError);
}

}  // namespace
}  // namespace standin::com
