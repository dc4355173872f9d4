// The main of every test executable: GoogleTest, plus a release-pool drain
// after each test, so objects a test autoreleased without running a frame are
// freed before the next test (and the leak checker sees only real leaks).
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/Object.h"

namespace {
class DrainPoolAfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { eng::ReleasePool::current().drain(); }
};

// The leak checker stops every thread of the process at exit. The software
// rasteriser keeps one idle worker per core plus a shader-cache thread, and with
// dozens of them that stop crashed now and then. Under the sanitizers the
// rasteriser draws on the calling thread instead (unless the caller chose).
void keepTheRasteriserOnOneThread() {
#if defined(__SANITIZE_ADDRESS__)
    setenv("LP_NUM_THREADS", "0", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
#endif
}
}  // namespace

int main(int argc, char** argv) {
    keepTheRasteriserOnOneThread();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new DrainPoolAfterEachTest);
    return RUN_ALL_TESTS();
}
