#pragma once
// One activity entry of the hub: the animated armature of an activity (the
// bath tub of the spa, the wardrobe of the dress-up...) with its activity
// index, placed in the room at its fixed position and z-order.
#include <string>

#include "scene/Armature.h"
#include "state/DataCenterHander.h"

class MiniGameNode : public eng::Armature {
public:
    // Position in the room and z-order of one entry.
    struct Place {
        const char* armature;
        eng::Vec2 position;
        int z;
    };
    static const Place kPlaces[DataCenterHander::kMiniGameCount];

    // Registers the entry's armature file and creates it; null (log) for an
    // index without an entry or when the file cannot be used.
    static MiniGameNode* createWithIdx(MiniGameIdxType idx);
    ~MiniGameNode() override;

    // The armature name of an activity ("spa", "washface"...), or null.
    static const char* getArmatureNameByMGIdx(MiniGameIdxType idx);
    // Anchor at the centre, the table's position and z-order, animation 0.
    void setAttribute();
    MiniGameIdxType getCurMiniGameIdx() const { return idx_; }

    const char* typeName() const override { return "MiniGameNode"; }

private:
    MiniGameIdxType idx_ = -1;
    std::string registeredFile_;  // the armature file this entry registered, or empty
};
