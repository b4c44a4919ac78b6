// Reading fixtures: what a good one yields, and a clear error for a bad one.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "StandInTestSupport.h"
#include "model/Tags.h"

namespace standin::testing {
namespace {

using V = fw::Variant;

// Compares path and name exactly, letter case included, although Windows itself ignores case in
// registry names. The result points into r.values, so r must outlive it; nullptr means there is no
// such value.
const RegistryValue* FindValue(const RegistrySetup& r, std::string_view path,
                               std::string_view name) {
    for (const auto& v : r.values)
        if (v.path == path && v.name == name) return &v;
    return nullptr;
}

// Keys are listed apart from values, which lets a test tell a key without values from a key that
// is missing. The comparison is exact here too.
bool HasKey(const RegistrySetup& r, std::string_view path) {
    for (const auto& k : r.keys)
        if (k == path) return true;
    return false;
}

constexpr char kIntegration1[] =
    "SOFTWARE\\Ostrel\\Tarn\\1.0\\Initialization\\Integrations\\Integration1";
constexpr char kIntegration2[] =
    "SOFTWARE\\Ostrel\\Tarn\\1.0\\Initialization\\Integrations\\Integration2";
// The letter case differs from the integration paths above. FindValue and HasKey compare exactly,
// so this spelling has to stay the one that Registry() gives.
constexpr char kInit[] = "Software\\Ostrel\\Tarn\\1.0\\initialization";

TEST(Fixture, RegistryOfAVersion4Server) {
    const RegistrySetup r = Load()->Registry();
    EXPECT_EQ(r.removeKeys, std::vector<std::string>{"Software\\Ostrel"});
    const auto* version = FindValue(r, "Software\\Ostrel", "Version Number");
    ASSERT_TRUE(version);
    // Type 4 is REG_DWORD, whose content is in number. The display name below has type 1, REG_SZ,
    // with its content in text.
    EXPECT_EQ(version->type, 4u);
    EXPECT_EQ(version->number, 0x00040000u);
    const auto* name = FindValue(r, kIntegration1, "DisplayName");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->type, 1u);
    EXPECT_EQ(name->text, "PBX One");
    EXPECT_FALSE(HasKey(r, kIntegration2));
    EXPECT_FALSE(FindValue(r, "SOFTWARE\\Ostrel\\SystemParameters\\1.0", "ZellProgID"));
    EXPECT_FALSE(HasKey(r, kInit));
}

TEST(Fixture, RegistryValuesPresentOrAbsent) {
    // Covers the ways to give or leave out an entry: null, an empty object, a missing field and an
    // empty string each lead to a different set of keys and values.
    const RegistrySetup r = Load(R"({"registry": {
        "version": -1,
        "connector": "qldsdomino.qlzelldomino.1",
        "switchKeys": [{"name": "Switch 1", "file": "c:\\sw1.cfg"}, {"name": "Ports"},
                       {"name": "SWITCH 2", "file": ""}, {"name": "Switch 3", "file": null}],
        "integration1": null,
        "integration2": {},
        "values": [{"path": "Software\\Ostrel\\Extra", "name": "Blob", "bytes": "00ff"}]
    }})")
                                ->Registry();
    // The fixture's -1 is kept as its 32-bit pattern, so it comes back unsigned as 0xFFFFFFFF.
    EXPECT_EQ(FindValue(r, "Software\\Ostrel", "Version Number")->number, 0xFFFFFFFFu);
    EXPECT_EQ(FindValue(r, "SOFTWARE\\Ostrel\\SystemParameters\\1.0", "ZellProgID")->text,
              "qldsdomino.qlzelldomino.1");
    EXPECT_TRUE(HasKey(r, kInit));
    // Each switch gets its key whatever its "file" says; the field only decides whether a value is
    // written below that key.
    for (const char* sub : {"Switch 1", "Ports", "SWITCH 2", "Switch 3"})
        EXPECT_TRUE(HasKey(r, std::string(kInit) + "\\" + sub)) << sub;
    EXPECT_EQ(FindValue(r, std::string(kInit) + "\\Switch 1", "Switch Configuration File")->text,
              "c:\\sw1.cfg");
    // An empty "file" is still a value, with empty text. A missing field, as for Ports, or null,
    // as for Switch 3, writes no value.
    EXPECT_EQ(FindValue(r, std::string(kInit) + "\\SWITCH 2", "Switch Configuration File")->text,
              "");
    EXPECT_FALSE(FindValue(r, std::string(kInit) + "\\Ports", "Switch Configuration File"));
    EXPECT_FALSE(FindValue(r, std::string(kInit) + "\\Switch 3", "Switch Configuration File"));
    // For an integration, null means no key at all, while an empty object makes the key and leaves
    // out DisplayName.
    EXPECT_FALSE(HasKey(r, kIntegration1));
    EXPECT_TRUE(HasKey(r, kIntegration2));
    EXPECT_FALSE(FindValue(r, kIntegration2, "DisplayName"));
    const auto* blob = FindValue(r, "Software\\Ostrel\\Extra", "Blob");
    // Type 3 is REG_BINARY. The hexadecimal "00ff" becomes two raw bytes held in text.
    EXPECT_EQ(blob->type, 3u);
    // The length is passed because the first byte is zero: without it the string would be read as
    // a C string and come out empty.
    EXPECT_EQ(blob->text, std::string("\x00\xff", 2));

    // An empty list: the key with no subkeys. No registry block: nothing at all.
    const RegistrySetup empty = Load(R"({"registry": {"switchKeys": []}})")->Registry();
    EXPECT_EQ(empty.keys, std::vector<std::string>{kInit});
    EXPECT_TRUE(empty.values.empty());
    const RegistrySetup none = Load("{}")->Registry();
    EXPECT_TRUE(none.keys.empty());
    EXPECT_TRUE(none.values.empty());
    // The removal does not depend on the registry block: it is listed even when the fixture sets
    // up no keys or values.
    EXPECT_EQ(none.removeKeys.size(), 1u);
}

