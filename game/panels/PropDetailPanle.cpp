/*
 * Runs a sliding side panel that lists the variants of one tool and lets the player tap a variant,
 * pull it out or buy it with gold. The tool's detail dictionary settles at creation how many
 * variants there are, how they are locked and whether they are colours; cells are filled from it
 * on demand. The list callbacks and the layer's touch handlers share dragIcon_: a highlight
 * prepares it, a move to the left pulls it out and the release offers it to the delegate. The
 * panel starts off screen, so showPDP or delayShowPDP must follow creation, and removePDP ends it.
 */
#include "panels/PropDetailPanle.h"

#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

#include "actions/Actions.h"
#include "activities/MiniGameBase.h"
#include "audio/KVAudioController.h"
#include "core/Director.h"
#include "core/Log.h"
#include "services/Files.h"
#include "core/Value.h"
#include "model/ColorSprite.h"
#include "panels/GoldAlert.h"
#include "panels/PropDetailPanleDelegate.h"
#include "panels/ToolSprite.h"
#include "platform/GameUtils.h"
#include "render/TextureCache.h"
#include "scene/Emitter.h"
#include "scene/GlyphLabel.h"
#include "services/Plist.h"
#include "services/Prefs.h"
#include "platform/TextFormat.h"

namespace {
const char* const kTag = "PropDetailPanle";
const char* const kCatalogueFile = "ItemCatalogue.plist";
const char* const kSlideSound = "Common:005";
const eng::Color3B kDefaultColour{255, 0, 0};
constexpr eng::Vec2 kPriceAt{24, 11};

// The panels opened at least once in this process ("opend_%i_%i").
std::set<std::string>& openedPanels() {
    // Lives until the process ends, so a panel that is destroyed and created again still counts as
    // opened.
    static std::set<std::string> opened;
    return opened;
}

// "r|g|b" with three decimal bytes; false for anything else.
bool parseColour(const std::string& text, eng::Color3B& out) {
    int values[3];
    size_t start = 0;
    for (int k = 0; k < 3; ++k) {
        size_t bar = text.find('|', start);
        // The first two fields must end in a bar and the third must not, so both "1|2" and
        // "1|2|3|4" are refused here.
        if ((k < 2) != (bar != std::string::npos)) return false;
        std::string field = text.substr(start, k < 2 ? bar - start : std::string::npos);
        // The limit of three digits keeps atoi far from overflow; it also refuses "0255", although
        // its value would fit.
        if (field.empty() || field.size() > 3) return false;
        for (char c : field)
            if (c < '0' || c > '9') return false;
        values[k] = std::atoi(field.c_str());
        if (values[k] > 255) return false;
        start = bar + 1;
    }
    out = eng::Color3B(uint8_t(values[0]), uint8_t(values[1]), uint8_t(values[2]));
    return true;
}

// The multi-colour marker number of a colour: 2, 3 or 4 for (n, n, n), else 0.
int markerOf(eng::Color3B c) {
    // (3, 3, 3) gives 3, while (5, 5, 5) gives 0 and stays an ordinary dark grey. The price is
    // that the greys 2 to 4 cannot be used as real colours.
    if (c.r == c.g && c.g == c.b && c.r >= 2 && c.r <= 4) return c.r;
    return 0;
}

// Half the content size is a point in the node's own space, so it suits placing a child of the
// node, not the node itself.
eng::Vec2 centreOf(const eng::Node* node) {
    const eng::Size s = node->contentSize();
    return eng::Vec2(s.width / 2, s.height / 2);
}
}  // namespace

// After this the next showing of a panel runs the long opening scroll again, as in a fresh
// process.
void PropDetailPanle::resetProcessState() { openedPanels().clear(); }

