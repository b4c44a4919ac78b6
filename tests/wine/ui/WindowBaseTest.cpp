// The window base with a window of its own: a layout table with two frames
// of options, a button that fails, a labelled box, a link, a menu and a
// shortcut key. Real controls in a hidden window (shown where the keyboard's
// walk needs it).
#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "fakes/FakeMessageBoxes.h"
#include "fakes/FakeResourceStrings.h"
#include "platform/AppError.h"
#include "ui/Controls.h"
#include "ui/WindowBase.h"

namespace fw::ui {
namespace {

using layout::Kind;
using layout::kNoCaption;
using layout::kNoName;
using layout::kNoParent;
using enum layout::Flags;

// The values double as row numbers into kTable: the parent column and the placing lambda index the
// table with them. Enumerators and rows must stay in the same order, so frameB is 5 and is the
// sixth row.
enum TestId : int {
    frameA,
    optOne,
    txtBetween,
    optTwo,
    optThree,
    frameB,
    optOther,
    optOtherTwo,
    cmdFails,
    cmdWorks,
    lblName,
    txtName,
    lnkMore
};

// One row of the control table. parent is a row number or kNoParent, and rect is measured from the
// parent's corner. captionId and nameId are string table numbers; nameId comes last with a default
// so that only a row with a separate name has to give one.
struct TestSpec {
    TestId id;
    const char* name;
    Kind kind;
    int parent;
    int captionId;
    TwipsRect rect;
    uint32_t flags;
    int tab;
    int nameId = kNoName;
};

// Works comes before Fails in tab order, against the table's order.
constexpr TestSpec kTable[] = {
    {frameA, "frameA", Kind::Frame, kNoParent, 1, {0, 0, 6000, 3000}, kNone, 0},
    {optOne, "optOne", Kind::Option, frameA, 2, {120, 240, 1200, 300}, kSelected, 10},
    {txtBetween, "txtBetween", Kind::TextBox, frameA, kNoCaption, {1440, 720, 1440, 300}, kNone, 20},
    {optTwo, "optTwo", Kind::Option, frameA, 3, {120, 1200, 1200, 300}, kNone, 30},
    {optThree, "optThree", Kind::Option, frameA, 4, {120, 1680, 1200, 300}, kNone, 40},
    {frameB, "frameB", Kind::Frame, kNoParent, 5, {0, 3100, 6000, 1500}, kNone, 0},
    {optOther, "optOther", Kind::Option, frameB, 6, {120, 240, 1200, 300}, kSelected, 50},
    {optOtherTwo, "optOtherTwo", Kind::Option, frameB, 7, {120, 720, 1200, 300}, kNone, 60},
    {cmdFails, "cmdFails", Kind::Button, kNoParent, 8, {120, 4800, 1200, 400}, kNone, 80},
    {cmdWorks, "cmdWorks", Kind::Button, kNoParent, 9, {1440, 4800, 1200, 400}, kNone, 70},
    {lblName, "lblName", Kind::Label, kNoParent, 13, {120, 5300, 900, 300}, kLabelsNext, 90},
    {txtName, "txtName", Kind::TextBox, kNoParent, kNoCaption, {1100, 5300, 1440, 300}, kNone, 100, 14},
    {lnkMore, "lnkMore", Kind::Link, kNoParent, 15, {3000, 5300, 1200, 300}, kNone, 110},
};

// Controls, menu items and the shortcut all reach HandleMessage as the low word of WM_COMMAND, so
// the command numbers below must not meet a control's id.
constexpr int kFirstId = 300;
constexpr int kMenuOpen = 501;
constexpr int kMenuClose = 502;
constexpr int kShortcut = 503;

constexpr layout::AcceleratorSpec kTestKeys[] = {{VK_F5, layout::kNoModifier, kShortcut, "F5"}};

// The popup row opens a menu that takes the three rows after it. The popup and the separator send
// no command, so their id is 0.
constexpr layout::MenuSpec kTestMenu[] = {
    {0, "mnuFile", 10, layout::MenuKind::Popup},
    {kMenuOpen, "mnuOpen", 11, layout::MenuKind::Item},
    {0, "sep", kNoCaption, layout::MenuKind::Separator},
    {kMenuClose, "mnuClose", 12, layout::MenuKind::Item},
};

// The string table the test window's captions come from: "caption <id>".
struct CaptionStrings {
    // Ids 1 to 12 give plain text that shows which row was read. The last three carry markers: a
    // single & makes an access key, a doubled one stands for the character itself.
    CaptionStrings() {
        for (uint32_t id = 1; id <= 12; ++id) resources.builtIn[id] = u"caption " + ToDecimal(id);
        resources.builtIn[13] = u"&Name:";
        resources.builtIn[14] = u"Named && boxed";
        resources.builtIn[15] = u"&More";
    }
    FakeResourceStrings resources;
    // Separate from the fixture's boxes_, so a message from the string table is not counted among
    // those the window shows.
    FakeMessageBoxes boxes;
    LibraryHandle noLibrary = 0;
    // Declared last because members are built in declaration order and this one is made from the
    // three above.
    StringTable strings{resources, boxes, noLibrary};
};

class TestWindow : public WindowBase {
public:
    TestWindow(IMessageBoxes& boxes, StringTable& strings) : WindowBase(GetModuleHandleW(nullptr), boxes, strings) {}

