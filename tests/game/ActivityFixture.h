#pragma once
// Shared set-up of the makeover activity tests: an activity made by the
// factory and staged as the loading curtain stages it, or reached through the
// hub; its tools strip with the page of each tool; taps, pulls, drags and
// brush strokes through the harness; alpha and pixel probes of nodes and
// render textures; and readers of the look saved for the princess.
#include "PanelFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "activities/MiniGameBase.h"
#include "activities/MiniGameController.h"
#include "core/Director.h"
#include "core/Value.h"
#include "model/ModelChangePoint.h"
#include "progression/MiniGameNode.h"
#include "progression/StartLayer.h"
#include "render/Image.h"
#include "scene/RenderTexture.h"
#include "services/Plist.h"
#include "state/DataCenterHander.h"

namespace gt {

// --- the strip's pages ----------------------------------------------------------------------------

// Which page of a tools strip each tool (by nest index) lies on: from the
// tools-per-page table a test gives, or read from the strip's TPS file.
class StripPages {
public:
    StripPages() = default;
    StripPages(std::vector<int> toolsPerPage) : perPage_(std::move(toolsPerPage)) {}

    // The pages of a TPS file of the asset root ("SpaTPS.plist"); none when it
    // cannot be read (every tool is then outside the strip).
    static StripPages fromPlist(const std::string& file) {
        std::vector<int> perPage;
        eng::Retained<eng::Dictionary> root = eng::Plist::readDict(file);
        eng::Array* infos = root ? root->arrayFor("pageNestInfos") : nullptr;
        for (size_t p = 0; infos && p < infos->count(); ++p) {
            auto* page = infos->atAs<eng::Dictionary>(p);
            eng::Array* files = page ? page->arrayFor("toolFiles") : nullptr;
            perPage.push_back(files ? int(files->count()) : 0);
        }
        return StripPages(perPage);
    }

