/*
 * Gives an activity its common frame: corner menu, progress gauge, score, gold display, next
 * button, photo and the ways out. A step credited through addProgress raises the progress at once,
 * but the gauge follows when a heart has flown to it and addProgressHand runs, which also decides
 * whether the activity is complete. Scores are kept per tool and sent on as differences. Both ways
 * out go through leaveFor, and an advert is considered only when that succeeds. Most parts are
 * optional: when a picture is missing the pointer stays null and later code checks for it.
 */
#include "activities/MiniGameBase.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "activities/MiniGameController.h"
#include "app/InfoDialog.h"
#include "app/LoadingLayer.h"
#include "audio/KVAudioController.h"
#include "core/Director.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Value.h"
#include "panels/EffectMenuItemSprite.h"
#include "panels/MainMenu.h"
#include "panels/PhotoCapture.h"
#include "panels/ShareMenu.h"
#include "panels/ToolsPanel.h"
#include "panels/TrimPanel.h"
#include "platform/GameUtils.h"
#include "platform/JNICommon.h"
#include "progression/StartLayer.h"
#include "scene/ClippingNode.h"
#include "scene/Emitter.h"
#include "scene/GlyphLabel.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrame.h"
#include "services/Notifications.h"

using namespace eng;

namespace {
const char* kTag = "MiniGameBase";

constexpr int kBarFrames = 8;
constexpr float kBarFrameDelay = 0.1f;
// Marks the bar's move, so that it can be replaced without stopping the frame animation running on
// the same sprite.
constexpr int kBarMoveTag = 7101;
// The heart's flight.
constexpr double kHeartFadeIn = 0.5;
constexpr double kHeartDrop = 0.7;
constexpr double kHeartHop = 0.25;
constexpr double kHeartRest = 0.5;
constexpr double kHeartToGauge = 0.8;
constexpr double kHeartFadeOut = 0.5;
constexpr float kHeartDropBelowCentre = 300;
constexpr float kHeartSideways = 50;
// Above the gauge's centre, at the top of its fill window.
constexpr float kHeartLanding = 35;
constexpr double kButtonInterval = 0.4;

Vec2 visibleCentre() {
    Director& director = Director::instance();
    const Size visible = director.visibleSize();
    return director.visibleOrigin() + Vec2(visible.width / 2, visible.height / 2);
}

std::string intText(int value) {
    char text[24];
    std::snprintf(text, sizeof text, "%i", value);
    return text;
}

// The score multiplier of an activity: hairdo 3, dress-up 2.5, nails 2, wing design 3.5.
double scoreMultiplier(MiniGameIdxType idx) {
    switch (idx) {
        case 2: return 3.0;
        case 4: return 2.5;
        case 5: return 2.0;
        case 6: return 3.5;
        default: return 1.0;
    }
}

// The gold alert of the tools panel is a later screen; it is recognised by its type or node name.
bool isGoldAlert(const Node* node) {
    return std::strcmp(node->typeName(), "GoldAlert") == 0 || node->name() == "GoldAlert";
}
}  // namespace

MiniGameBase::MiniGameBase() = default;

MiniGameBase::~MiniGameBase() {
    // The label goes with this screen; gold changes elsewhere must not reach it.
    DataCenterHander::setGoldLabBFV(nullptr);
    DataCenterHander::saveModelInfosDic();
    // The registered handler captures this, so it has to be gone before the object is. The flag
    // limits the removal to screens that did register.
    if (observing_) Notifications::instance().remove(this, JNICommon::kBannerNotification);
}

// The total is the progress at which the activity is complete. A subclass calls this from its own
// init, and onMainMenuCreated runs inside the call, so an override must not count on anything the
// subclass builds afterwards.
bool MiniGameBase::initWithTotalNums(float total) {
    if (!Layer::init()) return false;
    total_ = total;

    if (!mainMenu_) {
        mainMenu_ = MainMenu::createWithShowCamera(true, true);
        if (mainMenu_) {
            mainMenu_->setDelegate(this);
            addChild(mainMenu_, kMainMenuZ);
            onMainMenuCreated(mainMenu_, miniGameIdx_);
        } else {
            log::tagged(log::Level::Error, kTag, "the corner menu could not be made");
        }
    }
    if (!progressBg_) createProgressGauge();

    // A second call must not register the handler twice, since the destructor removes it once.
    if (!observing_) {
        Notifications::instance().add(this, JNICommon::kBannerNotification,
                                      [this](Object* object) { admobNotification(object); });
        observing_ = true;
    }
    return true;
}

