#pragma once
// One finger's ring slot on the nail hand: an empty sprite until a ring is put
// on, fixed to its finger (position and lean from the finger table), with a
// spinning marker that shows where a ring can be dropped.
#include "scene/Sprite.h"

class RingSprite : public eng::Sprite {
public:
    static constexpr int kFingerCount = 5;
    // The marker spins this far every half second while shown.
    static constexpr float kTipTurn = 100;
    static constexpr float kTipTurnSeconds = 0.5f;
    static constexpr float kTipFadeSeconds = 0.25f;

    // The slot of finger 0 to 4 (any other number takes finger 4's place).
    static RingSprite* create(int finger);
    using eng::Sprite::init;
    bool init(int finger);

    // The marker "comm_tip.png" at the sprite's origin, hidden.
    void initTip();
    // Position and rotation from the finger table.
    void adjustByTipIdx();
    // Puts ring r on (−1 takes it off); false when r is already worn or its
    // picture is missing.
    bool changeRing(int ring);
    // Fades the marker in (and spins it) or out.
    void changeTipShowStatus(bool show);

    int getFingerIdx() const { return finger_; }
    int getRingIdx() const { return ring_; }
    eng::Sprite* getTip() const { return tip_; }

    // Where finger f's slot sits in the hand, and its lean (degrees, clockwise).
    static eng::Vec2 fingerPosition(int finger);
    static float fingerRotation(int finger);

    const char* typeName() const override { return "RingSprite"; }

private:
    int finger_ = 0;
    int ring_ = -1;
    eng::Sprite* tip_ = nullptr;  // child
};
