/*
 * Creates variant icons in two phases, handing back an autoreleased sprite or null.
 */
#include "panels/PromDetailIcon.h"

PromDetailIcon* PromDetailIcon::create(const std::string& file) {
    PromDetailIcon* icon = new PromDetailIcon();
    if (icon->initWithFile(file)) {
        icon->autorelease();
        return icon;
    }
    delete icon;
    return nullptr;
}
