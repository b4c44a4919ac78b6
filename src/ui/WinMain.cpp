#include <windows.h>

#include "ui/App.h"

// RunFerrowind shows its own failures; this catches what escapes even that
// (a failure while showing one), so the program never ends silently.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    try {
        return fw::ui::RunFerrowind(instance);
    } catch (...) {
        MessageBoxW(nullptr, L"Ferrowind ended after an unexpected error.", L"Ferrowind",
                    MB_OK | MB_ICONERROR | MB_TASKMODAL);
        return 1;
    }
}
