// Wing design: the wing chosen on the princess (flapping at its place behind
// her), the wing view of pages 2 and 3, both pens and their eraser painting
// their halves, stickers by tap and by drop with the sticker panel, the save
// points of the look and everything restored on the next visit (and for the
// prom, from the saved look alone), the activity without a princess, and the
// way in from the hub to the heart flying into her meter. On the real asset
// pack with a virtual clock and injected touches through the real tools strip.
#include "ActivityFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "activities/DesignLayer.h"
#include "activities/DesignModel.h"
#include "activities/DesignWing.h"
#include "activities/MiniGameController.h"
#include "app/LoadingLayer.h"
#include "audio/KVUtils.h"
#include "core/Director.h"
#include "core/Value.h"
#include "model/ColorSprite.h"
#include "model/ModelChangePoint.h"
#include "panels/PromDetailIcon.h"
#include "panels/PropDetailPanle.h"
#include "panels/ToolSprite.h"
#include "panels/ToolsPanel.h"
#include "panels/TrimPanel.h"
#include "panels/TrimSprite.h"
#include "progression/MiniGameNode.h"
#include "progression/StartLayer.h"
#include "render/Image.h"
#include "scene/CellList.h"
#include "scene/Emitter.h"
#include "scene/ProgressSprite.h"
#include "scene/RenderTexture.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

using namespace eng;

namespace {

using gt::channelDiff;
using gt::savedCount;
using gt::savedInt;
using gt::savedText;

std::string textureOf(Sprite* s) {
    return s ? std::filesystem::path(s->textureFile()).filename().string() : std::string("<none>");
}

// A missing image or a difference in size counts as different. The comparison is byte for byte
// with no tolerance, so both images must hold their alpha in the same form; the painting test
// unpremultiplies the canvas before it compares it with the written file.
bool samePixels(Image* a, Image* b) {
    if (!a || !b || a->width() != b->width() || a->height() != b->height()) return false;
    return std::equal(a->data(), a->data() + a->dataSize(), b->data());
}

// The pixel of one of the wing's render textures (all centred on the wing's
// origin) at a point of the wing's node space.
Color4B pixelAt(RenderTexture* texture, Vec2 local) {
    // Without a texture the answer is transparent black, so an alpha check of 255 fails cleanly
    // where a wing has no layers.
    return texture ? gt::pixelOf(texture, local) : Color4B(0, 0, 0, 0);
}

// A point of the wing's node space in the middle of a horizontal run of 80
// units that is opaque in `half` and clear of the other half.
Vec2 solidPointOf(DesignWing* wing, int half) {
    // The halves are numbered 1 and 2, so 3 - half names the other one: 3 - 1 = 2 and 3 - 2 = 1.
    // The painting test uses the same trick to find the canvas that must stay untouched.
    RenderTexture* own = wing->getOutput(half);
    RenderTexture* other = wing->getOutput(3 - half);
    if (!own || !other) return Vec2();
    Retained<Image> a = own->readImage(true);
    Retained<Image> b = other->readImage(true);
    const int run = 80;
    // Every fourth row is scanned, leaving out the top and bottom eighths of the picture. The
    // first run that is long enough ends the search.
    for (int row = a->height() / 8; row < a->height() * 7 / 8; row += 4) {
        int length = 0;
        for (int x = 0; x < a->width(); ++x) {
            // A pixel counts only when it is fully opaque here and fully clear in the other half,
            // so a soft edge or an overlap restarts the run at zero.
            const bool mine = a->pixel(x, row).a == 255 && b->pixel(x, row).a == 0;
            length = mine ? length + 1 : 0;
            if (length == run) {
                // The run covers columns x - 79 to x, so x - 40 is its middle, and 0.5 moves to
                // the pixel's centre. Image rows count downwards while node space counts upwards
                // from the centre. In a 200 x 300 texture a run ending at x = 119 on row 100 gives
                // (119 - 40 + 0.5 - 100, 150 - 100 - 0.5) = (-20.5, 49.5).
                return Vec2(float(x - run / 2) + 0.5f - a->width() / 2.0f, a->height() / 2.0f - float(row) - 0.5f);
            }
        }
    }
    // ASSERT macros cannot be used in a function that returns a value, so the failure is recorded
    // here and the caller carries on with the wing's origin.
    ADD_FAILURE() << "no solid run on half " << half;
    return Vec2();
}

// Shared ground for the tests. stage() puts the running activity in layer_, and wing(), stroke()
// and paintHalf() all reach the wing through it, so they need a staged layer first. Tests that
// only call open() build their own DesignWing and must keep away from these helpers.
class DesignTest : public gt::ActivityTest {
protected:
    // Wing design for `princess`, made by the factory, initialised as the
    // curtain does and shown as the running screen, its strip's opening glide over.
    DesignLayer* stage(int princess = 1, int width = 768, int height = 1152, Language language = Language::English,
                       const std::string& pack = home_test::packDir()) {
        Stage s;
        s.princess = princess;
        s.width = width;
        s.height = height;
        s.language = language;
        s.assetRoot = pack;
        // 6 is this activity's number, the one getMiniGameIdx() reports in the hub test. The
        // result can be checked for null, which the tests do before going on.
        layer_ = stageActivity<DesignLayer>(6, s);
        return layer_;
    }

    // Ends the activity as leaving it does: the layer goes and the look is written.
    void leave() {
        // The pointer is cleared before the layer goes, so layer_ is not left pointing at a layer
        // that has been taken down. Pointers a test took from the old wing must not be used after
        // this either.
        layer_ = nullptr;
        leaveActivity();
    }

    DesignWing* wing() { return layer_->wing(); }

    // A stroke through the strip in brush mode whose colour runs from `from`
    // to `to` (world), in moves of 6 units.
    void stroke(Vec2 from, Vec2 to) {
        // The finger and the spot the pen colours are not the same point. penOffset() supplies the
        // difference for this wing and layer, so from and to can be given as the places the colour
        // should reach.
        brushStroke(from, to, gt::penOffset(wing(), layer_, DesignLayer::kPenZ), 6);
    }

    // A colour stroke across the solid middle of a half; the point it crossed (wing space).
    Vec2 paintHalf(int half) {
        // The argument only chooses where to stroke; which half takes the paint depends on the pen
        // picked beforehand. A test must therefore tap a variant of the matching pen first, or the
        // colour lands on the other half's canvas.
        const Vec2 at = solidPointOf(wing(), half);
        const Vec2 world = wing()->toWorld(at);
        // The stroke reaches 30 units to either side of the middle of an 80 unit run, which leaves
        // 10 spare units at both ends, so its path stays on the chosen half.
        stroke(world - Vec2(30, 0), world + Vec2(30, 0));
        return at;
    }