    // The window comes first because the menu and controls belong to it. Returns false, with
    // nothing else made, when the window can't be created.
    bool Create() {
        if (!CreateBaseWindow({.className = L"FerrowindWindowBaseTest"})) return false;
        CreateMenuBar(kTestMenu);
        CreateAccelerators(kTestKeys);
        CreateControls(kTable, kFirstId);
        ApplyLanguage();
        SizeClientTo(6500, 6000);
        PlaceControls([](int index) {
            TwipsRect r = kTable[index].rect;
            // Table positions are relative to the frame, while the placing wants them relative to
            // the window. For optOther the top becomes 3100 + 240 = 3340. Only one level of parent
            // is added, so a frame inside a frame would need more.
            if (kTable[index].parent != kNoParent) {
                r.left += kTable[kTable[index].parent].rect.left;
                r.top += kTable[kTable[index].parent].rect.top;
            }
            return r;
        });
        return true;
    }
    HWND At(TestId id) const { return ControlAt(id); }
    using WindowBase::Px;
    using WindowBase::SetHourglass;

    // Run by both cmdFails and the mnuOpen command. A test must set it before using either, since
    // calling an empty std::function throws.
    std::function<void()> onFails;
    int worked = 0;
    int linkClicks = 0;
    int shortcuts = 0;

private:
    // Exceptions from onFails are let through on purpose: turning them into a message box is the
    // base's work, and that is what the tests watch.
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override {
        // The high word of WM_COMMAND is 1 for an accelerator key; menu items and button clicks
        // come with 0 and are handled below.
        if (msg == WM_COMMAND && HIWORD(wp) == 1 && LOWORD(wp) == kShortcut) {
            ++shortcuts;
            return 0;
        }
        if (msg == WM_COMMAND && HIWORD(wp) == 0) {
            const int id = LOWORD(wp);
            if (id == ControlIdOf(cmdFails) || id == kMenuOpen) {
                onFails();
                return 0;
            }
            if (id == ControlIdOf(cmdWorks)) {
                ++worked;
                return 0;
            }
            if (id == ControlIdOf(lnkMore)) {
                ++linkClicks;
                return 0;
            }
        }
        return DefaultHandling(msg, wp, lp);
    }
};

class WindowBaseTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(window_.Create()); }
    // SendMessageW returns only after the click has been handled, so a test can check the outcome
    // on the next line.
    void Click(TestId id) { SendMessageW(window_.At(id), BM_CLICK, 0, 0); }
    // A key as the message loop hands it to the window: true when used.
    bool Key(UINT message, WPARAM key) {
        // Bit 29 of the key's lParam says that Alt is held, which goes with WM_SYSCHAR. The
        // message is addressed to the focused control, as a real key would be.
        MSG msg{GetFocus(), message, key, message == WM_SYSCHAR ? (1 << 29) : 0, 0, {}};
        return window_.TranslateKeys(msg);
    }
    HWND Focus() const { return GetFocus(); }
    bool On(TestId id) { return Button(window_.At(id)).IsChecked(); }

    FakeMessageBoxes boxes_;
    CaptionStrings captions_;
    // Declared after the boxes and strings it is built from, and so destroyed before them.
    TestWindow window_{boxes_, captions_.strings};
};

TEST_F(WindowBaseTest, OptionsOfOneFrameAreOnOneAtATimeAndFramesAreApart) {
    const TestId groupA[] = {optOne, optTwo, optThree};
    // The last click repeats optThree: clicking an option that is already on must leave it on.
    for (TestId clicked : {optTwo, optThree, optOne, optThree, optThree}) {
        Click(clicked);
        for (TestId id : groupA) EXPECT_EQ(On(id), id == clicked) << "clicked " << clicked << ", read " << id;
        EXPECT_TRUE(On(optOther)) << "another frame's option changed";
    }
    Click(optOtherTwo);
    EXPECT_FALSE(On(optOther));
    EXPECT_TRUE(On(optThree));
}

