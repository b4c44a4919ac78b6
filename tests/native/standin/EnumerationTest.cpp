// Walking enumerators and searches through _NewEnum: the same objects as
// Next, restrictions and removals honoured, either way switched off by the
// fixture, faults on the call and inside a walk.
#include <gtest/gtest.h>

#include <algorithm>

#include "StandInTestSupport.h"
#include "model/Tags.h"

namespace standin::testing {
namespace {

using V = fw::Variant;

std::vector<V> IdsByNext(const fw::ObjectRef& listing) {
    std::vector<V> ids;
    for (auto o = Obj(listing, u"Next"); o; o = Obj(listing, u"Next"))
        ids.push_back(Get(o, tag::kObjectId));
    return ids;
}

std::vector<V> IdsByWalk(fw::LateEnum& walk) {
    std::vector<V> ids;
    for (V item; walk.Next(item);) ids.push_back(Get(item.AsObject(), tag::kObjectId));
    return ids;
}

// The alias of the walk's next object, "" at the end.
std::string NextAlias(fw::LateEnum& walk) {
    V item;
    return walk.Next(item) ? Text(item.AsObject(), tag::kAlias) : "";
}

std::vector<std::string> RestOf(fw::LateEnum& walk) {
    std::vector<std::string> aliases;
    for (std::string a = NextAlias(walk); !a.empty(); a = NextAlias(walk)) aliases.push_back(a);
    return aliases;
}

bool HasMember(const fw::ObjectRef& o, std::string_view name) {
    const auto names = MemberNames(*o);
    return std::find(names.begin(), names.end(), name) != names.end();
}

fw::ObjectRef SubscriberItems(Server& server) {
    return Obj(Obj(OpenRoot(server), u"Subscribers"), u"Items");
}

TEST(Enumeration, NewEnumGivesWhatNextGivesForEveryListing) {
    auto server = Load();
    auto root = OpenRoot(*server);
    const struct {
        const char16_t* collection;
        const char16_t* find;  // a search by this member, else the enumerator
        const char16_t* alias;
        size_t count;
    } cases[] = {
        {u"Subscribers", nullptr, nullptr, 6},
        {u"CallHandlers", nullptr, nullptr, 8},
        {u"ClassesOfService", nullptr, nullptr, 2},
        {u"DistributionLists", nullptr, nullptr, 2},
        {u"Subscribers", u"FindByAlias", u"pat", 2},
        {u"ClassesOfService", u"Find", u"COS-A", 1},
        {u"DistributionLists", u"Find", u"sales", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fw::ToUtf8(c.collection) + (c.find ? " search" : ""));
        auto collection = Obj(root, c.collection);
        auto listing = [&] {
            return c.find ? Obj(collection, c.find, {V(c.alias)}) : Obj(collection, u"Items");
        };
        const auto byNext = IdsByNext(listing());
        EXPECT_EQ(byNext.size(), c.count);
        auto walk = listing()->NewEnum();
        ASSERT_NE(walk, nullptr);
        EXPECT_EQ(IdsByWalk(*walk), byNext);
        V after;
        EXPECT_FALSE(walk->Next(after));  // and stays at the end
    }
}

TEST(Enumeration, AWalkHonoursRestrictionsAndRemovalsAndKeepsItsOwnPosition) {
    auto server = LoadWith(R"({"states": {"gone": {"remove": {"subscribers": ["pat-1", "even"]}}}})");
    auto items = SubscriberItems(*server);
    fw::Invoke(items, u"Restrict",
               {V(static_cast<int32_t>(tag::kListingRestriction)), V(int32_t{1}), V(true)});
    auto walk = items->NewEnum();
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(NextAlias(*walk), "jsmith");
    server->SwitchState("gone");  // while the walk runs
    auto* own = dynamic_cast<Walk*>(walk.get());
    ASSERT_NE(own, nullptr);
    auto clone = own->Clone();
    EXPECT_EQ(RestOf(*walk), (std::vector<std::string>{"adoe", "robot"}));  // PAT is unlisted
    EXPECT_EQ(RestOf(*clone), (std::vector<std::string>{"adoe", "robot"}));
    own->Reset();
    EXPECT_EQ(NextAlias(*walk), "jsmith");
    // The enumerator's own cursor did not move.
    EXPECT_EQ(WalkAliases(items), (std::vector<std::string>{"jsmith", "adoe", "robot"}));
}

TEST(Enumeration, TheFixtureSwitchesEitherWayOff) {
    auto noNewEnum = LoadWith(R"({"enumeration": {"newEnum": false}})");
    auto items = SubscriberItems(*noNewEnum);
    EXPECT_EQ(items->NewEnum(), nullptr);
    EXPECT_FALSE(HasMember(items, "_NewEnum"));
    EXPECT_EQ(ErrorOf([&] { fw::Invoke(items, u"_NewEnum"); }), kDispUnknownName);
    EXPECT_EQ(WalkAliases(items).size(), 6u);

    auto noNext = LoadWith(R"({"enumeration": {"next": false, "newEnum": true}})");
    auto root = OpenRoot(*noNext);
    items = Obj(Obj(root, u"Subscribers"), u"Items");
    auto search = Obj(Obj(root, u"Subscribers"), u"FindByAlias", {V(u"pat")});
    for (const auto& listing : {items, search}) {
        EXPECT_EQ(ErrorOf([&] { fw::Invoke(listing, u"Next"); }), kDispUnknownName);
        EXPECT_FALSE(HasMember(listing, "Next"));
        EXPECT_TRUE(HasMember(listing, "_NewEnum"));
    }
    EXPECT_EQ(IdsByWalk(*items->NewEnum()).size(), 6u);
    EXPECT_EQ(Text(Obj(search, u"First"), tag::kAlias), "pat");
    // A list's member cursor is no enumerator: its Next stays.
    auto sales = Obj(Obj(Obj(root, u"DistributionLists"), u"Find", {V(u"sales")}), u"First");
    EXPECT_EQ(WalkMembers(Obj(sales, u"Members")).size(), 3u);
}

TEST(Enumeration, FaultsFailTheCallOrOneItemOfAWalk) {
    auto server = LoadWith(R"({"faults": [
        {"on": "CallHandlerEnumerator._NewEnum", "error": 5, "description": "no walk"},
        {"on": "SubscriberEnumerator._newenum", "item": 2, "nth": 2, "error": 6,
         "description": "walk broke"}]})");
    auto root = OpenRoot(*server);
    auto handlers = Obj(Obj(root, u"CallHandlers"), u"Items");
    std::string description;
    EXPECT_EQ(ErrorOf([&] { handlers->NewEnum(); }, &description), 5);
    EXPECT_EQ(description, "no walk");
    // A call by name meets the same rules; past them, its result is no object.
    EXPECT_EQ(ErrorOf([&] { fw::Invoke(handlers, u"_NewEnum"); }), 5);
    EXPECT_EQ(ErrorOf([&] { fw::Invoke(SubscriberItems(*server), u"_NewEnum"); }),
              fw::kErrObjectRequired);  // the first walk of the item rule, made and dropped

    auto items = SubscriberItems(*server);
    auto walk = items->NewEnum();  // the second: its second item fails, once
    EXPECT_EQ(NextAlias(*walk), "jsmith");
    EXPECT_EQ(ErrorOf([&] { NextAlias(*walk); }, &description), 6);
    EXPECT_EQ(description, "walk broke");
    EXPECT_EQ(RestOf(*walk), (std::vector<std::string>{"adoe", "pat", "PAT", "even", "robot"}));
    EXPECT_EQ(IdsByWalk(*items->NewEnum()).size(), 6u);  // the third walk is whole
}

}  // namespace
}  // namespace standin::testing
