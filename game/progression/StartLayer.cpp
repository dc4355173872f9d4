/*
 * Runs the hub room: a wide scrolling picture with activity entries, a heart panel and an
 * invitation letter. init builds the scene and then, after an opening pan or at once,
 * promLogicHander flies newly earned hearts to the meter and checkLetterShow decides about the
 * letter. Touches and frame updates stay off until that chain ends in touchAndUpdateEnable. After
 * that a touch scrolls the room, opens an entry, or presses the panel or letter, and the exits go
 * through leaveFor. The room position and the menu's first opening outlive the layer in
 * process-wide variables.
 */
#include "progression/StartLayer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "actions/Actions.h"
#include "actions/Progress.h"
#include "activities/MiniGameBase.h"
#include "activities/MiniGameController.h"
#include "app/HomeScene.h"
#include "app/InfoDialog.h"
#include "app/LoadingLayer.h"
#include "audio/KVAudioController.h"
#include "core/Director.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Value.h"
#include "panels/MainMenu.h"
#include "panels/PhotoCapture.h"
#include "panels/ShareMenu.h"
#include "platform/GameUtils.h"
#include "platform/JNICommon.h"
#include "progression/DanceAlert.h"
#include "progression/MiniGameNode.h"
#include "progression/PromLayer.h"
#include "scene/Emitter.h"
#include "scene/GlyphLabel.h"
#include "scene/ProgressSprite.h"
#include "scene/Sprite.h"
#include "services/Notifications.h"

using namespace eng;

namespace {
const char* kTag = "StartLayer";
const char* kLetterFile = "letter.ExportJson";

// Marks a position that was never stored. It must be defined before s_roomPosition, which copies
// it during start-up in order of definition.
const Vec2 kUnset(FLT_MAX, FLT_MAX);
Vec2 s_roomPosition = kUnset;
bool s_menuOpened = false;

// The meter's percentage: 41.7 % of a turn always shows, the hearts fill 37.5 % more.
constexpr float kMeterBase = 41.666668f;
// Multiplies a heart percentage from 0 to 100, so a full meter shows 41.67 + 37.5 = 79.17 % of the
// circle.
constexpr float kMeterSpan = 0.37500003f;
// Drag and glide.
constexpr float kDragDamping = 1.35f;
// A second divisor for the room alone: the fling speed keeps the damped step, while the room moves
// by that step / 1.3.
constexpr float kDragFollow = 1.3f;
constexpr float kFlingDecay = 0.1f;
constexpr float kFlingStep = 0.8f;
// Flying hearts.
constexpr double kHeartFadeStep = 0.5;
constexpr double kHeartDrop = 0.5;
constexpr double kHeartHop = 0.25;
constexpr double kHeartToPanel = 0.5;
constexpr double kHeartFadeOut = 0.5;
// Matches the first heart's arrival: 0.5 fading in, 0.5 dropping, 4 * 0.25 hopping and 0.5 flying
// make 2.5 s. Later hearts arrive 0.5 s apart, which is the bar's time per heart. Changing one of
// these durations means changing the others.
constexpr double kBarDelay = 2.5;
constexpr double kBarPerHeart = 0.5;
const Vec2 kHeartLanding(162, 29);
// The letter.
constexpr float kLetterSmallScale = 0.6f;
constexpr float kLetterPressedScale = 0.5f;
constexpr double kLetterMove = 0.5;

Vec2 visibleCentre() {
    Director& director = Director::instance();
    const Size visible = director.visibleSize();
    return director.visibleOrigin() + Vec2(visible.width / 2, visible.height / 2);
}

// A picture added to `parent`, or nothing (with a log line) when it is missing.
Sprite* addPicture(Node* parent, const std::string& file, Vec2 position, int z) {
    Sprite* s = Sprite::create(file);
    if (!s) {
        log::tagged(log::Level::Warn, kTag, "missing picture %s", file.c_str());
        return nullptr;
    }
    s->setPosition(position);
    parent->addChild(s, z);
    return s;
}

// Looks at the length of a single move, not the distance since the finger came down.
bool hasDragged(Vec2 delta) { return isDragDistance(std::sqrt(double(delta.x) * delta.x + double(delta.y) * delta.y)); }

std::string intText(int value) {
    char text[24];
    std::snprintf(text, sizeof text, "%i", value);
    return text;
}
}  // namespace

