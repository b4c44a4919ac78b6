/*
 * Checks that ShutDown closes an open run log and ends the program, even with no log open or a
 * failing close. A RunLog over fakes is used, so closing shows in FakeFiles' open count.
 */
#include "app/ShutDown.h"

#include <gtest/gtest.h>

#include "fakes/FakeClock.h"
#include "fakes/FakeCodePage.h"
#include "fakes/FakeFiles.h"
#include "fakes/FakeMessagePump.h"
#include "fakes/FakeProcessControl.h"

namespace fw {
namespace {

class ShutDownTest : public ::testing::Test {
protected:
    FakeFiles files;
    FakeMessagePump pump;
    FakeClock clock;
    FakeCodePage codePage;
    // Declared after the fakes it is built on, since members are constructed in order.
    RunLog log{files, pump, clock, codePage};
    FakeProcessControl process;
};

TEST_F(ShutDownTest, ClosesAnOpenLogThenEnds) {
    log.OpenRunLog();
    ASSERT_EQ(files.OpenCount(), 1u);
    ShutDown(log, process);
    EXPECT_EQ(files.OpenCount(), 0u);
    EXPECT_EQ(process.ends, 1);
}

TEST_F(ShutDownTest, EndsEvenWhenNoLogIsOpenOrClosingFails) {
    ShutDown(log, process);
    EXPECT_EQ(process.ends, 1);

    log.OpenRunLog();
    files.closeError = AppError(57, u"Device I/O error");
    ShutDown(log, process);
    // The count runs on from the first ShutDown above.
    EXPECT_EQ(process.ends, 2);
}

}  // namespace
}  // namespace fw
