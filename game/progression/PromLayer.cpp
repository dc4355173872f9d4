/*
 * Runs the ballroom screen, where the player dresses the scene around the princess and then moves
 * on to the contest. Each option button toggles a strip of choices, and a tap on a choice changes
 * the ballroom picture or its children and then redraws that strip's icons. The scene itself holds
 * the state: a button's user object is its open strip, the ballroom's user object is the
 * background index, and tags find the prince and the running effects. Princess, prince and effects
 * are children of the ballroom, so screen points go through inRoom before they are used there.
 */
#include "progression/PromLayer.h"

#include "progression/PromScreen.h"

#include <cstdio>
#include <string>

#include "actions/Actions.h"
#include "app/LoadingLayer.h"
#include "audio/KVAudioController.h"
#include "core/Director.h"
#include "core/Log.h"
#include "core/Value.h"
#include "input/Touch.h"
#include "panels/EffectMenuItemSprite.h"
#include "panels/MainMenu.h"
#include "panels/PhotoCapture.h"
#include "panels/ShareMenu.h"
#include "platform/GameUtils.h"
#include "platform/JNICommon.h"
#include "progression/MarkLayer.h"
#include "progression/PromModel.h"
#include "render/Texture.h"
#include "render/TextureCache.h"
#include "scene/Emitter.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"
#include "services/Notifications.h"

using namespace eng;

namespace {
const char* kTag = "PromLayer";

// One row per option button: its pictures and the look of its strip.
struct OptionRow {
    const char* button;
    const char* strip;
    // Icon files are numbered from 0 to choices - 1, and that number is also the index each choice
    // item carries.
    int choices;
    const char* icon;
    const char* selectedIcon;
    float spacing;
};
// The rows are looked up by option number, so their order must match kEffects, kPrince and
// kBackground, and the count must match kOptionCount.
const OptionRow kOptions[PromLayer::kOptionCount] = {
    {"pl_effectBtn.png", "pl_optE_bg.png", PromLayer::kEffectCount, "pl_effect_icn%d.png", "pl_effect_selicn%d.png", 78},
    {"pl_princeBtn.png", "pl_optP_bg.png", PromLayer::kPrinceCount, "pl_prince_icn%d.png", "pl_prince_selicn%d.png", 78},
    {"pl_bgBtn.png", "pl_optB_bg.png", PromLayer::kBackgroundCount, "pl_bg_icn%d.png", "pl_bg_selicn%d.png", 79},
};
// The first choice's place in a strip and the choices' height.
constexpr float kChoiceStartX = 94;
constexpr float kChoiceY = 39;
// The option buttons: the lowest one this far from the bottom-right corner,
// the others stacked above with this gap.
constexpr float kButtonCornerGap = 30;
constexpr float kButtonGap = 15;
constexpr float kNextButtonGap = 15;
constexpr int kNextSparkleZ = 100;
constexpr float kRandSoundFirst = 5;
constexpr float kRandSoundEvery = 20;

// The pattern must hold exactly one %d: "pl_prince_selicn%d.png" with 2 gives
// "pl_prince_selicn2.png". Names of 64 characters or more would be cut off by the buffer.
std::string fileFor(const char* pattern, int i) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, i);
    return name;
}

Vec2 visibleCentre() {
    Director& d = Director::instance();
    return d.visibleOrigin() + Vec2(d.visibleSize().width / 2, d.visibleSize().height / 2);
}

// Keeps memory low while large ballroom pictures and effects are swapped.
void dropUnusedTextures() { TextureCache::instance().dropUnused(); }

// A null object, or one that is not an integer value, gives the fallback. This lets an unset user
// object stand for "nothing chosen".
int intOf(Object* object, int fallback) {
    auto* v = dynamic_cast<Value*>(object);
    if (!v || v->kind() != Value::Kind::Integer) return fallback;
    return v->asInt();
}
}  // namespace

PromLayer::PromLayer() = default;

PromLayer::~PromLayer() {
    // The registered callback captures this layer, so it must be gone before the layer is.
    // observing_ is false when init stopped early and nothing was registered.
    if (observing_) Notifications::instance().remove(this, JNICommon::kBannerNotification);
}