    // The wing watched over one flap (1.6 s) from now, in steps of 1/60 s.
    struct Flap {
        // The starting values lie outside what a flap can show: the first step replaces 2 and 0
        // for any scale between them, and narrowAt stays -1 if no narrower value was seen.
        float narrowest = 2, widest = 0, narrowAt = -1;
        bool together = true;
    };
    // The clock is really moved on by 96 steps, 96 / 60 = 1.6 s, so anything timed in the scene
    // advances too. A full cycle is watched, so the narrowest width is met wherever in the flap
    // the watching begins.
    Flap watchFlap(DesignWing* w) {
        Flap f;
        for (int k = 1; k <= 96; ++k) {
            h().step();
            const float sx = w->getwingGG()->scaleX();
            // The strict comparison keeps the first moment of the narrowest width. A flap that
            // turns at step 48 reports 48 / 60 = 0.8 s.
            if (sx < f.narrowest) {
                f.narrowest = sx;
                f.narrowAt = float(k) / 60;
            }
            f.widest = std::max(f.widest, sx);
            // One step out of line is enough to clear the flag for good. The line art must keep
            // its full height, and both halves must follow its width to within 0.0001.
            f.together = f.together && w->getwingGG()->scaleY() == 1 &&
                         std::fabs(w->getDisplay(1)->scaleX() - sx) < 1e-4f &&
                         std::fabs(w->getDisplay(2)->scaleX() - sx) < 1e-4f;
        }
        return f;
    }

    DesignLayer* layer_ = nullptr;
};

// --- building -------------------------------------------------------------------------------------

TEST_F(DesignTest, OpensOnThePrincessWithTheStripStickerPanelAndGold) {
    DesignLayer* l = stage(1);
    ASSERT_NE(l, nullptr);
    // Three steps fill the activity; the hub test reaches its success at exactly this progress,
    // with a wing, a colour stroke and a sticker.
    EXPECT_FLOAT_EQ(l->total(), 3);
    ASSERT_NE(l->background(), nullptr);
    EXPECT_EQ(textureOf(l->background()), "du_bg.jpg");
    EXPECT_EQ(l->background()->zOrder(), 0);
    EXPECT_EQ(worldOf(l->background()), centre());
    EXPECT_EQ(l->photoSubject(), l->background());
    ASSERT_NE(l->model(), nullptr);
    EXPECT_TRUE(l->model()->isFullModel());
    EXPECT_EQ(l->model()->parent(), l);
    EXPECT_EQ(l->model()->zOrder(), 1);
    EXPECT_EQ(worldOf(l->model()), centre());
    ASSERT_NE(l->wing(), nullptr);
    EXPECT_EQ(l->wing()->parent(), l->model()) << "the wing hangs in the model";
    EXPECT_EQ(l->wing()->zOrder(), -100);
    EXPECT_FALSE(l->wing()->hasSelWing()) << "a fresh look has no wing";
    EXPECT_FALSE(l->isWingView());
    ASSERT_NE(l->toolsPanel(), nullptr);
    EXPECT_EQ(l->toolsPanel()->zOrder(), 10);
    EXPECT_EQ(l->toolsPanel()->getCurrentTPSFileName(), "DesignTPS.plist");
    EXPECT_EQ(l->toolsPanel()->getToolCount(), 5);
    ASSERT_NE(l->trimPanel(), nullptr);
    EXPECT_EQ(l->trimPanel()->zOrder(), 20);
    EXPECT_EQ(l->trimPanel()->getDelegate(), static_cast<TrimPanelDelegate*>(l));
    ASSERT_NE(l->goldDisplay(), nullptr);
    EXPECT_TRUE(l->goldDisplay()->isVisible()) << "wing design shows the gold";
    EXPECT_EQ(l->wing()->getPenType(), WingPenType_None);
    EXPECT_EQ(l->wing()->getPenColour(), Color3B(255, 0, 0));
    EXPECT_NE(KVUtils::currentMusicFile().find("BGM_5"), std::string::npos) << "BGM:005 plays";
    EXPECT_TRUE(played("Wing:001")) << "1.0 s after the start";
    EXPECT_TRUE(l->hasTurnedPage()) << "the strip's opening counts as the first page change";
}

// --- the save points -------------------------------------------------------------------------------

TEST_F(DesignTest, SavePointsAndCanvasNamesOfWingsAndPens) {
    // The brush points run in pairs from 401, two for each wing: 401 + 2 * (wing - 1) + (pen - 1).
    // Wing 3 with pen 2 gives 401 + 4 + 1 = 406, and wing 16 with pen 2 gives 432, the last one.
    // The sticker points follow directly with 433 + (wing - 1), so wing 3 has 435 and wing 16 has
    // 448. The canvas file name joins the princess and the brush point.
    const struct {
        int princess, wing, pen;
        ModelChangePoint point;
        const char* file;
        ModelChangePoint stickers;
    } cases[] = {
        {1, 3, 2, 406, "wingBrush_1_406.png", 435},
        {0, 1, 1, 401, "wingBrush_0_401.png", 433},
        {3, 16, 2, 432, "wingBrush_3_432.png", 448},
        {2, 8, 1, 415, "wingBrush_2_415.png", 440},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The princess must be set before the wing is created, because the wing takes its model
        // index from here; the check after create() depends on that order.
        DataCenterHander::setEnterModelIdx(c.princess);
        DesignWing* w = DesignWing::create(false);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->getModelIdx(), c.princess);
        w->changeWing(c.wing, false, true);
        ASSERT_EQ(w->getWingIdx(), c.wing);
        EXPECT_EQ(w->calSelectWing(WingPenType(c.pen)), c.point);
        EXPECT_EQ(DesignWing::canvasFileName(c.princess, c.point), c.file);
        EXPECT_EQ(wingTrimPoint(c.wing), c.stickers);
    }
}

