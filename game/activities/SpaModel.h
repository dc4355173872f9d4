#pragma once
// The princess of the spa: the half model with her fresh lips and eyebrows and
// a separate spa hair picture. In the bath the hair hangs on the spa's
// background, above the water surface, while the body is cut off at the water
// line; dressed (on the last page of the tools) the hair goes back onto her
// head and she wears the spa robe. The hair passes through four states: 0 wet
// as she comes in, 1 washed (shampoo and conditioner pages), 2 dried, 3 styled.
#include <string>

#include "core/Retained.h"
#include "core/Types.h"
#include "model/ModelBase.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng

class SpaModelDelegate {
public:
    virtual ~SpaModelDelegate() = default;
    // The hair has left her head: the spa shows its bath view again.
    virtual void notLastPageHander() {}
};

class SpaModel : public ModelBase {
public:
    // Where the hair sits on the half model (its own units, not converted).
    static constexpr float kHairX = 488.3f;
    static constexpr float kHairY = 593;
    static constexpr int kHairZOnModel = 500;
    static constexpr int kHairZElsewhere = 90;
    // Scales of the two views.
    static constexpr float kBathScale = 0.9f;
    static constexpr float kDressedScale = 1.0f;
    // Hair states.
    enum HairState { kHairNone = -1, kHairWet = 0, kHairWashed = 1, kHairDried = 2, kHairStyled = 3 };
    // The sparkle of the final style sits above everything on the hair.
    static constexpr int kStyleSparkleZ = 9999;

    static SpaModel* create();
    ~SpaModel() override;

    using ModelBase::init;
    bool init() override;

    // --- virtual operations ---------------------------------------------------------
    virtual eng::Sprite* getSpaHair() const { return spaHair_.get(); }

    // The hair in state 0 on her head.
    void initSpaHair();
    // Moves the hair onto `node`: onto the model it sits on her head; onto any
    // other node it keeps its place on screen, the robe comes off and the
    // delegate hears that the bath view is back. Nothing when it hangs there.
    void spaHairOwnChange(eng::Node* node);
    // Bath view (scale 0.9, hair on the bath node) or dressed view (scale 1.0,
    // hair on her head, robe on), with a short fade while she grows or shrinks.
    void swtichZoom(bool bathView);
    // Cross-fades to the hair of `state`; false when refused (the same state,
    // styled hair asked to dry, no hair, or a picture that cannot be loaded).
    bool spaHairChange(int state);
    // The princess index the spa pictures are chosen by.
    int getCurEMIdx() const { return modelIdx_; }

    int getHairState() const { return hairState_; }
    SpaModelDelegate* getDelegate() const { return delegate_; }
    void setDelegate(SpaModelDelegate* delegate) { delegate_ = delegate; }
    // The spa hair picture of a princess and a state.
    static std::string hairFile(int modelIdx, int state);

    const char* typeName() const override { return "SpaModel"; }

private:
    // The node the hair hangs on in bath view, while it is still one of the
    // model's ancestors (it is only compared, never read, otherwise).
    eng::Node* bathNode() const;
    void removeSpaClothes();

    SpaModelDelegate* delegate_ = nullptr;  // not owned: the spa layer
    eng::Retained<eng::Sprite> spaHair_;    // on the model or on the bath node
    int hairState_ = kHairNone;
    eng::Node* bathNode_ = nullptr;         // an ancestor, not owned
};
