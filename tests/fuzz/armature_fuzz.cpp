// Feeds arbitrary bytes to the armature file parser; every armature it accepts
// is built and every movement played for a few frames.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/Log.h"
#include "core/Object.h"
#include "scene/Armature.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        eng::log::setSink([](eng::log::Level, const std::string&, const std::string&) {});
        return true;
    }();
    (void)quiet;
    eng::Retained<eng::ArmatureFileData> file = eng::ArmatureLibrary::parse(data, size, "fuzz.ExportJson");
    // A null result means the bytes were refused, which is a normal outcome; only a broken promise
    // about accepted data aborts.
    if (!file) return 0;
    // The negated comparison makes a NaN rate abort too.
    if (file->armatures.empty() || !(file->fps > 0)) std::abort();
    // Declared after file, so the pool ends before the parsed data is released.
    eng::ReleasePool::Scope pool;
    for (const eng::Retained<eng::ArmatureData>& d : file->armatures) {
        if (d->order.size() != d->bones.size()) std::abort();
        eng::Retained<eng::Armature> a = eng::Retained<eng::Armature>::adopt(new eng::Armature());
        if (!a->initWithData(d.get())) std::abort();
        eng::Motion* m = a->motion();
        // At most 8 movements run, five steps of 1/7 each, which bounds the work one input can
        // cause.
        for (int i = 0; i < m->animationCount() && i < 8; ++i) {
            if (!m->playIndex(i)) std::abort();
            for (int f = 0; f < 5; ++f) a->update(1.0f / 7);
            (void)a->boundingBox();
        }
    }
    return 0;
}