// Three ways in are tried with a bad number: changeWing() on a living wing, a number already in
// the saved data, and a look handed to createWithLook(). Zero is missing from the bad numbers
// because it is a valid choice that means no wing.
TEST_F(DesignTest, AWingOutsideOneToSixteenIsRefusedWhereverItComesFrom) {
    open();
    DataCenterHander::setEnterModelIdx(2);
    DesignWing* w = DesignWing::create(true);
    ASSERT_NE(w, nullptr);
    w->changeWing(5, true, true);
    for (int bad : {17, 40, -1}) {
        w->changeWing(bad, true, false);
        // A refused number leaves both the shown wing and the saved one at 5, so a bad call cannot
        // cost the player her earlier choice.
        EXPECT_EQ(w->getWingIdx(), 5) << bad;
        EXPECT_EQ(savedInt(MCP_WING), 5) << bad;
    }
    // A damaged look with wing 17 (its save points would belong to others) shows no wing.
    DataCenterHander::saveModelChange(MCP_WING, DataCenterHander::convertIntToCCString(17));
    // By the numbering of the save points, wing 17 with pen 1 would use 401 + 32 = 433, which is
    // the sticker point of wing 1. Reading the look must therefore turn 17 into 0 before any point
    // is worked out from it.
    EXPECT_EQ(DesignWing::savedLook().wing, 0);
    DesignWing* restored = DesignWing::create(false);
    ASSERT_NE(restored, nullptr);
    EXPECT_FALSE(restored->hasSelWing());
    EXPECT_EQ(restored->getwingGG(), nullptr);
    DesignWing::Look look;
    look.wing = 99;
    DesignWing* fromLook = DesignWing::createWithLook(2, look);
    ASSERT_NE(fromLook, nullptr);
    EXPECT_FALSE(fromLook->hasSelWing());
}

// --- choosing on page 1 ------------------------------------------------------------------------------

TEST_F(DesignTest, AChosenWingFlapsAtItsPlaceBehindHerAndWingZeroTakesItOff) {
    // Wings 13 to 16 are sold for gold: those are chosen as a bought one is.
    const struct {
        // The places share x = 172 and differ in height by wing, in the space of the model the
        // wing hangs in.
        int wing;
        Vec2 position;
    } cases[] = {{1, {172, 541}}, {7, {172, 461}}, {10, {172, 371}}, {14, {172, 451}},
                 {15, {172, 361}}, {16, {172, 501}}, {12, {172, 541}}};
    DesignLayer* l = stage(1);
    ASSERT_NE(l, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wing);
        nextSecond();
        // Variant numbers of tool 0 are the wing numbers themselves, with 0 for taking the wing
        // off. The wings above 12 bypass the strip and are set on the wing directly.
        if (c.wing <= 12) tapVariant(0, c.wing);
        else wing()->changeWing(c.wing, true, false);
        DesignWing* w = wing();
        ASSERT_EQ(w->getWingIdx(), c.wing);
        EXPECT_EQ(savedInt(MCP_WING), c.wing);
        EXPECT_EQ(w->parent(), l->model());
        EXPECT_EQ(w->position(), c.position);
        EXPECT_EQ(textureOf(w->getwingGG()), "dn_wing_gg_" + std::to_string(c.wing) + ".png");
        // Higher orders are drawn on top, so the line art at 3 covers both halves, and half 1 at 2
        // covers half 2 at 1 wherever they overlap.
        EXPECT_EQ(w->getwingGG()->zOrder(), 3);
        ASSERT_NE(w->getDisplay(1), nullptr);
        ASSERT_NE(w->getDisplay(2), nullptr);
        EXPECT_EQ(w->getDisplay(1)->zOrder(), 2);
        EXPECT_EQ(w->getDisplay(2)->zOrder(), 1);
        // The halves count from 1 but their pictures count from 0: half 1 is cut out by the file
        // ending in _0 and half 2 by the one ending in _1.
        EXPECT_EQ(textureOf(w->getMask(1)), "dn_wing_" + std::to_string(c.wing) + "_0.png");
        EXPECT_EQ(textureOf(w->getMask(2)), "dn_wing_" + std::to_string(c.wing) + "_1.png");
        // The change sparkle at the wing's origin.
        bool sparkle = false;
        // The emitter is recognised by its order of 999 among the wing's children. It must be
        // looked for before the flap is watched, since the sparkle is short-lived.
        for (Node* n : w->children()) sparkle = sparkle || (dynamic_cast<Emitter*>(n) && n->zOrder() == 999);
        EXPECT_TRUE(sparkle);
        // Flapping: squeezed to 70 % width in 0.8 s, and back in 0.8 s.
        const Flap flap = watchFlap(w);
        // The tolerances allow for sampling at whole steps: 0.06 s is a little over three steps of
        // 1/60 s around the turning point.
        EXPECT_NEAR(flap.narrowest, 0.7f, 0.03f);
        EXPECT_NEAR(flap.widest, 1.0f, 0.03f);
        EXPECT_NEAR(flap.narrowAt, 0.8f, 0.06f);
        EXPECT_TRUE(flap.together) << "both halves and the line art flap as one";
        // An unpainted half shows the default lavender, in the shape of its picture.
        const Vec2 inside = solidPointOf(w, 1);
        EXPECT_LE(channelDiff(pixelAt(w->getOutput(1), inside), DesignWing::kDefaultColour), 2);
        Retained<Image> shape =
            Image::createFromFile(home_test::packDir() + "/image/dn_wing_" + std::to_string(c.wing) + "_0.png");
        ASSERT_TRUE(shape);
        Retained<Image> output = w->getOutput(1)->readImage(true);
        // The sizes are asserted, not just expected, because the loops below read both images with
        // the same coordinates and would leave the smaller one if they differed.
        ASSERT_EQ(output->width(), shape->width());
        ASSERT_EQ(output->height(), shape->height());
        int worst = 0;
        for (int y = 0; y < shape->height(); y += 3)
            for (int x = 0; x < shape->width(); x += 3)
                worst = std::max(worst, std::abs(int(output->pixel(x, y).a) - int(shape->pixel(x, y).a)));
        // Every third pixel in both directions is compared, and the largest difference is kept.
        // One level of alpha is allowed, so the shape has to match the picture at its soft edges
        // too.
        EXPECT_LE(worst, 1) << "the output's alpha is the picture's";
    }
    // Choosing a wing is recorded as step 0, the tool's own number. The pens use 101 and 102
    // instead, and the stickers use 3.
    EXPECT_EQ(l->doneSteps().count(0), 1u);
    EXPECT_GT(l->toolScores().at(0), 0);

    // Wing 0: no layers, no stickers, saved as 0, and no sparkle.
    wing()->addApplique(2, true, kNoPosition);
    h().advanceSeconds(3);  // the sparkles of the choices are over
    // The steps are counted before the wing comes off. Afterwards the count must be the same while
    // the score of tool 0 falls to zero: a step once done stays done, but the score follows what
    // she wears now.
    const size_t steps = l->doneSteps().size();
    nextSecond();
    tapVariant(0, 0);
    DesignWing* w = wing();
    EXPECT_EQ(w->getWingIdx(), 0);
    EXPECT_FALSE(w->hasSelWing());
    EXPECT_EQ(savedInt(MCP_WING), 0);
    EXPECT_EQ(w->getwingGG(), nullptr);
    EXPECT_EQ(w->getDisplay(1), nullptr);
    EXPECT_EQ(w->getDisplay(2), nullptr);
    EXPECT_EQ(w->getCanvas(1), nullptr);
    EXPECT_EQ(w->getAppliqueList(), nullptr);
    for (Node* n : w->children()) EXPECT_EQ(dynamic_cast<Emitter*>(n), nullptr) << "no sparkle for no wing";
    EXPECT_EQ(l->doneSteps().size(), steps);
    EXPECT_EQ(l->toolScores().at(0), 0) << "no wing scores nothing";
}