bool PromLayer::init() {
    if (!Layer::init()) return false;
    KVAudio::sound.playBackgroundMusic("BGM:006");
    Director& director = Director::instance();
    const Vec2 origin = director.visibleOrigin();
    const Size visible = director.visibleSize();
    const Vec2 centre = visibleCentre();

    ballroom_ = pictureOrEmpty(kTag, "pl_bg.jpg");
    ballroom_->setPosition(centre);
    addChild(ballroom_, kBallroomZ);

    model_ = PromModel::create();
    if (model_) {
        // The tag is how onTouchDown finds the princess again. Without a model that lookup gives
        // null, which the touch code accepts.
        ballroom_->addChild(model_, kBackZ, kModelTag);
    } else {
        log::tagged(log::Level::Error, kTag, "the princess could not be built; the ballroom stays empty");
    }

    // The option buttons stacked up from the bottom-right corner.
    optionsMenu_ = Menu::create();
    optionsMenu_->setPosition(0, 0);
    addChild(optionsMenu_, kOptionsMenuZ);
    // Heights add up from button to button. With an origin of 0 and buttons 60 high, the centres
    // lie at 0 + 30 + 30 = 60, then 60 + 15 + 60 = 135, then 210.
    float belowY = 0;  // the button below
    for (int i = 0; i < kOptionCount; ++i) {
        EffectMenuItemSprite* button = EffectMenuItemSprite::create(
            pictureOrEmpty(kTag, kOptions[i].button), this, &PromLayer::callOptionsBtn, true, kButtonInterval, true);
        if (!button) continue;
        button->setIndex(i);
        const Size size = button->contentSize();
        // Each further button sits 15 units plus its own height above the one below.
        const float y = i == 0 ? origin.y + size.height / 2 + kButtonCornerGap : belowY + kButtonGap + size.height;
        belowY = y;
        button->setPosition(origin.x + visible.width - size.width / 2 - kButtonCornerGap, y);
        optionsMenu_->addChild(button);
        optionBtns_[i] = button;
    }

    mainMenu_ = prom_screen::addMainMenu(this, this, kMainMenuZ);

    nextMenu_ = prom_screen::addButtonMenu(this, kNextMenuZ);
    nextBtn_ = EffectMenuItemSprite::create(pictureOrEmpty(kTag, "mngb_nextGame.png"), this, &PromLayer::nextStep, true,
                                            kButtonInterval, true);
    if (nextBtn_) {
        const Size size = nextBtn_->contentSize();
        nextBtn_->setPosition(origin.x + visible.width - kNextButtonGap - size.width / 2,
                              origin.y + visible.height - kNextButtonGap - size.height / 2);
        if (Emitter* sparkle = Emitter::create("btnTipXiao.plist")) {
            sparkle->setPosition(size.width / 2, size.height / 2);
            nextBtn_->addChild(sparkle, kNextSparkleZ);
        }
        nextMenu_->addChild(nextBtn_);
    }

    setTouchOptions(kTouchPriority, true);
    setTouchActive(true);
    addTimer(&PromLayer::randSound, kRandSoundEvery, Scheduler::kForever, kRandSoundFirst);
    // The frame update is needed because effects can end by themselves; update then notices the
    // change and corrects the icons.
    addFrameUpdate();

    Notifications::instance().add(this, JNICommon::kBannerNotification,
                                  [this](Object* object) { admobNotification(object); });
    observing_ = true;
    return true;
}

// --- strips ---------------------------------------------------------------------------

void PromLayer::callOptionsBtn(Node* node) {
    dropUnusedTextures();
    auto* button = dynamic_cast<EffectMenuItemSprite*>(node);
    // The index is range-checked before it is used on optionBtns_. The last test turns away other
    // items of the same class, such as a choice in a strip, whose index may also be a valid option
    // number.
    if (!button || button->getIndex() < 0 || button->getIndex() >= kOptionCount ||
        optionBtns_[button->getIndex()] != button)
        return;
    // A strip held as user object means open, so the tap closes it. Each button looks only at its
    // own strip, so several strips can be open together.
    if (dynamic_cast<Sprite*>(button->userObject()))
        closeStrip(button);
    else
        openStrip(button);
}

