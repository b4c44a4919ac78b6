#pragma once
// A typed layer over the server's late-bound directory objects, so the
// routines read like the operations they perform. Each wrapper holds a
// reference (or none); every call may raise AppError with the server's
// number and description.
#include <functional>
#include <optional>

#include "platform/LateObject.h"

namespace fw {

class DirObject {
public:
    DirObject() = default;
    explicit DirObject(ObjectRef ref) : ref_(std::move(ref)) {}
    bool IsNone() const { return ref_ == nullptr; }
    const ObjectRef& Ref() const { return ref_; }
    // PropertyAccess.Get on the object itself.
    Variant Get(int32_t tag) const;

protected:
    Variant Member(TextView name) const;
    ObjectRef ObjectMember(TextView name) const { return Member(name).AsObject(); }

    ObjectRef ref_;
};

class ClassOfService : public DirObject {
    using DirObject::DirObject;
};

class CallHandler;

class Subscriber : public DirObject {
public:
    using DirObject::DirObject;
    ClassOfService GetClassOfService() const;
    CallHandler GetCallHandler() const;
    ObjectRef MessageWaiting() const;
    // PropertyAccess.Refresh with its output argument.
    Variant Refresh(Variant& output) const;
};

class CallHandler : public DirObject {
public:
    using DirObject::DirObject;
    Subscriber Owner() const;
};

class DistributionList : public DirObject {
public:
    using DirObject::DirObject;
    ObjectRef Members() const;
};

// A search result ("Count" and "First"), as Find and FindByAlias give.
class SearchResult : public DirObject {
public:
    using DirObject::DirObject;
    int32_t Count() const;
    ObjectRef First() const;
};

class DirectoryRoot : public DirObject {
public:
    using DirObject::DirObject;
    ObjectRef Subscribers() const { return ObjectMember(u"Subscribers"); }
    ObjectRef CallHandlers() const { return ObjectMember(u"CallHandlers"); }
    ObjectRef ClassesOfService() const { return ObjectMember(u"ClassesOfService"); }
    ObjectRef DistributionLists() const { return ObjectMember(u"DistributionLists"); }
    ObjectRef LocalServer() const { return ObjectMember(u"LocalServer"); }
    ObjectRef ObjectById(const Variant& id) const;
};

// A collection's Items, walked through _NewEnum, or through the enumerator's
// "Next" until it gives none where the server offers no _NewEnum.
void ForEachItem(const ObjectRef& collection, const std::function<void(const ObjectRef&)>& visit);
// The enumerator itself, for callers that restrict it first.
ObjectRef Items(const ObjectRef& collection);
void ForEachInEnumerator(const ObjectRef& enumerator, const std::function<void(const ObjectRef&)>& visit);
// The same walk, telling a walk that broke off from one that ended. A walk
// that cannot start (no _NewEnum walk, or the cursor's first Next fails)
// raises; a fetch that fails after the start ends the walk and is returned.
// What visit raises passes through.
std::optional<AppError> WalkEnumerator(const ObjectRef& enumerator,
                                       const std::function<void(const ObjectRef&)>& visit);

// LocalServer.Properties, then PropertyAccess.Get.
Variant LocalServerProperty(const ObjectRef& localServer, int32_t tag);

}  // namespace fw
