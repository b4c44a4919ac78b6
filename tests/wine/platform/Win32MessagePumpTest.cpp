/*
 * Drives the pump over the test thread's own message queue, with a message-only window whose
 * procedure counts the private pings it receives. The tests post messages or send a key, then run
 * the pump directly or through RunLog's wait. The count, set to zero before each test, tells
 * whether a ping was dispatched.
 */
#include "win32/Win32MessagePump.h"

#include <gtest/gtest.h>

#include "core/RunLog.h"
#include "win32/Win32Clock.h"
#include "win32/Win32CodePage.h"
#include "win32/Win32Files.h"

namespace fw {
namespace {

constexpr UINT kPing = WM_APP + 1;
int gPings = 0;

LRESULT CALLBACK PingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == kPing) {
        ++gPings;
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

class Win32MessagePumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSW wc{};
        wc.lpfnWndProc = PingProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"FerrowindPumpTest";
        // From the second test on the class is already registered and this call fails; the window
        // created next is what gets checked.
        RegisterClassW(&wc);
        window = CreateWindowW(L"FerrowindPumpTest", L"", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr,
                               wc.hInstance, nullptr);
        ASSERT_NE(window, nullptr);
        gPings = 0;
    }
    void TearDown() override {
        DestroyWindow(window);
        MSG msg;
        // The queue belongs to the thread and outlives the window, so a message left here would
        // reach the next test.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    HWND window = nullptr;
    Win32MessagePump pump;
};

TEST_F(Win32MessagePumpTest, DispatchesPendingMessagesAndKeepsQuit) {
    PostMessageW(window, kPing, 0, 0);
    PostMessageW(window, kPing, 0, 0);
    // The system hands out the quit only once no posted message is left, so both pings come first.
    PostQuitMessage(7);
    pump.DoEvents();
    EXPECT_EQ(gPings, 2);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(Win32MessagePumpTest, PreTranslateSeesMessagesFirst) {
    int seen = 0;
    // True keeps a message from being dispatched; one that is no ping gives false, uncounted, and
    // goes on.
    Win32MessagePump filtering([&](MSG& m) { return m.message == kPing && ++seen > 0; });
    PostMessageW(window, kPing, 0, 0);
    filtering.DoEvents();
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(gPings, 0);
}

// The window system is looked at no more than once a millisecond, yet a key
// pressed and let go between two looks is reported, once.
TEST_F(Win32MessagePumpTest, InputMayBePendingReportsAKeyPressedBetweenTwoLooks) {
    Win32Clock clock;
    const auto lookAfterTheNoStands = [&] {
        const double start = clock.MonotonicSeconds();
        // A no stands for kNoInputStandsSeconds; waiting twice that makes the next call look
        // afresh.
        while (clock.MonotonicSeconds() - start < 2 * Win32MessagePump::kNoInputStandsSeconds) {
        }
        return pump.InputMayBePending();
    };
    // Whatever was pressed before the test is reported and forgotten.
    for (int i = 0; i < 100 && lookAfterTheNoStands(); ++i) {
    }
    ASSERT_FALSE(lookAfterTheNoStands());

    INPUT esc[2] = {};
    esc[0].type = esc[1].type = INPUT_KEYBOARD;
    esc[0].ki.wVk = esc[1].ki.wVk = VK_ESCAPE;
    esc[1].ki.dwFlags = KEYEVENTF_KEYUP;
    // Press and release go in together, so the key may be up again before the next look, which
    // must still report it.
    ASSERT_EQ(SendInput(2, esc, sizeof(INPUT)), 2u);
    EXPECT_TRUE(lookAfterTheNoStands());
    EXPECT_FALSE(lookAfterTheNoStands()) << "reported again with nothing pressed since";
}

TEST_F(Win32MessagePumpTest, WaitSecondsLastsAndKeepsTheWindowServed) {
    Win32Files files;
    Win32Clock clock;
    Win32CodePage codePage;
    RunLog log(files, pump, clock, codePage);

    PostMessageW(window, kPing, 0, 0);
    const double start = clock.MonotonicSeconds();
    log.WaitSeconds(0.2);
    EXPECT_GE(clock.MonotonicSeconds() - start, 0.2);
    EXPECT_EQ(gPings, 1);

    PostMessageW(window, kPing, 0, 0);
    log.WaitSeconds(0);
    EXPECT_EQ(gPings, 1);  // no wait, no yield
}

}  // namespace
}  // namespace fw
