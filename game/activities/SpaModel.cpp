/*
 * Builds the bathing princess with a separate hair sprite and moves that sprite between two
 * parents: her own node, where it scales with her, and a bath node outside her, where it keeps its
 * place on screen. init attaches the wet hair to her head and sets the bath scale. The first
 * spaHairOwnChange onto another node records the bath node, which swtichZoom later uses to send
 * the hair back after a zoom. spaHairChange swaps the picture on whichever parent currently holds
 * it.
 */
#include "activities/SpaModel.h"

#include <cstdio>

#include "actions/Actions.h"
#include "core/Log.h"
#include "scene/Emitter.h"
#include "scene/Node.h"
#include "scene/Sprite.h"

using namespace eng;

namespace {
const char* kTag = "SpaModel";

// The zoom between the two views: shrink or grow while slightly faded, then back.
constexpr double kZoomSeconds = 0.3;
constexpr uint8_t kZoomOpacity = 210;
constexpr double kZoomFadeBack = 0.2;
constexpr int kZoomActionTag = 7201;
// The hair cross-fade.
constexpr double kHairFadeIn = 0.5;
// Longer than the fade-in, so the new hair is fully opaque at 0.5 s while the old one is still
// fading until 0.8 s, and her head is never bare.
constexpr double kHairFadeOut = 0.8;
constexpr float kStyleSparkleSeconds = 1.0f;
}  // namespace

SpaModel* SpaModel::create() { return createObject<SpaModel>(); }

SpaModel::~SpaModel() = default;

std::string SpaModel::hairFile(int modelIdx, int state) {
    char name[48];
    std::snprintf(name, sizeof name, "spa_hair%d_%d.png", modelIdx, state);
    return name;
}

bool SpaModel::init() {
    if (!ModelBase::init(false)) return false;
    // The spa shows her fresh face: the default lips and eyebrows, nothing saved.
    initLip(true, true);
    initEyeBrow(true, true);
    initSpaHair();
    // She starts at the bath scale with the hair still on her, so swtichZoom(true) right after
    // init does nothing. The hair reaches the bath only through spaHairOwnChange.
    setScale(kBathScale);
    return true;
}

void SpaModel::initSpaHair() {
    if (spaHair_) return;
    const std::string file = hairFile(getCurEMIdx(), kHairWet);
    Sprite* hair = Sprite::create(file);
    if (!hair) {
        log::tagged(log::Level::Error, kTag, "the spa hair \"%s\" cannot be loaded; she bathes without it",
                    file.c_str());
        // hairState_ stays kHairNone here, and later spaHairChange calls are refused because there
        // is no old hair to fade.
        return;
    }
    hair->setPosition(kHairX, kHairY);
    addChild(hair, kHairZOnModel);
    spaHair_ = hair;
    hairState_ = kHairWet;
}

Node* SpaModel::bathNode() const {
    if (!bathNode_) return nullptr;
    // Walks up from the current parent and compares addresses only, so a remembered node that is
    // no longer an ancestor is never dereferenced and gives null.
    for (Node* n = parent(); n; n = n->parent())
        if (n == bathNode_) return bathNode_;
    return nullptr;
}

void SpaModel::removeSpaClothes() {
    if (!spaFaceClothes_) return;
    spaFaceClothes_->removeFromParent();
    spaFaceClothes_ = nullptr;
}

void SpaModel::spaHairOwnChange(Node* node) {
    Sprite* hair = spaHair_.get();
    if (!hair || !node || hair->parent() == node) return;
    // The hair keeps its running fade (cleanup false) while it changes parent.
    if (node == this) {
        hair->removeFromParent(false);
        hair->setScale(1.0f);
        hair->setPosition(kHairX, kHairY);
        addChild(hair, kHairZOnModel);
        return;
    }
    // The screen point must be taken through the model's own transform first; node->toLocal then
    // turns it into the new parent's coordinates.
    const Vec2 onScreen = toWorld(Vec2(kHairX, kHairY));
    hair->removeFromParent(false);
    // Off the model the hair no longer inherits her scale, so it takes it over, 0.9 in the bath
    // view.
    hair->setScale(scale());
    hair->setPosition(node->toLocal(onScreen));
    node->addChild(hair, kHairZElsewhere);
    bathNode_ = node;
    removeSpaClothes();
    if (delegate_) delegate_->notLastPageHander();
}

void SpaModel::swtichZoom(bool bathView) {
    const float target = bathView ? kBathScale : kDressedScale;
    if (scale() == target) return;
    // The hair goes onto her head before the scaling starts, so that body and hair grow or shrink
    // as one.
    spaHairOwnChange(this);
    // Stopping an unfinished zoom also drops its pending call, which could otherwise move the hair
    // to the parent of the abandoned view.
    stopActionTagged(kZoomActionTag);
    Action* zoom = act::sequence({
        act::spawn({act::fadeTo(kZoomSeconds, kZoomOpacity), act::scaleTo(kZoomSeconds, target)}),
        // The action runs on the model itself, so the model outlives it.
        act::call([this, bathView] {
            Node* bath = bathNode();
            spaHairOwnChange(bathView && bath ? bath : static_cast<Node*>(this));
        }),
        act::fadeTo(kZoomFadeBack, 255),
    });
    zoom->setTag(kZoomActionTag);
    run(zoom);
    if (!bathView) initSpaOrFaceClothes();
}

bool SpaModel::spaHairChange(int state) {
    if (state == hairState_) return false;
    // The dryer cannot undo a finished style; a styled head can still go to the wet or washed
    // state.
    if (hairState_ == kHairStyled && state == kHairDried) return false;
    Sprite* old = spaHair_.get();
    if (!old || !old->parent()) {
        log::tagged(log::Level::Warn, kTag, "no spa hair to change to state %d", state);
        return false;
    }
    const std::string file = hairFile(getCurEMIdx(), state);
    // The new picture is loaded before the old hair is touched, so a failure leaves both sprite
    // and state unchanged.
    Sprite* hair = Sprite::create(file);
    if (!hair) {
        log::tagged(log::Level::Error, kTag, "the spa hair \"%s\" cannot be loaded; the hair stays as it is",
                    file.c_str());
        return false;
    }
    Node* parentNode = old->parent();
    hair->setPosition(old->position());
    hair->setScale(old->scaleX(), old->scaleY());
    hair->setOpacity(0);
    parentNode->addChild(hair, old->zOrder());
    hair->run(act::fadeIn(kHairFadeIn));
    // Ends a fade-in still running from an earlier change, which would work against the fade-out.
    old->stopActions();
    old->run(act::sequence({act::fadeOut(kHairFadeOut), act::removeSelf()}));
    spaHair_ = hair;
    hairState_ = state;

    if (state == kHairStyled) {
        if (Emitter* sparkle = Emitter::create("proSwitch.plist")) {
            sparkle->setDuration(kStyleSparkleSeconds);
            sparkle->removeWhenDone(true);
            const Size size = hair->contentSize();
            sparkle->setSpread(Vec2(size.width, size.height));
            sparkle->setPosition(hair->position());
            hair->addChild(sparkle, kStyleSparkleZ);
        } else {
            log::tagged(log::Level::Warn, kTag, "the style sparkle \"proSwitch.plist\" cannot be loaded");
        }
    }
    return true;
}