// --- process-wide values ------------------------------------------------------------

Vec2 StartLayer::rememberedRoomPosition() { return s_roomPosition; }
// Both coordinates are compared exactly, which works because the marker is only ever copied and
// not calculated with.
bool StartLayer::isRememberedPositionUnset() { return s_roomPosition.x == FLT_MAX && s_roomPosition.y == FLT_MAX; }
void StartLayer::setRememberedRoomPosition(Vec2 position) { s_roomPosition = position; }
void StartLayer::forgetRoomPosition() { s_roomPosition = kUnset; }
bool StartLayer::menuOpenedOnce() { return s_menuOpened; }
void StartLayer::resetProcessState() {
    s_roomPosition = kUnset;
    s_menuOpened = false;
}

// --- building ------------------------------------------------------------------------

StartLayer::StartLayer(MiniGameIdxType idx) : miniGameIdx_(idx) {}

StartLayer::~StartLayer() {
    // The gold label is a child of this layer, so the pointer handed over in initUI has to be
    // taken back before the label goes.
    DataCenterHander::setGoldLabBFV(nullptr);
    // The letter's file is unregistered only if this layer registered it.
    if (letterRegistered_) ArmatureLibrary::removeFile(kLetterFile);
    if (observing_) Notifications::instance().remove(this, JNICommon::kBannerNotification);
}

bool StartLayer::init() {
    if (!Layer::init()) return false;
    KVAudio::sound.playBackgroundMusic("BGM:001");
    letter_ = nullptr;
    backdrop_ = nullptr;
    touching_ = false;
    candidate_ = nullptr;
    fling_ = 0;
    idle_ = 0;
    pressMode_ = kRoomTouch;
    setTouchOptions(kTouchPriority, true);

    // An empty sprite serves as the room's origin. The centre picture sits at (0, 0), so the
    // room's x is also the x of that picture's centre.
    room_ = Sprite::create();
    addChild(room_, kRoomZ);
    Sprite* centrePicture = addPicture(room_, "sl_cbg.jpg", Vec2(0, 0), 0);
    // A missing picture counts as width 0, so the others close up and the bounds below still fit
    // what is shown.
    const float cw = centrePicture ? centrePicture->bounds().size.width : 0;
    float lw = 0, rw = 0;
    if (Sprite* left = Sprite::create("sl_lbg.jpg")) {
        lw = left->bounds().size.width;
        // Places the side picture edge to edge with the centre. With a centre 1000 wide and a side
        // 600 wide, the offset is 500 + 300 = 800.
        left->setPosition(-(cw / 2 + lw / 2), 0);
        room_->addChild(left, 1);
    } else {
        log::tagged(log::Level::Warn, kTag, "missing picture sl_lbg.jpg");
    }
    if (Sprite* right = Sprite::create("sl_rbg.jpg")) {
        rw = right->bounds().size.width;
        right->setPosition(cw / 2 + rw / 2, 0);
        room_->addChild(right, 2);
    } else {
        log::tagged(log::Level::Warn, kTag, "missing picture sl_rbg.jpg");
    }
    const float roomWidth = cw + lw + rw;

    Director& director = Director::instance();
    const float vw = director.visibleSize().width;
    const Vec2 centre = visibleCentre();
    // A room narrower than the screen cannot scroll; it stays centred.
    const float slack = std::max(0.0f, (roomWidth - vw) / 2);
    if (roomWidth < vw) log::tagged(log::Level::Warn, kTag, "the room (%.0f) is narrower than the screen", roomWidth);
    // The range keeps the room's edges from entering the screen when both sides are equally wide.
    // For a room of 2200 on a screen of 960 with centre 480, the slack is 620 and x runs from -140
    // to 1100; at -140 the right edge is at 960.
    leftBound_ = centre.x - slack;
    rightBound_ = centre.x + slack;

    mainMenu_ = MainMenu::createWithShowCamera(true, true);
    if (mainMenu_) {
        mainMenu_->setDelegate(this);
        addChild(mainMenu_, kMenuZ);
        // The flag belongs to the process, so the menu unfolds by itself only on the first visit.
        if (!s_menuOpened) {
            mainMenu_->changeMenuStatus(true);
            s_menuOpened = true;
        }
    } else {
        log::tagged(log::Level::Error, kTag, "the corner menu could not be made");
    }

    initMiniGameEnter();
    // Has to come before promLogicHander, which aims the hearts at the panel and animates the bar
    // made here.
    initUI();

    // Near the right bound, which brings the left part of the room into view. The max keeps it
    // from falling below the left bound in a narrow room.
    restPosition_ = Vec2(std::max(leftBound_, rightBound_ - kInnerMargin), centre.y);
    if (isRememberedPositionUnset()) {
        room_->setPosition(leftBound_, centre.y);
        // The hearts and the letter wait for the pan to finish, and touches wait with them, so
        // nobody can drag the room against the running move.
        room_->run(act::sequence({act::moveTo(kOpeningPan, restPosition_), act::call(this, &StartLayer::promLogicHander)}));
        addOnce(&StartLayer::playSound, 1.0f);
    } else {
        // A returning player finds the room where it was left, so there is no pan and the hearts
        // start at once.
        room_->setPosition(s_roomPosition);
        promLogicHander();
    }

    if (!observing_) {
        Notifications::instance().add(this, JNICommon::kBannerNotification,
                                      [this](Object* object) { admobNotification(object); });
        observing_ = true;
    }
    return true;
}