void MiniGameBase::onMainMenuCreated(MainMenu*, MiniGameIdxType) {}

// Returns the middle of the gauge so that its top right corner lies kMargin inside the visible
// area, lowered by the banner. With the origin at 0, a visible width of 1000 and a gauge 100 wide,
// x is 950 - kMargin. A missing gauge counts as size zero.
Vec2 MiniGameBase::gaugePosition(float bannerHeight) const {
    Director& director = Director::instance();
    const Vec2 origin = director.visibleOrigin();
    const Size visible = director.visibleSize();
    const Size s = progressBg_ ? progressBg_->contentSize() : Size();
    return Vec2(origin.x + visible.width - kMargin - s.width / 2,
                origin.y + visible.height - kMargin - s.height / 2 - bannerHeight);
}

Vec2 MiniGameBase::goldPosition(float bannerHeight) const {
    Director& director = Director::instance();
    const Vec2 origin = director.visibleOrigin();
    const Size visible = director.visibleSize();
    const Size s = goldDisplay_ ? goldDisplay_->contentSize() : Size();
    return Vec2(origin.x + visible.width / 2, origin.y + visible.height - kMargin - s.height / 2 - bannerHeight);
}

// Maps progress to the bar's height inside the clip. With a total of 8, a progress of 2.1 gives
// 0.2625 of kBarTravel above kBarEmptyY. The clamp stops the bar at the top when small extra steps
// push the progress past the total, and a total of 0 gives an empty bar.
float MiniGameBase::barYFor(float progress) const {
    const float f = total_ > 0 ? std::clamp(progress / total_, 0.0f, 1.0f) : 0.0f;
    return kBarEmptyY + kBarTravel * f;
}

// Builds the gauge from the outside in: the frame picture, a hidden glow behind it, then a clip
// that holds the animated bar. The early returns leave the later pointers null, and
// addProgressHand checks the bar and the glow separately, so a gauge without them still counts
// steps.
void MiniGameBase::createProgressGauge() {
    progressBg_ = Sprite::create("mngb_pg_bg.png");
    if (!progressBg_) {
        // Without the gauge no step can be credited (addProgress ignores the call).
        log::tagged(log::Level::Error, kTag, "missing picture mngb_pg_bg.png; the activity has no gauge");
        return;
    }
    progressBg_->setPosition(gaugePosition(0));
    addChild(progressBg_, kGaugeZ);

    progressBlur_ = Sprite::create("mngb_pg_bg_blur.png");
    if (progressBlur_) {
        progressBlur_->setPosition(kGaugeCentreX, kGaugeCentreY);
        progressBlur_->setOpacity(0);
        progressBg_->addChild(progressBlur_, -10);
    } else {
        log::tagged(log::Level::Warn, kTag, "missing picture mngb_pg_bg_blur.png");
    }

    Sprite* stencil = Sprite::create("mngb_pg_bar_clip.png");
    if (!stencil) {
        log::tagged(log::Level::Error, kTag, "missing picture mngb_pg_bar_clip.png; the gauge shows no bar");
        return;
    }
    const Size clipSize = stencil->contentSize();
    const Vec2 clipCentre(clipSize.width / 2, clipSize.height / 2);
    stencil->setPosition(clipCentre);
    ClippingNode* clip = ClippingNode::create(stencil);
    if (!clip) return;
    clip->setContentSize(clipSize);
    clip->setAnchor(0.5f, 0.5f);
    clip->setPosition(clipCentre);
    clip->setAlphaThreshold(0);
    // The negative z draws the clipped bar before the frame picture, so the frame lies over it;
    // the glow at -10 lies behind both.
    progressBg_->addChild(clip, -1);

    Retained<Animation> animation = Animation::create({}, kBarFrameDelay);
    for (int i = 0; i < kBarFrames; ++i) {
        char file[32];
        std::snprintf(file, sizeof file, "mngb_pg_bar%d.png", i);
        if (!animation->addFrameFile(file)) log::tagged(log::Level::Warn, kTag, "missing bar frame %s", file);
    }
    // Missing frames are skipped one by one, and the bar is given up only when none of the eight
    // could be loaded.
    if (animation->frameCount() == 0) return;
    progressBar_ = Sprite::createFromFrame(animation->frames().front());
    if (!progressBar_) return;
    // Starts from the current progress, so a bar made late would already stand at the right
    // height.
    progressBar_->setPosition(clipSize.width / 2, barYFor(progress_));
    clip->addChild(progressBar_, 1);
    progressBar_->run(act::forever(act::playFrames(animation.get())));
}

