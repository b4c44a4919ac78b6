/*
 * Resolves an address to its record and an identifier to an address. Removed objects keep their
 * slot and index entry, so At still returns them while FindById answers none.
 */
#include "Directory.h"

namespace standin {

Record& Directory::At(ObjectAddress a) {
    // Casting const away is sound here, because this overload runs only on a non-const Directory.
    return const_cast<Record&>(static_cast<const Directory&>(*this).At(a));
}

const Record& Directory::At(ObjectAddress a) const {
    switch (a.kind) {
        case DirKind::Subscriber:
            return subscribers[a.index];
        case DirKind::CallHandler:
            return callHandlers[a.index];
        case DirKind::ClassOfService:
            return classes[a.index];
        case DirKind::DistributionList:
            return lists[a.index];
        case DirKind::LocalServer:
            break;
    }
    return localServer;
}

std::optional<ObjectAddress> Directory::FindById(const fw::Bytes& id) const {
    const auto it = byId.find(IdKey(id));
    if (it == byId.end() || At(it->second).removed) return std::nullopt;
    return it->second;
}

}  // namespace standin
