#pragma once
// A raised error as the tool's routines see it: a signed 32-bit number and a
// description. COM failures arrive with the HRESULT (or EXCEPINFO.scode) as
// the number, so failure codes are negative.
#include <cstdint>
#include <new>
#include <stdexcept>

#include "platform/ErrorNumbers.h"
#include "platform/Text.h"

namespace fw {

class AppError : public std::runtime_error {
public:
    AppError(int32_t number, Text description)
        : std::runtime_error(ToUtf8(description)), number_(number), description_(std::move(description)) {}
    // One of the program's own numbers, with its text from the table.
    explicit AppError(int32_t number) : AppError(number, KnownErrorText(number)) {}
    int32_t Number() const { return number_; }
    const Text& Description() const { return description_; }

private:
    int32_t number_;
    Text description_;
};


// Any failure as the tool reports it: its own errors as they are, running
// out of memory as 7, anything else as an internal error with its text.
inline AppError AsAppError(const std::exception& e) {
    if (const auto* own = dynamic_cast<const AppError*>(&e)) return *own;
    if (dynamic_cast<const std::bad_alloc*>(&e)) return AppError(kErrOutOfMemory);
    return AppError(kErrInternal, FromUtf8(e.what()));
}

// What the exception being handled says, for a message: an AppError's number
// and description, another exception's text. Call only inside a catch block.
inline Text CurrentFailureText() {
    try {
        throw;
    } catch (const std::exception& failure) {
        const AppError e = AsAppError(failure);
        return u"error " + ToDecimal(e.Number()) + u", " + e.Description();
    } catch (...) {
        return u"an unknown exception";
    }
}

}  // namespace fw