void StartLayer::initMiniGameEnter() {
    for (MiniGameIdxType i = 0; i < DataCenterHander::kMiniGameCount; ++i) {
        // An entry that cannot be shown cannot be entered; the others still can.
        if (MiniGameNode* node = MiniGameNode::createWithIdx(i)) room_->addChild(node, node->zOrder());
    }
    // The furniture shares the room with the entries and has z-orders 150, 250 and 450, so an
    // entry's own z-order decides whether it stands before or behind each piece.
    addPicture(room_, "sl_jinzi.png", Vec2(264, 0), 150);
    addPicture(room_, "sl_zuozi.png", Vec2(-54, -240), 250);
    addPicture(room_, "sl_taizi.png", Vec2(516, -350), 450);
}

// Sits flush with the right edge and 15 below the top, lowered by the banner. With a 960 x 640
// area at origin 0, a panel of 260 x 200 and a banner of 50, the centre is (830, 475).
Vec2 StartLayer::heartPanelPosition(float bannerHeight) const {
    Director& director = Director::instance();
    const Vec2 origin = director.visibleOrigin();
    const Size visible = director.visibleSize();
    const Size s = heartPanel_ ? heartPanel_->bounds().size : Size();
    return Vec2(origin.x + visible.width - s.width / 2,
                origin.y + visible.height - (s.height / 2 + 15 + bannerHeight));
}

void StartLayer::initUI() {
    heartPanel_ = Sprite::create("comm_infos_bg.png");
    if (!heartPanel_) {
        // Without the panel the gold label and the bar are not made either; later code tests
        // heartPanel_ and heartBar_ for null.
        log::tagged(log::Level::Error, kTag, "missing picture comm_infos_bg.png; no heart panel");
        return;
    }
    heartPanel_->setPosition(heartPanelPosition(0));
    addChild(heartPanel_, kHeartPanelZ);
    const Size panel = heartPanel_->contentSize();

    char head[40];
    std::snprintf(head, sizeof head, "comm_infos_head%d.png", DataCenterHander::getEnterModelIdx());
    addPicture(heartPanel_, head, Vec2(130, 124), 0);

    if (Sprite* gold = Sprite::create("mngb_gold.png")) {
        // The negative half height hangs the gold picture directly below the panel's lower edge.
        gold->setPosition(panel.width / 2, -(gold->contentSize().height / 2));
        heartPanel_->addChild(gold, 2);
        if (GlyphLabel* label = GlyphLabel::create(intText(DataCenterHander::getGoldCoins()), "numbers.fnt")) {
            label->setPosition(90, 16);
            gold->addChild(label, 1);
            // Hands out a plain pointer to the label, which the destructor withdraws.
            DataCenterHander::setGoldLabBFV(label);
        }
    } else {
        log::tagged(log::Level::Warn, kTag, "missing picture mngb_gold.png");
    }

    if (Sprite* bar = Sprite::create("comm_infos_bar.png")) {
        heartBar_ = ProgressSprite::create(bar);
        if (heartBar_) {
            // A radial bar is revealed by angle around the midpoint, which is why
            // convertShowPercentage works in parts of a full turn.
            heartBar_->setKind(ProgressSprite::Kind::Radial);
            heartBar_->setMidpoint(Vec2(0.5f, 0.5f));
            heartBar_->setPercent(convertShowPercentage());
            heartBar_->setPosition(117, 110);
            heartPanel_->addChild(heartBar_, 4);
        }
    } else {
        log::tagged(log::Level::Warn, kTag, "missing picture comm_infos_bar.png; the meter is not shown");
    }
    addPicture(heartPanel_, "comm_infos_top.png", Vec2(89, 87), 6);
}

