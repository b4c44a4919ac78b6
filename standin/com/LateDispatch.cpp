/*
 * Serves the model's late-bound objects to COM clients as IDispatch. GetIDsOfNames turns a name
 * into a number from a table common to all objects; Invoke turns it back, converts the arguments,
 * calls the model under the host's lock and converts the results. A registry keeps one live
 * wrapper for each model object, so a client sees the same pointer again and a wrapper passed back
 * in is unwrapped to the model object. Failures travel either in the call's EXCEPINFO or in the
 * thread's error info.
 */
#include "com/LateDispatch.h"

#include <new>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "com/EnumVariant.h"
#include "com/PublishedType.h"
#include "com/ModuleRefs.h"
#include "com/StandInIds.h"
#include "model/StandIn.h"
#include "model/VarTypes.h"
#include "win32/DispatchObject.h"

namespace standin::com {
namespace {

// Member names and their DISPIDs, shared by every object of the module. A
// name gets its DISPID on first use; whether the object has such a member is
// only known when it is called.
class NameTable {
public:
    // Names are looked up in folded case, so "Open" and "OPEN" share a number; the table keeps the
    // spelling that came first. Entries are never removed, so a number a client has cached stays
    // good.
    DISPID IdOf(fw::TextView name) {
        std::lock_guard lock(mutex_);
        fw::Text key = fw::FoldCase(name);
        if (auto it = ids_.find(key); it != ids_.end()) return it->second;
        names_.emplace_back(name);
        // The size is read after the name is added: the first name gets 1 and sits at index 0,
        // which is why NameOf subtracts 1.
        const DISPID id = static_cast<DISPID>(names_.size());  // from 1; 0 is DISPID_VALUE
        ids_.emplace(std::move(key), id);
        return id;
    }
    bool NameOf(DISPID id, fw::Text* name) {
        std::lock_guard lock(mutex_);
        // Numbers that were never handed out, among them 0 and the negative standard ones, are
        // refused before indexing.
        if (id < 1 || static_cast<size_t>(id) > names_.size()) return false;
        *name = names_[static_cast<size_t>(id) - 1];
        return true;
    }

private:
    std::mutex mutex_;
    std::unordered_map<fw::Text, DISPID> ids_;
    std::vector<fw::Text> names_;
};

constexpr char16_t kNewEnumName[] = u"_NewEnum";

// The model names argument types by these numbers.
static_assert(vt::kEmpty == VT_EMPTY && vt::kNull == VT_NULL && vt::kI2 == VT_I2 &&
              vt::kI4 == VT_I4 && vt::kR8 == VT_R8 && vt::kBstr == VT_BSTR &&
              vt::kDispatch == VT_DISPATCH && vt::kBool == VT_BOOL && vt::kVariant == VT_VARIANT &&
              vt::kUi1 == VT_UI1 && vt::kArray == VT_ARRAY && vt::kByRef == VT_BYREF);

NameTable& Names() {
    static NameTable table;
    return table;
}

// Which LateDispatch stands for which LateObject, and which IDispatch
// pointers are this module's own (only those may be unwrapped).
struct Registry {
    // Guards both containers, which have to change together.
    std::mutex mutex;
    std::unordered_map<const fw::LateObject*, LateDispatch*> byObject;
    std::unordered_set<const IDispatch*> live;
};

Registry& Live() {
    static Registry registry;
    return registry;
}

}  // namespace

// Numbers follow the order of first use, so names given here before any client asks get fixed
// ones: on an empty table the first becomes 1, the second 2. _NewEnum is left out because it has
// its own standard number.
void FixMemberIds(std::span<const std::string_view> names) {
    for (std::string_view name : names)
        if (name != "_NewEnum") Names().IdOf(fw::FromUtf8(name));
}

HRESULT RaiseException(int32_t number, fw::TextView description, EXCEPINFO* exception) {
    // With nowhere to put the details, the number itself is returned if it is a failure code; a
    // positive one such as 13 would look like success, so DISP_E_EXCEPTION replaces it.
    if (!exception) return FAILED(number) ? static_cast<HRESULT>(number) : DISP_E_EXCEPTION;
    *exception = EXCEPINFO{};
    // The number goes in unchanged, positive or negative. The strings allocated below pass to the
    // caller, who frees them.
    exception->scode = number;
    exception->bstrSource = SysAllocString(reinterpret_cast<const OLECHAR*>(kErrorSource));
    exception->bstrDescription =
        SysAllocStringLen(reinterpret_cast<const OLECHAR*>(description.data()),
                          static_cast<UINT>(description.size()));
    return DISP_E_EXCEPTION;
}

// For methods without an EXCEPINFO. If the error object cannot be made, the HRESULT is still
// returned, only without a description.
HRESULT ReportFailure(int32_t number, fw::TextView description) {
    fw::ComPtr<ICreateErrorInfo> create;
    if (SUCCEEDED(CreateErrorInfo(create.Receive()))) {
        // The setters take non-const pointers, so they are given local copies.
        fw::Text text(description);
        fw::Text source(kErrorSource);
        create->SetDescription(reinterpret_cast<LPOLESTR>(text.data()));
        create->SetSource(reinterpret_cast<LPOLESTR>(source.data()));
        fw::ComPtr<IErrorInfo> info = create.As<IErrorInfo>(IID_IErrorInfo);
        if (info) SetErrorInfo(0, info.Get());
    }
    // A number such as 13 is not a failure code and becomes E_FAIL, while 0x80070057 goes through
    // as it is.
    return FAILED(number) ? static_cast<HRESULT>(number) : E_FAIL;
}

IDispatch* DispatchHost::ToDispatch(const fw::ObjectRef& object) const {
    if (!object) return nullptr;
    // An object that came from the client is given back as the client's own pointer with a new
    // reference, not wrapped a second time.
    if (auto* foreign = dynamic_cast<fw::DispatchObject*>(object.get())) {
        foreign->Dispatch()->AddRef();
        return foreign->Dispatch();
    }
    return LateDispatch::Wrap(object, shared_from_this());
}

fw::ObjectRef DispatchHost::FromDispatch(IDispatch* dispatch) const {
    // Own wrappers are tried first, so that the model gets its original object back and not a
    // proxy that would call in through COM.
    if (auto own = LateDispatch::Unwrap(dispatch)) return own;
    return fw::ClientBridge().FromDispatch(dispatch);
}

// Returns a new reference, either to the wrapper already standing for this object or to a fresh
// one. Lookup and insertion share one lock, so two threads cannot each make a wrapper.
IDispatch* LateDispatch::Wrap(const fw::ObjectRef& object,
                              std::shared_ptr<const DispatchHost> host) {
    Registry& r = Live();
    std::lock_guard lock(r.mutex);
    auto it = r.byObject.find(object.get());
    // The wrapper found may have dropped to zero references and be waiting in its destructor for
    // this lock. TryAddRef then fails, and a new wrapper takes over the map entry.
    if (it != r.byObject.end() && it->second->TryAddRef()) return it->second;
    auto* d = new LateDispatch(object, std::move(host));
    r.byObject[object.get()] = d;
    r.live.insert(d);
    return d;
}

fw::ObjectRef LateDispatch::Unwrap(IDispatch* dispatch) {
    Registry& r = Live();
    std::lock_guard lock(r.mutex);
    // Membership must be tested before the cast, which would be invalid for a foreign pointer.
    // Null is never in the set and so gives null.
    if (!r.live.count(dispatch)) return nullptr;
    // The caller holds a reference, so the object is not being destroyed.
    return static_cast<LateDispatch*>(dispatch)->object_;
}

long LateDispatch::LiveCount() {
    Registry& r = Live();
    std::lock_guard lock(r.mutex);
    return static_cast<long>(r.live.size());
}

// The typed view is worked out once here; it is null for objects that do not take argument types,
// and InvokeMember chooses its call by it.
LateDispatch::LateDispatch(fw::ObjectRef object, std::shared_ptr<const DispatchHost> host)
    : object_(std::move(object)),
      typed_(dynamic_cast<standin::TypedCallee*>(object_.get())),
      host_(std::move(host)) {
    ModuleAddRef();
}

// The wrapper leaves the registry while it still holds the object, so the object's address cannot
// be reused under a stale entry. The two locks are taken one after the other, never nested.
LateDispatch::~LateDispatch() {
    {
        Registry& r = Live();
        std::lock_guard lock(r.mutex);
        r.live.erase(this);
        auto it = r.byObject.find(object_.get());
        // Wrap may already have put a successor under the same object, and that entry must stay.
        if (it != r.byObject.end() && it->second == this) r.byObject.erase(it);
    }
    {
        // The model's objects are let go under the model's lock.
        std::lock_guard lock(host_->Mutex());
        object_.reset();
    }
    ModuleRelease();
}

// Adds a reference only while the count is not zero. A plain increment could raise it from 0 to 1
// on a wrapper whose deletion has begun.
bool LateDispatch::TryAddRef() {
    LONG n = refs_;
    while (n != 0) {
        // The swap succeeds only if the count is still n; otherwise seen holds the newer count and
        // the loop tries with that.
        const LONG seen = InterlockedCompareExchange(&refs_, n + 1, n);
        if (seen == n) return true;
        n = seen;
    }
    return false;
}

HRESULT STDMETHODCALLTYPE LateDispatch::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch)) {
        *ppv = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE LateDispatch::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = host_->PublishedType(*object_) ? 1 : 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE LateDispatch::GetTypeInfo(UINT index, LCID, ITypeInfo** info) {
    if (!info) return E_POINTER;
    *info = nullptr;
    const std::optional<size_t> type = host_->PublishedType(*object_);
    // Objects without a published type count 0 type infos, and the others exactly one, at index 0.
    if (!type || index != 0) return DISP_E_BADINDEX;
    *info = PublishedTypeInfo(*type);
    return *info ? S_OK : E_OUTOFMEMORY;
}

HRESULT STDMETHODCALLTYPE LateDispatch::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count,
                                                      LCID, DISPID* ids) {
    if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    if (!names || !ids) return E_POINTER;
    if (count == 0) return S_OK;
    try {
        if (!names[0]) return E_POINTER;
        const fw::Text name(reinterpret_cast<const char16_t*>(names[0]));
        // The object is asked before the table, so unknown names do not use up numbers.
        if (!host_->HasMember(*object_, name)) {
            for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
            return DISP_E_UNKNOWNNAME;
        }
        ids[0] = fw::EqualsNoCase(name, kNewEnumName) ? DISPID_NEWENUM : Names().IdOf(name);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    // Members take no named parameters.
    for (UINT i = 1; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    // Further names would be parameter names. They are marked unknown and the call fails, though
    // ids[0] already holds the member's number.
    return count > 1 ? DISP_E_UNKNOWNNAME : S_OK;
}

HRESULT STDMETHODCALLTYPE LateDispatch::Invoke(DISPID id, REFIID riid, LCID, WORD flags,
                                               DISPPARAMS* params, VARIANT* result,
                                               EXCEPINFO* exception, UINT* argError) {
    if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    if (!params || (params->cArgs > 0 && !params->rgvarg)) return E_INVALIDARG;
    const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
    // The one named argument accepted is the value of a property put, which COM marks with
    // DISPID_PROPERTYPUT.
    if (params->cNamedArgs > 0 &&
        (!put || params->cNamedArgs != 1 || params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT))
        return DISP_E_NONAMEDARGS;
    if (put && params->cArgs == 0) return DISP_E_BADPARAMCOUNT;

    return Reported([&] { return InvokeMember(id, put, *params, result, argError); },
                    [&](int32_t number, fw::TextView description) {
                        return RaiseException(number, description, exception);
                    });
}

HRESULT LateDispatch::InvokeMember(DISPID id, bool put, DISPPARAMS& params, VARIANT* result,
                                   UINT* argError) {
    // This standard number is negative and not in the name table, so it is handled first. It also
    // comes before the lock below, which NewEnum takes for itself.
    if (id == DISPID_NEWENUM) {
        if (put) return DISP_E_MEMBERNOTFOUND;
        return NewEnum(params, result);
    }
    fw::Text name;
    if (!Names().NameOf(id, &name)) return DISP_E_MEMBERNOTFOUND;

    std::lock_guard lock(host_->Mutex());
    host_->BeforeCall();

    const UINT n = params.cArgs;
    std::vector<fw::Arg> args(n);
    std::vector<uint16_t> types(n);
    for (UINT i = 0; i < n; ++i) {
        // COM passes arguments last to first. For f(a, b, c) n is 3 and i = 0 reads rgvarg[2],
        // which is a. In a put the new value is rgvarg[0] and so comes last in args.
        const VARIANT& v = params.rgvarg[n - 1 - i];
        try {
            args[i].value = fw::FromComVariant(v, *host_);
        } catch (const fw::AppError&) {
            // The caller expects the position in its own reversed array, not the index i.
            if (argError) *argError = n - 1 - i;
            return DISP_E_TYPEMISMATCH;
        }
        args[i].byRef = (V_VT(&v) & VT_BYREF) != 0;
        types[i] = V_VT(&v);
    }

    // Method calls and property reads both arrive as Get; the flags separate only puts.
    const fw::CallKind kind = put ? fw::CallKind::Put : fw::CallKind::Get;
    fw::Variant value = typed_ ? typed_->CallTyped(name, kind, args, types)
                               : object_->Call(name, kind, args);

    // Writes back what the member left in by-reference arguments. If the call throws, this is not
    // reached and the client's variables stay as they were.
    for (UINT i = 0; i < n; ++i)
        if (args[i].byRef)
            fw::StoreThroughRef(args[i].value, params.rgvarg[n - 1 - i], *host_);
    if (result && !put) fw::ToComVariant(value, result, *host_);
    return S_OK;
}

HRESULT LateDispatch::NewEnum(const DISPPARAMS& params, VARIANT* result) {
    if (params.cArgs != 0) return DISP_E_BADPARAMCOUNT;
    std::lock_guard lock(host_->Mutex());
    host_->BeforeCall();
    std::unique_ptr<fw::LateEnum> walk = object_->NewEnum();
    // A null walk means that the object is not a collection, reported as if it had no such member.
    if (!walk) return DISP_E_MEMBERNOTFOUND;
    if (result) {
        // The type is set only after Make has succeeded, so an exception cannot leave a variant
        // that claims to hold a pointer. The client owns the new reference.
        V_UNKNOWN(result) = EnumVariant::Make(std::move(walk), host_);
        V_VT(result) = VT_UNKNOWN;
    }
    return S_OK;
}

}  // namespace standin::com
