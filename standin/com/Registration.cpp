/*
 * Writes and removes the registry entries through which COM finds the classes in kClasses.
 * RegisterServer first works out the module's path, then runs Register for each class;
 * UnregisterServer runs Unregister for each. The registry helpers throw fw::AppError on failure,
 * which ends the loop at that class and is turned into the HRESULT returned. Steps already done by
 * then stay done.
 */
#include "com/Registration.h"

#include <olectl.h>

#include <string>
#include <vector>

#include "com/RegistryViews.h"
#include "com/StandInIds.h"
#include "platform/AppError.h"

namespace standin::com {
namespace {

struct ServerClass {
    const CLSID& clsid;
    const char16_t* progId;
    const wchar_t* description;
};

const ServerClass kClasses[] = {
    {kDirectoryManagerClsid, kDirectoryManagerProgId, L"Mervane stand-in directory manager"},
    {kServerControlClsid, kServerControlProgId, L"Mervane stand-in server control"},
};

const std::wstring kClassesRoot = L"Software\\Classes\\";

std::wstring Wide(const char16_t* s) {
    // The cast relies on wchar_t being 16 bits wide, as it is on Windows.
    return std::wstring(reinterpret_cast<const wchar_t*>(s));
}

std::wstring GuidText(const CLSID& clsid) {
    wchar_t buffer[40];
    // A GUID in braces takes 38 characters and a terminator, 39 in all, so 40 is enough and the
    // call can't run short.
    StringFromGUID2(clsid, buffer, 40);
    return buffer;
}

// "Name.Class.1" -> "Name.Class"; empty when the ProgID carries no version.
std::wstring VersionIndependent(const std::wstring& progId) {
    const size_t dot = progId.rfind(L'.');
    // A name without a dot or ending in one has no version. The loop below also rejects a last
    // part such as "1a", which isn't all digits.
    if (dot == std::wstring::npos || dot + 1 == progId.size()) return {};
    for (size_t i = dot + 1; i < progId.size(); ++i)
        if (progId[i] < L'0' || progId[i] > L'9') return {};
    return progId.substr(0, dot);
}

std::wstring ClsidKey(const CLSID& clsid) {
    return kClassesRoot + L"CLSID\\" + GuidText(clsid);
}

// The ProgID key names the CLSID (and the newest version, when unversioned).
void WriteProgId(const std::wstring& name, const ServerClass& c, const std::wstring& curVer,
                 REGSAM view) {
    RegKey key = RegKey::Create(HKEY_LOCAL_MACHINE, kClassesRoot + name, view);
    key.SetString(L"", c.description);
    RegKey::Create(key.Get(), L"CLSID", view).SetString(L"", GuidText(c.clsid));
    if (!curVer.empty()) RegKey::Create(key.Get(), L"CurVer", view).SetString(L"", curVer);
}

// Removes a ProgID key only when it names this class.
void RemoveProgId(const std::wstring& name, const ServerClass& c, REGSAM view) {
    const std::wstring path = kClassesRoot + name;
    RegKey clsid = RegKey::Open(HKEY_LOCAL_MACHINE, path + L"\\CLSID", KEY_READ | view);
    // A missing key, or one without a default value, compares unequal too, so a ProgID that
    // another server has taken over is left alone.
    if (!clsid || clsid.GetString(L"").value_or(L"") != GuidText(c.clsid)) return;
    // Closes the handle, so that none stays open on a subkey of the tree about to be deleted.
    clsid = RegKey();
    DeleteTree(HKEY_LOCAL_MACHINE, path, view);
}

void Register(const ServerClass& c, const std::wstring& modulePath) {
    const std::wstring progId = Wide(c.progId);
    const std::wstring independent = VersionIndependent(progId);

    RegKey clsid = RegKey::Create(HKEY_LOCAL_MACHINE, ClsidKey(c.clsid), OwnView());
    clsid.SetString(L"", c.description);
    RegKey server = RegKey::Create(clsid.Get(), L"InprocServer32", OwnView());
    server.SetString(L"", modulePath);
    server.SetString(L"ThreadingModel", L"Apartment");
    RegKey::Create(clsid.Get(), L"ProgID", OwnView()).SetString(L"", progId);
    if (!independent.empty())
        RegKey::Create(clsid.Get(), L"VersionIndependentProgID", OwnView())
            .SetString(L"", independent);

    // For "Name.Class.1" this writes that key without CurVer, then "Name.Class" with CurVer
    // "Name.Class.1". The CLSID entry above goes into the own view only.
    for (REGSAM view : {OwnView(), OtherView()}) {
        WriteProgId(progId, c, {}, view);
        if (!independent.empty()) WriteProgId(independent, c, progId, view);
    }
}

void Unregister(const ServerClass& c) {
    const std::wstring progId = Wide(c.progId);
    const std::wstring independent = VersionIndependent(progId);
    DeleteTree(HKEY_LOCAL_MACHINE, ClsidKey(c.clsid), OwnView());
    // The other view keeps its ProgIDs while a module of the other bitness is registered there.
    std::vector<REGSAM> views{OwnView()};
    if (!KeyExists(HKEY_LOCAL_MACHINE, ClsidKey(c.clsid) + L"\\InprocServer32", OtherView()))
        views.push_back(OtherView());
    for (REGSAM view : views) {
        RemoveProgId(progId, c, view);
        if (!independent.empty()) RemoveProgId(independent, c, view);
    }
}

HRESULT AsHresult(const fw::AppError& e) {
    // A number that isn't a failing HRESULT would read as success to the caller: 5 becomes
    // SELFREG_E_CLASS, while 0x80070005 passes through unchanged.
    return FAILED(e.Number()) ? static_cast<HRESULT>(e.Number()) : SELFREG_E_CLASS;
}

}  // namespace

HRESULT RegisterServer(HMODULE module) {
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return HRESULT_FROM_WIN32(GetLastError());
        // When the path doesn't fit, the call returns the buffer size itself, so only a smaller
        // count proves the path whole; otherwise the buffer doubles, 260 to 520 and so on.
        if (n < path.size()) break;
        path.resize(path.size() * 2);
    }
    try {
        for (const ServerClass& c : kClasses) Register(c, path.data());
        return S_OK;
    } catch (const fw::AppError& e) {
        return AsHresult(e);
    } catch (...) {
        return SELFREG_E_CLASS;
    }
}

HRESULT UnregisterServer() {
    try {
        for (const ServerClass& c : kClasses) Unregister(c);
        return S_OK;
    } catch (const fw::AppError& e) {
        return AsHresult(e);
    } catch (...) {
        return SELFREG_E_CLASS;
    }
}

}  // namespace standin::com
