#pragma once
// The header every run writes into the log, byte for byte, as the native and
// the Wine tests of the run log expect it.
#include <string>

namespace fw::test_support {

inline const std::string kRunLogHeader =
    "\r\n"
    "***************************************************\r\n"
    "Ferrowind Utility version  3. 0. 19\r\n"
    "\r\n"
    "Search for '(error)' to find problems in the log\r\n"
    "\r\n"
    "Be sure to scroll to the bottom since this log is appended each time Ferrowind is run.\r\n"
    "***************************************************\r\n"
    "\r\n";

}  // namespace fw::test_support
