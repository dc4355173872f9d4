/*
 * Builds the whole score card in init and then waits for one of two buttons. Confirm pays at once
 * and starts one long action sequence on the coin, whose callbacks refresh the balance and finally
 * call overHand; go back tries its hand-over straight away. Both routes meet in handOver, which
 * passes the parent screen, not this layer, to the loading curtain and notes in leaving_ whether
 * it was accepted. Each button sets both busy flags before doing its work, and a refused go back
 * clears them again. Score, fans and reward all rest on total_, read once in init.
 */
#include "progression/GradeLayer.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "actions/Actions.h"
#include "actions/Progress.h"
#include "app/LoadingLayer.h"
#include "audio/KVAudioController.h"
#include "core/Director.h"
#include "core/Log.h"
#include "core/Random.h"
#include "panels/DialogScale.h"
#include "panels/EffectMenuItemSprite.h"
#include "platform/GameUtils.h"
#include "platform/JNICommon.h"
#include "progression/PromLayer.h"
#include "progression/StartLayer.h"
#include "render/TextureCache.h"
#include "scene/Emitter.h"
#include "scene/GlyphLabel.h"
#include "scene/Menu.h"
#include "scene/ProgressSprite.h"
#include "scene/Sprite.h"
#include "scene/TextLabel.h"
#include "state/ConfigLanguageSetting.h"

using namespace eng;

namespace {
const char* kTag = "GradeLayer";

// Z-orders in the layer.
constexpr int kPanelZ = 0;
constexpr int kGoldBadgeZ = 10;
constexpr int kCoinZ = 444;
constexpr int kCoinShowerZ = 555;
// Z-orders on the card.
constexpr int kCardItemZ = 1;
constexpr int kGlowZ = -1;
constexpr int kStarZ[GradeLayer::kMaxStars] = {8, 9, 10};
// When each star starts its spin.
constexpr double kStarWait[GradeLayer::kMaxStars] = {0.5, 1.0, 1.5};

// The number labels on the card: the font size scaled from a 640-high design.
constexpr float kNumberFontSize = 13;
constexpr float kNumberFontBaseHeight = 640;
const Vec2 kTotalLabelPosition(231, 87);
const Vec2 kFansLabelPosition(511, 87);

// Captions and title: plain and Chinese pictures sit at slightly different places.
struct Placement {
    Vec2 plain;
    Vec2 chinese;
};
const Placement kTotalCaption{Vec2(142, 86), Vec2(146, 86)};
const Placement kFansCaption{Vec2(425, 86), Vec2(428, 86)};
// Titles for 2 and 3 stars; the 1-star plain title is centred on the card.
const Placement kTitle2{Vec2(347, 458), Vec2(352, 457)};
const Placement kTitle3{Vec2(348, 453), Vec2(346, 455)};
const Vec2 kTitle1Chinese(356, 458);
constexpr float kTitle1PlainY = 456;

// The gold badge at the top of the screen and its balance.
constexpr float kGoldBadgeTopGap = 15;
const Vec2 kGoldLabelPosition(90, 16);

// The buttons under the card, from its horizontal middle.
constexpr float kGobackOffsetX = -127;
constexpr float kConfirmOffsetX = 122;
constexpr float kButtonY = 6;

// The reward animation.
constexpr float kCoinScale = 0.6f;
constexpr float kRewardLabelScale = 2.5f;
constexpr float kRewardLabelGap = 5;
constexpr float kCoinTopGap = 20;
// Counted from the confirm press: the coin fades in from 1.5 to 2.0 s, moves until 3.5 and has
// faded out at 4.0, when the balance changes; the hand-over follows at 5.0. That sum has to stay
// equal to kRewardAnimationTime in the header.
constexpr double kRewardWait = 1.5;
constexpr double kRewardFade = 0.5;
constexpr double kRewardHold = 1.5;
constexpr double kCoinMove = 1.5;
constexpr double kCoinRest = 1.0;

// fmt must hold exactly one int conversion. The 32 bytes are enough for the formats used here with
// any int: the longest, grade_txt_%d_cn.png, needs 28 characters for -2147483648, plus the
// terminator. A longer text would be cut off, not written past the end.
std::string formatInt(const char* fmt, int n) {
    char text[32];
    std::snprintf(text, sizeof text, fmt, n);
    return text;
}

Vec2 visibleCentre() {
    Director& d = Director::instance();
    return d.visibleOrigin() + Vec2(d.visibleSize().width / 2, d.visibleSize().height / 2);
}

Vec2 visibleTopMiddle() {
    Director& d = Director::instance();
    return d.visibleOrigin() + Vec2(d.visibleSize().width / 2, d.visibleSize().height);
}
}  // namespace

