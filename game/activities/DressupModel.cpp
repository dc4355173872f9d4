#include "activities/DressupModel.h"

DressupModel* DressupModel::create() { return eng::createObject<DressupModel>(); }

bool DressupModel::init() {
    if (!ModelBase::init(true)) return false;
    // Painted makeup is only shown here, never painted: its canvases are let go.
    initShownLook();
    return true;
}
