#pragma once
// Where the tool finds the server's COM libraries. Settings, kept together:
// the stand-in server registers itself under the same names.

namespace fw {

inline constexpr char16_t kDirectoryManagerProgId[] = u"QlPelmManager.QlPelmManager.1";
inline constexpr char16_t kServerControlProgId[] = u"QlServerControl.ServerControl.1";

}  // namespace fw
