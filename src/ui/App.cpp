#include "ui/App.h"

#include <commctrl.h>

#include "core/RunLog.h"
#include "core/ShutDown.h"
#include "core/Startup.h"
#include "localize/LanguageState.h"
#include "ui/MainWindow.h"
#include "win32/ComApartment.h"
#include "win32/Win32Clock.h"
#include "win32/Win32CodePage.h"
#include "win32/Win32ComFactory.h"
#include "win32/Win32Files.h"
#include "win32/Win32MessageBoxes.h"
#include "win32/Win32MessagePump.h"
#include "win32/Win32ProcessControl.h"
#include "win32/Win32Registry.h"
#include "win32/Win32ResourceStrings.h"

namespace fw::ui {
namespace {

HWND gMainHwnd = nullptr;  // for keyboard navigation in both message loops

bool PreTranslate(MSG& msg) { return gMainHwnd && IsDialogMessageW(gMainHwnd, &msg); }

}  // namespace

int RunFerrowind(HINSTANCE instance) {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&icc);

    Win32ProcessControl process;
    Win32MessageBoxes boxes;
    std::unique_ptr<ComApartment> apartment;
    try {
        apartment = std::make_unique<ComApartment>();
    } catch (const AppError& e) {
        boxes.Show(e.Description(), kProgramTitle, MsgButtons::Ok);
        return 1;
    }

    Win32Registry registry;
    Win32CodePage codePage;
    Win32Files files;
    Win32Clock clock;
    Win32MessagePump pump(&PreTranslate);
    Win32ResourceStrings resources;
    Win32ComFactory com;

    LanguageState language;
    RegistryAPI registryApi(registry, codePage);
    StringTable strings(resources, boxes, language.gLanguageLibrary);
    RunLog runLog(files, pump, clock, codePage);
    SelectionLists lists;
    GridModel grid;

    MainWindow window(instance, MainWindow::Services{
                                    .strings = strings,
                                    .lists = lists,
                                    .grid = grid,
                                    .initializeLanguages = {},
                                    .launchUpdateScript = {},
                                    .exit = [&] { ShutDown(runLog, process); },
                                });
    if (!window.Create()) return 1;
    gMainHwnd = window.Hwnd();

    Startup startup(com, registryApi, codePage, strings, boxes, window, lists, grid);
    switch (startup.Run()) {
    case StartupOutcome::Started: break;
    case StartupOutcome::EndNow: process.EndProgram(); return 0;
    case StartupOutcome::ShutDown: ShutDown(runLog, process); return 0;
    }

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (PreTranslate(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    gMainHwnd = nullptr;
    return static_cast<int>(msg.wParam);
}

}  // namespace fw::ui
