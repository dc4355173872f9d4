/*
 * Builds the bare activity screen: init() lets the frame set itself up, picks a ground colour and
 * a name by activity index, and hangs the label under the ground layer, which is also handed over
 * as the photo subject. The two tables share that index, so row n of each belongs to the same
 * activity, and an index outside them gives light grey and an empty name.
 */
#include "ActivityPlaceholder.h"

#include "core/Director.h"
#include "core/Log.h"
#include "scene/ColorLayer.h"
#include "scene/TextLabel.h"
#include "state/ConfigLanguageSetting.h"

using namespace eng;

namespace {
struct Names {
    const char* english;
    const char* chinese;
};
// Rows left out would be zero-filled and give null names, so a larger count needs new rows here.
const Names kNames[DataCenterHander::kMiniGameCount] = {
    {"Spa", "水疗"},       {"Face care", "面部护理"}, {"Hairdo", "发型"},          {"Makeup", "化妆"},
    {"Dress-up", "换装"},  {"Nails", "美甲"},         {"Wing design", "翅膀设计"},
};

// A soft ground per activity, so that the placeholders can be told apart at a glance.
const Color4B kGrounds[DataCenterHander::kMiniGameCount] = {
    Color4B(214, 238, 246, 255), Color4B(236, 246, 224, 255), Color4B(242, 228, 248, 255),
    Color4B(252, 228, 236, 255), Color4B(250, 240, 220, 255), Color4B(255, 232, 244, 255),
    Color4B(230, 236, 255, 255),
};
}  // namespace

const char* ActivityPlaceholder::activityName(MiniGameIdxType idx, bool chinese) {
    if (idx < 0 || idx >= DataCenterHander::kMiniGameCount) return "";
    return chinese ? kNames[idx].chinese : kNames[idx].english;
}

bool ActivityPlaceholder::init() {
    if (!initWithTotalNums(1)) return false;
    const MiniGameIdxType idx = getMiniGameIdx();
    const bool known = idx >= 0 && idx < DataCenterHander::kMiniGameCount;
    if (!known) log::tagged(log::Level::Warn, "ActivityPlaceholder", "placeholder for unknown activity %d", idx);

    background_ = ColorLayer::create(known ? kGrounds[idx] : Color4B(240, 240, 240, 255));
    // The frame itself is already up, so init() still succeeds; both child pointers then stay
    // null.
    if (!background_) return true;
    addChild(background_, 0);
    setPhotoSubject(background_);

    Director& director = Director::instance();
    const Size visible = director.visibleSize();
    const Vec2 centre = director.visibleOrigin() + Vec2(visible.width / 2, visible.height / 2);
    nameLabel_ = TextLabel::create(activityName(idx, ConfigLanguageSetting::isDeviceChinese()), "Helvetica", 64);
    if (nameLabel_) {
        nameLabel_->setColor(Color3B(106, 27, 77));
        nameLabel_->setPosition(centre);
        background_->addChild(nameLabel_, 1);
    }
    return true;
}
