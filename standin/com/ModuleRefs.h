#pragma once
// What keeps this module loaded: live objects, class factories and
// IClassFactory::LockServer locks (DllCanUnloadNow asks).
namespace standin::com {

void ModuleAddRef();
void ModuleRelease();
bool ModuleInUse();

}  // namespace standin::com