float StartLayer::convertShowPercentage() {
    return kMeterBase + DataCenterHander::getHeartPercentage() * kMeterSpan;
}

// --- hearts and letter --------------------------------------------------------------

void StartLayer::promLogicHander() {
    const int waiting = DataCenterHander::getPreAddHearts();
    // With no activity behind the visit or no hearts waiting there is nothing to celebrate. The
    // null argument tells checkLetterShow to put a letter straight into the corner.
    if (miniGameIdx_ == -1 || waiting <= 0) {
        checkLetterShow(nullptr);
        return;
    }
    // Read before the hearts are booked on the next line and again after it, since the bar has to
    // run from the old value to the new one.
    const float from = convertShowPercentage();
    DataCenterHander::fluctuationHearts(true);
    const float to = convertShowPercentage();

    const Vec2 centre = visibleCentre();
    // Where the hearts land: a point of the panel, in this layer's space.
    const Vec2 landing = heartPanel_ ? toLocal(heartPanel_->toWorld(kHeartLanding)) : centre;
    for (int i = 1; i <= waiting; ++i) {
        // A missing picture is replaced by an empty sprite, so the sequence with its sounds and
        // timing still runs.
        Sprite* heart = Sprite::create("comm_heart.png");
        if (!heart) {
            log::tagged(log::Level::Warn, kTag, "missing picture comm_heart.png");
            heart = Sprite::create();
        }
        heart->setOpacity(0);
        if (Emitter* sparkle = Emitter::create("btnTipXiao.plist")) {
            const Size s = heart->contentSize();
            sparkle->setPosition(s.width / 2, s.height / 2);
            heart->addChild(sparkle, 1);
        }
        // A random point within 100 sideways and 50 up or down of the centre, so that several
        // hearts do not cover each other.
        const Vec2 start = randomPointInRect(Rect(centre.x - 100, centre.y - 50, 200, 100), Size());
        heart->setPosition(start);
        addChild(heart, kFlyingHeartZ);
        // The sign picks the side a heart bounces to and the size how far it drifts while falling.
        // The shrinking hops add 40 + 30 + 15 + 3 = 88 to that side.
        const float r = rnd::signedUnit();
        const float side = r < 0 ? -1.0f : 1.0f;
        // Fading in takes 0.5 s longer for each further heart, which makes them leave one after
        // another. Heart i reaches the panel at 0.5 * i + 2 s and removes itself after fading out.
        heart->run(act::sequence({
            act::fadeIn(kHeartFadeStep * i),
            act::backIn(act::moveTo(kHeartDrop, Vec2(start.x + 50 * r, centre.y - 200))),
            act::call(this, &StartLayer::heartSound),
            act::jumpBy(kHeartHop, Vec2(40 * side, 0), 40, 1),
            act::jumpBy(kHeartHop, Vec2(30 * side, 0), 30, 1),
            act::jumpBy(kHeartHop, Vec2(15 * side, 0), 15, 1),
            act::jumpBy(kHeartHop, Vec2(3 * side, 0), 3, 1),
            act::moveTo(kHeartToPanel, landing),
            act::fadeOut(kHeartFadeOut),
            act::removeSelf(),
        }));
    }

    if (heartBar_) {
        ProgressSprite* bar = heartBar_;
        // Three hearts land at 2.5, 3 and 3.5 s, and the bar fills from 2.5 to 4 s, when the last
        // one has faded. Only then is the letter considered; the bar passed along is non-null and
        // so asks for the full presentation.
        heartBar_->run(act::sequence({act::delay(kBarDelay), act::percentFromTo(kBarPerHeart * waiting, from, to),
                                      act::call(this, [this, bar] { checkLetterShow(bar); })}));
    } else {
        // Any non-null node asks for the presentation, so the layer itself stands in for the
        // missing bar. There is no wait in this case.
        checkLetterShow(this);
    }
}

