#include "progression/PromWings.h"

#include "core/Log.h"
#include "model/ModelBase.h"

#if __has_include("activities/DesignWing.h")
#include "activities/DesignWing.h"
#define PROM_HAS_DESIGN_WING 1
#else
#define PROM_HAS_DESIGN_WING 0
#endif

namespace prom_wings {
namespace {
const char* kTag = "PromWings";

#if !PROM_HAS_DESIGN_WING
void reportMissing() {
    static bool told = false;
    if (told) return;
    told = true;
    eng::log::tagged(eng::log::Level::Warn, kTag, "this build has no wing design; the princesses wear no wings");
}
#endif
}  // namespace

bool available() { return PROM_HAS_DESIGN_WING != 0; }

eng::Node* addSaved(ModelBase* model) {
    if (!model) return nullptr;
#if PROM_HAS_DESIGN_WING
    // Restored, never saved: the prom shows what the wing design left.
    DesignWing* wing = DesignWing::create(false);
    if (!wing) {
        eng::log::tagged(eng::log::Level::Warn, kTag, "the saved wings could not be made");
        return nullptr;
    }
    model->addChild(wing, kWingZ);
    return wing;
#else
    reportMissing();
    return nullptr;
#endif
}

eng::Node* addRandom(ModelBase* model, eng::Color3B first, eng::Color3B second, int style) {
    if (!model) return nullptr;
#if PROM_HAS_DESIGN_WING
    DesignWing* wing = DesignWing::create(first, second, style);
    if (!wing) {
        eng::log::tagged(eng::log::Level::Warn, kTag, "wings of style %d could not be made", style);
        return nullptr;
    }
    model->addChild(wing, kWingZ);
    return wing;
#else
    (void)first;
    (void)second;
    (void)style;
    reportMissing();
    return nullptr;
#endif
}

}  // namespace prom_wings
