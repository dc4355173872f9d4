// The body, the coordinate rules, the dressed layers, the eyes and the change
// effect of the princess model. Hair and head wear: ModelBaseHair.cpp.
#include "model/ModelBase.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "actions/Actions.h"
#include "core/Director.h"
#include "core/Log.h"
#include "platform/GameUtils.h"
#include "render/TextureCache.h"
#include "scene/Armature.h"
#include "scene/Emitter.h"
#include "scene/RenderTexture.h"
#include "state/DataCenterHander.h"

using namespace eng;
namespace {

const char* const kTag = ModelBase::kLogTag;

// The half-model picture is the upper part of the full figure enlarged by
// 946 / 340 with the top edges aligned.
constexpr float kA = ModelBase::kHalfWidth / ModelBase::kFullWidth;
// The inverse of kA: about 0.359 against 2.782. The drop below works out as 707 * 946 / 340 - 833,
// about 1134 half units.
constexpr float kHalfToFull = ModelBase::kFullWidth / ModelBase::kHalfWidth;
// How far the half model's origin lies above the full model's, in half units.
constexpr float kHalfDrop = ModelBase::kFullHeight * kA - ModelBase::kHalfHeight;

const char* const kEyeFile = "eye.ExportJson";
const char* const kEyeArmature = "eye";
const char* const kEyeMovement = "act";

// Clothe positions on the full model, by clothe index 0 to 30.
const Vec2 kClothePositions[] = {
    {154, 253},   {184, 242}, {174, 373}, {152, 254},   {149, 404}, {191, 248}, {165, 250}, {221, 273},
    {151, 302},   {172, 290}, {176, 276}, {165, 240},   {171, 360}, {166.5f, 262.5f}, {183, 271},
    {118, 286.6f}, {170, 254}, {187, 239}, {183.3f, 294.5f}, {204, 309}, {184, 248}, {172, 286},
    {180, 290},   {155, 320}, {168, 302}, {185, 262},   {194, 300}, {177, 239}, {177, 239}, {160, 306},
    {188, 248},
};
constexpr int kClothePositionCount = int(sizeof(kClothePositions) / sizeof(kClothePositions[0]));

// A second part of a layer (clothe and diamond bottoms); null, with a log line,
// when the pack does not hold it: the layer is then shown without it.
Texture* loadSecondPart(const char* what, const char* pattern, int index) {
    char file[96];
    std::snprintf(file, sizeof file, pattern, index);
    Texture* tex = TextureCache::instance().load(file);
    if (!tex) {
        log::tagged(log::Level::Error, kTag, "%s %d: its second part \"%s\" cannot be loaded; shown without it", what,
                    index, file);
    }
    return tex;
}

// Clothes with a part drawn behind the body.
bool clotheHasBottom(int index) {
    // A dress listed here needs a du_clothe_%d_bottom.png; without that file changeClothe logs an
    // error and shows the front alone.
    switch (index) {
        case 0: case 2: case 4: case 22: case 23: case 26: case 29: return true;
        default: return false;
    }
}

// Diamond positions by diamond index 1 to 17 (index 0 unused).
const Vec2 kDiamondPositions[] = {
    {0, 0},         {17, 355},  {17, 355},   {19, 345},      {17, 355},  {336, 355},
    {336, 355},     {336, 355}, {170.5f, 442}, {170.5f, 442}, {172, 450}, {170, 436.7f},
    {171, 442.5f},  {169, 440}, {169, 439.5f}, {170, 442},    {107, 394}, {162, 401},
};
constexpr int kDiamondPositionCount = int(sizeof(kDiamondPositions) / sizeof(kDiamondPositions[0]));
constexpr int kDiamondWithBottom = 16;

Vec2 visibleCentre() {
    Director& d = Director::instance();
    return d.visibleOrigin() + Vec2(d.visibleSize().width / 2, d.visibleSize().height / 2);
}

Vec2 centreOf(const Rect& r) { return Vec2(r.midX(), r.midY()); }
Vec2 sizeOf(const Rect& r) { return Vec2(r.size.width, r.size.height); }

}  // namespace

// Layer sprites are reused from one picture to the next and the sizes can differ, so the region is
// set anew from the new texture each time.
void ModelBase::showWhole(Sprite* sprite, Texture* texture) {
    sprite->setTexture(texture);
    const Size s = texture->contentSize();
    sprite->setTextureRegion(Rect(0, 0, s.width, s.height));
}

