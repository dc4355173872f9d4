/*
 * Builds the tools strip from a property list and turns raw touches into paging, taps, tool drags
 * and brush strokes. assemblyByToolsType creates the background, tools, page dots and optional
 * hide button, and touches are switched on after the opening glide. onTouchDown picks a touch mode
 * that the move and end handlers follow, while touchedTool_ and dragging_ carry a drag from
 * dragBegin through dragEnd and resetDragTool to NoDraging. What a tool does is left to the
 * delegate, which may also take over the end of a drag. Turning a page clears the selection, the
 * detail panel and brush mode together.
 */
#include "panels/ToolsPanel.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "actions/Actions.h"
#include "activities/MiniGameBase.h"
#include "audio/KVAudioController.h"
#include "core/Director.h"
#include "core/Log.h"
#include "core/Value.h"
#include "panels/EffectMenuItemSprite.h"
#include "panels/GoldAlert.h"
#include "panels/MainMenu.h"
#include "panels/PropDetailPanle.h"
#include "platform/GameUtils.h"
#include "platform/ZKUtils.h"
#include "render/TextureCache.h"
#include "scene/Menu.h"
#include "scene/Scroller.h"
#include "services/Files.h"
#include "services/Plist.h"

namespace {
const char* const kTag = "ToolsPanel";
const char* const kToolSound = "Common:001";
const char* const kLastToolSound = "Common:button02";
constexpr float kDotGap = 5;
constexpr float kHideButtonInset = 5;
// The hide button's lower edge lies this far below the top edge of the background, so part of the
// button overlaps the strip.
constexpr float kHideButtonDip = 15;
constexpr double kButtonInterval = 0.4;

eng::Director& director() { return eng::Director::instance(); }

// The n-th entry of an optional array as a value (null when missing).
eng::Value* entry(eng::Array* array, size_t i) { return array ? array->valueAt(i) : nullptr; }
// A missing array, a short array and a null entry all read as false, so the flag lists in the
// configuration are optional.
bool boolAt(eng::Array* array, size_t i) {
    eng::Value* v = entry(array, i);
    return v && v->asBool();
}
}  // namespace

// --- page dots -----------------------------------------------------------------------

PageTipSprite* PageTipSprite::create(int page, PageTipType type) {
    // The dot is autoreleased on success, so the caller must add it to a parent or retain it. A
    // failed one has not been autoreleased yet and is deleted directly.
    PageTipSprite* dot = new PageTipSprite();
    if (dot->initWithPage(page, type)) {
        dot->autorelease();
        return dot;
    }
    delete dot;
    return nullptr;
}

bool PageTipSprite::initWithPage(int page, PageTipType type) {
    page_ = page;
    type_ = type;
    // Every dot starts with the plain picture. The current page's dot is first marked by
    // refreshPageTips, which enableScrollWhenInit calls after the opening glide.
    selected_ = false;
    return initWithFile(getFile(type, false));
}

std::string PageTipSprite::getFile(PageTipType type, bool selected) {
    (void)type;
    return selected ? "def_page_sel.png" : "def_page.png";
}

void PageTipSprite::switchSelStatus(bool selected) {
    // The flag changes even when the picture cannot be loaded; the dot then keeps its old picture.
    selected_ = selected;
    eng::Texture* t = eng::TextureCache::instance().load(getFile(type_, selected));
    if (!t) return;
    setTexture(t);
    // The region is set again from the new texture's size, because the region of the previous
    // picture need not fit it.
    setTextureRegion(0, 0, float(t->pixelWidth()), float(t->pixelHeight()));
}

// --- creation ------------------------------------------------------------------------

std::string ToolsPanel::getTPSFileName(MiniGameIdxType type) {
    // A type without a case, 4 for example, gets an empty name. assemblyByToolsType then fails and
    // createWithToolType returns null.
    switch (type) {
        case 0: return "SpaTPS.plist";
        case 1: return "FaceTPS.plist";
        case 2: return "HairTPS.plist";
        case 3: return "MakeupTPS.plist";
        case 5: return "NailTPS.plist";
        case 6: return "DesignTPS.plist";
        default: return std::string();
    }
}

