// The journal: one JSON line per call that changes anything, in call order,
// in memory and appended to the file.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "StandInTestSupport.h"
#include "model/Tags.h"

namespace standin::testing {
namespace {

using V = fw::Variant;
using nlohmann::json;

// json::parse throws on malformed text, so a journal line that is not valid JSON fails the test
// instead of being skipped.
std::vector<json> Parsed(const std::vector<std::string>& lines) {
    std::vector<json> out;
    for (const auto& l : lines) out.push_back(json::parse(l));
    return out;
}

// A file that cannot be opened gives an empty vector, which the size check in the caller then
// reports. getline drops the line end, so the result can be compared directly with the lines held
// in memory.
std::vector<std::string> FileLines(const std::string& path) {
    std::ifstream f(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(f, line);) out.push_back(line);
    return out;
}

// The tool's lamp-off sequence and a logout, as the journal records them.
TEST(Journal, RecordsChangingCallsInOrder) {
    const std::string path = ::testing::TempDir() + "standin_journal_test.jsonl";
    std::remove(path.c_str());
    {
        // The stream truncates whatever was at the path, so the file starts with exactly one line.
        // The inner scope closes the stream and flushes that line before the server opens the same
        // file.
        std::ofstream earlier(path);
        earlier << "{\"earlier\": true}\n";  // appending, never rewriting
    }
    auto server = Load(kDirectory, path);
    auto root = OpenRoot(*server);
    // OpenRoot has to run before this call: its CreatePelmSession is the first journal line and
    // GetComponent the second. The Initialize, Configure and Root calls inside OpenRoot leave no
    // line, and neither do the lookups below.
    auto notifier = Obj(server->NewServerControl(), u"GetComponent", {V(u"Notifier")});
    auto jsmith = Obj(Obj(Obj(root, u"Subscribers"), u"FindByAlias", {V(u"jsmith")}), u"First");
    auto device = Obj(Obj(Obj(jsmith, u"MessageWaiting"), u"Devices"), u"Item");

    Get(jsmith, tag::kAlias);  // reads leave no line
    fw::Invoke(notifier, u"Logout", {V(jsmith)});
    // The C++ type of each value decides the names expected under "vt": the tag goes as int32_t
    // and shows as VT_I4, the value as int16_t and shows as VT_I2.
    fw::Invoke(device, u"Set", {V(static_cast<int32_t>(tag::kLampRequestState)), V(int16_t{0})});
    fw::Invoke(device, u"Set", {V(static_cast<int32_t>(tag::kLampFlag)), V(int16_t{1})});
    // The true marks the argument as passed by reference, which is why the Commit line is expected
    // to say VT_BYREF|VT_VARIANT and not VT_EMPTY.
    std::vector<fw::Arg> out{fw::Arg{V(), true}};
    device->Call(u"Commit", fw::CallKind::Get, out);
    jsmith->Call(u"Refresh", fw::CallKind::Get, out);
    fw::Invoke(notifier, u"Resync", {V(jsmith)});
    // Logout wants the subscriber object, so its alias as text is refused. The refused call must
    // still add the ninth line.
    EXPECT_NE(ErrorOf([&] { fw::Invoke(notifier, u"Logout", {V(u"jsmith")}); }), 0);

    const auto lines = Parsed(server->JournalLines());
    const std::vector<std::string> calls = {"DirectoryManager.CreatePelmSession",
                                            "ServerControl.GetComponent",
                                            "NotifierService.Logout",
                                            "MessageWaitingDevice.Set",
                                            "MessageWaitingDevice.Set",
                                            "MessageWaitingDevice.Commit",
                                            "Subscriber.Refresh",
                                            "NotifierService.Resync",
                                            "NotifierService.Logout"};
    // An ASSERT, since the loop and the fixed indexes below would read past the end of a shorter
    // journal.
    ASSERT_EQ(lines.size(), calls.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i]["call"], calls[i]);
        // "n" counts from 1 while the index counts from 0, so the line at index 0 carries 1.
        EXPECT_EQ(lines[i]["n"], i + 1);
        EXPECT_TRUE(lines[i]["t"].is_number_integer());
        if (i) {
            // Greater or equal, because two calls can fall within the same millisecond.
            EXPECT_GE(lines[i]["t"].get<int64_t>(), lines[i - 1]["t"].get<int64_t>());
        }
    }
    EXPECT_GT(lines[0]["t"].get<int64_t>(), 1'600'000'000'000);  // wall-clock milliseconds
    // Creating a session concerns no subscriber, so the alias is present as null.
    EXPECT_TRUE(lines[0]["alias"].is_null());
    EXPECT_EQ(lines[1]["args"], json::array({"Notifier"}));
    EXPECT_EQ(lines[2]["alias"], "jsmith");
    EXPECT_EQ(lines[2]["args"], json::parse(R"([{"object": "Subscriber", "ref": "jsmith"}])"));
    EXPECT_EQ(lines[2]["outcome"], "ok");
    EXPECT_EQ(lines[3]["alias"], "jsmith");
    EXPECT_EQ(lines[3]["tag"], "0x62580003");
    // The tag appears in two forms: as hexadecimal text under "tag", and under "args" as the plain
    // number that was passed, 1649934339 for 0x62580003.
    EXPECT_EQ(lines[3]["args"], json::array({0x62580003, 0}));
    EXPECT_EQ(lines[3]["vt"], json::array({"VT_I4", "VT_I2"}));
    EXPECT_EQ(lines[0]["vt"], json::array());
    EXPECT_EQ(lines[2]["vt"], json::array({"VT_DISPATCH"}));
    EXPECT_EQ(lines[5]["vt"], json::array({"VT_BYREF|VT_VARIANT"}));
    EXPECT_EQ(lines[8]["vt"], json::array({"VT_BSTR"}));
    // One Commit reports both Set calls before it, keyed by tag. The second value was passed as
    // the int16_t 1 but is reported as true, so this shows the value as committed, while "args" of
    // the Set line shows it as given.
    EXPECT_EQ(lines[5]["committed"], json::parse(R"({"0x62580003": 0, "0x6254000B": true})"));
    EXPECT_EQ(lines[6]["alias"], "jsmith");
    // A failed call's outcome is the error as a signed 32-bit number, so 0x80020005 is written as
    // -2147352571. The cast makes the expected value signed as well.
    EXPECT_EQ(lines[8]["outcome"], static_cast<int32_t>(0x80020005U));
    // The text "jsmith" was passed, yet the alias is null: it is filled in for a subscriber
    // object, not for text that happens to match one.
    EXPECT_TRUE(lines[8]["alias"].is_null());

