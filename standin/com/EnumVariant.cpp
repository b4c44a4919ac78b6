/*
 * Hands a model walk to COM clients as an enumerator. Calls that touch the walk go through
 * Guarded, which takes the host's lock, runs its before-call hook and turns exceptions into
 * HRESULTs. The walk, its position and a failure held back by Next are the state that successive
 * calls share.
 */
#include "com/EnumVariant.h"

#include <new>
#include <utility>
#include <vector>

#include "com/ModuleRefs.h"
#include "model/StandIn.h"
#include "win32/VariantConvert.h"

namespace standin::com {

IEnumVARIANT* EnumVariant::Make(std::unique_ptr<fw::LateEnum> walk,
                                std::shared_ptr<const DispatchHost> host) {
    return new EnumVariant(std::move(walk), std::move(host));
}

EnumVariant::EnumVariant(std::unique_ptr<fw::LateEnum> walk,
                         std::shared_ptr<const DispatchHost> host)
    : walk_(std::move(walk)), host_(std::move(host)) {
    ModuleAddRef();
}

EnumVariant::~EnumVariant() {
    {
        // The model's objects are let go under the model's lock.
        std::lock_guard lock(host_->Mutex());
        walk_.reset();
    }
    // The inner scope ends first, so the host's lock is free again before the module reference and
    // then host_ are given up.
    ModuleRelease();
}

HRESULT STDMETHODCALLTYPE EnumVariant::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IEnumVARIANT)) {
        *ppv = static_cast<IEnumVARIANT*>(this);
    } else if (IsEqualIID(riid, IID_ISupportErrorInfo)) {
        *ppv = static_cast<ISupportErrorInfo*>(this);
    } else {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

template <class Step>
HRESULT EnumVariant::Guarded(Step&& step) {
    return Reported(
        [&] {
            std::lock_guard lock(host_->Mutex());
            host_->BeforeCall();
            return step();
        },
        ReportFailure);
}

HRESULT STDMETHODCALLTYPE EnumVariant::Next(ULONG celt, VARIANT* rgVar, ULONG* pCeltFetched) {
    if (pCeltFetched) *pCeltFetched = 0;
    if (celt == 0) return S_OK;
    if (!rgVar) return E_POINTER;
    // Clears every slot before anything can fail, since the caller's array may hold garbage and
    // must be valid to clear afterwards.
    for (ULONG i = 0; i < celt; ++i) VariantInit(&rgVar[i]);
    ULONG fetched = 0;
    const HRESULT hr = Guarded([&] {
        // Exchange empties the member before throwing, so a held failure is reported once and the
        // following call goes on with the walk.
        if (heldFailure_) std::rethrow_exception(std::exchange(heldFailure_, nullptr));
        try {
            // The count rises only after an item is both fetched and converted. With celt 5 and a
            // third item that fails, fetched is 2: the call returns two items and S_FALSE, and the
            // next call reports the failure.
            for (fw::Variant item; fetched < celt && walk_->Next(item); ++fetched)
                fw::ToComVariant(item, &rgVar[fetched], *host_);
        } catch (...) {
            if (fetched == 0) throw;
            heldFailure_ = std::current_exception();
        }
        return fetched == celt ? S_OK : S_FALSE;
    });
    if (FAILED(hr)) {
        for (ULONG i = 0; i < fetched; ++i) VariantClear(&rgVar[i]);
        return hr;
    }
    if (pCeltFetched) *pCeltFetched = fetched;
    return hr;
}

HRESULT STDMETHODCALLTYPE EnumVariant::Skip(ULONG celt) {
    return Guarded([&] {
        for (fw::Variant item; celt > 0; --celt)
            if (!walk_->Next(item)) return S_FALSE;
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE EnumVariant::Reset() {
    return Guarded([&] {
        auto* walk = dynamic_cast<Walk*>(walk_.get());
        if (!walk) return E_NOTIMPL;
        walk->Reset();
        // A failure held from the earlier pass has no place in a walk that starts over.
        heldFailure_ = nullptr;
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE EnumVariant::Clone(IEnumVARIANT** ppEnum) {
    if (!ppEnum) return E_POINTER;
    *ppEnum = nullptr;
    return Guarded([&] {
        auto* walk = dynamic_cast<Walk*>(walk_.get());
        if (!walk) return E_NOTIMPL;
        *ppEnum = Make(walk->Clone(), host_);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE EnumVariant::InterfaceSupportsErrorInfo(REFIID riid) {
    // Only failures of IEnumVARIANT's methods are described through the thread's error info.
    return IsEqualIID(riid, IID_IEnumVARIANT) ? S_OK : S_FALSE;
}

}  // namespace standin::com
