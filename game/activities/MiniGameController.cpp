/*
 * Turns an activity index into a newly constructed layer that carries this index, and steps from
 * one index to the next in a closed ring.
 */
#include "activities/MiniGameController.h"

#include "activities/DesignLayer.h"
#include "activities/DressupLayer.h"
#include "activities/FaceLayer.h"
#include "activities/HairLayer.h"
#include "activities/MakeupLayer.h"
#include "activities/NailLayer.h"
#include "activities/MiniGameBase.h"
#include "activities/SpaLayer.h"
#include "core/Log.h"

MiniGameBase* MiniGameController::miniGameLayer(MiniGameIdxType idx) {
    MiniGameBase* layer = nullptr;
    // One line per activity.
    switch (idx) {
        case 0: layer = new SpaLayer(); break;  // spa
        case 1: layer = new FaceLayer(); break;  // face care
        case 2: layer = new HairLayer(); break;  // hairdo
        case 3: layer = new MakeupLayer(); break;  // makeup
        case 4: layer = new DressupLayer(); break;  // dress-up
        case 5: layer = new NailLayer(); break;  // nails
        case 6: layer = new DesignLayer(); break;  // wing design
        default:
            eng::log::tagged(eng::log::Level::Warn, "MiniGameController", "no activity with index %d", idx);
            return nullptr;
    }
    layer->setMiniGameIdx(idx);
    return layer;
}

MiniGameIdxType MiniGameController::getNextMiniGameIdx(MiniGameIdxType idx) {
    // Adding n before the second remainder keeps the result in range for negative input, as a C++
    // remainder takes the sign of the dividend: with 7 activities, 6 gives 0, -1 gives 0 and -3
    // gives -2 + 7 = 5.
    const int n = DataCenterHander::kMiniGameCount;
    return ((idx + 1) % n + n) % n;
}
