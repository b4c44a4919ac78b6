#pragma once
// Resource ids of Ferrowind.exe, shared by Ferrowind.rc and the program's C++
// code. String ids are in src/localize/FerrowindResCONST.h.

#define IDI_FERROWIND 100  // the program's icon (windows, taskbar, file)
