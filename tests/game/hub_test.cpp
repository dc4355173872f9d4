// The princess's hub: the room and its entries, the opening pan, scrolling
// with its glide and spring-back, entering an activity by tap, the heart panel
// with the prom alert, waiting hearts flying into the meter, the invitation
// letter, the prom, the way home, the Back key, the camera and the banner. On
// the real asset pack with a virtual clock and injected touches.
#include "home_fixture.h"

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "activities/MiniGameBase.h"
#include "app/HomeScene.h"
#include "app/LoadingLayer.h"
#include "core/Random.h"
#include "core/Value.h"
#include "panels/MainMenu.h"
#include "panels/ShareMenu.h"
#include "progression/DanceAlert.h"
#include "progression/DanceAlertDelegate.h"
#include "progression/MiniGameNode.h"
#include "progression/PromLayer.h"
#include "progression/PromModel.h"
#include "progression/StartLayer.h"
#include "scene/Emitter.h"
#include "scene/GlyphLabel.h"
#include "scene/Menu.h"
#include "scene/ProgressSprite.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "scene/TextLabel.h"
#include "services/Notifications.h"

using namespace eng;
using home_test::effectIdOf;

namespace {

// The index in this table is the activity's number, as used by entry(i) and
// getArmatureNameByMGIdx(i). Positions are in the room's own units, with the origin at the middle
// of the centre picture, so an entry's screen x is the room's x plus its own. With the room at x
// 999, the spa at -882 shows at 117 and the nail entry at 612 shows at 1611, off a 768 wide
// screen.
const struct {
    const char* armature;
    Vec2 position;
    int z;
} kEntries[7] = {{"spa", {-882, -192}, 300},   {"washface", {873, -172}, 300}, {"comb", {-400, -304}, 400},
                 {"makeup", {-550, -43}, 200}, {"cloth", {4, 150}, 100},       {"nail", {612, -10}, 200},
                 {"wings", {300, -300}, 400}};

// The radial bar uses only a part of its circle: 0 percent of hearts gives 41.67, 50 gives about
// 60.42 and 100 gives about 79.17. An empty meter therefore has a bar percent well above zero.
float meterFor(float heartPercentage) { return 41.666668f + heartPercentage * 0.37500003f; }

// Tests normally call stage() alone. Those that need coins, hearts or a remembered position first
// call open() themselves, prepare the state and then call stage(), because the hub reads that
// state while it is being built.
class HubTest : public home_test::ScreenTest {
protected:
    // The remembered room position and the flag for the menu's first opening belong to the process
    // and outlive a hub and its harness. Without this reset a test would inherit them from the one
    // before and see no pan or a closed menu.
    void SetUp() override {
        ScreenTest::SetUp();
        StartLayer::resetProcessState();
    }
    void TearDown() override {
        StartLayer::resetProcessState();
        ScreenTest::TearDown();
    }

    // A hub for princess 1, initialised as the curtain does, as the running
    // scene's only screen. `skipPan` stands for a return from an activity: the
    // room is placed at a remembered position instead of panning.
    StartLayer* stage(MiniGameIdxType idx = -1, bool skipPan = true, int width = 768, int height = 1152,
                      Language language = Language::English) {
        // An open harness is kept, so width, height and language have an effect only when the test
        // has not called open() before.
        if (!harness_) open(width, height, language);
        DataCenterHander::setEnterModelIdx(1);
        // This has to come after open(), since both coordinates are read from the Director. With
        // skipPan false nothing is written here, which leaves a position set by the test itself in
        // force.
        if (skipPan) StartLayer::setRememberedRoomPosition(Vec2(restX(), centre().y));
        // After autorelease the scene holds the hub, so the returned pointer is good only while
        // the hub is on screen. A finished curtain, removeFromParent or a harness reset ends its
        // life.
        auto* hub = new StartLayer(idx);
        hub->init();
        hub->autorelease();
        // No curtain runs here to hand over the Back key, so it is switched on by hand; the Back
        // test depends on it.
        hub->setBackActive(true);
        Scene* scene = Scene::create();
        scene->addChild(hub);
        h().showScene(scene);
        // One frame has already run when the hub is returned. The tests that measure the pan or
        // the fades count this sixtieth of a second in their tolerances.
        h().step();
        hub_ = hub;
        return hub;
    }
    // The rest position's x for the room of the pack (2048 wide) on this frame.
    static float restX() {
        // The room overhangs the screen by half the difference of the widths on either side, and
        // rest is 25 units short of the right bound. For a visible width of 768 centred at 384
        // that is 384 + 640 - 25 = 999.
        const float vw = Director::instance().visibleSize().width;
        return centre().x + (2048 - vw) / 2 - 25;
    }

    // Gives princess 1 what she needs for the prom (one heart of one).
    static void fillMeter() {
        // The heart is first put among the waiting ones and then committed by
        // fluctuationHearts(true); the same call with false spends hearts. This needs a fresh
        // record, in which one heart fills the meter. A failed ASSERT leaves only this helper, so
        // the calling test would run on.
        DataCenterHander::setEnterModelIdx(1);
        DataCenterHander::updatePreAddHearts(true);
        ASSERT_TRUE(DataCenterHander::fluctuationHearts(true));
        ASSERT_FLOAT_EQ(DataCenterHander::getHeartPercentage(), 100);
    }

    // A horizontal swipe: down, `moves` moves of dx one frame apart, then up
    // after `rest` seconds without moving.
    void swipe(Vec2 from, float dx, int moves, double rest) {
        // Each event gets a frame of its own, so the hub sees separate moves at the frame rate and
        // can take a speed from them. Sending several moves in one frame would change the speed
        // that the glide tests calculate.
        h().touchDown(from);
        h().step();
        Vec2 p = from;
        for (int i = 0; i < moves; ++i) {
            p.x += dx;
            h().touchMove(p);
            h().step();
        }
        // The finger stays down while the clock runs. With a rest of 0 the release follows the
        // last move by a single frame.
        if (rest > 0) h().advanceSeconds(rest);
        h().touchUp(p);
        h().step();
    }

