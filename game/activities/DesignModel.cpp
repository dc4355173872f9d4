#include "activities/DesignModel.h"

DesignModel* DesignModel::create() { return eng::createObject<DesignModel>(); }

bool DesignModel::init() {
    if (!ModelBase::init(true)) return false;
    // Shown only, never painted here: the painted layers let their canvases go.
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
