/*
 * Turns the fixture's registry section into a RegistrySetup: keys to remove, keys to create and
 * values to write. ReadRegistryBlock walks the section's fields, expanding the named shortcuts
 * into fixed paths and passing free-form entries to RawValue. Text destined for the registry goes
 * through ToAnsi, and unknown fields are reported through Bad with their place in the fixture.
 * Nothing here touches the registry itself.
 */
#include "RegistryBlock.h"

#include "FixtureReading.h"
#include "Values.h"

namespace standin {
namespace {

using json = nlohmann::json;
using fixture::Array;
using fixture::Bad;
using fixture::Item;
using fixture::RequireObject;
using fixture::StringField;

// Text as the registry's 8-bit functions store it: Latin-1, '?' for the rest.
std::string ToAnsi(const std::string& utf8) {
    // For example, U+00E9 becomes the single byte 0xE9, while U+20AC becomes '?'.
    std::string out;
    for (char16_t c : fw::FromUtf8(utf8)) out.push_back(c <= 0xFF ? static_cast<char>(c) : '?');
    return out;
}

// Types 1, 3 and 4 are Windows' REG_SZ, REG_BINARY and REG_DWORD. A missing name stays empty, but
// a path and some data are required.
RegistryValue RawValue(const json& o, const std::string& where) {
    RequireObject(o, where);
    RegistryValue r;
    // Kept apart from the value, because an empty text or the number 0 is valid data and could not
    // be told from a missing field.
    bool data = false;
    for (auto it = o.begin(); it != o.end(); ++it) {
        const std::string& key = it.key();
        if (key == "path") {
            r.path = ToAnsi(StringField(it.value(), where, key));
        } else if (key == "name") {
            r.name = ToAnsi(StringField(it.value(), where, key));
        } else if (key == "text") {
            r.type = 1, r.text = ToAnsi(StringField(it.value(), where, key)), data = true;
        } else if (key == "number") {
            const auto n = ParseNumber32(it.value());
            // Bad must not return, as the optional is dereferenced right after it.
            if (!n) Bad(where, "number: a 32-bit number expected");
            r.type = 4, r.number = *n, data = true;
        } else if (key == "bytes") {
            const auto b = ParseHex(StringField(it.value(), where, key));
            if (!b) Bad(where, "bytes: hexadecimal bytes expected");
            // Bytes share the text member with strings; std::string keeps embedded zeros, so the
            // type tells the two apart.
            r.type = 3, r.text.assign(b->begin(), b->end()), data = true;
        } else if (key != "comment") {
            Bad(where, "unknown field '" + key + "'");
        }
    }
    if (r.path.empty() || !data)
        Bad(where, "needs \"path\" and one of \"text\", \"number\", \"bytes\"");
    return r;
}

}  // namespace

// The registry block: what the fixture names is written, the rest of the
// server's keys are removed first.
RegistrySetup ReadRegistryBlock(const json* s) {
    static constexpr std::string_view kVersionKey = "Software\\Ostrel";
    static constexpr std::string_view kConnectorKey = "SOFTWARE\\Ostrel\\SystemParameters\\1.0";
    static constexpr std::string_view kInitKey = "Software\\Ostrel\\Tarn\\1.0\\initialization";
    static constexpr std::string_view kIntegrationKey =
        "SOFTWARE\\Ostrel\\Tarn\\1.0\\Initialization\\Integrations\\Integration";
    RegistrySetup reg;
    // Queued before the null check, so a fixture without a registry section still clears the
    // server's keys. The other paths lie under this one, registry key names being matched without
    // regard to case.
    reg.removeKeys.push_back(std::string(kVersionKey));
    if (!s) return reg;
    const std::string where = "registry";
    RequireObject(*s, where);
    // Adds a string value; field serves just to name the place in an error message.
    auto text = [&](std::string_view path, std::string_view name, const json& v,
                    const std::string& field) {
        reg.values.push_back(RegistryValue{std::string(path), std::string(name), 1,
                                           ToAnsi(StringField(v, where, field)), 0});
    };
    // nlohmann::json keeps object keys sorted, so keys and values are collected in alphabetical
    // order of the fields, not in the order the fixture lists them.
    for (auto it = s->begin(); it != s->end(); ++it) {
        const std::string& key = it.key();
        const json& v = it.value();
        if (v.is_null() || key == "comment") continue;  // absent
        if (key == "version") {
            const auto n = ParseNumber32(v);
            if (!n) Bad(where, "version: a 32-bit number or \"0x...\" expected");
            reg.values.push_back(
                RegistryValue{std::string(kVersionKey), "Version Number", 4, {}, *n});
        } else if (key == "connector") {
            text(kConnectorKey, "ZellProgID", v, key);
        } else if (key == "switchKeys") {
            // The parent key is created even when the array is empty.
            reg.keys.push_back(std::string(kInitKey));
            const json& arr = Array(v, where + ".switchKeys");
            for (size_t i = 0; i < arr.size(); ++i) {
                const std::string w = Item(where + ".switchKeys", i);
                RequireObject(arr[i], w);
                // Must come before the lookup below: operator[] on a const json object has
                // undefined behaviour for an absent key.
                if (!arr[i].contains("name")) Bad(w, "needs a \"name\"");
                const std::string path =
                    std::string(kInitKey) + "\\" + ToAnsi(StringField(arr[i]["name"], w, "name"));
                reg.keys.push_back(path);
                for (auto f = arr[i].begin(); f != arr[i].end(); ++f) {
                    if (f.key() == "file") {
                        // A null or absent file leaves the switch's key in place without the
                        // value.
                        if (!f.value().is_null())
                            text(path, "Switch Configuration File", f.value(), "file");
                    } else if (f.key() != "name" && f.key() != "comment") {
                        Bad(w, "unknown field '" + f.key() + "'");
                    }
                }
            }
        } else if (key == "integration1" || key == "integration2") {
            // The field's last character is the number, so "integration2" gives a path ending in
            // "Integrations\Integration2".
            const std::string path = std::string(kIntegrationKey) + key.back();
            reg.keys.push_back(path);
            // A plain string is short for an object with displayName. An object without one
            // creates the key alone, whereas a null field was skipped above and creates nothing.
            if (v.is_string()) {
                text(path, "DisplayName", v, key);
            } else if (v.is_object()) {
                for (auto f = v.begin(); f != v.end(); ++f) {
                    if (f.key() == "displayName") {
                        if (!f.value().is_null())
                            text(path, "DisplayName", f.value(), key + ".displayName");
                    } else if (f.key() != "comment") {
                        Bad(where, key + ": unknown field '" + f.key() + "'");
                    }
                }
            } else {
                Bad(where, key + ": a display name, an object or null expected");
            }
        } else if (key == "keys") {
            for (const json& k : Array(v, where + ".keys"))
                reg.keys.push_back(ToAnsi(StringField(k, where, key)));
        } else if (key == "values") {
            const json& arr = Array(v, where + ".values");
            // The index goes into the place name, so an error points at the entry that caused it.
            // An entry's path is not added to reg.keys here.
            for (size_t i = 0; i < arr.size(); ++i)
                reg.values.push_back(RawValue(arr[i], Item(where + ".values", i)));
        } else {
            Bad(where, "unknown field '" + key + "'");
        }
    }
    return reg;
}

}  // namespace standin
