// The real Ferrowind.exe adds subscribers from each of its six sources, read
// back from its windows; a bad CSV file gives its message and puts the
// option back to all subscribers.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ProgramDriver.h"
#include "ProgramFixture.h"
#include "localize/FerrowindResCONST.h"
#include "ui/MainWindowRes.h"
#include "ui/layout/MainWindowLayout.h"

namespace fw::testing {
namespace {

using namespace fw::mainwin;

// Who each source finds: all (listed, kinds 1 and 3): jsmith adoe bking
// guest carol; range 4100-4149 (every handler, listed or not): jsmith adoe
// guest hidden; the list "Sales Team": jsmith adoe; "Executives" (listed):
// adoe carol; switch 1 on this server (listed or not): adoe carol hidden; the
// CSV file: jsmith bking (guest is on another server, nobody is unknown).
constexpr char kDirectory[] = R"({
  "registry": {"version": "0x00040000", "connector": "QlZellExchange.QlZellExchange.1",
               "integration1": "PBX Integration", "integration2": "SIP Integration"},
  "server": {"state": 32, "homeServerId": 1001},
  "classesOfService": [{"alias": "cos-staff", "displayName": "Staff"},
                       {"alias": "cos-exec", "displayName": "Executives"}],
  "distributionLists": [{"alias": "sales", "displayName": "Sales Team", "members": ["jsmith", "adoe"]}],
  "subscribers": [
    {"alias": "jsmith", "displayName": "Smith, John", "cos": "cos-staff", "switch": 0, "extension": "4101"},
    {"alias": "adoe", "displayName": "Doe, Ann", "cos": "cos-exec", "switch": 1, "extension": "4102"},
    {"alias": "bking", "cos": "cos-staff", "switch": 0, "extension": "4150"},
    {"alias": "guest", "homeServerId": 1002, "cos": "cos-staff", "switch": 1, "extension": "4103"},
    {"alias": "hidden", "listed": false, "cos": "cos-exec", "switch": 1, "extension": "4104"},
    {"alias": "kindtwo", "kind": 2, "cos": "cos-exec", "switch": 1, "extension": "4105"},
    {"alias": "carol", "cos": "cos-exec", "switch": 1, "extension": "5000"}
  ]
})";

constexpr DWORD kCommandTimeout = 60000;

class AddSubscribersProgram : public ProgramTest {
protected:
    void Start() {
        Prepare(kDirectory);
        program_ = std::make_unique<ProgramProcess>(Exe());
        main_ = program_->WaitForWindow(L"FerrowindMain", 20000);
        ASSERT_NE(main_, nullptr) << "no main window";
        // Shown once start-up has filled the lists.
        ASSERT_TRUE(WaitUntil([&] { return SendMessageW(Ctl(comSubscriberSwitch), CB_GETCOUNT, 0, 0) == 2; },
                              10000));
    }
    void TearDown() override {
        if (program_ && main_) PostMessageW(main_, WM_CLOSE, 0, 0);
        if (program_) program_->WaitForExit(10000);
    }

