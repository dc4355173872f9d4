/*
 * Stores a player's progress per princess in two places. Gold, hearts and the hearts needed for
 * the prom go straight to the preferences and are flushed on each change, while looks and scores
 * share one dictionary that is read from a file on first use and written back by
 * saveModelInfosDic. The chosen princess index is part of the heart keys and the record key, so
 * setEnterModelIdx has to run before those are read or changed. Hearts earned in play first wait
 * in memory and reach the preferences through fluctuationHearts.
 */
#include "state/DataCenterHander.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#include "core/Log.h"
#include "core/Retained.h"
#include "scene/Node.h"
#include "services/Files.h"
#include "services/Plist.h"
#include "services/Prefs.h"
#include "state/LabelText.h"

using eng::Dictionary;
using eng::Object;
using eng::Prefs;
using eng::Retained;

namespace {

const char* const kTag = "DataCenterHander";
const char* const kGoldKey = "goldCoins_nums_byRvt";

// -1 means no princess is chosen; the key helpers below do not check for it, so their callers
// must.
int s_enterModelIdx = -1;
// Hearts earned but not yet stored; held in memory only.
int s_preAddHearts = 0;
// Retained, so the label stays alive here until it is replaced or released.
Retained<eng::Node> s_goldLabel;
Retained<Dictionary> s_modelInfos;

// The format must take exactly one int; a result longer than 63 characters would be cut off.
std::string fmtKey(const char* fmt, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, n);
    return buf;
}

std::string heartsKey() { return fmtKey("heart_nums_byRvt_model%d", s_enterModelIdx); }
std::string needKey() { return fmtKey("needHearts_byRvt_model%d", s_enterModelIdx); }
std::string recordKey() { return fmtKey("emInfoKey_%d", s_enterModelIdx); }
std::string scoreKey(int idx) { return fmtKey("cmgScore_%d", idx); }
std::string pointKey(int point) { return fmtKey("modCaePoint_%d", point); }

int readHearts() { return Prefs::shared().getInt(heartsKey(), 0); }
// The need defaults to 1, so a princess without saved values fills her meter with a single heart.
int readNeed() { return Prefs::shared().getInt(needKey(), 1); }

bool validMiniGame(int idx, const char* what) {
    if (idx >= 0 && idx < DataCenterHander::kMiniGameCount) return true;
    eng::log::tagged(eng::log::Level::Warn, kTag, "%s: activity index %d out of range", what, idx);
    return false;
}

// Keeps a damaged saved-looks file (or a folder standing in its place) aside
// under "<name>.bad" (numbered when that name is taken) so the next save
// cannot overwrite the player's data and goes through.
void setAsideDamaged(const std::string& path, const char* why) {
    std::string target = eng::Files::setAside(path);
    if (!target.empty())
        eng::log::tagged(eng::log::Level::Warn, kTag, "%s is %s; kept as %s, starting from empty looks", path.c_str(),
                         why, target.c_str());
    else
        eng::log::tagged(eng::log::Level::Error, kTag, "%s is %s and could not be renamed; starting from empty looks",
                         path.c_str(), why);
}

}  // namespace

bool DataCenterHander::princessChosen(const char* what) {
    if (s_enterModelIdx >= 0) return true;
    eng::log::tagged(eng::log::Level::Warn, kTag, "%s: no princess chosen yet", what);
    return false;
}

// --- current princess --------------------------------------------------------

void DataCenterHander::setEnterModelIdx(int idx) {
    // -1 is accepted as well and clears the choice; other values out of range leave the current
    // choice as it was.
    if (idx < -1 || idx >= kPrincessCount) {
        eng::log::tagged(eng::log::Level::Warn, kTag, "setEnterModelIdx: princess index %d out of range", idx);
        return;
    }
    s_enterModelIdx = idx;
}

int DataCenterHander::getEnterModelIdx() { return s_enterModelIdx; }

// --- gold ----------------------------------------------------------------------

int DataCenterHander::getGoldCoins() { return Prefs::shared().getInt(kGoldKey, 0); }

