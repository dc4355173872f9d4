/*
 * Asks the player to confirm a purchase, or reports that the gold is short; init picks the dialog
 * by comparing the balance with the price. makeDialog builds the picture with an empty menu, and
 * addButton then fills that menu. The button handlers settle the payment, tell the delegate the
 * outcome and end in hidden, which closes the alert. The delegate pointer is cleared before it is
 * called, so it hears of one outcome at most.
 */
#include "panels/GoldAlert.h"

#include "actions/Actions.h"
#include "audio/KVAudioController.h"
#include "core/Director.h"
#include "core/Log.h"
#include "panels/DialogScale.h"
#include "panels/EffectMenuItemSprite.h"
#include "panels/GoldAlertDelegate.h"
#include "panels/PropDetailPanle.h"
#include "panels/ToolSprite.h"
#include "render/TextureCache.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"
#include "services/Prefs.h"
#include "state/ConfigLanguageSetting.h"
#include "state/DataCenterHander.h"

namespace {
const char* const kTag = "GoldAlert";
constexpr uint8_t kDim = 180;
constexpr double kButtonInterval = 0.4;
constexpr float kShrinkScale = 0.25f;
constexpr float kShrinkSeconds = 0.3f;
}  // namespace

GoldAlert* GoldAlert::create(int index, ToolSprite* tool, int price, GoldAlertDelegate* delegate) {
    GoldAlert* alert = new GoldAlert();
    if (alert->init(index, tool, price, delegate)) {
        alert->autorelease();
        return alert;
    }
    delete alert;
    return nullptr;
}

// This body runs before the base class lets go of the children, so the textures of the dialog may
// still be in use at this point.
GoldAlert::~GoldAlert() { eng::TextureCache::instance().dropUnusedLater(); }

bool GoldAlert::init(int index, ToolSprite* tool, int price, GoldAlertDelegate* delegate) {
    if (!eng::ColorLayer::init(eng::Color4B(0, 0, 0, kDim))) return false;
    index_ = index;
    tool_ = tool;
    price_ = price;
    delegate_ = delegate;
    // Stays empty when the delegate is not an eng::Object; such a delegate has to outlive the
    // alert by other means.
    delegateKeep_ = dynamic_cast<eng::Object*>(delegate);
    setBackActive(true);
    setTouchOptions(kTouchPriority, true);
    setTouchActive(true);
    // A balance equal to the price is enough: 100 coins buy an item of 100, 99 do not.
    if (DataCenterHander::getGoldCoins() < price_) {
        noEnoughAlert();
    } else {
        buyAlert();
    }
    dialog::scaleOpen(this);
    return true;
}

eng::Sprite* GoldAlert::makeDialog(const char* plain) {
    KVAudio::sound.play("Common:popup");
    const std::string file = ConfigLanguageSetting::localizedFileName(plain);
    eng::Sprite* dialog = eng::Sprite::create(file);
    if (!dialog) {
        // Without its picture the dialog is an empty node that still holds the buttons.
        eng::log::tagged(eng::log::Level::Error, kTag, "dialog picture '%s' missing", file.c_str());
        dialog = eng::Sprite::create();
    }
    const eng::Director& d = eng::Director::instance();
    dialog->setPosition(d.visibleOrigin() +
                        eng::Vec2(d.visibleSize().width / 2, d.visibleSize().height / 2 + kDialogRise));
    addChild(dialog);
    dialog_ = dialog;
    eng::Menu* menu = eng::Menu::create();
    menu->setPosition(0, 0);
    menu->setPriority(kTouchPriority);
    dialog->addChild(menu, 1);
    return dialog;
}

// Looks for the menu among the dialog's children, so makeDialog must have run before. x is
// measured in the dialog's own space. A missing picture is logged and leaves the dialog without
// that button.
void GoldAlert::addButton(eng::Sprite* dialog, const char* plain, float x,
                          void (GoldAlert::*handler)(eng::Object*)) {
    const std::string file = ConfigLanguageSetting::localizedFileName(plain);
    eng::Sprite* image = eng::Sprite::create(file);
    if (!image) {
        eng::log::tagged(eng::log::Level::Error, kTag, "button picture '%s' missing", file.c_str());
        return;
    }
    EffectMenuItemSprite* item = EffectMenuItemSprite::create(image, this, handler, true, kButtonInterval, false);
    if (!item) return;
    item->setPosition(x, kButtonY);
    for (eng::Node* child : dialog->children()) {
        if (auto* menu = dynamic_cast<eng::Menu*>(child)) {
            menu->addChild(item);
            return;
        }
    }
}