const Vec2 GradeLayer::kProgressPositions[DataCenterHander::kMiniGameCount] = {
    Vec2(408.5f, 282.5f),  // spa
    Vec2(188, 144),        // face care
    Vec2(141, 270.5f),     // hairdo
    Vec2(276.5f, 282.5f),  // makeup
    Vec2(334.5f, 147.7f),  // dress-up
    Vec2(482.5f, 144),     // nails
    Vec2(541.5f, 270.5f),  // wing design
};

const Vec2 GradeLayer::kStarPositions[kMaxStars] = {Vec2(241, 514), Vec2(347, 539), Vec2(453, 514)};

GradeLayer* GradeLayer::create(int stars) { return createObject<GradeLayer>(stars); }

GradeLayer::GradeLayer() = default;

GradeLayer::~GradeLayer() {
    // While the flag is set the data centre still points at the label, which dies with this layer,
    // so the pointer is cleared first.
    if (goldLabelRegistered_) DataCenterHander::setGoldLabBFV(nullptr);
    // Its pictures are still referenced while it is destroyed; drop them after the frame.
    TextureCache::instance().dropUnusedLater();
}

bool GradeLayer::init(int stars) {
    if (!ColorLayer::init(Color4B(0, 0, 0, 180))) return false;
    // The count becomes part of picture names and picks the title, so it is settled before
    // anything is built: 0 is shown as 1 star and 5 as 3.
    if (stars < kMinStars || stars > kMaxStars) {
        log::tagged(log::Level::Warn, kTag, "star count %d out of range; shown as %d", stars,
                    std::clamp(stars, kMinStars, kMaxStars));
        stars = std::clamp(stars, kMinStars, kMaxStars);
    }
    stars_ = stars;
    gobackBusy_ = false;
    confirmBusy_ = false;

    KVAudio::sound.play("Common:popup");
    setTouchOptions(kTouchPriority, true);
    setTouchActive(true);
    JNICommon::hideBanner();

    Director& director = Director::instance();
    const bool chinese = ConfigLanguageSetting::isDeviceChinese();

    // The gold balance at the top of the screen.
    goldBadge_ = pictureOrEmpty(kTag, "mngb_gold.png");
    const float badgeHeight = goldBadge_->contentSize().height;
    goldBadge_->setPosition(visibleTopMiddle().x,
                            director.visibleOrigin().y + director.visibleSize().height - kGoldBadgeTopGap -
                                badgeHeight / 2);
    addChild(goldBadge_, kGoldBadgeZ);
    goldLabel_ = GlyphLabel::create(formatInt("%i", DataCenterHander::getGoldCoins()), "numbers.fnt");
    if (goldLabel_) {
        goldLabel_->setPosition(kGoldLabelPosition);
        goldBadge_->addChild(goldLabel_, 1);
        DataCenterHander::setGoldLabBFV(goldLabel_);
        goldLabelRegistered_ = true;
    } else {
        log::tagged(log::Level::Warn, kTag, "numbers.fnt cannot be used; the gold balance is not shown");
    }

    // The score card.
    panel_ = pictureOrEmpty(kTag, "grade_bg.png");
    panel_->setPosition(visibleCentre() + Vec2(0, 60));
    addChild(panel_, kPanelZ);
    const Size card = panel_->contentSize();

    Menu* menu = Menu::create();
    menu->setPosition(0, 0);
    menu->setPriority(kTouchPriority);
    panel_->addChild(menu, kCardItemZ);
    gobackBtn_ = EffectMenuItemSprite::create(pictureOrEmpty(kTag, "grade_goback_btn.png"), this,
                                              &GradeLayer::callBackForGobackBtn, true, kButtonInterval, false);
    if (gobackBtn_) {
        gobackBtn_->setPosition(card.width / 2 + kGobackOffsetX, kButtonY);
        menu->addChild(gobackBtn_);
    }
    confirmBtn_ = EffectMenuItemSprite::create(pictureOrEmpty(kTag, "grade_confirm_btn.png"), this,
                                               &GradeLayer::callBackForConfirmBtn, true, kButtonInterval, false);
    if (confirmBtn_) {
        confirmBtn_->setPosition(card.width / 2 + kConfirmOffsetX, kButtonY);
        menu->addChild(confirmBtn_);
    }

    addStarSprite(stars_);

    // Title and captions.
    const std::string titleFile = formatInt(chinese ? "grade_txt_%d_cn.png" : "grade_txt_%d.png", stars_ - 1);
    title_ = pictureOrEmpty(kTag, titleFile);
    Vec2 titlePlace;
    switch (stars_) {
        case 1: titlePlace = chinese ? kTitle1Chinese : Vec2(card.width / 2, kTitle1PlainY); break;
        case 2: titlePlace = chinese ? kTitle2.chinese : kTitle2.plain; break;
        default: titlePlace = chinese ? kTitle3.chinese : kTitle3.plain; break;
    }
    title_->setPosition(titlePlace);
    panel_->addChild(title_, kCardItemZ);

    const auto localised = [chinese](const char* plain) {
        return chinese ? ConfigLanguageSetting::chineseFileName(plain) : std::string(plain);
    };
    totalCaption_ = pictureOrEmpty(kTag, localised("grade_total_score.png"));
    totalCaption_->setPosition(chinese ? kTotalCaption.chinese : kTotalCaption.plain);
    panel_->addChild(totalCaption_, kCardItemZ);
    fansCaption_ = pictureOrEmpty(kTag, localised("grade_fans.png"));
    fansCaption_->setPosition(chinese ? kFansCaption.chinese : kFansCaption.plain);
    panel_->addChild(fansCaption_, kCardItemZ);

    for (MiniGameIdxType i = 0; i < DataCenterHander::kMiniGameCount; ++i) addProSprite(i);

    // Total score and the fans it earned (shown only, never stored).
    total_ = DataCenterHander::getTotalScore();
    // A new random factor is drawn each time the card opens, so one total can show different fan
    // counts. If unit48 gives 0.25, a total of 400 becomes 400 * 0.75 = 300; the cast drops any
    // fraction.
    fans_ = static_cast<int>(static_cast<double>(total_) * (0.5 + rnd::unit48()));
    // Keeps the numbers in proportion to the design: a design height of 960 gives 13 * 1.5 = 19.5.
    const float fontSize = kNumberFontSize * (director.designSize().height / kNumberFontBaseHeight);
    totalLabel_ = TextLabel::create(formatInt("%d", total_), "ec.ttf", fontSize);
    if (totalLabel_) {
        totalLabel_->setPosition(kTotalLabelPosition);
        panel_->addChild(totalLabel_, kCardItemZ);
    }
    fansLabel_ = TextLabel::create(formatInt("%d", fans_), "ec.ttf", fontSize);
    if (fansLabel_) {
        fansLabel_->setPosition(kFansLabelPosition);
        panel_->addChild(fansLabel_, kCardItemZ);
    }

    dialog::scaleOpen(this);
    return true;
}

