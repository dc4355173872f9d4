#include "app/LoadingLayer.h"

#include "actions/Actions.h"
#include "app/Notices.h"
#include "audio/KVAudioController.h"
#include "core/Application.h"
#include "core/Director.h"
#include "core/Log.h"
#include "platform/JNICommon.h"
#include "render/TextureCache.h"
#include "scene/Armature.h"
#include "scene/Sprite.h"

namespace {
constexpr const char* kTag = "LoadingLayer";
constexpr const char* kCurtainFile = "lola_bg.jpg";
constexpr const char* kArmatureFile = "loading.ExportJson";
constexpr const char* kArmatureName = "loading";
constexpr float kSlideSeconds = 0.25f;
constexpr float kReleaseDelay = 0.1f;
constexpr float kNextDelay = 1.2f;
constexpr float kLeaveDelay = 0.35f;
constexpr float kArmatureBelowCentre = 190;

// The loading layer between its hand-over and its removal; one at a time.
LoadingLayer* s_running = nullptr;

eng::Vec2 visibleCentre() {
    const eng::Director& d = eng::Director::instance();
    return {d.visibleOrigin().x + d.visibleSize().width / 2, d.visibleOrigin().y + d.visibleSize().height / 2};
}

// Just above the visible area: the curtain's resting place before and after.
eng::Vec2 aboveVisible(const eng::Node* curtain) {
    const eng::Director& d = eng::Director::instance();
    return {d.visibleOrigin().x + d.visibleSize().width / 2,
            d.visibleOrigin().y + d.visibleSize().height + curtain->bounds().size.height / 2};
}
}  // namespace

LoadingLayer* LoadingLayer::create() { return eng::createObject<LoadingLayer>(); }

bool LoadingLayer::leave(eng::Layer* current, eng::Layer* next, bool showBanner, bool& leaving, const char* tag,
                         const char* place) {
    if (!next) return false;
    if (leaving) {
        next->release();
        return false;
    }
    LoadingLayer* loading = create();
    if (!loading) {
        eng::log::tagged(eng::log::Level::Error, tag, "loading layer could not be created; staying in %s", place);
        next->release();
        return false;
    }
    // The loading layer takes over the reference of `next`, also when it refuses.
    if (!loading->setCurrentAndNextLayer(current, next, showBanner)) {
        eng::log::tagged(eng::log::Level::Warn, tag, "a screen change is already running; ignored");
        return false;
    }
    leaving = true;
    return true;
}

LoadingLayer::LoadingLayer() = default;

LoadingLayer::~LoadingLayer() {
    if (s_running == this) s_running = nullptr;
    if (armatureRegistered_) eng::ArmatureLibrary::removeFile(kArmatureFile);
    // The curtain and the armature's pictures are released after this body,
    // so the drop waits for the next pool drain.
    eng::TextureCache::instance().dropUnusedLater();
}

bool LoadingLayer::isRunningTransition() { return s_running != nullptr; }

bool LoadingLayer::init() {
    if (!eng::Layer::init()) return false;
    setTouchOptions(kTouchPriority, true);
    setTouchActive(true);
    showBanner_ = false;

    JNICommon::hideBanner();
    // Nothing delayed or time-limited from the previous screen may sound later.
    KVAudio::sound.stopAll();

    curtain_ = eng::Sprite::create(kCurtainFile);
    if (!curtain_) {
        // Without its picture the curtain still runs (as an empty node of the
        // design size), so the screen change still happens.
        eng::log::tagged(eng::log::Level::Error, kTag, "no curtain picture \"%s\"; running without it", kCurtainFile);
        curtain_ = eng::Sprite::create();
        if (!curtain_) return false;
        curtain_->setContentSize(eng::Director::instance().designSize());
    }
    curtain_->setPosition(aboveVisible(curtain_));
    addChild(curtain_, 0);
    // Starts when the loading layer enters the stage. The call keeps no
    // reference: a loading layer that is never handed a pair must still die.
    curtain_->run(eng::act::sequence({eng::act::moveTo(kSlideSeconds, visibleCentre()),
                                      eng::act::call([this] { removeCurrentLayer(); })}));

    if (eng::ArmatureLibrary::addFile(kArmatureFile)) {
        armatureRegistered_ = true;
        armature_ = eng::Armature::create(kArmatureName);
    }
    if (armature_) {
        const eng::Size cs = curtain_->contentSize();
        armature_->setAnchor(0.5f, 0.5f);
        armature_->setPosition(cs.width / 2, cs.height / 2 - kArmatureBelowCentre);
        curtain_->addChild(armature_, 1);
        armature_->setVisible(false);
    } else {
        eng::log::tagged(eng::log::Level::Error, kTag, "no \"%s\" armature; the curtain runs without it",
                         kArmatureName);
    }

    showChenMinTip(curtain_);
    return true;
}

