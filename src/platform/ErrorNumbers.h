#pragma once
// The error numbers the tool raises, tests or describes itself, each once,
// with its text. Directory failures arrive as negative HRESULTs.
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

// Failure codes of the system's that the program gives a short text of its
// own, for when neither the server nor the system describes them.
inline constexpr int32_t kErrUnspecified = static_cast<int32_t>(0x80004005U);         // E_FAIL
inline constexpr int32_t kErrNoInterface = static_cast<int32_t>(0x80004002U);         // E_NOINTERFACE
inline constexpr int32_t kErrClassNotRegistered = static_cast<int32_t>(0x80040154U);  // REGDB_E_CLASSNOTREG
inline constexpr int32_t kErrAccessDenied = static_cast<int32_t>(0x80070005U);        // E_ACCESSDENIED
inline constexpr int32_t kErrComOutOfMemory = static_cast<int32_t>(0x8007000EU);      // E_OUTOFMEMORY
inline constexpr int32_t kErrInvalidArgument = static_cast<int32_t>(0x80070057U);     // E_INVALIDARG
inline constexpr int32_t kErrSharingViolation = static_cast<int32_t>(0x80070020U);    // ERROR_SHARING_VIOLATION
inline constexpr int32_t kErrDiskFull = static_cast<int32_t>(0x80070070U);            // ERROR_DISK_FULL
inline constexpr int32_t kErrServerExecFailure = static_cast<int32_t>(0x80080005U);   // CO_E_SERVER_EXEC_FAILURE
inline constexpr int32_t kErrDisconnected = static_cast<int32_t>(0x80010108U);        // RPC_E_DISCONNECTED
inline constexpr int32_t kErrMemberNotFound = static_cast<int32_t>(0x80020003U);      // DISP_E_MEMBERNOTFOUND
inline constexpr int32_t kErrUnknownName = static_cast<int32_t>(0x80020006U);         // DISP_E_UNKNOWNNAME
inline constexpr int32_t kErrDispTypeMismatch = static_cast<int32_t>(0x80020005U);    // DISP_E_TYPEMISMATCH
inline constexpr int32_t kErrBadParamCount = static_cast<int32_t>(0x8002000EU);       // DISP_E_BADPARAMCOUNT

// What an error number is shown with when nothing describes it.
inline constexpr char16_t kNoDescription[] = u"no description available";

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
    {kErrObjectNotFound, u"Object not found"},
    {kErrPropertyNotFound, u"Property not found"},
    {kErrUnspecified, u"Unspecified failure"},
    {kErrNoInterface, u"Interface not supported"},
    {kErrClassNotRegistered, u"Class not registered"},
    {kErrAccessDenied, u"Access denied"},
    {kErrComOutOfMemory, u"Out of memory"},
    {kErrInvalidArgument, u"Invalid argument"},
    {kErrSharingViolation, u"The file is in use by another program"},
    {kErrDiskFull, u"The disk is full"},
    {kErrServerExecFailure, u"The server could not be started"},
    {kErrDisconnected, u"The object has disconnected from its clients"},
    {kErrMemberNotFound, u"Member not found"},
    {kErrUnknownName, u"Unknown name"},
    {kErrDispTypeMismatch, u"Type mismatch"},
    {kErrBadParamCount, u"Wrong number of arguments"},
};

// The program's own text for a number of the table; empty for any other.
constexpr const char16_t* ErrorDescription(int32_t number) {
    for (const auto& e : kErrorTexts)
        if (e.number == number) return e.description;
    return u"";
}

// The table's text, or kNoDescription: never empty.
constexpr const char16_t* KnownErrorText(int32_t number) {
    const char16_t* own = ErrorDescription(number);
    return own[0] != u'\0' ? own : kNoDescription;
}

}  // namespace fw
