// What the tool relies on of each directory member.
#include <gtest/gtest.h>

#include "StandInTestSupport.h"
#include "model/Identifiers.h"
#include "model/Tags.h"

namespace standin::testing {
namespace {

using V = fw::Variant;
using Names = std::vector<std::string>;

// GoogleTest builds a new fixture object for each test, so what one test changes in the directory,
// such as a committed lamp flag, does not reach the next. The server must stay declared before the
// root, because members are initialized in declaration order and OpenRoot reads the server.
class Directory : public ::testing::Test {
protected:
    std::shared_ptr<Server> server = Load();
    fw::ObjectRef root = OpenRoot(*server);

    // Takes the first match, so where two aliases differ only in letter case this gives the one
    // listed earlier: "pat" here, never "PAT". A test that needs the second twin has to go through
    // FindByAlias and Item itself.
    fw::ObjectRef Subscriber(const char16_t* alias) {
        return Obj(Obj(Obj(root, u"Subscribers"), u"FindByAlias", {V(alias)}), u"First");
    }
    // The raw bytes in the form ObjectById takes them, so a result can be handed straight back for
    // a round trip.
    fw::Bytes Id(const fw::ObjectRef& o) { return Get(o, tag::kObjectId).AsBytes(); }
};

// The orders asked for are not alphabetical ("cos-b" before "cos-a", "sales" before "all"), so
// sorting by alias would fail here. "pat" and "PAT" stay two entries.
TEST_F(Directory, CollectionsListInFixtureOrder) {
    EXPECT_EQ(WalkAliases(Obj(Obj(root, u"Subscribers"), u"Items")),
              (Names{"jsmith", "adoe", "pat", "PAT", "even", "robot"}));
    EXPECT_EQ(WalkAliases(Obj(Obj(root, u"ClassesOfService"), u"Items")),
              (Names{"cos-b", "cos-a"}));
    EXPECT_EQ(WalkAliases(Obj(Obj(root, u"DistributionLists"), u"Items")), (Names{"sales", "all"}));

    // The callHandlers section first, then the subscribers' own in subscriber order.
    auto handlers = Obj(Obj(root, u"CallHandlers"), u"Items");
    Names extensions;
    // Next gives an empty reference after the last handler, which ends the loop. The empty
    // extension in the expected list is a handler of its own, so the walk must not stop on an
    // empty text.
    for (auto h = Obj(handlers, u"Next"); h; h = Obj(handlers, u"Next"))
        extensions.push_back(Text(h, tag::kExtension));
    EXPECT_EQ(extensions, (Names{"100", "4102", "", "150", "4101", "4300", "4301", "4400"}));
}

TEST_F(Directory, EnumeratorCountItemAndReset) {
    auto items = Obj(Obj(root, u"Subscribers"), u"Items");
    EXPECT_EQ(fw::Invoke(items, u"Count").AsInt32(), 6);
    // Item counts from 1: with six subscribers, 2 is "adoe", while 0 and 7 lie just outside the
    // range and raise an error rather than giving an empty reference.
    EXPECT_EQ(Text(Obj(items, u"Item", {V(int32_t{2})}), tag::kAlias), "adoe");
    EXPECT_EQ(ErrorOf([&] { fw::Invoke(items, u"Item", {V(int32_t{7})}); }), kDispBadIndex);
    EXPECT_EQ(ErrorOf([&] { fw::Invoke(items, u"Item", {V(int32_t{0})}); }), kDispBadIndex);
    // Walked only to use up the enumerator, so the next check starts from its end.
    WalkAliases(items);
    EXPECT_FALSE(Obj(items, u"Next"));  // stays at the end
    fw::Invoke(items, u"Reset");
    EXPECT_EQ(Text(Obj(items, u"Next"), tag::kAlias), "jsmith");
}

TEST_F(Directory, RestrictKeepsObjectsWhoseTagHoldsTheValue) {
    auto items = Obj(Obj(root, u"Subscribers"), u"Items");
    Obj(items, u"Next");  // a restriction restarts the walk
    // Drops "PAT" from the six subscribers and keeps the other five in their order. The condition
    // belongs to this enumerator and remains in force for the next Restrict.
    fw::Invoke(items, u"Restrict",
               {V(static_cast<int32_t>(tag::kListingRestriction)), V(int32_t{1}), V(true)});
    EXPECT_EQ(WalkAliases(items), (Names{"jsmith", "adoe", "pat", "even", "robot"}));

    // Conditions add up; a number matches a 32-bit tag whatever its width.
    fw::Invoke(items, u"Restrict",
               {V(static_cast<int32_t>(tag::kSwitchNumber)), V(int32_t{1}), V(int16_t{1})});
    // The second condition works on the five left by the first and leaves one. Count then follows
    // the restrictions: 1, not the 6 of the whole collection.
    EXPECT_EQ(WalkAliases(items), (Names{"adoe"}));
    EXPECT_EQ(fw::Invoke(items, u"Count").AsInt32(), 1);

    // An object without the tag is not kept.
    auto others = Obj(Obj(root, u"Subscribers"), u"Items");
    // A new enumerator carries none of the conditions set on the other one. Zero is the telling
    // value: if an absent tag were read as 0, subscribers without a switch number would slip in
    // beside "jsmith".
    fw::Invoke(others, u"Restrict",
               {V(static_cast<int32_t>(tag::kSwitchNumber)), V(int32_t{1}), V(int32_t{0})});
    EXPECT_EQ(WalkAliases(others), (Names{"jsmith"}));

    // The middle argument was 1 in the calls above; 4 is refused with an error instead of being
    // ignored, so a caller cannot mistake an unfiltered list for a filtered one.
    EXPECT_EQ(ErrorOf([&] {
                  fw::Invoke(items, u"Restrict", {V(int32_t{0x616B000B}), V(int32_t{4}), V(true)});
              }),
              kErrInvalidArg);
}

// "pat" finds both "pat" and "PAT", and First is the one earlier in the fixture. A search without
// a match is no error: it gives a collection whose Count is 0.
TEST_F(Directory, FindAndFindByAliasCountMatchesInAnyCase) {
    auto subs = Obj(root, u"Subscribers");
    struct Case {
        const char16_t* alias;
        int32_t count;
        const char* first;  // alias of First, or nullptr for none
    } cases[] = {{u"jsmith", 1, "jsmith"},
                 {u"JSMITH", 1, "jsmith"},
                 {u"pat", 2, "pat"},
                 {u"nobody", 0, nullptr},
                 {u"", 0, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(fw::ToUtf8(c.alias));
        auto found = Obj(subs, u"FindByAlias", {V(c.alias)});
        EXPECT_EQ(fw::Invoke(found, u"Count").AsInt32(), c.count);
        // On an empty result First gives an empty reference and does not fail, so callers test the
        // reference.
        auto first = Obj(found, u"First");
        if (c.first) {
            EXPECT_EQ(Text(first, tag::kAlias), c.first);
        } else {
            EXPECT_FALSE(first);
        }
    }
    // Classes of service and distribution lists are searched through Find, with the same rules for
    // letter case and for no match.
    auto cos = Obj(Obj(root, u"ClassesOfService"), u"Find", {V(u"COS-A")});
    EXPECT_EQ(fw::Invoke(cos, u"Count").AsInt32(), 1);
    EXPECT_EQ(Text(Obj(cos, u"First"), tag::kCosDisplayName), "Zulu Guests");
    auto none = Obj(Obj(root, u"DistributionLists"), u"Find", {V(u"")});
    EXPECT_EQ(fw::Invoke(none, u"Count").AsInt32(), 0);
    EXPECT_FALSE(Obj(none, u"First"));
}

TEST_F(Directory, MemberCursorGivesNoSubscriberForANestedList) {
    auto sales = Obj(Obj(Obj(root, u"DistributionLists"), u"Find", {V(u"sales")}), u"First");
    EXPECT_EQ(Text(sales, tag::kDisplayName), "Sales Team");
    auto members = Obj(sales, u"Members");
    // The "-" marks the member that gives no subscriber. The nested list holds its place between
    // the two subscribers and is not expanded into its own members.
    EXPECT_EQ(WalkMembers(members), (Names{"jsmith", "-", "adoe"}));
    EXPECT_FALSE(Obj(members, u"Next"));
    // The nested member is the list itself, and First starts again.
    Obj(members, u"First");
    // First has put the cursor on "jsmith", so this Next reaches the second member, the nested
    // list.
    auto nested = Obj(members, u"Next");
    EXPECT_EQ(Text(Obj(nested, u"DistributionList"), tag::kAlias), "all");
    // The cursor stands on the second member when this walk begins, yet the full list comes back,
    // so the walk does not depend on where the cursor was left.
    EXPECT_EQ(WalkMembers(members), (Names{"jsmith", "-", "adoe"}));
}

TEST_F(Directory, ObjectByIdFindsEveryKindAndRejectsUnknownIdentifiers) {
    auto jsmith = Subscriber(u"jsmith");
    auto again = Obj(root, u"ObjectById", {V(Id(jsmith))});
    EXPECT_EQ(Text(again, tag::kAlias), "jsmith");
    // Both the object type and the kind of the returned object are checked, since a lookup over
    // all collections could find the right bytes but wrap them as something else.
    EXPECT_EQ(Get(again, tag::kObjectType).AsInt32(), 9);
    EXPECT_EQ(KindOf(*again), "Subscriber");

    auto cos = Obj(jsmith, u"ClassOfService");
    auto byId = Obj(root, u"ObjectById", {V(Id(cos))});
    EXPECT_EQ(KindOf(*byId), "ClassOfService");
    EXPECT_NE(Get(byId, tag::kObjectType).AsInt32(), 9);

    // "robot" is listed among the subscribers, yet its object type is 4 and not 9. Being found in
    // that collection does not settle the type.
    auto robot = Obj(root, u"ObjectById", {V(Id(Subscriber(u"robot")))});
    EXPECT_EQ(Get(robot, tag::kObjectType).AsInt32(), 4);

    // The even-length identifier comes back from its text form with a 0 byte
    // added, which the directory does not know.
    fw::Bytes grown = Id(Subscriber(u"even"));
    // The size is pinned first because the case rests on it: 20 bytes become 21 with the added 0,
    // and identifiers must match in full, not just in their first 20 bytes.
    EXPECT_EQ(grown.size(), 20u);
    grown.push_back(0);
    std::string description;
    EXPECT_EQ(ErrorOf([&] { fw::Invoke(root, u"ObjectById", {V(grown)}); }, &description),
              fw::kErrObjectNotFound);
    EXPECT_EQ(description, "Object not found");

    // No identifier at all names no object either; other values are no identifier.
    const struct {
        V id;
        int32_t error;
    } others[] = {
        {V(), fw::kErrObjectNotFound},
        {V(u""), fw::kErrObjectNotFound},
        {V(fw::Bytes{}), fw::kErrObjectNotFound},
        {V(fw::NullValue{}), kDispTypeMismatch},
        {V(u"jsmith"), kDispTypeMismatch},
        {V(int32_t{0}), kDispTypeMismatch},
    };
    for (const auto& c : others) {
        // Cleared so that a text left by an earlier case cannot satisfy the check below.
        description.clear();
        EXPECT_EQ(ErrorOf([&] { fw::Invoke(root, u"ObjectById", {c.id}); }, &description), c.error)
            << fw::DescribeVariant(c.id);
        if (c.error == fw::kErrObjectNotFound) {
            EXPECT_EQ(description, "Object not found");
        }
    }
}

TEST_F(Directory, AbsentTagFailsAndEmptyTextIsAValue) {
    auto adoe = Subscriber(u"adoe");
    EXPECT_EQ(Get(adoe, tag::kFirstName), V(u""));
    // An absent tag raises an error, unlike the first name above, which is present but empty.
    // Callers can therefore tell the two apart.
    EXPECT_EQ(ErrorOf([&] { Get(adoe, tag::kLastName); }), fw::kErrPropertyNotFound);
    // Typed as the fixture says, even against the tag's own type.
    EXPECT_EQ(Get(Subscriber(u"robot"), tag::kFirstName), V(int32_t{7}));
    EXPECT_EQ(Get(Subscriber(u"robot"), tag::kSubscriberKind), V(int16_t{2}));
    EXPECT_EQ(Get(adoe, tag::kListingRestriction), V(true));
    // "adoe" names a home server of its own, 1002; "jsmith" falls back to 1001, the number the
    // local server's property view gives further down.
    EXPECT_EQ(Get(adoe, tag::kHomeServerId), V(int32_t{1002}));
    EXPECT_EQ(Get(Subscriber(u"jsmith"), tag::kHomeServerId),
              V(int32_t{1001}));  // the local server's

    // The local server through its property view.
    auto local = Obj(Obj(root, u"LocalServer"), u"Properties");
    EXPECT_EQ(KindOf(*local), "PropertyAccess");
    EXPECT_EQ(Get(local, tag::kHomeServerId), V(int32_t{1001}));
    EXPECT_EQ(ErrorOf([&] { Get(local, tag::kAlias); }), fw::kErrPropertyNotFound);
}

TEST_F(Directory, LinksBetweenObjects) {
    auto jsmith = Subscriber(u"jsmith");
    auto cos = Obj(jsmith, u"ClassOfService");
    EXPECT_EQ(Text(cos, tag::kCosDisplayName), "Alpha Staff");
    // The link and the identifier tag agree here, but they are separate values; "robot" below has
    // the tag without the link.
    EXPECT_EQ(Get(jsmith, tag::kCosId), Get(cos, tag::kObjectId));
    auto handler = Obj(jsmith, u"CallHandler");
    EXPECT_EQ(Text(handler, tag::kExtension), "4101");
    EXPECT_EQ(Get(handler, tag::kInExtensionRanges), V(true));
    EXPECT_EQ(Text(Obj(handler, u"Owner"), tag::kAlias), "jsmith");

    // Without a word in the fixture, the first owned handler of the section.
    auto adoeHandler = Obj(Subscriber(u"adoe"), u"CallHandler");
    EXPECT_EQ(Text(adoeHandler, tag::kExtension), "");

    auto pat = Subscriber(u"pat");
    EXPECT_FALSE(Obj(pat, u"ClassOfService"));
    // With no class of service the link is an empty reference, while reading its identifier tag is
    // an error. The two need different handling.
    EXPECT_EQ(ErrorOf([&] { Get(pat, tag::kCosId); }), fw::kErrPropertyNotFound);
    EXPECT_EQ(Text(Obj(pat, u"CallHandler"), tag::kExtension), "4300");  // a number became text

    // Class of service and its identifier tag independently.
    auto robot = Subscriber(u"robot");
    EXPECT_FALSE(Obj(robot, u"CallHandler"));
    EXPECT_FALSE(Obj(robot, u"ClassOfService"));
    EXPECT_EQ(Get(robot, tag::kCosId), V(fw::Bytes{0xaa, 0xbb}));

    // A handler nobody owns, one with the range flag absent.
    auto handlers = Obj(Obj(root, u"CallHandlers"), u"Items");
    auto op = Obj(handlers, u"Next");
    EXPECT_FALSE(Obj(op, u"Owner"));
    // Item counts from the start of the list, not from the cursor that Next has moved. The fourth
    // handler is the one with extension "150"; counting on from the cursor would reach "4101",
    // whose flag is set.
    auto noflag = Obj(handlers, u"Item", {V(int32_t{4})});
    EXPECT_EQ(ErrorOf([&] { Get(noflag, tag::kInExtensionRanges); }), fw::kErrPropertyNotFound);
}

TEST_F(Directory, DeviceGetSetCommitAndRefresh) {
    auto jsmith = Subscriber(u"jsmith");
    auto device = Obj(Obj(Obj(jsmith, u"MessageWaiting"), u"Devices"), u"Item");
    EXPECT_EQ(Text(device, tag::kLampDialString), "x");
    // The request state does not exist until the first Set below, so reading it beforehand fails
    // instead of giving 0.
    EXPECT_EQ(ErrorOf([&] { Get(device, tag::kLampRequestState); }), fw::kErrPropertyNotFound);

    // Values arrive as 16-bit integers and are kept in the tag's own type.
    fw::Invoke(device, u"Set", {V(static_cast<int32_t>(tag::kLampRequestState)), V(int16_t{0})});
    fw::Invoke(device, u"Set", {V(static_cast<int32_t>(tag::kLampFlag)), V(int16_t{1})});
    EXPECT_EQ(Get(device, tag::kLampRequestState), V(int32_t{0}));
    EXPECT_EQ(Get(device, tag::kLampFlag), V(true));

    // Commit and Refresh hand back a second result through this argument, besides their return
    // value, so they are called directly with an argument list that can be read afterwards.
    std::vector<fw::Arg> out{fw::Arg{V(), true}};
    EXPECT_EQ(device->Call(u"Commit", fw::CallKind::Get, out), V(int32_t{0}));
    EXPECT_EQ(out[0].value, V(int32_t{2}));
    // Emptied between the calls, so the value checked after Refresh is one that Refresh wrote and
    // not what Commit left.
    out[0].value = V();
    EXPECT_EQ(jsmith->Call(u"Refresh", fw::CallKind::Get, out), V(int32_t{0}));
    EXPECT_EQ(out[0].value, V(int32_t{0}));

    // Committed settings stay with the subscriber's device.
    auto again = Obj(Obj(Obj(jsmith, u"MessageWaiting"), u"Devices"), u"Item");
    EXPECT_EQ(Get(again, tag::kLampFlag), V(true));

    // Set converts between number widths, as above, but does not accept a text such as "lots" for
    // this tag.
    EXPECT_EQ(ErrorOf([&] {
                  fw::Invoke(device, u"Set", {V(int32_t{0x62580003}), V(u"lots")});
              }),
              kDispTypeMismatch);
}

TEST_F(Directory, DevicesWithAndWithoutLampString) {
    auto device = [&](const char16_t* alias) {
        return Obj(Obj(Obj(Subscriber(alias), u"MessageWaiting"), u"Devices"), u"Item");
    };
    EXPECT_EQ(Text(device(u"adoe"), tag::kLampDialString), "4200");
    // This device exists but has no lamp string, which is a different case from the twin below,
    // which has no device at all.
    EXPECT_EQ(ErrorOf([&] { Get(device(u"pat"), tag::kLampDialString); }),
              fw::kErrPropertyNotFound);
    // The Subscriber helper would give "pat" again, so the second match, "PAT", is fetched by its
    // position. Its Item takes no index and gives an empty reference when there are no devices.
    auto twins = Obj(Obj(root, u"Subscribers"), u"FindByAlias", {V(u"pat")});
    auto devices = Obj(Obj(Obj(twins, u"Item", {V(int32_t{2})}), u"MessageWaiting"), u"Devices");
    EXPECT_EQ(fw::Invoke(devices, u"Count"), V(int32_t{0}));
    EXPECT_FALSE(Obj(devices, u"Item"));
}

TEST_F(Directory, ServerControlAndNotifier) {
    auto control = server->NewServerControl();
    EXPECT_EQ(fw::Invoke(control, u"GetState"), V(int32_t{32}));
    auto notifier = Obj(control, u"GetComponent", {V(u"notifier")});
    EXPECT_EQ(KindOf(*notifier), "NotifierService");
    EXPECT_EQ(ErrorOf([&] { fw::Invoke(control, u"GetComponent", {V(u"Pager")}); }),
              kErrInvalidArg);

    auto jsmith = Subscriber(u"jsmith");
    EXPECT_NO_THROW(fw::Invoke(notifier, u"Logout", {V(jsmith)}));
    EXPECT_NO_THROW(fw::Invoke(notifier, u"Resync", {V(jsmith)}));
    // Two refusals are kept apart: an object of the wrong kind is an invalid argument, a value
    // that is no object is a type mismatch.
    EXPECT_EQ(ErrorOf([&] { fw::Invoke(notifier, u"Logout", {V(Obj(jsmith, u"CallHandler"))}); }),
              kErrInvalidArg);
    EXPECT_EQ(ErrorOf([&] { fw::Invoke(notifier, u"Logout", {V(u"jsmith")}); }), kDispTypeMismatch);
    // A subscriber of another loaded fixture is not one of this directory's.
    auto other = Load();
    // Has the same alias as the subscriber accepted above, so the refusal shows that the notifier
    // goes by the object's directory and not by its alias.
    auto stranger =
        Obj(Obj(Obj(OpenRoot(*other), u"Subscribers"), u"FindByAlias", {V(u"jsmith")}), u"First");
    EXPECT_EQ(ErrorOf([&] { fw::Invoke(notifier, u"Logout", {V(stranger)}); }), kErrInvalidArg);
}

TEST_F(Directory, LateBindingRules) {
    auto jsmith = Subscriber(u"jsmith");
    // Names match in any case.
    EXPECT_EQ(fw::ToUtf8(fw::Invoke(jsmith, u"GET", {V(int32_t{0x3A000008})}).AsText()), "jsmith");
    EXPECT_TRUE(Obj(root, u"subscribers"));

    // The calls are stored and run later inside ErrorOf, which turns the raised error into its
    // number. Logout is unknown here because it belongs to the notifier; CallHandler is a known
    // name that cannot be assigned, hence a different error.
    struct Case {
        std::function<void()> call;
        int32_t number;
    } cases[] = {
        {[&] { fw::Invoke(jsmith, u"Logout"); }, kDispUnknownName},
        {[&] { fw::Invoke(jsmith, u"Get"); }, kDispBadParamCount},
        {[&] {
             fw::Invoke(jsmith, u"Get", {V(int32_t{1}), V(int32_t{2})});
         },
         kDispBadParamCount},
        {[&] { fw::Invoke(jsmith, u"Get", {V(u"alias")}); }, kDispTypeMismatch},
        {[&] { fw::PutProperty(jsmith, u"CallHandler", V()); }, kDispMemberNotFound},
        {[&] { fw::Invoke(root, u"ObjectById"); }, kDispBadParamCount},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The stored calls have no printable name, so a failure is traced by its index in the
        // table, counted from 0.
        SCOPED_TRACE(i);
        EXPECT_EQ(ErrorOf(cases[i].call), cases[i].number);
    }
    std::string description;
    ErrorOf([&] { fw::Invoke(jsmith, u"Nope"); }, &description);
    EXPECT_EQ(description, "Unknown name");
    // Ties the constant to the platform's own number for an unknown name. The cast is needed
    // because the unsigned literal is above the range of a signed 32-bit integer.
    EXPECT_EQ(kDispUnknownName, static_cast<int32_t>(0x80020006U));

    // Compares the complete list in order, so adding, removing or moving a member of the
    // subscriber object means changing this expectation too.
    EXPECT_EQ(MemberNames(*jsmith),
              (std::vector<std::string_view>{"Get", "Refresh", "Properties", "ClassOfService",
                                             "CallHandler", "MessageWaiting"}));
}

TEST_F(Directory, SessionNeedsInitialize) {
    auto manager = server->NewDirectoryManager();
    // The order of calls matters: a manager gives no session before Initialize has succeeded, and
    // the refused attempt with a text below does not count as one.
    EXPECT_EQ(ErrorOf([&] { fw::Invoke(manager, u"CreatePelmSession"); }), kErrUnexpected);
    EXPECT_EQ(ErrorOf([&] { fw::Invoke(manager, u"Initialize", {V(u"x")}); }), kDispTypeMismatch);
    fw::Invoke(manager, u"Initialize", {V()});
    EXPECT_TRUE(Obj(manager, u"CreatePelmSession"));
}

TEST_F(Directory, GeneratedIdentifiersHaveTheServersShape) {
    for (const auto& e :
         {Obj(Obj(root, u"Subscribers"), u"Items"), Obj(Obj(root, u"CallHandlers"), u"Items"),
          Obj(Obj(root, u"DistributionLists"), u"Items")}) {
        for (auto o = Obj(e, u"Next"); o; o = Obj(e, u"Next")) {
            const fw::Bytes id = Id(o);
            // Skipped by length alone, so any other identifier of 20 bytes in these collections
            // would also go unchecked.
            if (id.size() == 20) continue;  // the fixture's own even-length one
            EXPECT_TRUE(HasPortableShape(id)) << DescribeVariant(V(id));
        }
    }
    // Classes of service stay out of the loop above: this one's identifier is five plain bytes,
    // which must come back unchanged rather than be replaced by a generated one.
    EXPECT_EQ(Id(Obj(Obj(Obj(root, u"ClassesOfService"), u"Find", {V(u"cos-a")}), u"First")),
              (fw::Bytes{1, 2, 3, 4, 5}));
}

}  // namespace
}  // namespace standin::testing
