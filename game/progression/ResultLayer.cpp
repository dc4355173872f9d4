/*
 * Decides the princess's place, stages the show around it and later swaps the show for the
 * grading. init lays out the background, platforms and controls, then createModel picks the place,
 * seats the models so that fixed hops end in the right order, and queues timed actions. From there
 * callbacks carry it on: lvlShowAction, showYouTip, overEffect, enableNsButton, then a tap on
 * openGrade and, a moment later, createGrade. place_ is set in createModel and read by the later
 * steps; the node pointers are plain ones, which openGrade clears when it empties the background.
 */
#include "progression/ResultLayer.h"

#include "progression/PromScreen.h"

#include <cstdio>
#include <string>

#include "actions/Actions.h"
#include "audio/KVAudioController.h"
#include "core/Director.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Value.h"
#include "panels/EffectMenuItemSprite.h"
#include "panels/MainMenu.h"
#include "panels/PhotoCapture.h"
#include "panels/ShareMenu.h"
#include "platform/GameUtils.h"
#include "platform/JNICommon.h"
#include "progression/GradeLayer.h"
#include "progression/PromModel.h"
#include "progression/RandomModel.h"
#include "render/TextureCache.h"
#include "scene/Emitter.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"
#include "services/Notifications.h"
#include "state/ConfigLanguageSetting.h"
#include "state/DataCenterHander.h"

using namespace eng;

namespace {
const char* kTag = "ResultLayer";

// The activities whose scores decide the place: hairdo, makeup, dress-up, wing design.
constexpr MiniGameIdxType kCounted[] = {2, 3, 4, 6};

// Positions are in the background's own space, not the screen's. The stand height is multiplied by
// the platform's scale, so a side platform lifts its model by 40 * 0.75 = 30.
constexpr float kMiddlePlatformY = 182;
constexpr float kSidePlatformY = 420;
constexpr float kSidePlatformScale = 0.75f;
constexpr float kPlatformGap = 20;
constexpr float kStandHeight = 40;
constexpr float kMiddleModelScale = 0.85f;
constexpr float kSideModelScale = 0.7f;
constexpr float kNextGap = 15;
constexpr int kNextSparkleZ = 100;
constexpr double kGlowFade = 0.75;
constexpr double kTipGrow = 0.3;
constexpr double kTipSettle = 0.2;

// Puts one number into a printf pattern; snprintf cuts the result at 63 characters instead of
// overrunning the buffer. Besides picture names it also builds a sound name: "Score:00%d" with
// place 2 gives "Score:002".
std::string fileFor(const char* pattern, int i) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, i);
    return name;
}

// The landing platform's z-order for a model.
constexpr int kPlatformZ[ResultLayer::kPlatformCount] = {ResultLayer::kMiddlePlatformZ, ResultLayer::kLeftPlatformZ,
                                                         ResultLayer::kRightPlatformZ};
}  // namespace

// Tests the bands from the top down, so a lower band is reached only after the higher ones failed.
// With max 200, a score of 90 gives 1 (1800 >= 1800), 80 gives 1 or 2 (4000 >= 3800), 40 gives 2
// or 3 (2000 >= 1800) and 30 gives 3.
int ResultLayer::placeFor(long long score, long long max, unsigned bit) {
    // Masking to the lowest bit keeps the results below within 1 to 3, whatever the caller passes.
    const long long b = bit & 1u;
    // With no maximum there is no ratio, and 0 out of 0 would otherwise pass the first test and
    // win place 1.
    if (max <= 0) return 3;
    // r = score / max against 0.45 = 9/20, 0.38 = 19/50 and 0.18 = 9/50, in whole numbers.
    if (score * 20 >= max * 9) return 1;
    if (score * 50 >= max * 19) return static_cast<int>(b + 1);
    if (score * 50 >= max * 9) return static_cast<int>(b + 2);
    return 3;
}

// The ratio is taken over the two sums, not averaged per activity, so an activity with a larger
// maximum weighs more.
int ResultLayer::computePlace() {
    long long score = 0, max = 0;
    for (MiniGameIdxType i : kCounted) {
        score += DataCenterHander::getScore(i);
        max += DataCenterHander::getMaxScore(i);
    }
    // The random bit is drawn only where it decides between two places.
    const int certain = placeFor(score, max, 0);
    // Bits 0 and 1 agree outside the two shared bands. At 40 of 100 they give 1 and 2, so a real
    // bit is drawn below.
    if (certain == placeFor(score, max, 1)) return certain;
    return placeFor(score, max, rnd::strong32() & 1u);
}

