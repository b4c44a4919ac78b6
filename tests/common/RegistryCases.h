#pragma once
// What the registry double must answer as the real registry does, kept as
// data: values of each type and length read back through RegistryAPI, and
// subkeys added in one order and listed in the registry's own. The native
// test runs the table against FakeRegistry; the Wine test runs it against
// Win32Registry and the double side by side.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/RegistryAPI.h"
#include "platform/Registry.h"
#include "platform/Variant.h"

namespace fw::test_support {

struct RegistryValueCase {
    const char* name;  // also the value's name
    uint32_t type;
    std::string stored;  // the bytes as RegQueryValueExA hands them out; text in ASCII only
    int16_t selector;
    std::optional<Variant> expected;  // nullopt: the default comes back
};

inline std::vector<RegistryValueCase> RegistryValueCases() {
    using namespace std::string_literals;
    return {
        {"Text", kRegSz, "  Switch.cfg  \0"s, kRegSelectText, Variant(u"  Switch.cfg  ")},
        {"Text1023", kRegSz, std::string(1023, 'a') + '\0', kRegSelectText, Variant(Text(1023, u'a'))},
        {"Text1024", kRegSz, std::string(1024, 'a') + '\0', kRegSelectText, std::nullopt},
        {"TextUnterminated", kRegSz, "abc", kRegSelectText, Variant(u"abc")},
        {"TextEmpty", kRegSz, "", kRegSelectText, Variant(u"")},
        {"TextTerminatorOnly", kRegSz, "\0"s, kRegSelectText, Variant(u"")},
        {"TextEmbeddedZero", kRegSz, "a\0b\0"s, kRegSelectText, Variant(Text(u"a\0b", 3))},
        {"DwordAsText", kRegDword, "ABC\0"s, kRegSelectText, Variant(u"ABC")},
        {"Dword", kRegDword, "\x00\x00\x04\x00"s, kRegSelectDword, Variant(int32_t{0x00040000})},
        {"DwordHighBit", kRegDword, "\xFE\xFF\xFF\xFF"s, kRegSelectDword, Variant(int32_t{-2})},
        {"Binary1", kRegBinary, "\0"s, kRegSelectBinary, Variant(Bytes{0})},
        {"Binary4096", kRegBinary, std::string(4096, '\x5A'), kRegSelectBinary, Variant(Bytes(4096, 0x5A))},
        {"Binary4097", kRegBinary, std::string(4097, '\x5A'), kRegSelectBinary, std::nullopt},
        {"BinaryEmpty", kRegBinary, "", kRegSelectBinary, Variant(Bytes())},
    };
}

struct SubkeyListingCase {
    const char* name;
    std::vector<std::string> added;  // in this order
    std::vector<Text> listed;        // as the registry lists them
};

inline std::vector<SubkeyListingCase> SubkeyListingCases() {
    std::vector<std::string> switches;
    for (int i = 1; i <= 11; ++i) switches.push_back("Switch " + std::to_string(i));
    return {
        {"eleven switches added by number",
         switches,
         {u"Switch 1", u"Switch 10", u"Switch 11", u"Switch 2", u"Switch 3", u"Switch 4", u"Switch 5", u"Switch 6",
          u"Switch 7", u"Switch 8", u"Switch 9"}},
        // Windows compares the names upper-cased, Wine lower-cased: the two
        // agree but for the signs between Z and a ([\]^_`), which no case uses.
        {"names in mixed case and with signs",
         {"switch 3", "Switch-9", "Ports", "SwitchA", "SWITCH 2", "Switch 1", "a"},
         {u"a", u"Ports", u"Switch 1", u"SWITCH 2", u"switch 3", u"Switch-9", u"SwitchA"}},
    };
}

}  // namespace fw::test_support
