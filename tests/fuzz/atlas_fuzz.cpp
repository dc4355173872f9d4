// Feeds arbitrary bytes to the atlas reader (property list, then the atlas
// keys). Whatever it accepts must hold only frames with a usable rectangle.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/Log.h"
#include "core/Value.h"
#include "scene/AtlasLoader.h"
#include "services/Plist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        eng::log::setSink([](eng::log::Level, const std::string&, const std::string&) {});
        return true;
    }();
    (void)quiet;
    eng::Retained<eng::Value> v = eng::Plist::parse(data, size, "fuzz.plist");
    auto* dict = eng::as<eng::Dictionary>(v.get());
    if (!dict) return 0;
    eng::AtlasInfo info;
    if (!eng::readAtlas(*dict, "fuzz.plist", info)) return 0;
    if (info.texture.empty()) std::abort();
    for (const eng::AtlasFrameInfo& f : info.frames) {
        if (f.name.empty() || !(f.rect.size.width > 0) || !(f.rect.size.height > 0)) std::abort();
        if (f.untrimmedSize.width < f.rect.size.width || f.untrimmedSize.height < f.rect.size.height) std::abort();
    }
    return 0;
}
