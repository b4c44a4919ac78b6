// The About window and the language switch in the test process, over the
// shipped language libraries copied into a scratch folder that stands for
// the program's: the language menu as discovery finds the libraries, the
// switch re-captioning the main window (grid headers included) and the
// About window at once, and the Japanese face and character set.
#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "fakes/FakeClock.h"
#include "fakes/FakeFiles.h"
#include "fakes/FakeFileDialog.h"
#include "fakes/FakeMessageBoxes.h"
#include "fakes/FakeMessagePump.h"
#include "fakes/FakeProcessControl.h"
#include "localize/EnglishStrings.h"
#include "localize/FerrowindResCONST.h"
#include "localize/AccessKeys.h"
#include "localize/LanguageFonts.h"
#include "PumpPosted.h"
#include "fakes/FakeTaskScheduler.h"
#include "fakes/FakeRunPlace.h"
#include "records/RunRecords.h"
#include "ui/PastRunsWindow.h"
#include "ui/AboutWindow.h"
#include "ui/CommandLineWindow.h"
#include "ui/ScheduleWindow.h"
#include "ui/HelpWindow.h"
#include "ui/MainWindow.h"
#include "win32/Win32Collation.h"
#include "win32/ComApartment.h"
#include "win32/Win32CodePage.h"
#include "win32/Win32Files.h"
#include "win32/Win32LanguageServices.h"
#include "win32/Win32ResourceStrings.h"

namespace fw::ui {
namespace {

// The real folder listing, with the scratch folder as the program's.
class ScratchProgramFiles : public Win32Files {
public:
    // Only the program's folder and file name are replaced; other file access goes on through
    // Win32Files, so the libraries are found by a real listing of the scratch folder.
    explicit ScratchProgramFiles(Text folder) : folder_(std::move(folder)) {}
    Text ProgramFolder() override { return folder_; }
    Text ProgramFileName() override { return u"Ferrowind"; }

private:
    Text folder_;
};

// Language libraries read with LoadStringW; the English table from data,
// since this test program carries no string table of its own.
class LibraryOrEnglish : public IResourceStrings {
public:
    // Answers as LoadStringW does: at most capacity - 1 characters, a terminator after them, and
    // the length without it. "Exit" with a capacity of 4 gives "Exi" and 3. An unknown identifier
    // or no room gives 0. Library 0 stands for the program's own table.
    int LoadText(LibraryHandle library, uint32_t id, char16_t* buffer, int capacity) override {
        if (library != 0) return real_.LoadText(library, id, buffer, capacity);
        const auto english = FindEnglishString(id);
        if (!english || capacity <= 0) return 0;
        const int n = std::min(static_cast<int>(english->size()), capacity - 1);
        std::copy_n(english->data(), n, buffer);
        buffer[n] = u'\0';
        return n;
    }
    // A missing built-in text is an error here, whereas LoadText reports it by returning 0.
    Text BuiltInString(uint32_t id) override {
        if (const auto english = FindEnglishString(id)) return Text(*english);
        throw AppError(kErrResourceNotFound, u"Resource with identifier '" + ToDecimal(id) + u"' not found");
    }

private:
    Win32ResourceStrings real_;
};

// Only for identifiers that are in the English table; the result of the search is not checked.
Text English(int32_t id) { return Text(*FindEnglishString(static_cast<uint32_t>(id))); }

// Returns at most 511 characters; the access key's marker is still in the text.
std::wstring TextOf(HWND h) {
    wchar_t buffer[512] = {};
    GetWindowTextW(h, buffer, 512);
    return buffer;
}
// A caption as it reads, without its access key's marker.
std::wstring Shown(HWND h) {
    const std::wstring text = TextOf(h);
    const Text shown = WithoutAccessKey(Text(text.begin(), text.end()));
    return std::wstring(shown.begin(), shown.end());
}
std::string Utf8(const std::wstring& w) {
    // The first call measures and the second fills. The length is passed explicitly, so no
    // terminator is counted or written, and an empty text gives 0 and an empty result.
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.c_str(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.c_str(), static_cast<int>(w.size()), out.data(), n, nullptr, nullptr);
    return out;
}
// Both character types are 16 bits wide on Windows, so the units are copied one for one.
std::wstring W(const Text& t) { return std::wstring(t.begin(), t.end()); }

// A control that was never given a font answers WM_GETFONT with null; the structure then stays all
// zero.
LOGFONTW FontOf(HWND h) {
    LOGFONTW lf{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0)), sizeof lf, &lf);
    return lf;
}