void GradeLayer::addStarSprite(int stars) {
    if (!panel_) return;
    const Size card = panel_->contentSize();
    if (Emitter* glow = Emitter::create("sgw.plist")) {
        glow->removeWhenDone(true);
        glow->setPosition(card.width / 2, card.height / 2);
        panel_->addChild(glow, kGlowZ);
    }
    // The method can be called on its own, so the count is limited here too; zero or less adds no
    // star. Calling it with 1 and later with 3 adds just the stars with index 1 and 2.
    const int shown = std::clamp(stars, 0, kMaxStars);
    for (int i = 0; i < shown; ++i) {
        if (starSprites_[i]) continue;  // already on the card
        Sprite* star = pictureOrEmpty(kTag, formatInt("grade_star_%d.png", i));
        star->setPosition(kStarPositions[i]);
        star->setScale(0);
        panel_->addChild(star, kStarZ[i]);
        // A star lands as the next one starts: index 0 waits 0.5 s and makes three turns (1080
        // degrees) while growing until 1.0 s, index 1 lands at 1.5 and index 2 at 2.0. The sound
        // comes on each landing.
        star->run(act::sequence({act::delay(kStarWait[i]),
                                 act::spawn({act::rotateTo(kStarSpinTime, kStarSpinDegrees),
                                             act::scaleTo(kStarSpinTime, 1.0f)}),
                                 act::call(this, &GradeLayer::starSound)}));
        starSprites_[i] = star;
    }
}