// What is stored here comes back through savedInt, which must be able to read it as an integer.
void ModelBase::saveInt(ModelChangePoint point, int value) {
    DataCenterHander::saveModelChange(point, DataCenterHander::convertIntToCCString(value));
}

std::string ModelBase::fileFor(const char* pattern, int index) {
    char buf[128];
    // A name longer than 127 characters would be cut here, and the load would then look for the
    // shortened name.
    std::snprintf(buf, sizeof buf, pattern, index);
    return buf;
}

// Callers use this before they touch an index or a sprite, so on null they can return with the old
// look intact.
Texture* ModelBase::loadLayerPicture(const char* what, const char* pattern, int index) {
    const std::string file = fileFor(pattern, index);
    Texture* tex = TextureCache::instance().load(file);
    if (!tex) {
        log::tagged(log::Level::Error, kTag, "%s %d has no picture \"%s\"; the change is refused", what, index,
                    file.c_str());
    }
    return tex;
}

// One row of the layers table for the layers that share the plain change rule.
struct ModelBase::DressedLayer {
    const char* what;
    const char* pattern;
    ModelChangePoint point;
    // Draw order among the body's children: the hat uses 600, the earring 300 and the necklace 18,
    // against 10 or 20 for the dress.
    int z;
    // The point of the picture that is pinned to position. With (1, 1) pictures of different sizes
    // share their upper right corner.
    Vec2 anchor;
    Vec2 position;  // full-model units, converted
    // Effect: at a fixed point (converted), or at the centre of the layer's box.
    bool effectAtBox;
    // Full-model units, read only when effectAtBox is false; the necklace row therefore leaves it
    // empty.
    Vec2 effectPoint;
    // True spreads the particles over the size of the layer's box; false passes (0, 0).
    bool spreadFromBox;
};

namespace {
const Vec2 kNone(0, 0);
}

// --- construction ---------------------------------------------------------------------

ModelBase::ModelBase() = default;

ModelBase::~ModelBase() {
    // The flag is set only when this model's own addFile succeeded, so a model whose body failed
    // to load removes nothing.
    if (eyeFileAdded_) ArmatureLibrary::removeFile(kEyeFile);
}

bool ModelBase::init(bool full) { return buildBody(full, DataCenterHander::getEnterModelIdx()); }

bool ModelBase::initRand() { return buildBody(true, GET_INT_RANDAM(0, DataCenterHander::kPrincessCount - 1)); }

bool ModelBase::buildBody(bool full, int modelIdx) {
    // Both fields must be set before the eyes are built: convertPos and convertScale read isFull_,
    // and the eyelash and pupil file names use modelIdx_.
    isFull_ = full;
    modelIdx_ = modelIdx;
    const std::string body = fileFor(full ? "mf_model%d.png" : "mh_model%d.png", modelIdx);
    if (!Sprite::initWithFile(body)) {
        log::tagged(log::Level::Error, kTag, "the body \"%s\" of princess %d cannot be loaded; no model", body.c_str(),
                    modelIdx);
        return false;
    }
    if (full) {
        setPosition(visibleCentre());
    } else {
        Director& d = Director::instance();
        // Half the picture's height above the visible bottom, so with a centred anchor the
        // close-up rests on the lower edge of the screen.
        setPosition(d.visibleOrigin().x + d.visibleSize().width / 2, d.visibleOrigin().y + bounds().size.height / 2);
    }
    // The eyes come before the pupils: changePuil puts its sprites into the bones of eye_. Without
    // eye_ it would only record the index, and a later call with the same index would return
    // early.
    initEye();
    loadPuil();
    gotoEyeAction(EyeActionNormal);
    return true;
}

// --- coordinates ------------------------------------------------------------------------

Vec2 ModelBase::convertPos(Vec2 p) const {
    if (isFull_) return p;
    // Scales up to half units, then moves the origin up to the half picture's lower edge. The top
    // of the figure, y 707, becomes 1967.1 - 1134.1 = 833, the top of the half picture. Points
    // below the close-up come out negative.
    return Vec2(p.x * kA, p.y * kA - kHalfDrop);
}

// Layer pictures are drawn at half-model resolution, so the full model shrinks them: a scale of 1
// becomes about 0.359, and a picture 100 units wide covers about 36.
float ModelBase::convertScale(float s) const { return isFull_ ? s * kHalfToFull : s; }