// A panel that fails to initialise has not been handed to the autorelease pool, so it is deleted
// directly; the destructor must therefore cope with a null table_. On success the caller gets an
// autoreleased panel and has to add it to a parent or retain it.
PropDetailPanle* PropDetailPanle::createWithTool(ToolSprite* tool, PropDetailPanleDelegate* delegate, int toolType) {
    PropDetailPanle* panel = new PropDetailPanle();
    if (panel->initWithTool(tool, delegate, toolType)) {
        panel->autorelease();
        return panel;
    }
    delete panel;
    return nullptr;
}

PropDetailPanle::~PropDetailPanle() {
    // The list calls back into this panel as its source and listener. Cutting both links keeps a
    // list that outlives the panel from calling a destroyed object.
    if (table_) {
        table_->setSource(nullptr);
        table_->setListener(nullptr);
    }
    eng::TextureCache::instance().dropUnusedLater();
}

bool PropDetailPanle::initWithTool(ToolSprite* tool, PropDetailPanleDelegate* delegate, int toolType) {
    if (!eng::Layer::init()) return false;
    if (!tool || !tool->getDetailInfo()) {
        eng::log::tagged(eng::log::Level::Error, kTag, "a detail panel needs a tool with a detail description");
        return false;
    }
    ownTool_ = tool;
    delegate_ = delegate;
    toolType_ = toolType;
    info_ = tool->getDetailInfo();
    // Must run before the list is created and loaded, because cellCount and the cell height chosen
    // below depend on variantCount_.
    setupParaments();

    bg_ = eng::Sprite::create(toolType == 4 ? "op_bg.png" : "pdp_bg.png");
    if (!bg_) {
        eng::log::tagged(eng::log::Level::Error, kTag, "detail panel background missing");
        return false;
    }
    // hiddenPosition takes the width from bg_, so this works only once bg_ is set; with a null bg_
    // the width would count as 0.
    bg_->setPosition(hiddenPosition());
    addChild(bg_, 0);

    setTouchOptions(kTouchPriority, true);
    setTouchActive(true);

    table_ = eng::CellList::create(this, eng::Size(kCellWidth, kViewHeight));
    table_->setDirection(eng::Scroller::Direction::Vertical);
    table_->setFill(eng::CellList::Fill::TopDown);
    table_->setPosition(kTablePos);
    table_->setListener(this);
    bg_->addChild(table_, 1);

    const int fitting = int(kViewHeight / kCellHeight);
    // A short list is stretched to fill the view: if the view were 400 high and a cell 100, four
    // would fit, and two variants would get 200 each. The inner test avoids dividing by zero for
    // an empty list.
    if (variantCount_ <= fitting) {
        if (variantCount_ > 0) cellSize_.height = kViewHeight / float(variantCount_);
        table_->reload();
    } else {
        // A list too long for the view waits at its far end with touches off. tableViewInitAnimal
        // later brings it to minOffset and has touches turned on again, so a long list that is
        // never shown through it stays deaf.
        table_->reload();
        setTouchActive(false);
        table_->setTouchActive(false);
        table_->setOffset(table_->maxOffset());
    }
    return true;
}