void GradeLayer::addProSprite(MiniGameIdxType activity) {
    // The index is checked before it reaches bars_ and kProgressPositions, which hold one entry
    // per activity.
    if (!panel_ || activity < 0 || activity >= DataCenterHander::kMiniGameCount) {
        log::tagged(log::Level::Warn, kTag, "no bar for activity %d", activity);
        return;
    }
    if (bars_[activity]) return;
    Sprite* fill = Sprite::create("grade_progress.png");
    ProgressSprite* bar = fill ? ProgressSprite::create(fill) : nullptr;
    // Without the picture bars_ keeps null for this activity, which progressBar passes on to its
    // callers; the card is still completed.
    if (!bar) {
        log::tagged(log::Level::Warn, kTag, "missing picture grade_progress.png; no bar for activity %d", activity);
        return;
    }
    bar->setKind(ProgressSprite::Kind::Bar);
    // A midpoint at the left end and a change rate in x alone make the fill grow from left to
    // right at full height.
    bar->setMidpoint(Vec2(0, 0));
    bar->setBarRate(Vec2(1, 0));
    bar->setPercent(0);
    bar->setPosition(kProgressPositions[activity]);
    panel_->addChild(bar, kCardItemZ, kProgressTag);
    const int max = DataCenterHander::getMaxScore(activity);
    // The casts keep the division from being done in integers: 45 of 60 gives 0.75 * 100 = 75,
    // where int division would give 0. An activity with no maximum keeps an empty bar instead of
    // dividing by zero.
    const float percent =
        max > 0 ? static_cast<float>(DataCenterHander::getScore(activity)) / static_cast<float>(max) * 100.0f : 0.0f;
    bar->run(act::percentTo(kProgressTime, percent));
    bars_[activity] = bar;
}

void GradeLayer::starSound() { KVAudio::sound.play("star:001"); }

void GradeLayer::updateGoldLable() {
    // The label was taken off the data centre while the coin flew; it now shows
    // the balance once and stays unregistered.
    if (!goldLabel_) return;
    DataCenterHander::setGoldLabBFV(goldLabel_);
    DataCenterHander::updateGoldLabBFV();
    goldLabelRegistered_ = false;
}

