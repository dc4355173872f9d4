// The main of every test executable: GoogleTest, plus a release-pool drain
// after each test, so objects a test autoreleased without running a frame are
// freed before the next test (and the leak checker sees only real leaks).
#include <gtest/gtest.h>

#include "core/Object.h"

namespace {
class DrainPoolAfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { eng::ReleasePool::current().drain(); }
};
}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new DrainPoolAfterEachTest);
    return RUN_ALL_TESTS();
}
