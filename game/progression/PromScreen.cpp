/*
 * Helpers that a screen calls with itself as host: each menu is built, wired to its delegate where
 * it has one and hung under the host, and bannerShift turns a notification into a distance without
 * touching any node.
 */
#include "progression/PromScreen.h"

#include "core/Log.h"
#include "core/Value.h"
#include "panels/MainMenu.h"
#include "panels/PhotoCapture.h"
#include "panels/ShareMenu.h"
#include "platform/JNICommon.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"

using namespace eng;

namespace prom_screen {

MainMenu* addMainMenu(Node* host, MainMenuDelegate* delegate, int z) {
    MainMenu* menu = MainMenu::createWithShowCamera(true, false);
    if (menu) {
        menu->setDelegate(delegate);
        host->addChild(menu, z);
    }
    return menu;
}

Menu* addButtonMenu(Node* host, int z) {
    Menu* menu = Menu::create();
    menu->setPosition(0, 0);
    host->addChild(menu, z);
    return menu;
}

ShareMenu* openShareMenu(Node* host, Node* subject, ShareMenuDelegate* delegate, int z, const char* tag) {
    // The steps are chained: no subject means no photo, and no photo means no share menu, so the
    // one check below covers all three failures and nothing has been added to the host by then.
    Sprite* photo = subject ? capturePhoto({{subject}}) : nullptr;
    ShareMenu* share = photo ? ShareMenu::create(photo) : nullptr;
    if (!share) {
        log::tagged(log::Level::Error, tag, "the photo could not be taken");
        return nullptr;
    }
    share->setDelegate(delegate);
    share->setShowBannerOnClose(true);
    host->addChild(share, z);
    return share;
}

// The banner value is written only when true is returned; a null object, a non-integer value or a
// state such as 3 leaves it as it was.
bool bannerShift(Object* notification, float* banner) {
    auto* value = dynamic_cast<Value*>(notification);
    if (!value || value->kind() != Value::Kind::Integer) return false;
    const int64_t state = value->asInt64();
    if (state == 1) {
        *banner = JNICommon::getBannerHeight();
        return true;
    }
    if (state == 2) {
        *banner = 0;
        return true;
    }
    return false;
}

}  // namespace prom_screen