void PropDetailPanle::setupParaments() {
    eng::Dictionary* info = info_.get();
    detailLockType_ = info->intFor("detailLockType", 0);
    int count = 0;
    // The lock type also decides where the count comes from: the tool's own dictionary, the shared
    // catalogue or the length of the price list. A source that cannot be read leaves the count at
    // 0, and the panel still opens, but empty.
    switch (detailLockType_) {
        case 0: count = info->intFor("detailCount_dLType0", 0); break;
        case 1: {
            const std::string category = info->stringFor("nestKey_dLType1");
            eng::Retained<eng::Dictionary> catalogue = eng::Plist::readDict(kCatalogueFile);
            if (!catalogue) {
                eng::log::tagged(eng::log::Level::Error, kTag, "item catalogue '%s' cannot be read", kCatalogueFile);
            } else if (!catalogue->has(category)) {
                eng::log::tagged(eng::log::Level::Error, kTag, "item catalogue has no category '%s'", category.c_str());
            } else {
                count = catalogue->intFor(category, 0);
            }
            break;
        }
        case 2: {
            // There is one price per variant, so six prices make six variants. A free variant
            // needs an entry of 0 to keep its place.
            eng::Array* prices = getGoldArr();
            count = prices ? int(prices->count()) : 0;
            break;
        }
        default:
            eng::log::tagged(eng::log::Level::Error, kTag, "tool %d: unknown detail lock type %d",
                             ownTool_->getNestIdx(), detailLockType_);
            break;
    }
    if (count < 0) count = 0;
    if (count > kMaxVariants) {
        eng::log::tagged(eng::log::Level::Error, kTag, "tool %d: %d variants cut to %d", ownTool_->getNestIdx(), count,
                         kMaxVariants);
        count = kMaxVariants;
    }
    variantCount_ = count;
    // Brush tools and, below, colour lists are for tapping only: with dragAble_ false,
    // cellHighlighted dims the cell but prepares no drag icon.
    dragAble_ = !ownTool_->isBrushAble();

    if (info->has("detailColorFile")) {
        dragAble_ = false;
        const std::string file = info->stringFor("detailColorFile");
        eng::Retained<eng::Dictionary> colours = eng::Plist::readDict(file);
        if (!colours) {
            eng::log::tagged(eng::log::Level::Error, kTag, "colour file '%s' cannot be read: default colours",
                             file.c_str());
            // With an empty dictionary the lookups find nothing and the icons take the default
            // colour, so a lost file costs the colours but not the list.
            colours = eng::newValue<eng::Dictionary>();
        }
        prepareColorIcons(colours.get());
    }
}

// Builds the icons up front, so that entry i of colourIcons_ is variant i, and cellAt only moves
// them between cells. A non-null colourIcons_ is also what marks the panel as a colour list, so
// dropping the array on a missing frame sends cellAt back to picture cells.
void PropDetailPanle::prepareColorIcons(eng::Dictionary* colours) {
    colourIcons_ = eng::newValue<eng::Array>(size_t(variantCount_));
    bool reported = false;
    for (int i = 0; i < variantCount_; ++i) {
        eng::Color3B colour = kDefaultColour;
        if (eng::Value* v = colours->valueFor(std::to_string(i))) {
            if (!parseColour(v->asString(), colour)) {
                colour = kDefaultColour;
                // Only the first bad colour is logged, so a damaged file does not flood the log
                // with one line per variant.
                if (!reported) {
                    eng::log::tagged(eng::log::Level::Error, kTag, "colour %d '%s' is not r|g|b: default colour", i,
                                     v->asString().c_str());
                    reported = true;
                }
            }
        }
        PromDetailIcon* icon = nullptr;
        const std::string special = getSpecialIcon(i);
        // A special picture replaces frame and swatch, but the icon still gets its colour and
        // index below, since the delegate is handed this icon on a tap.
        if (!special.empty()) icon = PromDetailIcon::create(special);
        if (!icon) {
            icon = PromDetailIcon::create("pdp_color_frame.png");
            if (!icon) icon = PromDetailIcon::create("pdp_cellFrame.png");
            if (!icon) {
                eng::log::tagged(eng::log::Level::Error, kTag, "colour frame picture missing");
                colourIcons_.reset();
                return;
            }
            eng::Sprite* swatch = nullptr;
            // A marker colour picks a fixed picture instead of a tint: (2, 2, 2) loads
            // "pdp_mc2_icon.png".
            if (int marker = markerOf(colour)) {
                swatch = eng::Sprite::create(textFormat("pdp_mc%d_icon.png", marker));
            } else if (ColorSprite* tinted = ColorSprite::create("pdp_color_icon.png")) {
                tinted->showDesignatingColor(colour);
                swatch = tinted->getCurrentColorSprite();
            }
            if (swatch) {
                swatch->setPosition(centreOf(icon));
                icon->addChild(swatch, -1);
            }
        }
        icon->setPromColor(colour);
        icon->setPromIdx(i);
        colourIcons_->add(icon);
    }
}