    // Null means that no curtain is running, which the tests use as the sign that the hub has not
    // been left.
    LoadingLayer* loading() { return h().find<LoadingLayer>(); }
    StartLayer* hub_ = nullptr;
};

// Six rounds, three frames in two languages, each with its own harness. The sizes are taken from
// the loaded pictures, so the checks are about how the parts relate to each other and to the
// visible area.
TEST_F(HubTest, BuildsTheRoomTheEntriesAndThePanelAtEveryFrame) {
    for (Language language : {Language::English, Language::Chinese}) {
        for (const home_test::Frame& f : home_test::kFrames) {
            SCOPED_TRACE(std::string(f.name) + (language == Language::Chinese ? " Chinese" : " English"));
            StartLayer::resetProcessState();
            open(f.width, f.height, language);
            // The coins are paid in before the hub exists, so the label has to pick up the total
            // when it is built. The later change of -45 checks the other way, an update pushed to
            // a label already on screen.
            ASSERT_TRUE(DataCenterHander::fluctuationGoldCoins(345));
            // The pan is left on and the room is already moving. The checks below therefore look
            // at the bounds and the rest position and not at where the room currently is.
            StartLayer* hub = stage(-1, false);
            Director& d = Director::instance();
            const Vec2 origin = d.visibleOrigin();
            const Size visible = d.visibleSize();

            Sprite* room = hub->room();
            ASSERT_NE(room, nullptr);
            EXPECT_EQ(room->zOrder(), 0);
            EXPECT_EQ(room->texture(), nullptr) << "a container without a picture";
            Sprite* c = h().findByTexture("sl_cbg.jpg", room);
            Sprite* l = h().findByTexture("sl_lbg.jpg", room);
            Sprite* r = h().findByTexture("sl_rbg.jpg", room);
            ASSERT_TRUE(c && l && r);
            const float cw = c->contentSize().width, lw = l->contentSize().width, rw = r->contentSize().width;
            EXPECT_EQ(c->position(), Vec2(0, 0));
            // The side pictures touch the centre one without a gap: the distance between two
            // middles is half of one width plus half of the other.
            EXPECT_EQ(l->position(), Vec2(-(cw / 2 + lw / 2), 0));
            EXPECT_EQ(r->position(), Vec2(cw / 2 + rw / 2, 0));
            EXPECT_EQ(std::vector<int>({c->zOrder(), l->zOrder(), r->zOrder()}), std::vector<int>({0, 1, 2}));
            const float W = cw + lw + rw;
            // The bounds limit the x of the room's middle and are not edges of the picture. At the
            // left bound the room is pushed furthest left and shows its right end. For 2048 and
            // 768 around 384 the range is -256 to 1024.
            EXPECT_FLOAT_EQ(hub->leftBound(), centre().x - (W - visible.width) / 2);
            EXPECT_FLOAT_EQ(hub->rightBound(), centre().x + (W - visible.width) / 2);
            EXPECT_EQ(hub->restPosition(), Vec2(hub->rightBound() - 25, centre().y));

            for (int i = 0; i < 7; ++i) {
                MiniGameNode* e = hub->entry(i);
                ASSERT_NE(e, nullptr) << i;
                EXPECT_EQ(e->parent(), room);
                EXPECT_EQ(e->position(), kEntries[i].position) << i;
                EXPECT_EQ(e->zOrder(), kEntries[i].z) << i;
                EXPECT_EQ(e->anchor(), Vec2(0.5f, 0.5f));
                EXPECT_TRUE(e->motion()->isPlaying());
                EXPECT_EQ(e->motion()->currentIndex(), 0);
                EXPECT_STREQ(MiniGameNode::getArmatureNameByMGIdx(i), kEntries[i].armature);
                EXPECT_GE(ArmatureLibrary::registrations(std::string(kEntries[i].armature) + ".ExportJson"), 1);
            }
            // Seven is one past the last activity, and the lookup answers null for it.
            EXPECT_EQ(MiniGameNode::getArmatureNameByMGIdx(7), nullptr);
            // The furniture is layered between the entries by z: 150 lies between the cloth entry
            // at 100 and those at 200, 250 lies between 200 and 300, and 450 is in front of the
            // entries at 400. Changing a z on either side changes what covers what.
            const struct {
                const char* file;
                Vec2 at;
                int z;
            } furniture[] = {{"sl_jinzi.png", {264, 0}, 150}, {"sl_zuozi.png", {-54, -240}, 250},
                             {"sl_taizi.png", {516, -350}, 450}};
            for (const auto& f2 : furniture) {
                Sprite* s = h().findByTexture(f2.file, room);
                ASSERT_NE(s, nullptr) << f2.file;
                EXPECT_EQ(s->position(), f2.at);
                EXPECT_EQ(s->zOrder(), f2.z);
            }

            Sprite* panel = hub->heartPanel();
            ASSERT_NE(panel, nullptr);
            EXPECT_EQ(panel->zOrder(), 68);
            const Size p = panel->contentSize();
            // The panel is placed by its middle, so adding half its size gives its edges: the
            // right one flush with the visible area, the top one 15 units below the visible top.
            EXPECT_FLOAT_EQ(panel->x() + p.width / 2, origin.x + visible.width);
            EXPECT_FLOAT_EQ(panel->y() + p.height / 2, origin.y + visible.height - 15);
            Sprite* head = h().findByTexture("comm_infos_head1.png", panel);
            ASSERT_NE(head, nullptr);
            EXPECT_EQ(head->position(), Vec2(130, 124));
            Sprite* gold = h().findByTexture("mngb_gold.png", panel);
            ASSERT_NE(gold, nullptr);
            // With its middle half its own height below the panel's zero line, the gold plate
            // hangs directly under the panel, centred on its width.
            EXPECT_EQ(gold->position(), Vec2(p.width / 2, -gold->contentSize().height / 2));
            auto* label = h().find<GlyphLabel>(gold);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->string(), "345");
            // No frame is run between the change and the check: 345 - 45 has to be on the label as
            // soon as the call returns.
            ASSERT_TRUE(DataCenterHander::fluctuationGoldCoins(-45));
            EXPECT_EQ(label->string(), "300") << "the label is registered with the data centre";
            ProgressSprite* bar = hub->heartBar();
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ(bar->kind(), ProgressSprite::Kind::Radial);
            EXPECT_EQ(bar->position(), Vec2(117, 110));
            EXPECT_EQ(bar->zOrder(), 4);
            EXPECT_FLOAT_EQ(bar->percent(), meterFor(0));
            Sprite* top = h().findByTexture("comm_infos_top.png", panel);
            ASSERT_NE(top, nullptr);
            EXPECT_EQ(top->position(), Vec2(89, 87));
            EXPECT_EQ(top->zOrder(), 6);

            ASSERT_NE(hub->mainMenu(), nullptr);
            EXPECT_EQ(hub->mainMenu()->zOrder(), 88);
            EXPECT_TRUE(hub->mainMenu()->isOpen()) << "the first hub of the process opens its menu";
            harness_.reset();
            // The coins are kept by the data centre and not by the hub. The next round expects
            // exactly 345, so it must start from none and not from the 300 left here.
            DataCenterHander::resetProcessState();
        }
    }
}

