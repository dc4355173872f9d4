/*
 * Builds a selection screen of tappable animated figures and turns two taps on the same figure
 * into a change of screen. init places the figures from a fixed table and tags each with its table
 * index, which later picks its name image, its plate offset and the choice stored in the data
 * centre. A touch runs from onTouchDown, which keeps the figure hit in touched_, through
 * onTouchMove, which may drop it, to onTouchUp, which asks isOkPrePlay and on a yes calls
 * gotoGame. Once the loading layer accepts the change, leaving_ shuts this path.
 */
#include "progression/Entrance.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "actions/Actions.h"
#include "app/LoadingLayer.h"
#include "app/Notices.h"
#include "audio/KVAudioController.h"
#include "core/Director.h"
#include "core/Log.h"
#include "core/Value.h"
#include "platform/GameUtils.h"
#include "platform/JNICommon.h"
#include "progression/StartLayer.h"
#include "render/TextureCache.h"
#include "scene/Armature.h"
#include "scene/Emitter.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"
#include "state/ConfigLanguageSetting.h"
#include "state/DataCenterHander.h"

using namespace eng;

namespace {
const char* kTag = "Entrance";

// On screens narrower than the design (tall phones) the outer princesses stand
// partly outside the visible area; their plate is moved in just far enough to be
// read whole. Where it fits, the plate keeps its position.
Vec2 keepPlateVisible(Vec2 position, float plateWidth) {
    // The sums take position.x as the plate's middle. With a visible range of 0 to 640 and a plate
    // 200 wide, x = 50 becomes 100 and x = 600 becomes 540.
    Director& director = Director::instance();
    const float left = director.visibleOrigin().x;
    const float right = left + director.visibleSize().width;
    const float half = plateWidth / 2;
    // A plate as wide as the screen cannot satisfy both edges. For narrower ones the two tests
    // below cannot undo each other.
    if (plateWidth >= right - left) return position;
    if (position.x - half < left) position.x = left + half;
    if (position.x + half > right) position.x = right - half;
    return position;
}

Vec2 visibleCentre() {
    Director& director = Director::instance();
    const Size visible = director.visibleSize();
    return director.visibleOrigin() + Vec2(visible.width / 2, visible.height / 2);
}
}  // namespace

// The row number is the princess's index in image names, in registered_ and in the data centre, so
// reordering rows changes who is recorded. The z values leave a free step above each row: the
// plate of the princess at 10 goes to 11, still under the princess at 12.
const Entrance::Princess Entrance::kPrincesses[kPrincessCount] = {
    {"rukou0", Vec2(-18, 77), 10, Vec2(0, 80)},
    {"rukou1", Vec2(-230, -95), 14, Vec2(10, 60)},
    {"rukou2", Vec2(233, -73), 12, Vec2(0, 40)},
    {"rukou3", Vec2(28, -238), 16, Vec2(15, 45)},
};

Entrance* Entrance::create() { return createObject<Entrance>(); }

Entrance::Entrance() = default;

std::string Entrance::armatureFile(int index) { return std::string(kPrincesses[index].armature) + ".ExportJson"; }

// registered_ stays false for a file that failed to load, so only files this screen added are
// removed.
Entrance::~Entrance() {
    for (int i = 0; i < kPrincessCount; ++i) {
        if (registered_[i]) ArmatureLibrary::removeFile(armatureFile(i));
    }
}

