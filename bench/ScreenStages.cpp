/*
 * Drives the running game to its heavy screens with simulated touches and compares a frame drawn
 * with the fast paths against the same frame drawn plainly. A GameRun clears the process-wide
 * state, puts a recording host on the bridge and builds the harness; a stage function then makes a
 * layer the running scene and works it from there. Strip turns tool and variant numbers into touch
 * points, and gesture and drag turn those into harness touches with a frame step after each one. A
 * stage that gets stuck returns false through fail, which keeps the first reason. drawBothWays
 * needs no stage: it works on whatever scene the Director holds.
 */
#include "ScreenStages.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "activities/DressupLayer.h"
#include "activities/DressupModel.h"
#include "activities/HairLayer.h"
#include "activities/HairModel.h"
#include "activities/MakeupLayer.h"
#include "activities/MakeupModel.h"
#include "activities/DesignLayer.h"
#include "activities/DesignWing.h"
#include "activities/MiniGameController.h"
#include "activities/NailHand.h"
#include "activities/NailLayer.h"
#include "activities/SpaLayer.h"
#include "activities/SpaModel.h"
#include "app/MultiResolutionSupport.h"
#include "audio/KVAudioController.h"
#include "audio/KVUtils.h"
#include "core/Director.h"
#include "platform/headless/HeadlessPlatform.h"
#include "render/GL.h"
#include "render/Image.h"
#include "panels/EffectMenuItemSprite.h"
#include "panels/OptionPanel.h"
#include "panels/PropDetailPanle.h"
#include "panels/ToolSprite.h"
#include "panels/ToolsPanel.h"
#include "platform/HostBridge.h"
#include "platform/JNICommon.h"
#include "platform/ZKUtils.h"
#include "progression/MarkLayer.h"
#include "progression/PromLayer.h"
#include "progression/RandomModel.h"
#include "progression/ResultLayer.h"
#include "progression/StartLayer.h"
#include "scene/CellList.h"
#include "scene/RenderTexture.h"
#include "scene/Scene.h"
#include "scene/SpriteBatch.h"
#include "services/Plist.h"
#include "services/Prefs.h"
#include "state/ConfigLanguageSetting.h"
#include "state/DataCenterHander.h"
#include "testing/RecordingHost.h"

using namespace eng;

