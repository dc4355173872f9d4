#pragma once
#include "scene/Node.h"

namespace eng {

// The root of a screen: design size, anchor (0.5, 0.5) ignored for position.
class Scene : public Node {
public:
    static Scene* create() { return createObject<Scene>(); }
    bool init() override;
    const char* typeName() const override { return "Scene"; }
};

}  // namespace eng