ToolsPanel* ToolsPanel::createWithToolType(MiniGameIdxType type, MainMenu* menu, ToolsPanelDelegate* delegate) {
    ToolsPanel* panel = new ToolsPanel();
    if (panel->initWithToolType(type, menu, delegate)) {
        panel->autorelease();
        return panel;
    }
    delete panel;
    return nullptr;
}

ToolsPanel::~ToolsPanel() = default;

bool ToolsPanel::initWithToolType(MiniGameIdxType type, MainMenu* menu, ToolsPanelDelegate* delegate) {
    if (!eng::Layer::init()) return false;
    toolType_ = type;
    setTouchOptions(kTouchPriority, true);
    if (!assemblyByToolsType()) return false;
    // The delegate is set after assembly, which makes no delegate calls: adjustScroll(0, true)
    // turns no page. The first turnPage therefore comes from the timer, about 1.1 seconds later.
    setExternalRef(menu, delegate);
    return true;
}

void ToolsPanel::setExternalRef(MainMenu* menu, ToolsPanelDelegate* delegate) {
    mainMenu_ = menu;
    delegate_ = delegate;
}

namespace {
// One tool as the configuration describes it, checked before anything is built.
struct ToolEntry {
    std::string file;
    eng::Vec2 offset;
    eng::Vec2 childPos;
    bool dragAble = false;
    bool brushAble = false;
    int price = 0;
    // Borrowed from the property list root, so it is valid only while the root is held. The tool
    // takes its own reference in setDetailInfo. Null means the tool has no detail panel.
    eng::Dictionary* detail = nullptr;
};

// Reads every page; false (with a log line) when a required part is missing,
// so that a damaged file gives an empty strip rather than a partial one.
bool readPages(eng::Dictionary* root, const std::string& file, bool goldLocks,
               std::vector<std::vector<ToolEntry>>& pages) {
    // On failure `pages` may already hold the pages read before the damaged one, so the caller has
    // to clear it.
    eng::Array* infos = root->arrayFor("pageNestInfos");
    if (!infos) {
        eng::log::tagged(eng::log::Level::Error, kTag, "%s: no \"pageNestInfos\" array", file.c_str());
        return false;
    }
    if (goldLocks) {
        std::string probe;
        // A trial fill with the number 0 proves once that the format takes exactly one integer.
        // The later fill for each tool relies on this and does not check the result.
        if (!fillConfigFormat(root->stringFor("nestKey_lType12"), "d", std::string(), 0, probe)) {
            eng::log::tagged(eng::log::Level::Error, kTag,
                             "%s: \"nestKey_lType12\" must be a format with one integer conversion", file.c_str());
            return false;
        }
    }
    for (size_t p = 0; p < infos->count(); ++p) {
        eng::Dictionary* page = infos->atAs<eng::Dictionary>(p);
        eng::Array* files = page ? page->arrayFor("toolFiles") : nullptr;
        eng::Array* offsets = page ? page->arrayFor("centerPointDistance") : nullptr;
        // Surplus offsets are accepted, but too few reject the whole file, since a tool without an
        // offset has no place on its page.
        if (!files || !offsets || offsets->count() < files->count()) {
            eng::log::tagged(eng::log::Level::Error, kTag,
                             "%s: page %zu needs \"toolFiles\" and one \"centerPointDistance\" per tool",
                             file.c_str(), p);
            return false;
        }
        // These five lists are optional and may be shorter than "toolFiles". A missing entry
        // leaves the tool with a zero child position, not draggable, not brushable, priced 0 or
        // without details.
        eng::Array* childPos = page->arrayFor("childPos");
        eng::Array* drag = page->arrayFor("isDragAble");
        eng::Array* brush = page->arrayFor("isBrushAble");
        eng::Array* gold = page->arrayFor("needGold_lType2");
        eng::Array* details = page->arrayFor("detailPanleInfos");
        std::vector<ToolEntry> tools;
        for (size_t i = 0; i < files->count(); ++i) {
            ToolEntry t;
            eng::Value* name = files->valueAt(i);
            t.file = name ? name->asString() : std::string();
            // The icon's existence is checked here, before any sprite is made, so one missing
            // picture rejects the whole file instead of leaving a gap in the strip.
            if (t.file.empty() || !eng::Files::exists(t.file + ".png")) {
                eng::log::tagged(eng::log::Level::Error, kTag, "%s: page %zu tool %zu: icon '%s.png' not found",
                                 file.c_str(), p, i, t.file.c_str());
                return false;
            }
            eng::Value* off = offsets->valueAt(i);
            t.offset = ZKUtils::parsePosition(off ? off->asString() : std::string());
            if (eng::Value* cp = entry(childPos, i)) t.childPos = ZKUtils::parsePosition(cp->asString());
            t.dragAble = boolAt(drag, i);
            t.brushAble = boolAt(brush, i);
            if (goldLocks) {
                eng::Value* g = entry(gold, i);
                t.price = g ? g->asInt() : 0;
            }
            // An empty dictionary stands for "no detail panel" in a list that
            // must keep one slot per tool.
            eng::Dictionary* d = details ? details->atAs<eng::Dictionary>(i) : nullptr;
            if (d && !d->empty()) t.detail = d;
            tools.push_back(t);
        }
        pages.push_back(std::move(tools));
    }
    return true;
}
}  // namespace

