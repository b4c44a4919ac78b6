#include "win32/DispatchObject.h"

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

// One IEnumVARIANT item at a time: a failure then concerns exactly one item.
class DispatchEnum : public LateEnum {
public:
    explicit DispatchEnum(ComPtr<IEnumVARIANT> e) : e_(std::move(e)) {}

    bool Next(Variant& item) override {
        ScopedVariant v;
        ULONG fetched = 0;
        const HRESULT hr = e_->Next(1, v.Get(), &fetched);
        if (FAILED(hr)) throw Failure(hr);
        if (hr != S_OK && fetched != 1) return false;
        item = FromComVariant(*v, ClientBridge());
        return true;
    }

private:
    AppError Failure(HRESULT hr) const {
        const auto support = e_.As<ISupportErrorInfo>(IID_ISupportErrorInfo);
        if (support && support->InterfaceSupportsErrorInfo(IID_IEnumVARIANT) == S_OK)
            return ErrorInfoFailure(hr);
        return ComFailure(hr);
    }

    ComPtr<IEnumVARIANT> e_;
};

}  // namespace

const ObjectBridge& ClientBridge() {
    static const ClientObjectBridge bridge;
    return bridge;
}

DispatchObject::DispatchObject(ComPtr<IDispatch> dispatch) : dispatch_(std::move(dispatch)) {
    if (!dispatch_) throw AppError(kErrObjectRequired, u"Object required");
}

DISPID DispatchObject::IdOf(TextView member) {
    Text key = FoldCase(member);
    if (auto it = ids_.find(key); it != ids_.end()) return it->second;
    Text name(member);
    LPOLESTR names[] = {reinterpret_cast<LPOLESTR>(name.data())};
    DISPID id = DISPID_UNKNOWN;
    const HRESULT hr = dispatch_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) throw ComFailure(hr);
    ids_.emplace(std::move(key), id);
    return id;
}

Variant DispatchObject::Call(TextView member, CallKind kind, std::span<Arg> args) {
    if (kind == CallKind::Put && args.empty())
        throw AppError(kErrWrongArgumentCount);
    const DISPID id = IdOf(member);
    const ObjectBridge& bridge = ClientBridge();

    // values own what crosses; params are IDispatch's view of them, last argument first.
    const size_t n = args.size();
    std::vector<ScopedVariant> values(n);
    std::vector<VARIANT> params(n);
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
    dp.rgvarg = params.data();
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