bool Entrance::init() {
    if (!Layer::init()) return false;
    KVAudio::sound.playBackgroundMusic("BGM:001");
    setTouchOptions(kTouchPriority, true);
    setTouchActive(true);
    namePlate_ = nullptr;
    touched_ = nullptr;
    leaving_ = false;

    const Vec2 centre = visibleCentre();
    if (Sprite* bg = Sprite::create("enter_bg.jpg")) {
        bg->setPosition(centre);
        addChild(bg, kBackgroundZ);
    } else {
        log::tagged(log::Level::Warn, kTag, "missing picture enter_bg.jpg");
    }

    for (int i = 0; i < kPrincessCount; ++i) {
        const Princess& p = kPrincesses[i];
        // The armature is created by name from the file's data, so the file is added first. The
        // flag is kept even if create then fails, and the destructor still removes the file.
        registered_[i] = ArmatureLibrary::addFile(armatureFile(i));
        Armature* armature = registered_[i] ? Armature::create(p.armature) : nullptr;
        if (!armature) {
            // A princess that cannot be shown cannot be picked; the others still can.
            log::tagged(log::Level::Error, kTag, "princess %d (%s) cannot be shown", i, p.armature);
            continue;
        }
        armature->setAnchor(0.5f, 0.5f);
        armature->setPosition(centre + p.offset);
        armature->motion()->playIndex(0);
        // The index travels with the node. indexOf reads it back on each tap, and an armature
        // without it can be neither named nor entered.
        armature->setUserObject(Integer::create(i));
        addChild(armature, p.z);
    }

    // One texture is kept for the life of the screen and reused by every hit test.
    hitTexture_ = RenderTexture::create(1, 1);
    if (!hitTexture_) log::tagged(log::Level::Error, kTag, "hit-test texture could not be made; taps pick nothing");

    if (Sprite* top = Sprite::create("enter_bg_top.png")) {
        top->setPosition(centre);
        addChild(top, kOverlayZ);
    } else {
        log::tagged(log::Level::Warn, kTag, "missing picture enter_bg_top.png");
    }

    if (Emitter* effect = Emitter::create("enter_effect.plist")) {
        effect->setPosition(centre);
        effect->removeWhenDone(true);
        addChild(effect, kEffectZ);
    }

    addOnce(&Entrance::playSound, 0.5f);
    showChenMinTip(this);
    return true;
}

Texture* Entrance::getRealName(int index) {
    char file[64];
    std::snprintf(file, sizeof file,
                  ConfigLanguageSetting::isDeviceChinese() ? "entranceBtn_cn_%d.png" : "entranceBtn_%d.png", index);
    return TextureCache::instance().load(file);
}

// The sound makes this more than a getter: call it once per plate move. An index outside the table
// falls back to an offset of (0, 80), and a null armature counts as standing at (0, 0).
Vec2 Entrance::getNamePosition(Armature* armature, int index) {
    KVAudio::sound.play("Common:002");
    const Vec2 offset = (index >= 0 && index < kPrincessCount) ? kPrincesses[index].plateOffset : Vec2(0, 80);
    return (armature ? armature->position() : Vec2()) + offset;
}

// Gives -1 for a null armature or one whose user object is no Integer; isOkPrePlay and gotoGame
// refuse negative values.
int Entrance::indexOf(Armature* armature) {
    auto* value = armature ? dynamic_cast<Integer*>(armature->userObject()) : nullptr;
    return value ? static_cast<int>(value->value()) : -1;
}

int Entrance::namePlateIndex() const {
    auto* value = namePlate_ ? dynamic_cast<Integer*>(namePlate_->userObject()) : nullptr;
    return value ? static_cast<int>(value->value()) : -1;
}

Armature* Entrance::princess(int index) const {
    for (Node* child : children()) {
        auto* armature = dynamic_cast<Armature*>(child);
        if (armature && indexOf(armature) == index) return armature;
    }
    return nullptr;
}