// Returns false only when the activity has no strip file or the background picture is missing. An
// unreadable or damaged list still gives a working strip with one empty page, and missing dot or
// hide button pictures are only logged.
bool ToolsPanel::assemblyByToolsType() {
    const std::string file = getCurrentTPSFileName();
    if (file.empty()) {
        eng::log::tagged(eng::log::Level::Error, kTag, "activity %d has no tools strip", toolType_);
        return false;
    }
    bg_ = eng::Sprite::create("tp_bg.png");
    if (!bg_) {
        eng::log::tagged(eng::log::Level::Error, kTag, "strip background 'tp_bg.png' missing");
        return false;
    }
    // The root must stay retained until the tools are built, because the entries in `pages` point
    // into its dictionaries.
    eng::Retained<eng::Dictionary> root = eng::Plist::readDict(file);
    if (!root) {
        eng::log::tagged(eng::log::Level::Error, kTag, "%s cannot be read: the strip stays empty", file.c_str());
        root = eng::newValue<eng::Dictionary>();
    }
    canHide_ = root->boolFor("isCanHidePanel", false);

    const eng::Vec2 vo = director().visibleOrigin();
    const eng::Size vs = director().visibleSize();
    const float W = bg_->contentSize().width;
    const float H = bg_->contentSize().height;
    // The background is placed by its centre: centred horizontally, with its lower edge on the
    // bottom of the visible area. shownBgPosition gives the same point, so sliding back up ends
    // exactly here.
    bg_->setPosition(vo.x + vs.width / 2, vo.y + H / 2);
    addChild(bg_, 0);

    container_ = eng::Layer::create();
    container_->setPosition(0, 0);
    const ToolLockType lockType = root->intFor("lockType", 0);
    const std::string nestKey = root->stringFor("nestKey_lType12");
    std::vector<std::vector<ToolEntry>> pages;
    if (root->has("pageNestInfos") || !root->empty()) {
        if (!readPages(root.get(), file, lockType == ToolLockType_Gold, pages)) {
            eng::log::tagged(eng::log::Level::Error, kTag, "%s is damaged: the strip stays empty", file.c_str());
            pages.clear();
        }
    }
    toolCount_ = 0;
    for (size_t p = 0; p < pages.size(); ++p) {
        for (const ToolEntry& t : pages[p]) {
            // Offsets count from the centre of the tool's own page, and pages lie side by side, W
            // apart. With W = 640, an offset of (-100, 0) on the second page (p = 1) gives x = 320
            // + 640 - 100 = 860.
            const eng::Vec2 at = eng::Vec2(W / 2 + float(p) * W, H / 2) + t.offset;
            ToolSprite* tool = ToolSprite::create(t.file, at, t.childPos);
            if (!tool) continue;  // checked above; a picture that fails to decode is logged by the sprite
            container_->addChild(tool);
            tool->setDragAble(t.dragAble);
            tool->setBrushAble(t.brushAble);
            std::string key;
            // The key is made from the running number over all pages, not from the position within
            // a page. Reordering tools in the list therefore changes which lock key each one gets.
            if (lockType == ToolLockType_Gold) fillConfigFormat(nestKey, "d", std::string(), toolCount_, key);
            tool->lockSettingByType(lockType, key, toolCount_, t.price);
            if (t.detail) tool->setDetailInfo(t.detail);
            // Counted only for tools really added, so nest indexes run without gaps from 0 to
            // toolCount_ - 1. onToolClicked recognises the last tool by this.
            ++toolCount_;
        }
    }
    // A strip always has at least one page, even when its file is damaged.
    pageCount_ = std::max<int>(1, int(pages.size()));

    // The view is as tall as the visible area, not just the background, which leaves room above
    // the strip for tools that reach over its edge.
    scroll_ = eng::Scroller::create(eng::Size(W, vs.height), container_);
    scroll_->setDirection(eng::Scroller::Direction::Horizontal);
    scroll_->setPosition(0, 0);
    scroll_->setContentSize(eng::Size(float(pageCount_) * W, vs.height));
    // The strip scrolls the view itself.
    scroll_->setTouchActive(false);
    scroll_->setOffset(eng::Vec2(0, 0));
    bg_->addChild(scroll_, 0);
    currentPage_ = 1;

    const PageTipType tipType = root->intFor("pageTipType", 0);
    for (int k = 1; k <= pageCount_; ++k) {
        PageTipSprite* dot = PageTipSprite::create(k, tipType);
        if (!dot) {
            eng::log::tagged(eng::log::Level::Error, kTag, "page dot pictures missing");
            break;
        }
        const float A = dot->contentSize().width;
        const float B = dot->contentSize().height;
        const float S = A + kDotGap;
        // Centres the row on the strip. With 3 pages half is 1, so the dots sit at -S, 0 and +S
        // from the middle. With 4 pages half is 2 and the extra S / 2 gives -1.5 S, -0.5 S, +0.5 S
        // and +1.5 S.
        const int half = pageCount_ / 2;
        float x = W / 2 + float(k - half - 1) * S;
        if (pageCount_ % 2 == 0) x += S / 2;
        dot->setPosition(x, 1 + B / 2);
        bg_->addChild(dot, k);
    }

    adjustScroll(0, true);
    touchedTool_ = nullptr;
    NoDraging();
    brushMode_ = false;

    if (canHide_) {
        eng::Sprite* image = eng::Sprite::create("tp_down.png");
        if (image) {
            hideButton_ = EffectMenuItemSprite::create(image, this, &ToolsPanel::bgDown, false, kButtonInterval, true);
        }
        if (hideButton_) {
            const eng::Size b = hideButton_->contentSize();
            // The button is a descendant of the background, so it slides along with it. It stands
            // mostly above the top edge and so remains within reach when bgDown has moved the
            // background out of view.
            hideButton_->setPosition(vo.x + kHideButtonInset + b.width / 2, H + b.height / 2 - kHideButtonDip);
            eng::Menu* menu = eng::Menu::create();
            menu->setPosition(0, 0);
            menu->addChild(hideButton_);
            bg_->addChild(menu, -1);
        } else {
            eng::log::tagged(eng::log::Level::Error, kTag, "hide button picture 'tp_down.png' missing");
        }
    }
    return true;
}