Vec2 StartLayer::letterCornerPlace() const {
    Director& director = Director::instance();
    const Vec2 origin = director.visibleOrigin();
    return Vec2(origin.x + director.visibleSize().width - 120, origin.y + 60);
}

// Ends the opening chain. The node serves only as a yes or no: non-null presents the letter in the
// middle of the screen with input still off, null puts it small in the corner with input on at
// once.
void StartLayer::checkLetterShow(Node* node) {
    if (DataCenterHander::getHeartPercentage() <= 99) {
        touchAndUpdateEnable();
        return;
    }
    // Remembered so that the file is registered once and the destructor knows to unregister it.
    if (!letterRegistered_) letterRegistered_ = ArmatureLibrary::addFile(kLetterFile);
    letter_ = letterRegistered_ ? Armature::create("letter") : nullptr;
    if (!letter_) {
        // Without the letter the prom is still reached through the heart panel.
        log::tagged(log::Level::Error, kTag, "the invitation letter cannot be shown");
        touchAndUpdateEnable();
        return;
    }
    letter_->setAnchor(0.5f, 0.5f);
    letter_->motion()->playIndex(0);
    // Fires for the letter's movement events; enableLetter picks out the end of the first loop.
    letter_->motion()->setListener([this](Armature* armature, MovementEvent type, const std::string& movement) {
        enableLetter(armature, type, movement);
    });
    addChild(letter_, kLetterZ);

    Director& director = Director::instance();
    const Size visible = director.visibleSize();
    const Vec2 centre = visibleCentre();
    if (node) {
        letter_->setPosition(centre);
        backdrop_ = Sprite::create("mmb_cameraEffect.png");
        if (backdrop_) {
            const Size s = backdrop_->contentSize();
            // The larger ratio makes the picture cover the screen without distortion. A 480 x 400
            // picture on 960 x 640 takes max(2, 1.6) = 2. The size test avoids dividing by zero.
            if (s.width > 0 && s.height > 0) backdrop_->setScale(std::max(visible.width / s.width, visible.height / s.height));
            backdrop_->setPosition(centre);
            backdrop_->setOpacity(180);
            addChild(backdrop_, kBackdropZ);
        } else {
            log::tagged(log::Level::Warn, kTag, "missing picture mmb_cameraEffect.png");
        }
        // Lets the dark backdrop cover the menu too; touchAndUpdateEnable lifts the menu back.
        if (mainMenu_) mainMenu_->setZOrder(kMenuUnderBackdropZ);
        KVAudio::sound.play("Invitation:001");
        KVAudio::sound.play("Common:021");
        if (Emitter* burst = Emitter::create("letShow.plist")) {
            burst->setPosition(centre);
            burst->removeWhenDone(true);
            addChild(burst, kLetterBurstZ);
        }
    } else {
        letter_->setScale(kLetterSmallScale);
        letter_->setPosition(letterCornerPlace());
        touchAndUpdateEnable();
        createEffect();
    }
}

void StartLayer::enableLetter(Armature* armature, MovementEvent type, const std::string& movement) {
    // Other events and movements are ignored, so the letter finishes its first animation before
    // anything changes.
    if (type != MovementEvent::LoopComplete || movement != "act1" || !armature) return;
    // Removed so that the step below happens once and not after each loop.
    armature->motion()->clearListener();
    armature->motion()->playIndex(1);
    // No backdrop has two causes, told apart by the touches: already active means the letter was
    // put in the corner from the start and needs no move, inactive means it was presented and
    // input still has to be switched on.
    if (!backdrop_) {
        // Presented without its backdrop picture: the presentation still ends the same way.
        if (!isTouchActive()) {
            armature->stopActions();
            armature->run(act::sequence({act::spawn({act::moveTo(kLetterMove, letterCornerPlace()),
                                                     act::scaleTo(kLetterMove, kLetterSmallScale)}),
                                         act::call(this, &StartLayer::createEffect),
                                         act::call(this, &StartLayer::touchAndUpdateEnable)}));
        }
        return;
    }
    armature->stopActions();
    armature->run(act::sequence({act::spawn({act::moveTo(kLetterMove, letterCornerPlace()),
                                             act::scaleTo(kLetterMove, kLetterSmallScale)}),
                                 act::call(this, &StartLayer::createEffect)}));
    // Input returns when the fade is done, as the letter reaches its corner. Removing itself comes
    // last, because nothing after it in the sequence could be relied on.
    backdrop_->run(act::sequence(
        {act::fadeTo(kLetterMove, 0), act::call(this, &StartLayer::touchAndUpdateEnable), act::removeSelf()}));
    // The node deletes itself later, so the pointer is dropped now and not left dangling.
    backdrop_ = nullptr;
}

