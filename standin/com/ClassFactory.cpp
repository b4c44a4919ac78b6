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

ULONG STDMETHODCALLTYPE ClassFactory::AddRef() {
    return static_cast<ULONG>(InterlockedIncrement(&refs_));
}

ULONG STDMETHODCALLTYPE ClassFactory::Release() {
    const LONG n = InterlockedDecrement(&refs_);
    if (n == 0) delete this;
    return static_cast<ULONG>(n);
}

HRESULT STDMETHODCALLTYPE ClassFactory::CreateInstance(IUnknown* outer, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    try {
        IDispatch* object = TheServerHost().CreateObject(maker_);
        const HRESULT hr = object->QueryInterface(riid, ppv);
        object->Release();
        return hr;
    } catch (const fw::AppError& e) {
        return ReportFailure(e.Number(), e.Description());
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const std::exception& e) {
        return ReportFailure(E_FAIL, fw::FromUtf8(e.what()));
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT STDMETHODCALLTYPE ClassFactory::LockServer(BOOL lock) {
    if (lock)
        ModuleAddRef();
    else
        ModuleRelease();
    return S_OK;
}

}  // namespace standin::com
