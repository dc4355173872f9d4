#pragma once
// Small attention effects; each returns one sequence for the caller to run on a node.
namespace eng {
class Action;
}

class ActionEffects {
public:
    static eng::Action* zoomEffect(float duration, float delay);
    static eng::Action* jellyEffect(float duration, float delay);
    static eng::Action* sharkEffect(float duration, float distance, float delay);
    static eng::Action* verticalSharkEffect(float duration, float distance, float delay);
};
