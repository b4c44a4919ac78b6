// Next states switched while clients hold objects.
#include <gtest/gtest.h>

#include "StandInTestSupport.h"
#include "model/Tags.h"

namespace standin::testing {
namespace {

using V = fw::Variant;

// Both parameters are JSON text pasted into the sections as they are, so they must be a complete
// object and a complete array. By default no fault is armed at the start.
std::shared_ptr<Server> WithStates(const std::string& states, const std::string& faults = "[]") {
    return LoadWith(R"({"states": )" + states + R"(, "faults": )" + faults + "}");
}

fw::ObjectRef Find(const fw::ObjectRef& root, const char16_t* alias) {
    return Obj(Obj(Obj(root, u"Subscribers"), u"FindByAlias", {V(alias)}), u"First");
}

TEST(States, RemovedObjectsVanishFromLookupsAndHeldReferencesFail) {
    auto server = WithStates(
        R"({"gone": {"remove": {"subscribers": ["jsmith"], "distributionLists": ["all"]}}})");
    auto root = OpenRoot(*server);
    auto jsmith = Find(root, u"jsmith");
    // The identifier must be read now, because reading it from the removed subscriber would fail
    // after the switch. The same goes for the handler, device, walk and member list below: they
    // are the references held across the change.
    const V id = Get(jsmith, tag::kObjectId);
    auto handler = Obj(jsmith, u"CallHandler");
    auto device = Obj(Obj(Obj(jsmith, u"MessageWaiting"), u"Devices"), u"Item");
    // No Next is called before the switch, so the first one afterwards has to skip jsmith, the
    // first subscriber in the fixture, and give adoe.
    auto items = Obj(Obj(root, u"Subscribers"), u"Items");
    auto sales = Obj(Obj(Obj(root, u"DistributionLists"), u"Find", {V(u"sales")}), u"First");
    auto members = Obj(sales, u"Members");
    auto notifier = Obj(server->NewServerControl(), u"GetComponent", {V(u"Notifier")});

    server->SwitchState("gone");

    EXPECT_EQ(ErrorOf([&] { fw::Invoke(root, u"ObjectById", {id}); }), fw::kErrObjectNotFound);
    // A lookup by alias that finds nothing is no error: it gives a collection whose Count is 0.
    // ObjectById above raises an error instead.
    EXPECT_EQ(fw::Invoke(Obj(Obj(root, u"Subscribers"), u"FindByAlias", {V(u"jsmith")}), u"Count"),
              V(int32_t{0}));
    // The fixture has six subscribers and one was removed. PAT is among the five left although it
    // is marked as not listed.
    EXPECT_EQ(fw::Invoke(Obj(root, u"Subscribers"), u"Count"), V(int32_t{5}));
    EXPECT_EQ(WalkAliases(Obj(Obj(root, u"Subscribers"), u"Items")),
              (std::vector<std::string>{"adoe", "pat", "PAT", "even", "robot"}));
    // The sales list held jsmith, the list "all" and adoe. Both removed entries drop out entirely,
    // without leaving a "-" for a member that has no subscriber.
    EXPECT_EQ(WalkMembers(members), (std::vector<std::string>{"adoe"}));

    // Held references: every call fails as an unknown object would.
    EXPECT_EQ(ErrorOf([&] { Get(jsmith, tag::kAlias); }), fw::kErrObjectNotFound);
    // The state names only the subscriber, yet the device reached through it fails in the same
    // way.
    EXPECT_EQ(ErrorOf([&] { Get(device, tag::kLampDialString); }), fw::kErrObjectNotFound);
    EXPECT_EQ(ErrorOf([&] { fw::Invoke(notifier, u"Logout", {V(jsmith)}); }),
              fw::kErrObjectNotFound);
    // Its call handler stays, without an owner.
    EXPECT_EQ(Text(handler, tag::kExtension), "4101");
    // Asking for the owner still succeeds and gives an empty reference, unlike calls on the
    // removed subscriber itself.
    EXPECT_FALSE(Obj(handler, u"Owner"));
    // A walk under way passes over it.
    EXPECT_EQ(Text(Obj(items, u"Next"), tag::kAlias), "adoe");
}

TEST(States, ServerStateFaultsArmedAndDisarmed) {
    auto server = WithStates(
        R"({
        "stopped": {"serverState": 0, "faults": [{"name": "down", "on": "NotifierService.*", "error": 9}]},
        "recovered": {"serverState": 32, "disarm": ["down"]},
        "clean": {"clearFaults": true}})",
        R"([{"name": "slow", "on": "Subscriber.Get", "tag": "0x3A000008", "error": 8}])");
    // The names come back sorted, not in the order of the fixture, which has stopped, recovered,
    // clean.
    EXPECT_EQ(server->StateNames(), (std::vector<std::string>{"clean", "recovered", "stopped"}));
    auto control = server->NewServerControl();
    auto notifier = Obj(control, u"GetComponent", {V(u"Notifier")});
    auto root = OpenRoot(*server);
    auto jsmith = Find(root, u"jsmith");

