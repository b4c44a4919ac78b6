#pragma once
// Resource ids of Ferrowind.exe, shared by Ferrowind.rc and the program's C++
// code. String ids are in src/localize/FerrowindResCONST.h.

#define IDI_FERROWIND 100  // the program's icon (windows, taskbar, file)
#define IDB_MERVANE_LOGO 101  // About window: the server product's logo
#define IDB_HALVARD_LOGO 102  // About window: the maker's logo
