/*
 * Dresses a rival by chance in init, then lets a screen mark her as liked. init reads the item
 * catalogue once; pick and countIn draw indexes from that shared copy, the inherited change
 * methods apply them, and stepLvl_ adds up the steps. Colours come from separate palette files
 * through createColor. The like frame, its heart and the shadow are children made later on
 * request, each at most once. createDzFrame has to come before swtichDzSelStatus and setDzDone,
 * which do nothing without a frame.
 */
#include "progression/RandomModel.h"

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <map>
#include <vector>

#include "core/Log.h"
#include "core/Retained.h"
#include "core/Value.h"
#include "platform/GameUtils.h"
#include "progression/PromWings.h"
#include "scene/Sprite.h"
#include "services/Plist.h"

using namespace eng;

namespace {
const char* kTag = "RandomModel";
const char* kCatalogueFile = "ItemCatalogue.plist";
const char* kHairColours = "hairCol.plist";
const char* kWingColours = "brush1Col.plist";
const Vec2 kHeartInFrame(101, 43);
const Vec2 kShadowPosition(170, 0);
constexpr int kHeartZ = 2;

// "r|g|b" with three whole numbers 0 to 255; false for anything else (a
// multicolour entry, a damaged one).
bool plainColour(const std::string& text, Color3B* out) {
    std::vector<std::string> parts;
    strSplit(text, "|", parts);
    if (parts.size() != 3) return false;
    int rgb[3];
    for (size_t i = 0; i < 3; ++i) {
        const std::string& s = parts[i];
        // At most three characters, all digits, keeps atoi within 0 to 999, so it cannot overflow
        // and only the upper bound is left to check. "12|300|5" fails there, and the output colour
        // is not written on any failure.
        if (s.empty() || s.size() > 3) return false;
        for (char c : s)
            if (c < '0' || c > '9') return false;
        rgb[i] = std::atoi(s.c_str());
        if (rgb[i] > 255) return false;
    }
    *out = Color3B(static_cast<uint8_t>(rgb[0]), static_cast<uint8_t>(rgb[1]), static_cast<uint8_t>(rgb[2]));
    return true;
}

// Palette entries are looked up by text, so key 7 becomes "7" with no padding.
std::string keyText(int key) {
    char text[16];
    std::snprintf(text, sizeof text, "%i", key);
    return text;
}

// How many keys 0, 1, 2 ... in a row of a palette hold plain colours.
int plainColourRun(const char* plist) {
    // Counting stops at the first key that is not a plain colour, even if plain ones follow: with
    // keys 0 to 9 plain and 10 multicolour the result is 10, and keys 0 to 9 can all be used.
    Retained<Dictionary> palette = Plist::readDict(plist);
    if (!palette) return 0;
    int n = 0;
    Color3B c;
    while (plainColour(palette->stringFor(keyText(n)), &c)) ++n;
    return n;
}
}  // namespace

RandomModel* RandomModel::create() { return createObject<RandomModel>(); }

// Reads the file anew on each call, so it works without a model and after init has let its own
// copy go.
int RandomModel::catalogueCount(const std::string& category) {
    Retained<Dictionary> catalogue = Plist::readDict(kCatalogueFile);
    return countIn(catalogue.get(), category);
}

int RandomModel::countIn(const Dictionary* catalogue, const std::string& category) {
    if (!catalogue) {
        log::tagged(log::Level::Error, kTag, "item catalogue '%s' cannot be read", kCatalogueFile);
        return 0;
    }
    // A category that is absent is logged as an error, unlike one that is present with a count of
    // 0; both give 0. A negative count is also raised to 0 below.
    if (!catalogue->has(category)) {
        log::tagged(log::Level::Error, kTag, "item catalogue has no category '%s'", category.c_str());
        return 0;
    }
    return std::max(0, catalogue->intFor(category, 0));
}

int RandomModel::pick(const char* category, int low) const {
    const int n = countIn(catalogue_.get(), category);
    // The highest index is n - 1, so it must reach low. With low 1, a count of 1 gives 0 < 1 and
    // no draw, while a count of 5 draws from 1 to 4.
    if (n - 1 < low) {
        log::tagged(log::Level::Warn, kTag, "category '%s' holds %d items; none is drawn", category, n);
        return -1;
    }
    return GET_INT_RANDAM(low, n - 1);
}

