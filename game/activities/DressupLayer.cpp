/*
 * Turns a choice in the option panel into a change on the princess and into credit. Taps and
 * accepted drops meet in applyVariant(), which finds the category's model functions in a table by
 * the tool's nest index, applies the variant, and credits it only if the model then reports that
 * index. The panel needs the menu, so it is added in onMainMenuCreated() and not in init().
 * Background, model and panel may each be missing, and the code that uses them checks for that.
 */
#include "activities/DressupLayer.h"

#include "activities/DressupModel.h"
#include "audio/KVAudioController.h"
#include "core/Director.h"
#include "core/Log.h"
#include "panels/OptionPanel.h"
#include "panels/PromDetailIcon.h"
#include "panels/ToolSprite.h"
#include "scene/Sprite.h"

using namespace eng;

namespace {
const char* const kTag = "DressupLayer";
const char* const kBackground = "du_bg.jpg";
const char* const kMusic = "BGM:003";
const char* const kGreeting = "Dressup:001";

// What a variant of each category does, by nest index: the model's change and
// the index it shows afterwards; whether the empty variant 0 credits (dresses
// and shoes have no empty variant, their 0 is the default one).
struct CategoryRule {
    const char* what;
    void (ModelBase::*change)(int, bool);
    int (ModelBase::*current)() const;
    bool zeroCredits;
};
// The order must match DressupLayer::Category, because applyVariant() uses the nest index as the
// position here: 3 is the dress and 5 the diamond.
const CategoryRule kRules[] = {
    {"hat", &ModelBase::changeHat, &ModelBase::getHatIdx, false},
    {"earring", &ModelBase::changeEarring, &ModelBase::getEarringIdx, false},
    {"necklace", &ModelBase::changeNecklace, &ModelBase::getNecklaceIdx, false},
    {"dress", &ModelBase::changeClothe, &ModelBase::getClotheIdx, true},
    {"shoes", &ModelBase::changeShoe, &ModelBase::getShoeIdx, true},
    {"diamond", &ModelBase::changeDiamond, &ModelBase::getDiamondIdx, false},
};
constexpr int kRuleCount = int(sizeof(kRules) / sizeof(kRules[0]));

Vec2 visibleCentre() {
    Director& d = Director::instance();
    return d.visibleOrigin() + Vec2(d.visibleSize().width / 2, d.visibleSize().height / 2);
}
}  // namespace

bool DressupLayer::init() {
    if (!initWithTotalNums(kTotalSteps)) return false;
    KVAudio::sound.playBackgroundMusic(kMusic);

    const Vec2 centre = visibleCentre();
    background_ = Sprite::create(kBackground);
    if (background_) {
        background_->setPosition(centre);
        addChild(background_, kBackgroundZ);
        setPhotoSubject(background_);
    } else {
        log::tagged(log::Level::Error, kTag, "background '%s' missing; the princess stands on the plain screen",
                    kBackground);
    }

    model_ = DressupModel::create();
    if (model_) {
        model_->setPosition(centre - Vec2(kModelShiftX, 0));
        addChild(model_, kModelZ);
        // The photo shows her centred, though she stands left of the centre on screen.
        if (background_) {
            setSecondPhotoSubject(model_, centre);
        } else {
            setPhotoSubject(model_);
        }
    } else {
        log::tagged(log::Level::Error, kTag, "the princess cannot be built; the wardrobe has no one to dress");
    }

    addOnce(&DressupLayer::playSound, kSoundDelay);
    return true;
}

void DressupLayer::onMainMenuCreated(MainMenu* menu, MiniGameIdxType) {
    optionPanel_ = OptionPanel::createWithRelate(menu, this);
    if (!optionPanel_) {
        log::tagged(log::Level::Error, kTag, "the option panel cannot be built; nothing to choose from");
    } else {
        addChild(optionPanel_, kOptionPanelZ);
    }
    // The next-activity button sits below the pad, at the right edge.
    Director& d = Director::instance();
    const float pad = optionPanel_ ? optionPanel_->getPadBgHeight() : 0;
    // With a visible height of 1152 from origin 0 and a pad 600 high, y is 576 - 20 - 300 = 256.
    // Without a panel the pad counts as 0 and y is 556.
    const Vec2 topRight(d.visibleOrigin().x + d.visibleSize().width - kNextButtonMargin,
                        d.visibleOrigin().y + d.visibleSize().height / 2 - kNextButtonMargin - pad / 2);
    nextMiniGameVisible(true, topRight);
}

void DressupLayer::playSound(float) { KVAudio::sound.play(kGreeting); }

bool DressupLayer::isOverModel(Vec2 world) const {
    if (!model_ || !model_->parent()) return false;
    // bounds() is in the parent's space, so the point is converted to the parent's space and not
    // to the model's own.
    return model_->bounds().contains(model_->parent()->toLocal(world));
}

void DressupLayer::applyVariant(ToolSprite* tool, PromDetailIcon* icon) {
    if (!tool || !icon) return;
    const int nest = tool->getNestIdx();
    // Must come before the table is read, as the nest index comes from the tool.
    if (nest < 0 || nest >= kRuleCount) return;
    if (!model_) {
        log::tagged(log::Level::Warn, kTag, "no princess to put the %s on", kRules[nest].what);
        return;
    }
    const CategoryRule& rule = kRules[nest];
    const int index = icon->getPromIdx();
    (model_->*rule.change)(index, true);
    // A variant whose picture the pack lacks is refused by the model: nothing to credit.
    if ((model_->*rule.current)() != index) {
        log::tagged(log::Level::Warn, kTag, "%s %d was not put on; no credit", rule.what, index);
        return;
    }
    // Hat 0 is empty: it adds no progress, and addScore() is told so. Dress 0 is a real dress and
    // counts in full.
    const bool empty = !rule.zeroCredits && index <= 0;
    if (!empty) addProgress(nest);
    addScore(nest, icon->getOriginPromLockFlg(), empty);
}

void DressupLayer::opDetailClick(ToolSprite* tool, PromDetailIcon* icon) { applyVariant(tool, icon); }

void DressupLayer::opDetailDragBegan(ToolSprite*, PromDetailIcon*) {}

void DressupLayer::opDetailDragMoved(ToolSprite*, PromDetailIcon* icon, Vec2, Vec2) {
    if (!icon) return;
    // The icon's own position decides, not the finger's. opDetailDragEnd() uses the same point, so
    // the opacity shown while dragging tells whether a drop would be accepted.
    const Vec2 at = icon->parent() ? icon->parent()->toWorld(icon->position()) : icon->position();
    icon->setOpacity(isOverModel(at) ? kOverOpacity : kAwayOpacity);
}

bool DressupLayer::opDetailDragEnd(ToolSprite* tool, PromDetailIcon* icon) {
    if (!icon) return false;
    const Vec2 at = icon->parent() ? icon->parent()->toWorld(icon->position()) : icon->position();
    // Only the place decides the answer: a drop on the princess returns true even when
    // applyVariant() then gives no credit.
    if (!isOverModel(at)) return false;
    applyVariant(tool, icon);
    return true;
}
