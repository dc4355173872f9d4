/*
 * Gives a sprite one of two stock shader programs through one shared helper, replacing whatever
 * program it had, so an HSLSprite needs enableHSLMode again afterwards.
 */
#include "model/ColorUtils.h"

#include "core/Log.h"
#include "render/ProgramCache.h"
#include "scene/Sprite.h"

using namespace eng;

namespace {
void setProgramOn(Node* node, const char* name) {
    auto* sprite = dynamic_cast<Sprite*>(node);
    // A null node also casts to null, so it ends in this warning.
    if (!sprite) {
        log::tagged(log::Level::Warn, "ColorUtils", "%s: not a sprite, nothing to colour", name);
        return;
    }
    sprite->setProgram(ProgramCache::instance().get(name));
}
}  // namespace

void ColorUtils::AddColorGray(Node* node) { setProgramOn(node, ProgramCache::kPositionTextureGray); }

void ColorUtils::RemoveColorGray(Node* node) { setProgramOn(node, ProgramCache::kPositionTextureColor); }
