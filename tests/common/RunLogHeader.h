#pragma once
// The header every run writes into the log, byte for byte, as the native and
// the Wine tests of the run log expect it.
#include <string>

// The version's parts, from the build, each after the space the log leaves
// for a sign: 3.0.19 shows as "3. 0. 19".
#define FW_HEADER_NUMBER_TEXT(n) #n
#define FW_HEADER_NUMBER(n) FW_HEADER_NUMBER_TEXT(n)

namespace fw::test_support {

inline const std::string kRunLogHeader =
    "\r\n"
    "***************************************************\r\n"
    "Ferrowind Utility version  " FW_HEADER_NUMBER(FERROWIND_VERSION_MAJOR)
    ". " FW_HEADER_NUMBER(FERROWIND_VERSION_MINOR)
    ". " FW_HEADER_NUMBER(FERROWIND_VERSION_REVISION) "\r\n"
    "\r\n"
    "Search for '(error)' to find problems in the log\r\n"
    "\r\n"
    "Be sure to scroll to the bottom since this log is appended each time Ferrowind is run.\r\n"
    "***************************************************\r\n"
    "\r\n";

}  // namespace fw::test_support