void MiniGameBase::enableAddProgress(float) { canAddProgress_ = true; }

void MiniGameBase::addProgress(int step) {
    // Accepts one step per second at most. A step refused here is not entered in doneSteps_, so it
    // still counts as new when it comes again, which matters for tools that report on every move
    // of a drag.
    if (successOver_ || !progressBg_ || !canAddProgress_) return;
    canAddProgress_ = false;
    addOnce(&MiniGameBase::enableAddProgress, 1.0f);

    // The set remembers which steps were done: the first time counts 1, a repeat 0.1. Three
    // reports of the same step, each over a second apart, give 1.2, so a total can also be reached
    // by repeating.
    const bool fresh = doneSteps_.insert(step).second;
    progress_ += fresh ? 1.0f : 0.1f;

    Sprite* heart = Sprite::create("comm_heart.png");
    if (!heart) {
        log::tagged(log::Level::Warn, kTag, "missing picture comm_heart.png; the step flies unseen");
        // An empty sprite flies in place of the picture, because the end of the flight is what
        // moves the gauge and checks for completion.
        heart = Sprite::create();
    }
    if (Emitter* sparkle = Emitter::create("btnTipXiao.plist")) {
        const Size s = heart->contentSize();
        sparkle->setPosition(s.width / 2, s.height / 2);
        heart->addChild(sparkle, 1);
    }
    heart->setScale(fresh ? 0.9f : 0.6f);
    heart->setOpacity(0);

    Director& director = Director::instance();
    const Vec2 origin = director.visibleOrigin();
    const Size visible = director.visibleSize();
    const Vec2 centre = visibleCentre();
    // A random point in a box 200 x 100 around the middle of the screen, so hearts that follow
    // closely do not lie on top of one another.
    const Vec2 start = randomPointInRect(Rect(centre.x - 100, centre.y - 50, 200, 100), Size());
    heart->setPosition(start);
    addChild(heart, kHeartZ);

    // One random number gives both the sideways drift and the direction of the hops. With r = -0.4
    // the heart drifts 20 to the left while dropping, then hops 40, 30, 15 and 3 further left.
    const float r = rnd::signedUnit();
    const float s = r < 0 ? -1.0f : 1.0f;
    // The heart and the gauge are both children of this layer, so the gauge's position can be used
    // without conversion.
    const Vec2 target = progressBg_->position() + Vec2(0, kHeartLanding);
    // The steps last 0.5 + 0.7 + 4 x 0.25 + 0.5 + 0.8 + 0.5 = 4 seconds before addProgressHand is
    // called. The heart has to remove itself last, since removing it earlier would end the
    // sequence before the gauge is updated.
    heart->run(act::sequence({
        act::fadeIn(kHeartFadeIn),
        act::backIn(act::moveTo(kHeartDrop, Vec2(start.x + kHeartSideways * r,
                                                 origin.y + visible.height / 2 - kHeartDropBelowCentre))),
        act::call(this, &MiniGameBase::playHeartShowSound),
        act::jumpBy(kHeartHop, Vec2(40 * s, 0), 40, 1),
        act::jumpBy(kHeartHop, Vec2(30 * s, 0), 30, 1),
        act::jumpBy(kHeartHop, Vec2(15 * s, 0), 15, 1),
        act::jumpBy(kHeartHop, Vec2(3 * s, 0), 3, 1),
        act::delay(kHeartRest),
        act::moveTo(kHeartToGauge, target),
        act::fadeOut(kHeartFadeOut),
        act::call(this, &MiniGameBase::addProgressHand),
        act::removeSelf(),
    }));
}

void MiniGameBase::playHeartShowSound() { KVAudio::sound.play("Common:020"); }