bool DataCenterHander::fluctuationGoldCoins(int delta) {
    // Summed in 64 bits so that both limits can be tested before narrowing. With 50 coins, a delta
    // of -80 gives -30, which is refused with nothing written.
    long long next = static_cast<long long>(getGoldCoins()) + delta;
    if (next < 0) return false;
    if (next > INT_MAX) {
        eng::log::tagged(eng::log::Level::Warn, kTag, "fluctuationGoldCoins: balance would overflow");
        return false;
    }
    Prefs::shared().setInt(kGoldKey, static_cast<int>(next));
    Prefs::shared().flush();
    if (s_goldLabel) setLabelText(s_goldLabel.get(), fmtKey("%i", static_cast<int>(next)));
    return true;
}

void DataCenterHander::setGoldLabBFV(eng::Node* label) { s_goldLabel = label; }

// Writes the balance one last time and lets go of the label; later gold changes reach no label
// until setGoldLabBFV is called again.
void DataCenterHander::updateGoldLabBFV() {
    if (!s_goldLabel) return;
    setLabelText(s_goldLabel.get(), fmtKey("%i", getGoldCoins()));
    s_goldLabel.reset();
}

// --- hearts ------------------------------------------------------------------------

int DataCenterHander::getHearts() { return s_enterModelIdx < 0 ? 0 : readHearts(); }

// Answers 1 with no princess chosen, which together with getHearts giving 0 makes the meter read
// as not full.
int DataCenterHander::getNeedHeartsForCanJoinProm() { return s_enterModelIdx < 0 ? 1 : readNeed(); }

float DataCenterHander::getHeartPercentage() {
    if (s_enterModelIdx < 0) return 0;
    int n = readNeed();
    // Guards the division below; otherwise 2 hearts of 5 needed give 40.
    if (n <= 0) return 0;
    return static_cast<float>(readHearts()) / static_cast<float>(n) * 100.0f;
}

void DataCenterHander::updatePreAddHearts(bool add) {
    if (!add) {
        s_preAddHearts = 0;
        return;
    }
    if (!princessChosen("updatePreAddHearts")) return;
    float room = static_cast<float>(readNeed() - readHearts());
    // Adds one waiting heart, but never more than the meter still has room for. With 1 heart of 3
    // stored, repeated calls give 1, 2 and then stay at 2.
    float p = std::min(std::max(static_cast<float>(s_preAddHearts + 1), 0.0f), std::max(room, 0.0f));
    s_preAddHearts = static_cast<int>(p);
}

int DataCenterHander::getPreAddHearts() { return s_preAddHearts; }

bool DataCenterHander::fluctuationHearts(bool add) {
    // The waiting hearts are taken out before any check, so every call uses them up, even one that
    // is refused or that spends.
    int p = s_preAddHearts;
    s_preAddHearts = 0;
    if (!princessChosen("fluctuationHearts")) return false;
    int h = readHearts(), n = readNeed();
    Prefs& prefs = Prefs::shared();
    if (add) {
        if (h >= n) return false;
        // Stores the waiting hearts, capped at the need: 1 stored plus 2 waiting out of 3 gives 3.
        prefs.setInt(heartsKey(), std::min(std::max(h + p, 0), n));
        prefs.flush();
        return true;
    }
    // Spending needs a full meter. It empties the meter and makes the next one a heart longer
    // until kMaxNeedHearts is reached: 3 of 3 becomes 0 of 4.
    if (h < n) return false;
    if (n + 1 <= kMaxNeedHearts) prefs.setInt(needKey(), n + 1);
    prefs.setInt(heartsKey(), 0);
    prefs.flush();
    return true;
}

void DataCenterHander::commitPendingHeartsAtExit() {
    // A second call does nothing, because fluctuationHearts has already reset the waiting count.
    if (s_preAddHearts > 0) fluctuationHearts(true);
}

// --- saved looks ----------------------------------------------------------------------

std::string DataCenterHander::getModelInfosFilePath() { return eng::Files::writableFolder() + kModelInfosFile; }

// Loads the file once and then keeps answering from memory. A missing or unreadable file leads to
// an empty dictionary, so the result is never null; the caller does not own it.
Dictionary* DataCenterHander::shareModelInfosDic() {
    if (s_modelInfos) return s_modelInfos.get();
    std::string path = getModelInfosFilePath();
    switch (eng::Files::entryAt(path)) {
        case eng::Files::Entry::None:
            break;
        case eng::Files::Entry::File:
            if (Retained<Dictionary> loaded = eng::Plist::readDict(path)) s_modelInfos = loaded;
            else setAsideDamaged(path, "damaged");
            break;
        case eng::Files::Entry::Other:
            setAsideDamaged(path, "not a regular file");
            break;
    }
    if (!s_modelInfos) s_modelInfos = eng::newValue<Dictionary>();
    return s_modelInfos.get();
}

