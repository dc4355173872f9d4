/*
 * Creates a wing node by one of two routes, from the saved design or from given colours and a
 * style, and hangs it under the model at the shared z-order.
 */
#include "progression/PromWings.h"

#include "activities/DesignWing.h"
#include "core/Log.h"
#include "model/ModelBase.h"

namespace prom_wings {
namespace {
const char* kTag = "PromWings";
}  // namespace

eng::Node* addSaved(ModelBase* model) {
    if (!model) return nullptr;
    // Restored, never saved: the prom shows what the wing design left.
    DesignWing* wing = DesignWing::create(false);
    // Missing wings are not fatal: PromModel's init keeps the null and still succeeds.
    if (!wing) {
        eng::log::tagged(eng::log::Level::Warn, kTag, "the saved wings could not be made");
        return nullptr;
    }
    model->addChild(wing, kWingZ);
    return wing;
}

eng::Node* addRandom(ModelBase* model, eng::Color3B first, eng::Color3B second, int style) {
    if (!model) return nullptr;
    DesignWing* wing = DesignWing::create(first, second, style);
    // RandomModel adds its wing steps only for a non-null result, so null here also keeps her step
    // level down.
    if (!wing) {
        eng::log::tagged(eng::log::Level::Warn, kTag, "wings of style %d could not be made", style);
        return nullptr;
    }
    model->addChild(wing, kWingZ);
    return wing;
}

}  // namespace prom_wings
