// Feeds arbitrary bytes to the particle-file reader and runs the resulting
// system for a second of frames: the settings must stay in their ranges and
// the live particles within the capacity.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/Log.h"
#include "core/Object.h"
#include "core/Random.h"
#include "core/Value.h"
#include "scene/Emitter.h"
#include "services/Plist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        eng::log::setSink([](eng::log::Level, const std::string&, const std::string&) {});
        return true;
    }();
    (void)quiet;
    eng::rnd::seedStrongForTests(1);
    eng::Retained<eng::Value> v = eng::Plist::parse(data, size, "fuzz.plist");
    auto* dict = eng::as<eng::Dictionary>(v.get());
    if (!dict) return 0;
    eng::EmitterConfig c = eng::readEmitterConfig(*dict, "fuzz.plist");
    if (c.capacity < 1 || c.capacity > eng::Emitter::kMaxCapacity || !(c.life.value > 0) || !(c.rate >= 0)) std::abort();
    {
        eng::ReleasePool::Scope pool;
        eng::Emitter* e = eng::Emitter::createWithConfig(c, "fuzz.plist");
        if (!e) std::abort();
        for (int i = 0; i < 60; ++i) {
            e->update(1.0f / 60);
            if (e->count() > static_cast<size_t>(c.capacity)) std::abort();
        }
    }
    return 0;
}