TEST(Fixture, RegistryTextIsAnsi) {
    const RegistrySetup r =
        Load(R"({"registry": {"integration1": "Gr\u00fc\u00dfe \u20ac"}})")->Registry();
    // The two umlaut-range letters become one byte each, 0xFC and 0xDF, and the euro sign has no
    // counterpart and turns into a question mark. The expected text is split before the "e"
    // because a hexadecimal escape takes in all hexadecimal digits that follow, and "\xdfe" would
    // be read as one escape.
    EXPECT_EQ(FindValue(r, kIntegration1, "DisplayName")->text,
              "Gr\xfc\xdf"
              "e ?");
}

TEST(Fixture, ServerStateAndHomeServerDefaults) {
    auto server = Load(R"({"server": {"homeServerId": null}, "subscribers": [{"alias": "a"}]})");
    // The server section gives no "state", so the default of 32 is reported.
    EXPECT_EQ(fw::Invoke(server->NewServerControl(), u"GetState"), V(int32_t{32}));
    auto root = OpenRoot(*server);
    // Null does not mean "use the default" for homeServerId: it takes the property away, and
    // reading it is an error.
    EXPECT_EQ(
        ErrorOf([&] { Get(Obj(Obj(root, u"LocalServer"), u"Properties"), tag::kHomeServerId); }),
        fw::kErrPropertyNotFound);
    auto a = Obj(Obj(root, u"Subscribers"), u"Items");
    // The subscriber names no home server of its own, so the missing one shows here as well.
    EXPECT_EQ(ErrorOf([&] { Get(Obj(a, u"Next"), tag::kHomeServerId); }), fw::kErrPropertyNotFound);

    // State 0 must not be mistaken for a missing field. The "text" form keeps the home server as a
    // string, blanks included, where a number would be the usual form.
    auto stopped = Load(R"({"server": {"state": 0, "homeServerId": {"text": " 12 "}}})");
    EXPECT_EQ(fw::Invoke(stopped->NewServerControl(), u"GetState"), V(int32_t{0}));
    EXPECT_EQ(Get(Obj(OpenRoot(*stopped), u"LocalServer"), tag::kHomeServerId), V(u" 12 "));
}

