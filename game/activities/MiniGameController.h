#pragma once
// Makes the activity layer of an index, constructed only: the loading curtain
// initialises it. 0 spa, 1 face care, 2 hairdo, 3 makeup, 4 dress-up, 5 nails,
// 6 wing design; the next activity after i is (i + 1) mod 7. No state.
#include "state/DataCenterHander.h"

class MiniGameBase;

class MiniGameController {
public:
    // The layer of the index, not yet initialised, with its index stored; null
    // for any other index. The caller hands it to LoadingLayer::setCurrentAndNextLayer.
    static MiniGameBase* miniGameLayer(MiniGameIdxType idx);
    // (idx + 1) mod 7.
    static MiniGameIdxType getNextMiniGameIdx(MiniGameIdxType idx);
};
