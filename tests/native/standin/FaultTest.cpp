// Injected faults: by object, by identifier, by alias, by kind; always or on
// the n-th call; the error arrives with its number and description.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "StandInTestSupport.h"
#include "model/Tags.h"

namespace standin::testing {
namespace {

using V = fw::Variant;

// The directory of StandInTestSupport.h with a faults section.
std::shared_ptr<Server> WithFaults(const std::string& faults) {
    // The argument is pasted in as the bare value of "faults", so it must be a whole JSON array,
    // brackets included.
    return LoadWith(R"({"faults": )" + faults + "}");
}

// Makes the search, then asks it for First. A rule on SubscriberCollection.FindByAlias therefore
// fails here before First is called, and a rule on SubscriberSearch.First fails one step later.
fw::ObjectRef Find(const fw::ObjectRef& root, const char16_t* alias) {
    return Obj(Obj(Obj(root, u"Subscribers"), u"FindByAlias", {V(alias)}), u"First");
}

TEST(Faults, ByObjectAlways) {
    auto server =
        WithFaults(R"([{"on": "NotifierService.Logout", "ref": "jsmith", "error": "0x80040111",
                                  "description": "Notifier table locked"}])");
    auto root = OpenRoot(*server);
    auto notifier = Obj(server->NewServerControl(), u"GetComponent", {V(u"Notifier")});
    // The rule has no "nth", so the second call must fail just like the first.
    for (int i = 0; i < 2; ++i) {
        std::string description;
        // The hexadecimal text in the rule stands for a 32-bit pattern. As a signed number
        // 0x80040111 is -2147221231, hence the cast on the expected side.
        EXPECT_EQ(ErrorOf([&] { fw::Invoke(notifier, u"Logout", {V(Find(root, u"jsmith"))}); },
                          &description),
                  static_cast<int32_t>(0x80040111U));
        EXPECT_EQ(description, "Notifier table locked");
    }
    // Both the member and the object have to match: Logout for another subscriber passes, and so
    // does Resync for the same one.
    EXPECT_EQ(ErrorOf([&] { fw::Invoke(notifier, u"Logout", {V(Find(root, u"adoe"))}); }), 0);
    EXPECT_EQ(ErrorOf([&] { fw::Invoke(notifier, u"Resync", {V(Find(root, u"jsmith"))}); }), 0);

    // The journal names the injected number.
    const auto first = nlohmann::json::parse(server->JournalLines()[2]);
    // Index 2 relies on exactly two entries being journalled before the first Logout. Journalling
    // more or fewer of the earlier calls moves it.
    EXPECT_EQ(first["call"], "NotifierService.Logout");
    EXPECT_EQ(first["outcome"], static_cast<int32_t>(0x80040111U));
}

TEST(Faults, NthCallOnly) {
    auto server = WithFaults(R"([{"on": "SubscriberEnumerator.Next", "nth": 3, "error": -5}])");
    auto items = Obj(Obj(OpenRoot(*server), u"Subscribers"), u"Items");
    std::vector<int32_t> errors;
    // The directory has six subscribers, so five calls stay short of the end. Calls 1 and 2
    // succeed, call 3 gets -5, and calls 4 and 5 succeed again because "nth" picks out one call,
    // not all from there on.
    for (int i = 0; i < 5; ++i) errors.push_back(ErrorOf([&] { fw::Invoke(items, u"Next"); }));
    EXPECT_EQ(errors, (std::vector<int32_t>{0, 0, -5, 0, 0}));
    // The failed call did not advance the walk.
    fw::Invoke(items, u"Reset");
    // Reset does not restart the rule's count. If it did, the third Next of this new walk would
    // fail too.
    EXPECT_EQ(WalkAliases(items).size(), 6u);
}

TEST(Faults, ByIdentifierAndByAlias) {
    // A server without faults supplies the identifier, since the rule text needs it before the
    // faulty server can be loaded. Both servers read the same directory.
    auto plain = Load();
    auto root = OpenRoot(*plain);
    const auto id = Get(Find(root, u"adoe"), tag::kObjectId).AsBytes();
    std::string hex;
    // Two digits a byte, high half first: 0x4a gives index 4 and then index 10, so "4a".
    for (uint8_t b : id) hex += "0123456789abcdef"[b >> 4], hex += "0123456789abcdef"[b & 15];

    auto server = WithFaults(R"([{"on": "DirectoryRoot.ObjectById", "id": ")" + hex +
                             R"(", "error": "0x8004200C"},
        {"on": "SubscriberCollection.FindByAlias", "alias": "PAT", "error": 77, "description": "busy"},
        {"on": "DirectoryRoot.ObjectById", "ref": "jsmith", "error": 78}])");
    root = OpenRoot(*server);
    // adoe is present on this server as well, as the search below shows, so the not-found error
    // comes from the rule and not from the lookup.
    EXPECT_EQ(ErrorOf([&] { fw::Invoke(root, u"ObjectById", {V(id)}); }), fw::kErrObjectNotFound);
    EXPECT_EQ(ErrorOf([&] { Find(root, u"pat"); }), 77);  // aliases match in any case
    EXPECT_EQ(ErrorOf([&] { Find(root, u"adoe"); }), 0);
    // ref names the object the identifier leads to.
    const auto jsmithId = Get(Find(root, u"jsmith"), tag::kObjectId);
    // The first ObjectById rule names adoe's identifier and does not match here, so the rule with
    // the "ref" decides.
    EXPECT_EQ(ErrorOf([&] { fw::Invoke(root, u"ObjectById", {jsmithId}); }), 78);
}

