/*
 * Builds the hand picture with its nail shape, magic nails, wrist ornament, appliqués and rings as
 * child nodes, and keeps the choices in the saved model data. Start-up first reads how many
 * variants each tool has, then restores saved choices without writing them back. Later changes
 * check the index against those counts, load the picture and only then replace the old choice, so
 * a refused one leaves the hand as it was. Nail shape, paint and magic nails share the nails:
 * wearing magic nails hides the others but does not discard them.
 */
#include "activities/NailHand.h"

#include <cstdio>

#include "actions/Actions.h"
#include "activities/RingSprite.h"
#include "core/Director.h"
#include "core/Log.h"
#include "core/Random.h"
#include "model/ModelBase.h"
#include "panels/TrimSprite.h"
#include "platform/GameUtils.h"
#include "render/Texture.h"
#include "render/TextureCache.h"
#include "scene/Emitter.h"
#include "scene/RenderTexture.h"
#include "services/Plist.h"
#include "state/DataCenterHander.h"

using namespace eng;

namespace {
const char* const kTag = "NailHand";
const char* const kHandFile = "nail_hand%d.png";
const char* const kSharpFile = "nail_sharp%d.png";
const char* const kMagicFile = "nail_magic%d.png";
const char* const kBctFile = "nail_bct_%d.png";
const char* const kAleFile = "nail_ale_%d.png";
const char* const kChangeEffect = "proSwitch.plist";
const char* const kPanelFile = "NailTPS.plist";
}  // namespace

NailHand* NailHand::create() { return createObject<NailHand>(); }

NailHand::~NailHand() {
    // The pen is a child of the activity's layer, which takes it away (and may be
    // tearing its children down right now): only let go of it here.
    pen_ = nullptr;
    penTip_ = nullptr;
    penKeep_.reset();
}

// Without the hand picture this returns false before any layer is built; a layer that fails
// afterwards does not stop the rest.
bool NailHand::init() {
    modelIdx_ = DataCenterHander::getEnterModelIdx();
    const std::string file = ModelBase::fileFor(kHandFile, modelIdx_);
    if (!Sprite::initWithFile(file)) {
        log::tagged(log::Level::Error, kTag, "the hand \"%s\" cannot be loaded; no hand", file.c_str());
        return false;
    }
    // The hand stands on the visible bottom edge, centred.
    Director& director = Director::instance();
    const Vec2 origin = director.visibleOrigin();
    const Size visible = director.visibleSize();
    // The position is that of the picture's centre, so half its height puts its lower edge on the
    // visible bottom: a picture 600 high with the origin at 0 is placed at y 300.
    setPosition(origin.x + visible.width / 2, origin.y + contentSize().height / 2);
    // Has to come before the restoring steps, because offered measures the saved indexes against
    // these counts.
    readVariantCounts();

    // initMagic runs after the nail layers because setBotVisible can hide only sprites that exist
    // by then.
    initPolish();
    initZjyhua();
    initPic();
    initSharp();
    initMagic();
    initApplique();
    initTattoo();
    initRing();
    initBct();
    return true;
}

// --- what the panel configuration offers ---------------------------------------------------------

void NailHand::readVariantCounts() {
    // -1 means that the count is unknown, which offered treats as having no upper bound. It is not
    // the same as 0, which refuses every index.
    variantCounts_.fill(-1);
    Retained<Dictionary> root = Plist::readDict(kPanelFile);
    Array* pages = root ? root->arrayFor("pageNestInfos") : nullptr;
    if (!pages) {
        log::tagged(log::Level::Warn, kTag, "\"%s\" cannot be read; variants are bounded by their pictures only",
                    kPanelFile);
        return;
    }
    // Tools are numbered straight through all pages, not per page: if the first page lists 3 tools
    // they are 0 to 2, and the second page starts at 3. The tool constants passed to offered must
    // follow this order, so moving a tool in the configuration changes which count it gets.
    int nest = 0;
    for (const auto& page : *pages) {
        auto* dict = as<Dictionary>(page.get());
        Array* details = dict ? dict->arrayFor("detailPanleInfos") : nullptr;
        Array* tools = dict ? dict->arrayFor("toolFiles") : nullptr;
        const size_t n = tools ? tools->count() : 0;
        for (size_t i = 0; i < n; ++i, ++nest) {
            auto* info = details && i < details->count() ? as<Dictionary>(details->at(i)) : nullptr;
            // nest still advances for an entry skipped here, so a damaged one keeps -1 and does
            // not shift the counts of the tools after it.
            if (!info || nest >= kToolCount) continue;
            // For lock type 2 the variants are counted by the entries of the gold array; without
            // that array the count is 0 and nothing of the tool is offered.
            if (info->intFor("detailLockType", 0) == 2) {
                Array* golds = info->arrayFor("detailGoldArr_dLType2");
                variantCounts_[size_t(nest)] = golds ? int(golds->count()) : 0;
            } else if (info->has("detailCount_dLType0")) {
                variantCounts_[size_t(nest)] = info->intFor("detailCount_dLType0", 0);
            }
        }
    }
}

