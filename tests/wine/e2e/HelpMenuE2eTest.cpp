// The Help menu's commands as a user reaches them: the About window's
// language menu re-captioning the main window while its data stays, the
// update check against a local web server, and the help window.
// winsock2.h before the windows.h of the others.
#include "common/LocalHttpServer.h"

#include <cstring>
#include <map>
#include <set>

#include "DriverSession.h"

namespace fw::testing {
namespace {

constexpr char kDirectory[] = R"({
  "registry": {"version": "0x00040000", "connector": "QlZellExchange.QlZellExchange.1",
               "integration1": "PBX Integration", "integration2": "SIP Integration"},
  "server": {"state": 32, "homeServerId": 1001},
  "classesOfService": [{"alias": "cos-staff", "displayName": "Staff"}],
  "distributionLists": [{"alias": "sales", "displayName": "Sales Team", "members": ["jsmith"]}],
  "subscribers": [
    {"alias": "jsmith", "cos": "cos-staff", "extension": "4101", "firstName": "John", "lastName": "Smith"},
    {"alias": "adoe", "cos": "cos-staff", "extension": "4102"}
  ]
})";

// The lists' captions in English and German.
constexpr const char* kLists[][2] = {
    {"All Subscribers in this Class of Service:", "Alle Teilnehmer dieser Dienstklasse:"},
    {"All Subscribers in this Public Distribution List:", "Alle Teilnehmer dieser öffentlichen Verteilerliste:"},
    {"All Subscribers Associated with this Switch:", "Alle Teilnehmer dieser Telefonanlage:"},
};

using HelpMenuE2e = DriverSession;

std::multiset<std::string> ControlTexts(const json& texts) {
    std::multiset<std::string> shown;
    for (const auto& c : texts["controls"]) shown.insert(c.value("text", ""));
    return shown;
}

