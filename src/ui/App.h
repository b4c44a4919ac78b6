#pragma once
// The program's one composition root: the Win32 adapters, the core modules
// that own the process-wide values, and the main window.
#include <windows.h>

#include <memory>

namespace fw::ui {

int RunFerrowind(HINSTANCE instance);

}  // namespace fw::ui
