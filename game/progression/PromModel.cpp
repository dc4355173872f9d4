#include "progression/PromModel.h"

#include "progression/PromWings.h"

PromModel* PromModel::create() { return eng::createObject<PromModel>(); }

bool PromModel::init() {
    if (!ModelBase::init(true)) return false;
    // Every part of the saved look, in the order the layers build on each
    // other; the painted layers are shown only, so their canvases are let go.
    initShownLook();
    wings_ = prom_wings::addSaved(this);
    return true;
}
