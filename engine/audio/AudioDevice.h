#pragma once
// Where mixed sound goes. A device pulls interleaved signed 16-bit stereo from
// the mixer, either from its own thread in real time (a sound card) or, for a
// virtual-time device, whenever the engine advances it by the game's frames.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace eng {

class AudioDevice {
public:
    // Fills `frames` stereo frames at `out`. May be called from the device's thread.
    using MixFn = std::function<void(int16_t* out, size_t frames)>;

    virtual ~AudioDevice() = default;
    // False when no output can be opened (the engine then falls back to the null device).
    virtual bool open(int rate, MixFn mix) = 0;
    // Stops calling the mix function before returning.
    virtual void close() = 0;
    virtual int rate() const = 0;
    // True when samples are consumed only by Audio::advance (headless).
    virtual bool virtualTime() const { return false; }
    virtual const char* name() const = 0;
};

// The headless device: consumes samples in virtual time and discards them, so
// play positions advance and effects end exactly as the game's clock says.
class NullAudioDevice : public AudioDevice {
public:
    explicit NullAudioDevice(int rate = 44100) : rate_(rate) {}
    bool open(int rate, MixFn) override {
        if (rate > 0) rate_ = rate;
        return true;
    }
    void close() override {}
    int rate() const override { return rate_; }
    bool virtualTime() const override { return true; }
    const char* name() const override { return "null"; }

private:
    int rate_;
};

}  // namespace eng