// --- the two views ------------------------------------------------------------------------------------

TEST_F(DesignTest, PageTwoShowsTheWingAloneAndPageOneThePrincessWearingItAgain) {
    DesignLayer* l = stage(2);
    ASSERT_NE(l, nullptr);
    // Holding a reference keeps the first wing alive through the page changes. Without it a
    // destroyed wing's address could be reused by a new one, and the pointer comparison below
    // would pass by accident.
    Retained<DesignWing> first = wing();
    ASSERT_FALSE(first->hasSelWing());
    turnTo(2);
    // Without a chosen wing, wing 1 is chosen (and saved) so that there is something to paint.
    EXPECT_TRUE(l->isWingView());
    EXPECT_EQ(wing(), first.get()) << "the same wing object";
    EXPECT_EQ(wing()->getWingIdx(), 1);
    EXPECT_EQ(savedInt(MCP_WING), 1);
    EXPECT_EQ(l->model(), nullptr) << "the princess is gone";
    EXPECT_EQ(wing()->parent(), l);
    EXPECT_EQ(wing()->zOrder(), 1);
    EXPECT_EQ(worldOf(wing()), centre());
    EXPECT_FALSE(wing()->isFlapping());
    // The flap may be stopped halfway through a squeeze, so the widths must be put back to 1;
    // otherwise the wing would be painted while narrowed.
    EXPECT_FLOAT_EQ(wing()->getwingGG()->scaleX(), 1);
    EXPECT_FLOAT_EQ(wing()->getDisplay(1)->scaleX(), 1);
    EXPECT_FLOAT_EQ(wing()->scale(), 1) << "shown at its own size";
    EXPECT_EQ(textureOf(l->background()), "dn_bg.jpg");
    EXPECT_EQ(wing()->getCanvas(1)->position(), centre()) << "strokes map onto the centred wing";
    turnTo(3);
    EXPECT_TRUE(l->isWingView()) << "page 3 keeps the wing view";

    turnTo(1);
    ASSERT_NE(l->model(), nullptr);
    EXPECT_EQ(textureOf(l->background()), "du_bg.jpg");
    EXPECT_EQ(wing(), first.get());
    EXPECT_EQ(wing()->parent(), l->model());
    EXPECT_EQ(wing()->zOrder(), -100);
    // The wing view had moved the wing to the middle of the screen, so coming back must restore
    // wing 1's own place on the model as well as its parent, its order and its flapping.
    EXPECT_EQ(wing()->position(), Vec2(172, 541));
    EXPECT_TRUE(wing()->isFlapping());
    const Flap flap = watchFlap(wing());
    EXPECT_NEAR(flap.narrowest, 0.7f, 0.03f);
    EXPECT_TRUE(flap.together);
}

// On a narrow screen a centred wing and the open variants would compete for the same room, so the
// wing may move sideways. The test checks the move and then that painting follows it.
TEST_F(DesignTest, OnATallPhoneTheWingStandsClearOfTheVariantsAndStrokesLandUnderTheFinger) {
    DesignLayer* l = stage(0, 540, 1170);
    ASSERT_NE(l, nullptr);
    wing()->changeWing(9, true, true);
    turnTo(2);
    tapVariant(2, 7);
    Director& d = Director::instance();
    const PropDetailPanle* variants = panel()->getPropDetailPanle();
    ASSERT_NE(variants, nullptr);
    const Rect box = variants->getBgImg()->bounds();
    // The box is given in the panel's own space, so its corner is converted to world coordinates
    // before it is compared with the wing.
    const float panelLeft = variants->toWorld(box.origin).x;
    const Vec2 at = worldOf(wing());
    const float half = wing()->wingSize().width / 2;
    EXPECT_LE(at.x + half, panelLeft) << "not hidden by the open variants";
    EXPECT_GE(at.x - half, d.visibleOrigin().x) << "nor cut by the screen's edge";
    EXPECT_FLOAT_EQ(at.y, centre().y);
    // The canvas carries the wing's world position for mapping strokes. If it stayed at the
    // screen's centre while the wing moved, the paint would miss the finger by the size of the
    // shift.
    EXPECT_EQ(wing()->getCanvas(2)->position(), at);
    const Color3B colour = wing()->getPenColour();
    const Vec2 painted = paintHalf(2);
    EXPECT_LE(channelDiff(pixelAt(wing()->getOutput(2), painted), colour), 12) << "the paint is where the finger was";
}

