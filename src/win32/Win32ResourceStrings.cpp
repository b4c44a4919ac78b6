#include "win32/Win32ResourceStrings.h"

#include "platform/AppError.h"
#include "win32/WideText.h"

namespace fw {
namespace {

// LoadStringW looks up only the low 16 bits of an id; a wider number must not
// find the string of another id.
bool IsResourceId(uint32_t id) {
    return id <= 0xFFFF;
}

}  // namespace

HMODULE Win32ResourceStrings::ToModule(LibraryHandle library) {
    if (library == 0) return GetModuleHandleW(nullptr);
    return reinterpret_cast<HMODULE>(static_cast<ULONG_PTR>(library));
}

int Win32ResourceStrings::LoadText(LibraryHandle library, uint32_t id, char16_t* buffer,
                                     int capacity) {
    // A capacity of 0 would ask LoadStringW for a pointer instead of a copy.
    if (capacity <= 0 || !IsResourceId(id)) return 0;
    return ::LoadStringW(ToModule(library), id, reinterpret_cast<wchar_t*>(buffer), capacity);
}

Text Win32ResourceStrings::BuiltInString(uint32_t id) {
    // The pointer form gives the string in place with its exact length, so no
    // buffer limits it; a length of 0 is how the table marks an id it lacks.
    const WCHAR* text = nullptr;
    const int length = IsResourceId(id) ? ::LoadStringW(GetModuleHandleW(nullptr), id,
                                                        reinterpret_cast<LPWSTR>(&text), 0)
                                        : 0;
    if (length <= 0 || text == nullptr)
        throw AppError(kErrResourceNotFound,
                       u"Resource with identifier '" + ToDecimal(id) + u"' not found");
    return FromWide(text, static_cast<size_t>(length));
}

}  // namespace fw
