#pragma once
// A directory session on a loaded stand-in server, opened the way start-up
// opens it, and subscribers found again by alias.
#include "core/Directory.h"
#include "model/StandIn.h"

namespace fw::test_support {

inline ObjectRef OpenSession(standin::Server& server) {
    const ObjectRef manager = server.NewDirectoryManager();
    Invoke(manager, u"Initialize", {Variant(ObjectRef())});
    return Invoke(manager, u"CreatePelmSession").AsObject();
}

// The first subscriber FindByAlias gives for the alias, or none.
inline Subscriber FindSubscriber(const ObjectRef& root, TextView alias) {
    const ObjectRef found =
        Invoke(Invoke(root, u"Subscribers").AsObject(), u"FindByAlias", {Variant(Text(alias))}).AsObject();
    return Subscriber(Invoke(found, u"First").AsObject());
}

}  // namespace fw::test_support
