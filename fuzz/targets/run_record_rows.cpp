/*
 * Entry point that libFuzzer calls with each input, forwarded unchanged to RunRecordRows.
 */
#include "fuzz/harness/Harnesses.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fw::fuzz::RunRecordRows(data, size);
    return 0;
}
