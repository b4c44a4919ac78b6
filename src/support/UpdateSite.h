#pragma once
// The tools web site that publishes the tool's current version: its host is
// this one setting; the page's path is fixed.
#include "platform/Text.h"

namespace fw {

inline constexpr char16_t kToolsWebSiteHost[] = u"tools.halvard-mervane.example";
inline constexpr char16_t kVersionPagePath[] = u"/APP_ferrowind_30.htm";

// "http://<host>/APP_ferrowind_30.htm"; a host may carry a port.
inline Text VersionPageAddress(TextView host) { return u"http://" + Text(host) + kVersionPagePath; }

}  // namespace fw