// The palette is read on each call, and every failure is logged and gives black, so callers always
// get a usable colour.
Color3B RandomModel::createColor(int key, const char* plist) {
    Retained<Dictionary> palette = Plist::readDict(plist);
    if (!palette) {
        log::tagged(log::Level::Warn, kTag, "palette '%s' cannot be read; black", plist);
        return Color3B(0, 0, 0);
    }
    const std::string text = palette->stringFor(keyText(key));
    Color3B colour(0, 0, 0);
    if (text.empty()) {
        log::tagged(log::Level::Warn, kTag, "palette '%s' has no colour %d; black", plist, key);
    } else if (!plainColour(text, &colour)) {
        log::tagged(log::Level::Warn, kTag, "colour %d of '%s' is not a plain colour ('%s'); black", key, plist,
                    text.c_str());
        colour = Color3B(0, 0, 0);
    }
    return colour;
}

bool RandomModel::init() {
    // When the base set-up fails, init stops before the catalogue is read or anything is drawn.
    if (!initRand()) return false;
    stepLvl_ = 0;
    catalogue_ = Plist::readDict(kCatalogueFile);
    // initRand shows the entered princess's saved pupils: a rival starts with her own eyes.
    changePuil(0, false);

    // Each draw: its index, when the category holds one, and one step.
    const auto dress = [this](const char* category, int low, void (ModelBase::*change)(int, bool)) {
        const int i = pick(category, low);
        // Without an index the part stays as it is and no step is added, so one short category
        // does not stop the rest of the dressing.
        if (i < 0) return;
        (this->*change)(i, false);
        ++stepLvl_;
    };

    const int ranpuil = GET_INT_RANDAM(0, 3);
    log::tagged(log::Level::Debug, kTag, "+++++++++++ranpuil = %d", ranpuil + 1);
    // One value in four leads to a pupil draw; otherwise the pupils set above stay.
    if (ranpuil == 0) dress("pupil", 1, &ModelBase::changePuil);

    dress("lip", 1, &ModelBase::changeLip);
    dress("eyeBrow", 1, &ModelBase::changeEyeBrow);

    const int ranface = GET_INT_RANDAM(0, 2);
    log::tagged(log::Level::Debug, kTag, "+++++++++++ranface = %d", ranface + 1);
    // The first case adds one step at most, the other two add up to two, as lashes come with
    // either a face picture or rouge.
    switch (ranface) {
        case 0: dress("eyeShadow", 1, &ModelBase::changeEyeShadow); break;
        case 1:
            dress("eyeLash", 1, &ModelBase::changeEyeLash);
            dress("facePic", 1, &ModelBase::changePic);
            break;
        default:
            dress("eyeLash", 1, &ModelBase::changeEyeLash);
            dress("rouge", 1, &ModelBase::changeRouge);
            break;
    }

    // The seven non-empty combinations of hat, earring and necklace.
    const int ranhead = GET_INT_RANDAM(0, 6);
    log::tagged(log::Level::Debug, kTag, "+++++++++++ranhead = %d", ranhead + 1);
    // Adding 1 turns 0 to 6 into 1 to 7, so at least one bit is set. A draw of 4 gives 5, binary
    // 101: hat and necklace, no earring.
    const int jewels = ranhead + 1;  // bit 0 hat, bit 1 earring, bit 2 necklace
    if (jewels & 1) dress("hat", 1, &ModelBase::changeHat);
    if (jewels & 2) dress("earring", 1, &ModelBase::changeEarring);
    if (jewels & 4) dress("necklace", 1, &ModelBase::changeNecklace);

    // Clothes and shoes may use index 0; the other categories are drawn from 1 upwards.
    dress("clothe", 0, &ModelBase::changeClothe);
    dress("shoe", 0, &ModelBase::changeShoe);

    const int randiamond = GET_INT_RANDAM(0, 3);
    log::tagged(log::Level::Debug, kTag, "+++++++++++randiamond = %d", randiamond + 1);
    if (randiamond == 0) dress("diamond", 1, &ModelBase::changeDiamond);

    // Hair: a plain colour of the palette (never past the catalogue's count nor
    // past the palette's plain colours), a back and a front style; one step.
    const int colours = std::min(countIn(catalogue_.get(), "hairColor"), plainColourRun(kHairColours));
    const int back = pick("hairBack", 1);
    const int front = pick("hairFront", 1);
    // Colour, back and front are needed together. Key 0 is never drawn, so two colours are the
    // least that leave a choice, namely key 1.
    if (colours >= 2 && back >= 1 && front >= 1) {
        const Color3B colour = createColor(GET_INT_RANDAM(1, colours - 1), kHairColours);
        createRandomHair(colour, back, front);
        ++stepLvl_;
    } else {
        log::tagged(log::Level::Warn, kTag, "no hair can be drawn (%d plain colours); her own hair stays", colours);
    }

    const int ranwing = GET_INT_RANDAM(0, 3);
    log::tagged(log::Level::Debug, kTag, "+++++++++++ranwing = %d", ranwing + 1);
    if (ranwing == 0) {
        const Color3B first = createColor(GET_INT_RANDAM(1, kWingColourKeys), kWingColours);
        const Color3B second = createColor(GET_INT_RANDAM(1, kWingColourKeys), kWingColours);
        wings_ = prom_wings::addRandom(this, first, second, GET_INT_RANDAM(1, kWingStyles));
        // Wings weigh three steps, and only if they were made. If every draw finds an index, the
        // total runs from 7 (lip, eyebrow, eye shadow, one jewel, clothes, shoes, hair) to 15
        // (twelve single steps plus the wings).
        if (wings_) stepLvl_ += kWingStepLevel;
    }
    // The copy serves dressing only; a pick after this would find no catalogue, log an error and
    // return -1.
    catalogue_ = nullptr;
    return true;
}

