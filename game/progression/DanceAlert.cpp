/*
 * Asks a yes/no question whose meaning is settled once, in init: the heart percentage read there
 * picks the board picture and is kept in ready_, which later decides what yes asks of the
 * delegate. Confirm, cancel and the Back key all end in hidden, where closing_ lets just the first
 * of them run the closing. The owner has to set a delegate after create if yes is to do more than
 * close the alert.
 */
#include "progression/DanceAlert.h"

#include "audio/KVAudioController.h"
#include "core/Director.h"
#include "core/Log.h"
#include "panels/DialogScale.h"
#include "panels/EffectMenuItemSprite.h"
#include "platform/GameUtils.h"
#include "progression/DanceAlertDelegate.h"
#include "render/TextureCache.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"
#include "state/ConfigLanguageSetting.h"
#include "state/DataCenterHander.h"

using namespace eng;

namespace {
const char* kTag = "DanceAlert";

// The localised picture, or an empty sprite (with a log line) when it is
// missing, so the alert still works and can be closed.
Sprite* localizedOrEmpty(const std::string& plain) {
    return pictureOrEmpty(kTag, ConfigLanguageSetting::localizedFileName(plain));
}
}  // namespace

DanceAlert* DanceAlert::create() { return createObject<DanceAlert>(); }

DanceAlert::~DanceAlert() {
    // Its pictures are still referenced while it is destroyed; drop them after the frame.
    TextureCache::instance().dropUnusedLater();
}

bool DanceAlert::init() {
    if (!ColorLayer::init(Color4B(0, 0, 0, 180))) return false;
    setBackActive(true);
    setTouchOptions(kTouchPriority, true);
    setTouchActive(true);
    KVAudio::sound.play("Common:popup");

    Director& director = Director::instance();
    const Size visible = director.visibleSize();
    const Vec2 centre = director.visibleOrigin() + Vec2(visible.width / 2, visible.height / 2);

    // A percentage of 99 still gives the board for too few hearts, 100 the one for the prom. The
    // value is not read again while the alert is open.
    ready_ = DataCenterHander::getHeartPercentage() > 99;
    board_ = localizedOrEmpty(ready_ ? "dance_goto.png" : "dance_unable.png");
    board_->setPosition(centre + Vec2(0, kBoardLift));
    addChild(board_, 1);

    menu_ = Menu::create();
    menu_->setPriority(kTouchPriority);
    menu_->setPosition(0, 0);
    board_->addChild(menu_, 1);

    const float boardWidth = board_->contentSize().width;
    yes_ = EffectMenuItemSprite::create(localizedOrEmpty("comm_yes.png"), this, &DanceAlert::callConfirmBtn, true,
                                        kButtonInterval, false);
    no_ = EffectMenuItemSprite::create(localizedOrEmpty("comm_no.png"), this, &DanceAlert::callCancelBtn, true,
                                       kButtonInterval, false);
    // The no button is placed with the yes button's width: the two pictures share one size.
    const float yesWidth = yes_ ? yes_->contentSize().width : 0;
    // With a board 600 wide and buttons 100 wide, yes stands at 300 - 100 - 8.5 = 191.5 and no at
    // 408.5.
    if (yes_) {
        yes_->setPosition(boardWidth / 2 - yesWidth - kButtonGap, kButtonY);
        menu_->addChild(yes_);
    }
    if (no_) {
        no_->setPosition(boardWidth / 2 + yesWidth + kButtonGap, kButtonY);
        menu_->addChild(no_);
    }

    dialog::scaleOpen(this);
    return true;
}

void DanceAlert::hidden() {
    if (closing_) return;
    closing_ = true;
    setBackActive(false);
    if (menu_) menu_->setEnabled(false);
    dialog::scaleClose(this);
    KVAudio::sound.play("Common:close");
}

void DanceAlert::callCancelBtn(MenuItem*) { hidden(); }

void DanceAlert::callConfirmBtn(MenuItem*) {
    // hidden would return quietly on a second press, but the lines after it would call the
    // delegate again, so the flag is tested here first.
    if (closing_) return;
    hidden();
    if (!delegate_) return;
    if (ready_)
        delegate_->gotoDance();
    else
        delegate_->gotoMiniGame();
}

void DanceAlert::onBackKey() { hidden(); }
