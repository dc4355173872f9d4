#pragma once
// Where the wings join the princesses of the prom cycle: the princess's own
// saved wings (prom ball and results) and a rival's random pair (contest). Both
// are added to the model at z-order -100, behind her body.
//
// The wings are the wing design activity's (DesignWing), built from the saved
// look alone or from a rival's colours.
#include "core/Types.h"

namespace eng {
class Node;
}

class ModelBase;

namespace prom_wings {

constexpr int kWingZ = -100;

// The saved wings of the entered princess on `model`; null when none can be made.
eng::Node* addSaved(ModelBase* model);
// A rival's wings: two colours and a wing style; null when none can be made.
eng::Node* addRandom(ModelBase* model, eng::Color3B first, eng::Color3B second, int style);

}  // namespace prom_wings
