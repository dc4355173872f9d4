/*
 * Plays the contest as four steps in a fixed order: announcement, likes, countdown, hand-over to
 * the results. gotoNextStep is the single way forward; it uses up nextAllowed_ and raises step_
 * before the step runs, so while step n is on the screen step_ is already n + 1. A scene ends by
 * allowing the next step and then calling it, directly or through a timer. In the likes step a tap
 * goes from the touch methods through dianZan to swtichRadmonModel, which sends the pair away and
 * either orders a new one or ends the step.
 */
#include "progression/MarkLayer.h"

#include "progression/PromScreen.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "actions/Actions.h"
#include "actions/Progress.h"
#include "app/LoadingLayer.h"
#include "audio/KVAudioController.h"
#include "core/Director.h"
#include "core/Log.h"
#include "core/Value.h"
#include "input/Touch.h"
#include "panels/MainMenu.h"
#include "panels/PhotoCapture.h"
#include "panels/ShareMenu.h"
#include "platform/GameUtils.h"
#include "platform/JNICommon.h"
#include "progression/RandomModel.h"
#include "progression/ResultLayer.h"
#include "render/Texture.h"
#include "render/TextureCache.h"
#include "scene/Emitter.h"
#include "scene/ProgressSprite.h"
#include "scene/Sprite.h"
#include "services/Notifications.h"
#include "state/ConfigLanguageSetting.h"

using namespace eng;

namespace {
const char* kTag = "MarkLayer";

constexpr double kHostWalk = 0.5;
constexpr double kHostLeaveWait = 0.3;
constexpr double kHostLeave = 0.4;
// Longer than the host's walk of 0.5 s, so the panel and its words begin to show after the host
// has arrived.
constexpr double kPictureWait = 0.6;
constexpr double kPictureFade = 0.3;
constexpr double kTitleWait = 0.5;
constexpr double kBarWait = 0.5;
constexpr double kBarMove = 0.25;
constexpr double kRivalWalkIn = 0.2;
constexpr double kRivalWalkOut = 0.25;
constexpr double kMeterRun = 0.3;
constexpr double kStarGrow = 0.2;
constexpr float kTitleBelowTop = 140;
constexpr float kBarOffset = 100;

const Vec2 kTalk1Place(175, 239);
const Vec2 kTalk2Place(175, 305);
const Vec2 kCountdownPlace(175, 163);

// The two rivals of a pair: where they come from and stand (from the visible
// centre), their scale and where their like frames sit.
struct RivalRow {
    Vec2 offset;  // from the visible centre, where she stands
    float entryY; // from the visible centre's height, where she enters and leaves
    float scale;
    Vec2 frame;
    int z;
};
// The offset's height equals entryY in both rows, so a rival walks in along a level line; change
// the two together.
const RivalRow kLeftRow{Vec2(-120, -30), -30, 0.8f, Vec2(130, 90), MarkLayer::kLeftRivalZ};
const RivalRow kRightRow{Vec2(150, 40), 40, 0.75f, Vec2(220, -30), MarkLayer::kRightRivalZ};

std::string localised(const char* plain) {
    return ConfigLanguageSetting::isDeviceChinese() ? ConfigLanguageSetting::chineseFileName(plain) : std::string(plain);
}

std::string countdownFile(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "ml_countdown%d.png", n);
    return name;
}

struct Visible {
    Vec2 origin;
    Size size;
    float left() const { return origin.x; }
    float right() const { return origin.x + size.width; }
    float bottom() const { return origin.y; }
    float top() const { return origin.y + size.height; }
    Vec2 centre() const { return origin + Vec2(size.width / 2, size.height / 2); }
};
Visible visible() {
    Director& d = Director::instance();
    return {d.visibleOrigin(), d.visibleSize()};
}
}  // namespace

MarkLayer::MarkLayer() = default;

MarkLayer::~MarkLayer() {
    // If init fails early nothing has been registered, and observing_ keeps the destructor from
    // removing an observer that was never added. Otherwise the callback, which captures this, has
    // to go before the layer does.
    if (observing_) Notifications::instance().remove(this, JNICommon::kBannerNotification);
}