TEST(Fixture, ExplicitValueForms) {
    // Under "tags" a property is set by its number. An object names the value's type outright,
    // while a bare null removes the property.
    auto server = Load(R"({"subscribers": [{"alias": "a", "tags": {
        "0x3A000008": {"text": "b"}, "0x30010008": {"null": true}, "0x3A060008": {"empty": true},
        "0x12340005": {"double": 2.5}, "0x61810002": {"i32": 70000}, "0x0FFF2011": null}}]})");
    auto a = Obj(Obj(Obj(OpenRoot(*server), u"Subscribers"), u"Items"), u"Next");
    // The entry under "tags" wins over the "alias" field, so "a" is replaced by "b".
    EXPECT_EQ(Get(a, tag::kAlias), V(u"b"));
    // Null and empty are separate values and both can be read, unlike a property that was removed.
    EXPECT_TRUE(Get(a, tag::kDisplayName).IsNull());
    EXPECT_TRUE(Get(a, tag::kFirstName).IsEmpty());
    EXPECT_EQ(Get(a, 0x12340005), V(2.5));
    // 70000 does not fit in 16 bits. The plain "kind" field refuses such numbers, as the case with
    // 40000 below shows, but the "i32" form lets a test set one.
    EXPECT_EQ(Get(a, tag::kSubscriberKind), V(int32_t{70000}));
    // The identifier was removed by the bare null, so none is made up in its place.
    EXPECT_EQ(ErrorOf([&] { Get(a, tag::kObjectId); }), fw::kErrPropertyNotFound);
}

