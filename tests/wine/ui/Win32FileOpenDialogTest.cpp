// Win32FileOpenDialog under Wine: the filter's double-NUL form, and the real
// dialog answered from a watcher thread.
#include <windows.h>
#include <commdlg.h>
#include <dlgs.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/OwnDialogs.h"
#include "platform/AppError.h"
#include "win32/Win32FileOpenDialog.h"

namespace fw {
namespace {

using testing::AnswerNextDialog;
using testing::PressButton;
using testing::TextOf;

// Checks the conversion of a filter text into the form Windows expects, then the real open and
// save dialogs. A shown dialog blocks the thread that opened it, so a watcher thread reads it,
// types a name and presses a button; the test joins that thread before looking at what it read.
// The fixture keeps a folder in the temp directory with one file to choose, and Request() gives
// the settings that the tests adjust. A cancel comes back as an empty optional, a dialog that
// cannot be made as an AppError.
TEST(DialogFilterTest, PairsBecomeNulSeparatedWithADoubleNulAtTheEnd) {
    struct Case {
        const char16_t* filter;
        std::wstring expected;
    };
    using namespace std::string_literals;
    // The parts between the bars are trimmed and taken in pairs, and a part without a partner is
    // dropped: "A|*.a|B" keeps only A and *.a. Without a full pair a single NUL remains. The s
    // suffix matters, as a plain literal would end at its first NUL.
    for (const Case& c : {
             Case{u"All Files | *.*", L"All Files\0*.*\0\0"s},
             Case{u"CSV|*.csv|All Files|*.*", L"CSV\0*.csv\0All Files\0*.*\0\0"s},
             Case{u"  Text  |  *.txt;*.csv  ", L"Text\0*.txt;*.csv\0\0"s},
             Case{u"Lonely description", L"\0"s},
             Case{u"A|*.a|B", L"A\0*.a\0\0"s},
             Case{u"", L"\0"s},
         }) {
        EXPECT_EQ(DialogFilter(c.filter), c.expected) << ToUtf8(c.filter);
    }
}

using testing::FileDialogNameBox;
using testing::WaitForFileDialogFilled;

class Win32FileOpenDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        // GetTempPathW ends its path with a backslash, so the name is simply appended.
        folder_ = std::wstring(temp) + L"ferrowind-dialog-test";
        std::filesystem::create_directories(folder_);
        // The unnamed stream closes at the end of this statement, so the file is complete before a
        // dialog lists it. A file from an earlier run is overwritten.
        std::ofstream(std::filesystem::path(folder_ + L"\\subs.csv")) << "alias\r\n";
    }

    FileOpenRequest Request(const char16_t* fileName) const {
        // The cast relies on wchar_t being 16 bits wide, as it is on Windows. The filter index
        // counts from 1.
        return FileOpenRequest{
            .initialFolder = Text(reinterpret_cast<const char16_t*>(folder_.c_str())),
            .title = u"Select CSV file for subscriber selection",
            .fileName = fileName,
            .filter = u"All Files | *.*",
            .filterIndex = 1,
            .flags = kOfnHideReadOnly,
        };
    }

    std::wstring folder_;
};

TEST_F(Win32FileOpenDialogTest, ShowsTitleAndPresetNameAndGivesTheChosenPath) {
    std::wstring title, preset;
    bool filled = false;
    std::thread watcher = AnswerNextDialog([&](HWND dialog) {
        // The dialog can be found before its name box is filled, so reading the preset at once
        // could miss it.
        filled = WaitForFileDialogFilled(dialog);
        title = TextOf(dialog);
        preset = TextOf(FileDialogNameBox(dialog));
        // Only a bare name is typed; the full path expected below shows that the initial folder
        // was used.
        SetWindowTextW(FileDialogNameBox(dialog), L"subs.csv");
        PressButton(dialog, IDOK);
    });
    Win32FileOpenDialog dialog;
    const std::optional<Text> chosen = dialog.ShowOpen(Request(u"previous.csv"));
    watcher.join();

    EXPECT_TRUE(filled);
    EXPECT_EQ(title, L"Select CSV file for subscriber selection");
    EXPECT_EQ(preset, L"previous.csv");
    // Stops the test here on an empty result, which the next line would otherwise dereference.
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(std::filesystem::path(reinterpret_cast<const wchar_t*>(chosen->c_str())),
              std::filesystem::path(folder_ + L"\\subs.csv"));
}

// The save dialog: a name typed without extension gets the default one.
TEST_F(Win32FileOpenDialogTest, SaveGivesThePathWithTheDefaultExtension) {
    std::wstring title;
    bool filled = false;
    std::thread watcher = AnswerNextDialog([&](HWND dialog) {
        filled = WaitForFileDialogFilled(dialog);
        title = TextOf(dialog);
        SetWindowTextW(FileDialogNameBox(dialog), L"saved list");
        PressButton(dialog, IDOK);
    });
    FileOpenRequest request = Request(u"");
    request.title = u"Save the grid as a CSV file";
    request.filter = u"CSV Files | *.csv | All Files | *.*";
    // SetUp makes no file of the saved name, and the test writes none, so the overwrite question
    // has no cause to appear and wait for an answer.
    request.flags |= kOfnOverwritePrompt | kOfnPathMustExist;
    // Given without the dot; the dialog adds the dot when it completes the typed name.
    request.defaultExtension = u"csv";
    Win32FileOpenDialog dialog;
    const std::optional<Text> chosen = dialog.ShowSave(request);
    watcher.join();

    EXPECT_TRUE(filled);
    EXPECT_EQ(title, L"Save the grid as a CSV file");
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(std::filesystem::path(reinterpret_cast<const wchar_t*>(chosen->c_str())),
              std::filesystem::path(folder_ + L"\\saved list.csv"));
}

TEST_F(Win32FileOpenDialogTest, CancelGivesNothing) {
    std::thread watcher = AnswerNextDialog([](HWND dialog) { PressButton(dialog, IDCANCEL); });
    Win32FileOpenDialog dialog;
    EXPECT_FALSE(dialog.ShowOpen(Request(u"")).has_value());
    watcher.join();
}

TEST_F(Win32FileOpenDialogTest, ADialogThatCannotBeMadeRaisesItsErrorCode) {
    // A custom template asked for without the module that holds it.
    FileOpenRequest request = Request(u"");
    request.flags |= OFN_ENABLETEMPLATE;
    Win32FileOpenDialog dialog;
    try {
        dialog.ShowOpen(request);
        ADD_FAILURE() << "no error raised";
    } catch (const AppError& e) {
        // Windows reports code 0 when a common dialog is merely cancelled, so a number other than
        // 0 marks a real failure.
        EXPECT_NE(e.Number(), 0);
        EXPECT_NE(ToUtf8(e.Description()).find("file dialog"), std::string::npos);
    }
    // A dialog left open by a wrong guess would block the next test.
    if (HWND left = testing::FindOwnDialog()) PressButton(left, IDCANCEL);
}

}  // namespace
}  // namespace fw