class AboutWindowTest : public ::testing::Test {
protected:
    // The folder is emptied first because an interrupted run may have left libraries in it, and
    // they would turn up in the language menu. files_ and languages_ are made here and not as
    // plain members because the folder is known only now.
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::filesystem::path(temp) / L"ferrowind-about-test";
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        files_ = std::make_unique<ScratchProgramFiles>(FromWide(folder_.wstring()));
        languages_ = std::make_unique<Languages>(state_, platform_, *files_, boxes_);
    }
    // The order matters. The windows go first, the About window before the main window that owns
    // it, then the messages still queued are handled. The language library is freed next, since
    // Windows won't delete a DLL that is loaded, and the folder goes last.
    void TearDown() override {
        about_.reset();
        main_.reset();
        Pump();
        for (LibraryHandle h : {state_.languageLibrary})
            if (h) platform_.FreeLibrary(h);
        // The overload with an error code doesn't throw, so a file still in use can't turn the
        // teardown into a failure.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    static Text FromWide(const std::wstring& w) { return Text(w.begin(), w.end()); }

    // Releases the loaded library so that its file can go, then removes
    // every file of the folder.
    void EmptyFolder() {
        if (state_.languageLibrary) platform_.FreeLibrary(state_.languageLibrary);
        // Set to 0 so that TearDown doesn't free the same library a second time.
        state_.languageLibrary = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) std::filesystem::remove(entry.path());
    }
    // Copies bin/Ferrowind_<code>.dll of the build beside the "program".
    void Ship(const std::vector<std::wstring>& codes) {
        // The source path is relative, so the tests have to be started from the directory that
        // contains bin.
        for (const auto& code : codes)
            std::filesystem::copy_file(L"bin\\Ferrowind_" + code + L".dll",
                                       folder_ / (L"Ferrowind_" + code + L".dll"),
                                       std::filesystem::copy_options::overwrite_existing);
    }

    // Creates the main window and enters it in windows_, the list of windows a language switch
    // re-captions. The languages are initialised before the first ApplyLanguage.
    void MakeMain() {
        // These tests never start a session, so a request for the start-up values throws and shows
        // itself at once. languageId is a function because the window has to see the language of
        // the moment, not the one at creation.
        main_ = std::make_unique<MainWindow>(GetModuleHandleW(nullptr), MainWindow::Services{
            .strings = strings_,
            .boxes = boxes_,
            .files = *files_,
            .codePage = codePage_,
            .fileDialog = dialog_,
            .lists = lists_,
            .grid = grid_,
            .runLog = runLog_,
            .pacer = runLog_.Pacing(),
            .clock = clock_,
            .process = process_,
            .startupValues = []() -> const StartupValues& { throw std::runtime_error("no session here"); },
            .exit = {},
            .languageId = [this] { return state_.languageId; },
        });
        ASSERT_TRUE(main_->Create());
        windows_.Open(*main_);
        languages_->InitializeLanguages();
        main_->ApplyLanguage();
    }
    // Works without a main window too, in which case the About window has no owner. Load enters
    // the window in windows_ itself, so nothing has to be registered here. The libraries must be
    // in the folder beforehand, as the menu is built at this point.
    void LoadAbout() {
        about_ = std::make_unique<AboutWindow>(GetModuleHandleW(nullptr), AboutWindow::Services{
            .strings = strings_,
            .boxes = boxes_,
            .language = state_,
            .languages = *languages_,
            .windows = windows_,
        });
        ASSERT_TRUE(about_->Load(main_ ? main_->Hwnd() : nullptr));
    }

    struct Item {
        std::wstring caption;
        Text tag;
    };
    // An item's position links three things: its caption, its tag in LanguageTags() and its
    // command, which is kFirstLanguageCommand plus the position. If there are fewer tags than
    // items, at() throws.
    std::vector<Item> MenuItems() const {
        std::vector<Item> items;
        HMENU menu = about_->LanguageMenu();
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            wchar_t buffer[256] = {};
            GetMenuStringW(menu, static_cast<UINT>(i), buffer, 256, MF_BYPOSITION);
            EXPECT_EQ(GetMenuItemID(menu, i), static_cast<UINT>(AboutWindow::kFirstLanguageCommand + i));
            items.push_back({buffer, about_->LanguageTags().at(static_cast<size_t>(i))});
        }
        return items;
    }
    // Clicks the language menu's item whose tag names this language.
    void Choose(int32_t languageId) {
        const auto& tags = about_->LanguageTags();
        for (size_t i = 0; i < tags.size(); ++i)
            if (LanguageIdFromTag(tags[i]) == languageId) {
                SendMessageW(about_->Hwnd(), WM_COMMAND, AboutWindow::kFirstLanguageCommand + static_cast<int>(i), 0);
                return;
            }
        ADD_FAILURE() << "no menu item for " << languageId;
    }
    // The ListView belongs to this process, so it can write into the local buffer directly.
    std::wstring GridHeader(int column) const {
        wchar_t buffer[128] = {};
        LVCOLUMNW col{};
        col.mask = LVCF_TEXT;
        col.pszText = buffer;
        col.cchTextMax = 128;
        ListView_GetColumn(main_->ControlAt(mainwin::gridSubscribers), column, &col);
        return buffer;
    }
    std::wstring MainMenuText(int position) const {
        wchar_t buffer[128] = {};
        GetMenuStringW(GetMenu(main_->Hwnd()), static_cast<UINT>(position), buffer, 128, MF_BYPOSITION);
        return buffer;
    }

    // Declared first so that COM is set up before the other members and shut down after them. The
    // order of the rest counts too: strings_ is built from resources_, boxes_ and state_, grid_
    // from collation_ and strings_, and runLog_ from the four members before it.
    ComApartment apartment_;  // the names for screen readers are a COM service
    FakeFileDialog dialog_;   // never shown
    std::filesystem::path folder_;
    LanguageState state_;
    Win32LanguageServices platform_;
    FakeMessageBoxes boxes_;
    LibraryOrEnglish resources_;
    StringTable strings_{resources_, boxes_, state_.languageLibrary};
    Win32Collation collation_;
    SubscriberGrid grid_{collation_, strings_};
    std::unique_ptr<ScratchProgramFiles> files_;
    OpenWindows windows_;
    std::unique_ptr<Languages> languages_;
    Win32CodePage codePage_;
    SelectionLists lists_;
    FakeFiles logFiles_;
    FakeMessagePump logPump_;
    FakeClock clock_;
    RunLog runLog_{logFiles_, logPump_, clock_, codePage_};
    FakeProcessControl process_;
    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<AboutWindow> about_;
};

