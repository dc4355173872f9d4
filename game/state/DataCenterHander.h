#pragma once
// The one place where the player's progress lives: gold (shared by all
// princesses), each princess's hearts and prom need, the hearts earned in the
// running activity and not yet committed, the scores per activity and the
// saved looks ("modelInfos.plist" in the writable folder). Static members only.
#include <string>

#include "core/Value.h"

namespace eng {
class Node;
}

// Activity index: 0 spa, 1 face care, 2 hairdo, 3 makeup, 4 dress-up, 5 nails, 6 wing design.
typedef int MiniGameIdxType;
// Save point number of a look (the numbers are part of the saved-look format).
typedef int ModelChangePoint;

class DataCenterHander {
public:
    static constexpr int kPrincessCount = 4;
    static constexpr int kMiniGameCount = 7;
    static constexpr int kMaxNeedHearts = 3;
    static constexpr const char* kModelInfosFile = "modelInfos.plist";

    // --- current princess (-1 until one is chosen) ------------------------
    static void setEnterModelIdx(int idx);
    static int getEnterModelIdx();

    // --- gold ---------------------------------------------------------------
    static int getGoldCoins();
    // Adds delta (negative to spend); refuses a balance below 0.
    static bool fluctuationGoldCoins(int delta);
    // A registered label shows the balance after every change; null unregisters.
    static void setGoldLabBFV(eng::Node* label);
    // Writes the balance into the registered label once and unregisters it.
    static void updateGoldLabBFV();

    // --- hearts of the current princess ---------------------------------------
    static int getHearts();
    static int getNeedHeartsForCanJoinProm();
    static float getHeartPercentage();
    static void updatePreAddHearts(bool add);
    static int getPreAddHearts();
    // true: commits the pending hearts; false: consumes the hearts after a prom.
    static bool fluctuationHearts(bool add);
    // At application exit: commits pending hearts, only when there are some.
    static void commitPendingHeartsAtExit();

    // --- saved looks ------------------------------------------------------------
    static std::string getModelInfosFilePath();
    static eng::Dictionary* shareModelInfosDic();
    // Writes the whole dictionary atomically; false when the write failed.
    static bool saveModelInfosDic();
    // The current princess's record, created when missing; null before a choice.
    static eng::Dictionary* getCurrentEnterModelInfo();
    static void deleteCurrentEnterModelInfo();

    // --- scores -------------------------------------------------------------------
    static int getMaxScore(MiniGameIdxType idx);
    static int getScore(MiniGameIdxType idx);
    static void addScoreAndSave(MiniGameIdxType idx, int delta);
    static int getTotalScore();

    static eng::Object* getModelChange(ModelChangePoint point);
    static void saveModelChange(ModelChangePoint point, eng::Object* object);

    // An autoreleased string object holding the integer written with "%i".
    static eng::String* convertIntToCCString(int value);

    // Forgets the in-memory state (current princess, pending hearts, label,
    // loaded looks) as a new process would start; preferences and files stay.
    static void resetProcessState();

private:
    static bool princessChosen(const char* what);
};