ResultLayer::ResultLayer() = default;

// The notification handler captures the raw layer pointer, so it must be withdrawn before the
// layer goes. observing_ is still false when init failed early or was not called.
ResultLayer::~ResultLayer() {
    if (observing_) Notifications::instance().remove(this, JNICommon::kBannerNotification);
}

// Children of the background need its local coordinates, while the Director gives screen ones.
// Without a background the point comes back unchanged.
Vec2 ResultLayer::onBackground(Vec2 world) const { return background_ ? background_->toLocal(world) : world; }

// Measures from the top right corner of the visible area, so the banner height just lowers the
// button. With a 960 x 640 area at origin 0, a 100 x 80 button and a banner of 50, the centre is
// (895, 535).
Vec2 ResultLayer::nextButtonPlace(float banner) const {
    Director& d = Director::instance();
    const Vec2 origin = d.visibleOrigin();
    const Size visible = d.visibleSize();
    const Size size = nextBtn_ ? nextBtn_->contentSize() : Size();
    return Vec2(origin.x + visible.width - kNextGap - size.width / 2,
                origin.y + visible.height - kNextGap - size.height / 2 - banner);
}

bool ResultLayer::init() {
    if (!Layer::init()) return false;
    KVAudio::sound.playBackgroundMusic("BGM:006");
    busy_ = false;
    Director& d = Director::instance();
    const Vec2 origin = d.visibleOrigin();
    const Size visible = d.visibleSize();
    const Vec2 centre = origin + Vec2(visible.width / 2, visible.height / 2);

    background_ = pictureOrEmpty(kTag, "pl_bg.jpg");
    background_->setPosition(centre);
    addChild(background_, 0);
    // The platforms are children of the background, so the screen's middle is converted once and
    // used for the three of them.
    const float middleX = onBackground(centre).x;

    Sprite* middle = pictureOrEmpty(kTag, "rl_platform.png");
    middle->setPosition(middleX, kMiddlePlatformY);
    background_->addChild(middle, kMiddlePlatformZ);
    Sprite* left = pictureOrEmpty(kTag, "rl_platform.png");
    left->setScale(kSidePlatformScale);
    // The content size ignores the scale, so it is applied by hand. A picture 400 wide gives 150,
    // which puts the side centres 170 from the middle and leaves 20 between the middle line and
    // each inner edge.
    const float halfSide = left->contentSize().width * kSidePlatformScale / 2;
    left->setPosition(middleX - (kPlatformGap + halfSide), kSidePlatformY);
    background_->addChild(left, kLeftPlatformZ);
    Sprite* right = pictureOrEmpty(kTag, "rl_platform.png");
    right->setScale(kSidePlatformScale);
    right->setPosition(middleX + (kPlatformGap + halfSide), kSidePlatformY);
    background_->addChild(right, kRightPlatformZ);
    // createModel reads these pointers without a null check, so they must be filled before it
    // runs.
    platforms_[kMiddle] = middle;
    platforms_[kLeft] = left;
    platforms_[kRight] = right;

    mainMenu_ = prom_screen::addMainMenu(this, this, kMainMenuZ);

    nextMenu_ = prom_screen::addButtonMenu(this, kNextMenuZ);
    // The button is built now but stays transparent and disabled until the show is over:
    // overEffect fades it in and enableNsButton lets it be tapped.
    nextBtn_ = EffectMenuItemSprite::create(pictureOrEmpty(kTag, "mngb_nextGame.png"), this, &ResultLayer::openGrade, true,
                                            kButtonInterval, false);
    if (nextBtn_) {
        nextBtn_->setPosition(nextButtonPlace(0));
        nextBtn_->setEnabled(false);
        nextBtn_->setOpacity(0);
        nextMenu_->addChild(nextBtn_);
    }

    createModel();

    Notifications::instance().add(this, JNICommon::kBannerNotification,
                                  [this](Object* object) { admobNotification(object); });
    observing_ = true;
    return true;
}