    // The file holds what it held, then the same lines.
    const auto file = FileLines(path);
    // One more than the journal, for the line written before the server was loaded. Being an
    // ASSERT, it also keeps the file[i + 1] reads below within bounds.
    ASSERT_EQ(file.size(), lines.size() + 1);
    EXPECT_EQ(file[0], "{\"earlier\": true}");
    const auto memory = server->JournalLines();
    for (size_t i = 0; i < memory.size(); ++i) EXPECT_EQ(file[i + 1], memory[i]);
    std::remove(path.c_str());
}

// With no Set beforehand, "committed" is still there as an empty object, so a reader can tell a
// Commit that wrote nothing from a call that is no Commit. The empty Variant passed as argument
// shows as a JSON null.
TEST(Journal, CommitWithNothingPendingAndObjectsInArguments) {
    auto server = Load();
    auto root = OpenRoot(*server);
    auto adoe = Obj(Obj(Obj(root, u"Subscribers"), u"FindByAlias", {V(u"adoe")}), u"First");
    auto device = Obj(Obj(Obj(adoe, u"MessageWaiting"), u"Devices"), u"Item");
    fw::Invoke(device, u"Commit", {V()});
    const json line = json::parse(server->JournalLines().back());
    EXPECT_EQ(line["call"], "MessageWaitingDevice.Commit");
    EXPECT_EQ(line["alias"], "adoe");
    EXPECT_EQ(line["committed"], json::object());
    EXPECT_EQ(line["args"], json::array({nullptr}));
}

// "vt" names each argument's VARIANT type: the value's own for the model's
// callers, what a transport says it arrived as otherwise.
TEST(Journal, ArgumentTypesAreNamed) {
    auto server = Load();
    auto control = server->NewServerControl();
    // Each value is paired with the name its own type must give. An empty object reference is
    // still VT_DISPATCH: the kind of the value counts, not whether it refers to something.
    const struct {
        V value;
        const char* type;
    } cases[] = {
        {V(), "VT_EMPTY"},
        {V(fw::NullValue{}), "VT_NULL"},
        {V(true), "VT_BOOL"},
        {V(int16_t{1}), "VT_I2"},
        {V(int32_t{1}), "VT_I4"},
        {V(1.5), "VT_R8"},
        {V(u"Notifier"), "VT_BSTR"},
        {V(fw::Bytes{1, 2}), "VT_ARRAY|VT_UI1"},
        {V(fw::ObjectRef()), "VT_DISPATCH"},
        {V(control), "VT_DISPATCH"},
    };
    for (const auto& c : cases) {
        // ErrorOf catches an AppError the call raises, and its number is left unchecked: the line
        // and its "vt" are expected whether or not the value is accepted as a component name.
        ErrorOf([&] { fw::Invoke(control, u"GetComponent", {c.value}); });
        EXPECT_EQ(json::parse(server->JournalLines().back())["vt"], json::array({c.type}))
            << fw::DescribeVariant(c.value);
    }

    // A cast to a reference throws std::bad_cast if the object does not offer TypedCallee, so the
    // test fails here and not on a null pointer later.
    auto& typed = dynamic_cast<TypedCallee&>(*control);
    // The flag bits and the base type are named separately: 0x4003 is 0x4000 with 0x0003, giving
    // VT_BYREF|VT_I4. A base type without a name is written as four hexadecimal digits, as 0x4049
    // shows with 0x0049.
    const struct {
        uint16_t type;
        const char* name;
    } passed[] = {{0x4003, "VT_BYREF|VT_I4"}, {0x2011, "VT_ARRAY|VT_UI1"}, {0x4049, "VT_BYREF|0x0049"}};
    for (const auto& p : passed) {
        // The value is text throughout, so VT_BSTR would appear if the journal looked at the
        // value. The names expected come from the type numbers passed beside it.
        std::vector<fw::Arg> args{{V(u"Notifier"), false}};
        typed.CallTyped(u"GetComponent", fw::CallKind::Get, args, std::vector<uint16_t>{p.type});
        EXPECT_EQ(json::parse(server->JournalLines().back())["vt"], json::array({p.name}));
    }
}

