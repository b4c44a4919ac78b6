#pragma once
// A raised error as the tool's routines see it: a signed 32-bit number and a
// description. COM failures arrive with the HRESULT (or EXCEPINFO.scode) as
// the number, so failure codes are negative.
#include <cstdint>
#include <stdexcept>

#include "platform/Text.h"

namespace fw {

class AppError : public std::runtime_error {
public:
    AppError(int32_t number, Text description)
        : std::runtime_error(ToUtf8(description)), number_(number), description_(std::move(description)) {}
    int32_t Number() const { return number_; }
    const Text& Description() const { return description_; }

private:
    int32_t number_;
    Text description_;
};

// Error numbers that callers test for.
inline constexpr int32_t kErrObjectNotFound = static_cast<int32_t>(0x8004200CU);  // ObjectById: unknown id
inline constexpr int32_t kErrPropertyNotFound = static_cast<int32_t>(0x8004010FU);  // tag has no value
inline constexpr int32_t kErrTypeMismatch = 13;
inline constexpr int32_t kErrObjectRequired = 424;
inline constexpr int32_t kErrUnsupportedValueType = 1001;

}  // namespace fw
