/*
 * Sizes a scene from the director's design size during init.
 */
#include "scene/Scene.h"

#include "core/Director.h"

namespace eng {

bool Scene::init() {
    setContentSize(Director::instance().designSize());
    setAnchor(0.5f, 0.5f);
    setIgnoreAnchorForPosition(true);
    return true;
}

}  // namespace eng
