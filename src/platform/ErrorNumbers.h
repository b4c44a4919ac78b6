#pragma once
// The error numbers the tool raises or tests, each once, with the text the
// platform gives for it. Directory failures arrive as negative HRESULTs.
#include <cstdint>

namespace fw {

inline constexpr int32_t kErrInvalidProcedureCall = 5;
inline constexpr int32_t kErrOverflow = 6;
inline constexpr int32_t kErrOutOfMemory = 7;
inline constexpr int32_t kErrSubscriptOutOfRange = 9;
inline constexpr int32_t kErrTypeMismatch = 13;
inline constexpr int32_t kErrInternal = 51;
inline constexpr int32_t kErrBadFileNameOrNumber = 52;
inline constexpr int32_t kErrFileAlreadyOpen = 55;
inline constexpr int32_t kErrTooManyFiles = 67;
inline constexpr int32_t kErrObjectNotSet = 91;
inline constexpr int32_t kErrInvalidUseOfNull = 94;
inline constexpr int32_t kErrResourceNotFound = 326;
inline constexpr int32_t kErrInvalidPropertyValue = 380;
inline constexpr int32_t kErrInvalidPropertyIndex = 381;
inline constexpr int32_t kErrObjectRequired = 424;
inline constexpr int32_t kErrWrongArgumentCount = 450;
inline constexpr int32_t kErrUnsupportedAutomationType = 458;
inline constexpr int32_t kErrUnsupportedValueType = 1001;

// The two directory errors callers test for.
inline constexpr int32_t kErrObjectNotFound = static_cast<int32_t>(0x8004200CU);    // ObjectById: unknown id
inline constexpr int32_t kErrPropertyNotFound = static_cast<int32_t>(0x8004010FU);  // tag has no value

struct ErrorText {
    int32_t number;
    const char16_t* description;
};

inline constexpr ErrorText kErrorTexts[] = {
    {kErrInvalidProcedureCall, u"Invalid procedure call or argument"},
    {kErrOverflow, u"Overflow"},
    {kErrOutOfMemory, u"Out of memory"},
    {kErrSubscriptOutOfRange, u"Subscript out of range"},
    {kErrTypeMismatch, u"Type mismatch"},
    {kErrInternal, u"Internal error"},
    {kErrBadFileNameOrNumber, u"Bad file name or number"},
    {kErrFileAlreadyOpen, u"File already open"},
    {kErrTooManyFiles, u"Too many files"},
    {kErrObjectNotSet, u"Object variable or With block variable not set"},
    {kErrInvalidUseOfNull, u"Invalid use of Null"},
    {kErrInvalidPropertyValue, u"Invalid property value"},
    {kErrInvalidPropertyIndex, u"Invalid property array index"},
    {kErrObjectRequired, u"Object required"},
    {kErrWrongArgumentCount, u"Wrong number of arguments or invalid property assignment"},
    {kErrUnsupportedAutomationType, u"Variable uses an Automation type not supported"},
};

// The platform's text for a number of the table; empty for any other.
constexpr const char16_t* ErrorDescription(int32_t number) {
    for (const auto& e : kErrorTexts)
        if (e.number == number) return e.description;
    return u"";
}

}  // namespace fw