TEST(Faults, AnAliasRuleReachesTheMembersOfTheSearchForThatAlias) {
    auto server = LoadWith(R"({"faults": [
        {"on": "SubscriberSearch.First", "alias": "broken", "error": "0x80004005"},
        {"on": "ClassOfServiceSearch.*", "alias": "cos-a", "error": 9}]})");
    auto root = OpenRoot(*server);
    auto subscribers = Obj(root, u"Subscribers");
    // The rule is on SubscriberSearch and not on the collection, so FindByAlias itself passes. The
    // search keeps its alias, and that alias is compared with the rule's in any case.
    auto broken = Obj(subscribers, u"FindByAlias", {V(u"BROKEN")});  // the search itself is made
    EXPECT_EQ(ErrorOf([&] { fw::Invoke(broken, u"First"); }), kErrInjectedDefault);
    // Only First is named in the rule. Count still answers, with 0, because no subscriber has this
    // alias.
    EXPECT_EQ(fw::Invoke(broken, u"Count"), V(int32_t{0}));
    auto jsmith = Obj(subscribers, u"FindByAlias", {V(u"jsmith")});
    EXPECT_EQ(Text(Obj(jsmith, u"First"), tag::kAlias), "jsmith");

    auto classes = Obj(root, u"ClassesOfService");
    auto cosA = Obj(classes, u"Find", {V(u"Cos-A")});
    // The star stands for any member of the kind, so Item and the direct NewEnum call below fail
    // with the same number.
    for (const char16_t* member : {u"Count", u"First", u"Next"})
        EXPECT_EQ(ErrorOf([&] { fw::Invoke(cosA, member); }), 9) << fw::ToUtf8(member);
    EXPECT_EQ(ErrorOf([&] { fw::Invoke(cosA, u"Item", {V(int32_t{1})}); }), 9);
    EXPECT_EQ(ErrorOf([&] { cosA->NewEnum(); }), 9);
    // The alias still limits a wildcard rule: a search for another class is left alone.
    EXPECT_EQ(fw::Invoke(Obj(classes, u"Find", {V(u"cos-b")}), u"Count"), V(int32_t{1}));
}

TEST(Faults, EveryObjectOfAKind) {
    auto server = WithFaults(R"([
        {"on": "Subscriber.Get", "tag": "0x61810002", "error": 1},
        {"on": "DirectoryManager.CreatePelmSession", "nth": 2, "error": 2},
        {"on": "CallHandlerCollection.Items", "error": 3},
        {"on": "ServerControl.GetComponent", "error": 4, "nth": 1}])");
    auto root = OpenRoot(*server);  // the first session opens
    auto jsmith = Find(root, u"jsmith");
    // A rule with a "tag" fails Get for that property only, so the alias can still be read below.
    EXPECT_EQ(ErrorOf([&] { Get(jsmith, tag::kSubscriberKind); }), 1);
    EXPECT_EQ(ErrorOf([&] { Get(Obj(jsmith, u"Properties"), tag::kSubscriberKind); }),
              1);  // the view too
    EXPECT_EQ(ErrorOf([&] { Get(jsmith, tag::kAlias); }), 0);
    // The call handler is another kind of object, so the Subscriber rule does not apply. It gives
    // its own answer for a property it lacks, not 1.
    EXPECT_EQ(ErrorOf([&] { Get(Obj(jsmith, u"CallHandler"), tag::kSubscriberKind); }),
              fw::kErrPropertyNotFound);
    // Opening the root creates a session, so this second opening is the second CreatePelmSession
    // call.
    EXPECT_EQ(ErrorOf([&] { OpenRoot(*server); }), 2);
    EXPECT_EQ(ErrorOf([&] { fw::Invoke(Obj(root, u"CallHandlers"), u"Items"); }), 3);
    auto control = server->NewServerControl();
    EXPECT_EQ(ErrorOf([&] { fw::Invoke(control, u"GetComponent", {V(u"Notifier")}); }), 4);
    EXPECT_EQ(ErrorOf([&] { fw::Invoke(control, u"GetComponent", {V(u"Notifier")}); }), 0);
}

TEST(Faults, WildcardsAndDefaults) {
    // With "error" and "description" left out, the rule falls back to kErrInjectedDefault and
    // "Injected fault". The "ref" names a subscriber, yet it matches the device reached through
    // that subscriber.
    auto server = WithFaults(R"([{"on": "MessageWaitingDevice.*", "ref": "adoe"}])");
    auto adoe = Find(OpenRoot(*server), u"adoe");
    auto device = Obj(Obj(Obj(adoe, u"MessageWaiting"), u"Devices"), u"Item");
    std::string description;
    EXPECT_EQ(ErrorOf([&] { Get(device, tag::kLampDialString); }, &description),
              kErrInjectedDefault);
    EXPECT_EQ(description, "Injected fault");
    EXPECT_EQ(ErrorOf([&] { fw::Invoke(device, u"Commit"); }), kErrInjectedDefault);
    // Unknown names stay unknown whatever the rules say.
    EXPECT_EQ(ErrorOf([&] { fw::Invoke(device, u"Bogus"); }), kDispUnknownName);
}

}  // namespace
}  // namespace standin::testing
