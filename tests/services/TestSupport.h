#pragma once
// Shared by the service tests: temporary folders, file bytes, random
// bytes and MP3 files encoded on the fly.
#include <lame/lame.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "../support/ScratchFiles.h"
#include "audio/Audio.h"
#include "core/Log.h"
#include "services/Files.h"

namespace svc {

using testsupport::TempDir;
using testsupport::writeFile;
using testsupport::readFile;
using testsupport::fileExists;

inline std::string randomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string out(n, '\0');
    for (char& c : out) c = char(rng() & 0xFF);
    return out;
}

// A sine tone encoded to MP3 with LAME (no tag frame, so every frame is audio).
inline std::string makeMp3(double seconds, int rate = 44100, int channels = 1, double hz = 440) {
    lame_t lame = lame_init();
    lame_set_in_samplerate(lame, rate);
    lame_set_out_samplerate(lame, rate);
    lame_set_num_channels(lame, channels);
    lame_set_mode(lame, channels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(lame, 64);
    lame_set_bWriteVbrTag(lame, 0);
    lame_set_quality(lame, 7);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return std::string();
    }
    int n = int(seconds * rate);
    std::vector<short> left(static_cast<size_t>(n)), right(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        left[size_t(i)] = short(8000 * std::sin(2 * M_PI * hz * i / rate));
        right[size_t(i)] = left[size_t(i)];
    }
    std::vector<unsigned char> out(size_t(1.25 * n + 7200) + 16384);
    int used = lame_encode_buffer(lame, left.data(), right.data(), n, out.data(), int(out.size()));
    int tail = used >= 0 ? lame_encode_flush(lame, out.data() + used, int(out.size()) - used) : -1;
    lame_close(lame);
    if (used < 0 || tail < 0) return std::string();
    return std::string(reinterpret_cast<char*>(out.data()), size_t(used + tail));
}

// A silent MPEG audio frame of `size` bytes behind the 4 header bytes; with
// `tag` ("Xing" or "Info") it is a frame-count tag frame announcing `frames`,
// the tag placed after `sideInfo` bytes as decoders look for it.
inline std::string mpegFrame(const unsigned char header[4], size_t size, size_t sideInfo = 0,
                             const char* tag = nullptr, uint32_t frames = 0) {
    std::string f(size, '\0');
    for (int i = 0; i < 4; ++i) f[size_t(i)] = char(header[i]);
    if (tag) {
        size_t at = 4 + sideInfo;
        f.replace(at, 4, tag, 4);
        const unsigned char fields[8] = {0, 0, 0, 1, uint8_t(frames >> 24), uint8_t(frames >> 16),
                                         uint8_t(frames >> 8), uint8_t(frames)};
        f.replace(at + 4, 8, reinterpret_cast<const char*>(fields), 8);
    }
    return f;
}

}  // namespace svc
