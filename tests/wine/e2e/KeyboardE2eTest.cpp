// The shipped program from the keyboard alone, through the driver's keys as
// a person types them: Tab walks the main window in screen order with the
// options as one stop and the arrows between them, access keys press their
// buttons, F1 opens the help window, Ctrl+F, Ctrl+C and Esc act in the Find
// box, and in the About window Tab reaches Change Language, whose menu Enter
// opens.
#include <string>
#include <vector>

#include "DriverSession.h"

namespace fw::testing {
namespace {

constexpr char kDirectory[] = R"({
  "registry": {"version": "0x00040000", "connector": "QlZellExchange.QlZellExchange.1",
               "integration1": "PBX Integration", "integration2": "SIP Integration"},
  "server": {"state": 32, "homeServerId": 1001},
  "classesOfService": [{"alias": "cos-staff", "displayName": "Staff"}],
  "subscribers": [{"alias": "jsmith", "cos": "cos-staff", "extension": "4101"},
                  {"alias": "adoe", "cos": "cos-staff", "extension": "4102"}]
})";

using KeyboardE2e = DriverSession;

// The focused control after a key: "kind text" (text boxes and lists by kind).
std::string Focus(const json& answer) {
    const json& c = answer["focus"];
    const std::string kind = c.value("kind", "<no focus>");
    if (kind == "textbox" || kind == "list" || kind == "grid") return kind;
    return kind + " " + c.value("text", "");
}

TEST_F(KeyboardE2e, TabWalksTheMainWindowInScreenOrderAndArrowsChooseTheOption) {
    ASSERT_NO_FATAL_FAILURE(StartAndAttach(kDirectory));
    Steps({"key Alt+G"});  // rows, so the grid's neighbours are enabled
    EXPECT_EQ(Field("Users in Grid"), "2");
    const std::vector<std::string> expected = {
        "option All Subscribers", "textbox", "textbox", "list", "list", "list", "textbox",
        "button Browse...", "button Add Subscribers To Grid", "button Clear Grid", "button Save list...",
        "textbox", "list", "grid",
        "button deSelect All", "button Select All", "textbox", "button Resynch Subscribers",
        "button Log Out Subscribers", "checkbox Force MWI off when logging subscribers out.", "button Exit",
        "option All Subscribers"};
    // From the first stop once round, the filter box and Show list between Save
    // list and the grid; Select Failed is disabled (no run yet),
    // Details and Stop hidden.
    std::vector<std::string> walked{Focus(Step("key Alt+A"))};
    for (size_t i = 1; i < expected.size(); ++i) walked.push_back(Focus(Step("key Tab")));
    EXPECT_EQ(walked, expected);

    // The arrows choose among the options; Tab then leaves from the one on.
    const json down = Step("key Down");
    EXPECT_EQ(Focus(down), "option Subscribers with Extension Numbers From:");
    EXPECT_TRUE(Checked("Subscribers with Extension Numbers From:"));
    EXPECT_FALSE(Checked("All Subscribers"));
    EXPECT_EQ(Focus(Step("key Tab")), "textbox");
}

TEST_F(KeyboardE2e, AccessKeysPressTheirButtonsAndF1OpensHelp) {
    ASSERT_NO_FATAL_FAILURE(StartAndAttach(kDirectory));
    Step("key Alt+G");
    EXPECT_EQ(Field("Users in Grid"), "2");
    Step("key Alt+C");
    EXPECT_EQ(Field("Users in Grid"), "0");
    // A label's key moves into the box after it.
    EXPECT_EQ(Focus(Step("key Alt+T")), "textbox");
    Step("key 4");
    EXPECT_EQ(Step("field To:")["control"].value("text", ""), "4");

    const json help = Step("key F1");
    EXPECT_EQ(help.value("waiting", ""), "opened \"Ferrowind\"");
    Step("window Ferrowind");
    Step("close");
    Step("main");
    EXPECT_EQ(program_->WaitForMessageBox(0), nullptr);
}

// The shortcut table from the keyboard: Ctrl+F moves into the Find box with
// its text selected, Ctrl+C there copies that text, Esc empties the box.
TEST_F(KeyboardE2e, CtrlFFindsCtrlCCopiesTheBoxsTextAndEscEmptiesIt) {
    ASSERT_NO_FATAL_FAILURE(StartAndAttach(kDirectory));
    Steps({"key Alt+G", "type Find: smith"});
    EXPECT_EQ(Focus(Step("key Ctrl+F")), "textbox");
    Step("key Ctrl+C");
    EXPECT_EQ(Step("clipboard").value("text", ""), "smith");
    Step("key Esc");
    EXPECT_EQ(Step("field Find:")["control"].value("text", ""), "");
}

TEST_F(KeyboardE2e, TabReachesChangeLanguageAndEnterOpensItsMenu) {
    ASSERT_NO_FATAL_FAILURE(StartAndAttach(kDirectory));
    EXPECT_EQ(Step("menu Help About").value("waiting", ""), "opened \"Ferrowind\"");
    Step("window Ferrowind");
    EXPECT_EQ(Step("focus")["control"].value("text", ""), "OK");
    EXPECT_EQ(Focus(Step("key Tab")), "button Change Language");
    const json enter = Step("key Enter");
    EXPECT_EQ(enter.value("waiting", ""), "opened a popup menu");
    ASSERT_TRUE(Step("popup German").value("finished", false));
    EXPECT_EQ(Step("focus")["control"].value("text", ""), "Sprache wechseln");
    // Enter on OK (the default button) closes the window.
    Step("key Tab");
    Step("key Enter");
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(program_->WaitForWindow(L"FerrowindAbout", 0)); }, 5000));
}

}  // namespace
}  // namespace fw::testing