// Builds the icon menu, puts it in the strip picture, adds the strip to this layer and records it
// on the button. The button must have no open strip at this point, since its user object is
// replaced.
Sprite* PromLayer::openStrip(EffectMenuItemSprite* button) {
    const int option = button->getIndex();
    const OptionRow& row = kOptions[option];
    Menu* menu = Menu::create();
    for (int i = 0; i < row.choices; ++i) {
        void (PromLayer::*handler)(Node*) = option == kEffects  ? &PromLayer::callEffectOpt
                                            : option == kPrince ? &PromLayer::callPrinceOpt
                                                                : &PromLayer::callBgOpt;
        EffectMenuItemSprite* item =
            EffectMenuItemSprite::create(pictureOrEmpty(kTag, fileFor(row.icon, i)), this, handler, false, kButtonInterval, true);
        if (!item) continue;
        item->setIndex(i);
        // The x position follows the index, not the number of items made, so a choice that could
        // not be created leaves a gap. Prince 2 stands at 94 + 78 * 2 = 250.
        item->setPosition(kChoiceStartX + row.spacing * static_cast<float>(i), kChoiceY);
        menu->addChild(item);
    }
    // The new menu is passed in directly because stripMenu cannot find it yet: the strip is tied
    // to the button only at the end.
    switch (option) {
        case kEffects: updateEffectOptSelStatus(menu); break;
        case kPrince: updatePrinceOptSelStatus(menu); break;
        default: updateBgOptSelStatus(menu); break;
    }
    menu->setPosition(0, 0);
    menu->setOpacity(0);
    menu->run(act::fadeIn(kStripFade));

    Sprite* strip = pictureOrEmpty(kTag, row.strip);
    // The menu is the strip's only child, and closeStrip relies on this when it takes the first
    // child as the menu.
    strip->addChild(menu, 1);
    strip->setPosition(button->position() - Vec2(strip->contentSize().width / 2, 0));
    strip->setOpacity(0);
    strip->run(act::fadeIn(kStripFade));
    // The strip is a child of the layer and not of the options menu, so it has to copy the menu's
    // visibility itself.
    strip->setVisible(optionsMenu_ ? optionsMenu_->isVisible() : true);
    addChild(strip, kStripZ);
    button->setUserObject(strip);
    return strip;
}

void PromLayer::closeStrip(EffectMenuItemSprite* button) {
    auto* strip = dynamic_cast<Sprite*>(button->userObject());
    // Clearing the link first makes the option count as closed at once, so a tap during the fade
    // opens a new strip. The old one stays a child of the layer until its fade ends and it removes
    // itself.
    button->setUserObject(nullptr);
    if (!strip) return;
    if (Menu* menu = dynamic_cast<Menu*>(strip->children().empty() ? nullptr : strip->children().front())) {
        // A closing strip takes no more taps.
        menu->setEnabled(false);
        for (Node* item : menu->children()) item->run(act::fadeOut(kStripFade));
    }
    // Ends a fade-in that may still be running, which would otherwise work against the fade-out.
    strip->stopActions();
    strip->run(act::sequence({act::fadeOut(kStripFade), act::removeSelf()}));
}

// Gives null when the option's strip is closed or already fading out. The icon updates accept that
// null, so the choice handlers pass the result on unchecked.
Menu* PromLayer::stripMenu(int option) const {
    Sprite* s = strip(option);
    if (!s) return nullptr;
    for (Node* child : s->children())
        if (auto* menu = dynamic_cast<Menu*>(child)) return menu;
    return nullptr;
}

namespace {
void setIcons(Menu* menu, const char* icon, const char* selected, const std::function<bool(int)>& isCurrent) {
    if (!menu) return;
    for (Node* child : menu->children()) {
        auto* item = dynamic_cast<EffectMenuItemSprite*>(child);
        if (!item) continue;
        const int i = item->getIndex();
        item->setImage(SpriteItem::State::Normal, pictureOrEmpty(kTag, fileFor(isCurrent(i) ? selected : icon, i)));
    }
}
}  // namespace

void PromLayer::updateEffectOptSelStatus(Menu* menu) {
    setIcons(menu, kOptions[kEffects].icon, kOptions[kEffects].selectedIcon, [this](int i) { return hasEffect(i); });
    // Recorded even when no strip is open, so that update does not see the same change again on
    // the next frame.
    effectsMask_ = shownEffectsMask();
}

void PromLayer::updatePrinceOptSelStatus(Menu* menu) {
    // The argument must be negative here: it only asks for the index, while 0 or more would remove
    // the prince or send him away.
    const int current = getCurPrinceIdx(-1);
    setIcons(menu, kOptions[kPrince].icon, kOptions[kPrince].selectedIcon, [current](int i) { return i == current; });
}

void PromLayer::updateBgOptSelStatus(Menu* menu) {
    // This is -1 in the standard ballroom, which matches no item, so every icon gets its plain
    // picture.
    const int current = backgroundIdx();
    setIcons(menu, kOptions[kBackground].icon, kOptions[kBackground].selectedIcon,
             [current](int i) { return i == current; });
}