// --- paging --------------------------------------------------------------------------

void ToolsPanel::adjustScroll(float dx, bool opening) {
    // The sign of dx picks the direction: negative (finger moved left) goes to the next page,
    // positive to the previous one. Zero, or a swipe past the first or last page, changes no page
    // and just glides back to the current one.
    if (!scroll_) return;
    if (dx < 0 && currentPage_ < pageCount_) {
        ++currentPage_;
        refreshPageTips();
    } else if (dx > 0 && currentPage_ > 1) {
        --currentPage_;
        refreshPageTips();
    }
    // The content moves left by one background width per page: with a width of 640, page 3 rests
    // at -1280.
    const eng::Vec2 target(-bg_->contentSize().width * float(currentPage_ - 1), 0);
    if (opening) {
        // The opening shows the tools off: the view jumps to its minimum offset and glides to the
        // first page in 1 second. The timer fires at 1.1 seconds, so touches start only once the
        // glide is over.
        scroll_->setOffset(scroll_->minOffset());
        scroll_->setOffset(target, kOpeningGlide);
        addOnce(&ToolsPanel::enableScrollWhenInit, kTouchDelay);
    } else if (scroll_->offset() != target) {
        scroll_->setOffset(target, kPageGlide);
    }
}

void ToolsPanel::enableScrollWhenInit(float) {
    refreshPageTips();
    setTouchActive(true);
}

