#pragma once
// A raised error as the tool's routines see it: a signed 32-bit number and a
// description. COM failures arrive with the HRESULT (or EXCEPINFO.scode) as
// the number, so failure codes are negative.
#include <cstdint>
#include <stdexcept>

#include "platform/ErrorNumbers.h"
#include "platform/Text.h"

namespace fw {

class AppError : public std::runtime_error {
public:
    AppError(int32_t number, Text description)
        : std::runtime_error(ToUtf8(description)), number_(number), description_(std::move(description)) {}
    // One of the platform's own numbers, with its text from the table.
    explicit AppError(int32_t number) : AppError(number, ErrorDescription(number)) {}
    int32_t Number() const { return number_; }
    const Text& Description() const { return description_; }

private:
    int32_t number_;
    Text description_;
};


}  // namespace fw
