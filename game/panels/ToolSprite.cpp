/*
 * Builds a tool from picture files sharing one base name, then runs its press and selection
 * effects and its gold lock. Whatever moves or turns goes through dragTraget(), so the other
 * methods need not know whether a drag part exists. The shadow picks the feedback: with one,
 * selection raises and rocks the target; without one, a press only dims the tool. The lock state
 * is worked out from the configured price and a stored preference at each query, while the badge
 * is only its display.
 */
#include "panels/ToolSprite.h"

#include <cstdio>
#include <string>

#include "actions/Actions.h"
#include "core/Log.h"
#include "core/Value.h"
#include "scene/GlyphLabel.h"
#include "services/Files.h"
#include "services/Prefs.h"

namespace {
const char* const kTag = "ToolSprite";
constexpr uint8_t kPressedOpacity = 180;
constexpr float kRiseSeconds = 0.25f;
constexpr float kRockSeconds = 0.2f;
constexpr float kRockDegrees = 5;
// The price on the badge.
constexpr eng::Vec2 kPriceAt{24, 11};
// An action tag so that the selection animation can be told apart.
constexpr int kSelectActionTag = 0x5e1;

eng::Sprite* optionalImage(const std::string& file) {
    // Drag parts and shadows are optional: a tool without them is normal.
    if (!eng::Files::exists(file)) return nullptr;
    return eng::Sprite::create(file);
}
}  // namespace

ToolSprite* ToolSprite::create(const std::string& baseName, eng::Vec2 position, eng::Vec2 childPos) {
    ToolSprite* tool = new ToolSprite();
    if (tool->initWithFileName(baseName, position, childPos)) {
        tool->autorelease();
        return tool;
    }
    delete tool;
    return nullptr;
}

bool ToolSprite::initWithFileName(const std::string& baseName, eng::Vec2 position, eng::Vec2 childPos) {
    baseName_ = baseName;
    if (!initWithFile(baseName + ".png")) {
        eng::log::tagged(eng::log::Level::Error, kTag, "tool icon '%s.png' cannot be loaded", baseName.c_str());
        return false;
    }
    setPosition(position);
    // The home position must be in the coordinates of the moving node's parent: childPos for a
    // drag part, which is a child of the tool, and position for the tool itself.
    dragPart_ = optionalImage(baseName + "_zi.png");
    if (dragPart_) {
        dragPart_->setPosition(childPos);
        addChild(dragPart_, kDragPartZ);
        homePosition_ = childPos;
    } else {
        homePosition_ = position;
    }
    shadow_ = optionalImage(baseName + "_sh.png");
    if (shadow_) {
        // The drag part has to be settled by now, because the shadow is centred on whichever node
        // dragTraget() returns and moves along with it.
        eng::Node* target = dragTraget();
        const eng::Size s = target->contentSize();
        shadow_->setPosition(s.width / 2, s.height / 2);
        target->addChild(shadow_, -1);
    }
    return true;
}

eng::Node* ToolSprite::dragTraget() { return dragPart_ ? static_cast<eng::Node*>(dragPart_) : this; }

void ToolSprite::dragTargetMove(eng::Vec2 world) {
    eng::Node* target = dragTraget();
    eng::Node* parent = target->parent();
    target->setPosition(parent ? parent->toLocal(world) : world);
}

eng::Vec2 ToolSprite::getSeledOrginPos() const {
    return shadow_ ? homePosition_ + eng::Vec2(0, kRaise) : homePosition_;
}

void ToolSprite::touchEffect(bool pressed) {
    // A press sets only the tool and its direct children; release puts them at 255, not at an
    // earlier opacity.
    if (shadow_) return;
    const uint8_t o = pressed ? kPressedOpacity : 255;
    setOpacity(o);
    for (eng::Node* child : children()) child->setOpacity(o);
}

void ToolSprite::changeShadowStatus(bool visible) {
    if (shadow_) shadow_->setVisible(visible);
}

void ToolSprite::showShadow() { changeShadowStatus(true); }

