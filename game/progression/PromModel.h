#pragma once
// The princess at the prom ball and on the results' podium: the whole figure
// (full model) in every part of her saved look, painted makeup shown as
// pictures, with her saved wings behind her. Nothing is saved from here.
#include "model/ModelBase.h"

class PromModel : public ModelBase {
public:
    // Two-phase; null (logged by the model) when her body cannot be loaded.
    static PromModel* create();
    bool init() override;

    // The saved wings behind her (null when she has none or they cannot be made).
    eng::Node* wings() const { return wings_; }

    const char* typeName() const override { return "PromModel"; }

private:
    eng::Node* wings_ = nullptr;  // child, z -100
};
