#pragma once
// What language discovery needs from the platform besides files: the user's
// language, libraries loaded as data only, and the platform's language names.
#include <cstdint>

#include "platform/ResourceStrings.h"
#include "platform/Text.h"

namespace fw {

class ILanguageServices {
public:
    virtual ~ILanguageServices() = default;
    // The user's display language (the language Windows shows its own texts in).
    virtual int32_t UserInterfaceLanguageId() = 0;
    // Maps the file as resources only, never running any of its code; 0 when
    // the file is missing or cannot be loaded.
    virtual LibraryHandle LoadLibraryAsData(const Text& path) = 0;
    // Raises AppError when the platform refuses.
    virtual void FreeLibrary(LibraryHandle library) = 0;
    // The platform's display name of a language, in its own UI language;
    // empty when it has none.
    virtual Text LanguageName(int32_t languageId) = 0;
};

}  // namespace fw