// Turns a tapped node into a choice number from 0 to count - 1, or -1 for a foreign node or an
// index out of range. Callers stop on a negative result before building file names or tags from
// it.
int PromLayer::choiceIndex(Node* node, int count) {
    auto* item = dynamic_cast<EffectMenuItemSprite*>(node);
    if (!item) return -1;
    const int i = item->getIndex();
    return i >= 0 && i < count ? i : -1;
}

// --- effects ----------------------------------------------------------------------------

bool PromLayer::hasEffect(int i) const {
    // An effect is on exactly while an emitter with its tag hangs in the ballroom. The tags from
    // kEffectTagBase to kEffectTagBase + kEffectCount - 1 must therefore stay free of other
    // children.
    return ballroom_ && dynamic_cast<Emitter*>(ballroom_->childWithTag(kEffectTagBase + i)) != nullptr;
}

// Bit i stands for effect i: effects 0 and 2 together give 1 + 4 = 5. kEffectCount must stay below
// the number of bits in an int.
int PromLayer::shownEffectsMask() const {
    int mask = 0;
    for (int i = 0; i < kEffectCount; ++i)
        if (hasEffect(i)) mask |= 1 << i;
    return mask;
}

void PromLayer::callEffectOpt(Node* node) {
    dropUnusedTextures();
    const int i = choiceIndex(node, kEffectCount);
    if (i < 0 || !ballroom_) return;
    // Each effect is switched on its own: a tap on a running one removes it at once, and the
    // others keep running.
    if (Node* shown = ballroom_->childWithTag(kEffectTagBase + i); dynamic_cast<Emitter*>(shown)) {
        shown->removeFromParent();
    } else if (Emitter* effect = Emitter::create(fileFor("pl_effect%d.plist", i))) {
        Director& d = Director::instance();
        const Vec2 origin = d.visibleOrigin();
        const Size visible = d.visibleSize();
        const float x = origin.x + visible.width / 2;
        // Odd effects rise from the bottom, even ones fall from the top, under the banner.
        const float banner = JNICommon::isBannerShown() ? JNICommon::getBannerHeight() : 0.0f;
        // With an origin of 0, a visible height of 640 and a banner of 50, effect 1 starts at y 0
        // and effect 2 at 640 - 50 = 590.
        const float y = (i % 2 == 1) ? origin.y : origin.y + visible.height - banner;
        // The emitter leaves the ballroom when it is finished, which frees its tag and changes the
        // mask that update watches.
        effect->removeWhenDone(true);
        effect->setPosition(inRoom(Vec2(x, y)));
        ballroom_->addChild(effect, kEffectZ, kEffectTagBase + i);
    }
    updateEffectOptSelStatus(stripMenu(kEffects));
}

void PromLayer::update(float) {
    // An effect that ended by itself takes its mark off its icon.
    const int mask = shownEffectsMask();
    // setIcons makes a picture for every item, so it runs only when the set of effects has changed
    // and not on each frame.
    if (mask != effectsMask_) updateEffectOptSelStatus(stripMenu(kEffects));
    effectsMask_ = mask;
}

// --- backgrounds ------------------------------------------------------------------------

int PromLayer::backgroundIdx() const { return ballroom_ ? intOf(ballroom_->userObject(), -1) : -1; }

void PromLayer::callBgOpt(Node* node) {
    dropUnusedTextures();
    const int i = choiceIndex(node, kBackgroundCount);
    if (i < 0 || !ballroom_) return;
    // Tapping the current background again goes back to the standard picture.
    const bool back = backgroundIdx() == i;
    const std::string file = back ? std::string("pl_bg.jpg") : fileFor("pl_bg%d.jpg", i);
    // The picture is loaded before anything is changed, so on failure the old background, its
    // index and its icon still agree.
    Texture* texture = TextureCache::instance().load(file);
    if (!texture) {
        log::tagged(log::Level::Warn, kTag, "missing ballroom %s; the ballroom stays", file.c_str());
        return;
    }
    ballroom_->setTexture(texture);
    // The region is set to the whole new picture, as its size may differ from the one before.
    ballroom_->setTextureRegion(0, 0, texture->contentSize().width, texture->contentSize().height);
    // The standard ballroom is stored as null, which backgroundIdx reads as -1.
    ballroom_->setUserObject(back ? nullptr : Integer::create(i));
    updateBgOptSelStatus(stripMenu(kBackground));
}