void ToolSprite::setSelStatus(bool selected) {
    // Asking for the current state again does not restart the animation. Without a shadow
    // selected_ stays false, so switchSeled() has no effect either.
    if (!shadow_ || selected == selected_) return;
    selected_ = selected;
    eng::Node* target = dragTraget();
    // This also cancels a pending showShadow() from an unfinished lowering, which would otherwise
    // bring the shadow back under a raised tool.
    target->stopActions();
    namespace act = eng::act;
    if (selected) {
        changeShadowStatus(false);
        // Rise 0.25 s, two rocks of 0.4 s each, then 0.2 s back to upright: 1.25 s in all.
        eng::Action* a = act::sequence({act::moveTo(kRiseSeconds, getSeledOrginPos()),
                                        act::call(this, &ToolSprite::playRockSound),
                                        act::repeat(act::sequence({act::rotateTo(kRockSeconds, -kRockDegrees),
                                                                   act::rotateTo(kRockSeconds, kRockDegrees)}),
                                                    2),
                                        act::rotateTo(kRockSeconds, 0)});
        a->setTag(kSelectActionTag);
        target->run(a);
    } else {
        // The stopped animation may have left the target tilted in mid-rock, and the lowering
        // below changes only the position.
        target->setRotation(0);
        eng::Action* a = act::sequence({act::moveTo(kRiseSeconds, homePosition_),
                                        act::call(this, &ToolSprite::showShadow)});
        a->setTag(kSelectActionTag);
        target->run(a);
    }
}

void ToolSprite::switchSeled() { setSelStatus(!selected_); }

// --- gold lock -----------------------------------------------------------------------

void ToolSprite::lockSettingByType(ToolLockType type, const std::string& key, int nestIdx, int goldPrice) {
    lockType_ = type;
    nestIdx_ = nestIdx;
    if (type != ToolLockType_Gold) return;
    lockKey_ = key;
    goldPrice_ = goldPrice;
    initGoldLock();
}

int ToolSprite::getGoldFlg() const {
    // With a price of 50 this gives 50 before the purchase and 0 after it; goldPrice_ itself stays
    // 50.
    if (!lockKey_.empty() && eng::Prefs::shared().getBool(lockKey_, false)) return 0;
    return goldPrice_;
}

void ToolSprite::initGoldLock() {
    // The price and key must be set before this call. An existing badge is kept, so repeated calls
    // add no second one.
    if (getGoldFlg() < 1 || lockBadge_) return;
    lockBadge_ = eng::Sprite::create("comm_goldFrame.png");
    if (!lockBadge_) {
        eng::log::tagged(eng::log::Level::Error, kTag, "gold badge picture missing for '%s'", baseName_.c_str());
        return;
    }
    const eng::Size s = contentSize();
    lockBadge_->setPosition(s.width * 0.5f, s.height * 0.25f);
    addChild(lockBadge_, kBadgeZ, kBadgeTag);
    eng::GlyphLabel* price = eng::GlyphLabel::create(std::to_string(goldPrice_), "numbers.fnt");
    if (price) {
        price->setAnchor(0.5f, 0.5f);
        price->setPosition(kPriceAt);
        lockBadge_->addChild(price, 1);
    }
}

void ToolSprite::removeGoldLock() {
    if (lockType_ != ToolLockType_Gold) return;
    eng::Prefs& prefs = eng::Prefs::shared();
    prefs.setBool(lockKey_, true);
    prefs.flush();
    if (lockBadge_) {
        // The parent owned the badge, so the pointer is cleared with the removal.
        lockBadge_->removeFromParent();
        lockBadge_ = nullptr;
    }
}

ToolLockedFlag ToolSprite::getLockFlg() const {
    return lockType_ == ToolLockType_Gold && getGoldFlg() >= 1 ? ToolLockedFlag_Gold : ToolLockedFlag_Free;
}

ToolLockedFlag ToolSprite::getOriginLockFlg() const {
    // Ignores the purchase: a bought tool priced at 50 is still 3 here, but 0 from getLockFlg().
    return lockType_ == ToolLockType_Gold && goldPrice_ >= 1 ? ToolLockedFlag_Gold : ToolLockedFlag_Free;
}