void ResultLayer::createModel() {
    // Set before the early return, so that the place is known even when there is nothing to draw
    // on.
    place_ = computePlace();
    if (!background_) return;

    princess_ = PromModel::create();
    RandomModel* first = RandomModel::create();
    RandomModel* second = RandomModel::create();
    // Only a strictly higher level swaps the two. The order matters below, where rival A is given
    // the better of the two places left over.
    if (first && second && second->getStepLvl() > first->getStepLvl()) std::swap(first, second);
    rivalA_ = first;
    rivalB_ = second;
    // A base pointer, so that the princess and the rivals fit in one table. Any of them may be
    // null, and the code below skips an empty seat.
    ModelBase* princess = princess_;
    if (!princess_) log::tagged(log::Level::Error, kTag, "the princess could not be built");
    if (!rivalA_ || !rivalB_) log::tagged(log::Level::Error, kTag, "a rival could not be dressed");

    // Starting order, so that the two hops bring everyone to their place: the
    // model starting on the right ends in the middle, the middle one on the
    // left and the left one on the right.
    switch (place_) {
        // Traced for place 1: the princess goes right, left, middle; rival A goes middle, right,
        // left and ends second; rival B goes left, middle, right and ends third.
        case 1:
            started_[kMiddle] = rivalA_;
            started_[kLeft] = rivalB_;
            started_[kRight] = princess;
            break;
        case 2:
            started_[kMiddle] = princess;
            started_[kLeft] = rivalB_;
            started_[kRight] = rivalA_;
            break;
        default:
            started_[kMiddle] = rivalB_;
            started_[kLeft] = princess;
            started_[kRight] = rivalA_;
            break;
    }

    // Holds the centre of the model on each platform, or the platform's own position if the model
    // is missing, so that the medals and curves still have points to start from.
    Vec2 at[kPlatformCount];
    for (int p = 0; p < kPlatformCount; ++p) {
        Sprite* platform = platforms_[p];
        const float scale = p == kMiddle ? kMiddleModelScale : kSideModelScale;
        at[p] = platform->position();
        ModelBase* model = started_[p];
        if (!model) continue;
        model->setScale(scale);
        // Lifts the centre by half the model's height plus the scaled stand height, which puts the
        // feet on the platform rather than the middle of the body.
        at[p] = platform->position() +
                Vec2(0, model->bounds().size.height / 2 + platform->scale() * kStandHeight);
        model->setPosition(at[p]);
        background_->addChild(model, kPlatformZ[p] + kModelAbovePlatform);
    }

    // Medals: 1 over the middle, 2 by the left, 3 by the right; their glows pulse.
    const Vec2 medalAt[kPlatformCount] = {at[kMiddle] - Vec2(0, 100), at[kLeft] + Vec2(-50, 100),
                                          at[kRight] + Vec2(50, 100)};
    // Index p is also the place minus one: medal 1 belongs to the middle, 2 to the left and 3 to
    // the right. The medals wait hidden until lvlShowAction.
    for (int p = 0; p < kPlatformCount; ++p) {
        Sprite* medal = pictureOrEmpty(kTag, fileFor("rl_lvl%d.png", p + 1));
        medal->setPosition(medalAt[p]);
        medal->setVisible(false);
        background_->addChild(medal, kPlatformZ[p] + kModelAbovePlatform + 1);
        // The glow is a child of its medal, so it stays hidden with it and flips with it. A
        // missing glow picture is simply left out.
        if (Sprite* glow = Sprite::create(fileFor("rl_lvl%d_bot.png", p + 1))) {
            glow->setPosition(medal->contentSize().width / 2, medal->contentSize().height / 2);
            glow->run(act::forever(act::sequence({act::fadeOut(kGlowFade), act::fadeIn(kGlowFade)})));
            medal->addChild(glow, 1);
        }
        medals_[p] = medal;
    }

    // The hops: three curves from the starting places.
    const Vec2 m = at[kMiddle], l = at[kLeft], r = at[kRight];
    struct Curve {
        Vec2 c1, c2, end;
        bool toMiddle;
    };
    const Vec2 mr1 = m + Vec2(200, 0);
    const Vec2 rl1 = r + Vec2(-150, 30);
    const Vec2 lm1 = l + Vec2(-150, 0);
    const Curve middleToRight{mr1, (r + mr1) * 0.5f + Vec2(200, 0), r, false};
    const Curve rightToLeft{rl1, (l + rl1) * 0.5f + Vec2(-150, 30), l, false};
    const Curve leftToMiddle{lm1, (m + lm1) * 0.5f + Vec2(-150, 0), m, true};
    // Moves and rescales in the same 0.6 seconds, to 0.85 for the middle and 0.7 for a side. The
    // easing wraps both, so size and path stay in step.
    const auto hop = [](const Curve& c) {
        return act::backIn(act::spawn({act::bezierTo(kHopTime, c.c1, c.c2, c.end),
                                       act::scaleTo(kHopTime, c.toMiddle ? kMiddleModelScale : kSideModelScale)}));
    };
    // The first hop runs from 0.5 to 1.1 s and the second from 1.6 to 2.2 s. The z changes fall at
    // 0.98 and 2.08 s, each 0.48 s into a hop, so these delays must be retuned if kHopWait or
    // kHopTime changes.
    const auto zChanges = [this](Node* model, void (ResultLayer::*first)(Node*), void (ResultLayer::*second)(Node*)) {
        model->run(act::sequence({act::delay(kFirstZChange), act::callN(this, first), act::delay(kSecondZChange),
                                  act::callN(this, second)}));
    };
    // This model also carries the shared cues, so the hop sound plays once per round and not three
    // times. Its sequence ends at 0.5 + 0.6 + 0.5 + 0.6 + 0.4 = 2.6 s, the same moment the
    // fallback on the background waits for.
    if (Node* fromMiddle = started_[kMiddle]) {
        fromMiddle->run(act::sequence({act::delay(kHopWait), act::call(this, &ResultLayer::playActionSound),
                                       hop(middleToRight), act::delay(kHopWait),
                                       act::call(this, &ResultLayer::playActionSound), hop(rightToLeft),
                                       act::delay(kMedalWait), act::call(this, &ResultLayer::lvlShowAction)}));
        zChanges(fromMiddle, &ResultLayer::changeToZ3, &ResultLayer::changeToZ2);
    } else {
        // Without the model the medals still come at their time.
        background_->run(act::sequence({act::delay(kHopWait * 2 + kHopTime * 2 + kMedalWait),
                                        act::call(this, &ResultLayer::lvlShowAction)}));
    }
    if (Node* fromRight = started_[kRight]) {
        fromRight->run(act::sequence({act::delay(kHopWait), hop(rightToLeft), act::delay(kHopWait), hop(leftToMiddle)}));
        zChanges(fromRight, &ResultLayer::changeToZ2, &ResultLayer::changeToZ1);
    }
    if (Node* fromLeft = started_[kLeft]) {
        fromLeft->run(act::sequence({act::delay(kHopWait), hop(leftToMiddle), act::delay(kHopWait), hop(middleToRight)}));
        zChanges(fromLeft, &ResultLayer::changeToZ1, &ResultLayer::changeToZ3);
    }
}