// The tablet frame is skipped and the others are gone through with the full range of wings,
// because the wings differ in size and one that fits says nothing about the next.
TEST_F(DesignTest, EveryWingFitsTheWingViewAboveTheStripAtBothFrames) {
    for (const home_test::Frame& f : home_test::kFrames) {
        if (std::string(f.name) == "tablet") continue;
        SCOPED_TRACE(f.name);
        // A new harness is needed for another screen size. The variants panel also keeps state for
        // the whole process, which is reset so that the second frame starts like the first.
        harness_.reset();
        PropDetailPanle::resetProcessState();
        DesignLayer* l = stage(1, f.width, f.height);
        ASSERT_NE(l, nullptr);
        Director& d = Director::instance();
        const Rect visible(d.visibleOrigin(), d.visibleSize());
        const Rect strip = panel()->getBgImg()->bounds();
        // The strip's bounds are in its parent's space, so the parent does the conversion of the
        // top edge to world coordinates.
        const float stripTop = panel()->getBgImg()->parent()->toWorld(Vec2(0, strip.maxY())).y;
        for (int w = 1; w <= DesignWing::kMaxWing; ++w) {
            SCOPED_TRACE(w);
            // The wing is changed on page 1 and page 2 is entered afterwards, so the wing view is
            // set up afresh for the size of this wing instead of keeping the placement of the
            // previous one.
            l->turnPage(1, 3);
            wing()->changeWing(w, true, true);
            l->turnPage(2, 3);
            ASSERT_TRUE(l->isWingView());
            const Vec2 at = worldOf(wing());
            const Size size = wing()->wingSize();
            EXPECT_GE(at.x - size.width / 2, visible.minX());
            EXPECT_LE(at.x + size.width / 2, visible.maxX());
            EXPECT_GE(at.y - size.height / 2, stripTop) << "above the strip";
            EXPECT_LE(at.y + size.height / 2, visible.maxY());
        }
    }
}

// --- painting ------------------------------------------------------------------------------------------

TEST_F(DesignTest, EachPenPaintsItsOwnHalfAndTheEraserPaintsTheLavenderBack) {
    // Pen 1 takes its colours from "brush1Col.plist", pen 2 from "brush2Col.plist".
    const struct {
        // The rows share one wing and build on each other: both pens paint first, then variant 0
        // of the same tools erases, so the erasers find paint to cover. The wing is number 3,
        // whose points are 401 + 4 = 405 for pen 1 and 406 for pen 2.
        int tool, variant, half;
        bool eraser;
        Color3B colour;  // of the pen's palette
        int step;        // credited by the stroke, -1 none
        const char* file;
        const char* sound;
    } cases[] = {
        {2, 4, 2, false, {90, 100, 220}, 102, "wingBrush_1_406.png", "Common:019"},
        {1, 9, 1, false, {64, 224, 208}, 101, "wingBrush_1_405.png", "Common:019"},
        {1, 0, 1, true, DesignWing::kDefaultColour, -1, "wingBrush_1_405.png", "Common:wipe"},
        {2, 0, 2, true, DesignWing::kDefaultColour, -1, "wingBrush_1_406.png", "Common:wipe"},
    };
    DesignLayer* l = stage(1);
    ASSERT_NE(l, nullptr);
    tapVariant(0, 3);
    nextSecond();
    turnTo(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.tool) + ":" + std::to_string(c.variant));
        nextSecond();
        tapVariant(c.tool, c.variant);
        ASSERT_TRUE(panel()->isBrushMode());
        EXPECT_EQ(wing()->getPenType(), WingPenType(c.half));
        EXPECT_EQ(wing()->isPenEraser(), c.eraser);
        if (!c.eraser) {
            EXPECT_EQ(wing()->getPenColour(), c.colour);
        }
        const Color3B colour = c.colour;
        // The other half's canvas is copied before the stroke, since reading it afterwards could
        // not show whether it had changed.
        Retained<Image> otherBefore = wing()->getCanvas(3 - c.half)->readImage(true);
        const size_t steps = l->doneSteps().size();
        // The record of sounds is cleared for this row. Two rows in succession expect the same
        // sound, so a leftover from the first would satisfy the second.
        KVAudio::sound.reset();
        const Vec2 at = paintHalf(c.half);
        EXPECT_EQ(wing()->getPaintPen(), nullptr) << "the pen goes with the finger";
        EXPECT_TRUE(played(c.sound));
        const Color4B shown = pixelAt(wing()->getOutput(c.half), at);
        EXPECT_EQ(shown.a, 255);
        EXPECT_LE(channelDiff(shown, colour), 12) << "the half takes the pen's colour";
        Retained<Image> otherAfter = wing()->getCanvas(3 - c.half)->readImage(true);
        EXPECT_TRUE(samePixels(otherBefore.get(), otherAfter.get())) << "the other half is untouched";
        // Written at the stroke's end, under the pen's save point.
        EXPECT_TRUE(gt::exists(writable(c.file)));
        // What is saved is the bare file name, without a directory. The failure test relies on the
        // same rule when it saves a path there and expects the default colour.
        EXPECT_EQ(savedText(wing()->calSelectWing(WingPenType(c.half))), c.file);
        Retained<Image> file = Image::createFromFile(writable(c.file));
        ASSERT_TRUE(file);
        Retained<Image> canvas = wing()->getCanvas(c.half)->readImage(true);
        // The file holds straight alpha while the canvas read back is premultiplied, so the canvas
        // is converted first; without this, half-transparent pixels at the stroke's edge would
        // differ.
        canvas->unpremultiply();
        EXPECT_TRUE(samePixels(file.get(), canvas.get())) << "the file holds the canvas";
        if (c.step > 0) {
            EXPECT_EQ(l->doneSteps().count(c.step), 1u);
            EXPECT_EQ(l->doneSteps().size(), steps + 1);
            EXPECT_GT(l->toolScores().at(c.tool), 0);
        } else {
            EXPECT_EQ(l->doneSteps().size(), steps) << "erasing credits no step";
            // The entry exists because the painting row for this tool came earlier, and at() needs
            // it to. Erasing sets the score back to 0, while the step earned by painting stays in
            // doneSteps().
            EXPECT_EQ(l->toolScores().at(c.tool), 0) << "nor score";
        }
    }
}

