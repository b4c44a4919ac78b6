// The floor: the least a program can do for the tool's three jobs through the
// same server objects. No window, no late-binding layer: raw IDispatch with
// each member's DISPID looked up once per kind of object, enumerators read a
// batch at a time, the grid a vector. It writes the run log's lines as the
// tool does, each line through to the file before the next.
//
//   bench_floor.exe LOG MARKS
// MARKS gets one line: the QueryPerformanceCounter values at the start of
// main and at the end of each job, the frequency, and the rows added.
#include <windows.h>
#include <oaidl.h>
#include <ole2.h>

#include <cstdio>
#include <cwctype>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// The tags go to the server as VT_I4 arguments: this one to Restrict, the others to Get.
constexpr LONG kListingRestriction = 0x616B000B;
constexpr LONG kSubscriberKind = 0x61810002;
constexpr LONG kAlias = 0x3A000008;
constexpr LONG kDisplayName = 0x30010008;
constexpr LONG kFirstName = 0x3A060008;
constexpr LONG kLastName = 0x3A110008;
constexpr LONG kExtension = 0x70030008;
constexpr LONG kHomeServer = 0x63000008;
constexpr LONG kHomeServerId = 0x71D30003;
constexpr LONG kCosDisplayName = 0x70240008;
constexpr LONG kObjectId = 0x0FFF2011;
constexpr LONG kObjectType = 0x0FFE0003;
// IdText adds this to the first two characters of an object ID and IdBytes takes it off again, so
// both must use the same value.
constexpr int kShift = 45;

LONGLONG Now() {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t.QuadPart;
}

// Ends the process at once with code 1, which the driver takes as a failed contender. No marks are
// written, and the destructors of main's locals do not run.
[[noreturn]] void Fail(const char* what, HRESULT hr) {
    std::fprintf(stderr, "bench_floor: %s failed (0x%08lx)\n", what, static_cast<unsigned long>(hr));
    std::exit(1);
}

// Owns one VARIANT and clears it on leaving scope. Copying is deleted because two copies would
// clear the same string or release the same object.
struct Var {
    VARIANT v;
    Var() { VariantInit(&v); }
    ~Var() { VariantClear(&v); }
    Var(const Var&) = delete;
    Var& operator=(const Var&) = delete;
    // Hands the object reference to the caller, who must release it. Marking the VARIANT empty
    // keeps the destructor from releasing it too. Any other type stays in place and gives null.
    IDispatch* TakeDispatch() {
        if (V_VT(&v) != VT_DISPATCH) return nullptr;
        IDispatch* d = V_DISPATCH(&v);
        V_VT(&v) = VT_EMPTY;
        return d;
    }
};

// One kind of server object: its members' DISPIDs, looked up on first use.
struct Kind {
    struct Member {
        const wchar_t* name;
        // DISPID_UNKNOWN marks a member not looked up yet.
        DISPID id = DISPID_UNKNOWN;
    };
    std::vector<Member> members;

    // Asks the object for the DISPID once and then answers from the cache, so all objects passed
    // to one Kind must share the same DISPIDs. A name the server does not know ends the program.
    DISPID Id(IDispatch* d, size_t index) {
        Member& m = members[index];
        if (m.id == DISPID_UNKNOWN) {
            LPOLESTR names[] = {const_cast<LPOLESTR>(m.name)};
            const HRESULT hr = d->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &m.id);
            if (FAILED(hr)) Fail("GetIDsOfNames", hr);
        }
        return m.id;
    }
};

// args in call order; the reversal IDispatch wants is done here.
HRESULT Invoke(IDispatch* d, DISPID id, std::vector<VARIANT> args, VARIANT* result) {
    // Arguments {tag, 1, yes} go out as {yes, 1, tag}. The copies are shallow: strings, arrays and
    // objects still belong to the caller, who frees them after the call.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPPARAMS dp{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    EXCEPINFO ei{};
    // Both flags are set, so one helper serves methods and property reads alike.
    const HRESULT hr = d->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &dp,
                                 result, &ei, nullptr);
    // The caller must free whatever strings the server put in the EXCEPINFO. It starts zeroed, and
    // SysFreeString accepts null, so this also holds after a success.
    SysFreeString(ei.bstrSource);
    SysFreeString(ei.bstrDescription);
    SysFreeString(ei.bstrHelpFile);
    return hr;
}

VARIANT I4(LONG x) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_I4;
    V_I4(&v) = x;
    return v;
}
VARIANT I2(SHORT x) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_I2;
    V_I2(&v) = x;
    return v;
}