void ResultLayer::playActionSound() { KVAudio::sound.play("Common:022"); }

// A model that is no longer on the background is left alone. The others take the z-order of the
// platform they are heading for plus 10: 18 in the middle, 14 on the left, 11 on the right.
void ResultLayer::reorderTo(Node* model, int platform) {
    if (model && background_ && model->parent() == background_)
        background_->setChildZ(model, kPlatformZ[platform] + kModelAbovePlatform);
}

void ResultLayer::changeToZ1(Node* model) { reorderTo(model, kMiddle); }
void ResultLayer::changeToZ2(Node* model) { reorderTo(model, kLeft); }
void ResultLayer::changeToZ3(Node* model) { reorderTo(model, kRight); }

void ResultLayer::lvlShowAction() {
    for (int p = 0; p < kPlatformCount; ++p) {
        Sprite* medal = medals_[p];
        if (!medal) continue;
        // The flip squeezes the width from 1 through 0 to -1 and back, 0.8 s in total, while the
        // height stays the same.
        std::vector<Action*> steps = {act::show(), act::scaleTo(kMedalFlip, -1.0f, 1.0f),
                                      act::scaleTo(kMedalFlip, 1.0f, 1.0f)};
        // Only one medal carries the follow-up steps, otherwise the marker and the finishing
        // effect would be triggered three times.
        if (p == kMiddle) {
            steps.push_back(act::call(this, &ResultLayer::showYouTip));
            steps.push_back(act::delay(kOverEffectWait));
            steps.push_back(act::call(this, &ResultLayer::overEffect));
        }
        medal->run(act::sequence(steps));
    }
}

void ResultLayer::showYouTip() {
    // The princess's medal: her place's medal, standing by her final platform.
    Sprite* own = medal(place_);
    // There is nothing to mark once openGrade has cleared the medals, and a second call must not
    // add a second marker.
    if (!own || youTip_) return;
    youTip_ = pictureOrEmpty(kTag, ConfigLanguageSetting::isDeviceChinese() ? "youTip_cn.png" : "youTip.png");
    const Size m = own->contentSize();
    // The 10 makes the marker overlap the medal's top edge. With a medal 80 high and a marker 40
    // high, its centre is at 90 and its lower edge at 70.
    youTip_->setPosition(m.width / 2, m.height + youTip_->contentSize().height / 2 - 10);
    // Starts at nothing and overshoots to 1.3 before settling at 1, which makes it pop.
    youTip_->setScale(0);
    youTip_->run(act::sequence({act::scaleTo(kTipGrow, 1.3f), act::scaleTo(kTipSettle, 1.0f)}));
    own->addChild(youTip_, kYouTipZ);
}