// With no library, or with the Japanese one alone, the menu has a single item saying that no
// languages are loaded. From two libraries on it lists each one under the name the platform gives
// that language.
TEST_F(AboutWindowTest, LanguageMenuWithNoneOneAndTwoLibraries) {
    const struct {
        std::vector<std::wstring> shipped;
        std::set<int32_t> listed;  // empty: the single "no languages loaded" item
    } cases[] = {
        {{}, {}},
        {{L"JPN"}, {}},
        {{L"DEU", L"FRA"}, {1031, 1036}},
        {{L"DEU", L"FRA", L"ESN", L"JPN"}, {1031, 1036, 3082, 1041}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shipped.size());
        Ship(c.shipped);
        LoadAbout();
        const std::vector<Item> items = MenuItems();
        if (c.listed.empty()) {
            ASSERT_EQ(items.size(), 1u);
            EXPECT_EQ(items[0].caption, W(English(IDS_NO_LANGUAGES)));
            // This tag is bare, while the tag of a library's item has a leading space, as in "
            // 1031".
            EXPECT_EQ(items[0].tag, u"1033");
        } else {
            std::set<int32_t> listed;
            for (const Item& item : items) {
                const int32_t id = LanguageIdFromTag(item.tag);
                listed.insert(id);
                EXPECT_EQ(item.tag, u" " + ToDecimal(id));
                EXPECT_EQ(item.caption, W(platform_.LanguageName(id)));  // the platform's own name
                EXPECT_FALSE(item.caption.empty());
            }
            // The set ignores the menu's order but would also hide duplicates; comparing the sizes
            // catches those.
            EXPECT_EQ(listed, c.listed);
            EXPECT_EQ(items.size(), c.listed.size());
        }
        // Kept only as a value to look up after the window is gone; it is not dereferenced.
        const AboutWindow* unloaded = about_.get();
        about_.reset();
        EXPECT_FALSE(windows_.IsOpen(unloaded));  // unloaded with the window
        // Each case has to start from an empty folder, or its list would include the libraries of
        // the case before.
        EmptyFolder();
    }
    EXPECT_TRUE(boxes_.shown.empty());
}

