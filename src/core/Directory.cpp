/*
 * Reaches the server's objects by member name and wraps what comes back in the typed classes. Most
 * calls go through Invoke; Refresh calls the object itself because it has to read an argument
 * back. The two walks over an enumerator prefer NewEnum and fall back to repeated Next calls, and
 * they differ in whether a fetch that fails midway is thrown or returned.
 */
#include "core/Directory.h"

namespace fw {

Variant DirObject::Member(TextView name) const { return Invoke(ref_, name); }

Variant DirObject::Get(int32_t tag) const { return Invoke(ref_, u"Get", {Variant(tag)}); }

ClassOfService Subscriber::GetClassOfService() const {
    return ClassOfService(ObjectMember(u"ClassOfService"));
}

CallHandler Subscriber::GetCallHandler() const { return CallHandler(ObjectMember(u"CallHandler")); }

ObjectRef Subscriber::MessageWaiting() const { return ObjectMember(u"MessageWaiting"); }

Variant Subscriber::Refresh(Variant& output) const {
    // The call below goes straight through the pointer, so an absent object has to be turned into
    // an error here.
    if (!ref_) throw AppError(kErrObjectNotSet);
    Arg a{output, true};
    Variant result = ref_->Call(u"Refresh", CallKind::Get, std::span<Arg>(&a, 1));
    // Hands the caller the value that the call left in the argument; if the call throws, this line
    // is not reached.
    output = a.value;
    return result;
}

Subscriber CallHandler::Owner() const { return Subscriber(ObjectMember(u"Owner")); }

ObjectRef DistributionList::Members() const { return ObjectMember(u"Members"); }

int32_t SearchResult::Count() const { return Member(u"Count").AsInt32(); }

ObjectRef SearchResult::First() const { return ObjectMember(u"First"); }

ObjectRef DirectoryRoot::ObjectById(const Variant& id) const {
    return Invoke(ref_, u"ObjectById", {id}).AsObject();
}

ObjectRef Items(const ObjectRef& collection) { return Invoke(collection, u"Items").AsObject(); }

void ForEachInEnumerator(const ObjectRef& enumerator,
                         const std::function<void(const ObjectRef&)>& visit) {
    // An absent enumerator counts as an empty one: visit is not called and nothing is raised.
    if (!enumerator) return;
    if (std::unique_ptr<LateEnum> walk = enumerator->NewEnum()) {
        for (Variant item; walk->Next(item);) visit(item.AsObject());
        return;
    }
    // A server without _NewEnum: its own cursor.
    for (ObjectRef item = Invoke(enumerator, u"Next").AsObject(); item;
         item = Invoke(enumerator, u"Next").AsObject()) {
        visit(item);
    }
}

std::optional<AppError> WalkEnumerator(const ObjectRef& enumerator,
                                       const std::function<void(const ObjectRef&)>& visit) {
    if (!enumerator) return std::nullopt;
    // Only the fetches are caught: visit's own failures are the caller's.
    auto fetchFailure = [](const std::function<bool()>& fetch) -> std::optional<AppError> {
        try {
            // The result is dropped on purpose: the fetches leave what they found in captured
            // variables, and only a failure is reported from here.
            fetch();
        } catch (const std::exception& e) {
            return AsAppError(e);
        }
        return std::nullopt;
    };
    if (std::unique_ptr<LateEnum> walk = enumerator->NewEnum()) {
        for (;;) {
            ObjectRef item;
            bool more = false;
            auto fetch = [&] {
                Variant v;
                more = walk->Next(v);
                if (more) item = v.AsObject();
                return more;
            };
            // Tested before more, because a Next that throws leaves more false, which would
            // otherwise pass for the normal end of the walk.
            if (auto failure = fetchFailure(fetch)) return failure;
            if (!more) return std::nullopt;
            visit(item);
        }
    }
    ObjectRef item = Invoke(enumerator, u"Next").AsObject();
    while (item) {
        visit(item);
        // Fetches the next object only after visit is through with the current one. If the third
        // Next fails, visit has seen two objects and the error is returned; a Next that gives none
        // ends the loop without one.
        if (auto failure = fetchFailure([&] { return bool(item = Invoke(enumerator, u"Next").AsObject()); }))
            return failure;
    }
    return std::nullopt;
}

void ForEachItem(const ObjectRef& collection, const std::function<void(const ObjectRef&)>& visit) {
    ForEachInEnumerator(Items(collection), visit);
}

Variant LocalServerProperty(const ObjectRef& localServer, int32_t tag) {
    const ObjectRef props = Invoke(localServer, u"Properties").AsObject();
    return Invoke(props, u"Get", {Variant(tag)});
}

}  // namespace fw
