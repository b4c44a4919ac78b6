// Win32MessageBoxes under Wine: a watcher thread finds the box, reads it and
// answers it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "common/OwnDialogs.h"
#include "win32/Win32MessageBoxes.h"

namespace fw {
namespace {

struct SeenBox {
    std::wstring text;
    std::wstring caption;
};

// Waits for the box, records it and presses `button` (IDOK or IDCANCEL).
std::thread AnswerNextBox(SeenBox* seen, int button) {
    return testing::AnswerNextDialog([seen, button](HWND box) {
        wchar_t buffer[512] = {};
        GetDlgItemTextW(box, 0xFFFF, buffer, 512);
        seen->text = buffer;
        seen->caption = testing::TextOf(box);
        testing::PressButton(box, button);
    });
}

TEST(Win32MessageBoxesTest, ShowsTheTextAndCaptionAndReportsTheAnswer) {
    Win32MessageBoxes boxes;
    // Views into longer texts: what follows them must not be shown.
    const Text message = u"View output log now?XXXX";
    const Text caption = u"FerrowindXXXX";

    SeenBox seen;
    std::thread watcher = AnswerNextBox(&seen, IDCANCEL);
    EXPECT_EQ(boxes.Show(TextView(message).substr(0, 20), TextView(caption).substr(0, 9),
                         MsgButtons::OkCancel),
              MsgResult::Cancel);
    watcher.join();
    EXPECT_EQ(seen.text, L"View output log now?");
    EXPECT_EQ(seen.caption, L"Ferrowind");

    watcher = AnswerNextBox(&seen, IDOK);
    EXPECT_EQ(boxes.Show(u"Second", u"Ferrowind", MsgButtons::OkCancel), MsgResult::Ok);
    watcher.join();

    watcher = AnswerNextBox(&seen, IDOK);
    EXPECT_EQ(boxes.Show(u"Done", u"Ferrowind", MsgButtons::Ok), MsgResult::Ok);
    watcher.join();
    EXPECT_EQ(seen.text, L"Done");
}

}  // namespace
}  // namespace fw