// The princess has no wing yet, so turning to page 2 gives her wing 1, and pen 1 on wing 1 writes
// under point 401. Both strokes use that pen, so the first must leave no trace the second could be
// mistaken for.
TEST_F(DesignTest, AStrokeFromOffTheWingPaintsOnlyWhereItReachesTheWing) {
    DesignLayer* l = stage(3);
    ASSERT_NE(l, nullptr);
    turnTo(2);
    tapVariant(1, 5);
    const Color3B colour = wing()->getPenColour();
    Retained<Image> before = wing()->getCanvas(1)->readImage(true);
    // Entirely off the wing: nothing painted, written or credited.
    const Vec2 far = wing()->toWorld(Vec2(-330, 0));
    stroke(far, far + Vec2(0, 100));
    EXPECT_FALSE(wing()->isPainted());
    EXPECT_FALSE(gt::exists(writable("wingBrush_3_401.png")));
    EXPECT_EQ(l->doneSteps().count(101), 0u);
    // There must be no score entry at all for the pen, not even one of zero, since the stroke
    // never reached the wing.
    EXPECT_EQ(l->toolScores().count(1), 0u);
    Retained<Image> after = wing()->getCanvas(1)->readImage(true);
    EXPECT_TRUE(samePixels(before.get(), after.get()));

    // From off the wing onto it: the part on the wing takes the colour.
    const Vec2 at = solidPointOf(wing(), 1);
    // The stroke starts at the height of the solid point, so it runs level into half 1.
    const Vec2 start = wing()->toWorld(Vec2(-330, at.y));
    stroke(start, wing()->toWorld(at));
    // The stroke ends exactly at the solid point. The colour is read 4 units back along the path,
    // where the pen has passed over and not merely arrived.
    EXPECT_LE(channelDiff(pixelAt(wing()->getOutput(1), at - Vec2(4, 0)), colour), 12);
    EXPECT_TRUE(gt::exists(writable("wingBrush_3_401.png")));
    EXPECT_EQ(l->doneSteps().count(101), 1u);
}

// --- stickers -----------------------------------------------------------------------------------------------

TEST_F(DesignTest, StickersGoOnByTapOrWhereDroppedOnTheWingOnly) {
    DesignLayer* l = stage(1);
    ASSERT_NE(l, nullptr);
    tapVariant(0, 4);
    nextSecond();
    tapVariant(3, 6);
    DesignWing* w = wing();
    ASSERT_NE(w->getAppliqueList(), nullptr);
    ASSERT_EQ(w->getAppliqueList()->count(), 1u);
    auto* tapped = w->getAppliqueList()->atAs<TrimSprite>(0);
    EXPECT_EQ(tapped->getIndex(), 6);
    EXPECT_EQ(textureOf(tapped), "dn_sp_6.png");
    EXPECT_EQ(tapped->parent(), w->getwingGG());
    EXPECT_EQ(tapped->zOrder(), 200);
    EXPECT_EQ(tapped->tag(), 200);
    // The position is in the space of the line art, which is the sticker's parent, and not in the
    // wing's space. Positions passed to addApplique() are converted in the same way.
    EXPECT_EQ(tapped->position(), Vec2(237, 199)) << "wing 4's own spot";
    EXPECT_TRUE(w->isInWingBySprite(tapped)) << "the spot lies on the wing";
    ASSERT_NE(w->getAleTouchTip(), nullptr) << "the first sticker shows the move hint";
    EXPECT_EQ(savedCount(wingTrimPoint(4)), 1u);
    EXPECT_EQ(l->doneSteps().count(3), 1u);
    EXPECT_GT(l->toolScores().at(3), 0);
    EXPECT_TRUE(l->isWingView()) << "the stickers are on page 3";

    // Dropped on the wing: where it was dropped.
    nextSecond();
    const Vec2 on = w->toWorld(solidPointOf(w, 2));
    dropVariant(3, 2, on);
    ASSERT_EQ(w->getAppliqueList()->count(), 2u);
    auto* dropped = w->getAppliqueList()->atAs<TrimSprite>(1);
    EXPECT_EQ(dropped->getIndex(), 2);
    // The stored position is turned back into world coordinates and compared with the drop point,
    // with 2 units allowed. This works because the wing stands still on page 3; on a flapping wing
    // the conversion would change from step to step.
    EXPECT_LE(w->getwingGG()->toWorld(dropped->position()).distance(on), 2.f);
    EXPECT_EQ(savedCount(wingTrimPoint(4)), 2u);
    EXPECT_TRUE(panel()->getPropDetailPanle()->isShown()) << "the variants come back after the drop";
    // Off the wing: not added, nothing credited.
    const int score = l->toolScores().at(3);
    const float progress = l->progress();
    nextSecond();
    dropVariant(3, 3, w->toWorld(Vec2(-300, 300)));
    EXPECT_EQ(w->getAppliqueList()->count(), 2u);
    EXPECT_EQ(savedCount(wingTrimPoint(4)), 2u);
    EXPECT_FLOAT_EQ(l->progress(), progress);
    EXPECT_EQ(l->toolScores().at(3), score);
}

// The list holds at most 15 stickers. The wing is built without the activity, so the limit and the
// saving are shown to belong to the wing itself.
TEST_F(DesignTest, TheSixteenthStickerPushesOutTheOldest) {
    open();
    DataCenterHander::setEnterModelIdx(0);
    DesignWing* w = DesignWing::create(true);
    ASSERT_NE(w, nullptr);
    Scene* scene = Scene::create();
    scene->addChild(w);
    // The wing must be in a running scene, because the pushed-out sticker fades over time and is
    // removed at the end of the fade.
    h().showScene(scene);
    h().step();
    w->changeWing(2, true, true);
    std::vector<TrimSprite*> added;
    for (int k = 0; k < 16; ++k) {
        // Picture numbers repeat after 11, so the sprites are told apart by pointer and not by
        // index. The places are one unit apart, given in the wing's space and converted to the
        // line art's.
        TrimSprite* s = w->addApplique(k % 12, true, w->getwingGG()->toLocal(w->toWorld(Vec2(float(k), 0))));
        ASSERT_NE(s, nullptr);
        added.push_back(s);
    }
    ASSERT_EQ(w->getAppliqueList()->count(), 15u);
    // The list moves up by one: the first sticker is gone from it, the second is now at index 0
    // and the sixteenth at index 14.
    EXPECT_EQ(w->getAppliqueList()->atAs<TrimSprite>(0), added[1]);
    EXPECT_EQ(w->getAppliqueList()->atAs<TrimSprite>(14), added[15]);
    EXPECT_EQ(savedCount(wingTrimPoint(2)), 15u);
    // The oldest fades out and leaves.
    Retained<TrimSprite> oldest(added[0]);
    h().advanceSeconds(0.6);
    EXPECT_EQ(oldest->parent(), nullptr);
}