// One choice in the About window's menu has to reach the main window's controls, menu bar and grid
// headers as well as the About window's own labels. The second choice starts from German, so it
// also covers giving up one loaded library for another.
TEST_F(AboutWindowTest, SwitchToGermanRecaptionsEveryOpenWindowAtOnce) {
    Ship({L"DEU", L"FRA", L"JPN"});
    MakeMain();
    LoadAbout();
    // Makes sure the start is English; otherwise the German texts below would prove no switch.
    ASSERT_EQ(Shown(main_->ControlAt(mainwin::cmdExit)), L"Exit");
    // The version is not a translated text. It begins with a space and must come through the
    // switch unchanged.
    EXPECT_EQ(TextOf(about_->ControlAt(aboutwin::lblVersion)), L" 3.0 Build 19");

    Choose(1031);

    EXPECT_EQ(state_.languageId, 1031);
    const struct {
        HWND control;
        const wchar_t* german;
    } texts[] = {
        {main_->ControlAt(mainwin::cmdExit), L"Beenden"},
        {main_->ControlAt(mainwin::frameSelectSubscribers), L"Teilnehmer auswählen"},
        {main_->ControlAt(mainwin::cmdAddToGrid), L"Teilnehmer zur Tabelle hinzufügen"},
        {main_->ControlAt(mainwin::lblTotalGridRows), L"Benutzer in Tabelle"},
        {about_->ControlAt(aboutwin::lblChangeLanguage), L"Sprache wechseln"},
        {about_->ControlAt(aboutwin::lblHalvardAddress3), L"Vereinigte Staaten von Amerika"},
        {about_->ControlAt(aboutwin::lblVersion), L" 3.0 Build 19"},  // not touched
    };
    for (const auto& t : texts) EXPECT_EQ(Shown(t.control), t.german);
    // Menu texts are compared with their markers, so the access key in each word is checked as
    // well.
    EXPECT_EQ(MainMenuText(0), L"Auftr&\u00E4ge");
    EXPECT_EQ(MainMenuText(1), L"&Hilfe");
    // The grid's headers, read back from the ListView itself.
    std::set<std::wstring> headers;
    // Collected in a set: the headers must be present, in whatever column they stand.
    for (int i = 0; i < 8; ++i) headers.insert(GridHeader(i));
    for (const wchar_t* h : {L"Anzeigename", L"Vorname", L"Nachname", L"Durchwahl"}) EXPECT_TRUE(headers.count(h)) << h;

    Choose(1036);
    EXPECT_EQ(Shown(main_->ControlAt(mainwin::cmdExit)), L"Quitter");
    EXPECT_EQ(Shown(about_->ControlAt(aboutwin::lblChangeLanguage)), L"Changer de langue");
    EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(AboutWindowTest, JapaneseGivesItsFaceAndCharacterSetAndBackAgain) {
    Ship({L"DEU", L"JPN"});
    MakeMain();
    LoadAbout();
    // The English font serves twice: its height must hold in Japanese too, and its face must come
    // back with German.
    const LOGFONTW english = FontOf(main_->ControlAt(mainwin::cmdExit));
    const std::wstring japaneseFace(reinterpret_cast<const wchar_t*>(FontForLanguage(1041).face.data()),
                                    FontForLanguage(1041).face.size());
    // Every control that shows text; pictures and the progress bar keep no font.
    auto showsText = [](layout::Kind kind) { return kind != layout::Kind::Picture && kind != layout::Kind::Progress; };
    // The controls of both windows are collected once, so the same ones are checked after each
    // switch.
    std::vector<HWND> controls;
    for (const auto& c : mainwin::kControls)
        if (showsText(c.kind)) controls.push_back(main_->ControlAt(c.id));
    for (const auto& c : aboutwin::kControls)
        if (showsText(c.kind)) controls.push_back(about_->ControlAt(c.id));

    Choose(1041);
    EXPECT_EQ(Shown(main_->ControlAt(mainwin::cmdExit)), L"終了(X)");
    for (HWND c : controls) {
        const LOGFONTW lf = FontOf(c);
        // 128 is SHIFTJIS_CHARSET; the 1 expected after the switch to German is DEFAULT_CHARSET.
        EXPECT_EQ(lf.lfCharSet, 128);
        EXPECT_EQ(std::wstring(lf.lfFaceName), japaneseFace);
        // Only the face and the character set change. With the same height the fixed layout still
        // holds.
        EXPECT_EQ(lf.lfHeight, english.lfHeight);
    }
    // The About window's styled labels keep their style in the new face.
    EXPECT_EQ(FontOf(about_->ControlAt(aboutwin::lblVersionTitle)).lfWeight, FW_BOLD);
    EXPECT_TRUE(FontOf(about_->ControlAt(aboutwin::lblChangeLanguage)).lfUnderline);

    Choose(1031);
    for (HWND c : controls) {
        const LOGFONTW lf = FontOf(c);
        EXPECT_EQ(lf.lfCharSet, 1);
        EXPECT_EQ(std::wstring(lf.lfFaceName), std::wstring(english.lfFaceName));  // the UI face again
    }
    // A second application of the same language makes no new fonts.
    const HFONT before = reinterpret_cast<HFONT>(SendMessageW(main_->ControlAt(mainwin::cmdExit), WM_GETFONT, 0, 0));
    main_->ApplyLanguage();
    // The handle itself is compared: a new font with the same properties would fail here.
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(main_->ControlAt(mainwin::cmdExit), WM_GETFONT, 0, 0)), before);
}

