// Feeds arbitrary bytes behind a JPEG start marker to the picture decoder.
// Nothing may crash, leak or read out of bounds; a picture it accepts is
// within the size cap, holds exactly width x height pixels and is opaque.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/Retained.h"
#include "render/Image.h"

namespace {
constexpr int kMaxSide = 16384;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        eng::log::setSink([](eng::log::Level, const std::string&, const std::string&) {});
        return true;
    }();
    (void)quiet;
    std::vector<uint8_t> bytes;
    if (size < 2 || data[0] != 0xff || data[1] != 0xd8) bytes = {0xff, 0xd8};
    bytes.insert(bytes.end(), data, data + size);

    eng::Retained<eng::Image> img = eng::Retained<eng::Image>::adopt(new eng::Image());
    if (!img->loadFromMemory(bytes.data(), bytes.size(), "fuzz.jpg", true)) return 0;
    const int w = img->width(), h = img->height();
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) std::abort();
    if (img->dataSize() != size_t(w) * size_t(h) * 4) std::abort();
    const uint8_t* p = img->data();
    for (size_t i = 3; i < img->dataSize(); i += 4)
        if (p[i] != 255) std::abort();
    return 0;
}
