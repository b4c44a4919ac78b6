#pragma once
// String resources in memory: the program's own table (the built-in English
// texts unless a test changes them) and "language libraries", each an id-to-
// text map under its own handle. LoadString follows LoadStringW: handle 0 is
// the program's own table, an unknown handle or id gives 0, an empty text
// counts as no text, and at most capacity - 1 units are copied and terminated.
#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>

#include "localize/EnglishStrings.h"
#include "platform/AppError.h"
#include "platform/ResourceStrings.h"

namespace fw {

class FakeResourceStrings : public IResourceStrings {
  public:
    using Table = std::map<uint32_t, Text>;

    FakeResourceStrings() {
        for (const EnglishString& e : EnglishStrings()) builtIn[e.id] = Text(e.text);
    }

    Table builtIn;                              // the program's own table
    std::map<LibraryHandle, Table> libraries;   // loaded language libraries
    std::optional<AppError> loadStringFailure;  // LoadText raises this when set
    int loadStringCalls = 0;
    int builtInCalls = 0;

    int LoadText(LibraryHandle library, uint32_t id, char16_t* buffer, int capacity) override {
        ++loadStringCalls;
        if (loadStringFailure) throw *loadStringFailure;
        const Table* table = &builtIn;
        if (library != 0) {
            const auto lib = libraries.find(library);
            if (lib == libraries.end()) return 0;
            table = &lib->second;
        }
        const auto it = table->find(id);
        if (it == table->end() || capacity <= 0) return 0;
        const int count = std::min(static_cast<int>(it->second.size()), capacity - 1);
        std::copy_n(it->second.data(), count, buffer);
        buffer[count] = u'\0';
        return count;
    }

    Text BuiltInString(uint32_t id) override {
        ++builtInCalls;
        const auto it = builtIn.find(id);
        if (it == builtIn.end() || it->second.empty())
            throw AppError(kErrResourceNotFound,
                           u"Resource with identifier '" + ToDecimal(id) + u"' not found");
        return it->second;
    }
};

}  // namespace fw