int NailHand::variantCount(int tool) const {
    if (tool < 0 || tool >= kToolCount) return -1;
    return variantCounts_[size_t(tool)];
}

bool NailHand::offered(int tool, int index, const char* what) const {
    const int count = variantCount(tool);
    // With a count of 12 the indexes 0 to 11 pass and 12 is refused; with -1 only negative indexes
    // are refused here, and a missing picture has to stop the rest.
    if (index < 0 || (count >= 0 && index >= count)) {
        log::tagged(log::Level::Warn, kTag, "%s %d is not offered (%d variants); refused", what, index, count);
        return false;
    }
    return true;
}

// --- shape, magic nails, wrist ornament ----------------------------------------------------------

void NailHand::changeSharp(int index, bool save) {
    if (index == sharpIdx_) return;
    if (!offered(kSharpTool, index, "nail shape")) return;
    Texture* texture = ModelBase::loadLayerPicture("nail shape", kSharpFile, index);
    if (!texture) return;
    // Set only once the picture is loaded. After a failed load the old shape stays, and a new
    // request for the same index is tried again instead of being dropped by the first check.
    sharpIdx_ = index;
    if (!sharp_) {
        sharp_ = Sprite::create();
        sharp_->setPosition(kNailX, kNailY);
        // A shape created while magic nails are worn starts hidden; setBotVisible shows it when
        // they come off.
        sharp_->setVisible(magicIdx_ < 1);
        addChild(sharp_, kSharpZ);
    }
    ModelBase::showWhole(sharp_, texture);
    if (save) ModelBase::saveInt(MCP_NAIL_SHARP, index);
    // The paint follows the new outline; what lies outside it is kept in the canvases.
    const std::string clip = ModelBase::fileFor("nail_clip%d.png", index);
    if (Texture* clipTexture = TextureCache::instance().load(clip)) {
        if (!mask_) mask_ = Sprite::create();
        ModelBase::showWhole(mask_.get(), clipTexture);
        // Can differ from sharpIdx_: when the mask is missing the new shape is shown and saved all
        // the same, while the mask and this index stay at the earlier outline.
        maskIdx_ = index;
    } else {
        log::tagged(log::Level::Error, kTag, "the nail mask \"%s\" is missing; the paint keeps the old outline",
                    clip.c_str());
    }
    visitPolish();
    visitZjyhua();
    visitPic();
}

void NailHand::initSharp() {
    int index = 0;
    // With no usable saved value shape 0 is shown but not stored, so the default does not turn
    // into a saved choice.
    if (!ModelBase::savedInt(MCP_NAIL_SHARP, "nail shape", &index)) index = 0;
    changeSharp(index, false);
    // A saved shape that cannot be shown falls back to the default one.
    if (sharpIdx_ < 0) changeSharp(0, false);
}

void NailHand::setBotVisible(bool visible) {
    if (sharp_) sharp_->setVisible(visible);
    if (polishDisplay_) polishDisplay_->setVisible(visible);
    if (picDisplay_) picDisplay_->setVisible(visible);
    if (flowerDisplay_) flowerDisplay_->setVisible(visible);
}

void NailHand::changeMagic(int index, bool save) {
    if (index == magicIdx_) return;
    if (index >= 1) {
        if (!offered(kMagicTool, index, "magic nails")) return;
        Texture* texture = ModelBase::loadLayerPicture("magic nails", kMagicFile, index);
        if (!texture) return;
        // From here on changeSharp sees the magic nails as worn. The sprite is made once and later
        // choices only exchange its picture.
        magicIdx_ = index;
        if (!magic_) {
            magic_ = Sprite::create();
            magic_->setPosition(kMagicX, kMagicY);
            addChild(magic_, kMagicZ);
        }
        ModelBase::showWhole(magic_, texture);
        setBotVisible(false);
    } else {
        // Any index below 1 means no magic nails. The shape and paint sprites were only hidden, so
        // showing them again brings back the earlier look; the index is saved too, so the removal
        // is remembered.
        magicIdx_ = index;
        if (magic_) magic_->removeFromParent();
        magic_ = nullptr;
        setBotVisible(true);
    }
    if (save) ModelBase::saveInt(MCP_NAIL_MAGIC, index);
}