// --- princes ----------------------------------------------------------------------------

Sprite* PromLayer::prince() const {
    return ballroom_ ? dynamic_cast<Sprite*>(ballroom_->childWithTag(kPrinceTag)) : nullptr;
}

// Returns the index of the prince who was there before the call, or -1 for none. A negative n
// changes nothing, another prince's number removes him at once to make room, and his own number
// makes him walk off. callPrinceOpt compares the result with the tapped number to decide whether a
// new prince is due.
int PromLayer::getCurPrinceIdx(int n) {
    Sprite* current = prince();
    if (!current) return -1;
    const int c = intOf(current->userObject(), -1);
    if (n < 0) return c;
    // A finger may still hold him. Letting go here keeps dragged_ from pointing at a removed node
    // and stops the drag from disturbing his way out.
    if (dragged_ == current) dragged_ = nullptr;
    if (n != c) {
        current->removeFromParent();
        return c;
    }
    // Tapped again: he leaves to the nearer side.
    Director& d = Director::instance();
    const Vec2 origin = d.visibleOrigin();
    const Size visible = d.visibleSize();
    const float width = current->bounds().size.width;
    const Vec2 world = ballroom_->toWorld(current->position());
    // The target lies a full width beyond the edge. On a screen from 0 to 960 and with a width of
    // 200, a prince at 300 goes to -200 and one at 700 goes to 1160.
    const float x = world.x < visibleCentre().x ? origin.x - width : origin.x + visible.width + width;
    // With the new tag prince() and onTouchDown no longer find him, so he cannot be dragged and
    // another prince can enter while he is still leaving.
    current->setTag(kLeavingPrinceTag);
    // He may still be on his way in, and that move would pull against the one that takes him out.
    current->stopActions();
    current->run(act::sequence({act::moveTo(kPrinceMove, Vec2(inRoom(Vec2(x, world.y)).x, current->y())),
                                act::removeSelf()}));
    return c;
}

void PromLayer::callPrinceOpt(Node* node) {
    dropUnusedTextures();
    const int i = choiceIndex(node, kPrinceCount);
    if (i < 0 || !ballroom_) return;
    // An equal index means the tapped prince has just been sent away, so none is created. In all
    // other cases the kPrinceTag place is free by now.
    if (getCurPrinceIdx(i) != i) {
        Sprite* prince = Sprite::create(fileFor("pl_prince%d.png", i));
        if (!prince) {
            log::tagged(log::Level::Warn, kTag, "missing prince %d", i);
        } else {
            // getCurPrinceIdx reads this number back; without it he would count as -1 and a second
            // tap would bring him in anew.
            prince->setUserObject(Integer::create(i));
            Director& d = Director::instance();
            const Vec2 origin = d.visibleOrigin();
            const Size visible = d.visibleSize();
            const Vec2 centre = visibleCentre();
            const float width = prince->contentSize().width;
            // Odd princes come in from the right, even ones from the left.
            const bool fromRight = i % 2 == 1;
            const Vec2 start(fromRight ? origin.x + visible.width + width : origin.x - width, centre.y);
            const Vec2 end = centre + Vec2(fromRight ? kPrinceOffsetX : -kPrinceOffsetX, 0);
            prince->setPosition(inRoom(start));
            prince->run(act::moveTo(kPrinceMove, inRoom(end)));
            KVAudio::sound.play("Ball:001");
            ballroom_->addChild(prince, kFrontZ, kPrinceTag);
        }
    }
    // Also when he was sent away: his icon is no longer the current one.
    updatePrinceOptSelStatus(stripMenu(kPrince));
}

// --- dragging ---------------------------------------------------------------------------

Vec2 PromLayer::inRoom(Vec2 world) const { return ballroom_ ? ballroom_->toLocal(world) : world; }

