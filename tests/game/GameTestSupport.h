#pragma once
// Shared set-up of the game tests: a temporary asset root and writable folder,
// every game-side process state forgotten, a recording host on the bridge, and
// tiny MP3 files encoded on the fly for the sound catalogue.
#include <gtest/gtest.h>
#include <lame/lame.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../support/ScratchFiles.h"
#include "audio/Audio.h"
#include "audio/KVAudioController.h"
#include "audio/KVUtils.h"
#include "core/Log.h"
#include "platform/HostBridge.h"
#include "testing/RecordingHost.h"
#include "platform/JNICommon.h"
#include "platform/ZKUtils.h"
#include "services/Files.h"
#include "services/Notifications.h"
#include "services/Prefs.h"
#include "state/ConfigLanguageSetting.h"
#include "progression/StartLayer.h"
#include "state/DataCenterHander.h"
#include "testing/Harness.h"

namespace gt {

using testsupport::TempDir;
using testsupport::writeFile;
using testsupport::readFile;

inline bool exists(const std::string& path) { return std::filesystem::exists(path); }

// A short mono tone as MP3 (encoded once per process and reused).
inline const std::string& toneMp3(double seconds = 0.3) {
    static std::string cached;
    if (!cached.empty()) return cached;
    lame_t lame = lame_init();
    lame_set_in_samplerate(lame, 22050);
    lame_set_out_samplerate(lame, 22050);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, 32);
    lame_set_bWriteVbrTag(lame, 0);
    lame_set_quality(lame, 9);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return cached;
    }
    int n = int(seconds * 22050);
    std::vector<short> pcm(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) pcm[size_t(i)] = short(6000 * std::sin(2 * M_PI * 440 * i / 22050.0));
    std::vector<unsigned char> out(size_t(1.25 * n + 7200) + 16384);
    int used = lame_encode_buffer(lame, pcm.data(), pcm.data(), n, out.data(), int(out.size()));
    int tail = used >= 0 ? lame_encode_flush(lame, out.data() + used, int(out.size()) - used) : -1;
    lame_close(lame);
    if (used >= 0 && tail >= 0) cached.assign(reinterpret_cast<char*>(out.data()), size_t(used + tail));
    return cached;
}

// Advert-size answers a flaky host has sent: none of them is a banner that
// fits on the screen.
inline const std::vector<std::string>& malformedAdvertSizes() {
    static const std::vector<std::string> answers = {
        "{nan,nan}",     "{inf,inf}",   "{1e39,1e39}",  "{4294967296,4294967296}",
        "{-inf,90}",     "{768,-90}",   "{768,99999}",  "{99999,90}",
        "{" + std::string(200 * 1024, '7') + ",90}",    "{768," + std::string(200 * 1024, '9') + "}",
    };
    return answers;
}

// Forgets every process-wide game state, as a fresh start of the app does.
inline void resetGameProcess() {
    eng::Prefs::resetShared();
    DataCenterHander::resetProcessState();
    ConfigLanguageSetting::release();
    KVUtils::resetState();
    KVAudio::sound.reset();
    ZKUtils::resetState();
    JNICommon::resetState();
    StartLayer::resetProcessState();
}

// Base fixture: fresh folders, process state and a recording host. Tests that
// need frames make a harness with harness().
class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Files::reset();
        eng::Files::setAssetRoot(assets_.path());
        eng::Files::setWritableFolder(writable_.path());
        eng::Audio::reset();
        eng::Notifications::instance().clear();
        game::bridge::reset();
        resetGameProcess();
        host_ = std::make_unique<host::RecordingHost>();
        game::bridge::install(host_.get());
        ZKUtils::installHostReceiver();
    }
    void TearDown() override {
        harness_.reset();
        KVAudio::sound.reset();
        host_.reset();
        game::bridge::reset();
        eng::Notifications::instance().clear();
        eng::Audio::reset();
        resetGameProcess();
        eng::Files::reset();
    }

    eng::Harness& harness(eng::Harness::Options options = eng::Harness::Options()) {
        if (!harness_) {
            // The harness brings its own writable folder and fresh services; the
            // assets stay this test's.
            options.assetRoot = assets_.path();
            harness_ = std::make_unique<eng::Harness>(options);
            // The harness marks the test thread as the engine's; the bridge follows it.
            ZKUtils::installHostReceiver();
        }
        return *harness_;
    }

    // Writes the same tiny MP3 under each name in the asset root.
    void makeSounds(const std::vector<std::string>& files) {
        const std::string& mp3 = toneMp3();
        ASSERT_FALSE(mp3.empty()) << "MP3 encoder failed";
        for (const auto& f : files) writeFile(assets_ / f, mp3);
    }

    std::string writable(const std::string& name) const { return eng::Files::writableFolder() + name; }

    TempDir assets_;
    TempDir writable_;
    std::unique_ptr<host::RecordingHost> host_;
    std::unique_ptr<eng::Harness> harness_;
};

}  // namespace gt