void ToolsPanel::refreshPageTips() {
    if (bg_) {
        for (eng::Node* child : bg_->children()) {
            if (auto* dot = dynamic_cast<PageTipSprite*>(child)) dot->switchSelStatus(dot->getPage() == currentPage_);
        }
    }
    // A page turn drops the selection and closes the detail panel, which also ends brush mode,
    // before the delegate hears of the new page.
    deselectAll();
    removePropDetailPanle();
    if (delegate_) delegate_->turnPage(currentPage_, pageCount_);
}

PageTipSprite* ToolsPanel::pageTip(int page) const {
    if (!bg_) return nullptr;
    for (eng::Node* child : bg_->children()) {
        auto* dot = dynamic_cast<PageTipSprite*>(child);
        if (dot && dot->getPage() == page) return dot;
    }
    return nullptr;
}

ToolSprite* ToolsPanel::toolAt(int nestIdx) const {
    if (!container_) return nullptr;
    for (eng::Node* child : container_->children()) {
        auto* tool = dynamic_cast<ToolSprite*>(child);
        if (tool && tool->getNestIdx() == nestIdx) return tool;
    }
    return nullptr;
}

void ToolsPanel::deselectAll() {
    if (!container_) return;
    for (eng::Node* child : container_->children())
        if (auto* tool = dynamic_cast<ToolSprite*>(child)) tool->setSelStatus(false);
}

void ToolsPanel::refreshSeledToolStatus(ToolSprite* tool) {
    if (!container_) return;
    for (eng::Node* child : container_->children()) {
        auto* t = dynamic_cast<ToolSprite*>(child);
        if (!t) continue;
        // The tapped tool is toggled, so a second tap deselects it, while the others are forced
        // off. At most one tool stays selected.
        if (t == tool) {
            t->switchSeled();
        } else {
            t->setSelStatus(false);
        }
    }
}

// --- showing and hiding ----------------------------------------------------------------

eng::Vec2 ToolsPanel::shownBgPosition() const {
    const eng::Vec2 vo = director().visibleOrigin();
    return eng::Vec2(vo.x + director().visibleSize().width / 2, vo.y + bg_->contentSize().height / 2);
}

eng::Vec2 ToolsPanel::hiddenBgPosition() const {
    const eng::Vec2 vo = director().visibleOrigin();
    // Half a height below the visible bottom puts the background's top edge exactly on it. With a
    // height of 200 and origin 0, the centre goes from y = 100 to y = -100.
    return eng::Vec2(vo.x + director().visibleSize().width / 2, vo.y - bg_->contentSize().height / 2);
}

void ToolsPanel::setPropDetailShow(bool show) {
    if (detailPanel_) detailPanel_->setDisplay(show);
}

void ToolsPanel::setWholeShow(bool show) {
    // The scroll view's visibility serves as the shown state, since bgDown and bgUp switch it. A
    // strip without a hide button ignores this call and stays up during drags and strokes.
    if (!hideButton_ || !scroll_ || scroll_->isVisible() == show) return;
    if (show) {
        bgUp();
    } else {
        bgDown();
    }
    setPropDetailShow(show);
    // Here the button disappears too, so nothing of the strip is in the way of a drag or stroke. A
    // tap on the button goes straight to bgDown, which leaves it visible as the way back.
    hideButton_->setVisible(show);
}

void ToolsPanel::bgDown(eng::Object*) {
    if (!bg_) return;
    // A slide still running is stopped first, otherwise two moves would pull the background to
    // different places.
    bg_->stopActions();
    bg_->run(eng::act::moveTo(kHideSeconds, hiddenBgPosition()));
    if (hideButton_) {
        if (eng::Sprite* image = eng::Sprite::create("tp_up.png")) hideButton_->setImage(eng::SpriteItem::State::Normal, image);
        // The same button now does the opposite; bgUp switches the picture and callback back
        // again.
        hideButton_->setCallback([this](eng::MenuItem*) { bgUp(); });
    }
    if (scroll_) scroll_->setVisible(false);
}

void ToolsPanel::bgUp(eng::Object*) {
    if (!bg_) return;
    bg_->stopActions();
    bg_->run(eng::act::moveTo(kHideSeconds, shownBgPosition()));
    if (hideButton_) {
        if (eng::Sprite* image = eng::Sprite::create("tp_down.png")) hideButton_->setImage(eng::SpriteItem::State::Normal, image);
        hideButton_->setCallback([this](eng::MenuItem*) { bgDown(); });
    }
    if (scroll_) scroll_->setVisible(true);
}