// The plate itself remembers the first tap. Tapping 0 creates it at z 11 and gives false, tapping
// 2 moves it to z 13 and gives false, and tapping 2 again gives true. Going back to 0 instead
// would start over with false.
bool Entrance::isOkPrePlay(Armature* armature) {
    const int n = indexOf(armature);
    if (n < 0) return false;
    const int z = armature->zOrder() + 1;

    if (!namePlate_) {
        Texture* name = getRealName(n);
        Sprite* plate = name ? Sprite::createWithTexture(name) : nullptr;
        if (!plate) {
            // Without its picture the plate is empty but the two-tap rule still holds.
            log::tagged(log::Level::Warn, kTag, "name image of princess %d missing", n);
            plate = Sprite::create();
        }
        plate->setPosition(keepPlateVisible(getNamePosition(armature, n), plate->bounds().size.width));
        addChild(plate, z);
        if (Emitter* sparkle = Emitter::create("tip.plist")) {
            // The sparkle is a child of the plate, so its place is counted from the plate's own
            // corner and it follows later moves. A plate of 120 x 40 puts it at (50, 27).
            const Rect box = plate->bounds();
            sparkle->setPosition(box.size.width / 2 - 10, box.size.height / 2 + 7);
            plate->addChild(sparkle, kSparkleZ);
        }
        plate->setUserObject(Integer::create(n));
        namePlate_ = plate;
        return false;
    }

    // Tested before anything is changed, so the confirming tap neither moves the plate nor plays
    // its sound.
    if (namePlateIndex() == n) return true;

    // The four name images share one size, so the plate keeps its texture rectangle.
    if (Texture* name = getRealName(n)) namePlate_->setTexture(name);
    namePlate_->setPosition(keepPlateVisible(getNamePosition(armature, n), namePlate_->bounds().size.width));
    setChildZ(namePlate_, z);
    namePlate_->setUserObject(Integer::create(n));
    return false;
}

// The index is recorded before the hub is constructed and handed over. leaving_ is set only after
// the loading layer accepts, so a failed or refused change leaves the selection open to another
// tap.
void Entrance::gotoGame(Armature* armature) {
    const int n = indexOf(armature);
    if (leaving_ || n < 0) return;
    LoadingLayer* loading = LoadingLayer::create();
    if (!loading) {
        log::tagged(log::Level::Error, kTag, "loading layer could not be created; staying on the selection");
        return;
    }
    DataCenterHander::setEnterModelIdx(n);
    // Constructed only: the loading layer initialises it behind the curtain.
    StartLayer* hub = new StartLayer(-1);
    if (!loading->setCurrentAndNextLayer(this, hub, true)) {
        log::tagged(log::Level::Warn, kTag, "a screen change is already running; choice ignored");
        return;
    }
    leaving_ = true;
    touched_ = nullptr;
    KVAudio::sound.play("Common:button02");
    JNICommon::showInterstitial(1);
}

void Entrance::playSound(float) { KVAudio::sound.play("Choose:001"); }

// The bounding box is a cheap first filter; only princesses that pass it are drawn for the pixel
// test. A transparent spot on the front princess lets the search go on to the one behind.
Armature* Entrance::princessAt(Vec2 point) {
    if (!hitTexture_) return nullptr;
    const auto& kids = children();
    // From the topmost drawn child down.
    std::vector<Node*> order(kids.rbegin(), kids.rend());
    for (Node* child : order) {
        auto* armature = dynamic_cast<Armature*>(child);
        if (!armature || !armature->isVisible()) continue;
        if (!armature->boundingBox().contains(point)) continue;
        if (isTouchedWithPixels(point, armature, hitTexture_.get())) return armature;
    }
    return nullptr;
}

// Clearing touched_ first keeps an earlier choice from surviving into this touch. A touch that
// hits no princess is not claimed.
bool Entrance::onTouchDown(Touch* touch) {
    touched_ = nullptr;
    if (leaving_) return false;
    touched_ = princessAt(toLocal(touch->location()));
    return touched_ != nullptr;
}

void Entrance::onTouchMove(Touch* touch) {
    if (!touched_ || leaving_) return;
    const Vec2 d = touch->delta();
    if (d.x == 0 && d.y == 0) return;
    // Per move event: a slow drag of small moves still selects.
    if (isDragDistance(std::sqrt(double(d.x) * d.x + double(d.y) * d.y))) touched_ = nullptr;
}

// The choice is the princess found at touch down; where the finger lifts is not tested. touched_
// is emptied before gotoGame can start the change of screen.
void Entrance::onTouchUp(Touch*) {
    Armature* armature = touched_;
    touched_ = nullptr;
    if (!armature || leaving_) return;
    if (isOkPrePlay(armature)) gotoGame(armature);
}

// A cancelled touch counts as a lift, so it can serve as either of the two taps.
void Entrance::onTouchCancel(Touch* touch) { onTouchUp(touch); }