TEST_F(HelpMenuE2e, GermanFromTheAboutWindowRecaptionsTheMainWindowAndKeepsItsData) {
    ASSERT_NO_FATAL_FAILURE(StartAndAttach(kDirectory));
    Steps({"press \"All Subscribers\"", "press \"Add Subscribers To Grid\"", "untick adoe"});
    const json gridBefore = Step("grid");
    std::vector<json> listsBefore;
    for (const auto& list : kLists) listsBefore.push_back(Step(std::string("field \"") + list[0] + "\"")["control"]);
    const std::multiset<std::string> english = ControlTexts(Step("texts"));

    const json about = Step("menu Help About");
    EXPECT_EQ(about.value("waiting", ""), "opened \"Ferrowind\"");
    Step("window Ferrowind");
    const json opened = Step("press \"Change Language\"");
    EXPECT_EQ(opened.value("waiting", ""), "opened a popup menu");
    // Only the entries shown are offered; a wrong one leaves the menu open.
    const json wrong = driver_.Do(std::string("popup Klingon"));
    EXPECT_FALSE(wrong.value("ok", true));
    EXPECT_NE(wrong.value("error", "").find("the popup menu has no \"Klingon\""), std::string::npos) << wrong.dump();
    ASSERT_TRUE(Step("popup German").value("finished", false));
    EXPECT_EQ(drive::PopupMenuOf(program_->Id()), nullptr);
    EXPECT_EQ(ControlTexts(Step("texts")).count("Sprache wechseln"), 1u) << "the About window itself";
    Step("close");

    // Every caption of the main window in German, none left in English.
    Step("main");
    const std::multiset<std::string> german = ControlTexts(Step("texts"));
    const std::map<int32_t, std::string> captions = {
        {IDS_ADD_TO_GRID, "Teilnehmer zur Tabelle hinzufügen"},
        {IDS_ALL_SUBSCRIBERS, "Alle Teilnehmer"},
        {IDS_BY_SWITCH, "Alle Teilnehmer dieser Telefonanlage:"},
        {IDS_BY_COS, "Alle Teilnehmer dieser Dienstklasse:"},
        {IDS_BY_DISTRIBUTION_LIST, "Alle Teilnehmer dieser öffentlichen Verteilerliste:"},
        {IDS_BY_CSV_FILE, "Alle Teilnehmer mit Alias in dieser CSV-Datei:"},
        {IDS_CLEAR_GRID, "Tabelle leeren"},
        {IDS_EXIT, "Beenden"},
        {IDS_FORCE_MWI_OFF, "MWI beim Abmelden ausschalten."},
        {IDS_LOG_OUT, "Abmelden"},
        {IDS_RESYNC, "Resynchronisieren"},
        {IDS_USERS_IN_GRID, "Benutzer in Tabelle"},
    };
    for (const auto& [id, text] : captions) {
        SCOPED_TRACE(EnglishText(id));
        EXPECT_EQ(english.count(EnglishText(id)), 1u);
        EXPECT_EQ(german.count(EnglishText(id)), 0u);
        EXPECT_EQ(german.count(text), 1u);
    }
    EXPECT_EQ(german.size(), english.size());

    // The headers change; the rows, their ticks, the lists and the count stay.
    const json gridAfter = Step("grid");
    EXPECT_EQ(gridBefore["columns"], (json::array({"", EnglishText(IDS_ALIAS), EnglishText(IDS_COL_DISPLAY_NAME),
                                                   EnglishText(IDS_COL_FIRST_NAME), EnglishText(IDS_COL_LAST_NAME),
                                                   EnglishText(IDS_COL_EXTENSION), EnglishText(IDS_COL_HOME_SERVER),
                                                   EnglishText(IDS_COL_COS), EnglishText(IDS_COL_RESULT)})));
    EXPECT_EQ(gridAfter["columns"], (json::array({"", "Alias", "Anzeigename", "Vorname", "Nachname", "Durchwahl",
                                                  "Heimatserver", "Dienstklasse", "Ergebnis"})));
    EXPECT_EQ(gridAfter["rows"], gridBefore["rows"]);
    EXPECT_EQ(gridAfter["count"], 2);
    for (size_t i = 0; i < std::size(kLists); ++i)
        EXPECT_EQ(Step(std::string("field \"") + kLists[i][1] + "\"")["control"], listsBefore[i]);
    EXPECT_EQ(Field("Benutzer in Tabelle"), "2");
    const json menus = Step("menus");
    // The Tasks menu comes before Help.
    EXPECT_EQ(menus["items"][0].value("path", ""), "Aufträge") << menus.dump();
    EXPECT_EQ(menus["items"][5].value("path", ""), "Hilfe") << menus.dump();  // after the Tasks menu's four items
}

// Each shipped library from the About window's menu, one after another: the
// About window stays modal and shows the version, and every choice
// re-captions both open windows at once.
struct ShippedLanguage {
    const char* item;    // the menu item: the platform's name of the language
    const char* exit;    // the main window's Exit button
    const char* change;  // the About window's Change Language link
};
constexpr ShippedLanguage kShipped[] = {
    {"German", "Beenden", "Sprache wechseln"},
    {"French", "Quitter", "Changer de langue"},
    {"Spanish", "Salir", "Cambiar idioma"},
    // Japanese captions show their key after the text, as "(X)".
    {"Japanese", "\u7D42\u4E86(X)", "\u8A00\u8A9E\u306E\u5909\u66F4(C)"},
};