// --- variants ------------------------------------------------------------------------

eng::Array* PropDetailPanle::getGoldArr() const { return info_ ? info_->arrayFor("detailGoldArr_dLType2") : nullptr; }

// Tool type 4, nest index 2 and variant 5 give "boughtGold_4_2_5". The key goes into the saved
// preferences, so a changed format forgets purchases and reordered variants move them to another
// item.
std::string PropDetailPanle::getBoughtKey(int index) const {
    return textFormat("boughtGold_%i_%i_%i", toolType_, ownTool_ ? ownTool_->getNestIdx() : -1, index);
}

// With configured true this is the listed price; with false it is what is still to pay, which is 0
// once the variant is bought. A negative index or a missing entry counts as free.
int PropDetailPanle::getNeedGoldes(int index, bool configured) const {
    eng::Array* prices = getGoldArr();
    eng::Value* v = prices && index >= 0 ? prices->valueAt(size_t(index)) : nullptr;
    const int price = v ? v->asInt() : 0;
    if (!configured && eng::Prefs::shared().getBool(getBoughtKey(index), false)) return 0;
    return price;
}

// Only records the purchase and takes no gold. The flush writes it out at once, so that it does
// not depend on a later save.
void PropDetailPanle::boughtByGold(int index) {
    eng::Prefs& prefs = eng::Prefs::shared();
    prefs.setBool(getBoughtKey(index), true);
    prefs.flush();
}

// Keys count from the front or, when negative, from the end: with 10 variants, "-1" names variant
// 9, because 9 - 10 is -1. The front key wins if both exist. An empty result means there is no
// special icon.
std::string PropDetailPanle::getSpecialIcon(int index) const {
    eng::Dictionary* special = info_ ? info_->dictFor("detailSpecialIcons") : nullptr;
    if (!special) return std::string();
    std::string file = special->stringFor(std::to_string(index));
    if (file.empty()) file = special->stringFor(std::to_string(index - variantCount_));
    return file;
}

// One format names both pictures of a variant: "hat_%s%d.png" would give "hat_icn_3.png" for the
// icon of variant 3 and "hat_3.png" for the full picture. Callers take an empty result as no
// picture.
std::string PropDetailPanle::getDetailFile(int index, bool icon) const {
    const std::string format = info_ ? info_->stringFor("detailFileFormat") : std::string();
    std::string out;
    if (!fillConfigFormat(format, "sd", icon ? "icn_" : "", index, out)) {
        eng::log::tagged(eng::log::Level::Error, kTag, "\"detailFileFormat\" '%s' needs a %%s and a %%d",
                         format.c_str());
        return std::string();
    }
    return out;
}

// --- showing and hiding ------------------------------------------------------------------

eng::Vec2 PropDetailPanle::shownPosition() const {
    const eng::Director& d = eng::Director::instance();
    const float w = bg_ ? bg_->contentSize().width : 0;
    return eng::Vec2(d.visibleOrigin().x + d.visibleSize().width - w / 2,
                     d.visibleOrigin().y + d.visibleSize().height / 2);
}

eng::Vec2 PropDetailPanle::hiddenPosition() const {
    const eng::Director& d = eng::Director::instance();
    const float w = bg_ ? bg_->contentSize().width : 0;
    return eng::Vec2(d.visibleOrigin().x + d.visibleSize().width + w / 2,
                     d.visibleOrigin().y + d.visibleSize().height / 2);
}

// shown_ is set before the delay runs out, so a setDisplay(true) in the meantime changes nothing.
// The list is reset just before the slide, while the sound starts now, without waiting for the
// delay.
void PropDetailPanle::delayShowPDP(float delay) {
    shown_ = true;
    bg_->stopActions();
    bg_->run(eng::act::sequence({eng::act::delay(delay), eng::act::call(this, &PropDetailPanle::tableViewInitAnimal),
                                 eng::act::moveTo(kSlideSeconds, shownPosition())}));
    KVAudio::sound.play(kSlideSound);
}