    HWND Ctl(Id id) const { return GetDlgItem(main_, IDC_MAIN_FIRST + id); }
    // Returns once the program has run the click's handler.
    void Press(Id id) const {
        DWORD_PTR ignored = 0;
        ASSERT_NE(SendMessageTimeoutW(Ctl(id), BM_CLICK, 0, 0, SMTO_NORMAL, kCommandTimeout, &ignored), 0)
            << kControls[id].name << " did not finish";
    }
    bool On(Id id) const { return SendMessageW(Ctl(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    void Type(Id id, const std::wstring& text) const {
        SendMessageW(Ctl(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    void Choose(Id id, int entry) const { SendMessageW(Ctl(id), CB_SETCURSEL, static_cast<WPARAM>(entry), 0); }

    int Rows() const { return static_cast<int>(SendMessageW(Ctl(myGrid), LVM_GETITEMCOUNT, 0, 0)); }
    // The alias column of every row, sorted (each source walks in its own order).
    std::vector<std::wstring> Aliases() const {
        std::vector<std::wstring> aliases;
        for (int item = 0; item < Rows(); ++item)
            aliases.push_back(ListViewText(program_->Handle(), Ctl(myGrid), item, 1));
        std::sort(aliases.begin(), aliases.end());
        return aliases;
    }

    std::wstring WriteCsv(const char* name, const std::string& bytes) const {
        const std::wstring path = dir_ + L"\\" + std::wstring(name, name + strlen(name));
        std::ofstream(std::filesystem::path(path), std::ios::binary) << bytes;
        return path;
    }

    std::unique_ptr<ProgramProcess> program_;
    HWND main_ = nullptr;
};

TEST_F(AddSubscribersProgram, EachSourceAddsItsSubscribers) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const std::wstring csv = WriteCsv("subs.csv", "Name, Alias, Extension\r\nJohn, jsmith, 4101\r\n"
                                                  "Guest, guest, 4103\r\nNobody, nobody, 1\r\nBo, bking, 4150\r\n");
    struct Case {
        const char* name;
        Id option;
        std::function<void()> input;
        std::vector<std::wstring> expected;
    };
    const Case cases[] = {
        {"all subscribers", optSubscriberAll, [] {}, {L"adoe", L"bking", L"carol", L"guest", L"jsmith"}},
        {"extension range", optSubscriberExtensionRange,
         [&] {
             Type(txtSubscriberExtensionRangeLow, L"4100");
             Type(txtSubscriberExtensionRangeHigh, L"4149");
         },
         {L"adoe", L"guest", L"hidden", L"jsmith"}},
        {"distribution list", optSubscriberDL, [&] { Choose(comSubscribersDL, 0); }, {L"adoe", L"jsmith"}},
        // The visible list is sorted: Executives, then Staff.
        {"class of service", optSubscriberCOS, [&] { Choose(ComSubscribersCOS, 0); }, {L"adoe", L"carol"}},
        {"switch", optSubscribersAssignedToSwitch, [&] { Choose(comSubscriberSwitch, 1); },
         {L"adoe", L"carol", L"hidden"}},
        {"CSV file", optSubscribersInCSV, [&] { Type(txtCSVPath, csv); }, {L"bking", L"jsmith"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Press(cmdClearGrid);
        EXPECT_EQ(Rows(), 0);
        Press(c.option);
        c.input();
        Press(cmdView);
        EXPECT_EQ(program_->WaitForMessageBox(0), nullptr) << "a message box is open";
        EXPECT_EQ(Aliases(), c.expected);
        EXPECT_EQ(WindowText(Ctl(txtUsersInGrid)), std::to_wstring(c.expected.size()));
        EXPECT_TRUE(IsWindowEnabled(Ctl(cmdLogOutUsers)));
        EXPECT_TRUE(IsWindowEnabled(Ctl(cmdResyncSubscribers)));
    }

    // Rows accumulate across sources, each subscriber once.
    Press(optSubscriberAll);
    Press(cmdView);
    EXPECT_EQ(Aliases(), (std::vector<std::wstring>{L"adoe", L"bking", L"carol", L"guest", L"jsmith"}));
    Press(cmdClearGrid);
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(WindowText(Ctl(txtUsersInGrid)), L"0");
    EXPECT_FALSE(IsWindowEnabled(Ctl(cmdLogOutUsers)));
    EXPECT_FALSE(IsWindowEnabled(Ctl(cmdResyncSubscribers)));
}

TEST_F(AddSubscribersProgram, ABadCsvFileShowsItsMessageAndResetsTheSource) {
    ASSERT_NO_FATAL_FAILURE(Start());
    struct Case {
        const char* name;
        std::wstring path;
        int32_t message;
    };
    for (const Case& c : {Case{"missing file", dir_ + L"\\no-such.csv", IDS_CSV_OPEN_FAILED},
                          Case{"no alias column", WriteCsv("bad.csv", "Name,Extension\r\nJohn,4101\r\n"),
                               IDS_CSV_INVALID}}) {
        SCOPED_TRACE(c.name);
        Press(optSubscribersInCSV);
        Type(txtCSVPath, c.path);
        PostMessageW(Ctl(cmdView), BM_CLICK, 0, 0);  // the handler waits in the box
        HWND box = program_->WaitForMessageBox(20000);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(WindowText(box), L"Ferrowind");
        EXPECT_EQ(MessageBoxText(box), English(c.message));
        PressOk(box);
        EXPECT_TRUE(WaitUntil([&] { return On(optSubscriberAll); }, 10000));
        EXPECT_FALSE(On(optSubscribersInCSV));
        EXPECT_EQ(WindowText(Ctl(txtCSVPath)), L"");
        EXPECT_EQ(Rows(), 0);
        EXPECT_EQ(WindowText(Ctl(txtUsersInGrid)), L"0");
    }
}

}  // namespace
}  // namespace fw::testing