void GradeLayer::callBackForConfirmBtn(MenuItem*) {
    if (confirmBusy_) return;
    // The reward animation ends in the hand-over to the hub: go back is over too.
    confirmBusy_ = true;
    gobackBusy_ = true;
    KVAudio::sound.play("Common:023");

    // The balance at the top changes when the coin arrives there, not now.
    if (goldLabelRegistered_) {
        DataCenterHander::setGoldLabBFV(nullptr);
        goldLabelRegistered_ = false;
    }
    // A total of 1250 pays 12 coins. One below 100 pays 0, and the animation then still runs and
    // shows X0.
    const int pay = reward();
    if (!DataCenterHander::fluctuationGoldCoins(pay))
        log::tagged(log::Level::Warn, kTag, "reward of %d gold coins could not be paid", pay);
    // Clearing the princess's saved scores does not touch the amount paid or the numbers on the
    // card, because total_ was copied in init.
    DataCenterHander::deleteCurrentEnterModelInfo();

    if (Emitter* shower = Emitter::create("cionDown.plist")) {
        shower->removeWhenDone(true);
        shower->setPosition(visibleTopMiddle());
        addChild(shower, kCoinShowerZ);
    }

    coin_ = pictureOrEmpty(kTag, "cionDown.png");
    coin_->setPosition(panel_ ? panel_->position() : visibleCentre());
    addChild(coin_, kCoinZ);
    const Size coinSize = coin_->contentSize();
    GlyphLabel* amount = GlyphLabel::create(formatInt("X%d", pay), "numbers.fnt");
    if (amount) {
        amount->setAnchor(0, 0.5f);
        amount->setPosition(coinSize.width + kRewardLabelGap, coinSize.height * 0.25f);
        // The label is a child of the coin and is scaled with it: 2.5 * 0.6 gives 1.5 on the
        // screen.
        amount->setScale(kRewardLabelScale);
        amount->setOpacity(0);
        coin_->addChild(amount, 1);
        amount->run(act::sequence({act::delay(kRewardWait), act::fadeIn(kRewardFade), act::delay(kRewardHold),
                                   act::fadeOut(kRewardFade)}));
    } else {
        log::tagged(log::Level::Warn, kTag, "numbers.fnt cannot be used; the reward amount is not shown");
    }
    coin_->setScale(kCoinScale);
    coin_->setOpacity(0);
    const Vec2 top = visibleTopMiddle();
    // A coin 100 high stops 100 * 0.6 + 20 = 80 below the top of the visible area. The scale is
    // multiplied in because coinSize was read before the coin was scaled.
    const Vec2 arrival(top.x, top.y - (coinSize.height * kCoinScale + kCoinTopGap));
    // The balance changes once the coin has faded at the top, and the new number then stays on the
    // screen for kCoinRest before overHand leaves.
    coin_->run(act::sequence({act::delay(kRewardWait), act::fadeIn(kRewardFade),
                              act::backOut(act::moveTo(kCoinMove, arrival)), act::fadeOut(kRewardFade),
                              act::call(this, &GradeLayer::updateGoldLable), act::delay(kCoinRest),
                              act::call(this, &GradeLayer::overHand)}));
}

void GradeLayer::overHand() {
    if (leaving_) return;
    JNICommon::showInterstitial(0);
    // Constructed only: the loading curtain initialises the hub behind itself.
    if (!handOver(new StartLayer(-1)))
        log::tagged(log::Level::Error, kTag, "the way to the hub was refused; the grading closes over the results");
    // The grading closes on refusal too: confirm has set both busy flags and nothing clears them
    // on this route, so its buttons would no longer answer.
    hidden();
}

void GradeLayer::callBackForGobackBtn(MenuItem*) {
    if (gobackBusy_) return;
    // The prom ball is on its way: confirm cannot start a second hand-over.
    gobackBusy_ = true;
    confirmBusy_ = true;
    if (!handOver(new PromLayer())) {
        // Nothing has changed: the player may choose again.
        log::tagged(log::Level::Warn, kTag, "the way back to the prom was refused; the grading stays");
        gobackBusy_ = false;
        confirmBusy_ = false;
        return;
    }
    JNICommon::showInterstitial(0);
    hidden();
}

bool GradeLayer::handOver(Layer* next) {
    // next must not be null and comes with the reference from its construction. Every way out
    // settles that reference once: the refusals here release it, and after them the loading layer
    // has it.
    if (leaving_) {
        log::tagged(log::Level::Warn, kTag, "a hand-over has already started from the grading");
        next->release();
        return false;
    }
    // The screen to replace is the parent, with this layer on it. The cast gives null when there
    // is no parent or it is not a Layer, and then no loading layer is made.
    auto* current = dynamic_cast<Layer*>(parent());
    LoadingLayer* loading = current ? LoadingLayer::create() : nullptr;
    if (!loading) {
        log::tagged(log::Level::Error, kTag,
                    current ? "loading layer could not be created" : "the grading has no screen under it to hand over");
        next->release();
        return false;
    }
    // The loading layer takes over the reference of `next`, also when it refuses.
    leaving_ = loading->setCurrentAndNextLayer(current, next, true);
    return leaving_;
}

void GradeLayer::hidden() {
    // There is no guard against a second call here: in this class the busy flags and leaving_ let
    // a single route get this far, and once.
    dialog::scaleClose(this);
    KVAudio::sound.play("Common:close");
}

ProgressSprite* GradeLayer::progressBar(MiniGameIdxType activity) const {
    if (activity < 0 || activity >= DataCenterHander::kMiniGameCount) return nullptr;
    return bars_[activity];
}

Sprite* GradeLayer::star(int index) const {
    if (index < 0 || index >= kMaxStars) return nullptr;
    return starSprites_[index];
}
