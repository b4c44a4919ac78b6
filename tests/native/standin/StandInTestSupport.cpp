#include "StandInTestSupport.h"

#include <nlohmann/json.hpp>

#include "model/Tags.h"

namespace standin::testing {

std::shared_ptr<Server> Load(std::string_view json, const std::string& journal) {
    return Server::FromJson(json, journal);
}

// The update works on whole top-level sections: a "subscribers" section given here replaces all
// six of kDirectory's and is not merged with them, while sections not named stay as they are.
std::shared_ptr<Server> LoadWith(std::string_view sections) {
    auto j = nlohmann::json::parse(kDirectory);
    j.update(nlohmann::json::parse(sections));
    return Load(j.dump());
}

fw::ObjectRef OpenRoot(Server& server) {
    auto manager = server.NewDirectoryManager();
    fw::Invoke(manager, u"Initialize", {fw::Variant(fw::ObjectRef())});
    auto session = fw::Invoke(manager, u"CreatePelmSession").AsObject();
    fw::Invoke(session, u"Configure", {fw::Variant(int32_t{3})});
    return fw::Invoke(session, u"Root").AsObject();
}

fw::ObjectRef Obj(const fw::ObjectRef& o, std::u16string_view member,
                  std::initializer_list<fw::Variant> args) {
    return fw::Invoke(o, member, args).AsObject();
}

fw::Variant Get(const fw::ObjectRef& o, uint32_t tag) {
    // The tag travels as a signed 32-bit Variant, so one above 0x7FFFFFFF would arrive as a
    // negative number with the same bits.
    return fw::Invoke(o, u"Get", {fw::Variant(static_cast<int32_t>(tag))});
}

std::string Text(const fw::ObjectRef& o, uint32_t tag) {
    return fw::ToUtf8(Get(o, tag).AsText());
}

std::vector<std::string> WalkAliases(const fw::ObjectRef& enumerator) {
    std::vector<std::string> out;
    for (auto o = Obj(enumerator, u"Next"); o; o = Obj(enumerator, u"Next"))
        out.push_back(Text(o, tag::kAlias));
    return out;
}

std::vector<std::string> WalkMembers(const fw::ObjectRef& cursor) {
    std::vector<std::string> out;
    for (auto m = Obj(cursor, u"First"); m; m = Obj(cursor, u"Next")) {
        auto s = Obj(m, u"Subscriber");
        out.push_back(s ? Text(s, tag::kAlias) : "-");
    }
    return out;
}

// Only AppError is caught; another exception passes through and fails the test. The description is
// written only when an error is raised, so the caller's string keeps its content otherwise.
int32_t ErrorOf(const std::function<void()>& call, std::string* description) {
    try {
        call();
    } catch (const fw::AppError& e) {
        if (description) *description = fw::ToUtf8(e.Description());
        return e.Number();
    }
    return 0;
}

}  // namespace standin::testing