Vec2 ModelBase::convertHalfToFullPos(Vec2 p) const {
    if (!isFull_) return p;
    // Undoes convertPos: the half point (473, 833) gives x 170 and y (833 + 1134.1) * 0.359, about
    // 707, the top centre of the full figure.
    return Vec2(p.x * kHalfToFull, (p.y + kHalfDrop) * kHalfToFull);
}

// --- saved points -------------------------------------------------------------------------

bool ModelBase::intFromValue(Object* saved, int* out, std::string* why) {
    if (auto* integer = as<Integer>(saved)) {
        if (integer->value() < INT_MIN || integer->value() > INT_MAX) {
            *why = "an integer out of range";
            return false;
        }
        *out = static_cast<int>(integer->value());
        return true;
    }
    auto* text = as<String>(saved);
    if (!text) {
        *why = "no integer text";
        return false;
    }
    const char* s = text->c_str();
    char* end = nullptr;
    // strtol reports overflow through errno but does not clear it on success, so an old ERANGE
    // would otherwise refuse a good number.
    errno = 0;
    long v = std::strtol(s, &end, 10);
    while (end && (*end == ' ' || *end == '\t' || *end == '\n')) ++end;
    // Only a complete number passes: "12" followed by blanks gives 12, while "12a" and an empty
    // text are refused. For 3000000000 a 32-bit long trips ERANGE and a 64-bit long trips the
    // INT_MAX test.
    if (end == s || !end || *end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) {
        *why = "\"" + text->value() + "\", not an integer";
        return false;
    }
    *out = static_cast<int>(v);
    return true;
}

// Nothing saved is normal and gives false without a log line; a damaged entry gives false with a
// warning. In both cases *out keeps the caller's value.
bool ModelBase::savedInt(ModelChangePoint point, const char* what, int* out) {
    Object* saved = DataCenterHander::getModelChange(point);
    if (!saved) return false;
    std::string why;
    if (intFromValue(saved, out, &why)) return true;
    log::tagged(log::Level::Warn, kTag, "saved %s (point %d) holds %s; shown as nothing saved", what, point,
                why.c_str());
    return false;
}

void ModelBase::restoreDressedLayer(ModelChangePoint point, const char* what, void (ModelBase::*change)(int, bool)) {
    int index = 0;
    // Passing false for save keeps a restore from writing the same value back and from playing the
    // change effect. If the picture is refused, the layer keeps the index it had, -1 on a new
    // model.
    if (savedInt(point, what, &index)) (this->*change)(index, false);
}

// --- dressed layers ---------------------------------------------------------------------------

void ModelBase::changeDressedLayer(const DressedLayer& layer, Sprite*& sprite, int& current, int index, bool save) {
    // Indices start at -1, so a first request for 0 gets through and is recorded. Repeating the
    // current index neither saves nor plays the effect, even with save true.
    if (index == current) return;
    Texture* tex = nullptr;
    if (index > 0) {
        tex = loadLayerPicture(layer.what, layer.pattern, index);
        if (!tex) return;
    }
    current = index;
    if (index > 0) {
        // Anchor, scale and position are set once, when the sprite is made; later changes swap
        // only the picture.
        if (!sprite) {
            sprite = Sprite::create();
            sprite->setAnchor(layer.anchor);
            sprite->setScale(convertScale(1));
            sprite->setPosition(convertPos(layer.position));
            addChild(sprite, layer.z);
        }
        showWhole(sprite, tex);
    } else if (sprite) {
        sprite->removeFromParent();
        // The parameter is a reference to the member, such as hat_, so this clears the member
        // itself and the next positive index makes a new sprite.
        sprite = nullptr;
    }
    if (!save) return;
    saveInt(layer.point, index);
    // A removal is saved but gets no effect. The sprite is null by now, so bounds() below must not
    // be reached.
    if (index <= 0) return;
    // Measured after showWhole, so the box has the size of the new picture.
    const Rect box = sprite->bounds();
    const Vec2 at = layer.effectAtBox ? centreOf(box) : convertPos(layer.effectPoint);
    createEffectForChange(at, layer.spreadFromBox ? sizeOf(box) : kNone);
}

