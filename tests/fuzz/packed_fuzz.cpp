// Feeds arbitrary bytes to the packed texture decoder. A picture it accepts
// must have the declared size and survive an encode / decode round trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/Log.h"
#include "render/Image.h"
#include "render/PackedTexture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        eng::log::setSink([](eng::log::Level, const std::string&, const std::string&) {});
        return true;
    }();
    (void)quiet;
    eng::Image img;
    std::string error;
    if (!eng::PackedTexture::decode(data, size, img, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (img.width() < 1 || img.height() < 1 || img.dataSize() != size_t(img.width()) * img.height() * 4) std::abort();
    std::vector<uint8_t> again;
    if (!eng::PackedTexture::encode(img, img.premultiplied(), again)) std::abort();
    eng::Image back;
    if (!eng::PackedTexture::decode(again.data(), again.size(), back, error)) std::abort();
    if (back.dataSize() != img.dataSize() || std::memcmp(back.data(), img.data(), img.dataSize()) != 0) std::abort();
    return 0;
}