void GoldAlert::buyAlert() {
    notEnough_ = false;
    eng::Sprite* dialog = makeDialog("ga_exchange.png");
    const float mid = dialog->contentSize().width / 2;
    // Created only to measure the button's width. With mid 200 and a width of 100 the button
    // centres fall at 91.5 and 308.5; without the picture the width counts as 0.
    eng::Sprite* probe = eng::Sprite::create(ConfigLanguageSetting::localizedFileName("comm_yes.png"));
    const float bw = probe ? probe->contentSize().width : 0;
    addButton(dialog, "comm_yes.png", mid - bw - kButtonGap, &GoldAlert::callBoughtBtn);
    addButton(dialog, "comm_no.png", mid + bw + kButtonGap, &GoldAlert::callCancelBtn);
}

void GoldAlert::noEnoughAlert() {
    notEnough_ = true;
    eng::Sprite* dialog = makeDialog("ga_noEnough.png");
    // There is nothing to buy here, so the yes button only dismisses the alert and reports a
    // cancel.
    addButton(dialog, "comm_yes.png", dialog->contentSize().width / 2, &GoldAlert::callCancelBtn);
}

// A tool names its own key, while a variant's key comes from the panel that opened the alert. That
// lookup goes through delegate_, so it must run before the handlers clear the pointer.
std::string GoldAlert::purchaseKey() const {
    if (index_ < 0) return tool_ ? tool_->getlockNestKey() : std::string();
    if (auto* panel = dynamic_cast<PropDetailPanle*>(delegate_)) return panel->getBoughtKey(index_);
    return std::string();
}

bool GoldAlert::payPrice() {
    // The purchase mark goes into the store first, unflushed; the gold change
    // then writes both at once. A refused charge takes the mark back.
    const std::string key = purchaseKey();
    eng::Prefs& prefs = eng::Prefs::shared();
    // Whether the key existed is remembered apart from its value, so that undoing can tell a
    // stored false from no entry at all.
    const bool had = !key.empty() && prefs.has(key);
    const bool old = had && prefs.getBool(key, false);
    if (!key.empty()) prefs.setBool(key, true);
    if (DataCenterHander::fluctuationGoldCoins(-price_)) return true;
    if (!key.empty()) {
        if (had) {
            prefs.setBool(key, old);
        } else {
            prefs.remove(key);
        }
    }
    return false;
}

void GoldAlert::callBoughtBtn(eng::Object*) {
    if (closing_ || notEnough_) return;
    // The delegate's callback may release the alert; this reference keeps it alive until the
    // handler has finished.
    eng::Retained<GoldAlert> keep(this);
    if (payPrice()) {
        GoldAlertDelegate* delegate = delegate_;
        // Cleared before the call: a cancel arriving from inside callBought finds no delegate and
        // merely closes the alert.
        delegate_ = nullptr;
        if (delegate) delegate->callBought(index_, tool_.get());
        delegateKeep_.reset();
        hidden();
        return;
    }
    eng::log::tagged(eng::log::Level::Info, kTag, "not enough gold for a price of %d", price_);
    // Reached when the balance no longer covers the price that init checked. The old dialog is
    // held here because noEnoughAlert overwrites dialog_.
    eng::Sprite* old = dialog_;
    if (old) {
        // The old buttons must not answer taps while their dialog shrinks away beneath the new
        // one.
        for (eng::Node* child : old->children())
            if (auto* menu = dynamic_cast<eng::Menu*>(child)) menu->setEnabled(false);
    }
    if (old) old->run(eng::act::sequence({eng::act::scaleTo(kShrinkSeconds, kShrinkScale), eng::act::removeSelf()}));
    // delegate_ is still set on this path, so the new dialog's button can report the cancel.
    noEnoughAlert();
}

void GoldAlert::callCancelBtn(eng::Object*) {
    if (closing_) return;
    eng::Retained<GoldAlert> keep(this);
    GoldAlertDelegate* delegate = delegate_;
    delegate_ = nullptr;
    if (delegate) delegate->callCancel(index_, tool_.get());
    delegateKeep_.reset();
    hidden();
}

void GoldAlert::onBackKey() { callCancelBtn(); }

void GoldAlert::hidden() {
    // Later calls return here, so the closing animation and its sound start once.
    if (closing_) return;
    closing_ = true;
    setBackActive(false);
    // Ends an opening animation that may still be running. It has to come before scaleClose, or it
    // would stop the closing action and the alert would never remove itself.
    stopActions();
    dialog::scaleClose(this);
    KVAudio::sound.play("Common:close");
}