bool MarkLayer::init() {
    if (!Layer::init()) return false;
    KVAudio::sound.playBackgroundMusic("BGM:006");
    // step_, nextAllowed_ and the stage have to be ready before gotoNextStep is called below,
    // since step 0 runs within that call and hangs its pictures on the stage.
    step_ = 0;
    nextAllowed_ = true;

    stage_ = pictureOrEmpty(kTag, "ml_bg.jpg");
    stage_->setPosition(visible().centre());
    addChild(stage_, 0);

    mainMenu_ = prom_screen::addMainMenu(this, this, kMainMenuZ);

    gotoNextStep();

    setTouchOptions(kTouchPriority, true);
    setTouchActive(true);
    Notifications::instance().add(this, JNICommon::kBannerNotification,
                                  [this](Object* object) { admobNotification(object); });
    observing_ = true;
    return true;
}

// Pictures on the stage are placed in its own coordinates, while the layout is worked out from the
// visible area, so such places are converted here. Without a stage the point comes back unchanged.
Vec2 MarkLayer::onStage(Vec2 world) const { return stage_ ? stage_->toLocal(world) : world; }

// --- the steps ---------------------------------------------------------------------------

void MarkLayer::gotoNextStep() {
    // Using up the permission keeps a tap and a timer from both advancing for the same scene.
    // After the hand-over step step_ is 4 and further calls do nothing.
    if (!nextAllowed_ || step_ > 3) return;
    nextAllowed_ = false;
    // The step is passed by its old value: the first call runs step 0 and leaves step_ at 1. The
    // tests for 1 and 2 in the touch and rival methods therefore mean steps 0 and 1.
    runStep(step_++);
}

void MarkLayer::nextStepTimer(float) { gotoNextStep(); }

Sprite* MarkLayer::fadingPicture(const char* file, Vec2 position, Node* parent, int z) {
    Sprite* s = pictureOrEmpty(kTag, file);
    s->setPosition(position);
    s->setOpacity(0);
    s->run(act::sequence({act::delay(kPictureWait), act::fadeIn(kPictureFade)}));
    if (parent) parent->addChild(s, z);
    return s;
}