// Member indexes of the kinds below.
enum { kGet, kSecond, kThird };

// The order must match the enum above: ClassOfService is kSecond and CallHandler is kThird. Being
// global, the cached DISPIDs from the add also serve the logout run.
Kind gDirectoryObject{{{L"Get"}, {L"ClassOfService"}, {L"CallHandler"}}};  // subscribers and the rest
Kind gCallHandler{{{L"Get"}}};
Kind gCos{{{L"Get"}}};

// Get (tag) as text; a failure or a non-text value gives "".
std::wstring GetText(Kind& kind, IDispatch* d, LONG tag) {
    Var r;
    if (FAILED(Invoke(d, kind.Id(d, kGet), {I4(tag)}, &r.v))) return {};
    if (V_VT(&r.v) == VT_BSTR) return std::wstring(V_BSTR(&r.v), SysStringLen(V_BSTR(&r.v)));
    // Other types are converted in place first, so a VT_I4 of 7 comes back as "7". Only a value
    // that cannot be converted falls through to the empty string.
    if (SUCCEEDED(VariantChangeType(&r.v, &r.v, 0, VT_BSTR)))
        return std::wstring(V_BSTR(&r.v), SysStringLen(V_BSTR(&r.v)));
    return {};
}

// Returns a reference the caller must release, or null when the call fails or its result is not an
// object.
IDispatch* GetObject(IDispatch* d, DISPID id, std::vector<VARIANT> args = {}) {
    Var r;
    const HRESULT hr = Invoke(d, id, std::move(args), &r.v);
    return SUCCEEDED(hr) ? r.TakeDispatch() : nullptr;
}

// For members called once: the DISPID is looked up on every call and not kept. An unknown name
// ends the program, while a failed call gives null for the caller to check.
IDispatch* Member(IDispatch* d, const wchar_t* name, std::vector<VARIANT> args = {}) {
    DISPID id;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    const HRESULT hr = d->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) Fail("GetIDsOfNames", hr);
    return GetObject(d, id, std::move(args));
}

IDispatch* Create(const wchar_t* progId) {
    CLSID clsid;
    HRESULT hr = CLSIDFromProgID(progId, &clsid);
    if (FAILED(hr)) Fail("CLSIDFromProgID", hr);
    IDispatch* d = nullptr;
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDispatch,
                          reinterpret_cast<void**>(&d));
    if (FAILED(hr)) Fail("CoCreateInstance", hr);
    return d;
}

// Calls visit with each object of the enumerator's _NewEnum, a batch at a time.
template <class Visit>
void Walk(IDispatch* enumerator, Visit visit) {
    Var r;
    if (FAILED(Invoke(enumerator, DISPID_NEWENUM, {}, &r.v))) Fail("_NewEnum", E_FAIL);
    IEnumVARIANT* e = nullptr;
    if (V_VT(&r.v) != VT_UNKNOWN && V_VT(&r.v) != VT_DISPATCH) Fail("_NewEnum", E_NOINTERFACE);
    // The enumerator gets a reference of its own, released at the end; r keeps and clears the one
    // _NewEnum returned.
    V_UNKNOWN(&r.v)->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&e));
    if (!e) Fail("_NewEnum", E_NOINTERFACE);
    VARIANT batch[128];
    for (;;) {
        ULONG got = 0;
        const HRESULT hr = e->Next(128, batch, &got);
        if (FAILED(hr)) Fail("IEnumVARIANT::Next", hr);
        // The visitor only borrows the object, since its VARIANT is cleared right after the visit.
        // A visitor that wants to keep it must call AddRef.
        for (ULONG i = 0; i < got; ++i) {
            if (V_VT(&batch[i]) == VT_DISPATCH && V_DISPATCH(&batch[i])) visit(V_DISPATCH(&batch[i]));
            VariantClear(&batch[i]);
        }
        // Next answers S_FALSE when it delivers fewer than asked, so the check comes after the
        // batch is visited. With 300 objects the batches are 128, 128 and 44, and the last one
        // ends the loop.
        if (hr != S_OK) break;
    }
    e->Release();
}