TEST_F(AboutWindowTest, OkHidesAndKeepsTheMenuTheTitleBarCloseUnloads) {
    Ship({L"DEU", L"FRA"});
    MakeMain();
    // Pressed as soon as the modal display runs: the window is hidden, kept,
    // and the main window usable again.
    LoadAbout();
    // ShowFromCommand runs a modal loop and returns only when the window is dismissed, so the
    // click has to be waiting in the queue before the call.
    PostMessageW(about_->Hwnd(), WM_COMMAND, MAKEWPARAM(AboutWindow::kFirstControlId + aboutwin::cmdOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(about_->ControlAt(aboutwin::cmdOK)));
    about_->ShowFromCommand(main_->Hwnd());
    EXPECT_TRUE(about_->IsLoaded());
    EXPECT_FALSE(IsWindowVisible(about_->Hwnd()));
    // A modal display disables its owner. If the main window were not enabled again, the user
    // could no longer reach it.
    EXPECT_TRUE(IsWindowEnabled(main_->Hwnd()));
    EXPECT_EQ(MenuItems().size(), 2u);

    // A library added meanwhile is not listed until the window is loaded again.
    Ship({L"ESN"});
    // The dialog manager turns Enter into this same IDOK command.
    PostMessageW(about_->Hwnd(), WM_COMMAND, IDOK, 0);  // Enter
    about_->ShowFromCommand(main_->Hwnd());
    // OK only hid the window, so the menu built by the first Load is still in use.
    EXPECT_EQ(MenuItems().size(), 2u);

    // Closing by the title bar unloads, unlike OK. The object itself stays and can be loaded
    // again, and that builds a new menu which includes Spanish.
    SendMessageW(about_->Hwnd(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(about_->IsLoaded());
    EXPECT_FALSE(windows_.IsOpen(about_.get()));
    EXPECT_TRUE(IsWindowEnabled(main_->Hwnd()));
    ASSERT_TRUE(about_->Load(main_->Hwnd()));
    EXPECT_EQ(MenuItems().size(), 3u);
    EXPECT_TRUE(windows_.IsOpen(about_.get()));
}

// Every caption the two windows show fits its control in every shipped
// language: a cut button or label hides what it does. The room is what the
// control's own drawing leaves; labels have one line. Where the host lacks
// the designed face and the substitute is too wide for an English caption
// (the texts are fixed), a translation may take as much as the English.
TEST_F(AboutWindowTest, EveryCaptionFitsItsControlInEveryLanguage) {
    Ship({L"DEU", L"FRA", L"ESN", L"JPN"});
    MakeMain();
    LoadAbout();
    struct Shown {
        HWND control;
        layout::Kind kind;
        const char* name;
        // The caption's width in English, measured before the first switch; until then it is 0.
        int englishNeed;
    };
    // Controls without a caption have nothing to measure and are left out.
    std::vector<Shown> shown;
    for (const auto& c : mainwin::kControls)
        if (c.captionId != layout::kNoCaption) shown.push_back({main_->ControlAt(c.id), c.kind, c.name, 0});
    for (const auto& c : aboutwin::kControls)
        if (c.captionId != layout::kNoCaption) shown.push_back({about_->ControlAt(c.id), c.kind, c.name, 0});
    // The help window's button when it has no viewer (its note wraps).
    HelpWindow help(GetModuleHandleW(nullptr), HelpWindow::Services{.strings = strings_,
                                                                    .boxes = boxes_,
                                                                    .files = *files_,
                                                                    .process = process_,
                                                                    .viewer = HelpWindow::Viewer::Never,
                                                                    .languageId = [this] { return state_.languageId; }});
    ASSERT_TRUE(help.Create(nullptr));
    // Without this entry in windows_ the window would keep its English captions, and the loop over
    // the languages would measure the same text each time.
    windows_.Open(help);
    shown.push_back({help.ControlAt(helpwin::cmdOpenInBrowser), layout::Kind::Button, "cmdOpenInBrowser", 0});
    // The Tasks menu's windows, hidden, following the language as they would while open.
    SelectionLists lists;
    FakeTaskScheduler scheduler;
    CommandLineWindow commandLine(GetModuleHandleW(nullptr),
                                  {.strings = strings_, .boxes = boxes_, .languageId = [this] { return state_.languageId; }});
    ASSERT_TRUE(commandLine.Create(nullptr, {.lists = &lists}));
    windows_.Open(commandLine);
    for (const auto& c : cmdlinewin::kControls)
        if (c.captionId != layout::kNoCaption) shown.push_back({commandLine.ControlAt(c.id), c.kind, c.name, 0});
    ScheduleWindow schedule(GetModuleHandleW(nullptr), {.strings = strings_,
                                                        .boxes = boxes_,
                                                        .scheduler = scheduler,
                                                        .languageId = [this] { return state_.languageId; }});
    ASSERT_TRUE(schedule.Create(nullptr, {.lists = &lists}));
    windows_.Open(schedule);
    for (const auto& c : schedwin::kControls)
        if (c.captionId != layout::kNoCaption) shown.push_back({schedule.ControlAt(c.id), c.kind, c.name, 0});
    // "Past runs...", over an empty records folder.
    FakeFiles recordFiles;
    // The double supplies the folder's path, and with no files behind it the list of runs is
    // empty; captions don't depend on it.
    FakeRunsFolder runsFolder;
    FakeRunIdentity identity;
    RunRecords records(recordFiles, runsFolder, identity);
    Win32Collation collation;
    PastRunsWindow pastRuns(GetModuleHandleW(nullptr), {.strings = strings_,
                                                        .boxes = boxes_,
                                                        .files = recordFiles,
                                                        .process = process_,
                                                        .records = records,
                                                        .collation = collation,
                                                        .languageId = [this] { return state_.languageId; }});
    ASSERT_TRUE(pastRuns.Create(nullptr));
    windows_.Open(pastRuns);
    // Text boxes are left out because their hint is a cue banner and not window text; it is
    // measured separately below.
    for (const auto& c : pastwin::kControls)
        if (c.captionId != layout::kNoCaption && c.kind != layout::Kind::TextBox)
            shown.push_back({pastRuns.ControlAt(c.id), c.kind, c.name, 0});

    struct Fit {
        int need, room;
    };
    // Compares the width the caption takes in the control's current font with the width left for
    // it. Both are in pixels, so the allowances for borders are scaled from 96 dpi: at 120 dpi the
    // 6 for a button becomes 8 and the 17 for a check box 21.
    auto measure = [](const Shown& s) {
        const std::wstring text = TextOf(s.control);
        RECT client{};
        GetClientRect(s.control, &client);
        HDC dc = GetDC(s.control);
        const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(s.control, WM_GETFONT, 0, 0)));
        const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
        int room = client.right;
        switch (s.kind) {
        case layout::Kind::Button: room -= MulDiv(6, dpi, 96); break;     // the 3D edges
        case layout::Kind::Option:
        case layout::Kind::CheckBox: room -= MulDiv(17, dpi, 96); break;  // the box and its gap
        case layout::Kind::Frame: room -= MulDiv(16, dpi, 96); break;     // the line's ends
        default: break;
        }
        RECT need{0, 0, 0, 0};
        // DT_CALCRECT measures without drawing. The access key's marker is interpreted here and so
        // adds no width.
        DrawTextW(dc, text.c_str(), -1, &need, DT_CALCRECT | DT_SINGLELINE);
        // The control's font must not stay selected when the device context is given back.
        SelectObject(dc, old);
        ReleaseDC(s.control, dc);
        return Fit{static_cast<int>(need.right), room};
    };

    // Texts that are not a control's own text: the filter box's cue banner
    // and the Show list's entries, each against the room its control leaves.
    struct Inner {
        std::wstring text;
        int room;
        const char* name;
    };
    // Read anew at each call, because the texts and possibly the text rectangle change with the
    // language.
    auto inner = [&] {
        std::vector<Inner> texts;
        HWND filter = main_->ControlAt(mainwin::txtFilter);
        wchar_t cue[256] = {};
        SendMessageW(filter, EM_GETCUEBANNER, reinterpret_cast<WPARAM>(cue), 256);
        RECT r{};
        // The rectangle the edit control keeps for text, inside its borders, which is narrower
        // than the client area.
        SendMessageW(filter, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
        texts.push_back({cue, static_cast<int>(r.right - r.left), "txtFilter's cue banner"});
        HWND pastFilter = pastRuns.ControlAt(pastwin::txtFilter);
        wchar_t pastCue[256] = {};
        SendMessageW(pastFilter, EM_GETCUEBANNER, reinterpret_cast<WPARAM>(pastCue), 256);
        RECT pr{};
        SendMessageW(pastFilter, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&pr));
        texts.push_back({pastCue, static_cast<int>(pr.right - pr.left), "Past runs' txtFilter cue banner"});
        HWND show = main_->ControlAt(mainwin::comShow);
        COMBOBOXINFO info{};
        // GetComboBoxInfo fails unless the size is filled in. rcItem is the field showing the
        // chosen entry, without the drop-down button.
        info.cbSize = sizeof info;
        GetComboBoxInfo(show, &info);
        const int n = static_cast<int>(SendMessageW(show, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            wchar_t entry[256] = {};
            SendMessageW(show, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(entry));
            texts.push_back({entry, static_cast<int>(info.rcItem.right - info.rcItem.left), "comShow's entry"});
        }
        return texts;
    };
    // Takes the control whose font is used. Both callers pass the main window's filter box, so its
    // font stands for the other inner texts as well.
    auto innerNeed = [&](HWND control, const std::wstring& text) {
        HDC dc = GetDC(control);
        const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
        RECT need{0, 0, 0, 0};
        DrawTextW(dc, text.c_str(), -1, &need, DT_CALCRECT | DT_SINGLELINE);
        SelectObject(dc, old);
        ReleaseDC(control, dc);
        return static_cast<int>(need.right);
    };
    HWND filterBox = main_->ControlAt(mainwin::txtFilter);
    // An exact count, because a cue banner or an entry missing from the list would otherwise pass
    // without being measured.
    ASSERT_EQ(inner().size(), 5u);  // the two cue banners and three entries
    // These texts get no allowance for a wide substitute font: they must fit in English as in
    // every other language.
    for (const Inner& t : inner()) EXPECT_LE(innerNeed(filterBox, t.text), t.room) << t.name << " in English";

    // This has to happen before the first Choose, while the captions are still English.
    for (Shown& s : shown) s.englishNeed = measure(s).need;
    for (const int32_t language : {1031, 1036, 3082, 1041}) {
        Choose(language);
        ASSERT_EQ(state_.languageId, language);
        for (const Shown& s : shown) {
            const Fit fit = measure(s);
            // If a control has 80 px and its English caption needs 90, a translation may take 90;
            // if the English fits, the control's own room is the limit.
            EXPECT_LE(fit.need, std::max(fit.room, s.englishNeed))
                << language << " " << s.name << " \"" << Utf8(TextOf(s.control)) << "\" has " << fit.room
                << " px (English needs " << s.englishNeed << ")";
        }
        for (const Inner& t : inner()) {
            const int need = innerNeed(filterBox, t.text);
            EXPECT_LE(need, t.room) << language << " " << t.name << " \"" << Utf8(t.text) << "\"";
        }
    }
    // windows_ outlives these local windows, so they are taken out before they are destroyed;
    // otherwise it would keep entries for windows that no longer exist.
    windows_.Close(pastRuns);
    windows_.Close(schedule);
    windows_.Close(commandLine);
    windows_.Close(help);
}

// What a screen reader reads for a control: its accessible object's name,
// or nullopt where the system gives none.
std::optional<std::wstring> AccessibleNameOf(HWND control) {
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void**>(&object))) ||
        !object)
        return std::nullopt;
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    // Asks for the name of the object itself and not of one of its children.
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    const HRESULT hr = object->get_accName(self, &name);
    // Released before the result is looked at, so no path out of the function leaks the object.
    object->Release();
    // A call may succeed and still give no name, so the string is checked as well as the result.
    if (FAILED(hr) || !name) return std::nullopt;
    // A BSTR carries its length, so the text is copied by that and not up to the first null.
    std::wstring text(name, SysStringLen(name));
    SysFreeString(name);
    return text;
}