// Jumps into place without a slide. Stopping the actions first matters, as a slide still running
// would pull the background away again.
void PropDetailPanle::showPDP() {
    shown_ = true;
    bg_->stopActions();
    tableViewInitAnimal();
    bg_->setPosition(shownPosition());
    KVAudio::sound.play(kSlideSound);
}

// insert reports true only for a new key, so the first opening in this process scrolls slowly
// through the list and allows touches when the scroll ends. Later openings jump straight to the
// start and allow touches at once.
void PropDetailPanle::tableViewInitAnimal() {
    if (removing_) return;
    const std::string key = textFormat("opend_%i_%i", toolType_, ownTool_->getNestIdx());
    if (openedPanels().insert(key).second) {
        table_->setOffset(table_->minOffset(), kFirstScrollSeconds);
        addOnce(&PropDetailPanle::enableTouches, kFirstScrollSeconds);
    } else {
        table_->setOffset(table_->minOffset());
        enableTouches();
    }
}

void PropDetailPanle::enableTouches(float) {
    // The timer set for the first scroll can fire after removePDP; without this test it would make
    // a leaving panel touchable again.
    if (removing_) return;
    setTouchActive(true);
    table_->setTouchActive(true);
}

// removing_ is set first, as it stops the other methods from turning touches back on or starting a
// new slide. Leaving the parent comes last in the sequence because it may destroy the panel.
float PropDetailPanle::removePDP() {
    removing_ = true;
    setTouchActive(false);
    table_->setTouchActive(false);
    bg_->stopActions();
    bg_->run(eng::act::sequence({eng::act::moveTo(kSlideSeconds, hiddenPosition()),
                                 eng::act::call(this, [this] { removeFromParent(); })}));
    return 0.5f;
}

// Unlike showPDP, this leaves the list's scroll offset and touch state alone, so it suits hiding
// and bringing back a panel that has already been opened.
void PropDetailPanle::setDisplay(bool show) {
    if (show == shown_ || removing_) return;
    bg_->stopActions();
    bg_->run(eng::act::moveTo(kSlideSeconds, show ? shownPosition() : hiddenPosition()));
    KVAudio::sound.play(kSlideSound);
    shown_ = show;
}

// --- cells ------------------------------------------------------------------------

int PropDetailPanle::cellCount(eng::CellList*) { return variantCount_; }

eng::Size PropDetailPanle::cellSize(eng::CellList*) { return cellSize_; }

