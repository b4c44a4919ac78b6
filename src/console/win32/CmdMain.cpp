// FerrowindCmd.exe: the console front end. Composes the Win32 adapters and
// the core as the window does, and never shows a box.
#include <windows.h>

#include <atomic>
#include <vector>

#include "console/CommandRun.h"
#include "console/ConsoleText.h"
#include "console/OutputTable.h"
#include "console/win32/Win32Console.h"
#include "win32/ComApartment.h"
#include "win32/Win32Elevation.h"
#include "win32/Win32Collation.h"
#include "win32/Win32EventLog.h"
#include "win32/Win32Files.h"
#include "win32/Win32MessagePump.h"
#include "win32/Win32Platform.h"
#include "win32/Win32ProcessControl.h"
#include "win32/Win32RunPlace.h"
#include "win32/WideText.h"

namespace fw::console {
namespace {

// The language libraries are the window's: they carry its name.
class ConsoleFiles : public Win32Files {
public:
    Text ProgramFileName() override { return u"Ferrowind"; }
};

// Has static storage because the Ctrl+C handler keeps a pointer to it and runs on another thread;
// a local of Run could be gone when the key is pressed.
std::atomic<bool> stopRequested{false};

int Run(const std::vector<Text>& argumentTexts, Win32Console& console) {
    const auto parsed = ParseArguments(argumentTexts);
    // Bad arguments end here, before any adapter is built. WriteUtf8 has not been called yet, so a
    // redirected standard error gets this text in the ANSI code page.
    if (const auto* refused = std::get_if<ArgumentError>(&parsed)) {
        console.Err(refused->message + u"\r\n" + UsageText());
        return kExitRefused;
    }
    const Arguments& args = std::get<Arguments>(parsed);
    console.WriteUtf8(args.utf8);
    // Before this call Ctrl+C still ends the process; after it the key only sets the flag, which
    // RunCommand receives as its stop request.
    HandleCtrlC(stopRequested);

    // Declared before the adapters and so destroyed after them, which keeps the apartment open
    // while platform and core let go of what they hold.
    ComApartment apartment;
    Win32Platform platform;
    ConsoleFiles files;
    Win32MessagePump pump;
    Win32ProcessControl process;
    ConsoleBoxes boxes(console);
    Win32EventLog events;
    Win32RunsFolder runsFolder;
    Win32Calendar calendar;
    Win32RunIdentity identity;
    const RecordPlace records{files, runsFolder, calendar, identity};
    Win32Collation collation;  // the grid's owner wants one; the console never sorts
    // The core is given the adapters above, so they are declared first and outlive it.
    ProgramCore core({.registry = platform.registry,
                      .codePage = platform.codePage,
                      .files = files,
                      .clock = platform.clock,
                      .pump = pump,
                      .resources = platform.resources,
                      .languageServices = platform.languageServices,
                      .boxes = boxes,
                      .collation = collation});
    const int code = RunCommand(args, {.core = core,
                                       .com = platform.com,
                                       .clock = platform.clock,
                                       .codePage = platform.codePage,
                                       .files = files,
                                       .process = process,
                                       .console = console,
                                       .boxes = boxes,
                                       .events = events,
                                       .elevated = RunsElevated(),
                                       .stop = stopRequested,
                                       .records = &records,
                                       .commandLine = FromWide(GetCommandLineW())});
    return code;
}

}  // namespace
}  // namespace fw::console

int wmain(int argc, wchar_t** argv) {
    // No system box either (a drive not ready, a crash report) for a task
    // that nobody watches.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    std::vector<fw::Text> args;
    // Starts at 1 to leave out the program's own name. On Windows wchar_t and char16_t are both 16
    // bits wide, so the cast takes the UTF-16 text over unchanged.
    for (int i = 1; i < argc; ++i) args.emplace_back(reinterpret_cast<const char16_t*>(argv[i]));
    fw::Win32CodePage codePage;
    // Stands outside the try block so that the handler can still write through it, and after
    // codePage, to which it keeps a reference.
    fw::console::Win32Console console(codePage);
    try {
        return fw::console::Run(args, console);
    } catch (...) {
        // CurrentFailureText takes no argument, so it is called inside the handler, while the
        // exception is still the current one.
        console.Err(u"FerrowindCmd cannot go on and ends: " + fw::CurrentFailureText() + u"\r\n");
        return fw::console::kExitRefused;  // the runs themselves never raise
    }
}