bool ToolsPanel::isTouchInPanel(eng::Vec2 world) {
    // A strip that is slid down takes no touches, so points over its old place count as outside.
    if (!scroll_ || !scroll_->isVisible() || !bg_) return false;
    if (bg_->bounds().contains(toLocal(world))) return true;
    // Tools may reach beyond the background, for instance when raised by selection, so their own
    // bounds count as part of the strip as well.
    const eng::Vec2 inContainer = container_->toLocal(world);
    for (eng::Node* child : container_->children())
        if (child->bounds().contains(inContainer)) return true;
    return false;
}

// --- detail panel ------------------------------------------------------------------------

float ToolsPanel::removePropDetailPanle() {
    // Brush mode ends even when no panel is open. The pointer is cleared before removePDP is
    // called, so the strip already counts as having no panel while the old one leaves.
    brushMode_ = false;
    if (!detailPanel_) return 0;
    PropDetailPanle* panel = detailPanel_;
    detailPanel_ = nullptr;
    return panel->removePDP();
}

void ToolsPanel::pdpClick(ToolSprite* tool, PromDetailIcon* icon) {
    // From now on touches outside the strip become brush strokes, until removePropDetailPanle ends
    // the mode.
    if (tool && tool->isBrushAble()) brushMode_ = true;
    if (delegate_) delegate_->detailClick(tool, icon);
}

void ToolsPanel::pdpDragStart(ToolSprite* tool, PromDetailIcon* icon) {
    if (delegate_) delegate_->detailDragBegan(tool, icon);
}

void ToolsPanel::pdpDraging(ToolSprite* tool, PromDetailIcon* icon, eng::Vec2 previous, eng::Vec2 current) {
    if (delegate_) delegate_->detailDragMoved(tool, icon, previous, current);
}

bool ToolsPanel::pdpDragEnd(ToolSprite* tool, PromDetailIcon* icon) {
    return delegate_ ? delegate_->detailDragEnd(tool, icon) : false;
}

void ToolsPanel::callBought(int index, ToolSprite* tool) {
    (void)index;
    if (tool) tool->removeGoldLock();
    // The gold display belongs to the activity and is refreshed only when the strip's parent is a
    // MiniGameBase.
    if (auto* activity = dynamic_cast<MiniGameBase*>(parent())) activity->updateGold();
}

// --- taps and drags ------------------------------------------------------------------------

void ToolsPanel::clickToolHander(bool isDrag, eng::Vec2 point) {
    ToolSprite* tool = touchedTool_;
    if (!tool) return;
    if (tool->getLockFlg() == ToolLockedFlag_Gold) {
        // Forgetting the locked tool keeps the next touch outside the strip from trying to drag
        // it. The purchase comes back through callBought.
        touchedTool_ = nullptr;
        eng::Node* activity = parent();
        if (!activity) {
            eng::log::tagged(eng::log::Level::Warn, kTag, "a locked tool was tapped in a strip without an activity");
            return;
        }
        if (GoldAlert* alert = GoldAlert::create(-1, tool, tool->getGoldFlg(), this))
            activity->addChild(alert, kGoldAlertZ);
        return;
    }
    // Lets a touch act on a tool once; onTouchDown clears the flag when a new touch lands in the
    // strip.
    if (tapHandled_) return;
    tapHandled_ = true;
    // A draggable tool stays in touchedTool_ after its tap, which arms it: the next touch outside
    // the strip picks it up. It is always selected here, never toggled off.
    if (tool->isDragAble()) {
        for (eng::Node* child : container_->children())
            if (auto* t = dynamic_cast<ToolSprite*>(child)) t->setSelStatus(t == tool);
        if (isDrag) {
            dragBegin(point);
        } else {
            KVAudio::sound.play(kToolSound);
        }
        removePropDetailPanle();
        return;
    }
    refreshSeledToolStatus(tool);
    // Holds the tool through the delegate's callbacks. touchedTool_ is cleared because a tool that
    // cannot be dragged must not stay armed.
    eng::Retained<ToolSprite> keep(tool);
    touchedTool_ = nullptr;
    onToolClicked(tool);
}