// Runs when a heart lands and reads progress_ as it is now. Hearts fly for four seconds and steps
// can come every second, so the first to land may already lift the bar for those still in the air.
void MiniGameBase::addProgressHand() {
    if (progressBar_) {
        // An earlier move may still be running; left alone, two moves would pull the bar to
        // different heights.
        progressBar_->stopActionTagged(kBarMoveTag);
        Action* move = act::moveTo(0.3, Vec2(progressBar_->x(), barYFor(progress_)));
        move->setTag(kBarMoveTag);
        progressBar_->run(move);
    }
    if (progressBlur_) {
        progressBlur_->run(act::sequence({act::fadeIn(0.25), act::fadeOut(0.25), act::fadeIn(0.25),
                                          act::fadeOut(0.25)}));
    }
    // Completion is decided at landing, so the success sound waits for the heart. Hearts still in
    // flight land later and get here again; the flag keeps them from repeating the sound and
    // starting a second timer.
    if (progress_ >= total_ && !successOver_) {
        setSuccessOver();
        KVAudio::sound.play("Common:006");
        // The next button is made on demand by nextMiniGameVisible, so there may be none to
        // decorate.
        if (nextMenu_) {
            if (Node* button = nextMenu_->childWithTag(kNextButtonTag)) {
                if (Emitter* sparkle = Emitter::create("btnTipXiao.plist")) {
                    const Size s = button->contentSize();
                    sparkle->setPosition(s.width / 2, s.height / 2);
                    button->addChild(sparkle, 100);
                }
            }
        }
        addTimer(&MiniGameBase::enableHeartEffect, 3.0f, Scheduler::kForever, 0.5f);
    }
}

// Each tick adds a new burst to the gauge, and removeWhenDone takes it away afterwards, so the
// repeating timer does not pile up emitters.
void MiniGameBase::enableHeartEffect(float) {
    if (!progressBg_) return;
    Emitter* hearts = Emitter::create("minigameHeart.plist");
    if (!hearts) return;
    hearts->setPosition(kGaugeCentreX, kGaugeCentreY);
    hearts->removeWhenDone(true);
    progressBg_->addChild(hearts, 6);
}

void MiniGameBase::setSuccessOver() {
    // Makes the call harmless to repeat: updatePreAddHearts runs once per screen. callBackForHome
    // later asks for the held hearts.
    if (successOver_) return;
    successOver_ = true;
    DataCenterHander::updatePreAddHearts(true);
}

// Keeps one score per tool and sends on only the change, so using a tool again replaces its score
// instead of adding to it. In activity 6 a free item gives 101 x 3.5 = 353.5, cut to 353; a gold
// one on the same tool then gives 686 and adds 333. With noScore the value is 0, which takes the
// tool's earlier score back.
void MiniGameBase::addScore(int tool, ToolLockedFlag lock, bool noScore) {
    const int base = noScore ? 0 : (lock == kGoldLocked ? 196 : 101);
    const int value = static_cast<int>(base * scoreMultiplier(miniGameIdx_));
    int old = 0;
    auto it = toolScores_.find(tool);
    if (it != toolScores_.end()) {
        old = it->second;
        toolScores_.erase(it);
    }
    toolScores_[tool] = value;
    DataCenterHander::addScoreAndSave(miniGameIdx_, value - old);
}

// The display is made the first time it is shown; hiding it before that does nothing. Later calls
// just switch its visibility, and the number is refreshed by updateGold or through the registered
// label.
void MiniGameBase::goldVisible(bool show) {
    if (goldDisplay_) {
        goldDisplay_->setVisible(show);
        return;
    }
    if (!show) return;
    goldDisplay_ = Sprite::create("mngb_gold.png");
    if (!goldDisplay_) {
        log::tagged(log::Level::Warn, kTag, "missing picture mngb_gold.png; no gold display");
        return;
    }
    goldDisplay_->setPosition(goldPosition(0));
    addChild(goldDisplay_, kGoldZ);
    goldLabel_ = GlyphLabel::create(intText(DataCenterHander::getGoldCoins()), "numbers.fnt");
    if (goldLabel_) {
        goldLabel_->setPosition(90, 16);
        goldDisplay_->addChild(goldLabel_, 1);
        // Registers the label outside this screen, which is why the destructor has to clear it.
        DataCenterHander::setGoldLabBFV(goldLabel_);
    } else {
        log::tagged(log::Level::Warn, kTag, "font numbers.fnt unusable; the gold display has no number");
    }
}