void ModelBase::changeHat(int index, bool save) {
    // One static row can serve both presentations because it holds full-model units, which
    // changeDressedLayer converts for the model at hand.
    static const DressedLayer kHat{"hat", "du_hat_%d.png", MCP_HAT, 600, Vec2(1, 1), Vec2(295, 804),
                                   false, Vec2(172, 686), false};
    changeDressedLayer(kHat, hat_, hatIdx_, index, save);
}

void ModelBase::changeEarring(int index, bool save) {
    static const DressedLayer kEarring{"earring", "du_earring_%d.png", MCP_EARRING, 300, Vec2(0.5f, 0.5f),
                                       Vec2(173.5f, 594), false, Vec2(173.5f, 594), true};
    changeDressedLayer(kEarring, earring_, earringIdx_, index, save);
}

void ModelBase::changeNecklace(int index, bool save) {
    static const DressedLayer kNecklace{"necklace", "du_necklace_%d.png", MCP_NECKLACE, 18, Vec2(1, 1),
                                        Vec2(217, 587), true, Vec2(), true};
    changeDressedLayer(kNecklace, necklace_, necklaceIdx_, index, save);
}

void ModelBase::changeShoe(int index, bool save) {
    // The starting value -1 lets the first change to 0 through, which then loads a picture instead
    // of removing the layer.
    if (index == shoeIdx_) return;
    // The shoe always shows a picture: index 0 is the default pair.
    Texture* tex = loadLayerPicture("shoe", "du_shoe_%d.png", index);
    if (!tex) return;
    shoeIdx_ = index;
    if (!shoe_) {
        shoe_ = Sprite::create();
        shoe_->setAnchor(0, 0);
        shoe_->setPosition(61, -20);
        addChild(shoe_, 5);
    }
    showWhole(shoe_, tex);
    if (!save) return;
    saveInt(MCP_SHOE, index);
    const Rect box = shoe_->bounds();
    createEffectForChange(centreOf(box), sizeOf(box));
}

void ModelBase::changeClotheZorder() {
    // Dresses 4 and 8 lie above the necklace at 18; the others lie below it. The result depends on
    // clotheIdx_, so this must run again after each change of dress.
    if (clothe_) setChildZ(clothe_, clotheIdx_ == 4 || clotheIdx_ == 8 ? 20 : 10);
}

void ModelBase::changeClothe(int index, bool save) {
    if (index == clotheIdx_) return;
    // The clothe always shows a picture: index 0 is the default dress.
    Texture* tex = loadLayerPicture("clothe", isFull_ ? "du_clothe_%d.png" : "du_clothe_helf_%d.png", index);
    if (!tex) return;
    clotheIdx_ = index;
    if (!clothe_) {
        clothe_ = Sprite::create();
        // On the half model the dress picture is laid with its lower left corner on the body's
        // own, so it needs no position per index and no second part.
        if (!isFull_) {
            clothe_->setAnchor(0, 0);
            clothe_->setPosition(0, 0);
        }
        addChild(clothe_, 10);
    }
    // Needs the new clotheIdx_ and an existing sprite, so it comes after both steps above.
    changeClotheZorder();
    if (isFull_) {
        // An index past the table, 31 or more, still shows its picture but stays where the sprite
        // already stood.
        if (index >= 0 && index < kClothePositionCount) clothe_->setPosition(kClothePositions[index]);
        showWhole(clothe_, tex);
        Texture* bottomTex = clotheHasBottom(index) ? loadSecondPart("clothe", "du_clothe_%d_bottom.png", index)
                                                    : nullptr;
        if (bottomTex) {
            if (!clotheBottom_) {
                clotheBottom_ = Sprite::create();
                addChild(clotheBottom_, -10);
            }
            // The second part of dress 4 goes in front of the body, below the shoes at 5 and the
            // dress at 20, with a place of its own. The others hang behind the body at the dress's
            // position. The sprite is shared, so both branches set z and position again.
            if (index == 4) {
                setChildZ(clotheBottom_, 3);
                clotheBottom_->setPosition(168.5f, 137);
            } else {
                clotheBottom_->setPosition(clothe_->position());
                setChildZ(clotheBottom_, -10);
            }
            showWhole(clotheBottom_, bottomTex);
        } else if (clotheBottom_) {
            // Reached when the new dress has no second part and also when its file failed to load;
            // either way the previous dress's part must not stay.
            clotheBottom_->removeFromParent();
            clotheBottom_ = nullptr;
        }
    } else {
        showWhole(clothe_, tex);
    }
    if (!save) return;
    saveInt(MCP_CLOTHE, index);
    createEffectForChange(convertPos(172, 370), kNone);
}

