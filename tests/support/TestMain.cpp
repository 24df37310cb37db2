// Every test starts from a fresh runtime: all process-wide state is reset first.
#include <gtest/gtest.h>

#include "engine/core/Reset.h"

namespace {
class ResetListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { eng::ResetRuntime(); }
    void OnTestEnd(const ::testing::TestInfo&) override { eng::ResetRuntime(); }
};
} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetListener);
    return RUN_ALL_TESTS();
}