void StartLayer::createEffect() {
    Emitter* sparkle = Emitter::create("BtnTip.plist");
    if (!sparkle) return;
    sparkle->setPosition(letterCornerPlace());
    addChild(sparkle, kLetterSparkleZ);
}

// The common end of the opening paths: until this runs the room neither scrolls nor reacts to
// touches.
void StartLayer::touchAndUpdateEnable() {
    setTouchActive(true);
    addFrameUpdate();
    if (mainMenu_) mainMenu_->setZOrder(kMenuZ);
}

void StartLayer::heartSound() { KVAudio::sound.play("Common:020"); }
void StartLayer::playSound(float) { KVAudio::sound.play("Main_scene:001"); }

// --- scrolling -------------------------------------------------------------------------

void StartLayer::adjustPosition(float dx, bool dragging) {
    if (!room_) return;
    // A finger may pull the room out to the full bounds, while gliding stays kInnerMargin inside
    // them. The difference is what springs back on release.
    float low = dragging ? leftBound_ : leftBound_ + kInnerMargin;
    float high = dragging ? rightBound_ : rightBound_ - kInnerMargin;
    // A room too narrow for the inner range keeps to its middle.
    if (low > high) low = high = (leftBound_ + rightBound_) / 2;
    // Clamping makes the room stop at the limit however large dx is; y is not touched.
    room_->setPosition(std::clamp(room_->x() + dx, low, high), room_->y());
}

// Does more than ask: if the room lies in the outer margin it starts the move back and returns
// true, so that the caller can cancel the glide.
bool StartLayer::isNeedAdjustValidPositionOutRange() {
    if (!room_) return false;
    const float x = room_->x();
    float target;
    if (x < leftBound_ + kInnerMargin)
        target = leftBound_ + kInnerMargin;
    else if (x > rightBound_ - kInnerMargin)
        target = rightBound_ - kInnerMargin;
    else
        return false;
    // In a narrow room the inner limits cross, and the middle is used just as in adjustPosition.
    if (leftBound_ + kInnerMargin > rightBound_ - kInnerMargin) target = (leftBound_ + rightBound_) / 2;
    // Ends an earlier spring, so that two moves do not pull at the room together.
    room_->stopActions();
    room_->run(act::moveTo(kSpringBack, Vec2(target, room_->y())));
    return true;
}

void StartLayer::update(float dt) {
    // While the finger is down only its resting time is counted; the moves themselves shift the
    // room.
    if (touching_) {
        idle_ += dt;
        return;
    }
    if (std::fabs(fling_) > kMinFlingSpeed) {
        // Loses a tenth per frame, whatever dt is. A fling of 20 becomes 18 and shifts the room by
        // 14.4, then 16.2 and 12.96, until it drops to the minimum speed.
        fling_ -= fling_ * kFlingDecay;
        adjustPosition(fling_ * kFlingStep, false);
    }
}

// --- touches -----------------------------------------------------------------------------

bool StartLayer::onTouchDown(Touch* touch) {
    if (leaving_) return false;
    if (mainMenu_) mainMenu_->changeMenuStatus(false);
    pressMode_ = kRoomTouch;
    const Vec2 p = toLocal(touch->location());
    // The panel is tested first, then the letter, then the room, since the first two lie over it.
    // A press on either leaves touching_ false, so it cannot scroll the room.
    if (heartPanel_ && heartPanel_->bounds().contains(p)) {
        pressMode_ = kPanelPressed;
        heartPanel_->stopActions();
        heartPanel_->run(act::scaleTo(0.1, 0.9f));
        return true;
    }
    if (letter_ && letter_->boundingBox().contains(p)) {
        pressMode_ = kLetterPressed;
        letter_->stopActions();
        letter_->run(act::scaleTo(0.1, kLetterPressedScale));
        return true;
    }
    touching_ = true;
    // Touching the room stops a running glide at once.
    fling_ = 0;
    idle_ = 0;
    candidate_ = nullptr;
    if (room_) {
        // Entries are children of the room, so the touch is converted to the room's space and the
        // scroll position drops out of the comparison.
        const Vec2 q = room_->toLocal(touch->location());
        float best = FLT_MAX;
        for (Node* child : room_->children()) {
            auto* node = dynamic_cast<MiniGameNode*>(child);
            if (!node || !node->boundingBox().contains(q)) continue;
            // Where the boxes of several entries overlap, the one with the nearest centre wins.
            const float d = node->position().distance(q);
            if (d < best) {
                best = d;
                candidate_ = node;
            }
        }
    }
    return true;
}

