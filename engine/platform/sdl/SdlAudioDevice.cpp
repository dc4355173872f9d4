/*
 * Opens an SDL output stream that pulls samples from the supplied mix function on SDL's audio
 * thread, and tears it down in an order that keeps that function in place until the callback has
 * stopped.
 */
#include "platform/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include <cstring>

#include "core/Log.h"

namespace eng {

SdlAudioDevice::~SdlAudioDevice() { close(); }

bool SdlAudioDevice::open(int rate, MixFn mix) {
    close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::tagged(log::Level::Warn, "Audio", "SDL audio: %s", SDL_GetError());
        return false;
    }
    // Remembered so that close() gives back exactly the subsystem reference taken here, also when
    // opening the device fails below.
    subsystem_ = true;
    mix_ = std::move(mix);
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioDevice::callback;
    want.userdata = this;
    SDL_AudioSpec have;
    // No allowed changes: SDL converts to whatever the hardware wants.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        log::tagged(log::Level::Warn, "Audio", "SDL audio device: %s", SDL_GetError());
        close();
        return false;
    }
    rate_ = rate;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioDevice::close() {
    if (device_ != 0) {
        // Returns once the callback has finished for good.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
    }
    // Comes after the device is closed, because the callback reads mix_ without a lock.
    mix_ = nullptr;
}

void SdlAudioDevice::callback(void* self, uint8_t* stream, int len) {
    auto* dev = static_cast<SdlAudioDevice*>(self);
    if (!dev->mix_ || len <= 0) {
        std::memset(stream, 0, size_t(len > 0 ? len : 0));
        return;
    }
    // len counts bytes and a stereo 16-bit frame takes 4, so a 4096-byte buffer asks for 1024
    // frames.
    dev->mix_(reinterpret_cast<int16_t*>(stream), size_t(len) / 4);
}

}  // namespace eng
