// The common controls are registered once for the whole test program, as
// the program itself does at start.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

namespace {

class UiEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
        InitCommonControlsEx(&icc);
    }
};

const auto* const kUiEnvironment = ::testing::AddGlobalTestEnvironment(new UiEnvironment);

}  // namespace