// The keyboard's walk and the screen readers' names of all three windows in
// every shipped language, on the real controls: Tab visits each control
// that can take the focus in the table's tab order (of the option group
// only the one on), and each input control carries its name in the
// current language. Where the system's annotation service is missing the
// name the window applied is checked instead of the one read back.
TEST_F(AboutWindowTest, EveryWindowTabsInOrderAndNamesItsInputsInEveryLanguage) {
    Ship({L"DEU", L"FRA", L"ESN", L"JPN"});
    MakeMain();
    LoadAbout();
    HelpWindow help(GetModuleHandleW(nullptr), HelpWindow::Services{.strings = strings_,
                                                                    .boxes = boxes_,
                                                                    .files = *files_,
                                                                    .process = process_,
                                                                    .viewer = HelpWindow::Viewer::Never,
                                                                    .languageId = [this] { return state_.languageId; }});
    ASSERT_TRUE(help.Create(nullptr));
    windows_.Open(help);
    // "Past runs...", with one run listed so that its buttons take the focus.
    FakeFiles recordFiles;
    FakeRunsFolder runsFolder;
    FakeRunIdentity identity;
    // One finished run in the fake folder. The file's name repeats the run's id, and it is put
    // there before the window is created so that the window has a run to list.
    RunHeader run;
    run.id = u"20261218-020000";
    run.start = {.year = 2026, .month = 12, .day = 18, .hour = 2};
    run.state = RunState::Finished;
    run.logOffset = 0;
    recordFiles.files[runsFolder.path + u"\\20261218-020000.json"] = HeaderJson(run);
    RunRecords records(recordFiles, runsFolder, identity);
    Win32Collation collation;
    PastRunsWindow pastRuns(GetModuleHandleW(nullptr), {.strings = strings_,
                                                        .boxes = boxes_,
                                                        .files = recordFiles,
                                                        .process = process_,
                                                        .records = records,
                                                        .collation = collation,
                                                        .languageId = [this] { return state_.languageId; }});
    ASSERT_TRUE(pastRuns.Create(nullptr));
    windows_.Open(pastRuns);
    // Only visible controls are visited by Tab, and a control counts as visible only if its window
    // is. SW_SHOWNA shows the windows without moving the activation between them.
    for (HWND w : {main_->Hwnd(), about_->Hwnd(), help.Hwnd(), pastRuns.Hwnd()}) ShowWindow(w, SW_SHOWNA);

    // The four windows have control tables of different types; this common form lets one loop
    // check them all.
    struct Row {
        int index;
        const char* name;
        layout::Kind kind;
        uint32_t flags;
        int tab;
        int nameId;
    };
    auto rowsOf = [](const auto& table) {
        std::vector<Row> rows;
        for (const auto& c : table) rows.push_back({static_cast<int>(c.id), c.name, c.kind, c.flags, c.tab, c.nameId});
        // The sort is stable, so controls with an equal tab value stay in the table's order.
        std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.tab < b.tab; });
        return rows;
    };
    const struct {
        const char* name;
        WindowBase* window;
        std::vector<Row> rows;
    } checked[] = {{"main", main_.get(), rowsOf(mainwin::kControls)},
                   {"about", about_.get(), rowsOf(aboutwin::kControls)},
                   {"help", &help, rowsOf(helpwin::kFallbackControls)},
                   {"past runs", &pastRuns, rowsOf(pastwin::kControls)}};

    bool namesReadBack = false;
    // 0 stands for English as it is at the start, before any choice has been made.
    for (const int32_t language : {0, 1031, 1036, 3082, 1041}) {
        if (language != 0) Choose(language);
        for (const auto& w : checked) {
            SCOPED_TRACE(::testing::Message() << language << " " << w.name);
            std::vector<HWND> expected;
            // What is expected comes from the table, reduced by the state of the real controls:
            // hidden and disabled ones are passed over, and of a group of options only the checked
            // one takes the focus.
            for (const Row& r : w.rows) {
                const HWND h = w.window->ControlAt(r.index);
                if (!layout::TakesFocus(r.kind) || !IsWindowVisible(h) || !IsWindowEnabled(h)) continue;
                if (r.kind == layout::Kind::Option && SendMessageW(h, BM_GETCHECK, 0, 0) != BST_CHECKED) continue;
                expected.push_back(h);
            }
            ASSERT_FALSE(expected.empty());
            // Starting on the first control, n steps give n + 1 entries. With A, B and C the walk
            // must be A, B, C, A, so a control left out, out of order or visited twice shows up.
            std::vector<HWND> walked{expected.front()};
            for (size_t i = 0; i < expected.size(); ++i)
                walked.push_back(GetNextDlgTabItem(w.window->Hwnd(), walked.back(), FALSE));
            expected.push_back(expected.front());  // and round again
            EXPECT_EQ(walked, expected);

            for (const Row& r : w.rows) {
                if (r.nameId == layout::kNoName) continue;
                SCOPED_TRACE(r.name);
                // The table names the text and the string table gives it in the current language.
                // The marker is taken out, since it would otherwise be part of the spoken name.
                const Text name = WithoutAccessKey(strings_.Load(r.nameId));
                const WindowBase::AppliedName* applied = w.window->NameOf(r.index);
                ASSERT_NE(applied, nullptr);
                EXPECT_EQ(applied->text, name);
                // taken tells whether the system accepted the name. Without that only the applied
                // text above can be checked, and the report says which way the test went.
                if (!applied->taken) continue;
                EXPECT_EQ(AccessibleNameOf(w.window->ControlAt(r.index)), W(name));
                namesReadBack = true;
            }
        }
    }
    ::testing::Test::RecordProperty("namesReadBack", namesReadBack ? "yes" : "no: no annotation service");
    // Both windows are local, so they leave windows_ before they are destroyed at the end of the
    // test.
    windows_.Close(pastRuns);
    windows_.Close(help);
    EXPECT_TRUE(boxes_.shown.empty());
}