void ModelBase::changeDiamond(int index, bool save) {
    if (index == diamondIdx_) return;
    Texture* tex = nullptr;
    if (index > 0) {
        tex = loadLayerPicture("diamond", "du_diamond_%d.png", index);
        if (!tex) return;
    }
    diamondIdx_ = index;
    if (index > 0) {
        if (!diamond_) {
            diamond_ = Sprite::create();
            addChild(diamond_, 5);
        }
        // Diamonds 1 to 4 and 16 lie over the dress, whether it is at 10 or 20; the others lie
        // under it. The sprite is reused, so the order is set on every change.
        setChildZ(diamond_, (index >= 1 && index <= 4) || index == 16 ? 25 : 5);
        if (index < kDiamondPositionCount) diamond_->setPosition(kDiamondPositions[index]);
        showWhole(diamond_, tex);
    } else if (diamond_) {
        diamond_->removeFromParent();
        diamond_ = nullptr;
    }
    // Diamond 16 (the boa) has a second part hanging behind the arm.
    if (index == kDiamondWithBottom) {
        // The second part stays at 5 while the front is at 25, so the dress is drawn between them.
        // A failed load leaves the pointer null and the front is still shown.
        if (!diamondBottom_) {
            if (Texture* bottom = loadSecondPart("diamond", "du_diamond_%d_bottom.png", index)) {
                diamondBottom_ = Sprite::createWithTexture(bottom);
                diamondBottom_->setPosition(271, 429);
                addChild(diamondBottom_, 5);
            }
        }
    } else if (diamondBottom_) {
        diamondBottom_->removeFromParent();
        diamondBottom_ = nullptr;
    }
    if (!save) return;
    saveInt(MCP_DIAMOND, index);
    // Taking the diamond off is saved above but plays no effect.
    if (index > 0) createEffectForChange(convertPos(172, 484), kNone);
}

void ModelBase::initShownMakeup() {
    initLip(true, false);
    initEyeBrow(true, false);
    initRouge(true);
    initEyeShadow(true);
    initEyeLash(true);
    initPic(true);
}

void ModelBase::initShownLook() {
    initShownMakeup();
    initHat();
    initEarring();
    initNecklace();
    initClothe();
    initShoe();
    initDiamond();
    initHair(true);
    initHeadWear();
}

// A saved 0 leaves hatIdx_ at 0 with no sprite, while nothing saved leaves it at -1; both show no
// hat.
void ModelBase::initHat() { restoreDressedLayer(MCP_HAT, "hat", &ModelBase::changeHat); }
void ModelBase::initEarring() { restoreDressedLayer(MCP_EARRING, "earring", &ModelBase::changeEarring); }
void ModelBase::initNecklace() { restoreDressedLayer(MCP_NECKLACE, "necklace", &ModelBase::changeNecklace); }
void ModelBase::initDiamond() { restoreDressedLayer(MCP_DIAMOND, "diamond", &ModelBase::changeDiamond); }

// The fallback also covers a saved index whose picture is refused, and a saved -1, which
// changeClothe takes for no change. The default is shown without being saved.
void ModelBase::initClothe() {
    restoreDressedLayer(MCP_CLOTHE, "clothe", &ModelBase::changeClothe);
    // Nothing (usable) saved: the default dress.
    if (clotheIdx_ < 0 || !clothe_) changeClothe(0, false);
}

void ModelBase::initShoe() {
    restoreDressedLayer(MCP_SHOE, "shoe", &ModelBase::changeShoe);
    // Same fallback as for the dress: an index still at -1 means the restore put nothing on.
    if (shoeIdx_ < 0 || !shoe_) changeShoe(0, false);
}

void ModelBase::initSpaOrFaceClothes() {
    if (spaFaceClothes_) return;
    spaFaceClothes_ = Sprite::create("mh_sfcloth.png");
    if (!spaFaceClothes_) {
        log::tagged(log::Level::Error, kTag, "the robe \"mh_sfcloth.png\" cannot be loaded; shown without it");
        return;
    }
    spaFaceClothes_->setPosition(503, 218);
    addChild(spaFaceClothes_, 10);
}

