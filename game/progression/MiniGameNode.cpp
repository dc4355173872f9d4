/*
 * Turns an activity index into a placed, animated armature, with the table kPlaces supplying file
 * name, position and z-order. createWithIdx registers the armature file, builds the node and
 * starts its animation; the destructor hands that registration back.
 */
#include "progression/MiniGameNode.h"

#include <cstdio>

#include "core/Log.h"

using namespace eng;

namespace {
const char* kTag = "MiniGameNode";
}

// Rows are looked up directly by activity index, so their order must follow the activity
// numbering: index 4 gives cloth at (4, 150) with z 100.
const MiniGameNode::Place MiniGameNode::kPlaces[DataCenterHander::kMiniGameCount] = {
    {"spa", Vec2(-882, -192), 300},     {"washface", Vec2(873, -172), 300}, {"comb", Vec2(-400, -304), 400},
    {"makeup", Vec2(-550, -43), 200},   {"cloth", Vec2(4, 150), 100},       {"nail", Vec2(612, -10), 200},
    {"wings", Vec2(300, -300), 400},
};

const char* MiniGameNode::getArmatureNameByMGIdx(MiniGameIdxType idx) {
    if (idx < 0 || idx >= DataCenterHander::kMiniGameCount) return nullptr;
    return kPlaces[idx].armature;
}

MiniGameNode* MiniGameNode::createWithIdx(MiniGameIdxType idx) {
    const char* name = getArmatureNameByMGIdx(idx);
    if (!name) {
        log::tagged(log::Level::Warn, kTag, "no entry for activity %d", idx);
        return nullptr;
    }
    char file[64];
    std::snprintf(file, sizeof file, "%s%s", name, ".ExportJson");
    if (!ArmatureLibrary::addFile(file)) {
        log::tagged(log::Level::Error, kTag, "entry of activity %d cannot be shown (%s)", idx, file);
        return nullptr;
    }
    ArmatureData* data = ArmatureLibrary::find(name);
    auto* node = new MiniGameNode();
    node->registeredFile_ = file;  // from here on the destructor gives the file back
    if (!data || !node->initWithData(data)) {
        log::tagged(log::Level::Error, kTag, "%s defines no armature %s", file, name);
        delete node;
        return nullptr;
    }
    // The index has to be set before setAttribute runs, since that method returns without placing
    // or animating anything while idx_ is still -1.
    node->idx_ = idx;
    node->setAttribute();
    node->autorelease();
    return node;
}

MiniGameNode::~MiniGameNode() {
    motion()->stop();
    if (!registeredFile_.empty()) ArmatureLibrary::removeFile(registeredFile_);
}

void MiniGameNode::setAttribute() {
    if (idx_ < 0 || idx_ >= DataCenterHander::kMiniGameCount) return;
    const Place& place = kPlaces[idx_];
    setAnchor(0.5f, 0.5f);
    setPosition(place.position);
    setZOrder(place.z);
    motion()->playIndex(0);
}