TEST_F(HubTest, OnlyTheFirstHubOpensTheCornerMenu) {
    StartLayer* first = stage();
    EXPECT_TRUE(first->mainMenu()->isOpen());
    EXPECT_TRUE(StartLayer::menuOpenedOnce());
    // Only the harness goes; resetProcessState is deliberately not called, so the flag set by the
    // first hub is still there when stage() opens a new harness for the second.
    harness_.reset();
    StartLayer* second = stage();
    EXPECT_FALSE(second->mainMenu()->isOpen());
}

TEST_F(HubTest, TheOpeningPanRunsOnlyWhenNoPositionIsRemembered) {
    const struct {
        const char* name;
        bool remembered;
    } cases[] = {{"first visit", false}, {"back from an activity", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartLayer::resetProcessState();
        open();
        // A place 300 units left of rest, x 699 on the design frame, is well inside the bounds and
        // equal to neither end of the pan. Finding the room there can only come from the
        // remembered position.
        const Vec2 somewhere(restX() - 300, centre().y);
        if (c.remembered) StartLayer::setRememberedRoomPosition(somewhere);
        StartLayer* hub = stage(-1, false);
        // Sounds are compared by the id of their last play, because a mere record of the key could
        // stem from an earlier play.
        const int music = effectIdOf("Main_scene:001");
        if (c.remembered) {
            EXPECT_EQ(hub->room()->position(), somewhere);
            EXPECT_TRUE(hub->isTouchActive()) << "no pan, no hearts: touches at once";
            // 1.2 s is past the moment at which a pan would have started its sound, so an
            // unchanged id really means that there was none.
            h().advanceSeconds(1.2);
            EXPECT_EQ(effectIdOf("Main_scene:001"), music) << "the pan's sound only with the pan";
            EXPECT_EQ(hub->room()->position(), somewhere);
        } else {
            // One frame of the pan has run (about 7 units a frame).
            EXPECT_NEAR(hub->room()->x(), hub->leftBound(), (hub->restPosition().x - hub->leftBound()) / 150);
            EXPECT_FALSE(hub->isTouchActive());
            h().advanceSeconds(1.5);
            EXPECT_NE(effectIdOf("Main_scene:001"), music) << "the pan's sound after 1 s";
            const float half = hub->room()->x();
            EXPECT_NEAR(half, (hub->leftBound() + hub->restPosition().x) / 2, 30) << "half way at 1.5 s";
            EXPECT_FALSE(hub->isTouchActive());
            // Together with the frame in stage() and the 1.5 s above this makes about 3.07 s, just
            // beyond the 3 s of the pan, when the room must stand exactly at rest and take
            // touches.
            h().advanceSeconds(1.55);
            EXPECT_EQ(hub->room()->position(), hub->restPosition());
            EXPECT_TRUE(hub->isTouchActive());
        }
        harness_.reset();
    }
}

TEST_F(HubTest, AFastSwipeGlidesSlowingByATenthAFrameAndStopsInsideTheBounds) {
    StartLayer* hub = stage();
    Sprite* room = hub->room();
    // From the rest position leftwards: the glide has room to die out by itself.
    swipe(centre(), -40, 4, 0);
    EXPECT_FALSE(hub->isTouching());
    // The fastest move of the swipe, already slowed once in the frame of the release.
    const float speed = hub->flingSpeed();
    // A move of -40 gives a speed of -40 / 1.35 = -29.63, and one slowing by a tenth leaves
    // -26.67.
    EXPECT_NEAR(speed, -40 / 1.35f * 0.9f, 1e-3);
    std::vector<float> xs{room->x()};
    std::vector<float> speeds{speed};
    // From 26.67 the speed needs 32 frames to fall to 1 or below, so 80 frames cover the whole
    // glide and some frames of standing still.
    for (int i = 0; i < 80; ++i) {
        h().step();
        xs.push_back(room->x());
        speeds.push_back(hub->flingSpeed());
    }
    // The loop ends at the first speed of at most 1, since the glide stops there and the rule no
    // longer applies. Within a frame the speed is slowed first and the room then moves by 0.8 of
    // the new value: -26.67 becomes -24, which moves the room by -19.2.
    for (size_t i = 1; i < speeds.size() && std::fabs(speeds[i - 1]) > 1; ++i) {
        EXPECT_NEAR(speeds[i], speeds[i - 1] * 0.9f, 1e-3) << i;
        EXPECT_NEAR(xs[i] - xs[i - 1], speeds[i] * 0.8f, 1e-3) << i;
    }
    EXPECT_LE(std::fabs(hub->flingSpeed()), 1.0f) << "the glide ends once the speed is at most 1";
    const float stopped = room->x();
    h().step(5);
    EXPECT_EQ(room->x(), stopped);

    // Near the left end a glide stops 25 units inside the bound.
    room->setPosition(hub->leftBound() + 120, room->y());
    swipe(centre(), -40, 2, 0);
    ASSERT_GT(room->x(), hub->leftBound() + 25) << "the drag itself ended inside";
    // Left alone, a glide at this speed would cover about 185 units, more than the 120 between the
    // starting place and the bound. It is therefore the limit that stops the room and not the
    // slowing down.
    h().advanceSeconds(1.5);
    EXPECT_FLOAT_EQ(room->x(), hub->leftBound() + 25);
}

TEST_F(HubTest, ASwipeThatRestsBeforeReleaseStopsDead) {
    const struct {
        // The limit for a glide lies somewhere between a rest of 0.05 s and one of 0.1 s; the
        // cases stand on both sides of it without fixing the exact value.
        double rest;
        bool glides;
    } cases[] = {{0.0, true}, {0.05, true}, {0.1, false}, {0.5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rest);
        StartLayer::resetProcessState();
        open();
        StartLayer* hub = stage();
        swipe(centre(), -30, 3, c.rest);
        // Taken after the frame of the release, so the drag itself is not counted and any later
        // change of x comes from a glide.
        const float released = hub->room()->x();
        h().advanceSeconds(0.5);
        if (c.glides)
            EXPECT_LT(hub->room()->x(), released - 20);
        else
            EXPECT_EQ(hub->room()->x(), released);
        harness_.reset();
    }
}

TEST_F(HubTest, DraggingPastTheInnerRangeSpringsBackOnRelease) {
    StartLayer* hub = stage();
    Sprite* room = hub->room();
    // At rest, 25 inside the right bound: a drag to the right can reach the bound itself, no further.
    h().touchDown(centre());
    h().step();
    Vec2 p = centre();
    // Six moves of 60 ask for 360 units where only 25 are left up to the bound, so the room is
    // held back for nearly the whole drag.
    for (int i = 0; i < 6; ++i) {
        p.x += 60;
        h().touchMove(p);
        h().step();
    }
    EXPECT_FLOAT_EQ(room->x(), hub->rightBound()) << "held at the outer bound while dragging";
    h().touchUp(p);
    h().step();
    EXPECT_EQ(hub->flingSpeed(), 0) << "no glide after a spring-back";
    // Halfway through, the room must be strictly between the bound and its inner limit, which
    // shows that it slides back over time and does not jump. 0.35 s after the release it has
    // arrived.
    h().advanceSeconds(0.15);
    EXPECT_GT(room->x(), hub->rightBound() - 25);
    EXPECT_LT(room->x(), hub->rightBound());
    h().advanceSeconds(0.2);
    EXPECT_FLOAT_EQ(room->x(), hub->rightBound() - 25);
}

TEST_F(HubTest, ATapOpensTheEntryUnderItUnlessOneMoveWasADrag) {
    // 0.04375 inch at 160 dpi and scale 1 is 7 units.
    const struct {
        // The limit of 7 units is applied to each single move and not to the way covered in total.
        // The small moves add up to 11 across and 9 up and still count as a tap, while a single
        // move of 9 or 8 makes a drag.
        const char* name;
        std::vector<Vec2> moves;
        bool opens;
    } cases[] = {{"plain tap", {}, true},
                 {"small moves", {{5, 0}, {5, 0}, {0, 5}, {-4, 4}, {5, 0}}, true},
                 {"one larger move", {{2, 0}, {9, 0}}, false},
                 {"one larger vertical move", {{0, 8}}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartLayer::resetProcessState();
        open();
        StartLayer* hub = stage();
        MiniGameNode* spa = hub->entry(0);
        const Vec2 at = worldOf(spa);
        ASSERT_GT(at.x, 0);
        h().touchDown(at);
        h().step();
        // The entry is chosen when the finger goes down and merely confirmed by the release. A
        // drag in between drops the choice, which is why the other branch finds no candidate.
        ASSERT_EQ(hub->entryCandidate(), spa);
        Vec2 p = at;
        for (Vec2 m : c.moves) {
            p = p + m;
            h().touchMove(p);
            h().step();
        }
        // Counted just before the release, so that only what the release causes is compared below.
        const size_t adverts = host_->count(31);
        h().touchUp(p);
        h().step();
        if (c.opens) {
            ASSERT_NE(loading(), nullptr);
            EXPECT_TRUE(loading()->showsBanner());
            auto* next = dynamic_cast<MiniGameBase*>(loading()->nextLayer());
            ASSERT_NE(next, nullptr);
            EXPECT_EQ(next->getMiniGameIdx(), 0);
            EXPECT_EQ(host_->count(31) - adverts, 1u);
            EXPECT_TRUE(played("Common:button02"));
            // The hub stores where the room stood when it is left for an activity; the next hub
            // starts from there and skips the pan.
            EXPECT_EQ(StartLayer::rememberedRoomPosition(), hub->room()->position());
            EXPECT_GT(spa->actionCount(), 0u) << "the entry bounces";
            bool burst = false;
            for (Node* n : hub->room()->children())
                if (dynamic_cast<Emitter*>(n) && n->zOrder() == 6666 && n->position() == spa->position()) burst = true;
            EXPECT_TRUE(burst);
            // Two seconds let the curtain run out and put the activity in the hub's place. The hub
            // and spa pointers must not be used after this.
            h().advanceSeconds(2.0);
            auto* shown = h().find<MiniGameBase>();
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->getMiniGameIdx(), 0);
        } else {
            EXPECT_EQ(loading(), nullptr);
            EXPECT_EQ(hub->entryCandidate(), nullptr);
        }
        harness_.reset();
    }
}

TEST_F(HubTest, WhereEntriesOverlapTheNearerCentreWins) {
    StartLayer* hub = stage();
    // Find two entries whose boxes overlap and a point in both that is nearer one centre.
    bool found = false;
    // The pairs are searched for in the loaded art instead of being written down, so the test
    // keeps working when pictures change size. Boxes, centres and q are all in the room's units.
    for (int a = 0; a < 7 && !found; ++a)
        for (int b = a + 1; b < 7 && !found; ++b) {
            const Rect ra = hub->entry(a)->boundingBox(), rb = hub->entry(b)->boundingBox();
            const float x0 = std::max(ra.minX(), rb.minX()), x1 = std::min(ra.maxX(), rb.maxX());
            const float y0 = std::max(ra.minY(), rb.minY()), y1 = std::min(ra.maxY(), rb.maxY());
            // The points tried lie one unit inside the corners of the overlap, so an overlap
            // narrower than 4 units is passed over.
            if (x1 - x0 < 4 || y1 - y0 < 4) continue;
            for (Vec2 q : {Vec2(x0 + 1, y0 + 1), Vec2(x1 - 1, y1 - 1), Vec2(x0 + 1, y1 - 1), Vec2(x1 - 1, y0 + 1)}) {
                const float da = q.distance(hub->entry(a)->position()), db = q.distance(hub->entry(b)->position());
                // Where both centres are nearly equally far away, rounding could decide the
                // winner, so such points are not used.
                if (std::fabs(da - db) < 2) continue;
                MiniGameNode* nearer = da < db ? hub->entry(a) : hub->entry(b);
                // Every other entry covering q must be farther still.
                bool clear = true;
                // A third entry covering q at the same or a smaller distance would rightly win
                // instead of the pair, so the point is given up.
                for (int o = 0; o < 7; ++o)
                    if (o != a && o != b && hub->entry(o)->boundingBox().contains(q) &&
                        q.distance(hub->entry(o)->position()) <= std::min(da, db))
                        clear = false;
                if (!clear) continue;
                // Bring the point to the middle of the screen.
                hub->room()->setPosition(centre().x - q.x, hub->room()->y());
                h().step();
                // The touch point is worked out from where the room stands after the frame, so it
                // falls on q itself.
                h().touchDown(hub->room()->toWorld(q));
                h().step();
                EXPECT_EQ(hub->entryCandidate(), nearer) << a << " and " << b;
                h().touchCancel(hub->room()->toWorld(q));
                h().step();
                found = true;
                break;
            }
        }
    // Without this the test would pass without having checked anything if no usable overlap were
    // found.
    ASSERT_TRUE(found) << "no two entries overlap in the pack";
    EXPECT_NE(loading(), nullptr) << "the cancelled touch still enters, as a release does";
}

TEST_F(HubTest, TheHeartPanelOpensTheAlertUnlessTheFingerSlidesOff) {
    const struct {
        const char* name;
        std::vector<Vec2> moves;
        bool opens;
    } cases[] = {{"press", {}, true}, {"small slides", {{4, 0}, {0, 4}}, true}, {"slide off", {{0, -9}}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartLayer::resetProcessState();
        open();
        StartLayer* hub = stage();
        Sprite* panel = hub->heartPanel();
        const Vec2 at = worldOf(panel);
        h().touchDown(at);
        h().step();
        EXPECT_EQ(hub->pressMode(), StartLayer::kPanelPressed);
        // 0.15 s is enough for the panel to finish shrinking to 0.9 under the finger. After the
        // release it must return to full size whether the alert opens or not.
        h().advanceSeconds(0.15);
        EXPECT_FLOAT_EQ(panel->scale(), 0.9f);
        Vec2 p = at;
        for (Vec2 m : c.moves) {
            p = p + m;
            h().touchMove(p);
            h().step();
        }
        h().touchUp(p);
        h().advanceSeconds(0.15);
        EXPECT_FLOAT_EQ(panel->scale(), 1.0f);
        auto* alert = h().find<DanceAlert>();
        if (c.opens) {
            ASSERT_NE(alert, nullptr);
            EXPECT_EQ(alert->parent(), hub);
            EXPECT_EQ(alert->zOrder(), 1000);
            // With the hub as delegate, the alert's answers arrive at its gotoDance and
            // gotoMiniGame.
            EXPECT_EQ(alert->getDelegate(), static_cast<DanceAlertDelegate*>(hub));
        } else {
            EXPECT_EQ(alert, nullptr);
            EXPECT_EQ(hub->pressMode(), StartLayer::kPressCancelled);
        }
        EXPECT_EQ(loading(), nullptr) << "the room is not entered through the panel";
        harness_.reset();
    }
}

TEST_F(HubTest, AFullMeterNotJustFilledPutsTheSmallLetterInTheCorner) {
    open();
    // The meter is filled before the hub exists and no hearts are left waiting. The hub thus finds
    // it full from the start and puts the letter straight into the corner, without the
    // presentation in the middle.
    fillMeter();
    StartLayer* hub = stage(-1);
    Armature* letter = hub->letter();
    ASSERT_NE(letter, nullptr);
    EXPECT_FLOAT_EQ(letter->scale(), 0.6f);
    EXPECT_EQ(letter->position(), hub->letterCornerPlace());
    Director& d = Director::instance();
    EXPECT_EQ(hub->letterCornerPlace(),
              d.visibleOrigin() + Vec2(d.visibleSize().width - 120, 60));
    EXPECT_EQ(letter->zOrder(), 78);
    EXPECT_EQ(hub->letterBackdrop(), nullptr);
    EXPECT_TRUE(hub->isTouchActive()) << "touches at once";
    bool sparkle = false;
    for (Node* n : hub->children())
        if (dynamic_cast<Emitter*>(n) && n->zOrder() == 88 && n->position() == hub->letterCornerPlace()) sparkle = true;
    EXPECT_TRUE(sparkle) << "BtnTip sparkle at the corner";
    EXPECT_FLOAT_EQ(hub->heartBar()->percent(), meterFor(100));
    EXPECT_EQ(ArmatureLibrary::registrations("letter.ExportJson"), 1);

    // Once its first pass is over it idles; a tap on it spends the hearts and goes to the prom.
    h().advanceSeconds(letter->motion()->duration(0) + 0.1);
    EXPECT_EQ(letter->motion()->currentIndex(), 1);
    // The middle of the box is tapped and not the letter's position, so it does not matter where
    // its anchor lies.
    const Rect box = letter->boundingBox();
    h().tap(Vec2(box.midX(), box.midY()));
    h().step();
    ASSERT_NE(loading(), nullptr);
    EXPECT_NE(dynamic_cast<PromLayer*>(loading()->nextLayer()), nullptr);
    // Going to the prom spends the heart and raises what the next one costs from one to two.
    EXPECT_EQ(DataCenterHander::getHearts(), 0);
    EXPECT_EQ(DataCenterHander::getNeedHeartsForCanJoinProm(), 2);
    h().advanceSeconds(2.0);
    EXPECT_EQ(ArmatureLibrary::registrations("letter.ExportJson"), 0) << "released with the hub";
    auto* prom = h().find<PromLayer>();
    ASSERT_NE(prom, nullptr);
    EXPECT_EQ(h().find<StartLayer>(), nullptr) << "the hub has gone";
    // The ballroom with the princess in it.
    ASSERT_NE(prom->ballroom(), nullptr);
    EXPECT_NE(dynamic_cast<PromModel*>(prom->ballroom()->childWithTag(PromLayer::kModelTag)), nullptr);
}

TEST_F(HubTest, NoLetterWhileTheMeterIsNotFull) {
    StartLayer* hub = stage(-1);
    EXPECT_EQ(hub->letter(), nullptr);
    EXPECT_TRUE(hub->isTouchActive());
    EXPECT_EQ(ArmatureLibrary::registrations("letter.ExportJson"), 0);
}

TEST_F(HubTest, TwoWaitingHeartsFlyInAndTheBarFillsAfterTwoAndAHalfSeconds) {
    // Princess 1 has been to one prom: she needs two hearts; the activity left holds two.
    open();
    // Filling the meter and then spending it brings the need up to two hearts with none in hand.
    // The two waiting hearts then fill the meter in one go.
    fillMeter();
    ASSERT_TRUE(DataCenterHander::fluctuationHearts(false));
    DataCenterHander::updatePreAddHearts(true);
    DataCenterHander::updatePreAddHearts(true);
    ASSERT_EQ(DataCenterHander::getPreAddHearts(), 2);
    rnd::seedStrongForTests(99);
    StartLayer* hub = stage(4);
    // The hearts are booked while the hub is being built, and the flight and the bar only show it
    // afterwards. That is why the bar still stands at the empty value below although the data
    // centre already counts two.
    EXPECT_EQ(DataCenterHander::getPreAddHearts(), 0) << "committed at once";
    EXPECT_EQ(DataCenterHander::getHearts(), 2);
    // The hearts leave the hub when they have faded. Holding them here keeps them readable, so
    // that a null parent can be checked afterwards.
    std::vector<Retained<Sprite>> hearts;
    for (Node* n : hub->children())
        if (n->zOrder() == 208) hearts.push_back(dynamic_cast<Sprite*>(n));
    ASSERT_EQ(hearts.size(), 2u);
    // Heart i fades in over 0.5 x (i + 1) seconds. After one frame that is 255 / 60 / 0.5 = 8.5
    // for the first and 4.25 for the second; the tolerance of about one allows for whole-number
    // opacities.
    for (size_t i = 0; i < hearts.size(); ++i) {
        Sprite* s = hearts[i].get();
        ASSERT_NE(s, nullptr);
        // One frame into heart i's fade of 0.5 x i seconds.
        EXPECT_NEAR(s->opacity(), 255 * (1 / 60.0) / (0.5 * double(i + 1)), 1.01);
        EXPECT_LE(std::fabs(s->x() - centre().x), 100);
        EXPECT_LE(std::fabs(s->y() - centre().y), 50);
    }
    EXPECT_FALSE(hub->isTouchActive());
    const float from = hub->heartBar()->percent();
    EXPECT_FLOAT_EQ(from, meterFor(0));

    h().advanceSeconds(0.25);
    EXPECT_NEAR(hearts[0]->opacity(), 255 * 0.25 / 0.5, 12) << "the first fades in over 0.5 s";
    EXPECT_NEAR(hearts[1]->opacity(), 255 * 0.25 / 1.0, 12) << "the second over 1.0 s";
    h().advanceSeconds(0.25);
    EXPECT_EQ(hearts[0]->opacity(), 255);
    h().advanceSeconds(0.5);
    EXPECT_EQ(hearts[1]->opacity(), 255);

    h().advanceSeconds(1.45);  // 2.45 s
    EXPECT_FLOAT_EQ(hub->heartBar()->percent(), from) << "the bar waits 2.5 s";
    h().advanceSeconds(0.55);  // 3.0 s: half of the 1.0 s fill
    // Half the fill is about 60.42. A frame adds 0.625, so 0.8 allows for the extra frame run in
    // stage() but not for two.
    EXPECT_NEAR(hub->heartBar()->percent(), (meterFor(0) + meterFor(100)) / 2, 0.8);
    // Each heart lands on the panel's point (162, 29) and fades there: the first is gone at 3.0 s.
    EXPECT_EQ(hearts[0]->parent(), nullptr);
    ASSERT_NE(hearts[1]->parent(), nullptr);
    // The hearts are children of the hub, while the landing point is given in the panel's units,
    // so it is taken through world coordinates.
    EXPECT_EQ(hearts[1]->position(), hub->toLocal(hub->heartPanel()->toWorld(Vec2(162, 29))));
    EXPECT_EQ(hub->letter(), nullptr);
    h().advanceSeconds(0.52);  // 3.52 s
    EXPECT_FLOAT_EQ(hub->heartBar()->percent(), meterFor(100));
    EXPECT_EQ(hearts[1]->parent(), nullptr) << "the second heart has faded out at 3.5 s";

    // Just filled: the letter is presented in the middle over the backdrop, touches still off.
    Armature* letter = hub->letter();
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(letter->position(), centre());
    // Held because the hub lets go of its backdrop before the test is done with it; the last line
    // checks that it has really left the screen.
    Retained<Sprite> backdrop = hub->letterBackdrop();
    ASSERT_TRUE(backdrop);
    EXPECT_EQ(backdrop->opacity(), 180);
    EXPECT_EQ(backdrop->zOrder(), 77);
    // During the presentation the menu goes down to 76, below the backdrop at 77, and so is dimmed
    // with the rest. It comes back to 88 once the letter is in its corner.
    EXPECT_EQ(hub->mainMenu()->zOrder(), 76);
    EXPECT_TRUE(played("Invitation:001"));
    EXPECT_TRUE(played("Common:021"));
    EXPECT_FALSE(hub->isTouchActive());

    // At the end of the first pass of "act1" the letter goes to its corner.
    const float pass = letter->motion()->duration(0);
    ASSERT_GT(pass, 0);
    h().advanceSeconds(pass + 0.05);
    EXPECT_EQ(letter->motion()->currentIndex(), 1);
    EXPECT_EQ(hub->letterBackdrop(), nullptr);
    // The letter needs about half a second to reach its corner at the smaller size, and only its
    // arrival turns the touches on.
    h().advanceSeconds(0.55);
    EXPECT_EQ(letter->position(), hub->letterCornerPlace());
    EXPECT_FLOAT_EQ(letter->scale(), 0.6f);
    EXPECT_TRUE(hub->isTouchActive());
    EXPECT_EQ(hub->mainMenu()->zOrder(), 88);
    EXPECT_EQ(backdrop->parent(), nullptr);
}

TEST_F(HubTest, BackClosesOnlyTheOpenDialogThenGoesHome) {
    StartLayer* hub = stage();
    h().tap(worldOf(hub->heartPanel()));
    h().advanceSeconds(0.3);
    ASSERT_NE(h().find<DanceAlert>(), nullptr);
    h().pressBack();
    h().advanceSeconds(0.3);
    EXPECT_EQ(h().find<DanceAlert>(), nullptr) << "the alert closed";
    EXPECT_EQ(loading(), nullptr) << "the hub stayed";
    EXPECT_TRUE(played("Common:close"));

    hub->callBackForCamera();
    ASSERT_NE(h().find<ShareMenu>(), nullptr);
    h().step();
    h().pressBack();
    h().advanceSeconds(0.3);
    EXPECT_EQ(h().find<ShareMenu>(), nullptr);
    EXPECT_EQ(loading(), nullptr);

    // A position is put in on purpose: finding it unset afterwards then proves that going home
    // clears it, in contrast to leaving for an activity, which stores one.
    StartLayer::setRememberedRoomPosition(Vec2(10, 10));
    const size_t adverts = host_->count(31);
    h().pressBack();
    h().step();
    ASSERT_NE(loading(), nullptr);
    EXPECT_FALSE(loading()->showsBanner());
    EXPECT_NE(dynamic_cast<HomeScene*>(loading()->nextLayer()), nullptr);
    EXPECT_TRUE(StartLayer::isRememberedPositionUnset()) << "the next hub pans again";
    EXPECT_EQ(host_->count(31) - adverts, 1u);
    h().advanceSeconds(2.0);
    EXPECT_NE(h().find<HomeScene>(), nullptr);
}

// The hearts are spent first, and everything else depends on that succeeding. When there are too
// few, the call has no effect at all: no curtain, no sound, no request to the host and an
// unchanged need of one.
TEST_F(HubTest, GotoPromNeedsTheHeartsItSpends) {
    const struct {
        const char* name;
        bool full;
    } cases[] = {{"too few hearts", false}, {"meter full", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartLayer::resetProcessState();
        open();
        if (c.full) fillMeter();
        StartLayer* hub = stage();
        const int click = effectIdOf("Common:button02");
        const size_t adverts = host_->count(31);
        hub->gotoDance();
        h().step();
        if (!c.full) {
            EXPECT_EQ(loading(), nullptr);
            EXPECT_EQ(effectIdOf("Common:button02"), click) << "no sound";
            EXPECT_EQ(host_->count(31), adverts);
            EXPECT_EQ(DataCenterHander::getNeedHeartsForCanJoinProm(), 1);
        } else {
            ASSERT_NE(loading(), nullptr);
            EXPECT_TRUE(loading()->showsBanner());
            EXPECT_NE(dynamic_cast<PromLayer*>(loading()->nextLayer()), nullptr);
            EXPECT_NE(effectIdOf("Common:button02"), click);
            EXPECT_EQ(host_->count(31) - adverts, 1u);
            EXPECT_EQ(DataCenterHander::getHearts(), 0);
            EXPECT_EQ(StartLayer::rememberedRoomPosition(), hub->room()->position());
        }
        harness_.reset();
        // The spent heart and the raised need are in the data centre and would otherwise pass into
        // the next case.
        DataCenterHander::resetProcessState();
    }
}

// A delegate that records what the alert asked for.
struct RecordingDelegate : DanceAlertDelegate {
    // Counters and not flags, so a request sent twice would show as 2.
    int dance = 0, miniGame = 0;
    void gotoDance() override { ++dance; }
    void gotoMiniGame() override { ++miniGame; }
};

TEST_F(HubTest, DanceAlertOffersThePromOrAnActivity) {
    const struct {
        const char* name;
        bool full;
        Language language;
        const char* board;
        bool yes;
    } cases[] = {{"ready, yes", true, Language::English, "dance_goto.png", true},
                 {"not ready, yes", false, Language::English, "dance_unable.png", true},
                 {"ready, no", true, Language::Chinese, "dance_goto_cn.png", false},
                 {"not ready, Chinese", false, Language::Chinese, "dance_unable_cn.png", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(768, 1152, c.language);
        DataCenterHander::setEnterModelIdx(1);
        // The alert decides between its two boards from the meter when it is created, so the
        // hearts must be in place before that.
        if (c.full) fillMeter();
        Scene* scene = Scene::create();
        Layer* below = Layer::create();
        scene->addChild(below);
        h().showScene(scene);
        const int popup = effectIdOf("Common:popup");
        DanceAlert* alert = DanceAlert::create();
        ASSERT_NE(alert, nullptr);
        // The alert is given only the address of this local object. It stays valid because the
        // harness, and the alert with it, is taken down before the end of the loop body.
        RecordingDelegate delegate;
        alert->setDelegate(&delegate);
        EXPECT_FLOAT_EQ(alert->scale(), 1.1f);
        below->addChild(alert, 1000);
        h().step();
        EXPECT_NE(effectIdOf("Common:popup"), popup);
        EXPECT_EQ(alert->isReady(), c.full);
        EXPECT_EQ(alert->opacity(), 180);
        EXPECT_EQ(alert->touchPriority(), -138);
        ASSERT_NE(alert->board(), nullptr);
        // Only the file name is looked for, so a folder in front of it does not matter.
        EXPECT_NE(alert->board()->textureFile().find(c.board), std::string::npos) << alert->board()->textureFile();
        EXPECT_EQ(alert->board()->position(), centre() + Vec2(0, 80));
        const float bw = alert->board()->contentSize().width;
        const float yw = alert->yesButton()->contentSize().width;
        // The two buttons stand symmetrically about the board's middle, each a button's width plus
        // 8.5 away. For a width of 100 the centres would be 217 apart. The width of the yes button
        // is used for both.
        EXPECT_EQ(alert->yesButton()->position(), Vec2(bw / 2 - yw - 8.5f, 18.5f));
        EXPECT_EQ(alert->noButton()->position(), Vec2(bw / 2 + yw + 8.5f, 18.5f));
        EXPECT_FALSE(alert->yesButton()->soundOn());
        EXPECT_EQ(alert->menu()->priority(), -138);
        h().advanceSeconds(0.25);
        EXPECT_FLOAT_EQ(alert->scale(), 1.0f);

        EffectMenuItemSprite* button = c.yes ? alert->yesButton() : alert->noButton();
        h().tap(worldOf(button));
        h().step();
        EXPECT_TRUE(alert->isClosing());
        // At most one counter rises: yes with a full meter asks for the prom, yes without one asks
        // for an activity, and no asks for nothing.
        EXPECT_EQ(delegate.dance, c.yes && c.full ? 1 : 0);
        EXPECT_EQ(delegate.miniGame, c.yes && !c.full ? 1 : 0);
        h().advanceSeconds(0.3);
        EXPECT_EQ(h().find<DanceAlert>(), nullptr) << "removed after scaling out";
        EXPECT_TRUE(played("Common:close"));
        harness_.reset();
        DataCenterHander::resetProcessState();
    }
}

TEST_F(HubTest, TheAlertSwallowsTouchesAndItsYesOnAnEmptyMeterOpensAnActivity) {
    StartLayer* hub = stage();
    h().tap(worldOf(hub->heartPanel()));
    h().advanceSeconds(0.3);
    auto* alert = h().find<DanceAlert>();
    ASSERT_NE(alert, nullptr);
    // A touch on an entry does not reach the room below.
    h().tap(worldOf(hub->entry(0)));
    h().step();
    EXPECT_EQ(loading(), nullptr);
    EXPECT_FALSE(hub->isTouching());
    h().advanceSeconds(0.5);
    h().tap(worldOf(alert->yesButton()));
    h().step(2);
    ASSERT_NE(loading(), nullptr);
    auto* next = dynamic_cast<MiniGameBase*>(loading()->nextLayer());
    ASSERT_NE(next, nullptr);
    // The test does not settle which activity is picked; any index from 0 to 6 will do.
    EXPECT_GE(next->getMiniGameIdx(), 0);
    EXPECT_LT(next->getMiniGameIdx(), 7);
}

TEST_F(HubTest, CameraHidesTheMenuAndThePanelUntilTheShareMenuCloses) {
    StartLayer* hub = stage();
    hub->callBackForCamera();
    // Checked without running a frame: both must be hidden by the time the call returns, and
    // closing the share menu must bring them back just as directly.
    EXPECT_FALSE(hub->mainMenu()->isVisible());
    EXPECT_FALSE(hub->heartPanel()->isVisible());
    auto* share = h().find<ShareMenu>();
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->parent(), hub);
    EXPECT_EQ(share->zOrder(), 1000000);
    EXPECT_TRUE(share->getShowBannerOnClose());
    EXPECT_TRUE(share->sharedImage()->isFlippedV());
    share->close(nullptr);
    EXPECT_TRUE(hub->mainMenu()->isVisible());
    EXPECT_TRUE(hub->heartPanel()->isVisible());
}

TEST_F(HubTest, BannerNotificationMovesTheMenuAndThePanel) {
    host_->setAnswer(102, "{768,90}");
    StartLayer* hub = stage();
    const Vec2 normal = hub->heartPanel()->position();
    // The height is asked for through JNICommon and not taken as the 90 of the answer, so the
    // expected shift is the same figure, in the same units, that the hub works with.
    const float banner = JNICommon::getBannerHeight();
    ASSERT_GT(banner, 0);
    // The cases below hold bare pointers to these values, so they are kept alive here for the
    // whole test.
    Retained<Integer> shown = newValue<Integer>(1), hidden = newValue<Integer>(2), other = newValue<Integer>(0);
    const struct {
        const char* name;
        Object* value;
        float shift;  // -1: as before
    } cases[] = {{"shown", shown.get(), banner}, {"other", other.get(), -1}, {"none", nullptr, -1},
                 {"hidden", hidden.get(), 0}};
    // The cases build on one another and their order matters. Shown moves both parts down, the
    // next two arrive while that shift is in force and must leave it alone, and hidden takes it
    // back to 0.
    float current = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Notifications::instance().post(JNICommon::kBannerNotification, c.value);
        const float shift = c.shift < 0 ? current : c.shift;
        EXPECT_EQ(hub->heartPanel()->position(), normal - Vec2(0, shift));
        EXPECT_EQ(hub->mainMenu()->menu()->position(), Vec2(0, -shift));
        current = shift;
    }
}

TEST_F(HubTest, AMalformedBannerSizeLeavesTheMenuAndThePanelInPlace) {
    StartLayer* hub = stage();
    const Vec2 normal = hub->heartPanel()->position();
    Retained<Integer> shown = newValue<Integer>(1);
    for (const std::string& answer : gt::malformedAdvertSizes()) {
        // The trace is cut to 32 characters, so a long answer does not flood the output.
        SCOPED_TRACE(answer.substr(0, 32));
        // The new answer has to be in place before the notification is posted. An unusable size
        // then counts as no height, so even a banner reported as shown shifts nothing.
        host_->setAnswer(102, answer);
        Notifications::instance().post(JNICommon::kBannerNotification, shown.get());
        EXPECT_EQ(hub->heartPanel()->position(), normal);
        EXPECT_EQ(hub->mainMenu()->menu()->position(), Vec2(0, 0));
    }
}

TEST_F(HubTest, DestructionGivesBackTheLabelTheFilesAndTheObserver) {
    open();
    fillMeter();
    StartLayer* hub = stage();
    ASSERT_NE(hub->letter(), nullptr);
    // Others may observe the same notification, so the test later expects one observer fewer and
    // not none.
    const size_t observers = Notifications::instance().observerCount(JNICommon::kBannerNotification);
    // Keeping the label alive beyond the hub makes it possible to see whether the data centre
    // still writes to it.
    Retained<GlyphLabel> label = h().find<GlyphLabel>(hub->heartPanel());
    ASSERT_TRUE(label);
    ASSERT_TRUE(DataCenterHander::fluctuationGoldCoins(7));
    ASSERT_EQ(label->string(), "7");
    // This drops the scene's hold on the hub, and the frames that follow complete its destruction.
    // The hub pointer is finished from here on.
    hub->removeFromParent();
    h().step(2);
    EXPECT_EQ(ArmatureLibrary::registrations("letter.ExportJson"), 0);
    for (const auto& e : kEntries) EXPECT_EQ(ArmatureLibrary::registrations(std::string(e.armature) + ".ExportJson"), 0);
    EXPECT_EQ(Notifications::instance().observerCount(JNICommon::kBannerNotification), observers - 1);
    // The total goes from 7 to 10 and a refresh is asked for as well. A label still registered
    // would read 10.
    EXPECT_TRUE(DataCenterHander::fluctuationGoldCoins(3));
    DataCenterHander::updateGoldLabBFV();
    EXPECT_EQ(label->string(), "7") << "the label is no longer registered";
}

}  // namespace
