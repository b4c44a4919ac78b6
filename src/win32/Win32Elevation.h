#pragma once
// Whether this process holds an administrator's full rights: with UAC on, an
// administrator's prompt that was not opened "as administrator" does not.
namespace fw {

bool RunsElevated();

}  // namespace fw
