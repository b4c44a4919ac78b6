#pragma once
// What every COM object of the stand-in shares: its reference count, and
// the way a failure inside a method becomes an HRESULT.
#include <windows.h>

#include <exception>
#include <new>

#include "platform/AppError.h"

namespace standin::com {

// AddRef and Release for all the interfaces an object implements; the last
// Release deletes it.
template <class... Interfaces>
class RefCounted : public Interfaces... {
public:
    ULONG STDMETHODCALLTYPE AddRef() override {
        return static_cast<ULONG>(InterlockedIncrement(&refs_));
    }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG n = InterlockedDecrement(&refs_);
        if (n == 0) delete this;
        return static_cast<ULONG>(n);
    }

protected:
    RefCounted() = default;
    virtual ~RefCounted() = default;

    LONG refs_ = 1;
};

// Runs body (which returns the HRESULT); an exception it raises goes to
// report(number, description), which says how the method reports it and
// returns the HRESULT. Running out of memory is E_OUTOFMEMORY.
template <class Body, class Report>
HRESULT Reported(Body&& body, Report&& report) {
    try {
        return body();
    } catch (const fw::AppError& e) {
        return report(e.Number(), e.Description());
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const std::exception& e) {
        return report(E_FAIL, fw::FromUtf8(e.what()));
    } catch (...) {
        return report(E_UNEXPECTED, u"Unexpected failure in the stand-in");
    }
}

}  // namespace standin::com
