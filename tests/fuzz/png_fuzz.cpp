// Feeds arbitrary bytes behind a PNG signature to the picture decoder. Nothing
// may crash, leak or read out of bounds; a picture it accepts is within the
// size cap, holds exactly width x height pixels, and encodes and decodes
// again to the same straight colours.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/Retained.h"
#include "render/Image.h"

namespace {
constexpr int kMaxSide = 16384;
const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        eng::log::setSink([](eng::log::Level, const std::string&, const std::string&) {});
        return true;
    }();
    (void)quiet;
    std::vector<uint8_t> bytes;
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0) bytes.assign(kSignature, kSignature + 8);
    bytes.insert(bytes.end(), data, data + size);

    eng::Retained<eng::Image> img = eng::Retained<eng::Image>::adopt(new eng::Image());
    if (!img->loadFromMemory(bytes.data(), bytes.size(), "fuzz.png", false)) return 0;
    const int w = img->width(), h = img->height();
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) std::abort();
    if (img->dataSize() != size_t(w) * size_t(h) * 4) std::abort();
    if (size_t(w) * size_t(h) > 1u << 20) return 0;  // the round trip of huge pictures is slow, not interesting

    std::vector<uint8_t> again;
    if (!eng::Image::encodePng(*img, false, again)) std::abort();
    eng::Retained<eng::Image> back = eng::Retained<eng::Image>::adopt(new eng::Image());
    if (!back->loadFromMemory(again.data(), again.size(), "again.png", false)) std::abort();
    if (back->width() != w || back->height() != h) std::abort();
    if (std::memcmp(back->data(), img->data(), img->dataSize()) != 0) std::abort();
    return 0;
}
