#pragma once
// IDispatch over any fw::LateObject: how the stand-in's directory model is
// served to COM clients. Member names get DISPIDs from one table per module
// (names match without regard to case); results that are objects go out as
// LateDispatch too, and the same LateObject keeps the same IDispatch while it
// lives, so an object handed back to the server arrives as itself.
#include <windows.h>
#include <oaidl.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>

#include "com/ComObject.h"
#include "platform/LateObject.h"
#include "win32/VariantConvert.h"

namespace standin {
class TypedCallee;
}

namespace standin::com {

// What all LateDispatch objects of one server share: the bridge for objects,
// a lock that lets one client call at a time into the model, a hook run
// before every call from a client (the server uses it to pick up state
// switches), and optionally the members an object has, so that
// GetIDsOfNames refuses other names as a real server does, and the type an
// object publishes as type information (a number per kind of object).
class DispatchHost : public fw::ObjectBridge, public std::enable_shared_from_this<DispatchHost> {
public:
    using MemberCheck = std::function<bool(const fw::LateObject&, fw::TextView member)>;
    // The type the object publishes, as a number; none where it publishes none.
    using TypeOf = std::function<std::optional<size_t>(const fw::LateObject&)>;

    explicit DispatchHost(std::function<void()> beforeCall = {}, MemberCheck hasMember = {},
                          TypeOf typeOf = {})
        : beforeCall_(std::move(beforeCall)),
          hasMember_(std::move(hasMember)),
          typeOf_(std::move(typeOf)) {}

    // This module's LateDispatch objects go back as their LateObject, other
    // objects go out as LateDispatch; a foreign IDispatch arrives as DispatchObject.
    IDispatch* ToDispatch(const fw::ObjectRef& object) const override;
    fw::ObjectRef FromDispatch(IDispatch* dispatch) const override;

    std::recursive_mutex& Mutex() const { return mutex_; }
    void BeforeCall() const {
        if (beforeCall_) beforeCall_();
    }
    bool HasMember(const fw::LateObject& object, fw::TextView member) const {
        return !hasMember_ || hasMember_(object, member);
    }
    std::optional<size_t> PublishedType(const fw::LateObject& object) const {
        return typeOf_ ? typeOf_(object) : std::nullopt;
    }

private:
    std::function<void()> beforeCall_;
    MemberCheck hasMember_;
    TypeOf typeOf_;
    mutable std::recursive_mutex mutex_;
};

class LateDispatch final : public RefCounted<IDispatch> {
public:
    // A new reference to the IDispatch standing for object (not null).
    static IDispatch* Wrap(const fw::ObjectRef& object, std::shared_ptr<const DispatchHost> host);
    // The LateObject behind one of this module's LateDispatch objects, else null.
    static fw::ObjectRef Unwrap(IDispatch* dispatch);
    // LateDispatch objects alive in this module.
    static long LiveCount();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;

    // One type (a GUID per type number) where the host names the object's
    // type; none otherwise.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                                            DISPID* ids) override;
    // Arguments arrive last first; DISPATCH_PROPERTYPUT(REF) makes a Put whose
    // value (the named argument DISPID_PROPERTYPUT) is the last argument.
    // By-reference arguments get the values the object left in them. An
    // AppError becomes DISP_E_EXCEPTION with its number as EXCEPINFO.scode.
    // DISPID_NEWENUM ("_NewEnum") gives the object's NewEnum() as an
    // IEnumVARIANT (VT_UNKNOWN); DISP_E_MEMBERNOTFOUND where it has none.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags,
                                     DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argError) override;

private:
    LateDispatch(fw::ObjectRef object, std::shared_ptr<const DispatchHost> host);
    // Invoke past its checks of the request; failures raise.
    HRESULT InvokeMember(DISPID id, bool put, DISPPARAMS& params, VARIANT* result, UINT* argError);
    HRESULT NewEnum(const DISPPARAMS& params, VARIANT* result);
    ~LateDispatch() override;
    bool TryAddRef();  // fails once the count has reached 0

    fw::ObjectRef object_;
    standin::TypedCallee* typed_;  // object_ as the model's, told the arguments' types; or null
    std::shared_ptr<const DispatchHost> host_;
};

// Gives these names their DISPIDs before any other, in this order, so that
// they are the same in every process and every load of the module: clients
// keep the DISPIDs of a published type for every object of that type. Call
// before the first object is served.
void FixMemberIds(std::span<const std::string_view> names);

// Fills EXCEPINFO the way the stand-in reports every failure; returns the
// HRESULT for Invoke.
HRESULT RaiseException(int32_t number, fw::TextView description, EXCEPINFO* exception);

// For methods without EXCEPINFO: leaves the description in the thread's
// error info and returns the number as a failing HRESULT.
HRESULT ReportFailure(int32_t number, fw::TextView description);

}  // namespace standin::com
