/*
 * Assembles the program's objects, starts it and runs its message loop. RunFerrowind holds the
 * outermost exception barrier around Run, which builds the platform services, the core and the
 * windows as locals, so their declaration order fixes the order in which they are destroyed. The
 * windows receive references and callbacks rather than owning one another, and some callbacks read
 * variables that are filled in only later in Run. Keys take one path through KeyRoute, shared by
 * the message loop and the pump. Once the main window exists, the outcome of Startup decides
 * whether the loop is entered at all.
 */
#include "ui/App.h"

#include <commctrl.h>

#include <functional>
#include <optional>
#include <utility>

#include "app/ShutDown.h"
#include "app/Startup.h"
#include "localize/OpenWindows.h"
#include "operations/InFlightSetting.h"
#include "program/ProgramCore.h"
#include "support/UpdateCheck.h"
#include "support/UpdateSite.h"
#include "ui/AboutWindow.h"
#include "ui/HelpWindow.h"
#include "ui/MainWindow.h"
#include "win32/ComApartment.h"
#include "win32/Win32Collation.h"
#include "win32/Win32Error.h"
#include "win32/Win32FileOpenDialog.h"
#include "win32/Win32Files.h"
#include "win32/Win32RunPlace.h"
#include "win32/Win32Internet.h"
#include "win32/Win32MessageBoxes.h"
#include "win32/Win32MessagePump.h"
#include "win32/Win32Platform.h"
#include "win32/Win32ProcessControl.h"
#include "win32/Win32Settings.h"
#include "win32/Win32TaskScheduler.h"

namespace fw::ui {
namespace {

// The window whose keys (its shortcut table, the arrows between options,
// the dialog keys) are translated before dispatch, in the message loop and
// in the pump that keeps runs responsive alike; none while no window is
// attached.
class KeyRoute {
public:
    bool Translate(MSG& msg) const { return window_ && window_->TranslateKeys(msg); }

    // Routes the keys to `window` for as long as it lives.
    class [[nodiscard]] Attached {
    public:
        // Attachments do not nest: the destructor clears the route instead of restoring an earlier
        // window.
        Attached(KeyRoute& route, WindowBase& window) : route_(route) { route_.window_ = &window; }
        ~Attached() { route_.window_ = nullptr; }
        Attached(const Attached&) = delete;
        Attached& operator=(const Attached&) = delete;