    // The page (from 1) of tool `nest`, -1 outside the strip.
    int pageOf(int nest) const {
        int first = 0;
        for (size_t p = 0; p < perPage_.size(); ++p) {
            if (nest >= first && nest < first + perPage_[p]) return int(p) + 1;
            first += perPage_[p];
        }
        return -1;
    }
    // The nest index of the first tool of `page` (from 1), -1 outside the strip.
    int firstOf(int page) const {
        if (page < 1 || page > pages()) return -1;
        int first = 0;
        for (int p = 1; p < page; ++p) first += perPage_[size_t(p - 1)];
        return first;
    }
    int pages() const { return int(perPage_.size()); }
    int tools() const {
        int n = 0;
        for (int k : perPage_) n += k;
        return n;
    }
    const std::vector<int>& toolsPerPage() const { return perPage_; }

private:
    std::vector<int> perPage_;
};

// --- probes -----------------------------------------------------------------------------------------

// The alpha of a node at a point of its parent's space, read back through a 1 x 1 texture.
inline int alphaAt(eng::Node* node, eng::Vec2 pointInParent) {
    eng::Retained<eng::RenderTexture> probe = eng::RenderTexture::create(1, 1);
    if (!probe) return -1;
    const eng::Vec2 kept = node->position();
    probe->beginCleared(0, 0, 0, 0);
    node->setPosition(kept - pointInParent);
    node->visit(eng::Affine::identity());
    probe->end();
    node->setPosition(kept);
    eng::Retained<eng::Image> image = probe->readImage(true);
    return image && image->dataSize() >= 4 ? image->data()[3] : -1;
}

// The alpha of a render texture's own picture at a point of its texture (-1 outside).
inline int textureAlpha(eng::RenderTexture* texture, eng::Vec2 at) {
    eng::Retained<eng::Image> image = texture->readImage(true);
    const int x = int(at.x), y = texture->pixelHeight() - 1 - int(at.y);
    if (!image || x < 0 || y < 0 || x >= texture->pixelWidth() || y >= texture->pixelHeight()) return -1;
    return image->data()[(size_t(y) * size_t(texture->pixelWidth()) + size_t(x)) * 4 + 3];
}

// The summed alpha of a render texture's own picture (-1 when it cannot be read).
inline long totalAlpha(eng::RenderTexture* texture) {
    eng::Retained<eng::Image> image = texture->readImage(true);
    if (!image) return -1;
    long sum = 0;
    for (size_t i = 3; i < image->dataSize(); i += 4) sum += image->data()[i];
    return sum;
}

// The pixel of a render texture under a point of some space in which the
// texture's own rectangle starts at `origin` (clear outside it).
inline eng::Color4B pixelAt(eng::RenderTexture* rt, eng::Vec2 origin, eng::Vec2 point) {
    eng::Retained<eng::Image> img = rt->readImage(true);
    if (!img) return eng::Color4B{0, 0, 0, 0};
    const int x = int(point.x - origin.x), y = img->height() - 1 - int(point.y - origin.y);
    if (x < 0 || y < 0 || x >= img->width() || y >= img->height()) return eng::Color4B{0, 0, 0, 0};
    return img->pixel(x, y);
}

// The pixel of a render texture shown centred on its position, under a point
// of its parent's space (clear outside it).
inline eng::Color4B pixelOf(eng::RenderTexture* texture, eng::Vec2 p) {
    eng::Retained<eng::Image> img = texture->readImage(true);
    if (!img) return eng::Color4B(0, 0, 0, 0);
    const eng::Vec2 corner =
        texture->position() - eng::Vec2(texture->pixelWidth() / 2.0f, texture->pixelHeight() / 2.0f);
    const int x = int(std::floor(p.x - corner.x));
    const int y = texture->pixelHeight() - 1 - int(std::floor(p.y - corner.y));
    if (x < 0 || y < 0 || x >= img->width() || y >= img->height()) return eng::Color4B(0, 0, 0, 0);
    return img->pixel(x, y);
}

// The largest difference of one colour channel.
inline int channelDiff(eng::Color4B a, eng::Color3B b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// --- the saved look -----------------------------------------------------------------------------------

// A saved number of the chosen princess's look (-999 when none is saved).
inline int savedInt(ModelChangePoint point) {
    auto* v = eng::as<eng::Value>(DataCenterHander::getModelChange(point));
    return v ? v->asInt() : -999;
}
// A saved name of the chosen princess's look ("<none>" when none is saved).
inline std::string savedText(ModelChangePoint point) {
    auto* v = eng::as<eng::Value>(DataCenterHander::getModelChange(point));
    return v ? v->asString() : std::string("<none>");
}
// How many entries a saved list of the look holds (0 when none is saved).
inline size_t savedCount(ModelChangePoint point) {
    auto* list = eng::as<eng::Array>(DataCenterHander::getModelChange(point));
    return list ? list->count() : 0;
}

// --- finger paths ---------------------------------------------------------------------------------------

// Points from a to b, `n` moves.
inline std::vector<eng::Vec2> line(eng::Vec2 a, eng::Vec2 b, int n) {
    std::vector<eng::Vec2> out;
    for (int k = 0; k <= n; ++k) out.push_back(a + (b - a) * (float(k) / float(n)));
    return out;
}
// Back and forth over `at`: `n` moves of `length` each.
inline std::vector<eng::Vec2> scrub(eng::Vec2 at, float length, int n) {
    std::vector<eng::Vec2> out;
    for (int k = 0; k <= n; ++k) out.push_back(at + eng::Vec2(k % 2 ? length / 2 : -length / 2, 0));
    return out;
}
// Shifted by -offset: the finger positions that put a tool's working point on `path`.
inline std::vector<eng::Vec2> aimed(std::vector<eng::Vec2> path, eng::Vec2 offset) {
    for (eng::Vec2& p : path) p = p - offset;
    return path;
}

// Where a model's paint pen lands relative to the finger (`parent` and `z` as the activity adds the pen).
template <class Model>
eng::Vec2 penOffset(Model* model, eng::Node* parent, int z) {
    const eng::Vec2 far(-3000, -3000);
    model->paintStart(parent, z, far);
    const eng::Vec2 offset = model->brushPoint() - far;
    model->removePaintPen();
    return offset;
}

// --- an activity without the curtain ---------------------------------------------------------------

// Activity `index` for `princess` as the factory makes it, initialised and
// shown alone as the running screen, no frame stepped (no curtain, Back off).
// Null (with a failure) when the factory makes no layer of type L for `index`.
template <class L>
L* showAlone(eng::Harness& harness, MiniGameIdxType index, int princess) {
    DataCenterHander::setEnterModelIdx(princess);
    auto* layer = dynamic_cast<L*>(MiniGameController::miniGameLayer(index));
    if (!layer) {
        ADD_FAILURE() << "index " << index << " does not make the expected activity";
        return nullptr;
    }
    layer->init();
    layer->autorelease();
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(layer);
    harness.showScene(scene);
    return layer;
}

// --- the fixture ------------------------------------------------------------------------------------------

class ActivityTest : public PanelTest {
protected:
    // How an activity is staged.
    struct Stage {
        int princess = 0;
        int width = 768;
        int height = 1152;
        eng::Language language = eng::Language::English;
        std::string assetRoot = home_test::packDir();
        // A fresh harness even when the test has one already.
        bool freshHarness = false;
        // Runs on the harness before the activity is made (preferences it reads when it is built).
        std::function<void()> beforeBuild;
    };

    // The heart's whole flight to the gauge of the activity frame: fade in,
    // drop, four hops, rest, to the gauge, fade out.
    static constexpr double kHeartFlight = 0.5 + 0.7 + 4 * 0.25 + 0.5 + 0.8 + 0.5;

    void SetUp() override {
        PanelTest::SetUp();
        StartLayer::resetProcessState();
    }
    void TearDown() override {
        activity_ = nullptr;
        PropDetailPanle::resetProcessState();
        StartLayer::resetProcessState();
        PanelTest::TearDown();
    }

    // Activity `index` as the factory makes it, initialised as the loading
    // curtain does (Back on) and shown as the running screen, its strip's
    // opening glide over (1.2 s). The strip's pages come from its TPS file
    // unless the test has set its own with setStripPages. Null (with a
    // failure) when the factory makes no layer of type L for `index`.
    template <class L>
    L* stageActivity(MiniGameIdxType index, const Stage& s = Stage()) {
        if (!harness_ || s.freshHarness) open(s.width, s.height, s.language, s.assetRoot);
        DataCenterHander::setEnterModelIdx(s.princess);
        if (s.beforeBuild) s.beforeBuild();
        auto* layer = dynamic_cast<L*>(MiniGameController::miniGameLayer(index));
        if (!layer) {
            ADD_FAILURE() << "index " << index << " does not make the expected activity";
            return nullptr;
        }
        EXPECT_TRUE(showScreen(layer, 1.2, true)) << "activity " << index << " initialises";
        return bind(layer);
    }

    // Makes `layer` the activity whose strip the helpers use (null forgets it).
    template <class L>
    L* bind(L* layer) {
        activity_ = layer;
        if (layer && !pagesSet_) {
            const std::string file = ToolsPanel::getTPSFileName(layer->getMiniGameIdx());
            if (!file.empty()) pages_ = StripPages::fromPlist(file);
        }
        return layer;
    }
    // The activity staged or bound last (null when none).
    MiniGameBase* activity() const { return activity_; }

    // Fixes the strip's pages (a table the test states) in place of its TPS file's.
    void setStripPages(StripPages pages) {
        pages_ = std::move(pages);
        pagesSet_ = true;
    }
    const StripPages& stripPages() const { return pages_; }
    int pageOf(int nest) const { return pages_.pageOf(nest); }

    // --- through the hub ---

    // The room's remembered place (a return to the hub: no pan) that shows its
    // first entries, and the one that shows its last.
    static eng::Vec2 roomShowingFirst() {
        const float vw = eng::Director::instance().visibleSize().width;
        return eng::Vec2(centre().x + (kRoomWidth - vw) / 2 - 25, centre().y);
    }
    static eng::Vec2 roomShowingLast() {
        const float vw = eng::Director::instance().visibleSize().width;
        return eng::Vec2(centre().x - (kRoomWidth - vw) / 2 + 25, centre().y);
    }

    // The hub of the chosen princess as the running screen (Back on), its room
    // at the remembered place `room`, one frame stepped. Null (with a failure)
    // when it does not initialise.
    StartLayer* showHub(eng::Vec2 room) {
        StartLayer::setRememberedRoomPosition(room);
        auto* hub = new StartLayer(-1);
        const bool ok = hub->init();
        hub->autorelease();
        if (!ok) {
            ADD_FAILURE() << "the hub does not initialise";
            return nullptr;
        }
        hub->setBackActive(true);
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(hub);
        h().showScene(scene);
        h().step();
        return hub;
    }

    // Taps the hub's entry of activity `index` (first moving the room so that
    // the entry is in the middle of the screen when `centreIt`) and steps one frame.
    void tapEntry(StartLayer* hub, int index, bool centreIt = false) {
        MiniGameNode* entry = hub->entry(index);
        ASSERT_NE(entry, nullptr) << "no entry " << index;
        if (centreIt) {
            hub->room()->setPosition(hub->room()->position() + centre() - worldOf(entry));
            h().step();
        }
        h().tap(worldOf(entry));
        h().step();
    }

    // Activity `index` reached as the player reaches it: the hub of `princess`
    // shown, its entry tapped, the curtain through (2.5 s) and the strip's
    // opening glide over (1.2 s). Null (with a failure) when it is not running then.
    template <class L>
    L* enterThroughHub(int index, int princess = 0, const Stage& s = Stage()) {
        if (!harness_ || s.freshHarness) open(s.width, s.height, s.language, s.assetRoot);
        DataCenterHander::setEnterModelIdx(princess);
        StartLayer* hub = showHub(roomShowingFirst());
        if (!hub) return nullptr;
        tapEntry(hub, index, true);
        h().advanceSeconds(2.5);
        L* layer = h().find<L>();
        if (!layer) {
            ADD_FAILURE() << "the hub's entry " << index << " does not open the expected activity";
            return nullptr;
        }
        h().advanceSeconds(1.2);
        return bind(layer);
    }

    // --- the strip ---

    // The strip of the bound activity (null when it has none).
    ToolsPanel* panel() const {
        if (!activity_) return nullptr;
        for (eng::Node* child : activity_->children())
            if (auto* p = dynamic_cast<ToolsPanel*>(child)) return p;
        return nullptr;
    }
    ToolSprite* tool(int nest) const { return panel() ? panel()->toolAt(nest) : nullptr; }
    // The world position of a tool's centre by its nest index.
    eng::Vec2 worldOfTool(int nest) const { return gt::worldOfTool(panel(), nest); }

    // A point of tool i that lies inside the strip (tall tools reach below the screen).
    eng::Vec2 grabPoint(int i) {
        const eng::Rect box = ZKUtils::calculateAABBInWorld(tool(i));
        const eng::Rect strip = ZKUtils::calculateAABBInWorld(panel()->getBgImg());
        const float low = std::max(box.minY(), strip.minY() + 10);
        const float high = std::min(box.maxY(), strip.maxY() - 10);
        return eng::Vec2(box.midX(), (low + high) / 2);
    }

    // Swipes the strip along its lower edge (below the tall tools) until
    // `page` shows, letting `settle` seconds pass after each swipe.
    void gotoPage(int page, double settle = 0.3) {
        ASSERT_NE(panel(), nullptr) << "no strip";
        for (int guard = 0; guard < 12 && panel()->getCurrentPage() != page; ++guard) {
            const float dir = page > panel()->getCurrentPage() ? -1.0f : 1.0f;
            const eng::Rect strip = ZKUtils::calculateAABBInWorld(panel()->getBgImg());
            const eng::Vec2 start(strip.midX(), strip.minY() + 20);
            h().touchDown(start);
            h().step();
            for (int k = 1; k <= 5; ++k) {
                h().touchMove(start + eng::Vec2(dir * 30 * float(k), 0));
                h().step();
            }
            h().touchUp(start + eng::Vec2(dir * 150, 0));
            h().step();
            h().advanceSeconds(settle);
        }
        ASSERT_EQ(panel()->getCurrentPage(), page);
    }

    // Swipes the strip through the middle of its background until `page`
    // shows, 0.3 s after each swipe. The hairdo's and the makeup's tests turn
    // pages so: this swipe takes fewer frames than gotoPage's, and the random
    // spot where the hairdo puts a tapped flower comes from the random source
    // that effects also draw from frame by frame (its picture test taps the
    // flower where it lands after these swipes).
    void turnTo(int page) {
        ASSERT_NE(panel(), nullptr) << "no strip";
        for (int guard = 0; guard < 10 && panel()->getCurrentPage() != page; ++guard) {
            const float dir = panel()->getCurrentPage() < page ? -1.f : 1.f;
            gesture(panel()->getBgImg()->position() + eng::Vec2(-100 * dir, 0),
                    {eng::Vec2(60 * dir, 0), eng::Vec2(150 * dir, 0)});
            h().advanceSeconds(0.3);
        }
        ASSERT_EQ(panel()->getCurrentPage(), page);
    }

    // Taps tool i on its page.
    void tapTool(int i) {
        gotoPage(pageOf(i));
        h().tap(grabPoint(i));
        h().step();
    }

    // Pulls tool i up out of the strip on its page (the drag begins there) and holds it.
    void pickUp(int i) {
        gotoPage(pageOf(i));
        const eng::Vec2 grab = grabPoint(i);
        h().touchDown(grab);
        h().step();
        h().touchMove(grab + eng::Vec2(0, 30));
        h().step();
        ASSERT_TRUE(panel()->isDraging()) << "tool " << i << " did not start a drag";
        held_ = grab + eng::Vec2(0, 30);
    }
    // Moves the holding finger through `path` (world points).
    void moveThrough(const std::vector<eng::Vec2>& path) {
        for (eng::Vec2 p : path) {
            h().touchMove(p);
            h().step();
            held_ = p;
        }
    }
    // Lifts the holding finger and waits until the strip has put the tool back.
    void putDown() {
        h().touchUp(held_);
        h().step();
        h().advanceSeconds(0.6);
    }
    // From the strip straight up to `to` in moves of at most 8, as a finger
    // does (the first move runs along the strip, below her).
    void approach(eng::Vec2 to) {
        const eng::Vec2 below(to.x, held_.y);
        moveThrough({below});
        const int n = std::max(1, int(std::ceil(below.distance(to) / 8)));
        std::vector<eng::Vec2> up = line(below, to, n);
        up.erase(up.begin());
        moveThrough(up);
    }
    // Pulls tool i out of the strip, moves it through `path` (world points),
    // lifts it at the last one and waits until the strip has put it back.
    // With `approachFirst` the finger first rises in small moves to the path's start.
    void dragTool(int i, const std::vector<eng::Vec2>& path, bool approachFirst = false) {
        pickUp(i);
        if (approachFirst && !path.empty()) approach(path.front());
        moveThrough(path);
        putDown();
    }
    // Where the holding finger is.
    eng::Vec2 held() const { return held_; }

    // A touch outside the strip in brush mode whose brush point (the finger
    // shifted by `penOffset`) runs from `from` to `to` (world), in moves of
    // at most `moveLength`. `during` runs half way.
    void brushStroke(eng::Vec2 from, eng::Vec2 to, eng::Vec2 penOffset, float moveLength = 4,
                     const std::function<void()>& during = nullptr) {
        eng::Vec2 touch = from - penOffset;
        h().touchDown(touch);
        h().step();
        const int moves = std::max(1, int(from.distance(to) / moveLength));
        for (int i = 1; i <= moves; ++i) {
            touch = from + (to - from) * (float(i) / float(moves)) - penOffset;
            h().touchMove(touch);
            h().step();
            if (i == moves / 2 && during) during();
        }
        h().touchUp(touch);
        h().step();
    }

    // --- a tool's variant list ---

    // How the variant helpers reach a variant. By default the list is scrolled
    // by half cells from its top until the variant's cell is wholly in view
    // and the cell is touched at (45, 60); with `centred` the list is scrolled
    // straight to put the variant in the middle of the view and the cell is
    // touched at its centre.
    struct VariantReach {
        bool centred = false;
    };
    void setVariantReach(VariantReach reach) { variantReach_ = reach; }

    // Opens a tool's detail panel by tapping the tool (on its page), unless it
    // is open already, and waits until its list takes touches.
    PropDetailPanle* openTool(int nest) {
        turnTo(pageOf(nest));
        PropDetailPanle* open = panel()->getPropDetailPanle();
        if (!open || !open->getOwnTool() || open->getOwnTool()->getNestIdx() != nest) {
            h().tap(worldOfTool(nest));
            h().step();
        }
        // The list slides in (and scrolls in the first time) before it takes touches.
        auto ready = [&] {
            PropDetailPanle* p = panel()->getPropDetailPanle();
            return p && p->getOwnTool() == panel()->toolAt(nest) && p->isShown() && p->isTouchActive() &&
                   p->getTableView()->isTouchActive();
        };
        for (int k = 0; k < 40 && !ready(); ++k) h().advanceSeconds(0.1);
        h().advanceSeconds(0.3);
        PropDetailPanle* pdp = panel()->getPropDetailPanle();
        EXPECT_NE(pdp, nullptr) << "tool " << nest << " opens its variants";
        return pdp;
    }

    // Scrolls the open variant list until variant i is on screen; its cell.
    eng::Cell* showVariant(int i) {
        PropDetailPanle* pdp = panel()->getPropDetailPanle();
        if (!pdp) return nullptr;
        if (variantReach_.centred) {
            gt::scrollTo(pdp, i);
            h().step();
            eng::Cell* c = pdp->getTableView()->cellAt(i);
            EXPECT_NE(c, nullptr) << "variant " << i << " cannot be shown";
            return c;
        }
        eng::CellList* table = pdp->getTableView();
        const float cell = pdp->getCellSize().height;
        for (float y = table->minOffset().y; y <= 0.5f; y += cell / 2) {
            table->setOffset(eng::Vec2(0, y));
            h().step();
            eng::Cell* c = table->cellAt(i);
            if (!c) continue;
            const eng::Vec2 at = c->toWorld(eng::Vec2(45, 60));
            const eng::Rect view(table->parent()->toWorld(table->position()), table->viewSize());
            if (view.contains(at) && view.contains(c->toWorld(eng::Vec2(45, 20))) &&
                view.contains(c->toWorld(eng::Vec2(45, 110))))
                return c;
        }
        ADD_FAILURE() << "variant " << i << " cannot be shown";
        return nullptr;
    }

    // Where the variant helpers touch a variant's cell (world).
    eng::Vec2 variantPoint(eng::Cell* c) const {
        return variantReach_.centred ? gt::centreOf(c) : c->toWorld(eng::Vec2(45, 60));
    }

    // Taps variant i of tool `nest` in its detail panel.
    void tapVariant(int nest, int i) {
        ASSERT_NE(openTool(nest), nullptr);
        eng::Cell* c = showVariant(i);
        ASSERT_NE(c, nullptr);
        h().tap(variantPoint(c));
        h().step();
    }

    // Pulls variant i out of the list and drops it at `to` (world).
    void dropVariant(int nest, int i, eng::Vec2 to) {
        ASSERT_NE(openTool(nest), nullptr);
        eng::Cell* c = showVariant(i);
        ASSERT_NE(c, nullptr);
        const eng::Vec2 from = variantPoint(c);
        h().touchDown(from);
        h().step();
        h().touchMove(from + eng::Vec2(-30, 0));
        h().step();
        const int steps = 6;
        for (int k = 1; k <= steps; ++k) {
            h().touchMove(from + eng::Vec2(-30, 0) + (to - from - eng::Vec2(-30, 0)) * (float(k) / steps));
            h().step();
        }
        h().touchUp(to);
        h().step();
    }

    // --- leaving and coming back ---

    // Ends the bound activity as leaving it does: an empty scene takes the
    // screen (the layer goes), the fixture forgets the activity and the look
    // is written.
    void leaveActivity() {
        h().showScene(eng::Scene::create());
        h().step();
        bind<MiniGameBase>(nullptr);
        ASSERT_TRUE(DataCenterHander::saveModelInfosDic());
    }

    // A restart of the app on the same device (memory forgotten, preferences
    // and files kept), set up again as the game's launch does.
    void restartApp() {
        h().restart();
        gt::resetGameProcess();
        MultiResolutionSupport::setMultiResolutionEnable();
        ZKUtils::start();
    }

    // Lets the one-credit-per-second rule of the activity frame pass.
    void nextSecond() { h().advanceSeconds(1.05); }

    static constexpr float kRoomWidth = 2048;

    MiniGameBase* activity_ = nullptr;
    StripPages pages_;
    bool pagesSet_ = false;
    eng::Vec2 held_;
    VariantReach variantReach_;
};

}  // namespace gt
