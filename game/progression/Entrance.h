#pragma once
// Princess selection: four animated princesses on a terrace. A first tap on a
// princess shows her name plate with a sparkle; a second tap on the same
// princess records her in the data centre and leaves through the loading
// curtain for her room. Taps are exact to the drawn pixels: a princess is hit
// where her picture is opaque (alpha above 50), tested by drawing her into a
// 1 x 1 render texture with the touched point on its pixel.
#include <string>

#include "core/Retained.h"
#include "core/Types.h"
#include "scene/Layer.h"

namespace eng {
class Armature;
class RenderTexture;
class Sprite;
class Texture;
}  // namespace eng

class Entrance : public eng::Layer {
public:
    static constexpr int kPrincessCount = 4;
    static constexpr int kTouchPriority = 15;
    static constexpr int kBackgroundZ = 0;
    static constexpr int kOverlayZ = 58;
    static constexpr int kEffectZ = 555;
    static constexpr int kSparkleZ = 15;

    // The fixed layout of one princess.
    struct Princess {
        const char* armature;  // the file is this name followed by ".ExportJson"
        eng::Vec2 offset;      // from the visible centre
        int z;
        eng::Vec2 plateOffset;  // from the armature's position
    };
    static const Princess kPrincesses[kPrincessCount];

    static Entrance* create();
    Entrance();
    ~Entrance() override;
    bool init() override;

    // The name image of a princess (Chinese on a Chinese device); null when missing.
    eng::Texture* getRealName(int index);
    // The plate's position for a princess; plays "Common:002".
    eng::Vec2 getNamePosition(eng::Armature* armature, int index);
    // The two-tap rule: true when the princess is to be entered now.
    bool isOkPrePlay(eng::Armature* armature);
    void gotoGame(eng::Armature* armature);
    void playSound(float dt);

    bool onTouchDown(eng::Touch* touch) override;
    void onTouchMove(eng::Touch* touch) override;
    void onTouchUp(eng::Touch* touch) override;
    void onTouchCancel(eng::Touch* touch) override;

    // The topmost princess whose drawn pixel at `point` (layer space) is opaque, or null.
    eng::Armature* princessAt(eng::Vec2 point);

    // Views for tests and the screen's owner.
    eng::Armature* princess(int index) const;
    eng::Armature* touchedPrincess() const { return touched_; }
    eng::Sprite* namePlate() const { return namePlate_; }
    // The princess the plate shows, or -1.
    int namePlateIndex() const;
    bool isLeaving() const { return leaving_; }

    const char* typeName() const override { return "Entrance"; }

private:
    static int indexOf(eng::Armature* armature);
    static std::string armatureFile(int index);

    eng::Retained<eng::RenderTexture> hitTexture_;
    eng::Armature* touched_ = nullptr;    // a child of the layer, not owned
    eng::Sprite* namePlate_ = nullptr;    // a child of the layer, not owned
    bool registered_[kPrincessCount] = {false, false, false, false};
    // Set once the second tap hands the screen to the loading curtain; later touches are ignored.
    bool leaving_ = false;
};