void MiniGameBase::updateGold() {
    if (goldLabel_) goldLabel_->setString(intText(DataCenterHander::getGoldCoins()));
}

// Creates the button on the first call with show set. From then on topRight is ignored and just
// the visibility changes, so the place given first is kept.
void MiniGameBase::nextMiniGameVisible(bool show, Vec2 topRight) {
    if (nextMenu_) {
        nextMenu_->setVisible(show);
        return;
    }
    if (!show) return;
    Sprite* picture = Sprite::create("mngb_nextGame.png");
    if (!picture) {
        log::tagged(log::Level::Warn, kTag, "missing picture mngb_nextGame.png; no next button");
        return;
    }
    EffectMenuItemSprite* item =
        EffectMenuItemSprite::create(picture, this, &MiniGameBase::onNextButton, true, kButtonInterval, true);
    if (!item) return;
    const Size s = item->contentSize();
    // The item is placed by its middle, so half its size is taken off the wanted corner. The menu
    // sits at (0, 0), which makes the item's coordinates those of the layer.
    item->setPosition(topRight - Vec2(s.width / 2, s.height / 2));
    item->setTag(kNextButtonTag);
    nextMenu_ = Menu::create();
    nextMenu_->setPosition(0, 0);
    // The tag is how addProgressHand finds the button again to put the sparkle on it.
    nextMenu_->addChild(item, 0, kNextButtonTag);
    addChild(nextMenu_, kNextButtonZ);
}

void MiniGameBase::onNextButton(MenuItem*) { gotoNextMiniGame(); }

// Returns whether the change of screen was started. The callers stop on false, so a refused leave
// shows no advert.
bool MiniGameBase::leaveFor(Layer* next) {
    return LoadingLayer::leave(this, next, true, leaving_, kTag, "the activity");
}

void MiniGameBase::gotoNextMiniGame() {
    const MiniGameIdxType next = MiniGameController::getNextMiniGameIdx(miniGameIdx_);
    MiniGameBase* layer = MiniGameController::miniGameLayer(next);
    if (!layer) {
        log::tagged(log::Level::Error, kTag, "no activity %d to go on to", next);
        return;
    }
    if (!leaveFor(layer)) return;
    JNICommon::showInterstitial(1);
}

void MiniGameBase::callBackForHome() {
    // Read once before leaving, so that the hub's argument and the advert follow the same answer:
    // a held heart passes this activity's index and skips the advert, none passes -1 and shows it.
    const bool heartsHeld = DataCenterHander::getPreAddHearts() > 0;
    // Checked before the hub is made, so a second tap during the change does not build another
    // one.
    if (leaving_) return;
    // With a held heart the hub adds it for this activity; otherwise an advert first.
    StartLayer* hub = new StartLayer(heartsHeld ? miniGameIdx_ : -1);
    if (!leaveFor(hub)) return;
    if (!heartsHeld) JNICommon::showInterstitial(1);
}

// The key is ignored while something lies over the activity: a share menu or gold alert on this
// layer, or an info dialog, which is looked for under the corner menu. Otherwise it acts as the
// home button and adds the button sound.
void MiniGameBase::onBackKey() {
    for (Node* child : children()) {
        if (dynamic_cast<ShareMenu*>(child) || isGoldAlert(child)) return;
    }
    if (mainMenu_) {
        for (Node* child : mainMenu_->children())
            if (dynamic_cast<InfoDialog*>(child)) return;
    }
    // callBackForHome makes this check too; here it also keeps the sound from playing again while
    // the screen is already going.
    if (leaving_) return;
    callBackForHome();
    KVAudio::sound.play("Common:button02");
}

Sprite* MiniGameBase::addBackground(const char* file, const char* tag) {
    Director& director = Director::instance();
    const Size visible = director.visibleSize();
    Sprite* background = Sprite::create(file);
    if (!background) {
        log::tagged(log::Level::Error, tag, "the background \"%s\" cannot be loaded", file);
        // An empty sprite of the visible size stands in for a missing picture, so callers get a
        // usable node and the photo still has a subject of the right size.
        background = Sprite::create();
        background->setContentSize(visible);
    }
    background->setPosition(director.visibleOrigin() + Vec2(visible.width / 2, visible.height / 2));
    addChild(background, 0);
    setPhotoSubject(background);
    return background;
}