bool DataCenterHander::saveModelInfosDic() {
    // Plist::write serialises the whole dictionary first, then writes a
    // temporary file beside the target and renames it over the old one.
    bool ok = eng::Plist::write(getModelInfosFilePath(), shareModelInfosDic());
    if (!ok) eng::log::tagged(eng::log::Level::Error, kTag, "saving %s failed; the looks stay in memory", kModelInfosFile);
    return ok;
}

// Finds the princess's record or adds an empty one, so even a plain score query can create it.
// Null comes back only when no princess is chosen.
Dictionary* DataCenterHander::getCurrentEnterModelInfo() {
    if (!princessChosen("getCurrentEnterModelInfo")) return nullptr;
    Dictionary* all = shareModelInfosDic();
    std::string key = recordKey();
    if (Dictionary* record = all->dictFor(key)) return record;
    Retained<Dictionary> record = eng::newValue<Dictionary>();
    all->set(key, record.get());
    return record.get();
}

// Looks and scores live in the same record, so both go together, and the file is rewritten at
// once. Hearts and gold are in the preferences and stay.
void DataCenterHander::deleteCurrentEnterModelInfo() {
    if (!princessChosen("deleteCurrentEnterModelInfo")) return;
    shareModelInfosDic()->remove(recordKey());
    saveModelInfosDic();
}

// --- scores -------------------------------------------------------------------------------

int DataCenterHander::getMaxScore(MiniGameIdxType idx) {
    // Highest score for each activity, by index; addScoreAndSave clamps to it.
    static const int kMax[kMiniGameCount] = {2000, 2000, 4000, 4000, 3000, 4000, 3000};
    return idx >= 0 && idx < kMiniGameCount ? kMax[idx] : 0;
}

int DataCenterHander::getScore(MiniGameIdxType idx) {
    if (!validMiniGame(idx, "getScore")) return 0;
    Dictionary* record = getCurrentEnterModelInfo();
    return record ? record->intFor(scoreKey(idx), 0) : 0;
}

void DataCenterHander::addScoreAndSave(MiniGameIdxType idx, int delta) {
    if (!validMiniGame(idx, "addScoreAndSave")) return;
    Dictionary* record = getCurrentEnterModelInfo();
    if (!record) return;
    int old = record->intFor(scoreKey(idx), 0);
    // Added as doubles so a large delta cannot overflow an int. With a cap of 2000, 1900 plus 300
    // ends at 2000, and a negative total ends at 0.
    double v = std::min(std::max(static_cast<double>(old) + delta, 0.0), static_cast<double>(getMaxScore(idx)));
    int next = static_cast<int>(v);
    if (next == old) return;
    record->set(scoreKey(idx), convertIntToCCString(next));
}

int DataCenterHander::getTotalScore() {
    int total = 0;
    for (int i = 0; i < kMiniGameCount; ++i) total += getScore(i);
    return total;
}

Object* DataCenterHander::getModelChange(ModelChangePoint point) {
    // The index is tested here first so that asking without a princess gives null without logging
    // a warning.
    Dictionary* record = s_enterModelIdx < 0 ? nullptr : getCurrentEnterModelInfo();
    return record ? record->get(pointKey(point)) : nullptr;
}

void DataCenterHander::saveModelChange(ModelChangePoint point, Object* object) {
    Dictionary* record = getCurrentEnterModelInfo();
    if (record) record->set(pointKey(point), object);
}

eng::String* DataCenterHander::convertIntToCCString(int value) { return eng::String::create(fmtKey("%i", value)); }

// Drops only what is in memory: looks not yet saved are lost, preferences stay, and the next
// access reads the file again.
void DataCenterHander::resetProcessState() {
    s_enterModelIdx = -1;
    s_preAddHearts = 0;
    s_goldLabel.reset();
    s_modelInfos.reset();
}