void NailHand::initMagic() {
    int index = 0;
    if (ModelBase::savedInt(MCP_NAIL_MAGIC, "magic nails", &index)) changeMagic(index, false);
}

void NailHand::changeBct(int index, bool save) {
    if (index == bctIdx_) return;
    if (index >= 1) {
        if (!offered(kBctTool, index, "wrist ornament")) return;
        Texture* texture = ModelBase::loadLayerPicture("wrist ornament", kBctFile, index);
        if (!texture) return;
        bctIdx_ = index;
        if (!bct_) {
            bct_ = Sprite::create();
            bct_->setPosition(kBctX, kBctY);
            addChild(bct_, kBctZ);
        }
        ModelBase::showWhole(bct_, texture);
    } else {
        bctIdx_ = index;
        if (bct_) bct_->removeFromParent();
        bct_ = nullptr;
    }
    // The save flag also tells a player's change from a restore: without it the method ends here,
    // and no sparkle plays when a saved ornament is put back.
    if (!save) return;
    ModelBase::saveInt(MCP_NAIL_BCT, index);
    if (index >= 1 && bct_) {
        const Size s = bct_->contentSize();
        createNormalEffect(Vec2(kBctX, kBctY), Vec2(s.width / 2, s.height / 2));
    }
}

void NailHand::initBct() {
    int index = 0;
    if (ModelBase::savedInt(MCP_NAIL_BCT, "wrist ornament", &index)) changeBct(index, false);
}

void NailHand::createNormalEffect(Vec2 point, Vec2 spread) {
    Emitter* effect = Emitter::create(kChangeEffect);
    if (!effect) {
        log::tagged(log::Level::Warn, kTag, "the change sparkle \"%s\" cannot be made", kChangeEffect);
        return;
    }
    effect->removeWhenDone(true);
    effect->setSpread(spread);
    effect->setPosition(point);
    addChild(effect, kEffectZ);
}

// --- appliqués -----------------------------------------------------------------------------------

TrimSprite* NailHand::addApplique(int index, bool isNew, Vec2 point) {
    if (!offered(kAleTool, index, "appliqué")) return nullptr;
    if (point == kNoPosition) {
        // The remainder is taken by the number of whole values in the range, so both ends can
        // occur: for bounds 10 and 14 it is taken by 5, gives 0 to 4 and lands on 10 to 14.
        const uint32_t rx = rnd::strong32();
        const uint32_t ry = rnd::strong32();
        point = Vec2(float(kAleMinX + int(rx % uint32_t(kAleMaxX - kAleMinX + 1))),
                     float(kAleMinY + int(ry % uint32_t(kAleMaxY - kAleMinY + 1))));
    }
    TrimSprite* sticker = TrimSprite::create(kAleFile, index);
    if (!sticker) {
        log::tagged(log::Level::Error, kTag, "appliqué %d has no picture; not added", index);
        return nullptr;
    }
    sticker->setPosition(point);
    addChild(sticker, kAleZ);
    if (!ales_) {
        // The list is created even for a restored appliqué, and its existence is what later keeps
        // the hint from being shown.
        ales_ = Array::create(kMaxApplique);
        // Only the first appliqué of a visit in which none was restored shows the hint.
        if (isNew) addAleTouchTip(point);
    }
    // Makes room before adding: at the limit the sticker at the front of the list is given up for
    // the new one. The save below comes after both steps, so it records the list as it then
    // stands.
    if (ales_->count() >= size_t(kMaxApplique)) removeApplique(ales_->atAs<TrimSprite>(0));
    ales_->add(sticker);
    if (isNew) {
        updateAleChange();
        const Size s = sticker->contentSize();
        createNormalEffect(point, Vec2(s.width, s.height));
    }
    return sticker;
}