namespace stages {

// Runs at both ends of a GameRun, when no host is installed and no harness exists, so each reset
// here has to work without them. State kept in a static and not reset here would carry over from
// one run into the next.
void resetGameProcess() {
    Prefs::resetShared();
    DataCenterHander::resetProcessState();
    ConfigLanguageSetting::release();
    KVUtils::resetState();
    KVAudio::sound.reset();
    ZKUtils::resetState();
    JNICommon::resetState();
    StartLayer::resetProcessState();
    PropDetailPanle::resetProcessState();
    EffectMenuItemSprite::resetLastActivationTime();
}

// The bridge and the statics are cleared before anything new is built, so a run starts the same
// whatever came before it. The host goes onto the bridge before the harness is made, so it is
// already there for calls made during start-up.
GameRun::GameRun(const std::string& packDir, int width, int height) {
    game::bridge::reset();
    resetGameProcess();
    host_ = std::make_unique<host::RecordingHost>();
    game::bridge::install(host_.get());
    Harness::Options options;
    options.width = width;
    options.height = height;
    options.assetRoot = packDir;
    harness_ = std::make_unique<Harness>(options);
    // Without a working harness the services are not started. The object still exists and ok()
    // reports false, so callers must ask it before using h().
    if (!harness_->ok()) return;
    MultiResolutionSupport::setMultiResolutionEnable();
    ZKUtils::start();
    ZKUtils::installHostReceiver();
}

// Takes things down in the reverse direction: the harness goes while the host is still installed,
// and the bridge, which was given a plain pointer, is reset before the host behind that pointer is
// destroyed. The statics come last, so anything the teardown writes into them is cleared too.
GameRun::~GameRun() {
    harness_.reset();
    KVAudio::sound.reset();
    game::bridge::reset();
    host_.reset();
    resetGameProcess();
}

// The entries of `moves` are offsets from the starting point, not from the previous move: from
// (100, 100), the moves (60, 0) and (150, 0) touch (160, 100) and then (250, 100). A frame runs
// after each event, so the game handles them one by one. With no moves it is a press and release
// on the spot.
void GameRun::gesture(Vec2 from, const std::vector<Vec2>& moves) {
    h().touchDown(from);
    h().step();
    Vec2 last = from;
    for (Vec2 m : moves) {
        last = from + m;
        h().touchMove(last);
        h().step();
    }
    h().touchUp(last);
    h().step();
}

void GameRun::drag(Vec2 from, Vec2 to, float step) {
    // The division is cut to a whole number, so a move is never noticeably shorter than `step`
    // except when the whole path is: 25 units in steps of 4 give 6 moves of about 4.17. The
    // minimum of 1 avoids dividing by zero for a path without length and still sends the end
    // point.
    const int moves = std::max(1, int(from.distance(to) / step));
    std::vector<Vec2> path;
    for (int k = 1; k <= moves; ++k) path.push_back((to - from) * (float(k) / float(moves)));
    gesture(from, path);
}

namespace {

Vec2 worldOf(Node* n) { return n->parent() ? n->parent()->toWorld(n->position()) : n->position(); }

// An activity from the factory, initialised as the curtain does, as the running
// screen, its strip's opening glide over.
template <class L>
L* openActivity(GameRun& s, int index, int princess) {
    // The princess is chosen before the factory runs, so both the construction and init of the
    // layer see the right index.
    DataCenterHander::setEnterModelIdx(princess);
    auto* layer = dynamic_cast<L*>(MiniGameController::miniGameLayer(index));
    // The cast catches an index that does not belong to L as well as a null from the factory,
    // since both give null here.
    if (!layer) {
        s.fail("the factory makes no such activity");
        return nullptr;
    }
    layer->init();
    layer->autorelease();
    layer->setBackActive(true);
    Scene* scene = Scene::create();
    scene->addChild(layer);
    s.h().showScene(scene);
    s.h().step();
    // Longer than the strip's glide, so tool positions read by the caller are resting positions
    // and not points along the way.
    s.h().advanceSeconds(1.2);
    return layer;
}

// The tools strip of an activity, driven as a finger drives it.
struct Strip {
    // Refers to the run and the panel without owning them, so a Strip must not outlive the stage
    // that made it.
    GameRun& s;
    ToolsPanel* panel;

