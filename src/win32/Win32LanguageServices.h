#pragma once
// ILanguageServices over Win32. A language library is mapped as an image
// resource data file: its resources are readable with LoadStringW, and no
// code of it is run and no library it names is loaded.
#include <windows.h>

#include "platform/LanguageServices.h"

namespace fw {

class Win32LanguageServices : public ILanguageServices {
public:
    int32_t UserInterfaceLanguageId() override;
    LibraryHandle LoadLibraryAsData(const Text& path) override;
    void FreeLibrary(LibraryHandle library) override;
    Text LanguageName(int32_t languageId) override;

    static constexpr DWORD kLoadFlags = LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE;
};

}  // namespace fw
