/*
 * Shows a gold title on a plain ground and, on Back, asks a LoadingLayer to change to a new
 * StartLayer, with leaving_ blocking a second departure.
 */
#include "progression/PromPlaceholder.h"

#include "app/LoadingLayer.h"
#include "audio/KVAudioController.h"
#include "core/Director.h"
#include "core/Log.h"
#include "platform/JNICommon.h"
#include "progression/StartLayer.h"
#include "scene/ColorLayer.h"
#include "scene/TextLabel.h"

using namespace eng;

bool PromPlaceholder::init() {
    if (!Layer::init()) return false;
    leaving_ = false;
    Director& director = Director::instance();
    const Size visible = director.visibleSize();
    const Vec2 centre = director.visibleOrigin() + Vec2(visible.width / 2, visible.height / 2);

    // A deep ballroom blue over the whole design area.
    if (ColorLayer* ground = ColorLayer::create(Color4B(40, 30, 90, 255))) addChild(ground, 0);
    title_ = TextLabel::create(kTitle, "Helvetica", 72);
    if (title_) {
        title_->setColor(Color3B(255, 215, 120));
        title_->setPosition(centre);
        addChild(title_, 1);
    }
    return true;
}

void PromPlaceholder::onBackKey() {
    if (leaving_) return;
    LoadingLayer* loading = LoadingLayer::create();
    if (!loading) {
        log::tagged(log::Level::Error, "PromPlaceholder", "loading layer could not be created; staying");
        return;
    }
    // The flag and the sound come after an accepted change, so a refused one leaves Back usable.
    // Passing -1 tells the new StartLayer that no activity was just played, which makes it skip
    // the flying hearts.
    if (!loading->setCurrentAndNextLayer(this, new StartLayer(-1), true)) return;
    leaving_ = true;
    KVAudio::sound.play("Common:button02");
}