TEST_F(HelpMenuE2e, EveryShippedLanguageFromTheAboutWindowRecaptionsBothWindows) {
    ASSERT_NO_FATAL_FAILURE(StartAndAttach(kDirectory));
    // No library for the user's own language here: the program starts in English.
    EXPECT_EQ(ControlTexts(Step("texts")).count(EnglishText(IDS_EXIT)), 1u);
    HWND main = program_->WaitForWindow(L"FerrowindMain", 10000);
    ASSERT_NE(main, nullptr);

    EXPECT_EQ(Step("menu Help About").value("waiting", ""), "opened \"Ferrowind\"");
    EXPECT_FALSE(IsWindowEnabled(main)) << "the About window is not modal";
    Step("window Ferrowind");
    const std::multiset<std::string> about = ControlTexts(Step("texts"));
    EXPECT_EQ(about.count(" 3.0 Build 19"), 1u);
    std::string change = EnglishText(IDS_CHANGE_LANGUAGE);
    std::string exit = EnglishText(IDS_EXIT);
    EXPECT_EQ(about.count(change), 1u);

    for (const ShippedLanguage& language : kShipped) {
        SCOPED_TRACE(language.item);
        Step("press \"" + change + "\"");
        ASSERT_TRUE(Step(std::string("popup ") + language.item).value("finished", false));
        const std::multiset<std::string> aboutNow = ControlTexts(Step("texts"));
        EXPECT_EQ(aboutNow.count(language.change), 1u);
        EXPECT_EQ(aboutNow.count(change), 0u);
        Step("main");
        const std::multiset<std::string> mainNow = ControlTexts(Step("texts"));
        EXPECT_EQ(mainNow.count(language.exit), 1u);
        EXPECT_EQ(mainNow.count(exit), 0u);
        EXPECT_FALSE(IsWindowEnabled(main));
        Step("window Ferrowind");
        change = language.change;
        exit = language.exit;
    }

    Step("close");
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(main) != FALSE; }, 5000));
    EXPECT_EQ(program_->WaitForMessageBox(0), nullptr);
}

// The program asks for its version page through the system's proxy setting
// (Wine takes it from http_proxy), so the local server receives the request
// for the real host without any hook in the program.
class ProxyForTheProgram {
public:
    explicit ProxyForTheProgram(int port) {
        SetEnvironmentVariableW(L"http_proxy", (L"http://127.0.0.1:" + std::to_wstring(port) + L"/").c_str());
    }
    ~ProxyForTheProgram() { SetEnvironmentVariableW(L"http_proxy", nullptr); }
    ProxyForTheProgram(const ProxyForTheProgram&) = delete;
    ProxyForTheProgram& operator=(const ProxyForTheProgram&) = delete;
};

constexpr char kVersionPage[] = "http://tools.halvard-mervane.example/APP_ferrowind_30.htm";

