#pragma once
// A rival princess of the judging contest: a random one of the four bodies in
// the whole figure, dressed at random from the item catalogue the activities
// use. Nothing of it is saved. Its step level counts the look parts the random
// dressing set (7 to 15); the results tell the two podium rivals apart by it.
//
// Every index is drawn within the real item count of its category in the
// catalogue; a category the catalogue lacks (or holds too few items of) is
// left out, with a log line. Hair takes a plain colour of "hairCol.plist".
//
// The like frame in front of her takes the player's like.
#include <string>

#include "core/Retained.h"
#include "core/Types.h"
#include "core/Value.h"
#include "model/ModelBase.h"

namespace eng {
class Sprite;
}

class RandomModel : public ModelBase {
public:
    static constexpr int kLikeFrameZ = 82603;
    static constexpr int kShadowZ = -82603;
    static constexpr int kWingStepLevel = 3;
    // Wing colours come from keys 1 to 21 of "brush1Col.plist", styles 1 to 16.
    static constexpr int kWingColourKeys = 21;
    static constexpr int kWingStyles = 16;

    // Two-phase; null when no body could be built.
    static RandomModel* create();
    bool init() override;

    int getStepLvl() const { return stepLvl_; }
    // The colour under `key` of a palette plist ("r|g|b"); black when missing
    // or not a plain colour.
    static eng::Color3B createColor(int key, const char* plist);
    // The number of items of a catalogue category (0 when unknown).
    static int catalogueCount(const std::string& category);

    // The like frame, once per model, at a point of its node space.
    void createDzFrame(eng::Vec2 point);
    // Whether a screen point lies on her or on her like frame.
    bool isDzSeleted(eng::Vec2 worldPoint) const;
    void swtichDzSelStatus(bool pressed);
    // The like is given: the frame back to white with a heart in it.
    void setDzDone();
    void showShadow();

    eng::Sprite* likeFrame() const { return likeFrame_; }
    eng::Sprite* likeHeart() const { return likeHeart_; }
    eng::Sprite* shadow() const { return shadow_; }
    eng::Node* wings() const { return wings_; }

    const char* typeName() const override { return "RandomModel"; }

private:
    // A random index of a category in [low, count - 1]; -1 (logged) when the
    // category holds no such index.
    int pick(const char* category, int low) const;
    static int countIn(const eng::Dictionary* catalogue, const std::string& category);

    int stepLvl_ = 0;
    eng::Sprite* likeFrame_ = nullptr;  // child, z 82603
    eng::Sprite* likeHeart_ = nullptr;  // child of the frame
    eng::Sprite* shadow_ = nullptr;     // child, z -82603
    eng::Node* wings_ = nullptr;        // child, z -100
    eng::Retained<eng::Dictionary> catalogue_;  // while dressing
};