// Makes the tools strip for one activity and adds it to the layer. Returns null, after logging,
// when it cannot be built, so a caller that keeps the pointer must allow for that.
ToolsPanel* MiniGameBase::addToolsPanel(MainMenu* menu, MiniGameIdxType idx, ToolsPanelDelegate* delegate, int z,
                                        const char* tag) {
    ToolsPanel* panel = ToolsPanel::createWithToolType(idx, menu, delegate);
    if (panel) addChild(panel, z);
    else log::tagged(log::Level::Error, tag, "the tools strip of activity %d cannot be built", idx);
    return panel;
}

// The delegate is set before the panel joins the layer. The `without` text ends the error message
// and says what the activity lacks when there is no panel.
TrimPanel* MiniGameBase::addTrimPanel(TrimPanelDelegate* delegate, int z, const char* tag, const char* without) {
    TrimPanel* panel = TrimPanel::create();
    if (panel) {
        panel->relatedObj(delegate);
        addChild(panel, z);
    } else {
        log::tagged(log::Level::Error, tag, "the sticker panel cannot be built; %s", without);
    }
    return panel;
}

void MiniGameBase::fadePenPicture(ToolSprite* tool, int pickedIdx, bool hide, float seconds) {
    // Variant 0 and "nothing picked" (-1) leave the tool's picture alone, both when hiding and
    // when showing.
    if (pickedIdx <= 0 || !tool) return;
    eng::Node* image = tool->dragTraget();
    if (!image) return;
    // Ends a fade that is still running, so that a quick hide and show do not change the opacity
    // against each other.
    image->stopActions();
    image->run(hide ? act::fadeOut(seconds) : act::fadeIn(seconds));
}

void MiniGameBase::showFrameControls(bool show) {
    if (mainMenu_) mainMenu_->setVisible(show);
    if (progressBg_) progressBg_->setVisible(show);
    if (goldDisplay_) goldDisplay_->setVisible(show);
    if (nextMenu_) nextMenu_->setVisible(show);
}

// Hides the controls, takes the photo and opens the share menu over the activity. Both failure
// paths bring the controls back themselves; after success they stay hidden until the share menu
// closes and callBackForClose shows them.
void MiniGameBase::callBackForCamera() {
    showFrameControls(false);

    if (!photoSubject_) {
        log::tagged(log::Level::Warn, kTag, "activity %d set no photo subject; the photo is empty", miniGameIdx_);
    }
    // The second subject is drawn at its photo position, or at its own where that is the zero point.
    const bool ownPosition = secondSubjectPosition_.x == 0 && secondSubjectPosition_.y == 0;
    Sprite* photo = capturePhoto({{photoSubject_.get()}, {secondPhotoSubject_.get(), ownPosition, secondSubjectPosition_}});
    if (!photo) {
        log::tagged(log::Level::Error, kTag, "photo texture could not be made");
        showFrameControls(true);
        return;
    }
    ShareMenu* share = ShareMenu::create(photo);
    if (!share) {
        log::tagged(log::Level::Error, kTag, "share menu could not be opened");
        showFrameControls(true);
        return;
    }
    // The share menu reports its closing to this delegate, and without it the controls would stay
    // hidden.
    share->setDelegate(this);
    share->setShowBannerOnClose(true);
    addChild(share, kShareMenuZ);
}

void MiniGameBase::callBackForClose() { showFrameControls(true); }

void MiniGameBase::admobNotification(Object* object) {
    float banner = 0;
    // When no offset can be read from the notification, nothing is moved.
    if (!JNICommon::bannerOffsetFor(object, banner)) return;
    if (mainMenu_) mainMenu_->moveDownMenu(banner);
    // The place is worked out anew from the visible area instead of being shifted, so repeated
    // notifications do not add up and an offset of 0 puts the gauge back at the top.
    if (progressBg_) progressBg_->setPosition(gaugePosition(banner));
    if (goldDisplay_) goldDisplay_->setPosition(goldPosition(banner));
}
