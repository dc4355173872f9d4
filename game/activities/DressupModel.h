#pragma once
// The princess of dress-up: the whole figure (full model) with every part of
// her saved look restored: makeup shown as pictures, dressed layers, hair and
// head wear.
#include "model/ModelBase.h"

class DressupModel : public ModelBase {
public:
    // Two-phase; null (logged by the model) when her body cannot be loaded.
    static DressupModel* create();
    bool init() override;

    const char* typeName() const override { return "DressupModel"; }
};