void MarkLayer::runStep(int step) {
    const Visible v = visible();
    const bool chinese = ConfigLanguageSetting::isDeviceChinese();
    switch (step) {
        case 0: {
            createMrcAndDbg();
            bubble_ = fadingPicture(localised("ml_talk1.png").c_str(), kTalk1Place, speech_, 1);
            // Until this timer runs startHandle, nextAllowed_ is false and taps on the
            // announcement do nothing.
            addOnce(&MarkLayer::startHandle, static_cast<float>(kAnnouncementLock));
            break;
        }
        case 1: {
            // The host and the speech panel leave.
            if (speech_) {
                if (bubble_) {
                    // After an early tap the fade-in may still be running; it is stopped so that
                    // the two fades do not work against each other.
                    bubble_->stopActions();
                    bubble_->run(act::fadeOut(kPictureFade));
                }
                speech_->stopActions();
                speech_->run(act::sequence({act::fadeOut(kPictureFade), act::removeSelf()}));
            }
            if (host_) {
                host_->stopActions();
                host_->run(act::sequence({act::delay(kHostLeaveWait),
                                          act::moveTo(kHostLeave, onStage(Vec2(v.left() - host_->contentSize().width,
                                                                               v.bottom()))),
                                          act::removeSelf()}));
            }
            // The nodes live on until their sequences remove them, but from here on the members no
            // longer refer to them, which lets step 2 create a new host and panel.
            speech_ = nullptr;
            bubble_ = nullptr;
            host_ = nullptr;

            caption_ = pictureOrEmpty(kTag, localised("ml_title.png"));
            caption_->setPosition(onStage(Vec2(v.centre().x, v.top() - kTitleBelowTop)));
            caption_->setOpacity(0);
            caption_->run(act::sequence({act::delay(kTitleWait), act::fadeIn(kPictureFade)}));
            if (stage_) stage_->addChild(caption_, kTitleZ);

            likeBar_ = pictureOrEmpty(kTag, "ml_dzbg.png");
            const Size bar = likeBar_->contentSize();
            likeBar_->setPosition(onStage(Vec2(v.centre().x, v.bottom() - kBarOffset)));
            if (Sprite* fill = Sprite::create("ml_dzPro.png")) {
                likeMeter_ = ProgressSprite::create(fill);
            } else {
                log::tagged(log::Level::Warn, kTag, "missing picture ml_dzPro.png; the like meter is not shown");
            }
            if (likeMeter_) {
                likeMeter_->setKind(ProgressSprite::Kind::Bar);
                likeMeter_->setMidpoint(Vec2(0, 0));
                likeMeter_->setBarRate(Vec2(1, 0));
                likeMeter_->setPercent(0);
                likeMeter_->setPosition(bar.width / 2, bar.height / 2);
                likeBar_->addChild(likeMeter_, kMeterZ);
            }
            for (int i = 1; i <= kLikesNeeded; ++i) {
                Sprite* frame = pictureOrEmpty(kTag, "ml_dzSFra.png");
                // Frame i stands at the same fraction of the bar to which like i fills the meter.
                // Were four likes needed on a bar 400 wide, the frames would stand at 100, 200,
                // 300 and 400. The tag i is how dianZan finds the frame.
                frame->setPosition(static_cast<float>(i) / kLikesNeeded * bar.width, bar.height / 2);
                likeBar_->addChild(frame, kStarFrameZ, i);
            }
            likes_ = 0;
            likeBar_->run(act::sequence({act::delay(kBarWait),
                                         act::moveTo(kBarMove, onStage(Vec2(v.centre().x, v.bottom() + kBarOffset)))}));
            if (stage_) stage_->addChild(likeBar_, kLikeBarZ);

            left_ = right_ = nullptr;
            // No pair exists yet, so this call merely orders the first one, after kFirstPairDelay
            // plus kPairGap.
            swtichRadmonModel(false, static_cast<float>(kFirstPairDelay));
            break;
        }
        case 2: {
            TextureCache::instance().dropUnused();
            createMrcAndDbg();
            bubble_ = fadingPicture(localised("ml_talk2.png").c_str(), kTalk2Place, speech_, 1);
            countdown_ = 3;
            caption_ = fadingPicture(countdownFile(countdown_).c_str(), kCountdownPlace, speech_, 2);
            KVAudio::sound.play("WaitScore:002");
            addTimer(&MarkLayer::cdHandle, static_cast<float>(kCountdownStep), 3,
                     static_cast<float>(chinese ? kCountdownFirstChinese : kCountdownFirst));
            break;
        }
        case 3: {
            if (leaving_) return;
            LoadingLayer* loading = LoadingLayer::create();
            if (!loading) {
                log::tagged(log::Level::Error, kTag, "loading layer could not be created; the contest stays");
                return;
            }
            // Constructed only: the curtain initialises the results behind itself.
            if (!loading->setCurrentAndNextLayer(this, new ResultLayer(), true)) {
                log::tagged(log::Level::Warn, kTag, "a screen change is already running; ignored");
                return;
            }
            leaving_ = true;
            break;
        }
        default: break;
    }
}

void MarkLayer::startHandle(float) {
    // From now on a tap can skip the rest of the announcement; without one the timer below moves
    // on by itself.
    nextAllowed_ = true;
    KVAudio::sound.play("WaitScore:001");
    addOnce(&MarkLayer::nextStepTimer,
            static_cast<float>(ConfigLanguageSetting::isDeviceChinese() ? kAnnouncementChinese : kAnnouncement));
}

void MarkLayer::cdHandle(float) {
    // Counting from 3, the first tick shows 2, the second shows 1, and the third takes the count
    // to 0 and runs the hand-over step. Any further tick ends here.
    if (countdown_ < 1) return;
    const int was = countdown_--;
    if (was == 1) {
        nextAllowed_ = true;
        gotoNextStep();
        return;
    }
    if (!caption_) return;
    Texture* t = TextureCache::instance().load(countdownFile(countdown_));
    // A missing digit leaves the old picture up, but the count has already gone down, so the
    // countdown still reaches its end.
    if (!t) {
        log::tagged(log::Level::Warn, kTag, "missing picture %s", countdownFile(countdown_).c_str());
        return;
    }
    caption_->setTexture(t);
    caption_->setTextureRegion(0, 0, t->contentSize().width, t->contentSize().height);
}

