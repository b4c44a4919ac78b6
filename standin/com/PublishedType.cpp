/*
 * Serves minimal type information by which a client can tell one kind of object from another. A
 * type number is folded into the last bytes of a fixed GUID, and a TypeInfo built from that number
 * hands the GUID out through GetTypeAttr. Questions about members, names or libraries get
 * E_NOTIMPL. Each TypeInfo counts as a module reference from constructor to destructor, so
 * DllCanUnloadNow answers S_FALSE while a client still holds one.
 */
#include "com/PublishedType.h"

#include <new>

#include "com/ComObject.h"
#include "com/ModuleRefs.h"

namespace standin::com {
namespace {

// {6F0E51A4-93C2-4D7B-8B1E-5C2A7D4E0000}, the last two bytes the type's number.
constexpr GUID kPublishedTypeBase = {0x6f0e51a4, 0x93c2, 0x4d7b, {0x8b, 0x1e, 0x5c, 0x2a, 0x7d, 0x4e, 0x00, 0x00}};

class TypeInfo final : public RefCounted<ITypeInfo> {
public:
    // Holds the module, as every object it hands out does.
    explicit TypeInfo(size_t type) : guid_(PublishedTypeGuid(type)) { ModuleAddRef(); }
    ~TypeInfo() override { ModuleRelease(); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        // ITypeInfo derives directly from IUnknown, so the same pointer answers for both and the
        // object keeps one COM identity.
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_ITypeInfo)) {
            *ppv = static_cast<ITypeInfo*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }

    // The caller owns the TYPEATTR until it passes it to ReleaseTypeAttr, so the new here and the
    // delete there must stay a matching pair. The empty braces zero the remaining fields, so
    // cFuncs and cVars announce no members to ask for.
    HRESULT STDMETHODCALLTYPE GetTypeAttr(TYPEATTR** attr) override {
        if (!attr) return E_POINTER;
        *attr = new (std::nothrow) TYPEATTR{};
        if (!*attr) return E_OUTOFMEMORY;
        (*attr)->guid = guid_;
        (*attr)->typekind = TKIND_DISPATCH;
        (*attr)->wTypeFlags = TYPEFLAG_FDISPATCHABLE;
        (*attr)->cbSizeVft = sizeof(void*) * 7;  // IDispatch's seven methods
        (*attr)->memidConstructor = MEMBERID_NIL;
        (*attr)->memidDestructor = MEMBERID_NIL;
        return S_OK;
    }
    void STDMETHODCALLTYPE ReleaseTypeAttr(TYPEATTR* attr) override { delete attr; }

    HRESULT STDMETHODCALLTYPE GetTypeComp(ITypeComp** comp) override { return Nothing(comp); }
    HRESULT STDMETHODCALLTYPE GetFuncDesc(UINT, FUNCDESC** desc) override { return Nothing(desc); }
    HRESULT STDMETHODCALLTYPE GetVarDesc(UINT, VARDESC** desc) override { return Nothing(desc); }
    HRESULT STDMETHODCALLTYPE GetNames(MEMBERID, BSTR*, UINT, UINT* count) override {
        if (count) *count = 0;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetRefTypeOfImplType(UINT, HREFTYPE*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetImplTypeFlags(UINT, INT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(LPOLESTR*, UINT, MEMBERID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(PVOID, MEMBERID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetDocumentation(MEMBERID, BSTR* name, BSTR* doc, DWORD*,
                                               BSTR* file) override {
        // Callers may pass null for strings they don't want; the others are cleared so that
        // freeing them afterwards is harmless.
        for (BSTR* b : {name, doc, file})
            if (b) *b = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetDllEntry(MEMBERID, INVOKEKIND, BSTR*, BSTR*, WORD*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetRefTypeInfo(HREFTYPE, ITypeInfo** info) override { return Nothing(info); }
    HRESULT STDMETHODCALLTYPE AddressOfMember(MEMBERID, INVOKEKIND, PVOID* address) override {
        return Nothing(address);
    }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown*, REFIID, PVOID* object) override {
        return Nothing(object);
    }
    HRESULT STDMETHODCALLTYPE GetMops(MEMBERID, BSTR* mops) override { return Nothing(mops); }
    HRESULT STDMETHODCALLTYPE GetContainingTypeLib(ITypeLib** lib, UINT* index) override {
        if (index) *index = 0;
        return Nothing(lib);
    }
    // Nothing to free, since GetFuncDesc and GetVarDesc never hand out a descriptor.
    void STDMETHODCALLTYPE ReleaseFuncDesc(FUNCDESC*) override {}
    void STDMETHODCALLTYPE ReleaseVarDesc(VARDESC*) override {}

private:
    template <class T>
    static HRESULT Nothing(T** out) {
        if (out) *out = nullptr;
        return E_NOTIMPL;
    }

    GUID guid_;
};

}  // namespace

GUID PublishedTypeGuid(size_t type) {
    GUID guid = kPublishedTypeBase;
    // High byte first: type 258 (0x0102) ends the GUID in 01 02. Only the low 16 bits count, so
    // type numbers must stay below 65536 to be distinct; 65536 would give the GUID of type 0.
    guid.Data4[6] = static_cast<unsigned char>(type >> 8);
    guid.Data4[7] = static_cast<unsigned char>(type);
    return guid;
}

ITypeInfo* PublishedTypeInfo(size_t type) { return new (std::nothrow) TypeInfo(type); }

}  // namespace standin::com