// Wine's web browser while it lives: a script that writes the address it is
// asked to open into a file beside itself.
class RecordingBrowser {
public:
    RecordingBrowser() {
        DeleteFileW(Opened().c_str());
        // Wine starts it as a Linux program, by its Linux path.
        const std::wstring unixPath(BROWSER_RECORDER, BROWSER_RECORDER + std::strlen(BROWSER_RECORDER));
        RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"Browsers", REG_SZ, unixPath.c_str(),
                        static_cast<DWORD>((unixPath.size() + 1) * sizeof(wchar_t)));
    }
    ~RecordingBrowser() { RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, L"Browsers"); }
    RecordingBrowser(const RecordingBrowser&) = delete;
    RecordingBrowser& operator=(const RecordingBrowser&) = delete;

    // The addresses opened so far, one a line.
    static std::string OpenedAddresses() {
        std::ifstream in(std::filesystem::path(Opened()), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    static constexpr wchar_t kKey[] = L"Software\\Wine\\WineBrowser";
    static std::wstring Opened() { return test_support::WinePath(std::string(BROWSER_RECORDER) + ".opened"); }
};

std::string VersionPage(const std::string& version) {
    return "<html><body><table><tr><td>Version</td><td><font face=\"Arial, Helvetica\">" + version +
           "</font></td></tr></table></body></html>";
}

TEST_F(HelpMenuE2e, UpdateCheckReportsEachOutcomeOfTheVersionPage) {
    std::string published;
    auto server = std::make_unique<LocalHttpServer>(
        [&](const std::string&) { return LocalHttpServer::Response{VersionPage(published)}; });
    {
        const ProxyForTheProgram proxy(server->Port());
        ASSERT_NO_FATAL_FAILURE(StartAndAttach(kDirectory));
    }
    struct Case {
        const char* name;
        const char* published;  // null: the server is gone
        const char* button;
        const char* caption;
        const char* text;
        const char* opened;  // what the browser was asked to open by then
    };
    constexpr char kNewer[] =
        "An updated version of this tool is available on tools.halvard-mervane.example.  Click OK to open the "
        "application home page now";
    const std::string once = std::string(kVersionPage) + "\n";
    const Case cases[] = {
        {"the same version", "3.0.19", "OK", "Ferrowind",
         "You have the most up to date version of this tool installed", ""},
        {"a newer version, answered Cancel", "3.1.0", "Cancel", "Updated version is available", kNewer, ""},
        {"a newer version, answered OK", "3.1.0", "OK", "Updated version is available", kNewer, once.c_str()},
        {"no server", nullptr, "OK", "Ferrowind",
         "Unable to contact application home page to check for version.  You can access the home page and check "
         "for updated versions of all Halvard Mervane tools by going to tools.halvard-mervane.example",
         once.c_str()},
    };
    const RecordingBrowser browser;
    std::vector<std::string> asked;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.published) {
            published = c.published;
            asked.push_back(kVersionPage);
        } else if (server) {
            // Wine names the default port in a request through a proxy.
            std::vector<std::string> paths = server->Paths();
            for (std::string& path : paths)
                if (const size_t at = path.find(":80/"); at != std::string::npos) path.erase(at, 3);
            EXPECT_EQ(paths, asked);
            server.reset();
        }
        const json chosen = Step("menu Help \"Check for updated version\"");
        EXPECT_EQ(chosen.value("waiting", ""), std::string("opened \"") + c.caption + "\"");
        const json box = Step(std::string("answer ") + c.button);
        EXPECT_EQ(box.value("caption", ""), c.caption);
        EXPECT_EQ(box.value("text", ""), c.text);
        EXPECT_EQ(drive::MessageBoxOf(program_->Id()), nullptr) << "a second box";
        // The browser runs on its own: its file is waited for, and a second
        // address would show up in the next case.
        if (*c.opened) drive::WaitUntil([&] { return !RecordingBrowser::OpenedAddresses().empty(); }, 30000);
        EXPECT_EQ(RecordingBrowser::OpenedAddresses(), c.opened);
    }
    // The page opens outside the program, and its window goes on.
    EXPECT_EQ(Step("texts").value("title", ""), "Ferrowind");
    EXPECT_EQ(drive::WindowsOfProcess(program_->Id()).size(), 1u);
}

TEST_F(HelpMenuE2e, HelpOpensTheHelpWindowWithoutAPromptAndClosesBackToTheMainWindow) {
    ASSERT_NO_FATAL_FAILURE(StartAndAttach(kDirectory));
    HWND main = program_->WaitForWindow(L"FerrowindMain", 0);
    ASSERT_NE(main, nullptr);
    for (const char* round : {"first Help", "Help again"}) {
        SCOPED_TRACE(round);
        const json chosen = Step("menu Help Help");
        EXPECT_EQ(chosen.value("waiting", ""), "opened \"Ferrowind\"");
        Step("window Ferrowind");
        // Wine has no HTML engine: the window shows its plain fallback.
        const std::multiset<std::string> shown = ControlTexts(Step("texts"));
        EXPECT_EQ(shown.count("Open in Web Browser"), 1u);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindowEnabled(main); }, 5000)) << "not modal";
        // A prompt would have come before the window it asks about.
        EXPECT_EQ(drive::MessageBoxOf(program_->Id()), nullptr) << "a prompt appeared";
        Step("close");
        EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(main) != FALSE; }, 5000));
        Step("main");
    }
    EXPECT_TRUE(Step("press \"All Subscribers\"").value("finished", false));
}

}  // namespace
}  // namespace fw::testing
