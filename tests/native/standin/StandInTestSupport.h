#pragma once
// Helpers for the stand-in model's tests: a small directory that shows every
// case the tool meets, and short forms for late-bound calls.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/StandIn.h"
#include "platform/AppError.h"
#include "platform/LateObject.h"

namespace standin::testing {

// Two classes of service whose display names sort against their aliases;
// a list that holds another list; twin aliases; a subscriber with an even
// length identifier, one of another object type, one hidden from listings,
// one without class of service or call handler; handlers with and without
// owners and range flags.
inline constexpr char kDirectory[] = R"({
  "registry": {"version": "0x00040000", "integration1": "PBX One"},
  "server": {"state": 32, "homeServerId": 1001},
  "classesOfService": [
    {"alias": "cos-b", "displayName": "Alpha Staff"},
    {"alias": "cos-a", "displayName": "Zulu Guests", "id": "0102030405"}
  ],
  "distributionLists": [
    {"alias": "sales", "displayName": "Sales Team", "members": ["jsmith", {"list": "all"}, "adoe"]},
    {"alias": "all", "displayName": "Everyone", "members": ["adoe"]}
  ],
  "callHandlers": [
    {"ref": "operator", "extension": "100"},
    {"ref": "jsmith-2", "extension": "4102", "owner": "jsmith", "inRange": false},
    {"ref": "blank", "extension": "", "owner": "adoe"},
    {"ref": "noflag", "extension": "150", "owner": "adoe", "inRange": null}
  ],
  "subscribers": [
    {"alias": "jsmith", "firstName": "John", "lastName": "Smith", "displayName": "Smith, John",
     "cos": "cos-b", "extension": "4101", "mwi": "x", "switch": 0},
    {"alias": "adoe", "firstName": "", "cos": "cos-a", "mwi": {"lamp": "4200"}, "switch": 1,
     "homeServerId": 1002},
    {"ref": "pat-1", "alias": "pat", "extension": 4300, "mwi": true, "cos": null},
    {"ref": "pat-2", "alias": "PAT", "extension": "4301", "mwi": false, "listed": false},
    {"alias": "even", "id": "2d002d00 4100410041004100 4100410041004100", "extension": "4400"},
    {"alias": "robot", "type": 4, "kind": 2, "callHandler": null,
     "tags": {"0x61482011": "aabb", "0x3A060008": {"i32": 7}}}
  ]
})";

std::shared_ptr<Server> Load(std::string_view json = kDirectory, const std::string& journal = {});
// kDirectory with the sections of a JSON object added or replaced:
// LoadWith(R"({"faults": [...]})").
std::shared_ptr<Server> LoadWith(std::string_view sections);

// DirectoryManager -> Initialize -> CreatePelmSession -> Configure(3) -> Root.
fw::ObjectRef OpenRoot(Server& server);

fw::ObjectRef Obj(const fw::ObjectRef& o, std::u16string_view member,
                  std::initializer_list<fw::Variant> args = {});
fw::Variant Get(const fw::ObjectRef& o, uint32_t tag);
std::string Text(const fw::ObjectRef& o, uint32_t tag);  // the tag's text, UTF-8

// Aliases of everything Next gives until none.
std::vector<std::string> WalkAliases(const fw::ObjectRef& enumerator);
// Aliases of the members First/Next give, "-" for a member with no subscriber.
std::vector<std::string> WalkMembers(const fw::ObjectRef& cursor);

// The number of the AppError the call raises, 0 when it raises none.
int32_t ErrorOf(const std::function<void()>& call, std::string* description = nullptr);

}  // namespace standin::testing
