/*
 * Counts, in one atomic shared by all threads, what keeps the module loaded.
 */
#include "com/ModuleRefs.h"

#include <atomic>

namespace standin::com {
namespace {
std::atomic<long> gModuleRefs{0};
}

void ModuleAddRef() {
    ++gModuleRefs;
}
void ModuleRelease() {
    --gModuleRefs;
}
bool ModuleInUse() {
    return gModuleRefs.load() != 0;
}

}  // namespace standin::com
