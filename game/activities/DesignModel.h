#pragma once
// The princess of wing design: the whole figure (full model) with every part
// of her saved look shown (makeup as pictures, dressed layers, hair and head
// wear). Her wing is not part of the model: the activity hangs its DesignWing
// behind her.
#include "model/ModelBase.h"

class DesignModel : public ModelBase {
public:
    // Two-phase; null (logged by the model) when her body cannot be loaded.
    static DesignModel* create();
    bool init() override;

    const char* typeName() const override { return "DesignModel"; }
};