TEST_F(WindowBaseTest, AFailingHandlerIsReportedAndTheWindowGoesOn) {
    struct Case {
        std::function<void()> fail;
        const char16_t* expected;
    };
    for (const Case& c : {
             // The three kinds of throw differ in the report: a standard exception gets number 51
             // and its own text, an AppError keeps its number, here 91, and an int has neither.
             Case{[] { throw std::runtime_error("disk on fire"); }, u"Unexpected error in cmdFails: error 51, disk on fire"},
             Case{[] { throw AppError(kErrObjectNotSet); },
                  u"Unexpected error in cmdFails: error 91, Object variable or With block variable not set"},
             Case{[] { throw 42; }, u"Unexpected error in cmdFails: an unknown exception"},
         }) {
        // Cleared for each case so that the count of one below belongs to this click alone.
        boxes_.shown.clear();
        window_.onFails = c.fail;
        Click(cmdFails);
        ASSERT_EQ(boxes_.shown.size(), 1u);
        EXPECT_EQ(boxes_.shown[0].text, c.expected);
        EXPECT_EQ(boxes_.shown[0].caption, u"Ferrowind");
        EXPECT_TRUE(IsWindow(window_.Hwnd()));
    }
    const int before = window_.worked;
    Click(cmdWorks);
    EXPECT_EQ(window_.worked, before + 1);
}

TEST_F(WindowBaseTest, AFailingMenuCommandIsNamed) {
    window_.onFails = [] { throw std::runtime_error("no file"); };
    // A high word of 0 and no control handle is how a menu choice arrives. The same handler fails
    // as for cmdFails, but the report must name the menu row.
    SendMessageW(window_.Hwnd(), WM_COMMAND, MAKEWPARAM(kMenuOpen, 0), 0);
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].text, u"Unexpected error in the menu command mnuOpen: error 51, no file");
}

TEST_F(WindowBaseTest, ControlsSitAtTheirTwipsInTheWindowsPixels) {
    ASSERT_GT(window_.Dpi(), 0);
    // There are 1440 twips to the inch, so that many must equal the DPI. At 96 DPI, 720 twips are
    // 48 pixels.
    EXPECT_EQ(window_.Px(1440), window_.Dpi());
    RECT r;
    GetWindowRect(window_.At(txtBetween), &r);
    // The rectangle is passed as two points, its corners, to turn screen positions into client
    // ones.
    MapWindowPoints(nullptr, window_.Hwnd(), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, window_.Dpi());
    EXPECT_EQ(r.top, window_.Px(720));
    EXPECT_EQ(r.right - r.left, window_.Dpi());
    RECT client;
    GetClientRect(window_.Hwnd(), &client);
    EXPECT_EQ(client.right, window_.Px(6500));
    EXPECT_NE(SendMessageW(window_.At(cmdWorks), WM_GETFONT, 0, 0), 0) << "no font set";
}

TEST_F(WindowBaseTest, CaptionsAndMenuComeFromTheTables) {
    EXPECT_EQ(Control(window_.At(optTwo)).GetText(), u"caption 3");
    EXPECT_EQ(Control(window_.At(txtBetween)).GetText(), u"");
    HMENU bar = GetMenu(window_.Hwnd());
    wchar_t text[64] = {};
    GetMenuStringW(bar, 0, text, 64, MF_BYPOSITION);
    EXPECT_STREQ(text, L"caption 10");
    HMENU file = GetSubMenu(bar, 0);
    EXPECT_EQ(GetMenuItemCount(file), 3);
    GetMenuStringW(file, kMenuClose, text, 64, MF_BYCOMMAND);
    EXPECT_STREQ(text, L"caption 12");
    // The state can hold other flags too, so only the separator bit is compared.
    EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
}

TEST_F(WindowBaseTest, TheHourglassHoldsOverTheWindowUntilItIsTakenBack) {
    const HCURSOR wait = LoadCursorW(nullptr, MAKEINTRESOURCEW(32514));
    // WM_SETCURSOR carries the hit test in the low word and the mouse message in the high word;
    // HTCLIENT means the pointer is over the client area.
    const LPARAM overClient = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);
    window_.SetHourglass(true);
    EXPECT_EQ(SendMessageW(window_.Hwnd(), WM_SETCURSOR, reinterpret_cast<WPARAM>(window_.Hwnd()), overClient),
              TRUE);
    EXPECT_EQ(GetCursor(), wait);
    window_.SetHourglass(false);
    // The message is sent again because the cursor's shape is chosen when it arrives.
    SendMessageW(window_.Hwnd(), WM_SETCURSOR, reinterpret_cast<WPARAM>(window_.Hwnd()), overClient);
    EXPECT_NE(GetCursor(), wait);
}

}  // namespace
}  // namespace fw::ui

