#pragma once
// The class object for one of the stand-in's two classes: each instance is a
// new object of the process's one server, served as IDispatch.
#include <windows.h>
#include <unknwn.h>

#include "com/ServerHost.h"

namespace standin::com {

class ClassFactory final : public RefCounted<IClassFactory> {
public:
    explicit ClassFactory(ServerHost::Maker maker);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    // A server that cannot be loaded fails with the error's number and leaves
    // its description in the thread's error info (GetErrorInfo).
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;

private:
    ~ClassFactory() override;

    ServerHost::Maker maker_;
};

}  // namespace standin::com