// Turns the ID's bytes into text, two bytes to a character with the low byte first; an odd last
// byte is dropped, so 21 bytes give 10 characters. Anything but a byte array, fewer than 10
// characters, or a first or second low byte above 210 gives the empty string.
std::wstring IdText(const VARIANT& v) {
    if (V_VT(&v) != (VT_ARRAY | VT_UI1) || !V_ARRAY(&v)) return {};
    SAFEARRAY* a = V_ARRAY(&v);
    const size_t n = a->rgsabound[0].cElements;
    const auto* b = static_cast<const unsigned char*>(a->pvData);
    const size_t m = n / 2;
    // The length is tested first, so b[0] and b[2] are read only when they exist.
    if (m < 10 || b[0] + kShift > 255 || b[2] + kShift > 255) return {};
    std::wstring text(m, L'\0');
    for (size_t k = 0; k < m; ++k) text[k] = static_cast<wchar_t>(b[2 * k] | (b[2 * k + 1] << 8));
    // With a shift of 45, a first character of 65 becomes 110.
    text[0] = static_cast<wchar_t>(text[0] + kShift);
    text[1] = static_cast<wchar_t>(text[1] + kShift);
    return text;
}

// The way back from IdText: n characters make 2n + 1 bytes, so 10 give 21. The caller owns the
// array and must clear the VARIANT.
VARIANT IdBytes(const std::wstring& text) {
    const size_t n = text.size();
    SAFEARRAY* a = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(2 * n + 1));
    auto* b = static_cast<unsigned char*>(a->pvData);
    char ansi[2];
    for (size_t k = 0; k < n; ++k) {
        BOOL lossy = FALSE;
        // Only a character that maps to exactly one ANSI byte without loss is stored. The loop
        // writes just the low byte of each pair; the others keep what the new array held.
        if (WideCharToMultiByte(CP_ACP, 0, &text[k], 1, ansi, 2, nullptr, &lossy) == 1 && !lossy)
            b[2 * k] = static_cast<unsigned char>(ansi[0]);
    }
    // Undoes the shift, 110 back to 65. A byte below 45 cannot have been shifted and is left as it
    // is.
    if (n > 0 && b[0] >= kShift) b[0] = static_cast<unsigned char>(b[0] - kShift);
    if (n > 1 && b[2] >= kShift) b[2] = static_cast<unsigned char>(b[2] - kShift);
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_ARRAY | VT_UI1;
    V_ARRAY(&v) = a;
    return v;
}

struct Row {
    std::wstring alias, displayName, firstName, lastName, extension, homeServer, cos, objectId;
};

class Log {
public:
    // Append access puts every write at the end of the file, and OPEN_ALWAYS keeps lines already
    // there. Sharing lets others read or write the log meanwhile.
    explicit Log(const wchar_t* path)
        : file_(CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr)) {
        if (file_ == INVALID_HANDLE_VALUE) Fail("CreateFile (log)", HRESULT_FROM_WIN32(GetLastError()));
    }
    ~Log() { CloseHandle(file_); }
    // The first conversion only measures, the second fills the buffer. "abc" measures 3, so the
    // buffer is 5 bytes with CR and LF, and text and line end go out in one write. The buffer is a
    // member so that its memory is reused from line to line.
    void Line(const std::wstring& text) {
        const int n = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                          nullptr, nullptr);
        buffer_.resize(static_cast<size_t>(n) + 2);
        WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), buffer_.data(), n, nullptr,
                            nullptr);
        buffer_[static_cast<size_t>(n)] = '\r';
        buffer_[static_cast<size_t>(n) + 1] = '\n';
        DWORD written = 0;
        WriteFile(file_, buffer_.data(), static_cast<DWORD>(buffer_.size()), &written, nullptr);
    }

private:
    HANDLE file_;
    std::string buffer_;
};