// Turning to page 2 picks wing 1, and tapping a sticker variant then leads on to page 3. Both
// stickers land on the same default spot, so the tap can tell whether the later one is preferred.
TEST_F(DesignTest, TheStickerPanelWorksOnPageThreeAndDeletingTakesBackTheScore) {
    DesignLayer* l = stage(1);
    ASSERT_NE(l, nullptr);
    turnTo(2);  // wing 1
    tapVariant(3, 5);
    tapVariant(3, 7);
    DesignWing* w = wing();
    ASSERT_EQ(w->getAppliqueList()->count(), 2u);
    ASSERT_GT(l->toolScores().at(3), 0);
    h().advanceSeconds(3.5);  // the hint goes
    // On page 3 the layer answers touches on stickers; on page 2, where a finger paints,
    // isNeglect() turns true so that a stroke across a sticker does not pick it up.
    EXPECT_FALSE(l->isNeglect());
    auto* top = w->getAppliqueList()->atAs<TrimSprite>(1);
    const Vec2 at = w->getwingGG()->toWorld(top->position());
    EXPECT_EQ(l->getTrimSpriteByTouchPos(at), top) << "the topmost of the two";
    Sprite* icon = l->getIcon(top);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(textureOf(icon), "icn_dn_sp_7.png");

    h().tap(at);
    h().step();
    h().advanceSeconds(0.5);
    ASSERT_NE(l->trimPanel()->getTrimBanner(), nullptr);
    EXPECT_FALSE(panel()->getPropDetailPanle()->isShown()) << "the variants make way for the banner";
    const float progress = l->progress();
    l->trimPanel()->callBackByTrash();
    h().advanceSeconds(0.6);
    EXPECT_EQ(w->getAppliqueList()->count(), 1u);
    EXPECT_EQ(savedCount(wingTrimPoint(1)), 1u) << "deleting saves the rest";
    // The score goes to zero although one of the two stickers is still on the wing. The progress
    // noted before the deletion stays, because the step remains credited.
    EXPECT_EQ(l->toolScores().at(3), 0) << "the sticker tool's score is taken back";
    EXPECT_FLOAT_EQ(l->progress(), progress);

    turnTo(2);
    EXPECT_TRUE(l->isNeglect()) << "page 2 leaves stickers alone";
}

// --- the saved look -----------------------------------------------------------------------------------------

TEST_F(DesignTest, LeavingAndComingBackRestoresTheWingByteForByteAndThePromCanBuildIt) {
    DesignLayer* l = stage(2);
    ASSERT_NE(l, nullptr);
    tapVariant(0, 7);
    nextSecond();
    tapVariant(1, 3);
    paintHalf(1);
    nextSecond();
    tapVariant(2, 11);
    paintHalf(2);
    nextSecond();
    tapVariant(3, 1);
    // The second sticker gets a place of its own on half 2, so a restored position can be told
    // from the default spot used by the tapped one.
    wing()->addApplique(9, true, wing()->getwingGG()->toLocal(wing()->toWorld(solidPointOf(wing(), 2))));
    auto* mirrored = wing()->getAppliqueList()->atAs<TrimSprite>(1);
    mirrored->setFlipH(true);
    mirrored->setRotation(30);
    // Flip and rotation are set straight on the sprite, past the sticker panel, so the layer has
    // to be told of the change before the activity is left.
    l->trimSpriteModify();
    // Pictures and position are copied out now, because the wing and its stickers go with the
    // layer. The mirrored pointer must not be used once leave() has run.
    Retained<Image> canvas1 = wing()->getCanvas(1)->readImage(true);
    Retained<Image> canvas2 = wing()->getCanvas(2)->readImage(true);
    Retained<Image> output2 = wing()->getOutput(2)->readImage(true);
    const Vec2 spot = mirrored->position();
    leave();

    DesignLayer* again = stage(2);
    ASSERT_NE(again, nullptr);
    DesignWing* w = wing();
    EXPECT_EQ(w->getWingIdx(), 7);
    EXPECT_EQ(w->position(), Vec2(172, 461));
    EXPECT_TRUE(samePixels(w->getCanvas(1)->readImage(true).get(), canvas1.get())) << "half 1, byte for byte";
    EXPECT_TRUE(samePixels(w->getCanvas(2)->readImage(true).get(), canvas2.get())) << "half 2, byte for byte";
    ASSERT_NE(w->getAppliqueList(), nullptr);
    ASSERT_EQ(w->getAppliqueList()->count(), 2u);
    auto* first = w->getAppliqueList()->atAs<TrimSprite>(0);
    auto* second = w->getAppliqueList()->atAs<TrimSprite>(1);
    EXPECT_EQ(first->getIndex(), 1);
    EXPECT_EQ(first->position(), DesignWing::defaultAppliquePosition(7));
    EXPECT_EQ(second->getIndex(), 9);
    EXPECT_NEAR(second->position().distance(spot), 0, 0.01f);
    EXPECT_TRUE(second->isFlippedH());
    EXPECT_FLOAT_EQ(second->rotation(), 30);
    EXPECT_EQ(w->getAleTouchTip(), nullptr) << "restored stickers show no hint";

    // The prom's wing from the saved look alone: the same picture, flapping at its place.
    DesignWing* prom = DesignWing::createWithLook(2, DesignWing::savedLook());
    ASSERT_NE(prom, nullptr);
    // This wing is given no parent, so the reference held here is what keeps it alive through the
    // checks.
    Retained<DesignWing> keep(prom);
    EXPECT_EQ(prom->getWingIdx(), 7);
    EXPECT_EQ(prom->position(), Vec2(172, 461));
    EXPECT_TRUE(prom->isFlapping());
    // The output is compared and not the canvas: it is what is actually seen, with the paint
    // already cut to the shape of the half.
    EXPECT_TRUE(samePixels(prom->getOutput(2)->readImage(true).get(), output2.get()));
    ASSERT_NE(prom->getAppliqueList(), nullptr);
    EXPECT_EQ(prom->getAppliqueList()->count(), 2u);
}

// A rival's wing is made from two colours and a wing number. Its halves are ColorSprites tinted
// directly, the first colour on half 1 and the second on half 2, so there is nothing to paint on
// and getCanvas() gives null.
TEST_F(DesignTest, AContestRivalsWingShowsItsTintedHalvesWithoutCanvases) {
    open();
    DesignWing* w = DesignWing::create(Color3B(200, 60, 150), Color3B(50, 150, 220), 10);
    ASSERT_NE(w, nullptr);
    Retained<DesignWing> keep(w);
    EXPECT_EQ(w->getWingIdx(), 10);
    EXPECT_EQ(w->position(), Vec2(172, 371));
    auto* top = dynamic_cast<ColorSprite*>(w->getDisplay(1));
    auto* bottom = dynamic_cast<ColorSprite*>(w->getDisplay(2));
    ASSERT_NE(top, nullptr);
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(top->getCurrentDesignatingColor(), Color3B(200, 60, 150));
    EXPECT_EQ(bottom->getCurrentDesignatingColor(), Color3B(50, 150, 220));
    EXPECT_EQ(w->getCanvas(1), nullptr);
    EXPECT_TRUE(w->isFlapping());
}

