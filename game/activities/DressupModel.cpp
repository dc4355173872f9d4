#include "activities/DressupModel.h"

DressupModel* DressupModel::create() { return eng::createObject<DressupModel>(); }

bool DressupModel::init() {
    if (!ModelBase::init(true)) return false;
    // Painted makeup is only shown here, never painted: its canvases are let go.
    initLip(true, false);
    initEyeBrow(true, false);
    initRouge(true);
    initEyeShadow(true);
    initEyeLash(true);
    initPic(true);
    initHat();
    initEarring();
    initNecklace();
    initClothe();
    initShoe();
    initDiamond();
    initHair(true);
    initHeadWear();
    return true;
}
