// Cost of one late-bound call into the stand-in served over COM, as the tool
// pays it: the DLL registered and configured in the prefix, reached by ProgID.
//   standin_com_bench [calls] [journaled calls]
// Run under Wine from the build's bin folder (the DLL lies beside it); it
// registers the DLL and points the stand-in at a fixture it writes to %TEMP%.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "com/StandInSetup.h"
#include "core/ServerProgIds.h"
#include "platform/LateObject.h"
#include "win32/ComApartment.h"
#include "win32/DispatchObject.h"
#include "win32/Win32ComFactory.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kFixture[] = R"({
  "server": {"state": 32},
  "subscribers": [{"alias": "jsmith", "extension": "4101"}, {"alias": "adoe", "extension": "4102"}]
})";

double MicrosPerCall(Clock::time_point start, long calls) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() /
           static_cast<double>(calls);
}

std::wstring Beside(const wchar_t* name) {
    wchar_t exe[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path(exe, n);
    return path.substr(0, path.find_last_of(L"\\/") + 1) + name;
}

bool Register(const std::wstring& dll) {
    HMODULE module = LoadLibraryW(dll.c_str());
    if (!module) return false;
    auto reg = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(
        reinterpret_cast<void*>(GetProcAddress(module, "DllRegisterServer")));
    const bool ok = reg && reg() == S_OK;
    FreeLibrary(module);
    return ok;
}

fw::ObjectRef Obj(const fw::ObjectRef& o, fw::TextView member,
                  std::initializer_list<fw::Variant> args = {}) {
    return fw::Invoke(o, member, args).AsObject();
}

// The calls of one server, loaded with the journal path given (empty: the
// journal is kept in memory only).
void Measure(const std::wstring& fixture, const std::wstring& journal, long calls,
             long journaled) {
    standin::com::ApplyFixture(fixture, journal, standin::com::ViewChoice::Own);
    fw::Win32ComFactory factory;
    const fw::ObjectRef control = factory.CreateObject(fw::kServerControlProgId);
    const fw::ObjectRef manager = factory.CreateObject(fw::kDirectoryManagerProgId);
    fw::Invoke(manager, u"Initialize", {fw::ObjectRef()});
    const fw::ObjectRef root = Obj(Obj(manager, u"CreatePelmSession"), u"Root");
    const fw::ObjectRef jsmith =
        Obj(Obj(Obj(root, u"Subscribers"), u"FindByAlias", {u"jsmith"}), u"First");
    const fw::ObjectRef notifier = Obj(control, u"GetComponent", {u"Notifier"});

    if (calls > 0) {
        // The server's side alone: IDispatch::Invoke with the DISPID known.
        IDispatch* raw = static_cast<fw::DispatchObject&>(*control).Dispatch();
        LPOLESTR name[] = {const_cast<LPOLESTR>(L"GetState")};
        DISPID id = 0;
        raw->GetIDsOfNames(IID_NULL, name, 1, LOCALE_USER_DEFAULT, &id);
        DISPPARAMS none{};
        auto t = Clock::now();
        for (long i = 0; i < calls; ++i) {
            VARIANT result;
            VariantInit(&result);
            raw->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                        &none, &result, nullptr, nullptr);
            VariantClear(&result);
        }
        std::printf("IDispatch::Invoke GetState        %8.2f us/call  (%ld calls)\n",
                    MicrosPerCall(t, calls), calls);

        // What the tool pays: DispatchObject converts the values both ways.
        t = Clock::now();
        for (long i = 0; i < calls; ++i) fw::Invoke(control, u"GetState");
        std::printf("DispatchObject GetState           %8.2f us/call  (%ld calls)\n",
                    MicrosPerCall(t, calls), calls);

        t = Clock::now();
        for (long i = 0; i < calls; ++i) fw::Invoke(jsmith, u"Get", {int32_t{0x3A000008}});
        std::printf("DispatchObject Subscriber.Get     %8.2f us/call  (%ld calls)\n",
                    MicrosPerCall(t, calls), calls);

        const fw::Variant jsmithId = fw::Invoke(jsmith, u"Get", {int32_t{0x0FFF2011}});
        t = Clock::now();
        for (long i = 0; i < calls; ++i) fw::Invoke(root, u"ObjectById", {jsmithId});
        std::printf("DispatchObject ObjectById         %8.2f us/call  (%ld calls)\n",
                    MicrosPerCall(t, calls), calls);

        // A restricted walk as the add command makes it: Items, Restrict,
        // then the objects through _NewEnum; per object walked.
        const fw::ObjectRef subscribers = Obj(root, u"Subscribers");
        long walked = 0;
        t = Clock::now();
        for (long i = 0; i < calls / 10; ++i) {
            const fw::ObjectRef items = Obj(subscribers, u"Items");
            fw::Invoke(items, u"Restrict", {int32_t{0x616B000B}, int16_t{1}, true});
            const std::unique_ptr<fw::LateEnum> walk = items->NewEnum();
            for (fw::Variant item; walk && walk->Next(item);) ++walked;
        }
        std::printf("restricted walk, per object       %8.2f us/object (%ld objects)\n",
                    MicrosPerCall(t, walked), walked);
    }

    const auto t = Clock::now();
    for (long i = 0; i < journaled; ++i) fw::Invoke(notifier, u"Logout", {jsmith});
    std::printf("journaled Logout, %-15s %8.2f us/call  (%ld calls)\n",
                journal.empty() ? "memory only" : "journal file", MicrosPerCall(t, journaled),
                journaled);
}

}  // namespace

int main(int argc, char** argv) {
    const long calls = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 100000;
    const long journaled = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 10000;
    try {
        fw::ComApartment apartment;
        if (!Register(Beside(L"MervaneStandIn.dll"))) {
            std::fputs("standin_com_bench: cannot register MervaneStandIn.dll\n", stderr);
            return 1;
        }
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        const std::wstring fixture = std::wstring(temp) + L"standin-bench.json";
        const std::wstring journal = std::wstring(temp) + L"standin-bench.jsonl";
        std::ofstream(fixture.c_str(), std::ios::binary) << kFixture;
        DeleteFileW(journal.c_str());

        Measure(fixture, journal, calls, journaled);
        // Let the module go, so that the next server loads the new configuration.
        CoFreeUnusedLibrariesEx(0, 0);
        Measure(fixture, L"", 0, journaled);
    } catch (const fw::AppError& e) {
        std::fprintf(stderr, "standin_com_bench: %s (error %ld)\n",
                     fw::ToUtf8(e.Description()).c_str(), static_cast<long>(e.Number()));
        return 1;
    }
    return 0;
}