void StartLayer::onTouchMove(Touch* touch) {
    const Vec2 d = touch->delta();
    if (pressMode_ == kLetterPressed || pressMode_ == kPanelPressed) {
        // A press that turns into a drag is called off for good; onTouchUp then only restores the
        // sizes.
        if (hasDragged(d)) pressMode_ = kPressCancelled;
        return;
    }
    if (pressMode_ != kRoomTouch || !touching_) return;
    if (d.x == 0 && d.y == 0) return;
    const float ax = std::fabs(d.x), ay = std::fabs(d.y);
    // Counts as sideways when the horizontal part is more than half the vertical one: (6, 10)
    // gives 0.6 and scrolls, (4, 10) gives 0.4 and does not. With no vertical part the width
    // itself is compared, which avoids dividing by zero.
    const bool horizontal = (ay == 0 ? ax : ax / ay) > 0.5f;
    if (horizontal) {
        // A move of 27 gives a step of 20, and the room follows by 20 / 1.3, about 15.4.
        const float step = d.x / kDragDamping;
        adjustPosition(step / kDragFollow, true);
        // A finger that rested too long has lost its speed. Otherwise the fastest step so far is
        // kept, so slowing down just before lifting still gives a glide.
        if (idle_ > kIdleLimit)
            fling_ = 0;
        else if (std::fabs(step) > std::fabs(fling_))
            fling_ = step;
    } else {
        fling_ = 0;
    }
    idle_ = 0;
    // After a real drag, lifting the finger must not open the entry it started on.
    if (candidate_ && hasDragged(d)) candidate_ = nullptr;
}

void StartLayer::releasePress() {
    if (heartPanel_) {
        // Stops the shrinking first, since two scale actions at once would fight. The panel and
        // the letter are both reset, whichever was pressed.
        heartPanel_->stopActions();
        heartPanel_->run(act::scaleTo(0.1, 1.0f));
    }
    if (letter_) {
        letter_->stopActions();
        letter_->run(act::scaleTo(0.1, kLetterSmallScale));
    }
}

void StartLayer::onTouchUp(Touch*) {
    if (pressMode_ != kRoomTouch) {
        // A cancelled press matches neither branch below, so nothing opens.
        const int mode = pressMode_;
        releasePress();
        if (mode == kPanelPressed) {
            if (DanceAlert* alert = DanceAlert::create()) {
                alert->setDelegate(this);
                addChild(alert, kDanceAlertZ);
            }
        } else if (mode == kLetterPressed) {
            gotoProm();
        }
        return;
    }
    if (!touching_) return;
    const bool springs = isNeedAdjustValidPositionOutRange();
    // While the room springs back the glide must be off, or update would keep moving it against
    // the spring.
    if (springs || idle_ > kIdleLimit) fling_ = 0;
    // The touch state is cleared before entering, because enterMiniGame may start leaving this
    // layer.
    MiniGameNode* candidate = candidate_;
    candidate_ = nullptr;
    touching_ = false;
    if (candidate) enterMiniGame(candidate);
}

void StartLayer::onTouchCancel(Touch* touch) { onTouchUp(touch); }

MiniGameNode* StartLayer::entry(MiniGameIdxType idx) const {
    if (!room_) return nullptr;
    for (Node* child : room_->children()) {
        auto* node = dynamic_cast<MiniGameNode*>(child);
        if (node && node->getCurMiniGameIdx() == idx) return node;
    }
    return nullptr;
}

// --- leaving -------------------------------------------------------------------------------

bool StartLayer::leaveFor(Layer* next, bool showBanner) {
    // The exits to an activity, the prom and the home screen share this call. A false result makes
    // them stop before their advert and, where they have one, the button sound.
    return LoadingLayer::leave(this, next, showBanner, leaving_, kTag, "the hub");
}