std::wstring Stamp() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    wchar_t text[64];
    // Twelve-hour clock: hour 0 prints as 12 AM, 12 as 12 PM and 13 as 1 PM.
    swprintf(text, 64, L"%u/%u/%u %u:%02u:%02u %s", t.wMonth, t.wDay, t.wYear, t.wHour % 12 ? t.wHour % 12 : 12,
             t.wMinute, t.wSecond, t.wHour < 12 ? L"AM" : L"PM");
    return text;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const LONGLONG started = Now();
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_floor.exe LOG MARKS\n");
        return 2;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    // Start-up: the server running, the session, the lists, the notifier.
    IDispatch* control = Create(L"QlServerControl.ServerControl.1");
    {
        Var state;
        LPOLESTR name[] = {const_cast<LPOLESTR>(L"GetState")};
        DISPID id;
        control->GetIDsOfNames(IID_NULL, name, 1, LOCALE_USER_DEFAULT, &id);
        // Any state other than 32 ends the run before a job is timed.
        if (FAILED(Invoke(control, id, {}, &state.v)) || V_I4(&state.v) != 32) Fail("GetState", E_FAIL);
    }
    IDispatch* manager = Create(L"QlPelmManager.QlPelmManager.1");
    {
        VARIANT none;
        VariantInit(&none);
        // Initialize gets an argument of object type that holds null, not an empty VARIANT.
        V_VT(&none) = VT_DISPATCH;
        V_DISPATCH(&none) = nullptr;
        Var ignored;
        LPOLESTR name[] = {const_cast<LPOLESTR>(L"Initialize")};
        DISPID id;
        manager->GetIDsOfNames(IID_NULL, name, 1, LOCALE_USER_DEFAULT, &id);
        if (FAILED(Invoke(manager, id, {none}, &ignored.v))) Fail("Initialize", E_FAIL);
    }
    IDispatch* session = Member(manager, L"CreatePelmSession");
    if (!session) Fail("CreatePelmSession", E_FAIL);
    {
        LPOLESTR name[] = {const_cast<LPOLESTR>(L"Configure")};
        DISPID id;
        session->GetIDsOfNames(IID_NULL, name, 1, LOCALE_USER_DEFAULT, &id);
        Var ignored;
        Invoke(session, id, {I2(3)}, &ignored.v);
    }
    IDispatch* root = Member(session, L"Root");
    if (!root) Fail("Root", E_FAIL);
    IDispatch* local = Member(root, L"LocalServer");
    const std::wstring homeServerId = local ? GetText(gDirectoryObject, local, kHomeServerId) : L"";
    std::vector<std::pair<std::wstring, std::wstring>> classes, lists;
    for (auto [collection, target, shown] : {std::tuple{L"ClassesOfService", &classes, kCosDisplayName},
                                             std::tuple{L"DistributionLists", &lists, kDisplayName}}) {
        IDispatch* c = Member(root, collection);
        IDispatch* items = c ? Member(c, L"Items") : nullptr;
        if (!items) Fail("Items", E_FAIL);
        // A fresh Kind for each collection, as the two hold different objects and cached DISPIDs
        // must not pass from one to the other.
        Kind kind{{{L"Get"}}};
        Walk(items, [&](IDispatch* o) {
            target->emplace_back(GetText(kind, o, kAlias), GetText(kind, o, shown));
        });
        items->Release();
        c->Release();
    }
    IDispatch* notifier = nullptr;
    {
        VARIANT name;
        VariantInit(&name);
        V_VT(&name) = VT_BSTR;
        // The string stays ours through the call, because Invoke only borrows its arguments, and
        // is freed right after it.
        V_BSTR(&name) = SysAllocString(L"Notifier");
        notifier = Member(control, L"GetComponent", {name});
        SysFreeString(V_BSTR(&name));
    }
    if (!notifier) Fail("GetComponent", E_FAIL);
    const LONGLONG ready = Now();

    // Add all subscribers: the listed ones, of kind 1 or 3, with a call handler.
    std::vector<Row> rows;
    // Object IDs already added, in lower case, so IDs that differ only in case count as one
    // subscriber.
    std::unordered_set<std::wstring> seen;
    {
        IDispatch* subscribers = Member(root, L"Subscribers");
        IDispatch* items = subscribers ? Member(subscribers, L"Items") : nullptr;
        if (!items) Fail("Items", E_FAIL);
        VARIANT yes;
        VariantInit(&yes);
        V_VT(&yes) = VT_BOOL;
        V_BOOL(&yes) = VARIANT_TRUE;
        LPOLESTR name[] = {const_cast<LPOLESTR>(L"Restrict")};
        DISPID restrict;
        items->GetIDsOfNames(IID_NULL, name, 1, LOCALE_USER_DEFAULT, &restrict);
        Var ignored;
        Invoke(items, restrict, {I4(kListingRestriction), I2(1), yes}, &ignored.v);
        Kind& sk = gDirectoryObject;
        Walk(items, [&](IDispatch* s) {
            Var kind;
            // The kind must come back as a VT_I2; a failed read or another type skips the
            // subscriber.
            if (FAILED(Invoke(s, sk.Id(s, kGet), {I4(kSubscriberKind)}, &kind.v)) || V_VT(&kind.v) != VT_I2 ||
                (V_I2(&kind.v) != 1 && V_I2(&kind.v) != 3))
                return;
            // From here on the handler is held and must be released on every path, duplicates
            // included.
            IDispatch* handler = GetObject(s, sk.Id(s, kThird));
            if (!handler) return;
            Row row;
            Var id;
            if (SUCCEEDED(Invoke(s, sk.Id(s, kGet), {I4(kObjectId)}, &id.v))) row.objectId = IdText(id.v);
            // Only the key is folded. The row keeps the ID's own case, because IdBytes must
            // rebuild the bytes from it.
            std::wstring folded = row.objectId;
            for (wchar_t& c : folded) c = static_cast<wchar_t>(std::towlower(c));
            // The texts are read only after the ID proves new, so a duplicate costs no further
            // calls.
            if (seen.insert(std::move(folded)).second) {
                row.alias = GetText(sk, s, kAlias);
                row.firstName = GetText(sk, s, kFirstName);
                row.lastName = GetText(sk, s, kLastName);
                row.displayName = GetText(sk, s, kDisplayName);
                row.extension = GetText(gCallHandler, handler, kExtension);
                row.homeServer = GetText(sk, s, kHomeServer);
                // A subscriber without a class of service still gets its row, with that text
                // empty.
                if (IDispatch* cos = GetObject(s, sk.Id(s, kSecond))) {
                    row.cos = GetText(gCos, cos, kCosDisplayName);
                    cos->Release();
                }
                rows.push_back(std::move(row));
            }
            handler->Release();
        });
        items->Release();
        subscribers->Release();
    }
    const LONGLONG added = Now();

    // The logout run over every row, lamps not forced.
    {
        // The log lives in this block, so closing the file counts toward the logout time.
        Log log(argv[1]);
        log.Line(L"Starting log out process at:" + Stamp());
        LPOLESTR byId[] = {const_cast<LPOLESTR>(L"ObjectById")};
        LPOLESTR logout[] = {const_cast<LPOLESTR>(L"Logout")};
        DISPID byIdId, logoutId;
        // Both DISPIDs are fetched once before the loop, so a row costs only the calls themselves.
        root->GetIDsOfNames(IID_NULL, byId, 1, LOCALE_USER_DEFAULT, &byIdId);
        notifier->GetIDsOfNames(IID_NULL, logout, 1, LOCALE_USER_DEFAULT, &logoutId);
        for (const Row& row : rows) {
            log.Line(L"     Attempting to log out user with alias=" + row.alias + L" and ObjectID=" + row.objectId);
            VARIANT bytes = IdBytes(row.objectId);
            IDispatch* s = GetObject(root, byIdId, {bytes});
            VariantClear(&bytes);
            if (!s) {
                log.Line(L"(error) No object returned from search for this object.  Skipping user and moving on.");
                continue;
            }
            Var type;
            Invoke(s, gDirectoryObject.Id(s, kGet), {I4(kObjectType)}, &type.v);
            // Only an object whose type reads as the VT_I4 value 9 is logged out; a failed read
            // leaves the VARIANT empty and takes the error branch.
            if (V_VT(&type.v) != VT_I4 || V_I4(&type.v) != 9) {
                log.Line(L"(error) Object returned is not a subscriber.  Skipping user and moving on...");
            } else {
                // A plain VARIANT and not a Var: it borrows s without AddRef, and a Var would
                // release it a second time besides the Release below.
                VARIANT arg;
                VariantInit(&arg);
                V_VT(&arg) = VT_DISPATCH;
                V_DISPATCH(&arg) = s;
                Var ignored;
                // A failure is logged as a signed decimal, so 0x80004005 appears as -2147467259,
                // and the run goes on with the next row.
                const HRESULT hr = Invoke(notifier, logoutId, {arg}, &ignored.v);
                if (SUCCEEDED(hr))
                    log.Line(L"          Logged user out of the notifier table.");
                else
                    log.Line(L"(error) In log out users routine.  Error number=" + std::to_wstring(hr));
            }
            s->Release();
        }
        log.Line(L"\r\nUser logout process complete at:" + Stamp() + L"\r\n");
    }
    const LONGLONG loggedOut = Now();

    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    if (FILE* marks = _wfopen(argv[2], L"w")) {
        // The driver reads these six values in this order. It measures start-up from its own
        // launch tick rather than the first value, which works because both processes read the
        // same performance counter.
        std::fprintf(marks, "%lld %lld %lld %lld %lld %zu\n", started, ready, added, loggedOut, frequency.QuadPart,
                     rows.size());
        std::fclose(marks);
    }
    // All references must be gone before CoUninitialize, which may unload the servers behind them.
    notifier->Release();
    if (local) local->Release();
    root->Release();
    session->Release();
    manager->Release();
    control->Release();
    CoUninitialize();
    return 0;
}