void MarkLayer::createMrcAndDbg() {
    if (!stage_) return;
    const Visible v = visible();
    host_ = pictureOrEmpty(kTag, "ml_mrc.png");
    host_->setAnchor(0.5f, 0);
    const float width = host_->contentSize().width;
    // With the anchor at the middle of the lower edge, a host 200 wide starts 200 left of the
    // visible area, fully outside it, and stops 100 inside, with the picture's left side on the
    // edge.
    host_->setPosition(onStage(Vec2(v.left() - width, v.bottom())));
    host_->run(act::moveTo(kHostWalk, onStage(Vec2(v.left() + width / 2, v.bottom()))));
    stage_->addChild(host_, kHostZ);

    speech_ = pictureOrEmpty(kTag, "ml_dBg.png");
    speech_->setPosition(onStage(Vec2(v.right() - speech_->contentSize().width / 2, v.centre().y)));
    speech_->setOpacity(0);
    speech_->run(act::sequence({act::delay(kPictureWait), act::fadeIn(kPictureFade)}));
    stage_->addChild(speech_, kSpeechZ);
}

// --- rivals and likes ---------------------------------------------------------------------

void MarkLayer::creatreRadmoModel(float) {
    if (!stage_ || step_ != 2) return;
    TextureCache::instance().dropUnused();
    const Visible v = visible();
    for (const RivalRow* row : {&kLeftRow, &kRightRow}) {
        RandomModel* rival = RandomModel::create();
        if (!rival) {
            log::tagged(log::Level::Error, kTag, "a rival could not be dressed");
            // The contest goes on with one rival when the other cannot be made; the empty side
            // stays null because swtichRadmonModel cleared both.
            continue;
        }
        const bool left = row == &kLeftRow;
        const float width = rival->contentSize().width;
        const float startX = left ? v.left() - width : v.right() + width;
        rival->setPosition(onStage(Vec2(startX, v.centre().y + row->entryY)));
        rival->run(act::moveTo(kRivalWalkIn, onStage(v.centre() + row->offset)));
        rival->setScale(row->scale);
        rival->createDzFrame(row->frame);
        rival->showShadow();
        stage_->addChild(rival, row->z);
        (left ? left_ : right_) = rival;
    }
    if (!left_ && !right_) {
        // Nobody to like: the contest goes on to the countdown rather than stall.
        log::tagged(log::Level::Error, kTag, "no rival could be dressed; the likes are skipped");
        likes_ = kLikesNeeded;
        swtichRadmonModel(true, 0);
    }
}

void MarkLayer::swtichRadmonModel(bool finished, float d) {
    const Visible v = visible();
    // pressed_ may point at one of the rivals about to be removed, so it is dropped before they
    // leave.
    releasePress();
    for (RandomModel* rival : {left_, right_}) {
        if (!rival) continue;
        const bool left = rival == left_;
        const RivalRow& row = left ? kLeftRow : kRightRow;
        const float width = rival->contentSize().width;
        const Vec2 away(left ? v.left() - width : v.right() + width, v.centre().y + row.entryY);
        rival->stopActions();
        rival->run(act::sequence({act::delay(d), act::moveTo(kRivalWalkOut, onStage(away)), act::removeSelf()}));
    }
    // Cleared at once although the rivals stay on the stage for another d + 0.25 s: a touch finds
    // nobody in that time, so one pair cannot earn two likes.
    left_ = right_ = nullptr;
    if (!finished) {
        addOnce(&MarkLayer::creatreRadmoModel, d + static_cast<float>(kPairGap));
        return;
    }
    // The permission has to be back before the timer fires, or gotoNextStep would refuse and the
    // countdown would not start.
    nextAllowed_ = true;
    addOnce(&MarkLayer::nextStepTimer, d + static_cast<float>(kPairGap));
    if (caption_) {
        caption_->stopActions();
        caption_->run(act::sequence({act::fadeTo(d, 0), act::removeSelf()}));
        caption_ = nullptr;
    }
    if (likeBar_) {
        likeBar_->stopActions();
        likeBar_->run(act::sequence({act::delay(d),
                                     act::moveTo(kBarMove, onStage(Vec2(v.centre().x, v.bottom() - kBarOffset))),
                                     act::removeSelf()}));
        likeBar_ = nullptr;
        likeMeter_ = nullptr;
    }
}