// Picks the figure under the finger and claims the touch only when there is one. Bounds are in
// ballroom coordinates, hence the converted point.
bool PromLayer::onTouchDown(Touch* touch) {
    dropUnusedTextures();
    dragged_ = nullptr;
    if (!ballroom_) return false;
    Node* princess = ballroom_->childWithTag(kModelTag);
    Node* man = ballroom_->childWithTag(kPrinceTag);
    const Vec2 p = inRoom(touch->location());
    Node* first = man;
    Node* second = princess;
    // The figure in front is tested first, so it wins where the two overlap. At equal z-order the
    // prince is tested first.
    if (man && princess && princess->zOrder() > man->zOrder()) std::swap(first, second);
    for (Node* candidate : {first, second}) {
        if (candidate && candidate->bounds().contains(p)) {
            dragged_ = candidate;
            break;
        }
    }
    if (!dragged_) return false;
    // The grabbed figure comes to the front and the other goes to the back, so the two never share
    // a z-order after a grab.
    ballroom_->setChildZ(dragged_, kFrontZ);
    Node* other = dragged_ == princess ? man : princess;
    if (other) ballroom_->setChildZ(other, kBackZ);
    return true;
}

void PromLayer::onTouchMove(Touch* touch) {
    const Vec2 delta = touch->delta();
    if (!dragged_ || (delta.x == 0 && delta.y == 0)) return;
    // The finger's movement is added unconverted to a ballroom position, which is right only while
    // the ballroom is neither scaled nor rotated.
    dragged_->setPosition(dragged_->position() + delta);
}

void PromLayer::onTouchUp(Touch* touch) {
    // Adds the last bit of movement before letting go. dragged_ may already be null if the prince
    // was replaced or sent away during the drag.
    if (dragged_) dragged_->setPosition(dragged_->position() + touch->delta());
    dragged_ = nullptr;
}

void PromLayer::onTouchCancel(Touch* touch) { onTouchUp(touch); }

// --- camera, banner, leaving ---------------------------------------------------------------

void PromLayer::setUIVisible(bool visible) {
    if (optionsMenu_) optionsMenu_->setVisible(visible);
    if (mainMenu_) mainMenu_->setVisible(visible);
    if (nextMenu_) nextMenu_->setVisible(visible);
    // Open strips hang on the layer itself, so hiding the options menu does not hide them.
    for (int i = 0; i < kOptionCount; ++i)
        if (Sprite* s = strip(i)) s->setVisible(visible);
}

void PromLayer::callBackForCamera() {
    // The controls are hidden before the share menu opens. They return through callBackForClose,
    // or right here when the menu could not be opened.
    setUIVisible(false);
    if (!prom_screen::openShareMenu(this, ballroom_, this, kShareMenuZ, kTag)) setUIVisible(true);
}

void PromLayer::callBackForClose() { setUIVisible(true); }

void PromLayer::randSound(float) { KVAudio::sound.play("Ball:002"); }

void PromLayer::nextStep(Node*) {
    // A second tap must not start another screen change. leaving_ is set only once the curtain has
    // accepted the contest, so after a failure the button still works.
    if (leaving_ || LoadingLayer::isRunningTransition()) return;
    JNICommon::showInterstitial(1);
    LoadingLayer* loading = LoadingLayer::create();
    if (!loading) {
        log::tagged(log::Level::Error, kTag, "loading layer could not be created; staying at the ball");
        return;
    }
    // Constructed only: the curtain initialises the contest behind itself.
    if (!loading->setCurrentAndNextLayer(this, new MarkLayer(), true)) {
        log::tagged(log::Level::Warn, kTag, "a screen change is already running; ignored");
        return;
    }
    leaving_ = true;
}

void PromLayer::admobNotification(Object* object) {
    float banner = 0;
    if (!prom_screen::bannerShift(object, &banner)) return;
    if (mainMenu_) mainMenu_->moveDownMenu(banner);
    // The position is set from 0 and not from the current place, so repeated notices do not add
    // up: a banner of 50 gives -50 each time, and 0 brings the menu back.
    if (nextMenu_) nextMenu_->setPosition(0, -banner);
}

// --- views ------------------------------------------------------------------------------

EffectMenuItemSprite* PromLayer::optionButton(int option) const {
    return option >= 0 && option < kOptionCount ? optionBtns_[option] : nullptr;
}

Sprite* PromLayer::strip(int option) const {
    EffectMenuItemSprite* button = optionButton(option);
    return button ? dynamic_cast<Sprite*>(button->userObject()) : nullptr;
}

// Searches by stored index and not by place in the menu, because openStrip skips items it could
// not create.
EffectMenuItemSprite* PromLayer::choice(int option, int i) const {
    Menu* menu = stripMenu(option);
    if (!menu) return nullptr;
    for (Node* child : menu->children())
        if (auto* item = dynamic_cast<EffectMenuItemSprite*>(child); item && item->getIndex() == i) return item;
    return nullptr;
}