    private:
        KeyRoute& route_;
    };

private:
    WindowBase* window_ = nullptr;
};

// What start-up asks of its host: the languages, the main window's texts and
// showing it, and the update hook beside the program.
class StartupHost : public IStartupHost {
public:
    StartupHost(Languages& languages, MainWindow& window, std::function<void()> launchUpdateScript)
        : languages_(languages), window_(window), launchUpdateScript_(std::move(launchUpdateScript)) {}
    void InitializeLanguages() override { languages_.InitializeLanguages(); }
    void ApplyLanguage() override { window_.ApplyLanguage(); }
    void ShowMainWindow() override { window_.Show(); }
    void LaunchUpdateScript() override { launchUpdateScript_(); }

private:
    Languages& languages_;
    MainWindow& window_;
    std::function<void()> launchUpdateScript_;
};

int Run(HINSTANCE instance, Win32MessageBoxes& systemBoxes, Win32ProcessControl& process) {
    // Declared first so that it is destroyed last, after the objects below, which may still hold
    // COM interfaces.
    ComApartment apartment;

    KeyRoute keys;
    // Null until Create succeeds; the callbacks below capture it by reference and so see the
    // handle set later.
    HWND mainHwnd = nullptr;  // the owner of the windows the main window opens
    Win32Platform platform;
    Win32Files files;
    // The pump's callback keeps a reference to keys, which is why keys is declared before it.
    // Until a window is attached, Translate answers false.
    Win32MessagePump pump([&keys](MSG& msg) { return keys.Translate(msg); });
    Win32FileOpenDialog fileDialog;
    Win32Internet internet;
    Win32Settings settings;
    Win32TaskScheduler scheduler;
    Win32CodePage& codePage = platform.codePage;
    Win32RunsFolder runsFolder;
    Win32Calendar calendar;
    Win32RunIdentity identity;
    const RecordPlace records{files, runsFolder, calendar, identity};

    // The open windows, which the language switch brings up to date.
    OpenWindows windows;
    Win32Collation collation;
    ProgramCore core({.registry = platform.registry,
                      .codePage = codePage,
                      .files = files,
                      .clock = platform.clock,
                      .pump = pump,
                      .resources = platform.resources,
                      .languageServices = platform.languageServices,
                      .boxes = systemBoxes,
                      .collation = collation});
    IMessageBoxes& boxes = core.boxes;
    LanguageState& language = core.language;
    Languages& languages = core.languages;
    StringTable& strings = core.strings;
    RunLog& runLog = core.runLog;

    // Declared after windows, because destroying this window still calls windows.Close, and before
    // the main window, whose showAbout callback uses it.
    AboutWindow about(instance, AboutWindow::Services{
                                    .strings = strings,
                                    .boxes = boxes,
                                    .language = language,
                                    .languages = languages,
                                    .windows = windows,
                                });

    // Empty for now: Startup needs the host, the host needs the main window, and the window's
    // startupValues callback needs this variable. Breaking the circle this way means that callback
    // must not run before the emplace below.
    std::optional<Startup> startup;
    MainWindow window(instance, MainWindow::Services{
                                    .strings = strings,
                                    .boxes = boxes,
                                    .files = files,
                                    .codePage = codePage,
                                    .fileDialog = fileDialog,
                                    .lists = core.lists,
                                    .grid = core.grid,
                                    .runLog = runLog,
                                    .pacer = core.pacer,
                                    .clock = platform.clock,
                                    .process = process,
                                    .startupValues = [&]() -> const StartupValues& { return startup->Values(); },
                                    .exit = [&] { ShutDown(runLog, process); },
                                    .showHelp =
                                        [&] {
                                            // Built anew for each help command and destroyed on
                                            // return, unlike the About window. The language is
                                            // passed as callbacks, so a switch made while the help
                                            // is open is seen at the next call.
                                            HelpWindow help(instance, {.strings = strings,
                                                                       .boxes = boxes,
                                                                       .files = files,
                                                                       .process = process,
                                                                       .languageId = [&] {
                                                                           return language.languageId;
                                                                       },
                                                                       .languageCode = [&] {
                                                                           return language.languageCode;
                                                                       }});
                                            // Open while shown, so a language switch reaches it.
                                            windows.Open(help);
                                            help.ShowModal(mainHwnd);
                                            windows.Close(help);
                                        },
                                    .showAbout = [&] { about.ShowFromCommand(mainHwnd); },
                                    .checkForUpdatedVersion =
                                        [&] {
                                            CheckForUpdatedVersion({.internet = internet,
                                                                    .codePage = codePage,
                                                                    .boxes = boxes,
                                                                    .process = process,
                                                                    .files = files,
                                                                    .host = kToolsWebSiteHost});
                                        },
                                    .languageId = [&] { return language.languageId; },
                                    .settings = &settings,
                                    .scheduler = &scheduler,
                                    .records = &records,
                                    .subscribersInFlight = [&] { return ReadSubscribersInFlight(core.registry).subscribers; },
                                });
    if (!window.Create()) RaiseLastError();
    // Declared after window, so the route is cleared before the window is destroyed, including
    // when an exception unwinds Run.
    const KeyRoute::Attached mainKeys(keys, window);
    mainHwnd = window.Hwnd();
    process.SetOwnerWindow(mainHwnd);
    windows.Open(window);

    StartupHost host(languages, window,
                     [&] { LaunchUpdateScript(files, process, ProgramVersion(), kToolsWebSiteHost); });
    startup.emplace(platform.com, core.registryApi, codePage, strings, boxes, host, core.lists, core.grid);
    // Started alone goes on to the message loop; the other outcomes return 0 from here, and
    // ShutDown differs from the two above it in also being handed the run log.
    switch (startup->Run()) {
    case StartupOutcome::Started: break;
    case StartupOutcome::EndNow:
    case StartupOutcome::Stopped: process.EndProgram(); return 0;
    case StartupOutcome::ShutDown: ShutDown(runLog, process); return 0;
    }

    MSG msg;
    // GetMessageW gives 0 for WM_QUIT and -1 for an error; comparing with 0 ends the loop on both,
    // where a test for nonzero would keep going after an error.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // A key the route has used must not be dispatched as well, or it could act twice.
        if (keys.Translate(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}

}  // namespace

int RunFerrowind(HINSTANCE instance) {
    // The control classes have to be registered before a window creates controls of them.
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&icc);

    // These two live outside the try block, so they still exist when Run's locals have been
    // destroyed and the failure is to be shown.
    Win32ProcessControl process;
    Win32MessageBoxes boxes;
    // The last barrier: whatever escapes start-up or the message loop is
    // shown, and the program ends with its windows and COM closed in order.
    std::optional<Text> failure;
    try {
        return Run(instance, boxes, process);
    } catch (...) {
        // Has to be called inside the handler, where the exception is still the current one; only
        // the text is carried out.
        failure = CurrentFailureText();
    }
    // A destroyed main window has posted WM_QUIT, which would close the box
    // at once.
    MSG quit;
    while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    // failure is set here, since the try block is left only by the return or through the handler.
    boxes.Show(u"Ferrowind cannot go on and ends: " + *failure, kProgramTitle, MsgButtons::Ok);
    return 1;
}

}  // namespace fw::ui