void StartLayer::enterMiniGame(MiniGameNode* node) {
    if (!node || leaving_) return;
    node->run(act::sequence({act::scaleTo(0.1, 1.05f), act::scaleTo(0.1, 1.0f)}));
    if (room_) {
        if (Emitter* burst = Emitter::create("entryMiniGame.plist")) {
            burst->setPosition(node->position());
            burst->removeWhenDone(true);
            room_->addChild(burst, kEntryBurstZ);
        }
        // Stored before leaving, so that the next hub layer opens at the same spot without the
        // pan.
        s_roomPosition = room_->position();
    }
    MiniGameBase* next = MiniGameController::miniGameLayer(node->getCurMiniGameIdx());
    // Without a layer for this activity the hub simply stays.
    if (!next) return;
    if (!leaveFor(next, true)) return;
    JNICommon::showInterstitial(1);
    KVAudio::sound.play("Common:button02");
}

void StartLayer::gotoMiniGame() {
    // The remainder keeps the number between 0 and kMiniGameCount - 1, the range initMiniGameEnter
    // uses for the entries.
    const MiniGameIdxType idx = static_cast<MiniGameIdxType>(rnd::strong32() % DataCenterHander::kMiniGameCount);
    MiniGameNode* node = MiniGameNode::createWithIdx(idx);
    if (!node) {
        // Without its armature the entry of the room stands in.
        node = entry(idx);
        if (!node) return;
    }
    enterMiniGame(node);
}

void StartLayer::gotoProm() {
    if (leaving_) return;
    // Comes after the leaving_ test, so a second tap does not touch the hearts again. A false
    // answer keeps the player in the hub.
    if (!DataCenterHander::fluctuationHearts(false)) return;
    if (room_) s_roomPosition = room_->position();
    if (!leaveFor(new PromLayer(), true)) return;
    KVAudio::sound.play("Common:button02");
    JNICommon::showInterstitial(1);
}

void StartLayer::gotoDance() { gotoProm(); }

void StartLayer::callBackForHome() {
    if (leaving_) return;
    // Coming back from the home screen then starts with the opening pan again, unlike a return
    // from an activity or the prom.
    forgetRoomPosition();
    if (!leaveFor(new HomeScene(), false)) return;
    JNICommon::showInterstitial(1);
}

void StartLayer::onBackKey() {
    for (Node* child : children()) {
        // An open alert or share menu keeps the back key from leaving the hub underneath it.
        if (dynamic_cast<DanceAlert*>(child) || dynamic_cast<ShareMenu*>(child)) return;
    }
    if (mainMenu_) {
        // The info dialog hangs on the corner menu and not on this layer, so it needs its own
        // search.
        for (Node* child : mainMenu_->children())
            if (dynamic_cast<InfoDialog*>(child)) return;
    }
    if (leaving_) return;
    callBackForHome();
    KVAudio::sound.play("Common:button02");
}

// --- camera and banner -------------------------------------------------------------------

void StartLayer::callBackForCamera() {
    if (mainMenu_) mainMenu_->setVisible(false);
    if (heartPanel_) heartPanel_->setVisible(false);
    // Only the room is passed on, so the letter and the hearts, which are children of the layer,
    // are not part of the picture.
    Sprite* photo = room_ ? capturePhoto({{room_}}) : nullptr;
    ShareMenu* share = photo ? ShareMenu::create(photo) : nullptr;
    if (!share) {
        log::tagged(log::Level::Error, kTag, "the photo could not be taken");
        // No share menu means no closing call later, so the hidden controls are restored right
        // here.
        callBackForClose();
        return;
    }
    share->setDelegate(this);
    share->setShowBannerOnClose(true);
    addChild(share, kShareMenuZ);
}

void StartLayer::callBackForClose() {
    if (mainMenu_) mainMenu_->setVisible(true);
    if (heartPanel_) heartPanel_->setVisible(true);
}

void StartLayer::admobNotification(Object* object) {
    float banner = 0;
    if (!JNICommon::bannerOffsetFor(object, banner)) return;
    if (mainMenu_) mainMenu_->moveDownMenu(banner);
    // Worked out from the banner height alone, so repeated notices do not push the panel further
    // down.
    if (heartPanel_) heartPanel_->setPosition(heartPanelPosition(banner));
}