TEST(Fixture, BadFixturesGiveClearErrors) {
    // Each entry is a fixture with one thing wrong and a fragment of the message it must give. The
    // fragment may leave out the leading path, so a case can check the end of a message alone.
    struct Case {
        const char* json;
        const char* message;  // part of the description
    } cases[] = {
        {"", "parse error"},
        {"{\"subscribers\": [", "parse error"},
        {"[]", "fixture: a JSON object expected"},
        {R"({"subscriber": []})", "unknown section 'subscriber'"},
        {R"({"subscribers": {}})", "subscribers: an array expected"},
        {R"({"subscribers": [7]})", "subscribers[0]: an object expected"},
        {R"({"subscribers": [{"alais": "x"}]})", "subscribers[0]: unknown field 'alais'"},
        {R"({"subscribers": [{"firstName": "x"}]})",
         "subscribers[0]: needs a \"ref\" or an \"alias\""},
        {R"({"subscribers": [{"alias": "a"}, {"alias": "a"}]})",
         "subscribers[1]: ref 'a' is used twice"},
        {R"({"subscribers": [{"alias": "a", "cos": "gold"}]})",
         "subscribers[0] (a): no class of service with ref 'gold'"},
        {R"({"subscribers": [{"alias": "a", "callHandler": "h"}]})",
         "no call handler with ref 'h'"},
        {R"({"subscribers": [{"alias": "a", "extension": "1", "callHandler": null}]})",
         "either \"callHandler\" or \"extension\""},
        {R"({"subscribers": [{"alias": "a", "kind": 40000}]})", "kind: a 16-bit integer expected"},
        {R"({"subscribers": [{"alias": "a", "listed": 1}]})", "listed: true or false expected"},
        {R"({"subscribers": [{"alias": "a", "id": "abc"}]})", "id: hexadecimal bytes expected"},
        {R"({"subscribers": [{"alias": "a", "tags": {"alias": "b"}}]})", "'alias' is not a tag"},
        {R"({"subscribers": [{"alias": "a", "tags": {"0x12340005": 1}}]})",
         "needs an explicit value form"},
        {R"({"subscribers": [{"alias": "a", "tags": {"0x3A000008": {"txt": "b"}}}]})",
         "unknown value form 'txt'"},
        {R"({"subscribers": [{"alias": "a", "mwi": 3}]})",
         "mwi: false, true, a lamp string or an object expected"},
        {R"({"subscribers": [{"alias": "a", "id": "00"}, {"alias": "b", "id": "00"}]})",
         "identifier 00 is used twice"},
        {R"({"callHandlers": [{"ref": "h", "owner": "nobody"}]})",
         "callHandlers[0]: no subscriber with ref 'nobody'"},
        {R"({"distributionLists": [{"alias": "l", "members": ["x"]}]})",
         "members: no subscriber with ref 'x'"},
        {R"({"distributionLists": [{"alias": "l", "members": [{"list": "m"}]}]})",
         "no distribution list with ref 'm'"},
        {R"({"distributionLists": [{"alias": "l", "members": [3]}]})",
         "a subscriber ref or {\"list\": ref} expected"},
        {R"({"faults": [{"error": 5}]})", "faults[0]: needs \"on\""},
        {R"({"faults": [{"on": "Subscriber"}]})", "\"Kind.Member\" expected"},
        {R"({"faults": [{"on": "Subscribr.Get"}]})", "unknown kind 'Subscribr'"},
        {R"({"faults": [{"on": "Subscriber.Logout"}]})", "Subscriber has no member 'Logout'"},
        {R"({"faults": [{"on": "*.Fly"}]})", "no kind has a member 'Fly'"},
        {R"({"faults": [{"on": "PropertyAccess.Get"}]})", "name the object's kind"},
        {R"({"faults": [{"on": "*.*", "nth": 0}]})", "nth: a count from 1 expected"},
        {R"({"faults": [{"on": "*.*", "error": "boom"}]})", "error: a 32-bit number"},
        {R"({"faults": [{"on": "SubscriberEnumerator.Next", "item": 2}]})",
         "item: only a rule on _NewEnum"},
        {R"({"faults": [{"on": "*._NewEnum", "item": 0}]})", "item: a count from 1 expected"},
        {R"({"enumeration": {"newEnum": 0}})", "enumeration: newEnum: true or false expected"},
        {R"({"enumeration": {"foreach": true}})", "enumeration: unknown field 'foreach'"},
        {R"({"enumeration": []})", "enumeration: an object expected"},
        {R"({"states": {"s": {"remove": {"subscribers": ["ghost"]}}}})",
         "states.s.remove: no object in subscribers with ref 'ghost'"},
        {R"({"states": {"s": {"remove": {"people": []}}}})", "unknown collection 'people'"},
        {R"({"states": {"s": {"serverState": "up"}}})", "serverState: a 32-bit number expected"},
        {R"({"registry": {"version": "4.0"}})", "version: a 32-bit number"},
        {R"({"registry": {"switchKeys": [{"file": "x"}]}})", "needs a \"name\""},
        {R"({"registry": {"integration1": 5}})",
         "integration1: a display name, an object or null expected"},
        {R"({"registry": {"values": [{"path": "x"}]}})", "needs \"path\" and one of"},
        {R"({"server": {"state": true}})", "state: a 32-bit number expected"},
    };
    for (const auto& c : cases) {
        // Adds the fixture text to a failure message, since the checks in this loop are the same
        // for each case.
        SCOPED_TRACE(c.json);
        std::string description;
        // Text that is no JSON gives the same number as a fixture with wrong content; only a file
        // that cannot be read has its own, kErrFixtureFile.
        EXPECT_EQ(ErrorOf([&] { Load(c.json); }, &description), kErrBadFixture);
        EXPECT_NE(description.find(c.message), std::string::npos) << description;
        // Searching backwards from position 0 can match only at the start, so this tests for the
        // prefix.
        EXPECT_EQ(description.rfind("Bad fixture: ", 0), 0u) << description;
    }
}