void ResultLayer::overEffect() {
    KVAudio::sound.play(fileFor("Score:00%d", place_));
    if (background_) {
        if (Emitter* burst = Emitter::create("over.plist")) {
            Director& d = Director::instance();
            burst->removeWhenDone(true);
            // The bottom centre of the visible area, converted because the burst hangs on the
            // background.
            burst->setPosition(onBackground(d.visibleOrigin() + Vec2(d.visibleSize().width / 2, 0)));
            background_->addChild(burst, kOverEffectZ);
        }
    }
    // Enabling comes after the fade, so a half-visible button cannot be tapped.
    if (nextBtn_) nextBtn_->run(act::sequence({act::fadeIn(kNextFade), act::call(this, &ResultLayer::enableNsButton)}));
}

void ResultLayer::enableNsButton() {
    // Once busy_ is set the grading is on its way, and the button must stay disabled.
    if (!nextBtn_ || busy_) return;
    nextBtn_->setEnabled(true);
    KVAudio::sound.play("Common:button04");
    if (Emitter* sparkle = Emitter::create("btnTipXiao.plist")) {
        sparkle->setPosition(nextBtn_->contentSize().width / 2, nextBtn_->contentSize().height / 2);
        nextBtn_->addChild(sparkle, kNextSparkleZ);
    }
}

void ResultLayer::openGrade(Node*) {
    // One grading only: a second tap before it appears is refused.
    if (busy_) return;
    busy_ = true;
    // Covers both menus. The background stays visible because the grading is shown over it.
    for (Node* child : children())
        if (child != background_) child->setVisible(false);
    if (nextBtn_) nextBtn_->setEnabled(false);
    if (background_) background_->removeAllChildren();
    // The removed nodes may be destroyed at once, so the plain pointers to them are cleared;
    // lvlShowAction, showYouTip and the accessors then see null. place_ is kept, as createGrade
    // still needs it.
    for (auto& p : platforms_) p = nullptr;
    for (auto& m : started_) m = nullptr;
    for (auto& m : medals_) m = nullptr;
    princess_ = nullptr;
    rivalA_ = rivalB_ = nullptr;
    youTip_ = nullptr;
    // The short delay lets the emptying finish first, so that dropUnused in createGrade can let go
    // of pictures that only the show was using.
    addOnce(&ResultLayer::createGrade, static_cast<float>(kGradeDelay));
}

void ResultLayer::createGrade(float) {
    if (grade_) return;
    TextureCache::instance().dropUnused();
    // Place 1 asks for 3 stars, place 2 for 2 and place 3 for 1.
    grade_ = GradeLayer::create(starsFor(place_));
    if (!grade_) {
        log::tagged(log::Level::Error, kTag, "the grading could not be opened");
        return;
    }
    addChild(grade_.get(), kGradeZ);
}

void ResultLayer::callBackForCamera() {
    if (mainMenu_) mainMenu_->setVisible(false);
    if (nextBtn_) nextBtn_->setVisible(false);
    // If no share menu opens, nobody will report its closing, so the controls are brought back
    // here.
    if (!prom_screen::openShareMenu(this, background_, this, kShareMenuZ, kTag)) callBackForClose();
}

void ResultLayer::callBackForClose() {
    if (busy_) return;  // the grading has taken the screen
    if (mainMenu_) mainMenu_->setVisible(true);
    if (nextBtn_) nextBtn_->setVisible(true);
}

void ResultLayer::admobNotification(Object* object) {
    float banner = 0;
    if (!prom_screen::bannerShift(object, &banner)) return;
    if (mainMenu_) mainMenu_->moveDownMenu(banner);
    // The place is worked out afresh from the banner height, so repeated notices do not add up.
    if (nextBtn_) nextBtn_->setPosition(nextButtonPlace(banner));
}

Sprite* ResultLayer::platform(int which) const {
    return which >= 0 && which < kPlatformCount ? platforms_[which] : nullptr;
}

ModelBase* ResultLayer::startedOn(int which) const {
    return which >= 0 && which < kPlatformCount ? started_[which] : nullptr;
}

// Levels count from 1 and the array from 0: medal(2) is medals_[1], the one by the left platform.
// Other levels give null.
Sprite* ResultLayer::medal(int level) const {
    return level >= 1 && level <= kPlatformCount ? medals_[level - 1] : nullptr;
}