    EXPECT_EQ(ErrorOf([&] { Get(jsmith, tag::kAlias); }), 8);
    // The Notifier works at first: "down" belongs to the state "stopped" and is not armed until
    // that state is entered. "slow" is in the fixture's own faults and so is armed from the start.
    EXPECT_EQ(ErrorOf([&] { fw::Invoke(notifier, u"Resync", {V(jsmith)}); }), 0);

    server->SwitchState("stopped");
    EXPECT_EQ(fw::Invoke(control, u"GetState"), V(int32_t{0}));
    EXPECT_EQ(ErrorOf([&] { fw::Invoke(notifier, u"Resync", {V(jsmith)}); }), 9);
    EXPECT_EQ(ErrorOf([&] { Get(jsmith, tag::kAlias); }), 8);  // states add up

    server->SwitchState("recovered");
    EXPECT_EQ(fw::Invoke(control, u"GetState"), V(int32_t{32}));
    // "recovered" disarms "down" by name and leaves "slow" in place, which is why only the next
    // state makes the alias readable again.
    EXPECT_EQ(ErrorOf([&] { fw::Invoke(notifier, u"Resync", {V(jsmith)}); }), 0);

    // clearFaults also drops faults that no state armed, such as "slow" from the fixture.
    server->SwitchState("clean");
    EXPECT_EQ(ErrorOf([&] { Get(jsmith, tag::kAlias); }), 0);

    std::string description;
    // An unknown state raises the same error number as a bad fixture, and the description must
    // repeat the name that was asked for.
    EXPECT_EQ(ErrorOf([&] { server->SwitchState("nowhere"); }, &description), kErrBadFixture);
    EXPECT_NE(description.find("nowhere"), std::string::npos);
}

TEST(States, ArmingAgainRestartsTheCount) {
    // With "nth" 2 the fault strikes the second Refresh after arming. One Refresh brings the count
    // to 1, then the second switch starts it over, so the next call passes and the one after gives
    // 5. Without the restart the error would come one call earlier. The last call passes because
    // the fault strikes only that once.
    auto server = WithStates(
        R"({"again": {"faults": [{"name": "third", "on": "Subscriber.Refresh", "nth": 2, "error": 5}]}})");
    auto jsmith = Find(OpenRoot(*server), u"jsmith");
    auto refresh = [&] { return ErrorOf([&] { fw::Invoke(jsmith, u"Refresh"); }); };
    server->SwitchState("again");
    EXPECT_EQ(refresh(), 0);
    server->SwitchState("again");
    EXPECT_EQ(refresh(), 0);
    EXPECT_EQ(refresh(), 5);
    EXPECT_EQ(refresh(), 0);
}

}  // namespace
}  // namespace standin::testing
