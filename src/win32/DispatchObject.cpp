#include "win32/DispatchObject.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_map>
#include <vector>

#include "win32/ComError.h"
#include "win32/Win32SystemErrorText.h"

namespace fw {
namespace {

class ClientObjectBridge : public ObjectBridge {
public:
    IDispatch* ToDispatch(const ObjectRef& object) const override {
        if (!object) return nullptr;
        auto* own = dynamic_cast<DispatchObject*>(object.get());
        if (!own)
            throw AppError(kErrTypeMismatch, u"Type mismatch: the object is not a COM object");
        own->Dispatch()->AddRef();
        return own->Dispatch();
    }
    ObjectRef FromDispatch(IDispatch* dispatch) const override {
        return std::make_shared<DispatchObject>(ComPtr<IDispatch>::Share(dispatch));
    }
};

// Frees what the server put into an EXCEPINFO, whatever path the caller takes.
struct ExcepInfoHolder {
    EXCEPINFO info{};
    ~ExcepInfoHolder() {
        SysFreeString(info.bstrSource);
        SysFreeString(info.bstrDescription);
        SysFreeString(info.bstrHelpFile);
    }
};

AppError FromException(HRESULT hr, ExcepInfoHolder& holder) {
    EXCEPINFO& ei = holder.info;
    if (ei.pfnDeferredFillIn) ei.pfnDeferredFillIn(&ei);
    int32_t number = static_cast<int32_t>(hr);
    if (ei.scode != 0)
        number = static_cast<int32_t>(ei.scode);
    else if (ei.wCode != 0)
        number = ei.wCode;
    Win32SystemErrorText system;
    return AppError(number, DescribeError(number, FromBstr(ei.bstrDescription), system));
}

[[noreturn]] void ThrowFailure(HRESULT hr, ExcepInfoHolder& exception) {
    if (hr == DISP_E_EXCEPTION) throw FromException(hr, exception);
    throw ComFailure(hr);
}

// Items come kEnumBatch at a time (each Next is a call into the server);
// each is released as soon as it has been handed on. A Next that fails
// reports its failure before any of that call's items, as the server gives
// none of them.
class DispatchEnum : public LateEnum {
public:
    explicit DispatchEnum(ComPtr<IEnumVARIANT> e) : e_(std::move(e)) {
        for (VARIANT& v : batch_) VariantInit(&v);
    }
    ~DispatchEnum() override {
        for (ULONG i = next_; i < fetched_; ++i) VariantClear(&batch_[i]);
    }
    DispatchEnum(const DispatchEnum&) = delete;
    DispatchEnum& operator=(const DispatchEnum&) = delete;

    bool Next(Variant& item) override {
        if (next_ == fetched_ && !Refill()) return false;
        VARIANT& v = batch_[next_++];
        struct Release {
            VARIANT& v;
            ~Release() { VariantClear(&v); }
        } release{v};
        item = FromComVariant(v, ClientBridge());
        return true;
    }

private:
    // False at the end: a Next that gives no item. A short batch is not
    // taken for the end, so a server that stops a batch early loses nothing.
    bool Refill() {
        next_ = fetched_ = 0;
        ULONG fetched = 0;
        const HRESULT hr = e_->Next(DispatchObject::kEnumBatch, batch_, &fetched);
        if (FAILED(hr)) {
            for (VARIANT& v : batch_) VariantInit(&v);  // a failed Next hands out no item
            throw Failure(hr);
        }
        fetched_ = hr == S_OK ? DispatchObject::kEnumBatch : std::min(fetched, DispatchObject::kEnumBatch);
        return fetched_ > 0;
    }

private:
    AppError Failure(HRESULT hr) const {
        const auto support = e_.As<ISupportErrorInfo>(IID_ISupportErrorInfo);
        if (support && support->InterfaceSupportsErrorInfo(IID_IEnumVARIANT) == S_OK)
            return ErrorInfoFailure(hr);
        return ComFailure(hr);
    }

