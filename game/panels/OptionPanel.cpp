/*
 * Reads the category list, builds a button with a hidden carrier tool for each usable category,
 * and swaps the detail panel when a button is pressed. assemblyOption ends by calling openDetails,
 * the same path a press takes, so building succeeds once a detail panel exists. The button menu is
 * one node that moves from the background of the old panel to that of the new one, which is why it
 * is held by a retained reference. Events of the detail panel pass straight through to the
 * delegate.
 */
#include "panels/OptionPanel.h"

#include "actions/Actions.h"
#include "audio/KVAudioController.h"
#include "core/Log.h"
#include "core/Value.h"
#include "panels/OptionPanelDelegate.h"
#include "panels/PropDetailPanle.h"
#include "panels/ToolSprite.h"
#include "platform/ZKUtils.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"
#include "services/Plist.h"

namespace {
const char* const kTag = "OptionPanel";
// The delayed turn of the pressed button to its selected picture.
constexpr int kSelectActionTag = 0x0b7;
}  // namespace

// The caller gets an autoreleased panel and has to add it to a parent or retain it to keep it.
OptionPanel* OptionPanel::createWithRelate(MainMenu* menu, OptionPanelDelegate* delegate) {
    OptionPanel* panel = new OptionPanel();
    if (panel->initWithRelate(menu, delegate)) {
        panel->autorelease();
        return panel;
    }
    delete panel;
    return nullptr;
}

OptionPanel::~OptionPanel() = default;

bool OptionPanel::initWithRelate(MainMenu* menu, OptionPanelDelegate* delegate) {
    if (!eng::Layer::init()) return false;
    mainMenu_ = menu;
    delegate_ = delegate;
    return assemblyOption();
}

eng::SpriteItem* OptionPanel::optionButton(int index) const {
    return index >= 0 && index < int(items_.size()) ? items_[size_t(index)] : nullptr;
}

// Also null when the node's user object is something other than a ToolSprite.
ToolSprite* OptionPanel::carrierOf(eng::Node* item) { return item ? dynamic_cast<ToolSprite*>(item->userObject()) : nullptr; }

bool OptionPanel::assemblyOption() {
    eng::Retained<eng::Dictionary> config = eng::Plist::readDict(kConfigFile);
    if (!config) {
        eng::log::tagged(eng::log::Level::Error, kTag, "'%s' cannot be read: no dress-up categories", kConfigFile);
        return false;
    }
    eng::Array* files = config->arrayFor("optionFiles");
    eng::Array* positions = config->arrayFor("optionPos");
    eng::Array* details = config->arrayFor("optionDetail");
    if (!files || files->empty()) {
        eng::log::tagged(eng::log::Level::Error, kTag, "'%s' has no \"optionFiles\": no dress-up categories",
                         kConfigFile);
        return false;
    }

    optionMenu_ = eng::Menu::create();
    if (!optionMenu_) return false;
    optionMenu_->setPosition(0, 0);

    const size_t count = files->count();
    // Filled with nulls first so that an index stays equal to the category number in the file: if
    // category 2 is left out, category 3 is still found at items_[3].
    items_.assign(count, nullptr);
    // Built from the last category to the first, so the first sits on top where buttons overlap.
    for (size_t n = count; n-- > 0;) {
        eng::Value* nameValue = files->valueAt(n);
        const std::string base = nameValue ? nameValue->asString() : std::string();
        eng::Dictionary* detail = details ? details->atAs<eng::Dictionary>(n) : nullptr;
        if (!detail) {
            eng::log::tagged(eng::log::Level::Error, kTag, "category %zu ('%s') has no \"optionDetail\" entry; left out",
                             n, base.c_str());
            continue;
        }
        eng::Sprite* normal = base.empty() ? nullptr : eng::Sprite::create(base + ".png");
        if (!normal) {
            eng::log::tagged(eng::log::Level::Error, kTag, "category %zu: button picture '%s.png' missing; left out", n,
                             base.c_str());
            continue;
        }
        eng::Sprite* selected = eng::Sprite::create(base + "_sel.png");
        if (!selected) {
            eng::log::tagged(eng::log::Level::Warn, kTag, "category %zu: '%s_sel.png' missing; the button shows no selection",
                             n, base.c_str());
        }
        // Every button needs this same picture, so its absence ends the whole build instead of
        // skipping one category.
        ToolSprite* carrier = ToolSprite::create(kCarrierFile, eng::Vec2(), eng::Vec2());
        if (!carrier) {
            eng::log::tagged(eng::log::Level::Error, kTag, "carrier picture '%s.png' missing: no dress-up categories",
                             kCarrierFile);
            return false;
        }
        carrier->setVisible(false);
        // The category number becomes the nest index, which the detail panel uses in its
        // preference keys and to choose a sound.
        carrier->lockSettingByType(ToolLockType_None, std::string(), int(n), 0);
        carrier->setDetailInfo(detail);

        // The selection picture goes into the disabled slot, so disabling a button is what makes
        // it look selected.
        eng::SpriteItem* item = eng::SpriteItem::create(normal, nullptr, selected, [this](eng::MenuItem* pressed) {
            openDetails(pressed);
        });
        if (!item) continue;
        eng::Value* pos = positions ? positions->valueAt(n) : nullptr;
        if (!pos) {
            eng::log::tagged(eng::log::Level::Warn, kTag, "category %zu has no \"optionPos\" entry; placed at (0, 0)", n);
        }
        item->setPosition(pos ? ZKUtils::parsePosition(pos->asString()) : eng::Vec2());
        item->setUserObject(carrier);
        optionMenu_->addChild(item);
        items_[n] = item;
    }

    // The first category opens; when it could not be built, the first one that could.
    for (eng::SpriteItem* item : items_) {
        if (!item) continue;
        openDetails(item);
        // openDetails returns nothing; a set detail_ is the sign that it managed to create a
        // panel.
        if (detail_) return true;
    }
    eng::log::tagged(eng::log::Level::Error, kTag, "'%s': no category could be opened", kConfigFile);
    return false;
}