void RandomModel::createDzFrame(Vec2 point) {
    // A later call keeps the first frame at its first point. If the picture was missing, the
    // pointer is still null and the next call tries again.
    if (likeFrame_) return;
    likeFrame_ = Sprite::create("ml_dzFrame.png");
    if (!likeFrame_) {
        log::tagged(log::Level::Warn, kTag, "missing picture ml_dzFrame.png; the rival is liked by tapping her");
        return;
    }
    likeFrame_->setPosition(point);
    addChild(likeFrame_, kLikeFrameZ);
}

bool RandomModel::isDzSeleted(Vec2 worldPoint) const {
    // Her bounds are compared in her parent's space, but the frame is her child, so its bounds are
    // compared in her own space. The same screen point therefore needs two conversions.
    const Vec2 inParent = parent() ? parent()->toLocal(worldPoint) : worldPoint;
    if (bounds().contains(inParent)) return true;
    return likeFrame_ && likeFrame_->bounds().contains(toLocal(worldPoint));
}

void RandomModel::swtichDzSelStatus(bool pressed) {
    // The colour is a tint: 200 darkens the frame while pressed, and 255 shows the picture
    // unchanged.
    if (likeFrame_) likeFrame_->setColor(pressed ? Color3B(200, 200, 200) : Color3B(255, 255, 255));
}

void RandomModel::setDzDone() {
    if (!likeFrame_) return;
    // The pressed tint is cleared before the heart check, so a repeated call still resets the
    // frame but adds no second heart.
    likeFrame_->setColor(Color3B(255, 255, 255));
    if (likeHeart_) return;
    likeHeart_ = Sprite::create("comm_heart.png");
    if (!likeHeart_) return;
    likeHeart_->setPosition(kHeartInFrame);
    likeFrame_->addChild(likeHeart_, kHeartZ);
}

void RandomModel::showShadow() {
    // Repeated calls keep the one shadow; its negative z-order puts it behind her other parts, the
    // wings at -100 included.
    if (shadow_) return;
    shadow_ = Sprite::create("ml_sh.png");
    if (!shadow_) return;
    shadow_->setPosition(kShadowPosition);
    addChild(shadow_, kShadowZ);
}