    // Tool positions are relative to their nest parent, so the world point is computed anew at
    // each call and stays right after the strip has turned. An unknown tool gives (0, 0), which
    // callers rule out first.
    Vec2 tool(int nest) const {
        ToolSprite* t = panel->toolAt(nest);
        return t ? panel->getSeledToolNestParent()->toWorld(t->position()) : Vec2();
    }
    // A point of a tool that lies inside the strip (tall tools reach past it).
    Vec2 grab(int nest) const {
        ToolSprite* t = panel->toolAt(nest);
        if (!t) return Vec2();
        const Rect box = ZKUtils::calculateAABBInWorld(t);
        const Rect strip = ZKUtils::calculateAABBInWorld(panel->getBgImg());
        // Cuts the tool's box to the strip with a margin of 10 and takes the middle of what is
        // left. A tool from y 0 to 200 in a strip from 0 to 120 gives low 10, high 110 and a touch
        // at 60, where the tool's own middle at 100 would be much nearer the edge.
        const float low = std::max(box.minY(), strip.minY() + 10);
        const float high = std::min(box.maxY(), strip.maxY() - 10);
        return Vec2(box.midX(), (low + high) / 2);
    }
    // The page (from 1) of a tool, from the strip's own file; -1 when unknown.
    int pageOf(int nest) const {
        Retained<Dictionary> root = Plist::readDict(panel->getCurrentTPSFileName());
        Array* pages = root ? root->arrayFor("pageNestInfos") : nullptr;
        // Tools are numbered through all pages, so `first` holds the number of the first tool on
        // the page at hand. With pages of 2 and 3 tools, tool 3 is outside 0 to 1, `first` becomes
        // 2, and 3 falls within 2 to 4: page 2. A page without a file list counts as empty.
        int first = 0;
        for (size_t p = 0; pages && p < pages->count(); ++p) {
            auto* page = pages->atAs<Dictionary>(p);
            Array* files = page ? page->arrayFor("toolFiles") : nullptr;
            const int n = files ? int(files->count()) : 0;
            if (nest >= first && nest < first + n) return int(p) + 1;
            first += n;
        }
        return -1;
    }
    // Opens a tool's variants and taps variant i.
    bool choose(int nest, int variant) {
        const int page = pageOf(nest);
        if (page < 1) return s.fail("tool " + std::to_string(nest) + " is on no page");
        return open(nest, page) && pick(variant);
    }
    // Swipes one way or the other until the panel reports the wanted page, and gives up after 10
    // swipes so that a strip that is stuck ends in a failure and not in an endless loop.
    bool turnTo(int page) {
        for (int guard = 0; panel->getCurrentPage() != page && guard < 10; ++guard) {
            // A later page needs a swipe to the left: with dir -1 the finger lands 100 right of
            // the strip's position and ends 50 left of it. An earlier page mirrors this.
            const float dir = panel->getCurrentPage() < page ? -1.f : 1.f;
            s.gesture(panel->getBgImg()->position() + Vec2(-100 * dir, 0), {Vec2(60 * dir, 0), Vec2(150 * dir, 0)});
            s.h().advanceSeconds(0.3);
        }
        return panel->getCurrentPage() == page || s.fail("the strip does not turn to page " + std::to_string(page));
    }
    // Taps a tool and waits until its variants can be touched.
    PropDetailPanle* open(int nest, int page) {
        if (!turnTo(page) || !panel->toolAt(nest)) return nullptr;
        // A second tap on the tool whose variants are open would close them.
        PropDetailPanle* shown = panel->getPropDetailPanle();
        if (!shown || !shown->getOwnTool() || shown->getOwnTool() != panel->toolAt(nest)) {
            s.h().tap(tool(nest));
            s.h().step();
        }
        // Looks the panel up again on each call, because the tap and the frames after it can
        // change which variants are shown. The owner is compared too, so variants still open for
        // another tool do not count as ready.
        auto ready = [&] {
            PropDetailPanle* p = panel->getPropDetailPanle();
            return p && p->getOwnTool() == panel->toolAt(nest) && p->isShown() && p->isTouchActive() &&
                   p->getTableView()->isTouchActive();
        };
        // Waits at most 40 times 0.1 s, about 4 s of game time. The extra 0.3 s lets the panel
        // settle, and the condition is then tested once more because it may have changed
        // meanwhile.
        for (int k = 0; k < 40 && !ready(); ++k) s.h().advanceSeconds(0.1);
        s.h().advanceSeconds(0.3);
        if (!ready()) s.fail("tool " + std::to_string(nest) + " opens no variants");
        return ready() ? panel->getPropDetailPanle() : nullptr;
    }
    // Scrolls variant i into view and taps it.
    bool pick(int i) {
        // Works on the variants that are open now, so open() has to succeed first.
        PropDetailPanle* pdp = panel->getPropDetailPanle();
        if (!pdp) return s.fail("no open variants");
        CellList* table = pdp->getTableView();
        const float cell = pdp->getCellSize().height;
        // Tries offsets half a cell apart, from the lowest one up to 0. With a lowest offset of
        // -200 and cells 100 high these are -200, -150, -100, -50 and 0; the limit of 0.5 keeps
        // the last one in reach when the additions round slightly above 0.
        for (float y = table->minOffset().y; y <= 0.5f; y += cell / 2) {
            table->setOffset(Vec2(0, y));
            s.h().step();
            Cell* c = table->cellAt(i);
            // The table may hold no cell for a variant at this offset, which only means that
            // scrolling has to go on.
            if (!c) continue;
            const Rect view(table->parent()->toWorld(table->position()), table->viewSize());
            // Both a low and a high point of the cell must be inside the view. A cell that is cut
            // off at an edge is skipped, so the tap between the two points lands on a visible
            // part.
            if (!view.contains(c->toWorld(Vec2(45, 20))) || !view.contains(c->toWorld(Vec2(45, 110)))) continue;
            s.h().tap(c->toWorld(Vec2(45, 60)));
            s.h().step();
            return true;
        }
        return s.fail("variant " + std::to_string(i) + " cannot be shown");
    }
};

// A brush stroke whose paint runs from `from` to `to` (world) in moves of `step`.
template <class M>
void brushStroke(GameRun& s, M* model, Node* layer, int penZ, Vec2 from, Vec2 to, float step) {
    // The paint appears at some distance from the finger, and a trial start far from the picture
    // measures it. If the brush point reads (-2980, -2950), the offset is (20, 50), and painting
    // at (400, 600) needs the finger at (380, 550). The trial pen is removed before the real drag
    // begins. The brush must have been picked already, since the offset is read from the model's
    // current one.
    const Vec2 far(-3000, -3000);
    model->paintStart(layer, penZ, far);
    const Vec2 offset = model->brushPoint() - far;
    model->removePaintPen();
    s.drag(from - offset, to - offset, step);
}

// Builds the start layer directly and not through the activity factory. The room position is set
// before the layer is constructed; with a visible width of 768 it lies (2048 - 768) / 2 - 25 = 615
// units right of the centre.
bool hub(GameRun& s) {
    DataCenterHander::setEnterModelIdx(1);
    const Director& d = Director::instance();
    const Vec2 centre = d.visibleOrigin() + Vec2(d.visibleSize().width / 2, d.visibleSize().height / 2);
    // Back from an activity: the room rests where it was left, no opening pan.
    StartLayer::setRememberedRoomPosition(Vec2(centre.x + (2048 - d.visibleSize().width) / 2 - 25, centre.y));
    auto* layer = new StartLayer(-1);
    layer->init();
    layer->autorelease();
    layer->setBackActive(true);
    Scene* scene = Scene::create();
    scene->addChild(layer);
    s.h().showScene(scene);
    s.h().advanceSeconds(1.0);
    return true;
}

bool makeupOpened(GameRun& s) { return openActivity<MakeupLayer>(s, 3, 0) != nullptr; }

// Opens each brush's variants, picks number 3 and draws one short stroke over the middle of the
// layer that brush paints. A later brush relies on the strip being able to turn on from the page
// of the one before.
bool makeupPainted(GameRun& s) {
    auto* layer = openActivity<MakeupLayer>(s, 3, 0);
    if (!layer) return false;
    MakeupModel* model = layer->model();
    Strip strip{s, layer->toolsPanel()};
    using ML = ModelBase::MakeupLayer;
    // Every brush of the strip: its tool, page and painted layer.
    const struct {
        int tool, page;
        ML layer;
    } brushes[] = {{2, 2, ML::Rouge}, {6, 3, ML::EyeShadow}, {12, 4, ML::EyeLash},
                   {18, 5, ML::EyeBrow}, {24, 6, ML::Pic}, {28, 7, ML::Lip}};
    for (const auto& b : brushes) {
        if (!strip.open(b.tool, b.page) || !strip.pick(3)) return false;
        RenderTexture* out = model->getMakeupOutput(b.layer);
        if (!out) return s.fail("a makeup layer has no output");
        // The output's position is in the model's space, while touches are in world units. The
        // stroke runs 12 units to either side of this point, which at a step of 4 makes 6 moves.
        const Vec2 mid = model->toWorld(out->position());
        brushStroke(s, model, layer, MakeupLayer::kPenZ, mid + Vec2(-12, 0), mid + Vec2(12, 0), 4);
        s.h().advanceSeconds(1.1);
    }
    // Each brush credits its own step when its stroke paints.
    return layer->doneSteps().size() >= 6 || s.fail("not every makeup brush painted");
}

bool hairdo(GameRun& s) {
    auto* layer = openActivity<HairLayer>(s, 2, 1);
    if (!layer) return false;
    HairModel* model = layer->model();
    Strip strip{s, layer->toolsPanel()};
    // The pages are fixed here instead of read from the strip's file: tools 0 and 1 are on page 1,
    // 2 and 3 on page 2, the rest on page 3.
    auto page = [](int nest) { return nest <= 1 ? 1 : nest <= 3 ? 2 : 3; };
    auto choose = [&](int nest, int variant) { return strip.open(nest, page(nest)) && strip.pick(variant); };
    if (!choose(0, 4)) return false;  // a back style
    s.h().advanceSeconds(1.1);
    if (!choose(2, 6)) return false;  // the brush, a colour
    const Vec2 crown = model->toWorld(Vec2(480, 800));
    // Five strokes, 20 units apart and 240 long, cover a band of hair instead of a single line.
    for (float dy = -40; dy <= 40; dy += 20)
        brushStroke(s, model, layer, HairLayer::kPenZ, crown + Vec2(-120, dy), crown + Vec2(120, dy), 6);
    s.h().advanceSeconds(1.1);
    // All three flowers are variants of tool 5. open() does not tap the tool again while its
    // variants are still showing, so the repeats do not close them.
    for (int flower : {1, 5, 3})
        if (!choose(5, flower)) return false;
    s.h().advanceSeconds(1.5);
    Array* flowers = model->getHeadWearList();
    return (flowers && flowers->count() == 3) || s.fail("the flowers were not pinned");
}

bool spa(GameRun& s) {
    // The third candle set is priced in gold: bought before the visit.
    Prefs::shared().setBool("toolGold_0_2", true);
    auto* layer = openActivity<SpaLayer>(s, 0, 0);
    if (!layer) return false;
    Strip strip{s, layer->toolsPanel()};
    // Three candle sets, each with three flames.
    for (int set = 0; set < 3; ++set) {
        // Asked before each set, because a tap may leave the strip elsewhere; when page 1 is
        // already showing it costs nothing.
        if (!strip.turnTo(1)) return false;
        s.h().tap(strip.grab(set));
        s.h().advanceSeconds(0.8);
    }
    // Shampoo foam across the crown of the washed hair.
    if (!strip.turnTo(3)) return false;
    s.h().advanceSeconds(0.6);
    Sprite* hair = layer->model()->getSpaHair();
    if (!hair) return s.fail("no spa hair");
    const Rect box = ZKUtils::calculateAABBInWorld(hair);
    // Where the foam is meant to fall, seen from the finger. It is subtracted from the wanted
    // points, so the finger runs below and to the left of the row being covered.
    const Vec2 nozzle(38, 98);
    if (!layer->toolsPanel()->toolAt(8)) return s.fail("no shampoo");
    const Vec2 grab = strip.grab(8);
    // Two rows, 50 and 110 below the top of the hair, each reaching 20 past both sides. For hair
    // from x 200 to 500 with its top at 900, the first row runs from (180, 850) to (520, 850), and
    // the finger from (142, 752) to (482, 752).
    for (float y : {box.maxY() - 50, box.maxY() - 110}) {
        std::vector<Vec2> path{Vec2(0, 30)};
        const Vec2 a = Vec2(box.minX() - 20, y) - nozzle, b = Vec2(box.maxX() + 20, y) - nozzle;
        // gesture() expects offsets from the point where the bottle was grabbed, so `grab` is
        // taken off each world point.
        for (int k = 0; k <= 60; ++k) path.push_back(a + (b - a) * (float(k) / 60.f) - grab);
        s.gesture(grab, path);
        s.h().advanceSeconds(1.1);
    }
    for (int set = 0; set < 3; ++set)
        if (!layer->candle(SpaLayer::candleTagBase(set))) return s.fail("candle set " + std::to_string(set) + " missing");
    SpriteBatch* foam = layer->foamBatch();
    return (foam && foam->childCount() >= 10) || s.fail("too little foam on the hair");
}

// The clothes are set on the model directly, without a trip through the panel for each; only the
// opening of option 3 is a real tap. The wait lets the panel finish opening before the screen is
// used.
bool dressup(GameRun& s) {
    auto* layer = openActivity<DressupLayer>(s, 4, 1);
    if (!layer) return false;
    DressupModel* model = layer->model();
    if (!model) return s.fail("no princess");
    model->changeClothe(9, true);
    model->changeHat(4, true);
    model->changeNecklace(2, true);
    model->changeEarring(3, true);
    model->changeDiamond(8, true);
    model->changeShoe(6, true);
    OptionPanel* panel = layer->optionPanel();
    if (!panel || !panel->optionButton(3)) return s.fail("no option panel");
    s.h().tap(worldOf(panel->optionButton(3)));
    s.h().advanceSeconds(2.5);
    return true;
}

bool nails(GameRun& s) {
    // The magic nails cost gold: owned from the start, as the tests own them.
    Prefs::shared().setBool("toolGold_5_4", true);
    auto* layer = openActivity<NailLayer>(s, 5, 0);
    // When the layer itself is missing, openActivity has already recorded why, and fail keeps that
    // first reason.
    if (!layer || !layer->hand()) return s.fail("no hand");
    NailHand* hand = layer->hand();
    Strip strip{s, layer->toolsPanel()};
    // Polish along three nails (hand space).
    const Vec2 nailsOnHand[] = {{100, 808}, {230, 850}, {347, 839}};
    if (!strip.choose(1, 4)) return false;
    // The same trial start as in brushStroke, written out because the hand reports its pen through
    // another method. It is done once, as all three nails are painted with the same pen.
    const Vec2 far(-3000, -3000);
    hand->paintStart(layer, NailLayer::kPenZ, far);
    const Vec2 offset = hand->penStrokePoint() - far;
    hand->removePaintPen();
    for (Vec2 nail : nailsOnHand) {
        // The ends are 40 below and above the nail in hand space and are converted before the
        // offset, which is in world units, is taken off.
        s.drag(hand->toWorld(nail + Vec2(0, -40)) - offset, hand->toWorld(nail + Vec2(0, 40)) - offset, 4);
        s.h().advanceSeconds(1.1);
    }
    return hand->isPainted() || s.fail("the polish did not paint");
}

bool wingDesign(GameRun& s) {
    auto* layer = openActivity<DesignLayer>(s, 6, 1);
    if (!layer || !layer->wing()) return s.fail("no wing");
    DesignWing* wing = layer->wing();
    Strip strip{s, layer->toolsPanel()};
    if (!strip.choose(0, 3)) return false;  // a wing
    s.h().advanceSeconds(1.1);
    // Both pens across the wing's middle.
    for (int pen : {1, 2}) {
        // Pen 1 takes variant 5 and pen 2 variant 6, so the two pens do not use the same variant
        // number.
        if (!strip.choose(pen, 4 + pen)) return false;
        const Vec2 mid = wing->toWorld(Vec2());
        for (float dy : {-30.f, 0.f, 30.f})
            brushStroke(s, wing, layer, DesignLayer::kPenZ, mid + Vec2(-150, dy), mid + Vec2(150, dy), 6);
        s.h().advanceSeconds(1.1);
    }
    return true;
}

// A screen of the prom cycle for princess 1, initialised as the curtain does,
// as the running screen.
template <class L>
L* openPromScreen(GameRun& s, L* layer) {
    // The caller has already constructed the layer when this runs, so the princess is set in time
    // for init but not for the constructor. Only one frame is stepped; waiting for opening
    // animations is left to the caller.
    DataCenterHander::setEnterModelIdx(1);
    layer->init();
    layer->autorelease();
    layer->setBackActive(true);
    Scene* scene = Scene::create();
    scene->addChild(layer);
    s.h().showScene(scene);
    s.h().step();
    return layer;
}

Vec2 onScreen(const Node* n) { return n->parent() ? n->parent()->toWorld(n->position()) : n->position(); }

bool promBall(GameRun& s) {
    PromLayer* prom = openPromScreen(s, new PromLayer());
    // A prince, then two effects, each through its strip; the buttons take a tap every 0.4 s.
    const std::pair<int, int> taps[] = {{PromLayer::kPrince, 1}, {PromLayer::kEffects, 0}, {PromLayer::kEffects, 3}};
    for (const auto& t : taps) {
        // An open strip is left alone, so the second effect is chosen from the strip the first one
        // opened. Each tap is followed by 0.45 s, just over the time in which the buttons ignore
        // another.
        if (!prom->strip(t.first)) {
            if (!prom->optionButton(t.first)) return s.fail("no option button " + std::to_string(t.first));
            s.h().tap(onScreen(prom->optionButton(t.first)));
            s.h().advanceSeconds(0.45);
        }
        EffectMenuItemSprite* choice = prom->choice(t.first, t.second);
        if (!choice) return s.fail("no strip for option " + std::to_string(t.first));
        s.h().tap(onScreen(choice));
        s.h().advanceSeconds(0.45);
    }
    s.h().advanceSeconds(1.0);  // the effects spread
    if (!prom->prince()) return s.fail("no prince");
    return (prom->hasEffect(0) && prom->hasEffect(3)) || s.fail("the effects are not shown");
}

bool contest(GameRun& s) {
    MarkLayer* mark = openPromScreen(s, new MarkLayer());
    // Past the announcement's first second a tap skips it; the first pair walks on.
    s.h().advanceSeconds(1.1);
    s.h().tap(Director::instance().visibleOrigin() + Vec2(60, 60));
    // Steps until the left rival exists and has no action running, which means its walk is over.
    // The limit of 120 frames ends the wait in any case; the check below then asks only that both
    // rivals are there.
    for (int k = 0; k < 120 && !(mark->leftRival() && mark->leftRival()->actionCount() == 0); ++k) s.h().step();
    return (mark->leftRival() && mark->rightRival()) || s.fail("no pair of rivals");
}

bool podium(GameRun& s) {
    // openPromScreen sets the princess as well, but too late for the scores, which are added
    // before it and before the result layer is constructed.
    DataCenterHander::setEnterModelIdx(1);
    const int max[] = {2000, 2000, 4000, 4000, 3000, 4000, 3000};
    // The loop runs to kMiniGameCount, so `max` needs at least that many entries; a new mini game
    // needs a new one here.
    for (int i = 0; i < DataCenterHander::kMiniGameCount; ++i) DataCenterHander::addScoreAndSave(i, max[i]);
    ResultLayer* results = openPromScreen(s, new ResultLayer());
    // The hops, the medals and the marker: the next button is ready at 4.2 s.
    s.h().advanceSeconds(4.4);
    return (results->medal(1) && results->medal(1)->isVisible() && results->youTip()) || s.fail("no medals");
}

}  // namespace

bool reachHub(GameRun& s) { return hub(s); }

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<Screen>& screenTable() {
    static const std::vector<Screen> table = {
        {"makeup, opened", makeupOpened},
        {"makeup, six painted layers", makeupPainted},
        {"hairdo, style, painted hair, flowers", hairdo},
        {"spa, candles and foam", spa},
        {"dress-up, dressed, dresses open", dressup},
        {"nails, polished", nails},
        {"wing design, a wing painted with both pens", wingDesign},
        {"prom ball, a prince and two effects", promBall},
        {"contest, a pair of rivals", contest},
        {"results, the podium with its medals", podium},
        {"hub", hub},
    };
    return table;
}

// Draws the scene without stepping the clock in between, so both pictures are meant to show the
// same moment. If there is no platform, the Director has ended, a read fails or the sizes differ,
// `drawn` stays false and the counts mean nothing.
Comparison drawBothWays(Harness& h, int tolerance) {
    Comparison c;
    Director& d = Director::instance();
    if (!h.platform() || d.hasEnded()) return c;
    const bool kept = gl::fastPaths();
    gl::setFastPaths(true);
    // Twice: caches that wait for a still frame compose on the second.
    d.drawScene();
    d.drawScene();
    Retained<Image> fast = h.platform()->readScreen();
    gl::setFastPaths(false);
    d.drawScene();
    Retained<Image> plain = h.platform()->readScreen();
    // The caller's setting is put back before the pictures are examined, so the early return below
    // cannot leave the fast paths off.
    gl::setFastPaths(kept);
    if (!fast || !plain || fast->dataSize() != plain->dataSize()) return c;
    c.drawn = true;
    const uint8_t* a = fast->data();
    const uint8_t* b = plain->data();
    const int w = fast->width();
    for (size_t i = 0, n = fast->dataSize() / 4; i < n; ++i) {
        int worst = 0;
        // A pixel is judged by its worst channel. With a tolerance of 2, differences of (1, 0, 3,
        // 0) give 3 and count in both totals, while (2, 2, 0, 0) gives 2 and counts only as
        // differing.
        for (int k = 0; k < 4; ++k) worst = std::max(worst, std::abs(int(a[i * 4 + k]) - int(b[i * 4 + k])));
        if (worst == 0) continue;
        ++c.pixelsDiffering;
        c.maxDiff = std::max(c.maxDiff, worst);
        if (worst > tolerance) {
            // Only the first pixel over the tolerance sets the position. In a picture 768 wide,
            // index 1000 is x 232 in row 1.
            if (c.pixelsOver++ == 0) {
                c.firstX = int(i % size_t(w));
                c.firstY = int(i / size_t(w));
            }
        }
    }
    return c;
}

}  // namespace stages
