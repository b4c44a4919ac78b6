#pragma once
// DllRegisterServer and DllUnregisterServer. Each class is registered under
// HKLM\Software\Classes: its CLSID (InprocServer32 = this module,
// ThreadingModel Apartment) in the view of the module's bitness, since only a
// client of that bitness can load it; its ProgID, version-independent ProgID
// and CurVer in both views, because Wine resolves a ProgID per view.
#include <windows.h>

namespace standin::com {

HRESULT RegisterServer(HMODULE module);
HRESULT UnregisterServer();

}  // namespace standin::com
