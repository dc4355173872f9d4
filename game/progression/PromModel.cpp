#include "progression/PromModel.h"

#include "progression/PromWings.h"

PromModel* PromModel::create() { return eng::createObject<PromModel>(); }

bool PromModel::init() {
    if (!ModelBase::init(true)) return false;
    // Every part of the saved look, in the order the layers build on each
    // other; the painted layers are shown only, so their canvases are let go.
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
    wings_ = prom_wings::addSaved(this);
    return true;
}