eng::Cell* PropDetailPanle::cellAt(eng::CellList* list, int index) {
    eng::Cell* cell = list->reusableCell();
    if (!cell) cell = eng::Cell::create();
    cell->setContentSize(cellSize_);
    const eng::Vec2 centre = centreOf(cell);

    PromDetailIcon* icon = nullptr;
    if (colourIcons_) {
        icon = colourIcons_->atAs<PromDetailIcon>(size_t(index));
        if (icon) {
            // The colour icons are shared by the cells over time and a node has one parent, so the
            // former cell must let go before addChild below.
            icon->removeFromParent(false);
            // The gold branch below only sets these flags and does not clear them. As this icon is
            // kept between calls, a bought colour would stay locked without the reset.
            icon->setPromLockFlg(ToolLockedFlag_Free);
            icon->setOriginPromLockFlg(ToolLockedFlag_Free);
        }
    } else {
        const std::string special = getSpecialIcon(index);
        if (!special.empty()) icon = PromDetailIcon::create(special);
        // Reached without a special icon or when its picture fails to load. If the variant's own
        // picture is missing too, the bare frame is shown and can still be tapped.
        if (!icon) {
            icon = PromDetailIcon::create("pdp_cellFrame.png");
            const std::string file = getDetailFile(index, true);
            eng::Sprite* picture = icon && !file.empty() ? eng::Sprite::create(file) : nullptr;
            if (picture) {
                picture->setPosition(centreOf(icon));
                icon->addChild(picture, 1);
            }
        }
        if (icon) icon->setPromIdx(index);
    }
    // The cell goes back without a child tagged kIconTag, which is why cellTouched and
    // cellHighlighted look the icon up and test it.
    if (!icon) {
        eng::log::tagged(eng::log::Level::Error, kTag, "variant %d has no icon", index);
        return cell;
    }
    icon->setPosition(centre);
    cell->addChild(icon, 0, kIconTag);

    // seledTip_ keeps the mark alive while it is off any cell; it is hung up again when the cell
    // of the chosen variant is rebuilt.
    if (seledTip_ && !seledTip_->parent() && seledTipIdx_ == index) cell->addChild(seledTip_.get(), kTipZ);

    if (detailLockType_ == 2) {
        // The price still to pay sets the lock and the badge, the listed price sets the origin
        // flag. A variant listed at 50 and already bought is therefore Free now, but Gold by
        // origin.
        const int price = getNeedGoldes(index, false);
        if (price > 0) {
            icon->setPromNGolds(price);
            icon->setPromLockFlg(ToolLockedFlag_Gold);
            if (eng::Sprite* badge = eng::Sprite::create("comm_goldFrame.png")) {
                badge->setPosition(icon->position().x, icon->position().y - icon->contentSize().height / 2);
                cell->addChild(badge, kBadgeZ, kBadgeTag);
                if (eng::GlyphLabel* label = eng::GlyphLabel::create(std::to_string(price), "numbers.fnt")) {
                    label->setAnchor(0.5f, 0.5f);
                    label->setPosition(kPriceAt);
                    badge->addChild(label, 1);
                }
            }
        }
        if (getNeedGoldes(index, true) >= 1) icon->setOriginPromLockFlg(ToolLockedFlag_Gold);
    }
    return cell;
}

void PropDetailPanle::cellTouched(eng::CellList*, eng::Cell* cell) {
    auto* icon = dynamic_cast<PromDetailIcon*>(cell->childWithTag(kIconTag));
    if (!icon) return;
    const int index = cell->index();
    // A locked variant does not reach the delegate: the tap opens the gold alert on the activity,
    // and callBought does the unlocking.
    if (icon->getPromLockFlg() == ToolLockedFlag_Gold) {
        eng::Node* owner = activity();
        if (!owner) {
            eng::log::tagged(eng::log::Level::Warn, kTag, "a locked variant was tapped in a panel without an activity");
            return;
        }
        if (GoldAlert* alert = GoldAlert::create(index, nullptr, icon->getPromNGolds(), this))
            owner->addChild(alert, kGoldAlertZ);
        return;
    }
    if (icon->getPromLockFlg() != ToolLockedFlag_Free) return;
    // The delegate may remove the panel during pdpClick, and playSoundWhenHande still reads
    // members afterwards.
    eng::Retained<PropDetailPanle> keep(this);
    // Only brush tools keep a mark on the chosen variant. The old mark leaves its cell before the
    // new one takes over the pointer, so two are not shown together.
    if (ownTool_->isBrushAble()) {
        if (seledTip_) seledTip_->removeFromParent();
        seledTip_ = eng::Sprite::create("pdp_color_seledTip.png");
        if (seledTip_) {
            seledTipIdx_ = index;
            seledTip_->setPosition(centreOf(cell));
            cell->addChild(seledTip_.get(), kTipZ);
        }
    }
    if (delegate_) delegate_->pdpClick(ownTool_, icon);
    playSoundWhenHande(index);
}