void ToolsPanel::onToolClicked(ToolSprite* tool) {
    if (!tool) return;
    float delay = 0.01f;
    if (detailPanel_) {
        ToolSprite* open = detailPanel_->getOwnTool();
        const int openIdx = open ? open->getNestIdx() : -1;
        // The new panel waits until the old one has slid out. Tapping the tool whose panel is open
        // only closes it, which is why the function returns before asking the delegate.
        delay = removePropDetailPanle() + 0.01f;
        if (openIdx == tool->getNestIdx()) return;
    }
    const bool handled = delegate_ && delegate_->toolClicked(tool);
    // The detail panel opens only if the delegate did not handle the click and the tool has
    // details. Otherwise the tap just plays a sound, a different one for the last tool of the
    // strip.
    if (handled || !tool->getDetailInfo()) {
        KVAudio::sound.play(tool->getNestIdx() == toolCount_ - 1 ? kLastToolSound : kToolSound);
        return;
    }
    PropDetailPanle* panel = PropDetailPanle::createWithTool(tool, this, toolType_);
    if (!panel) {
        eng::log::tagged(eng::log::Level::Error, kTag, "tool %d: its detail panel cannot be built", tool->getNestIdx());
        return;
    }
    detailPanel_ = panel;
    addChild(panel, kDetailPanelZ);
    panel->delayShowPDP(delay);
}

void ToolsPanel::dragBegin(eng::Vec2 point) {
    ToolSprite* tool = touchedTool_;
    if (!tool) return;
    setWholeShow(false);
    dragging_ = true;
    eng::Node* target = tool->dragTraget();
    // Stops any running animation and straightens the part, so that nothing but the finger moves
    // it during the drag.
    target->stopActions();
    target->setRotation(0);
    tool->changeShadowStatus(false);
    // The delegate is told before the part jumps to the finger, so it can still see where the part
    // was.
    if (delegate_) delegate_->toolDragBegan(tool, point);
    tool->dragTargetMove(point);
}

void ToolsPanel::dragMove(eng::Vec2 previous, eng::Vec2 current) {
    ToolSprite* tool = touchedTool_;
    if (!tool) return;
    tool->dragTargetMove(current);
    if (delegate_) delegate_->toolDragMoved(tool, previous, current);
}

void ToolsPanel::dragEnd(eng::Vec2 point) {
    ToolSprite* tool = touchedTool_;
    if (!tool) {
        dragging_ = false;
        return;
    }
    eng::Retained<eng::Action> reset(eng::act::call(this, &ToolsPanel::resetDragTool));
    // Returning true hands the delegate the job of running the reset action when it is done. Until
    // that happens dragging_ stays true and onTouchDown refuses new touches.
    const bool owned = delegate_ && delegate_->toolDragEnd(tool, point, reset.get());
    if (!owned) resetDragTool();
}

void ToolsPanel::resetDragTool() {
    setWholeShow(true);
    ToolSprite* tool = touchedTool_;
    if (tool) {
        if (delegate_) delegate_->toolDragedReset(tool);
        eng::Node* target = tool->dragTraget();
        target->stopActions();
        // The part flies home in half a second and NoDraging clears the flag at the end, so no
        // touch is accepted during the flight. touchedTool_ is kept, so the tool can be picked up
        // again at once afterwards.
        target->run(eng::act::sequence({eng::act::moveTo(kResetSeconds, tool->getSeledOrginPos()),
                                        eng::act::call(this, &ToolsPanel::NoDraging)}));
    } else {
        dragging_ = false;
    }
    // A pull out of the strip may have started after the view had scrolled a little; this brings
    // it back to its page.
    adjustScroll(0, false);
}

void ToolsPanel::NoDraging() {
    if (touchedTool_) {
        eng::Node* target = touchedTool_->dragTraget();
        target->stopActions();
        target->setRotation(0);
    }
    dragging_ = false;
}

// --- touches -------------------------------------------------------------------------