void MarkLayer::dianZan() {
    if (likes_ >= kLikesNeeded) return;
    ++likes_;
    if (likeMeter_) {
        // The old run is stopped first so that it cannot go on towards its lower value. If five
        // likes were needed, the second would run the meter to 40.
        likeMeter_->stopActions();
        likeMeter_->run(act::percentTo(kMeterRun, static_cast<float>(likes_) / kLikesNeeded * 100.0f));
    }
    if (likeBar_) {
        if (Node* frame = likeBar_->childWithTag(likes_)) {
            Sprite* star = pictureOrEmpty(kTag, "ml_dzStat.png");
            star->setPosition(frame->position());
            star->setScale(0);
            star->run(act::sequence({act::scaleTo(kStarGrow, 1.3f), act::scaleTo(kStarGrow, 1.0f)}));
            likeBar_->addChild(star, kStarZ, likes_ + kStarTagBase);
            if (Emitter* burst = Emitter::create("dzEffect.plist")) {
                burst->removeWhenDone(true);
                burst->setPosition(frame->position());
                likeBar_->addChild(burst, kBurstZ, kBurstTag);
            }
        }
    }
    KVAudio::sound.play("Common:004");
    swtichRadmonModel(likes_ >= kLikesNeeded, static_cast<float>(kLikeSwitchDelay));
}

void MarkLayer::releasePress() {
    if (pressed_) pressed_->swtichDzSelStatus(false);
    pressed_ = nullptr;
}

// --- touches ------------------------------------------------------------------------------

bool MarkLayer::onTouchDown(Touch* touch) {
    if (step_ == 1) {
        // The announcement: after its first second a tap skips the rest.
        if (nextAllowed_) {
            KVAudio::sound.stopAll();
            // The tap takes the timer's place. Left running, the timer could fire later and use up
            // a permission meant for another step.
            removeTimer(&MarkLayer::nextStepTimer);
            gotoNextStep();
        }
        return false;
    }
    if (step_ != 2) return false;
    pressed_ = nullptr;
    const Vec2 p = touch->location();
    if (left_ && left_->isDzSeleted(p))
        pressed_ = left_;
    else if (right_ && right_->isDzSeleted(p))
        pressed_ = right_;
    if (!pressed_) return false;
    pressed_->swtichDzSelStatus(true);
    return true;
}

void MarkLayer::onTouchMove(Touch* touch) {
    const Vec2 d = touch->delta();
    if (!pressed_ || (d.x == 0 && d.y == 0)) return;
    // The distance is that of this single move, not of the whole drag, and is taken in inches so
    // that the limit does not depend on the screen's pixel density.
    if (convertDistanceFromPointToInch(std::hypot(d.x, d.y)) > kDragThresholdInch) releasePress();
}

void MarkLayer::onTouchUp(Touch*) {
    if (!pressed_) return;
    RandomModel* liked = pressed_;
    // Cleared before dianZan, which reaches releasePress through swtichRadmonModel; that would
    // otherwise call swtichDzSelStatus(false) on the rival who has just been liked.
    pressed_ = nullptr;
    liked->setDzDone();
    dianZan();
}

void MarkLayer::onTouchCancel(Touch* touch) { onTouchUp(touch); }

// --- camera and banner --------------------------------------------------------------------

void MarkLayer::callBackForCamera() {
    if (mainMenu_) mainMenu_->setVisible(false);
    // When the share menu does not open there is nothing for the player to close later, so the
    // main menu is brought back right here.
    if (!prom_screen::openShareMenu(this, stage_, this, kShareMenuZ, kTag)) callBackForClose();
}

void MarkLayer::callBackForClose() {
    if (mainMenu_) mainMenu_->setVisible(true);
}

void MarkLayer::admobNotification(Object* object) {
    float banner = 0;
    // A notification that yields no shift leaves the menu where it is.
    if (!prom_screen::bannerShift(object, &banner)) return;
    if (mainMenu_) mainMenu_->moveDownMenu(banner);
}
