// Every test of this program runs inside one single-threaded COM apartment,
// as the tool's user-interface thread does.
#include <gtest/gtest.h>

#include <memory>

#include "win32/ComApartment.h"

namespace {

class ComEnvironment : public ::testing::Environment {
public:
    void SetUp() override { apartment_ = std::make_unique<fw::ComApartment>(); }
    void TearDown() override { apartment_.reset(); }

private:
    std::unique_ptr<fw::ComApartment> apartment_;
};

const auto* const kComEnvironment = ::testing::AddGlobalTestEnvironment(new ComEnvironment);

}  // namespace
