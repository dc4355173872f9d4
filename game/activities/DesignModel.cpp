#include "activities/DesignModel.h"

DesignModel* DesignModel::create() { return eng::createObject<DesignModel>(); }

bool DesignModel::init() {
    if (!ModelBase::init(true)) return false;
    // Shown only, never painted here: the painted layers let their canvases go.
    initShownLook();
    return true;
}
