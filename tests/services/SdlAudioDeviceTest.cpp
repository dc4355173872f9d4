// The SDL2 output on SDL's dummy driver: it opens, pulls from the mixer on its
// own thread, and hands over to the null device cleanly.
#ifdef HAVE_ENGINE_SDL
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "TestSupport.h"
#include "audio/Audio.h"
#include "platform/sdl/SdlAudioDevice.h"

using namespace eng;

TEST(SdlAudioDevice, PullsFromTheMixerAndClosesCleanly) {
    svc::TempDir dir;
    Files::reset();
    Files::setAssetRoot(dir.path());
    svc::writeFile(dir / "fx.mp3", svc::makeMp3(0.5));
    Audio::reset();
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);

    Audio::setDevice(std::make_unique<SdlAudioDevice>());
    ASSERT_STREQ(Audio::device().name(), "SDL");
    int id = Effects::play("fx.mp3", true);
    ASSERT_GE(id, 1);
    // Wait for the device thread (bounded, not a timing check).
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Effects::position(id) <= 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(Effects::position(id), 0) << "the SDL thread never pulled samples";

    Audio::setDevice(nullptr);  // closes SDL; the voice lives on in virtual time
    EXPECT_STREQ(Audio::device().name(), "null");
    EXPECT_TRUE(Effects::isPlaying(id));
    Audio::reset();
    Files::reset();
    ::unsetenv("SDL_AUDIODRIVER");
}
#endif
