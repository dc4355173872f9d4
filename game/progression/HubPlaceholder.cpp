/*
 * Builds a static screen in one init pass: the princess index is fetched from DataCenterHander,
 * then the ground goes in at z 0, with a heading 140 units above the centre and the index at the
 * centre, both at z 1.
 */
#include "progression/HubPlaceholder.h"

#include <cstdio>

#include "core/Director.h"
#include "scene/ColorLayer.h"
#include "scene/TextLabel.h"
#include "state/ConfigLanguageSetting.h"
#include "state/DataCenterHander.h"

using namespace eng;

bool HubPlaceholder::init() {
    if (!Layer::init()) return false;
    princessIndex_ = DataCenterHander::getEnterModelIdx();

    Director& director = Director::instance();
    const Vec2 origin = director.visibleOrigin();
    const Size visible = director.visibleSize();
    const Vec2 centre = origin + Vec2(visible.width / 2, visible.height / 2);

    // A plain cream ground over the whole design area.
    if (ColorLayer* ground = ColorLayer::create(Color4B(255, 248, 240, 255))) addChild(ground, 0);

    const bool chinese = ConfigLanguageSetting::isDeviceChinese();
    const char* heading = chinese ? "公主的房间" : "Princess room";
    if (TextLabel* title = TextLabel::create(heading, "Helvetica", 44)) {
        title->setColor(Color3B(106, 27, 77));
        title->setPosition(centre + Vec2(0, 140));
        addChild(title, 1);
    }

    char text[48];
    // The index is printed as stored, so a value of -1 reads "Princess -1". snprintf cuts the text
    // to fit the 48 bytes, terminator included.
    std::snprintf(text, sizeof text, chinese ? "公主 %d" : "Princess %d", princessIndex_);
    indexLabel_ = TextLabel::create(text, "Helvetica", 72);
    if (indexLabel_) {
        indexLabel_->setColor(Color3B(194, 24, 91));
        indexLabel_->setPosition(centre);
        addChild(indexLabel_, 1, kIndexLabelTag);
    }
    return true;
}
