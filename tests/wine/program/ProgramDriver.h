#pragma once
// The Wine tests of the shipped program drive it with the UI driver's helpers.
#include "WindowDriver.h"

namespace fw::testing {
using namespace fw::drive;
}  // namespace fw::testing