// Plays up to two sounds: a common one, except for tool type 1, and one that depends on the tool.
// Variant 0 gets just the common one. Tool type 4 with nest index 1 and variant 3 plays
// "Common:002", then "Dressup:006"; a colour list takes "Normal:002" whatever its type.
void PropDetailPanle::playSoundWhenHande(int index) {
    if (toolType_ != 1) KVAudio::sound.play("Common:002");
    if (index <= 0) return;
    const char* second = "Normal:001";
    if (colourIcons_) {
        second = "Normal:002";
    } else {
        switch (toolType_) {
            case 2: second = "Hairdo:002"; break;
            case 3: second = "Makeup:002"; break;
            case 5: second = "Nail:002"; break;
            case 6: second = "Wing:002"; break;
            case 4: {
                static const char* const kDressup[] = {"Dressup:004", "Dressup:006", "Dressup:005", "Dressup:002",
                                                       "Dressup:003"};
                const int nest = ownTool_ ? ownTool_->getNestIdx() : -1;
                // The bound 5 must match the number of entries in kDressup; a nest index outside
                // it falls back to the general sound.
                second = nest >= 0 && nest < 5 ? kDressup[nest] : "Normal:001";
                break;
            }
            default: break;
        }
    }
    KVAudio::sound.play(second);
}

// Sets full opacity instead of a remembered value, so a child meant to be translucent would come
// back opaque.
void PropDetailPanle::restoreCell(eng::Cell* cell) {
    if (!cell) return;
    for (eng::Node* child : cell->children()) child->setOpacity(255);
}

void PropDetailPanle::cellHighlighted(eng::CellList*, eng::Cell* cell) {
    // Lets go of unused textures before the full picture of the variant is loaded for a possible
    // drag.
    eng::TextureCache::instance().dropUnused();
    for (eng::Node* child : cell->children()) child->setOpacity(kDimOpacity);
    auto* icon = dynamic_cast<PromDetailIcon*>(cell->childWithTag(kIconTag));
    if (!dragAble_ || !icon || icon->getPromLockFlg() != ToolLockedFlag_Free) return;
    // Variant 0 of a list is "none" or "her own" (a special icon, or her own
    // pupils) and has no full picture to pull out; it is only tapped. Any
    // other missing picture is a damaged pack: a warning, and no drag.
    const std::string file = getDetailFile(cell->index(), false);
    const bool ownOrNone = cell->index() == 0 || !getSpecialIcon(cell->index()).empty();
    if (!file.empty() && !eng::Files::exists(file)) {
        if (!ownOrNone)
            eng::log::tagged(eng::log::Level::Warn, kTag, "variant %d has no picture \"%s\" to drag", cell->index(),
                             file.c_str());
        dragIcon_.reset();
        return;
    }
    PromDetailIcon* drag = file.empty() ? nullptr : PromDetailIcon::create(file);
    if (!drag) {
        dragIcon_.reset();
        return;
    }
    drag->setPromIdx(cell->index());
    drag->setPromColor(icon->getPromColor());
    // The copy carries the origin flag, so a receiver can still recognise a gold variant after it
    // was bought.
    drag->setOriginPromLockFlg(icon->getOriginPromLockFlg());
    // The icon is only prepared here and has no parent yet. The touch handlers take its parent
    // being this panel as the sign that a pull has begun.
    dragIcon_ = drag;
    highlightedCell_ = cell;
}

void PropDetailPanle::cellUnhighlighted(eng::CellList*, eng::Cell* cell) { restoreCell(cell); }

// --- pulling a variant out ------------------------------------------------------------------

eng::Node* PropDetailPanle::activity() const { return parent() ? parent()->parent() : nullptr; }

// touchStart_ is stored only when a drag icon is ready, so the list has to highlight the cell
// before this handler runs. A touch outside the background is turned down.
bool PropDetailPanle::onTouchDown(eng::Touch* touch) {
    if (!bg_ || !bg_->bounds().contains(toLocal(touch->location()))) return false;
    if (dragIcon_) touchStart_ = touch->location();
    return true;
}

