#pragma once
// The desktop sound output: an SDL2 audio device at the engine's rate, 16-bit
// stereo. SDL's audio thread calls the mixer, which takes its own lock.
#include <cstdint>

#include "audio/AudioDevice.h"

namespace eng {

class SdlAudioDevice : public AudioDevice {
public:
    SdlAudioDevice() = default;
    ~SdlAudioDevice() override;

    bool open(int rate, MixFn mix) override;
    void close() override;
    int rate() const override { return rate_; }
    const char* name() const override { return "SDL"; }

private:
    static void callback(void* self, uint8_t* stream, int len);

    uint32_t device_ = 0;
    int rate_ = 0;
    bool subsystem_ = false;
    MixFn mix_;
};

}  // namespace eng
