/*
 * Creates server objects for COM clients and keeps the module referenced while a factory or a
 * client's lock exists.
 */
#include "com/ClassFactory.h"

#include <new>

#include "com/ModuleRefs.h"
#include "com/StandInIds.h"

namespace standin::com {

ClassFactory::ClassFactory(ServerHost::Maker maker) : maker_(maker) {
    ModuleAddRef();
}
ClassFactory::~ClassFactory() {
    ModuleRelease();
}

HRESULT STDMETHODCALLTYPE ClassFactory::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
        *ppv = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE ClassFactory::CreateInstance(IUnknown* outer, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // The objects cannot be part of an outer object, so aggregation is refused.
    if (outer) return CLASS_E_NOAGGREGATION;
    return Reported(
        [&] {
            // CreateObject gives a reference, and QueryInterface adds the client's own. Releasing
            // the first leaves the client as sole holder, or frees the object when the interface
            // is not supported.
            IDispatch* object = TheServerHost().CreateObject(maker_);
            const HRESULT hr = object->QueryInterface(riid, ppv);
            object->Release();
            return hr;
        },
        ReportFailure);
}

HRESULT STDMETHODCALLTYPE ClassFactory::LockServer(BOOL lock) {
    if (lock)
        ModuleAddRef();
    else
        ModuleRelease();
    // Each TRUE must be matched by one FALSE, as the lock shares the module's reference count.
    return S_OK;
}

}  // namespace standin::com
