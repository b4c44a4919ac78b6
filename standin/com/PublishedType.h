#pragma once
// The type information a LateDispatch publishes for its kind of object: one
// GUID per type number (DispatchHost::TypeOf), as a real automation server's
// type library gives one per interface. It carries what a client needs to tell kinds apart (the GUID,
// TKIND_DISPATCH) and nothing more: its members are found by GetIDsOfNames
// on the object, so the rest of ITypeInfo answers E_NOTIMPL.
#include <windows.h>
#include <oaidl.h>

#include <cstddef>

namespace standin::com {

// The GUID published for type number `type`.
GUID PublishedTypeGuid(size_t type);

// A new reference to the type information of type number `type`; null when
// memory runs out.
ITypeInfo* PublishedTypeInfo(size_t type);

}  // namespace standin::com