// A high-contrast theme's colours reach the About window: the link draws
// in the theme's link colour on its window colour (with a focus rectangle
// when focused), the labels in its text colour. The colours are set for the
// test and put back.
TEST_F(AboutWindowTest, TheLinkAndTheLabelsTakeTheThemesColours) {
    // No main window is needed here: the drawing is asked for directly, into a bitmap in memory.
    LoadAbout();
    const INT elements[] = {COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_HOTLIGHT};
    COLORREF saved[3];
    // System colours hold for the whole session, so the old ones are kept to be restored at the
    // end. The checks after the change are all EXPECTs, so a failed one doesn't skip that.
    for (int i = 0; i < 3; ++i) saved[i] = GetSysColor(elements[i]);
    // Black for the window, white for its text and yellow for the link. They are far enough apart
    // that a pixel's colour tells what drew it.
    const COLORREF contrast[] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 255, 0)};
    ASSERT_TRUE(SetSysColors(3, elements, contrast));

    const HWND link = about_->ControlAt(aboutwin::lblChangeLanguage);
    RECT r{};
    GetClientRect(link, &r);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made to match the screen and not dc: a new memory context holds a monochrome bitmap, and one
    // made to match it would lose the colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, r.right, r.bottom);
    ReleaseDC(nullptr, screen);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    // Filled in as the system does for an owner-drawn button that has the focus. The message goes
    // to the parent window, which does the drawing.
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(link));
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = ODS_FOCUS;
    item.hwndItem = link;
    item.hDC = dc;
    item.rcItem = r;
    EXPECT_TRUE(SendMessageW(about_->Hwnd(), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item)));
    // Counts the pixels of each colour. Where exactly the text falls depends on the font, so only
    // the presence of a colour is checked.
    std::map<COLORREF, int> pixels;
    for (int y = 0; y < r.bottom; ++y)
        for (int x = 0; x < r.right; ++x) ++pixels[GetPixel(dc, x, y)];
    EXPECT_GT(pixels[contrast[2]], 0) << "no text in the link colour";
    // More than half of the area must be background, which rules out a link drawn on some other
    // colour.
    EXPECT_GT(pixels[contrast[0]], r.right * r.bottom / 2) << "not on the window colour";
    // The link's text is yellow and its background black, so white can only come from the focus
    // rectangle, which inverts the black beneath it.
    EXPECT_GT(pixels[RGB(255, 255, 255)], 0) << "no focus rectangle";

    // A label: the theme's text on the theme's window colour.
    const HBRUSH brush = reinterpret_cast<HBRUSH>(SendMessageW(
        about_->Hwnd(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
        reinterpret_cast<LPARAM>(about_->ControlAt(aboutwin::lblCopyright))));
    // GetSysColorBrush returns a brush shared by the system, so the handles can be compared and
    // the brush must not be deleted.
    EXPECT_EQ(brush, GetSysColorBrush(COLOR_WINDOW));
    // The handler also sets the colours on the context it is given, and the label is drawn with
    // them.
    EXPECT_EQ(GetTextColor(dc), contrast[1]);
    EXPECT_EQ(GetBkColor(dc), contrast[0]);

    // A bitmap can't be deleted while it is selected, so the old one goes back in first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    SetSysColors(3, elements, saved);
}

}  // namespace
}  // namespace fw::ui
