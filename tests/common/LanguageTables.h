#pragma once
// The string tables of the shipped languages as the sources hold them: the
// built-in English one and the STRINGTABLE of each lang/Ferrowind_<code>.rc,
// for tests that check a rule over every language without building the
// libraries.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "localize/EnglishStrings.h"

namespace fw::testing {

// Texts by id, as UTF-8.
using StringTableSource = std::map<uint32_t, std::string>;

inline constexpr const char* kTranslatedCodes[] = {"DEU", "FRA", "ESN", "JPN"};

inline std::filesystem::path LanguageSource(const std::string& code) {
    return std::filesystem::path(FERROWIND_SOURCE_DIR) / "lang" / ("Ferrowind_" + code + ".rc");
}

// The STRINGTABLE entries of an .rc source: lines of the form  id, "text".
inline StringTableSource ReadStringTable(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    StringTableSource table;
    const std::regex entry(R"re(^\s*(\d+)\s*,\s*"(.*)"\s*$)re");
    std::string line;
    bool inTable = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "BEGIN") inTable = true;
        if (line == "END") inTable = false;
        std::smatch m;
        if (inTable && std::regex_match(line, m, entry)) {
            const auto id = static_cast<uint32_t>(std::stoul(m[1]));
            EXPECT_TRUE(table.emplace(id, m[2]).second) << "id " << id << " twice in " << path;
        }
    }
    return table;
}

inline StringTableSource EnglishTableSource() {
    StringTableSource table;
    for (const EnglishString& e : EnglishStrings()) table.emplace(e.id, ToUtf8(e.text));
    return table;
}

struct NamedTable {
    std::string code;  // "ENU" for the built-in English
    StringTableSource texts;
};

// English first, then every translation.
inline std::vector<NamedTable> AllLanguageTables() {
    std::vector<NamedTable> tables{{"ENU", EnglishTableSource()}};
    for (const char* code : kTranslatedCodes) tables.push_back({code, ReadStringTable(LanguageSource(code))});
    return tables;
}

}  // namespace fw::testing