    ComPtr<IEnumVARIANT> e_;
    VARIANT batch_[DispatchObject::kEnumBatch];
    ULONG fetched_ = 0;  // items the last Next gave
    ULONG next_ = 0;     // the next of them to hand on
};

}  // namespace

struct DispatchObject::IdTable {
    SRWLOCK lock = SRWLOCK_INIT;  // objects of one kind may live on several threads
    std::unordered_map<Text, DISPID> ids;
};

namespace {

struct GuidLess {
    bool operator()(const GUID& a, const GUID& b) const { return std::memcmp(&a, &b, sizeof a) < 0; }
};

// The GUID of the type the object publishes; GUID_NULL when it publishes none.
GUID TypeGuidOf(IDispatch& dispatch) {
    UINT count = 0;
    if (FAILED(dispatch.GetTypeInfoCount(&count)) || count == 0) return GUID_NULL;
    ComPtr<ITypeInfo> info;
    if (FAILED(dispatch.GetTypeInfo(0, LOCALE_USER_DEFAULT, info.Receive())) || !info) return GUID_NULL;
    TYPEATTR* attr = nullptr;
    if (FAILED(info->GetTypeAttr(&attr)) || !attr) return GUID_NULL;
    const GUID guid = attr->guid;
    info->ReleaseTypeAttr(attr);
    return guid;
}

// The table every object of the dispatch's type shares, or a table of its own.
std::shared_ptr<DispatchObject::IdTable> IdTableFor(IDispatch& dispatch) {
    const GUID guid = TypeGuidOf(dispatch);
    if (IsEqualGUID(guid, GUID_NULL)) return std::make_shared<DispatchObject::IdTable>();
    static SRWLOCK lock = SRWLOCK_INIT;
    static std::map<GUID, std::shared_ptr<DispatchObject::IdTable>, GuidLess> byType;
    AcquireSRWLockExclusive(&lock);
    std::shared_ptr<DispatchObject::IdTable>& table = byType[guid];
    if (!table) table = std::make_shared<DispatchObject::IdTable>();
    std::shared_ptr<DispatchObject::IdTable> shared = table;
    ReleaseSRWLockExclusive(&lock);
    return shared;
}

}  // namespace

const ObjectBridge& ClientBridge() {
    static const ClientObjectBridge bridge;
    return bridge;
}

DispatchObject::DispatchObject(ComPtr<IDispatch> dispatch) : dispatch_(std::move(dispatch)) {
    if (!dispatch_) throw AppError(kErrObjectRequired, u"Object required");
}

DISPID DispatchObject::IdOf(TextView member) {
    if (!ids_) ids_ = IdTableFor(*dispatch_.Get());
    Text key = FoldCase(member);
    AcquireSRWLockShared(&ids_->lock);
    const auto it = ids_->ids.find(key);
    const bool known = it != ids_->ids.end();
    const DISPID found = known ? it->second : DISPID_UNKNOWN;
    ReleaseSRWLockShared(&ids_->lock);
    if (known) return found;

    Text name(member);
    LPOLESTR names[] = {reinterpret_cast<LPOLESTR>(name.data())};
    DISPID id = DISPID_UNKNOWN;
    const HRESULT hr = dispatch_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) throw ComFailure(hr);
    AcquireSRWLockExclusive(&ids_->lock);
    ids_->ids.emplace(std::move(key), id);
    ReleaseSRWLockExclusive(&ids_->lock);
    return id;
}

Variant DispatchObject::Call(TextView member, CallKind kind, std::span<Arg> args) {
    if (kind == CallKind::Put && args.empty())
        throw AppError(kErrWrongArgumentCount);
    const DISPID id = IdOf(member);
    const ObjectBridge& bridge = ClientBridge();

    // values own what crosses; params are IDispatch's view of them, last
    // argument first. Calls with few arguments (nearly all) keep both on
    // the stack: a call is made per property read, tens per subscriber.
    const size_t n = args.size();
    constexpr size_t kOnStack = 4;
    ScopedVariant stackValues[kOnStack];
    VARIANT stackParams[kOnStack];
    std::vector<ScopedVariant> heapValues;
    std::vector<VARIANT> heapParams;
    if (n > kOnStack) {
        heapValues.resize(n);
        heapParams.resize(n);
    }
    ScopedVariant* values = n > kOnStack ? heapValues.data() : stackValues;
    VARIANT* params = n > kOnStack ? heapParams.data() : stackParams;
    for (size_t i = 0; i < n; ++i) {
        ToComVariant(args[i].value, values[i].Get(), bridge);
        VARIANT& p = params[n - 1 - i];
        if (args[i].byRef) {
            VariantInit(&p);
            V_VT(&p) = VT_BYREF | VT_VARIANT;
            V_VARIANTREF(&p) = values[i].Get();
        } else {
            p = *values[i];
        }
    }

    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS dp{};
    dp.rgvarg = n > 0 ? params : nullptr;
    dp.cArgs = static_cast<UINT>(n);
    WORD flags = DISPATCH_METHOD | DISPATCH_PROPERTYGET;
    if (kind == CallKind::Put) {
        flags = DISPATCH_PROPERTYPUT;
        dp.rgdispidNamedArgs = &putId;
        dp.cNamedArgs = 1;
    }

    ScopedVariant result;
    ExcepInfoHolder exception;
    UINT argError = 0;
    const HRESULT hr = dispatch_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &dp,
                                         kind == CallKind::Put ? nullptr : result.Get(),
                                         &exception.info, &argError);
    if (FAILED(hr)) ThrowFailure(hr, exception);

    for (size_t i = 0; i < n; ++i)
        if (args[i].byRef) args[i].value = FromComVariant(*values[i], bridge);
    return FromComVariant(*result, bridge);
}

std::unique_ptr<LateEnum> DispatchObject::NewEnum() {
    DISPPARAMS none{};
    ScopedVariant result;
    ExcepInfoHolder exception;
    UINT argError = 0;
    const HRESULT hr =
        dispatch_->Invoke(DISPID_NEWENUM, IID_NULL, LOCALE_USER_DEFAULT,
                          DISPATCH_METHOD | DISPATCH_PROPERTYGET, &none, result.Get(),
                          &exception.info, &argError);
    if (hr == DISP_E_MEMBERNOTFOUND || hr == DISP_E_UNKNOWNNAME) return nullptr;
    if (FAILED(hr)) ThrowFailure(hr, exception);

    IUnknown* unknown = nullptr;
    if (V_VT(result.Get()) == VT_UNKNOWN || V_VT(result.Get()) == VT_DISPATCH)
        unknown = V_UNKNOWN(result.Get());
    ComPtr<IEnumVARIANT> e;
    if (unknown) unknown->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(e.Receive()));
    if (!e) throw AppError(kErrObjectRequired, u"_NewEnum gave no IEnumVARIANT");
    return std::make_unique<DispatchEnum>(std::move(e));
}

}  // namespace fw