void PropDetailPanle::dragMove(eng::Vec2 point) {
    PromDetailIcon* icon = dragIcon_.get();
    if (!icon) return;
    // Taken before the icon moves, so the delegate gets the icon's last place and its new one,
    // both in world coordinates.
    const eng::Vec2 previous = toWorld(icon->position());
    icon->setPosition(toLocal(point));
    if (delegate_) delegate_->pdpDraging(ownTool_, icon, previous, point);
}

void PropDetailPanle::onTouchMove(eng::Touch* touch) {
    const eng::Vec2 current = touch->location();
    if (current == touch->previous() || !dragIcon_) return;
    if (dragIcon_->parent() == this) {
        dragMove(current);
        return;
    }
    const eng::Vec2 d = current - touchStart_;
    // Measured in inches, so the finger has to travel equally far on screens of different density.
    if (convertDistanceFromPointToInch(d.length()) <= kDragThresholdInch) return;
    // The pull must go left and more sideways than up or down: (-30, 10) takes the icon out, while
    // (-10, 30) and (30, 5) do not.
    if (d.x < 0 && std::fabs(d.x) > std::fabs(d.y)) {
        eng::Retained<PropDetailPanle> keep(this);
        restoreCell(highlightedCell_.get());
        // Keeps the list from scrolling under the drag; touchEnded turns it on again.
        table_->setTouchActive(false);
        dragIcon_->setPosition(toLocal(current));
        addChild(dragIcon_.get(), kDragIconZ);
        if (delegate_) delegate_->pdpDragStart(ownTool_, dragIcon_.get());
    } else {
        // Giving up the icon settles the matter for this touch: turning left later pulls nothing
        // out until a cell is highlighted again.
        dragIcon_.reset();
    }
}

void PropDetailPanle::onTouchUp(eng::Touch* touch) { touchEnded(touch); }

void PropDetailPanle::onTouchCancel(eng::Touch* touch) { touchEnded(touch); }

// Release and cancel end alike, so a cancelled drag is also offered to the delegate. The two local
// holds keep panel and icon alive should the delegate remove the panel.
void PropDetailPanle::touchEnded(eng::Touch* touch) {
    eng::Retained<PropDetailPanle> keep(this);
    eng::Retained<PromDetailIcon> icon = dragIcon_;
    if (icon && icon->parent() == this) {
        // A last move to the release point lets the delegate see the final position before it
        // decides in pdpDragEnd.
        dragMove(touch->location());
        const bool used = delegate_ && delegate_->pdpDragEnd(ownTool_, icon.get());
        if (used) playSoundWhenHande(icon->getPromIdx());
        // The icon leaves the panel whether it was used or not, so a delegate that wants to go on
        // showing the variant needs a node of its own.
        icon->removeFromParent();
        if (!removing_) table_->setTouchActive(true);
    }
    dragIcon_.reset();
    highlightedCell_.reset();
}

// --- gold ------------------------------------------------------------------------

void PropDetailPanle::callBought(int index, ToolSprite*) {
    // The purchase is recorded first because the rebuilt cell asks getNeedGoldes for its price;
    // the other way round it would show the badge again. The burst comes after the update so that
    // it lands on the new cell.
    eng::Retained<PropDetailPanle> keep(this);
    boughtByGold(index);
    table_->updateCell(index);
    // Without a cell for this index there is no burst and no sound, but the purchase stands.
    if (eng::Cell* cell = table_->cellAt(index)) {
        if (eng::Emitter* burst = eng::Emitter::create("getfree.plist")) {
            burst->removeWhenDone(true);
            burst->setPosition(centreOf(cell));
            cell->addChild(burst, kParticleZ, kParticleTag);
        }
        KVAudio::sound.play("Common:lock");
    }
    // The gold display is refreshed only when the panel's grandparent is a mini game; under
    // another parent the step is skipped.
    if (auto* owner = dynamic_cast<MiniGameBase*>(activity())) owner->updateGold();
}
