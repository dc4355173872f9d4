#pragma once
// A base for the princess models the model and screenshot tests build as the
// screens build theirs: one create() for every such model, and the blocks of
// layers several of them restore from the saved look.
#include "model/ModelBase.h"
#include "model/ModelChangePoint.h"

namespace gt {

template <class Self>
class BuiltModel : public ModelBase {
public:
    // A Self made from its constructor's arguments and initialised,
    // autoreleased; null when it does not initialise.
    template <class... Args>
    static Self* create(Args... args) {
        auto* m = new Self(args...);
        if (!m->init()) {
            delete m;
            return nullptr;
        }
        m->autorelease();
        return m;
    }

protected:
    // The worn pieces: hat, earrings, necklace and dress, and on the full
    // figure the shoes and the diamond.
    void initWorn(bool full) {
        initHat();
        initEarring();
        initNecklace();
        initClothe();
        if (full) {
            initShoe();
            initDiamond();
        }
    }

    // The saved hairdo's back and front renders (style 0 where none is saved).
    void initSavedHairRenders(bool displayOnly) {
        int back = 0, front = 0;
        if (!savedInt(MCP_HAIR_BACK, "hair back", &back)) back = 0;
        if (!savedInt(MCP_HAIR_FRONT, "hair front", &front)) front = 0;
        initHairBackRender(back, displayOnly);
        initHairFrontRender(front, displayOnly);
    }
};

}  // namespace gt
