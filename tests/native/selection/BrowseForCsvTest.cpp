/*
 * Runs BrowseForCsv against a scripted dialog: a test sets the answer or the failure, passes a
 * current path, then compares the returned path and, where it matters, the request the dialog
 * recorded.
 */
#include "selection/BrowseForCsv.h"

#include <gtest/gtest.h>

#include "fakes/FakeFileDialog.h"
#include "fakes/FakeMessageBoxes.h"
#include "fakes/FakeResourceStrings.h"

namespace fw {
namespace {

using ScriptedDialog = FakeFileDialog;

class BrowseForCsvTest : public ::testing::Test {
protected:
    FakeResourceStrings resources;
    FakeMessageBoxes boxes;
    LibraryHandle library = 0;
    // Built from the three members above it, so it has to stay declared after them.
    StringTable strings{resources, boxes, library};
    ScriptedDialog dialog;
};

TEST_F(BrowseForCsvTest, TheDialogStartsAtTheRootWithTheCurrentPath) {
    dialog.answer = u"C:\\My Lists\\Ünïcode aliases.csv";
    EXPECT_EQ(BrowseForCsv(u"c:\\old.csv", dialog, strings), u"C:\\My Lists\\Ünïcode aliases.csv");
    ASSERT_EQ(dialog.requests.size(), 1u);
    const FileOpenRequest& r = dialog.requests[0];
    EXPECT_EQ(r.initialFolder, u"c:\\");
    EXPECT_EQ(r.title, u"Select CSV file for subscriber selection");
    EXPECT_EQ(r.fileName, u"c:\\old.csv");
    EXPECT_EQ(r.filter, u"All Files | *.*");
    EXPECT_EQ(r.filterIndex, 1);
    EXPECT_EQ(r.flags, kOfnHideReadOnly);
}

TEST_F(BrowseForCsvTest, CancelAShortNameOrAFailureKeepTheCurrentPath) {
    struct Case {
        const char* what;
        std::optional<Text> answer;
        bool fail;
    };
    const Case cases[] = {
        {"cancelled", std::nullopt, false},
        {"name of 3 characters", Text(u"a.c"), false},
        {"dialog fails", Text(u"c:\\x.csv"), true},
    };
    // The same dialog serves all the cases, so both answer and fail are set each time round.
    for (const Case& c : cases) {
        dialog.answer = c.answer;
        dialog.fail = c.fail;
        EXPECT_EQ(BrowseForCsv(u"typed by hand", dialog, strings), u"typed by hand") << c.what;
    }
    // The last case left fail set, which would hide the answer below. The current path is empty
    // there, so a result of u"a.cs" can have come from the dialog alone.
    dialog.fail = false;
    dialog.answer = u"a.cs";  // 4 characters are enough
    EXPECT_EQ(BrowseForCsv(u"", dialog, strings), u"a.cs");
}

}  // namespace
}  // namespace fw