// A call that fails is journaled with everything it was given, whichever
// check refused it: the tag, every argument and every argument's type.
TEST(Journal, AFailedSetKeepsItsTagArgumentsAndTypes) {
    // The fault is tied to adoe's device, so the jsmith cases below get past it and meet the
    // argument checks, or succeed.
    auto server = LoadWith(R"({"faults": [
        {"on": "MessageWaitingDevice.Set", "ref": "adoe", "error": "0x8004200C", "description": "busy"}]})");
    auto root = OpenRoot(*server);
    auto device = [&](const char16_t* alias) {
        auto sub = Obj(Obj(Obj(root, u"Subscribers"), u"FindByAlias", {V(alias)}), u"First");
        return Obj(Obj(Obj(sub, u"MessageWaiting"), u"Devices"), u"Item");
    };
    const auto lamp = static_cast<int32_t>(tag::kLampRequestState);
    // The cases fail at different points: an injected fault, the argument count, and the type of
    // the value. The last one succeeds, to show that a good call is recorded with the same fields.
    const struct {
        const char* name;
        const char16_t* alias;
        std::vector<V> args;
        int32_t outcome;
        json expectedArgs, expectedTypes;
    } cases[] = {
        {"an injected fault", u"adoe", {V(lamp), V(int16_t{0})}, static_cast<int32_t>(0x8004200CU),
         json::array({0x62580003, 0}), json::array({"VT_I4", "VT_I2"})},
        {"one argument too many", u"jsmith", {V(lamp), V(int16_t{0}), V(u"extra")}, kDispBadParamCount,
         json::array({0x62580003, 0, "extra"}), json::array({"VT_I4", "VT_I2", "VT_BSTR"})},
        {"a value of the wrong type", u"jsmith", {V(lamp), V(u"off")}, kDispTypeMismatch,
         json::array({0x62580003, "off"}), json::array({"VT_I4", "VT_BSTR"})},
        {"it succeeding", u"jsmith", {V(lamp), V(true)}, 0, json::array({0x62580003, true}),
         json::array({"VT_I4", "VT_BOOL"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto target = device(c.alias);
        // The argument count differs from case to case, so the list is built at run time. The
        // false marks each argument as passed by value, so the expected types carry no VT_BYREF.
        const int32_t error = ErrorOf([&] {
            std::vector<fw::Arg> args;
            for (const V& v : c.args) args.push_back(fw::Arg{v, false});
            target->Call(u"Set", fw::CallKind::Get, args);
        });
        EXPECT_EQ(error, c.outcome);
        const json line = json::parse(server->JournalLines().back());
        EXPECT_EQ(line["call"], "MessageWaitingDevice.Set");
        EXPECT_EQ(line["alias"], fw::ToUtf8(c.alias));
        EXPECT_EQ(line["tag"], "0x62580003");
        EXPECT_EQ(line["args"], c.expectedArgs);
        EXPECT_EQ(line["vt"], c.expectedTypes);
        // "outcome" changes its JSON type: the text "ok" after success, the error number after a
        // failure.
        if (c.outcome == 0) {
            EXPECT_EQ(line["outcome"], "ok");
        } else {
            EXPECT_EQ(line["outcome"], c.outcome);
        }
    }
}

// The path is checked while loading: the error comes from Load itself, before any call has been
// made that would need a journal line.
TEST(Journal, AnUnwritablePathIsRefused) {
    EXPECT_EQ(ErrorOf([] { Load(kDirectory, "/nonexistent-folder/journal.jsonl"); }),
              kErrFixtureFile);
}

}  // namespace
}  // namespace standin::testing
