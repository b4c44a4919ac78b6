/*
 * Runs the system's WebBrowser control inside a window of the program: creates it, activates it in
 * place, sends it to an address and takes it down again. Create hands this object to the control
 * as its client site, and the control calls back through QueryInterface, GetWindow and
 * GetWindowContext to learn its parent window and rectangle. For that reason parent_ and place_
 * are filled in before the activation. Destroy undoes those steps in reverse, also after a Create
 * that stopped halfway.
 */
#include "ui/BrowserHost.h"

namespace fw::ui {
namespace {

// The HTML document class of the system's HTML engine (mshtml), spelt out:
// the import libraries do not carry it.
constexpr CLSID kClsidHtmlDocument = {0x25336920, 0x03F9, 0x11CF, {0x8F, 0xD0, 0x00, 0xAA, 0x00, 0x68, 0x6F, 0x13}};

}  // namespace

BrowserHost::~BrowserHost() { Destroy(); }

bool BrowserHost::HtmlEngineAvailable() {
    IClassFactory* factory = nullptr;
    if (FAILED(CoGetClassObject(kClsidHtmlDocument, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                                reinterpret_cast<void**>(&factory))))
        return false;
    factory->Release();
    return true;
}

bool BrowserHost::Create(HWND parent, const RECT& place) {
    // A repeated Create starts from nothing: the old control is closed and OLE balanced before
    // oleInitialized_ is overwritten.
    Destroy();
    parent_ = parent;
    place_ = place;
    // In-place activation wants OLE, not only COM, on this thread.
    oleInitialized_ = SUCCEEDED(OleInitialize(nullptr));
    if (FAILED(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                reinterpret_cast<void**>(object_.Receive()))) ||
        FAILED(object_->SetClientSite(static_cast<IOleClientSite*>(this)))) {
        Destroy();
        return false;
    }
    OleSetContainedObject(object_.Get(), TRUE);
    RECT r = place_;
    // IWebBrowser2 is fetched last, so a filled browser_, which Exists() reports, means that every
    // step of Create succeeded.
    if (FAILED(object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, static_cast<IOleClientSite*>(this), 0, parent_,
                               &r)) ||
        FAILED(object_->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(browser_.Receive())))) {
        Destroy();
        return false;
    }
    return true;
}

bool BrowserHost::Navigate(const Text& address) {
    if (!browser_) return false;
    BSTR url = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(address.data()), static_cast<UINT>(address.size()));
    if (!url) return false;
    // An empty VARIANT stands for an optional argument not given: flags, target frame, post data
    // and headers.
    VARIANT empty;
    VariantInit(&empty);
    const HRESULT hr = browser_->Navigate(url, &empty, &empty, &empty, &empty);
    SysFreeString(url);
    // Success means that the navigation was accepted, not that the page has loaded.
    return SUCCEEDED(hr);
}

void BrowserHost::Move(const RECT& place) {
    place_ = place;
    if (!object_) return;
    ComPtr<IOleInPlaceObject> inPlace;
    if (SUCCEEDED(object_->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(inPlace.Receive()))))
        inPlace->SetObjectRects(&place_, &place_);
}

// Clearing the client site makes the control let go of this object, which its own reference count
// does not keep alive. The interface pointers are released before OLE is shut down, as they may
// not be used after it. A second call finds nothing left to do.
void BrowserHost::Destroy() {
    browser_.Reset();
    if (object_) {
        ComPtr<IOleInPlaceObject> inPlace;
        if (SUCCEEDED(object_->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(inPlace.Receive()))))
            inPlace->InPlaceDeactivate();
        inPlace.Reset();
        object_->Close(OLECLOSE_NOSAVE);
        object_->SetClientSite(nullptr);
        object_.Reset();
    }
    // OleInitialize also succeeds with S_FALSE when the thread already had OLE, and that call
    // needs its OleUninitialize too.
    if (oleInitialized_) {
        OleUninitialize();
        oleInitialized_ = false;
    }
}

// Several bases carry IUnknown and IOleWindow, so each id is tied to one fixed base; a plain cast
// would be ambiguous, and COM wants the same IUnknown pointer every time.
STDMETHODIMP BrowserHost::QueryInterface(REFIID riid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (riid == IID_IUnknown || riid == IID_IOleClientSite) *out = static_cast<IOleClientSite*>(this);
    else if (riid == IID_IOleWindow || riid == IID_IOleInPlaceSite) *out = static_cast<IOleInPlaceSite*>(this);
    else if (riid == IID_IOleInPlaceUIWindow || riid == IID_IOleInPlaceFrame)
        *out = static_cast<IOleInPlaceFrame*>(this);
    else return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

STDMETHODIMP BrowserHost::GetMoniker(DWORD, DWORD, IMoniker** out) {
    if (out) *out = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP BrowserHost::GetContainer(IOleContainer** out) {
    if (out) *out = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP BrowserHost::GetWindow(HWND* out) {
    if (!out) return E_POINTER;
    *out = parent_;
    return S_OK;
}

// The frame pointer goes out with a reference of its own, as for any COM out parameter. A null
// `doc` tells the control that the document window and the frame window are the same.
STDMETHODIMP BrowserHost::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc, LPRECT pos,
                                           LPRECT clip, LPOLEINPLACEFRAMEINFO info) {
    if (frame) {
        *frame = static_cast<IOleInPlaceFrame*>(this);
        AddRef();
    }
    if (doc) *doc = nullptr;
    if (pos) *pos = place_;
    if (clip) *clip = place_;
    if (info) {
        info->cb = sizeof(OLEINPLACEFRAMEINFO);
        info->fMDIApp = FALSE;
        info->hwndFrame = parent_;
        info->haccel = nullptr;
        info->cAccelEntries = 0;
    }
    return S_OK;
}

STDMETHODIMP BrowserHost::OnPosRectChange(LPCRECT pos) {
    if (pos) Move(*pos);
    return S_OK;
}

}  // namespace fw::ui