void NailHand::initApplique() {
    Object* saved = DataCenterHander::getModelChange(MCP_NAIL_APPLIQUE);
    if (!saved) return;
    auto* list = as<Array>(saved);
    if (!list) {
        log::tagged(log::Level::Warn, kTag, "saved appliqués (point %d) are not a list; none restored",
                    MCP_NAIL_APPLIQUE);
        return;
    }
    size_t at = 0;
    for (const auto& item : *list) {
        auto* attribute = as<Dictionary>(item.get());
        Object* idx = attribute ? attribute->get(kTrimAttriIdx) : nullptr;
        int index = 0;
        std::string why = "no index";
        // The condition stops at the first failure, so intFromValue is reached only with a value
        // present and otherwise why keeps its initial text. One damaged entry costs only itself;
        // the loop goes on with the next.
        if (!attribute || !idx || !ModelBase::intFromValue(idx, &index, &why)) {
            log::tagged(log::Level::Warn, kTag, "saved appliqué %zu is damaged (%s); skipped", at,
                        attribute ? why.c_str() : "not a dictionary");
            ++at;
            continue;
        }
        ++at;
        // The sticker first gets a random place, then setAttribute receives the whole saved
        // dictionary. As isNew is false there is no save, hint or sparkle, so the stored list is
        // not overwritten while it is being read.
        if (TrimSprite* sticker = addApplique(index, false, kNoPosition)) sticker->setAttribute(attribute);
    }
}

// Unlike removeRing, this does not call updateAleChange; a caller that wants the removal
// remembered has to call it afterwards.
void NailHand::removeApplique(TrimSprite* sticker) {
    ModelBase::fadeOutSticker(ales_.get(), sticker);
}

void NailHand::updateAleChange() {
    if (!ales_) return;
    DataCenterHander::saveModelChange(MCP_NAIL_APPLIQUE, ModelBase::stickerAttributes(ales_.get()));
}

// Touching an appliqué shows that the hint has been understood, so it goes at once; a touch that
// misses leaves it running.
TrimSprite* NailHand::getTouchedAle(Vec2 point) {
    TrimSprite* sticker = ModelBase::topStickerAt(ales_.get(), point);
    if (sticker) removeAleTouchTip();
    return sticker;
}

bool NailHand::isInHandByPoint(Vec2 point) {
    // The texture is made on the first test and kept for later ones. If it cannot be made the
    // answer is false, and the next call tries again.
    if (!hitTexture_) {
        hitTexture_ = RenderTexture::create(1, 1);
        if (!hitTexture_) {
            log::tagged(log::Level::Error, kTag, "the hand's hit-test texture cannot be made; nothing lies on it");
            return false;
        }
    }
    // The probe draws the hand in its parent's space.
    const Vec2 world = toWorld(point);
    const Vec2 inParent = parent() ? parent()->toLocal(world) : world;
    return isTouchedWithPixels(inParent, this, hitTexture_.get());
}

bool NailHand::isInHandBySprite(Sprite* sprite) {
    if (!sprite) return false;
    // The sprite is hidden during the probe so that its own pixels cannot count as the hand's,
    // then gets back the visibility it had, which may have been hidden. Its position is read as a
    // point in the hand's space, so it should be a child of the hand.
    const bool visible = sprite->isVisible();
    sprite->setVisible(false);
    const bool in = isInHandByPoint(sprite->position());
    sprite->setVisible(visible);
    return in;
}

void NailHand::addAleTouchTip(Vec2 point) {
    removeAleTouchTip();
    // The hint ends by itself; it finds its hand through its parent, so it keeps
    // no reference that could outlive the hand.
    Sprite* tip = ModelBase::createMoveTip(point, [](Node* node) {
        // Removal goes through the hand only while this node is still its current hint, so aleTip_
        // is cleared with it. A hint that has been replaced removes just itself and leaves the
        // newer one alone.
        auto* hand = dynamic_cast<NailHand*>(node->parent());
        if (hand && hand->aleTip_ == node) hand->removeAleTouchTip();
        else node->removeFromParent();
    });
    if (!tip) return;
    addChild(tip, kTipZ);
    aleTip_ = tip;
}

void NailHand::removeAleTouchTip() {
    if (aleTip_) aleTip_->removeFromParent();
    aleTip_ = nullptr;
}

// --- rings ---------------------------------------------------------------------------------------

RingSprite* NailHand::ringSlot(int finger) const {
    if (finger < 0 || finger >= RingSprite::kFingerCount) return nullptr;
    return rings_[size_t(finger)];
}

