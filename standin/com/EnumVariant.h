#pragma once
// IEnumVARIANT over a fw::LateEnum: what _NewEnum (DISPID_NEWENUM) of a
// LateDispatch hands out. Items go out through the host's bridge, under its
// lock and after its before-call hook, like the results of any call. Reset
// and Clone need the walk to be a standin::Walk (E_NOTIMPL otherwise). A
// failure returns its number as the HRESULT and leaves its description in
// the thread's error info (ISupportErrorInfo says so).
#include <windows.h>
#include <oaidl.h>

#include <exception>
#include <memory>

#include "com/LateDispatch.h"

namespace standin::com {

class EnumVariant final : public RefCounted<IEnumVARIANT, ISupportErrorInfo> {
public:
    // A new reference.
    static IEnumVARIANT* Make(std::unique_ptr<fw::LateEnum> walk,
                              std::shared_ptr<const DispatchHost> host);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;

    // Fills up to celt items from rgVar[0]; S_FALSE when fewer remain. An
    // item that fails ends the call before it: the items fetched before it
    // go out (S_FALSE), and the failure comes with the next call, so that
    // each failure concerns one item whatever the batch. A failure at the
    // call's first item fails the call, giving none.
    HRESULT STDMETHODCALLTYPE Next(ULONG celt, VARIANT* rgVar, ULONG* pCeltFetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG celt) override;
    HRESULT STDMETHODCALLTYPE Reset() override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** ppEnum) override;

    HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID riid) override;

private:
    EnumVariant(std::unique_ptr<fw::LateEnum> walk, std::shared_ptr<const DispatchHost> host);
    ~EnumVariant() override;
    // Runs step under the host's lock; an exception becomes the HRESULT.
    template <class Step>
    HRESULT Guarded(Step&& step);

    std::unique_ptr<fw::LateEnum> walk_;
    std::shared_ptr<const DispatchHost> host_;
    std::exception_ptr heldFailure_;  // an item's failure, for the next call
};

}  // namespace standin::com
