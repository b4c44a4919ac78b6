#include <windows.h>

#include "ui/App.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) { return fw::ui::RunFerrowind(instance); }
