#include "win32/Win32SystemErrorText.h"

#include <gtest/gtest.h>

#include "platform/ErrorNumbers.h"
#include "win32/ComError.h"
#include "win32/Win32Error.h"

namespace fw {
namespace {

constexpr int32_t kUnknown = static_cast<int32_t>(0x80049999U);

// The system's text for what the system knows (a Win32 error in either form,
// a COM failure), nothing for what it does not (the directory's own errors),
// never with a line break at the end.
TEST(Win32SystemErrorTextTest, GivesTheSystemsTextOrNothing) {
    Win32SystemErrorText system;
    for (const int32_t known : {kErrAccessDenied, static_cast<int32_t>(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)),
                                kErrSharingViolation, static_cast<int32_t>(ERROR_ACCESS_DENIED)}) {
        SCOPED_TRACE(known);
        const Text text = system.For(known);
        EXPECT_FALSE(text.empty());
        if (!text.empty()) {
            EXPECT_NE(text.back(), u'\n');
            EXPECT_NE(text.back(), u'\r');
            EXPECT_NE(text.back(), u' ');
        }
    }
    EXPECT_TRUE(system.For(kErrObjectNotFound).empty());
    EXPECT_TRUE(system.For(kUnknown).empty());
}

// The failures the adapters raise always carry a description.
TEST(Win32SystemErrorTextTest, TheAdaptersFailuresAlwaysHaveADescription) {
    EXPECT_EQ(ComFailure(kErrObjectNotFound).Description(), u"Object not found");
    EXPECT_EQ(ComFailure(kUnknown).Description(), u"no description available");
    EXPECT_EQ(ComFailure(kErrAccessDenied).Description(), Win32SystemErrorText().For(kErrAccessDenied));
    EXPECT_FALSE(Win32ErrorToAppError(ERROR_SUCCESS).Description().empty());
    EXPECT_FALSE(Win32ErrorToAppError(ERROR_SHARING_VIOLATION).Description().empty());
}

}  // namespace
}  // namespace fw
