// The fixture generator: same seed, same text; and what it makes loads and
// holds the cases it promises.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "StandInTestSupport.h"
#include "model/Generator.h"
#include "model/Tags.h"

namespace standin::testing {
namespace {

using V = fw::Variant;

TEST(Generator, SameSeedSameFixture) {
    // The text itself is compared, so even a change in field order or spacing between two runs
    // counts as a difference.
    const std::string a = GenerateFixture({.subscribers = 300, .seed = 1});
    EXPECT_EQ(a, GenerateFixture({.subscribers = 300, .seed = 1}));
    EXPECT_NE(a, GenerateFixture({.subscribers = 300, .seed = 2}));
    EXPECT_EQ(GenerateFixture({.subscribers = 0, .seed = 1}),
              GenerateFixture({.subscribers = 0, .seed = 1}));
}

TEST(Generator, ClassAndListCountsCanBeChosen) {
    struct Case {
        GeneratorOptions options;
        size_t classes, lists;
    };
    // The first case leaves both counts out and so fixes the defaults, 4 classes and 3 lists. The
    // last shows that the counts hold without any subscribers.
    for (const Case& c : {Case{{.subscribers = 2000, .seed = 7}, 4, 3},
                          Case{{.subscribers = 2000, .seed = 7, .classes = 12, .lists = 20}, 12, 20},
                          Case{{.subscribers = 0, .seed = 7, .classes = 1, .lists = 1}, 1, 1}}) {
        const auto j = nlohmann::json::parse(GenerateFixture(c.options));
        EXPECT_EQ(j["classesOfService"].size(), c.classes);
        EXPECT_EQ(j["distributionLists"].size(), c.lists);
        // Collects the class refs in use, leaving out subscribers with no class or a null one.
        // They are looked up by alias because a class without its own "ref" goes by its alias.
        std::set<std::string> used;
        for (const auto& s : j["subscribers"])
            if (s.contains("cos") && !s["cos"].is_null()) used.insert(s["cos"].get<std::string>());
        for (const auto& cos : used)
            EXPECT_TRUE(std::any_of(j["classesOfService"].begin(), j["classesOfService"].end(),
                                    [&](const auto& k) { return k["alias"] == cos; }))
                << cos << " is no class of the fixture";
    }
    // Parsing alone does not follow references; loading does, and refuses a ref that leads
    // nowhere.
    Load(GenerateFixture({.subscribers = 500, .seed = 3, .classes = 12, .lists = 20}));  // loads
}

TEST(Generator, FixtureLoadsWithTheCasesItPromises) {
    // The seed is fixed, so the rare cases counted below turn up the same way in each run.
    const std::string text = GenerateFixture({.subscribers = 2000, .seed = 7});
    const auto j = nlohmann::json::parse(text);
    EXPECT_EQ(j["subscribers"].size(), 2000u);
    EXPECT_EQ(j["registry"]["version"], "0x00040000");
    EXPECT_TRUE(j["registry"].contains("integration1") && j["registry"].contains("integration2"));

    auto server = Load(text);
    auto root = OpenRoot(*server);
    auto items = Obj(Obj(root, u"Subscribers"), u"Items");
    size_t count = 0, twins = 0, noHandler = 0, lampX = 0, noLamp = 0, foreign = 0;
    std::set<int32_t> kinds, switches;
    std::set<size_t> extensionLengths;
    for (auto s = Obj(items, u"Next"); s; s = Obj(items, u"Next")) {
        ++count;
        const auto alias = Get(s, tag::kAlias).AsText();
        // Each subscriber of a shared alias finds more than one match and is counted, so a single
        // pair already gives 2, the least that is accepted below.
        if (fw::Invoke(Obj(Obj(root, u"Subscribers"), u"FindByAlias", {V(alias)}), u"Count")
                .AsInt32() > 1)
            ++twins;
        kinds.insert(Get(s, tag::kSubscriberKind).AsInt32());
        switches.insert(Get(s, tag::kSwitchNumber).AsInt32());
        if (Get(s, tag::kHomeServerId).AsInt32() != 1001) ++foreign;
        if (auto h = Obj(s, u"CallHandler")) {
            // When the extension is missing, Get fails before anything is inserted, and 999 goes
            // in instead. This keeps a missing extension apart from an empty one, whose length is
            // 0.
            if (ErrorOf(
                    [&] { extensionLengths.insert(Get(h, tag::kExtension).AsText().size()); }) != 0)
                extensionLengths.insert(999);  // absent
        } else {
            ++noHandler;
        }
        auto device = Obj(Obj(Obj(s, u"MessageWaiting"), u"Devices"), u"Item");
        // The dial string is first read under ErrorOf, because Text on a missing one would throw
        // and end the test. noLamp counts the devices where that first read fails.
        if (device && ErrorOf([&] { Get(device, tag::kLampDialString); }) == 0 &&
            Text(device, tag::kLampDialString) == "x")
            ++lampX;
        if (device && ErrorOf([&] { Get(device, tag::kLampDialString); }) != 0) ++noLamp;
    }
    EXPECT_EQ(count, 2000u);
    EXPECT_GE(twins, 2u);
    EXPECT_GT(noHandler, 0u);
    EXPECT_GT(lampX, 1000u);
    EXPECT_GT(noLamp, 0u);
    EXPECT_GT(foreign, 0u);
    // The sets must match exactly: a case that no longer appears fails the test, and so does a new
    // one.
    EXPECT_EQ(kinds, (std::set<int32_t>{1, 2, 3, 6}));
    EXPECT_EQ(switches, (std::set<int32_t>{0, 1}));
    EXPECT_EQ(extensionLengths, (std::set<size_t>{0, 4, 5, 999}));

    // Nested lists and handlers that nobody owns.
    bool nested = false;
    // A member that is an object refers to another list; a plain string refers to a subscriber.
    for (const auto& l : j["distributionLists"])
        for (const auto& m : l["members"]) nested = nested || m.is_object();
    EXPECT_TRUE(nested);
    bool unowned = false, owned = false;
    // The conditional picks one of the two flags, and the assignment sets the one picked.
    for (const auto& h : j["callHandlers"]) (h.contains("owner") ? owned : unowned) = true;
    EXPECT_TRUE(owned && unowned);
}

}  // namespace
}  // namespace standin::testing