// --- eyes -------------------------------------------------------------------------------------

void ModelBase::initEye() {
    if (eye_) return;
    // The flag limits a successful registration to one per model, while a failed one can be tried
    // again by the next call.
    if (!eyeFileAdded_) eyeFileAdded_ = ArmatureLibrary::addFile(kEyeFile);
    Armature* eye = eyeFileAdded_ ? Armature::create(kEyeArmature) : nullptr;
    if (!eye) {
        log::tagged(log::Level::Error, kTag, "the eye armature \"%s\" cannot be made; princess %d has no eyes",
                    kEyeFile, modelIdx_);
        return;
    }
    eye->setAnchor(0.5f, 0.5f);
    // On the half model (174, 632) lands at about (484, 624).
    eye->setPosition(convertPos(174, 632));
    eye->setScale(convertScale(1));
    addChild(eye, 50);
    eye_ = eye;
    if (Bone* lids = eye->bone("1")) {
        const std::string file = fileFor("mh_eyelash_%d.png", modelIdx_);
        if (Sprite* lash = Sprite::create(file)) {
            lash->setAnchor(0, 1);
            lash->setPosition(0, 0);
            // Replaces the armature's own lids with this princess's picture, pinned by its upper
            // left corner to the origin of the bone.
            lids->setDisplay(0, lash);
        } else {
            log::tagged(log::Level::Error, kTag, "the eyelids \"%s\" cannot be loaded; the armature's own stay",
                        file.c_str());
        }
    }
}

void ModelBase::changePuil(int index, bool save) {
    if (index == puilIdx_) return;
    // Her own pupils are numbered by princess, the chosen ones by index, so 0 gives a different
    // file for each princess.
    const std::string file = index >= 1 ? fileFor("mu_puil_%d.png", index) : fileFor("mh_pupil%d.png", modelIdx_);
    Texture* tex = TextureCache::instance().load(file);
    if (!tex) {
        log::tagged(log::Level::Error, kTag, "pupil %d has no picture \"%s\"; the change is refused", index,
                    file.c_str());
        return;
    }
    puilIdx_ = index;
    // A model without eyes skips the bones but still records the index and, if asked, saves it.
    if (eye_) {
        for (const char* boneName : {"2", "3"}) {
            Bone* bone = eye_->bone(boneName);
            if (!bone) continue;
            // Each eye needs its own sprite, since a node can have only one parent; the two share
            // the texture.
            Sprite* pupil = Sprite::createWithTexture(tex);
            pupil->setAnchor(0, 1);
            pupil->setPosition(0, 0);
            bone->setDisplay(0, pupil);
        }
    }
    if (save) saveInt(MCP_PUPIL, index);
}

void ModelBase::loadPuil() {
    int index = 0;
    // If the saved pupil's picture is missing, changePuil leaves puilIdx_ at -1 and the line below
    // falls back to her own.
    if (savedInt(MCP_PUPIL, "pupil", &index)) changePuil(index, false);
    // Nothing usable saved: her own eyes.
    if (puilIdx_ < 0) changePuil(0, false);
}

void ModelBase::gotoEyeAction(EyeActionType type) {
    (void)type;  // every action plays the one movement with the file's own settings
    if (eye_) eye_->motion()->play(kEyeMovement, -1, -1);
}

// --- effects --------------------------------------------------------------------------------------

void ModelBase::createEffectForChange(Vec2 position, Vec2 spread) {
    Emitter* effect = Emitter::create("proSwitch.plist");
    if (!effect) {
        log::tagged(log::Level::Error, kTag, "the change effect \"proSwitch.plist\" cannot be made");
        return;
    }
    // No pointer to the emitter is kept, so it has to remove itself when its particles are done.
    effect->removeWhenDone(true);
    if (spread != Vec2(0, 0)) effect->setSpread(spread);
    effect->setPosition(position);
    // As a child of the body the effect takes its position in the model's node space, which is why
    // callers convert their points first. 999 puts it above the hat at 600.
    addChild(effect, 999);
}

void ModelBase::tipActionHandle(Sprite* sprite) {
    if (!sprite) return;
    // Removal comes last, or the fade would be cut off. A caller that holds a plain pointer to the
    // sprite must drop it before the second is over.
    sprite->run(act::sequence({act::fadeOut(1.0), act::removeSelf()}));
}