// Every value of a good fixture replaced by values of other shapes: each
// variant loads or is refused with kErrBadFixture, never anything worse.
TEST(Fixture, ValuesOfAnyShapeNeverCrash) {
    const nlohmann::json good = nlohmann::json::parse(kDirectory);
    // Twelve values that miss a field's type or its range: 70000 is too wide for 16 bits,
    // 4294967296.0 is 2^32 and just too wide for 32, and 1e300 is beyond any integer type. "0x" is
    // a prefix without digits, and the last is a list member whose ref is a number.
    const nlohmann::json odd[] = {nullptr, true, -1, 70000, 4294967296.0, 1e300, "", "0x", "zz",
                                  nlohmann::json::array(), nlohmann::json::object(), {{"list", 1}}};
    size_t refused = 0, variants = 0;
    // Flattening gives one entry for each leaf, keyed by its JSON pointer, such as
    // /subscribers/0/alias. Whole arrays and objects that have content are therefore not replaced
    // themselves.
    const nlohmann::json paths = good.flatten();
    for (const auto& entry : paths.items()) {
        for (const auto& value : odd) {
            // A fresh copy for each variant, so that exactly one value differs from the good
            // fixture and a failure can be traced to it.
            nlohmann::json doc = good;
            doc[nlohmann::json::json_pointer(entry.key())] = value;
            ++variants;
            // 0 means the variant loaded, which is allowed: some of these values are valid in some
            // fields.
            const int32_t number = ErrorOf([&] { Load(doc.dump()); });
            if (number != 0) {
                EXPECT_EQ(number, kErrBadFixture) << entry.key() << " = " << value.dump();
                ++refused;
            }
        }
    }
    // Guards against a loader that accepts anything, which would pass the checks above. With 100
    // leaves there would be 1200 variants, and more than 600 of them would have to be refused.
    EXPECT_GT(refused, variants / 2);
}

TEST(Fixture, FromFile) {
    const std::string path = ::testing::TempDir() + "standin_fixture_test.json";
    {
        // The block ends the stream's life, which flushes and closes the file before the server
        // reads it.
        std::ofstream f(path, std::ios::binary);
        f << R"({"subscribers": [{"alias": "a"}]})";
    }
    auto server = Server::FromFile(path);
    EXPECT_EQ(fw::Invoke(Obj(OpenRoot(*server), u"Subscribers"), u"Count"), V(int32_t{1}));
    std::remove(path.c_str());
    std::string description;
    // The file is gone by now, so this must fail as an unreadable file, not as a bad fixture, and
    // the message must name the path.
    EXPECT_EQ(ErrorOf([&] { Server::FromFile(path); }, &description), kErrFixtureFile);
    EXPECT_NE(description.find(path), std::string::npos);
}

// The complete example of docs/standin.md loads as written.
TEST(Fixture, DocumentedExampleLoads) {
    std::ifstream doc(std::string(FERROWIND_SOURCE_DIR) + "/docs/standin.md");
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function instead of a string.
    const std::string text((std::istreambuf_iterator<char>(doc)), std::istreambuf_iterator<char>());
    const size_t heading = text.find("### A complete example");
    // If the document could not be opened, the text is empty and the test stops here.
    ASSERT_NE(heading, std::string::npos);
    const size_t begin = text.find("```json\n", heading);
    ASSERT_NE(begin, std::string::npos);
    // 8 is the length of the opening fence with its line break. With begin at 100 and the closing
    // fence's line break at 500, the fixture is the 392 characters from 108 on.
    const size_t end = text.find("\n```", begin + 8);
    auto server = Load(text.substr(begin + 8, end - begin - 8));
    auto root = OpenRoot(*server);
    EXPECT_EQ(fw::Invoke(Obj(root, u"Subscribers"), u"Count"), V(int32_t{4}));
    auto guests = Obj(Obj(root, u"Subscribers"), u"FindByAlias", {V(u"guest")});
    // Two subscribers may share an alias as long as their refs differ, so a search can give more
    // than one.
    EXPECT_EQ(fw::Invoke(guests, u"Count"), V(int32_t{2}));
}

// The checked-in demo directory stays loadable.
TEST(Fixture, DemoLoads) {
    auto server = Server::FromFile(std::string(FERROWIND_SOURCE_DIR) + "/demo/standin-demo.json");
    EXPECT_EQ(fw::Invoke(Obj(OpenRoot(*server), u"Subscribers"), u"Count"), V(int32_t{6}));
    // The names are compared in order, so adding a state to the demo means adding it here at its
    // place.
    EXPECT_EQ(server->StateNames(),
              (std::vector<std::string>{"jsmith-deleted", "restarted", "stopped"}));
}

}  // namespace
}  // namespace standin::testing
