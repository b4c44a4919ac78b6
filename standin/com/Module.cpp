// MervaneStandIn.dll: the stand-in server's entry points for COM.
#include <windows.h>
#include <objbase.h>
#include <olectl.h>

#include <new>

#include "com/ClassFactory.h"
#include "com/ModuleRefs.h"
#include "com/Registration.h"
#include "com/StandInIds.h"

namespace {
// Set on process attach and used by DllRegisterServer, which must record the path of this DLL and
// not that of the process hosting it.
HMODULE gModule = nullptr;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        gModule = instance;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* ppv) {
    using standin::com::ClassFactory;
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    standin::com::ServerHost::Maker maker = nullptr;
    // Each CLSID picks the Server method that makes its root object; an unknown one leaves *ppv
    // null.
    if (IsEqualCLSID(clsid, standin::com::kDirectoryManagerClsid))
        maker = &standin::Server::NewDirectoryManager;
    else if (IsEqualCLSID(clsid, standin::com::kServerControlClsid))
        maker = &standin::Server::NewServerControl;
    else
        return CLASS_E_CLASSNOTAVAILABLE;
    auto* factory = new (std::nothrow) ClassFactory(maker);
    if (!factory) return E_OUTOFMEMORY;
    const HRESULT hr = factory->QueryInterface(riid, ppv);
    // Gives up the creating reference: after a failed QueryInterface this frees the factory, after
    // a successful one the caller holds the only reference.
    factory->Release();
    return hr;
}

STDAPI DllCanUnloadNow() {
    return standin::com::ModuleInUse() ? S_FALSE : S_OK;
}

STDAPI DllRegisterServer() {
    return standin::com::RegisterServer(gModule);
}

STDAPI DllUnregisterServer() {
    return standin::com::UnregisterServer();
}