namespace fw::ui {
namespace {

TEST_F(WindowBaseTest, TabWalksTheTabColumnWithOneStopPerOptionGroup) {
    // GetNextDlgTabItem passes over hidden controls, so the window must be visible. SW_SHOWNA
    // shows it without activating it.
    ShowWindow(window_.Hwnd(), SW_SHOWNA);
    // Returns the start and one handle per step, so seven steps give eight entries, the last back
    // at the start.
    auto walkFrom = [&](TestId from, int steps) {
        std::vector<HWND> walk{window_.At(from)};
        for (int i = 0; i < steps; ++i) walk.push_back(GetNextDlgTabItem(window_.Hwnd(), walk.back(), FALSE));
        return walk;
    };
    auto at = [&](std::initializer_list<TestId> ids) {
        std::vector<HWND> hwnds;
        for (TestId id : ids) hwnds.push_back(window_.At(id));
        return hwnds;
    };
    // Frames and the label are passed; of each option group only the one on.
    EXPECT_EQ(walkFrom(optOne, 7), at({optOne, txtBetween, optOther, cmdWorks, cmdFails, txtName, lnkMore, optOne}));
    // Turning on optThree moves the group's stop from tab 10 to tab 40, so it now comes after
    // txtBetween at 20.
    Click(optThree);
    EXPECT_EQ(walkFrom(txtBetween, 2), at({txtBetween, optThree, optOther}));
    EXPECT_EQ(GetNextDlgTabItem(window_.Hwnd(), window_.At(optOther), TRUE), window_.At(optThree)) << "Shift+Tab";
}

TEST_F(WindowBaseTest, ArrowKeysMoveBetweenTheOptionsOfOneFrame) {
    ShowWindow(window_.Hwnd(), SW_SHOWNA);
    SetFocus(window_.At(optOne));
    // Each step starts where the last one landed. Down from optThree wraps to optOne and Up wraps
    // back, and txtBetween, which stands between two options in the table, is passed over.
    const struct {
        WPARAM key;
        TestId lands;
    } steps[] = {{VK_DOWN, optTwo}, {VK_RIGHT, optThree}, {VK_DOWN, optOne}, {VK_UP, optThree}, {VK_LEFT, optTwo}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.lands);
        EXPECT_TRUE(Key(WM_KEYDOWN, step.key));
        EXPECT_EQ(Focus(), window_.At(step.lands));
        for (TestId id : {optOne, optTwo, optThree}) {
            EXPECT_EQ(On(id), id == step.lands);
            // The tab stop must travel with the selection, or Tab would enter the group at an
            // option that is off.
            EXPECT_EQ((GetWindowLongPtrW(window_.At(id), GWL_STYLE) & WS_TABSTOP) != 0, id == step.lands);
        }
        EXPECT_TRUE(On(optOther)) << "the other frame's group moved";
    }
}

TEST_F(WindowBaseTest, AccessKeysEnterAndShortcutKeys) {
    ShowWindow(window_.Hwnd(), SW_SHOWNA);
    SetFocus(window_.At(cmdFails));
    // A label's key moves to what it labels; a link's presses it.
    EXPECT_TRUE(Key(WM_SYSCHAR, 'n'));
    EXPECT_EQ(Focus(), window_.At(txtName));
    // The keys are sent once in lower and once in upper case; both must match the capital letter
    // in the caption.
    EXPECT_TRUE(Key(WM_SYSCHAR, 'M'));
    EXPECT_EQ(window_.linkClicks, 1);
    // Enter presses the focused button or link.
    SetFocus(window_.At(cmdWorks));
    Key(WM_KEYDOWN, VK_RETURN);
    EXPECT_EQ(window_.worked, 1);
    SetFocus(window_.At(lnkMore));
    Key(WM_KEYDOWN, VK_RETURN);
    // The second click; the first came from the access key above.
    EXPECT_EQ(window_.linkClicks, 2);
    // A shortcut key acts wherever the focus is.
    SetFocus(window_.At(txtBetween));
    EXPECT_TRUE(Key(WM_KEYDOWN, VK_F5));
    EXPECT_EQ(window_.shortcuts, 1);
    // onFails is empty here, so pressing cmdFails by mistake would throw and leave a report.
    EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(WindowBaseTest, NamesForScreenReadersComeFromTheTableWithoutMarkers) {
    const WindowBase::AppliedName* name = window_.NameOf(txtName);
    // Stops the test here on null, as the next line reads through the pointer.
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text, u"Named & boxed");
    // A caption alone gives no applied name: cmdWorks has one but no nameId.
    EXPECT_EQ(window_.NameOf(cmdWorks), nullptr);
    EXPECT_EQ(window_.NameOf(txtBetween), nullptr);
}

}  // namespace
}  // namespace fw::ui