// --- failures -----------------------------------------------------------------------------------------------

TEST_F(DesignTest, ADamagedSavedWingFallsBackToItsDefaults) {
    open();
    DataCenterHander::setEnterModelIdx(3);
    const struct {
        // Damage is placed under wing 3's points, 405 for pen 1 and 435 for the stickers. In each
        // case the wing itself must still be restored, with the default colour and no stickers.
        const char* what;
        Object* canvas1;  // under 405 (wing 3, pen 1)
        Object* stickers;  // under 435
    } cases[] = {
        {"a path instead of a name", String::create("../modelInfos.plist"), nullptr},
        {"a missing file", String::create("wingBrush_3_405.png"), String::create("not a list")},
        {"an empty name and a damaged sticker", String::create(""), Array::create(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataCenterHander::saveModelChange(MCP_WING, DataCenterHander::convertIntToCCString(3));
        DataCenterHander::saveModelChange(wingBrushPoint(3, 1), c.canvas1);
        // The cast picks out the one case whose stickers are a real list; the text "not a list"
        // and the missing value give null and are saved as they are. The list then gets a sticker
        // whose index is a word instead of a number.
        if (auto* list = as<Array>(c.stickers)) {
            Dictionary* broken = Dictionary::create();
            broken->set(kTrimAttriIdx, String::create("seven"));
            list->add(broken);
        }
        DataCenterHander::saveModelChange(wingTrimPoint(3), c.stickers);
        DesignWing* w = DesignWing::create(false);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->getWingIdx(), 3);
        const Vec2 inside = solidPointOf(w, 1);
        EXPECT_LE(channelDiff(pixelAt(w->getOutput(1), inside), DesignWing::kDefaultColour), 2) << "the default lavender";
        // Both a missing list and an empty one are accepted; what matters is that no damaged
        // sticker is shown.
        EXPECT_EQ(w->getAppliqueList() ? w->getAppliqueList()->count() : 0u, 0u);
    }
}

// Her body picture is taken out of the pack, so no model can be built. The wing view is then used
// on page 1 as well, and wing 1 is chosen so that there is something to show.
TEST_F(DesignTest, WithoutAPrincessTheActivityOpensOnTheWing) {
    DesignLayer* l = stage(1, 768, 1152, Language::English, packWithout({"mf_model1.png"}));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->model(), nullptr);
    ASSERT_NE(l->wing(), nullptr);
    EXPECT_TRUE(l->isWingView());
    EXPECT_EQ(l->wing()->getWingIdx(), 1);
    EXPECT_EQ(textureOf(l->background()), "dn_bg.jpg");
    turnTo(2);
    turnTo(1);
    EXPECT_TRUE(l->isWingView()) << "still the wing, without a princess to wear it";
    tapVariant(0, 5);
    EXPECT_EQ(wing()->getWingIdx(), 5);
    EXPECT_EQ(worldOf(wing()), centre()) << "a wing chosen here stays in the middle, still";
    EXPECT_FALSE(wing()->isFlapping());
}

// --- the way in and out -------------------------------------------------------------------------------------

TEST_F(DesignTest, FromTheHubThroughThreeStepsToTheHeartInHerMeter) {
    // This test enters through the hub instead of stage(), so it fills layer_ itself; the wing and
    // stroke helpers depend on it.
    layer_ = enterThroughHub<DesignLayer>(6, 1);
    ASSERT_NE(layer_, nullptr) << "the wings entry opens wing design";
    EXPECT_EQ(layer_->getMiniGameIdx(), 6);

    // A wing, a colour stroke and a sticker: three distinct steps.
    tapVariant(0, 2);
    nextSecond();
    tapVariant(1, 6);
    paintHalf(1);
    nextSecond();
    // Two of the three steps are done here, which must not be enough to end the activity.
    EXPECT_FALSE(layer_->isSuccessOver());
    tapVariant(3, 4);
    EXPECT_FLOAT_EQ(layer_->progress(), 3);
    h().advanceSeconds(kHeartFlight + 0.5);  // the last heart lands in the gauge
    EXPECT_TRUE(layer_->isSuccessOver());
    // The heart earned is only waiting at this point. The hub moves it into her total on the way
    // home, which is why the total is read before leaving and this count is back at 0 afterwards.
    EXPECT_EQ(DataCenterHander::getPreAddHearts(), 1);

    // Home: the hub takes the heart into her meter.
    const int hearts = DataCenterHander::getHearts();
    layer_->callBackForHome();
    h().step();
    h().advanceSeconds(2.5);
    layer_ = nullptr;
    StartLayer* back = h().find<StartLayer>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(DataCenterHander::getHearts(), hearts + 1);
    EXPECT_EQ(DataCenterHander::getPreAddHearts(), 0);
    size_t flying = 0;
    // The flying heart is found by its order of 208 among the hub's children. It has to be counted
    // before the clock moves on and the flight ends.
    for (Node* n : back->children()) flying += n->zOrder() == 208 ? 1 : 0;
    EXPECT_EQ(flying, 1u) << "one heart flies into the meter";
    // The meter is read while the heart is still on its way, so the later value shows the filling
    // caused by its arrival.
    const float from = back->heartBar()->percent();
    h().advanceSeconds(3.6);
    EXPECT_GT(back->heartBar()->percent(), from) << "and the meter fills";
    // Wing 2 with pen 1 saves under 401 + 2 = 403.
    EXPECT_TRUE(gt::exists(writable("wingBrush_1_403.png"))) << "the painted half of wing 2 was written";
}

// The strip has five tools, so index 4 is the last. Tapping it does not open variants but starts
// the loading screen, which already holds the next activity; its number, 0, is checked there
// without waiting for the loading to finish.
TEST_F(DesignTest, TheLastToolLeadsOnToTheSpa) {
    DesignLayer* l = stage(1);
    ASSERT_NE(l, nullptr);
    turnTo(3);
    h().tap(worldOfTool(4));
    h().step();
    auto* loading = h().find<LoadingLayer>();
    ASSERT_NE(loading, nullptr);
    auto* next = dynamic_cast<MiniGameBase*>(loading->nextLayer());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getMiniGameIdx(), 0);
}

}  // namespace