bool LoadingLayer::setCurrentAndNextLayer(eng::Layer* current, eng::Layer* next, bool showBanner) {
    // The constructed screen is ours from here on, whatever happens.
    eng::Retained<eng::Layer> incoming = eng::Retained<eng::Layer>::adopt(next);
    const char* refusal = nullptr;
    if (handedOver_) refusal = "this loading layer was already handed a screen";
    else if (s_running) refusal = "a screen change is already running";
    else if (!current || !current->parent()) refusal = "the current screen is not on the stage";
    else if (!next) refusal = "no next screen";
    if (refusal) {
        eng::log::tagged(eng::log::Level::Warn, kTag, "setCurrentAndNextLayer refused: %s", refusal);
        return false;
    }

    handedOver_ = true;
    s_running = this;
    current_ = current;
    current->setBackActive(false);
    next_ = std::move(incoming);
    showBanner_ = showBanner;
    current->parent()->addChild(this, kZOrder);
    return true;
}

void LoadingLayer::removeCurrentLayer() {
    if (armature_) {
        const int animation = eng::Application::currentLanguage() == eng::Language::Chinese ? 1 : 0;
        armature_->motion()->playIndex(animation);
        armature_->setVisible(true);
    }
    if (current_) {
        // A screen that already left its parent is only let go.
        if (current_->parent()) current_->removeFromParent(true);
        current_.reset();
    }
    addOnce(&LoadingLayer::releaseCurrentLayer, kReleaseDelay);
}

void LoadingLayer::releaseCurrentLayer(float) {
    // The old screen is gone: its pictures go before the next screen loads its own.
    eng::TextureCache::instance().dropUnused();
    addOnce(&LoadingLayer::gotoNextLayer, kNextDelay);
}

void LoadingLayer::gotoNextLayer(float) {
    if (next_) {
        if (!next_->init()) {
            // The screen still comes up, empty, so the game stays usable.
            eng::log::tagged(eng::log::Level::Error, kTag, "the next screen (%s) failed to initialise",
                             next_->typeName());
            next_->eng::Layer::init();
        }
        // The Back key belongs to the next screen only once the curtain is gone.
        next_->setBackActive(false);
        if (eng::Node* stage = parent()) stage->addChild(next_.get());
        else eng::log::tagged(eng::log::Level::Error, kTag, "the loading layer has no parent; next screen not shown");
    }
    if (curtain_) {
        eng::Sprite* curtain = curtain_;
        curtain->run(eng::act::sequence({eng::act::moveTo(kSlideSeconds, aboveVisible(curtain)),
                                         eng::act::call([this] {
                                             curtain_ = nullptr;
                                             armature_ = nullptr;
                                         }),
                                         eng::act::removeSelf()}));
    }
    run(eng::act::sequence({eng::act::delay(kLeaveDelay), eng::act::call(this, &LoadingLayer::removeLoadingLayer)}));
}

void LoadingLayer::removeLoadingLayer() {
    if (showBanner_) JNICommon::showBanner();
    if (next_) next_->setBackActive(true);
    next_.reset();
    if (s_running == this) s_running = nullptr;
    removeFromParent(true);
}