void OptionPanel::openDetails(eng::Node* node) {
    auto* item = dynamic_cast<eng::SpriteItem*>(node);
    ToolSprite* tool = carrierOf(node);
    if (!item || !tool) {
        eng::log::tagged(eng::log::Level::Warn, kTag, "a category was opened from a node without its carrier tool");
        return;
    }
    // The selected button is disabled; a call for it all the same changes nothing.
    if (item == seledItem_ && detail_) return;
    // Created before any state changes, so a failure leaves the old category open and its button
    // selected.
    PropDetailPanle* next = PropDetailPanle::createWithTool(tool, this, kToolType);
    if (!next) {
        eng::log::tagged(eng::log::Level::Error, kTag, "category %d: its variants cannot be shown", tool->getNestIdx());
        return;
    }
    // Keeps this panel alive to the end of the call, whatever the removals below release.
    eng::Retained<OptionPanel> keep(this);

    if (seledItem_) seledItem_->setEnabled(true);
    seledItem_ = item;
    // Disabled a moment later, not inside the press that is still being delivered.
    stopActionTagged(kSelectActionTag);
    eng::Action* select = eng::act::sequence(
        {eng::act::delay(kSelectDelay), eng::act::call(this, &OptionPanel::disableSeledButton)});
    select->setTag(kSelectActionTag);
    run(select);

    // The old pad goes at once, without its slide; the buttons move to the new one.
    optionMenu_->removeFromParent(false);
    if (detail_) {
        detail_->removeFromParent();
        detail_ = nullptr;
    }
    detail_ = next;
    // detail_ is a plain pointer and the new panel is merely autoreleased, so being a child is
    // what keeps it alive.
    addChild(next, kDetailZ);
    if (!opened_) {
        opened_ = true;
        next->delayShowPDP(kFirstShowDelay);
    } else {
        next->showPDP();
        KVAudio::sound.play(kSwitchSound);
    }
    next->getBgImg()->addChild(optionMenu_.get(), kOptionMenuZ);
}

// Acts on the button selected when the delay ends, not on one remembered from the press.
void OptionPanel::disableSeledButton() {
    if (seledItem_) seledItem_->setEnabled(false);
}

float OptionPanel::getPadBgHeight() const {
    eng::Sprite* bg = detail_ ? detail_->getBgImg() : nullptr;
    return bg ? bg->contentSize().height : 0.0f;
}

// --- the detail panel's events -------------------------------------------------------------

void OptionPanel::pdpClick(ToolSprite* tool, PromDetailIcon* icon) {
    if (delegate_) delegate_->opDetailClick(tool, icon);
}

void OptionPanel::pdpDragStart(ToolSprite* tool, PromDetailIcon* icon) {
    if (delegate_) delegate_->opDetailDragBegan(tool, icon);
}

void OptionPanel::pdpDraging(ToolSprite* tool, PromDetailIcon* icon, eng::Vec2 previous, eng::Vec2 current) {
    if (delegate_) delegate_->opDetailDragMoved(tool, icon, previous, current);
}

bool OptionPanel::pdpDragEnd(ToolSprite* tool, PromDetailIcon* icon) {
    // Without a delegate the drop counts as unused, and the detail panel then plays no sound for
    // it.
    return delegate_ ? delegate_->opDetailDragEnd(tool, icon) : false;
}