void NailHand::initRing() {
    // Every finger gets its slot before the saved data is read, so bare fingers can take a ring
    // later. A slot that could not be made stays null, which is why the loops over rings_ test for
    // it.
    for (int f = 0; f < RingSprite::kFingerCount; ++f) {
        RingSprite* slot = RingSprite::create(f);
        rings_[size_t(f)] = slot;
        if (slot) addChild(slot, kRingZ);
    }
    Object* saved = DataCenterHander::getModelChange(MCP_NAIL_RING);
    if (!saved) return;
    auto* dict = as<Dictionary>(saved);
    if (!dict) {
        log::tagged(log::Level::Warn, kTag, "saved rings (point %d) are not a dictionary; none restored", MCP_NAIL_RING);
        return;
    }
    for (int f = 0; f < RingSprite::kFingerCount; ++f) {
        Object* value = dict->get(std::to_string(f));
        if (!value || !rings_[size_t(f)]) continue;
        int ring = 0;
        std::string why;
        if (!ModelBase::intFromValue(value, &ring, &why)) {
            log::tagged(log::Level::Warn, kTag, "saved ring of finger %d holds %s; the finger stays bare", f,
                        why.c_str());
            continue;
        }
        if (!offered(kRingTool, ring, "ring")) continue;
        // One restored ring is enough to switch off the hint for the whole visit.
        if (rings_[size_t(f)]->changeRing(ring)) firstRingTip_ = false;
    }
}

// Prefers the first bare finger, then the first one wearing a different ring, which will be
// replaced. With rings 3, 3 and 5 worn and ring 3 asked for, the third slot is returned; if all
// wear ring 3 the result is null and addRing fails.
RingSprite* NailHand::getSuitableRing(int ring) {
    for (RingSprite* slot : rings_)
        if (slot && slot->getRingIdx() < 0) return slot;
    for (RingSprite* slot : rings_)
        if (slot && slot->getRingIdx() != ring) return slot;
    return nullptr;
}

bool NailHand::addRing(int ring, RingSprite* slot) {
    if (!offered(kRingTool, ring, "ring")) return false;
    if (!slot) slot = getSuitableRing(ring);
    if (!slot || !slot->changeRing(ring)) return false;
    // Reached only after the slot has accepted the ring, so a refused one is neither saved nor
    // given a sparkle.
    updateRingChange();
    const Size s = slot->contentSize();
    createNormalEffect(slot->position(), Vec2(s.width / 2, s.height / 2));
    if (firstRingTip_) {
        addAleTouchTip(slot->position());
        firstRingTip_ = false;
    }
    return true;
}

// Tests only the slot's position, not its area, and returns bare slots as well, whereas
// getTouchRing finds only worn rings.
RingSprite* NailHand::isContainRing(const Rect& worldRect) {
    for (RingSprite* slot : rings_)
        if (slot && worldRect.contains(toWorld(slot->position()))) return slot;
    return nullptr;
}

RingSprite* NailHand::getTouchRing(Vec2 worldPoint) {
    // A slot's bounds are in the space of its parent, the hand, so the world point is converted
    // once before the loop.
    const Vec2 p = toLocal(worldPoint);
    // The later slots are drawn over the earlier ones.
    for (size_t i = rings_.size(); i-- > 0;) {
        RingSprite* slot = rings_[i];
        if (slot && slot->getRingIdx() >= 0 && slot->bounds().contains(p)) return slot;
    }
    return nullptr;
}

void NailHand::removeRing(RingSprite* slot) {
    // -1 makes the finger bare; the save follows only when changeRing reports success.
    if (slot && slot->changeRing(-1)) updateRingChange();
}

void NailHand::updateRingChange() {
    // The dictionary is built anew from the worn rings and replaces the saved one, so a bared
    // finger simply has no key. Ring 4 on finger 2 is stored as "2" with the value 4, the form
    // initRing looks up.
    Dictionary* dict = Dictionary::create();
    for (RingSprite* slot : rings_)
        if (slot && slot->getRingIdx() >= 0)
            dict->set(std::to_string(slot->getFingerIdx()), DataCenterHander::convertIntToCCString(slot->getRingIdx()));
    DataCenterHander::saveModelChange(MCP_NAIL_RING, dict);
}

void NailHand::allRingTip(bool show) {
    for (RingSprite* slot : rings_)
        if (slot) slot->changeTipShowStatus(show);
}