bool ToolsPanel::onTouchDown(eng::Touch* touch) {
    // This and the menu call come before the checks, so they also happen for touches the strip
    // then declines.
    eng::TextureCache::instance().dropUnused();
    if (mainMenu_) mainMenu_->changeMenuStatus(false);
    if (dragging_) return false;
    touchMode_ = kTouchNone;
    const eng::Vec2 location = touch->location();
    // The order of the cases matters: the strip comes first, then an armed tool, then the brush.
    // An armed tool therefore wins over brush mode outside the strip.
    if (isTouchInPanel(location)) {
        touchStart_ = location;
        startOffsetX_ = scroll_->offset().x;
        // Touching the strip again disarms a draggable tool and deselects it. The selection of
        // other tools is kept, so that a second tap can toggle it off.
        if (touchedTool_ && touchedTool_->isDragAble()) deselectAll();
        touchedTool_ = nullptr;
        tapHandled_ = false;
        const eng::Vec2 inContainer = container_->toLocal(location);
        for (eng::Node* child : container_->children()) {
            auto* tool = dynamic_cast<ToolSprite*>(child);
            if (tool && tool->bounds().contains(inContainer)) {
                touchedTool_ = tool;
                tool->touchEffect(true);
                break;
            }
        }
        touchMode_ = kTouchStrip;
        return true;
    }
    if (touchedTool_ && touchedTool_->isDragAble() && touchedTool_->getLockFlg() == ToolLockedFlag_Free) {
        dragBegin(location);
        touchMode_ = kTouchDrag;
        return true;
    }
    if (brushMode_) {
        setWholeShow(false);
        if (delegate_) delegate_->brushBegan(location);
        touchMode_ = kTouchBrush;
        return true;
    }
    return false;
}

void ToolsPanel::onTouchMove(eng::Touch* touch) {
    const eng::Vec2 previous = touch->previous();
    const eng::Vec2 current = touch->location();
    if (previous == current) return;
    // A touch that began in the strip keeps the strip mode after it has pulled a tool out;
    // dragging_ is what tells it apart from a scroll.
    if (touchMode_ == kTouchDrag || (touchMode_ == kTouchStrip && dragging_)) {
        dragMove(previous, current);
        return;
    }
    if (touchMode_ == kTouchBrush) {
        if (delegate_) delegate_->brushMoved(previous, current);
        return;
    }
    if (touchMode_ != kTouchStrip || !isTouchInPanel(current)) return;
    const eng::Vec2 d = current - touchStart_;
    // A pull must be long enough and go mostly upwards. A movement of (10, 40) qualifies by
    // direction, while (40, 10) scrolls and (10, -40) never pulls. The length is compared in
    // inches, so it feels the same on different screen densities.
    if (touchedTool_ && convertDistanceFromPointToInch(d.length()) > kDragThresholdInch &&
        std::fabs(d.y) > std::fabs(d.x) && d.y > 0) {
        touchedTool_->touchEffect(false);
        clickToolHander(true, current);
        return;
    }
    // Counted from the offset at touch down rather than added up move by move, so the content
    // stays under the finger.
    scroll_->setOffset(eng::Vec2(startOffsetX_ + d.x, 0));
}

void ToolsPanel::onTouchUp(eng::Touch* touch) { touchEnded(touch); }

void ToolsPanel::onTouchCancel(eng::Touch* touch) { touchEnded(touch); }

void ToolsPanel::touchEnded(eng::Touch* touch) {
    const eng::Vec2 location = touch->location();
    // The mode is copied and reset first, so the strip is already out of the touch when the
    // delegate is called.
    const int mode = touchMode_;
    touchMode_ = kTouchNone;
    if (mode == kTouchDrag || (mode == kTouchStrip && dragging_)) {
        dragEnd(location);
        return;
    }
    if (mode == kTouchBrush) {
        setWholeShow(true);
        if (delegate_) delegate_->brushEnd(touch->previous(), location);
        return;
    }
    if (mode != kTouchStrip) return;
    if (touchedTool_) touchedTool_->touchEffect(false);
    const float dx = location.x - touchStart_.x;
    if (isTouchInPanel(location)) {
        // Only the horizontal distance counts. A dx of 5 is a tap, 40 glides back without a tap,
        // and -120 turns to the next page.
        if (std::fabs(dx) < kPageSwipe) {
            adjustScroll(0, false);
            if (touchedTool_ && std::fabs(dx) < kTapDistance) {
                clickToolHander(false, eng::Vec2(0, 0));
                // Returns before the reset below, because clickToolHander decides whether the tool
                // stays armed. After a swipe or a release outside the strip the tool is forgotten.
                return;
            }
        } else {
            adjustScroll(dx, false);
        }
    } else {
        adjustScroll(0, false);
    }
    touchedTool_ = nullptr;
}
