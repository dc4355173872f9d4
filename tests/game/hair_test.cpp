// The hairdo: the activity's build, hair styles, the colour brush and spray
// (eraser and multicolour), hats and flowers by tap and by drop, the sticker
// panel on the strip's third page, the progress and scores credited through
// the frame, the look saved and read back after a restart, and the way in from
// the hub and on to the next activity. On the real asset pack with a virtual
// clock and injected touches through the real tools strip.
#include "ActivityFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "activities/HairLayer.h"
#include "activities/HairModel.h"
#include "activities/MiniGameController.h"
#include "app/LoadingLayer.h"
#include "core/Director.h"
#include "core/Value.h"
#include "model/ModelChangePoint.h"
#include "panels/MainMenu.h"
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
#include "scene/RenderTexture.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

using namespace eng;
using home_test::effectIdOf;

namespace {

std::string textureOf(Sprite* s) {
    return s ? std::filesystem::path(s->textureFile()).filename().string() : std::string("<none>");
}

using gt::channelDiff;
using gt::pixelOf;
using gt::savedInt;

// Counts the flowers in the saved look, not those on the model. The flower tests check both
// counts, because a change to the live list counts as kept only once it is also written to the
// save.
size_t savedHeadWear() { return gt::savedCount(MCP_HEAD_WEAR); }

// The crown behind her head: hair in every style (model space).
const Vec2 kCrown(480, 800);

// Holds the hairdo under test and the shortcuts the tests share. The helpers reach the model
// through layer_, so a test has to call stage() or bind a layer itself before it uses model(),
// penOffset() or stroke().
class HairTest : public gt::ActivityTest {
protected:
    // The hairdo for `princess`, made by the factory, initialised as the
    // curtain does and shown as the running screen, its strip's opening glide over.
    HairLayer* stage(int princess = 1, int width = 768, int height = 1152, Language language = Language::English) {
        Stage s;
        s.princess = princess;
        s.width = width;
        s.height = height;
        s.language = language;
        // The 2 selects the hairdo; the hub test opens the same activity through entry 2.
        layer_ = stageActivity<HairLayer>(2, s);
        return layer_;
    }

    // Ends the activity as leaving it does: the layer goes and the look is written.
    void leave() {
        // Cleared before the activity ends, so that no helper can follow a pointer to a layer that
        // has gone.
        layer_ = nullptr;
        leaveActivity();
    }

    // HairModel::create() takes no princess, so her index has to be set again after the restart
    // and before a model is made.
    void restartApp(int princess) {
        ActivityTest::restartApp();
        DataCenterHander::setEnterModelIdx(princess);
    }

    // Asks the layer each time and does no null check: stage() must have succeeded first, which is
    // why the tests assert on its result.
    HairModel* model() { return layer_->model(); }

    // Where the pen's colour lands relative to the finger.
    Vec2 penOffset() { return gt::penOffset(model(), layer_, 1); }

    // A stroke through the strip in brush mode whose colour runs from `from` to
    // `to` (world), in moves of 6 units.
    void stroke(Vec2 from, Vec2 to) { brushStroke(from, to, penOffset(), 6); }

    // Lets a second pass so the next step can be credited.
    void nextCredit() { h().advanceSeconds(1.1); }

    // A plain pointer that keeps nothing alive. Tests that move on to another screen set it back
    // to null at their end.
    HairLayer* layer_ = nullptr;
};

// --- building ---------------------------------------------------------------------------------

TEST_F(HairTest, BuildsBackgroundModelAndPanels) {
    HairLayer* l = stage();
    ASSERT_NE(l, nullptr);
    // Four steps complete the hairdo although more can be credited: the tests below credit 0, 1, 4
    // and 5 for tools and 101 and 102 for colouring. A player can therefore finish without using
    // every tool.
    EXPECT_FLOAT_EQ(l->total(), 4);
    ASSERT_NE(l->background(), nullptr);
    EXPECT_EQ(textureOf(l->background()), "hair_bg.jpg");
    EXPECT_EQ(l->background()->zOrder(), 0);
    // Compared in world coordinates, so the check holds whatever position the parent has.
    EXPECT_EQ(worldOf(l->background()), centre());
    EXPECT_EQ(l->photoSubject(), l->background());
    ASSERT_NE(l->model(), nullptr);
    EXPECT_EQ(l->model()->parent(), l);
    EXPECT_EQ(l->model()->zOrder(), 1);
    EXPECT_FALSE(l->model()->isFullModel()) << "the half model, close up";
    ASSERT_NE(l->model()->getHairCanvas(), nullptr) << "paintable hair";
    ASSERT_NE(l->toolsPanel(), nullptr);
    EXPECT_EQ(l->toolsPanel()->zOrder(), 10);
    EXPECT_EQ(l->toolsPanel()->getCurrentTPSFileName(), "HairTPS.plist");
    // Tools are numbered 0 to 6 here. The tests below use 0 for back hair, 1 for front hair, 2 for
    // the brush, 3 for the spray, 4 for hats, 5 for flowers and 6 for going on.
    EXPECT_EQ(l->toolsPanel()->getToolCount(), 7);
    ASSERT_NE(l->trimPanel(), nullptr);
    EXPECT_EQ(l->trimPanel()->zOrder(), 20);
    // The cast makes both sides the same pointer type. With several base classes, the delegate
    // part of the layer can have a different address from the layer itself, and the cast adjusts
    // for that.
    EXPECT_EQ(l->trimPanel()->getDelegate(), static_cast<TrimPanelDelegate*>(l));
    // No pen is active until a brush or spray variant is picked, yet a colour is already set: red.
    EXPECT_EQ(l->model()->getPenType(), HairPenType_None);
    EXPECT_EQ(l->model()->getPenColour(), Color3B(255, 0, 0));
    EXPECT_TRUE(played("Hairdo:001")) << "1.0 s after the start";
}

// Shows the layer with showAlone() instead of stage(), because stage() runs the clock past the
// opening and the voice would already have played. The two checks fall at 0.9 s and 1.1 s, on
// either side of the one-second mark.
TEST_F(HairTest, WelcomeVoiceComesOneSecondLater) {
    open();
    ASSERT_NE(gt::showAlone<HairLayer>(h(), 2, 1), nullptr);
    h().advanceSeconds(0.9);
    EXPECT_FALSE(played("Hairdo:001"));
    h().advanceSeconds(0.2);
    EXPECT_TRUE(played("Hairdo:001"));
}

// --- hair styles and hats ----------------------------------------------------------------------

TEST_F(HairTest, StylesAndHatsChangeSaveAndCredit) {
    struct Case {
        int tool, variant;
        ModelChangePoint point;
        std::string picture;  // of the changed layer
        bool step;            // credits the tool's step
        // Only zero or nonzero matters: a nonzero entry is checked as a score above 0, not as that
        // exact number.
        int score;
    };
    // The order matters. Each variant 0 comes after a nonzero choice of the same tool, so the step
    // is already credited when the loop expects to find it. With the two rows swapped, the count
    // of 1 would fail on the variant 0 row.
    const Case cases[] = {
        {0, 2, MCP_HAIR_BACK, "hr_bak_gg_2.png", true, 101},
        {0, 0, MCP_HAIR_BACK, "hr_model_bak_gg_1.png", false, 0},  // her own back hair again
        {1, 3, MCP_HAIR_FRONT, "hr_front_gg_3.png", true, 101},
        {1, 0, MCP_HAIR_FRONT, "hr_model_front_gg_1.png", false, 0},
        {4, 2, MCP_HAT, "", true, 101},
        {4, 0, MCP_HAT, "", false, 0},  // no hat
    };
    HairLayer* l = stage(1);
    ASSERT_NE(l, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tool) + ":" + std::to_string(c.variant));
        // Taken before the tap, so each row is judged by what it adds. For tool 0 the count goes
        // from 0 to 1 with variant 2, then stays at 1 with variant 0.
        const size_t steps = l->doneSteps().size();
        nextCredit();
        tapVariant(c.tool, c.variant);
        EXPECT_EQ(savedInt(c.point), c.variant);
        if (c.tool == 4) {
            EXPECT_EQ(model()->getHatIdx(), c.variant);
            Sprite* hat = model()->getHatSprite();
            // Variant 0 may leave either no hat sprite or one without a parent; both count as no
            // hat. Any other variant needs a sprite that is attached.
            EXPECT_EQ(hat != nullptr && hat->parent() != nullptr, c.variant > 0);
        } else {
            EXPECT_EQ(textureOf(c.tool == 0 ? model()->getHairBackLine() : model()->getHairFrontLine()), c.picture);
        }
        EXPECT_EQ(l->doneSteps().count(c.tool), 1u) << "credited by the first, nonzero choice";
        EXPECT_EQ(l->doneSteps().size(), steps + (c.step ? 1u : 0u));
        // The score follows the latest choice and isn't a running sum: variant 2 of the back hair
        // puts it above 0, and variant 0 straight after brings it back to 0.
        ASSERT_EQ(l->toolScores().count(c.tool), 1u);
        if (c.score == 0) {
            EXPECT_EQ(l->toolScores().at(c.tool), 0) << "variant 0 scores nothing";
        } else {
            EXPECT_GT(l->toolScores().at(c.tool), 0);
        }
    }
    // Going back to variant 0 cleared the scores but took no step away, so the progress is still 3
    // after all six rows.
    EXPECT_FLOAT_EQ(l->progress(), 3) << "back, front and hat: three of the four steps";
    EXPECT_FALSE(l->isSuccessOver());
}

// Unlike a flower, a hat has no spot of its own to be dropped on: the drop only chooses it, and it
// is saved and credited as a tap would be.
TEST_F(HairTest, AHatDroppedAnywhereIsPutOn) {
    HairLayer* l = stage(1);
    ASSERT_NE(l, nullptr);
    dropVariant(4, 3, Vec2(100, 500));  // far from her head
    EXPECT_EQ(model()->getHatIdx(), 3);
    EXPECT_EQ(savedInt(MCP_HAT), 3);
    EXPECT_EQ(l->doneSteps().count(4), 1u);
    EXPECT_GT(l->toolScores().at(4), 0);
    EXPECT_EQ(panel()->getPropDetailPanle()->getDragIcon(), nullptr) << "the dragged icon is gone";
}

// --- colour --------------------------------------------------------------------------------------

TEST_F(HairTest, BrushAndSprayColourTheHairAndTheEraserBringsHerColourBack) {
    struct Case {
        int tool, variant;
        bool eraser;
        // The key credited for colouring, which differs from the tool's index: the brush (2)
        // credits 101 and the spray (3) credits 102. A value of -1 marks an eraser row, which
        // credits nothing.
        int step;
        const char* sound;
    };
    // Each eraser row follows a colour row of the same tool, so there is paint to remove and a
    // score above 0 that the erasing has to bring back to 0. The spray's eraser wipes and doesn't
    // hiss.
    const Case cases[] = {
        {2, 3, false, 101, "Common:wipe"},
        {2, 0, true, -1, "Common:wipe"},
        {3, 2, false, 102, "Common:spray"},
        {3, 0, true, -1, "Common:wipe"},
    };
    HairLayer* l = stage(1);
    ASSERT_NE(l, nullptr);
    // Matches the colour listed for princess 1 in the eraser test further down.
    const Color3B pink(255, 29, 136);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tool) + ":" + std::to_string(c.variant));
        nextCredit();
        tapVariant(c.tool, c.variant);
        ASSERT_TRUE(panel()->isBrushMode());
        EXPECT_EQ(l->pickedIndex(), c.variant);
        EXPECT_EQ(l->currentTool(), panel()->toolAt(c.tool));
        EXPECT_EQ(model()->getPenType(), c.tool == 2 ? HairPenType_Brush : HairPenType_Spray);
        EXPECT_EQ(model()->isPenEraser(), c.eraser);
        ColorSprite* brush = model()->getBrushSprite();
        ASSERT_NE(brush, nullptr);
        EXPECT_EQ(textureOf(brush), c.tool == 2 ? "comm_brush.png" : "comm_brushFb.png");
        EXPECT_FLOAT_EQ(brush->scale(), c.tool == 2 ? 1.f : 3.f);
        // Read before the stroke and used afterwards as the colour expected on the crown, so the
        // test needs no table of the palette.
        const Color3B colour = brush->getCurrentDesignatingColor();
        if (c.eraser) {
            EXPECT_EQ(brush->getCurrentDesignatingColor(), pink) << "her own colour";
        }

        // Forgets the earlier sounds, so that the check after the stroke can only be met by a
        // sound from this stroke.
        KVAudio::sound.reset();
        const Vec2 crown = model()->toWorld(kCrown);
        const size_t steps = l->doneSteps().size();
        // The stroke: the detail panel hides meanwhile.
        const Vec2 offset = penOffset();
        // The offset is taken off the finger's position so that the colour, not the finger,
        // crosses the crown. It starts 80 to the left, and 27 moves of 6 make 162, so it ends 82
        // to the right, where the finger lifts.
        h().touchDown(crown - Vec2(80, 0) - offset);
        h().step();
        EXPECT_FALSE(panel()->getPropDetailPanle()->isShown());
        EXPECT_NE(model()->getPaintPen(), nullptr);
        EXPECT_EQ(model()->getPaintPen()->parent(), l);
        // Higher than the tools strip at 10 and the sticker panel at 20.
        EXPECT_EQ(model()->getPaintPen()->zOrder(), 58);
        for (int k = 1; k <= 27; ++k) {
            h().touchMove(crown - Vec2(80, 0) + Vec2(6.f * float(k), 0) - offset);
            h().step();
        }
        h().touchUp(crown + Vec2(82, 0) - offset);
        h().step();
        EXPECT_EQ(model()->getPaintPen(), nullptr) << "the pen goes with the finger";
        EXPECT_TRUE(panel()->getPropDetailPanle()->isShown());
        EXPECT_TRUE(played(c.sound));
        const Color4B hair = pixelOf(model()->getHairBackOutput(), kCrown);
        // Checks first that the pixel is hair at all; an almost transparent one would make the
        // colour comparison meaningless.
        EXPECT_GT(hair.a, 200);
        EXPECT_LE(channelDiff(hair, colour), 12) << "the crown takes the pen's colour";
        if (c.step > 0) {
            EXPECT_EQ(l->doneSteps().count(c.step), 1u);
            EXPECT_EQ(l->doneSteps().size(), steps + 1);
            EXPECT_GT(l->toolScores().at(c.tool), 0);
        } else {
            EXPECT_EQ(l->doneSteps().size(), steps) << "erasing credits no step";
            EXPECT_EQ(l->toolScores().at(c.tool), 0) << "nor score";
        }
    }
}

// Calls the model directly, since the stroke lies far outside the screen. It covers the rule that
// picking a colour isn't enough: without paint on the hair there is neither a step nor a score
// entry.
TEST_F(HairTest, AStrokeOffTheScreenPaintsNothingAndCreditsNothing) {
    HairLayer* l = stage(1);
    ASSERT_NE(l, nullptr);
    tapVariant(2, 4);
    // Reads the canvas into an image before the stroke, to be compared with a second reading after
    // it.
    Retained<Image> before = model()->getHairCanvas()->readImage(true);
    model()->paintStart(l, 58, Vec2(-2000, -2000));
    model()->painting(Vec2(-2000, -2000), Vec2(-1900, -2000));
    model()->painting(Vec2(-1900, -2000), Vec2(-1900, -1800));
    // The result tells what was painted: 0 for nothing, while the other tests get 1 from a brush
    // stroke and 2 from a spray stroke.
    EXPECT_EQ(model()->paintEnd(), 0);
    // Called by hand because no touch went through the strip. The layer must find that nothing was
    // painted and credit nothing.
    l->brushEnd(Vec2(), Vec2());
    EXPECT_EQ(model()->strokeCount(), 0);
    EXPECT_EQ(l->doneSteps().count(101), 0u);
    EXPECT_EQ(l->toolScores().count(2), 0u);
    Retained<Image> after = model()->getHairCanvas()->readImage(true);
    ASSERT_EQ(before->width(), after->width());
    bool same = true;
    // Samples every seventh pixel in both directions, about one in 49, and stops at the first
    // difference. The widths were asserted equal before the pixels are compared.
    for (int y = 0; y < after->height() && same; y += 7)
        for (int x = 0; x < after->width() && same; x += 7) same = before->pixel(x, y) == after->pixel(x, y);
    EXPECT_TRUE(same);
}

TEST_F(HairTest, MulticolourSprayChangesColourFromStampToStampAndHissesOnce) {
    HairLayer* l = stage(1);
    ASSERT_NE(l, nullptr);
    for (int mode = 1; mode <= 4; ++mode) {
        SCOPED_TRACE(mode);
        const uint8_t n = uint8_t(mode);
        // The greys (1,1,1) to (4,4,4) aren't painted as colours: given to the spray, each one
        // selects the multicolour mode of the same number.
        model()->setPenType(HairPenType_Spray, false, Color3B(n, n, n));
        ColorSprite* brush = model()->getBrushSprite();
        ASSERT_NE(brush, nullptr);
        EXPECT_EQ(brush->multicolorMode(), mode);
        KVAudio::sound.reset();
        const Vec2 crown = model()->toWorld(kCrown);
        model()->paintStart(l, 58, crown);
        // Remembers which playing of the sound this is. If the same id is found after all the
        // stamps, the hiss was started once and not once per stamp.
        const int hiss = effectIdOf("Common:spray");
        EXPECT_NE(hiss, -1) << "the spray hisses";
        // Back and forth over the crown; the gentler sequences move on every
        // 80 stamps, the first one at every stamp.
        std::set<std::string> colours;
        Vec2 at = crown;
        // Stops as soon as two different colours have been seen. The limit of 240 passes keeps a
        // sequence that never changes from looping forever; it then fails on the count below.
        for (int k = 1; k <= 240 && colours.size() < 2; ++k) {
            const Vec2 next = crown + Vec2((k % 2 ? 1.f : -1.f) * 100.f, 0);
            // Odd passes go to 100 right of the crown and even ones to 100 left, so after the
            // first pass each one is 200 long and leaves many stamps.
            model()->painting(at, next);
            at = next;
            const Color3B c = brush->getCurrentDesignatingColor();
            colours.insert(std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b));
            EXPECT_FALSE(c == Color3B(n, n, n)) << "never the reserved colour itself";
        }
        EXPECT_GT(colours.size(), 1u) << "the stamps change colour";
        EXPECT_EQ(effectIdOf("Common:spray"), hiss) << "not restarted while it plays";
        EXPECT_EQ(model()->paintEnd(), 2);
        EXPECT_FALSE(KVAudio::sound.isPlaying("Common:spray")) << "the end of a stroke stops every sound";
    }
    // A plain colour is one colour for every stamp.
    model()->setPenType(HairPenType_Spray, false, Color3B(10, 200, 30));
    EXPECT_EQ(model()->getBrushSprite()->multicolorMode(), 0);
    const Vec2 crown = model()->toWorld(kCrown);
    model()->paintStart(l, 58, crown);
    model()->painting(crown, crown + Vec2(40, 0));
    EXPECT_EQ(model()->getBrushSprite()->getCurrentDesignatingColor(), Color3B(10, 200, 30));
    model()->paintEnd();
    // The brush pen never runs a sequence, even with a reserved colour.
    model()->setPenType(HairPenType_Brush, false, Color3B(1, 1, 1));
    // The same (1,1,1) gave mode 1 with the spray, so the pen type decides as well as the colour.
    EXPECT_EQ(model()->getBrushSprite()->multicolorMode(), 0);
    // An unknown type doesn't keep the previous pen: the type falls back to none, the brush sprite
    // goes, and a line is logged.
    model()->setPenType(7, false, Color3B(1, 2, 3));
    EXPECT_EQ(model()->getPenType(), HairPenType_None);
    EXPECT_EQ(model()->getBrushSprite(), nullptr);
    EXPECT_TRUE(h().log()->contains("no hair pen of type 7"));
}

TEST_F(HairTest, ErasersPaintEachPrincessesOwnHairColour) {
    const struct {
        int princess;
        Color3B colour;
    } cases[] = {{0, {166, 58, 0}}, {1, {255, 29, 136}}, {2, {103, 43, 226}}, {3, {231, 138, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.princess);
        // Starts over for each princess, so no paint or saved choice of the previous one reaches
        // the next. The old layer pointer isn't used again, as stage() replaces it straight away.
        harness_.reset();
        HairLayer* l = stage(c.princess);
        ASSERT_NE(l, nullptr);
        // Her hair as drawn before any paint, kept as the reference for the erased result.
        const Color4B own = pixelOf(model()->getHairBackOutput(), kCrown);
        model()->setPenType(HairPenType_Brush, false, Color3B(20, 230, 20));
        const Vec2 crown = model()->toWorld(kCrown);
        // The brush paints at its tip, the eraser under the finger.
        const Vec2 offset = penOffset();
        model()->paintStart(l, 58, crown - Vec2(40, 0) - offset);
        model()->painting(crown - Vec2(40, 0) - offset, crown + Vec2(40, 0) - offset);
        EXPECT_EQ(model()->paintEnd(), 1);
        const Color4B green = pixelOf(model()->getHairBackOutput(), kCrown);
        // In all four eraser colours red is higher than green, for example 103 against 43, so a
        // crown that took no paint is not expected to pass this check.
        EXPECT_GT(green.g, green.r + 40);
        // The green is passed again but has no effect: with the eraser on, the brush reports the
        // princess's own colour.
        model()->setPenType(HairPenType_Brush, true, Color3B(20, 230, 20));
        EXPECT_EQ(model()->getBrushSprite()->getCurrentDesignatingColor(), c.colour);
        // No offset is taken off here, unlike in the green stroke. Using the brush's offset would
        // erase beside the painted crown.
        model()->paintStart(l, 58, crown - Vec2(40, 0));
        model()->painting(crown - Vec2(40, 0), crown + Vec2(40, 0));
        EXPECT_EQ(model()->paintEnd(), 1);
        const Color4B erased = pixelOf(model()->getHairBackOutput(), kCrown);
        EXPECT_LE(std::max({std::abs(erased.r - own.r), std::abs(erased.g - own.g), std::abs(erased.b - own.b)}), 4)
            << "her own colour again";
    }
}

// --- flowers ---------------------------------------------------------------------------------------

TEST_F(HairTest, FlowersArePinnedByTapOrWhereDroppedOnTheHairOnly) {
    HairLayer* l = stage(1);
    ASSERT_NE(l, nullptr);
    // A tap: a random spot on the crown.
    tapVariant(5, 1);
    // This one list is used for the rest of the test, which relies on the model changing it in
    // place when flowers are added.
    Array* list = model()->getHeadWearList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 1u);
    auto* first = list->atAs<TrimSprite>(0);
    EXPECT_EQ(first->getIndex(), 1);
    // The spot of a tapped flower is random, so the test can only ask that it lies on the hair,
    // not where.
    EXPECT_TRUE(model()->isInHairBySprite(first));
    EXPECT_EQ(savedHeadWear(), 1u);
    EXPECT_EQ(l->doneSteps().count(5), 1u);
    EXPECT_GT(l->toolScores().at(5), 0);

    // Dropped on the hair: exactly there.
    nextCredit();
    // The spot is (420, 820) in model space. It is turned into world coordinates for the finger,
    // and the flower is then checked in model space, so the conversion is tested both ways.
    const Vec2 onHair = model()->toWorld(kCrown + Vec2(-60, 20));
    dropVariant(5, 2, onHair);
    ASSERT_EQ(list->count(), 2u);
    auto* dropped = list->atAs<TrimSprite>(1);
    EXPECT_EQ(dropped->getIndex(), 2);
    EXPECT_NEAR(dropped->position().x, (kCrown + Vec2(-60, 20)).x, 0.01f);
    EXPECT_NEAR(dropped->position().y, (kCrown + Vec2(-60, 20)).y, 0.01f);
    EXPECT_EQ(savedHeadWear(), 2u);
    EXPECT_TRUE(panel()->getPropDetailPanle()->isShown()) << "the variants come back after the drop";

    // Dropped off the hair: nothing added, nothing credited.
    nextCredit();
    // A copy, not a reference, so it still holds the old scores when compared after the failed
    // drop.
    const auto scores = l->toolScores();
    const size_t steps = l->doneSteps().size();
    dropVariant(5, 3, Vec2(60, 300));
    EXPECT_EQ(list->count(), 2u);
    EXPECT_EQ(savedHeadWear(), 2u);
    EXPECT_EQ(l->doneSteps().size(), steps);
    EXPECT_EQ(l->toolScores(), scores);
    EXPECT_TRUE(panel()->getPropDetailPanle()->isShown());
}

TEST_F(HairTest, ADraggedVariantIsOpaqueOnlyOverWhereItCanBeDropped) {
    HairLayer* l = stage(1);
    ASSERT_NE(l, nullptr);
    // The icon is made by hand and passed straight to the drag handler, so each position is tested
    // without a real drag.
    auto* icon = PromDetailIcon::create("icn_hr_flower_1.png");
    ASSERT_NE(icon, nullptr);
    l->addChild(icon, 500);
    struct Case {
        int tool;
        Vec2 at;  // world
        uint8_t opacity;
    };
    const Vec2 crown = model()->toWorld(kCrown);
    const Rect box = model()->bounds();
    // The second and third rows use the same point, 10 units inside a corner of her box. A flower
    // needs hair beneath it and fades to 125 there, while a hat only needs to be over her and
    // stays at 255. The last row is 20 above her box, where even a hat fades.
    const Case cases[] = {
        {5, crown, 255},
        {5, Vec2(box.minX() + 10, box.minY() + 10), 125},  // on her, not on the hair
        {4, Vec2(box.minX() + 10, box.minY() + 10), 255},  // on her: a hat may go
        {4, Vec2(box.midX(), box.maxY() + 20), 125},
    };
    for (const Case& c : cases) {
        icon->setPosition(c.at);
        l->detailDragMoved(panel()->toolAt(c.tool), icon, c.at, c.at);
        EXPECT_EQ(icon->opacity(), c.opacity) << c.tool << " at " << c.at.x << "," << c.at.y;
    }
}

TEST_F(HairTest, TheSixteenthFlowerPushesOutTheOldest) {
    HairLayer* l = stage(1);
    ASSERT_NE(l, nullptr);
    ToolSprite* flowers = panel()->toolAt(5);
    // These pointers are only compared, never followed, since the flower pushed out may no longer
    // exist at the end.
    std::vector<TrimSprite*> added;
    for (int k = 0; k < 16; ++k) {
        auto* icon = PromDetailIcon::create("icn_hr_flower_0.png");
        // Keeps the variants in 0 to 11: the sixteen clicks use 0 to 11 and then 0 to 3 again.
        icon->setPromIdx(k % 12);
        l->detailClick(flowers, icon);
        Array* list = model()->getHeadWearList();
        ASSERT_NE(list, nullptr);
        // New flowers go to the end of the list, so the last entry is the one just added, also at
        // the sixteenth click when the first entry has been dropped.
        added.push_back(list->atAs<TrimSprite>(list->count() - 1));
    }
    Array* list = model()->getHeadWearList();
    EXPECT_EQ(list->count(), 15u);
    EXPECT_EQ(list->atAs<TrimSprite>(0), added[1]) << "the first one went";
    EXPECT_EQ(savedHeadWear(), 15u);
}

TEST_F(HairTest, AFrontStyleThatLeavesAFlowerOffTheHairLetsItFall) {
    HairLayer* l = stage(1);
    ASSERT_NE(l, nullptr);
    // A spot covered by the current front hair only, and a front style that leaves it bare.
    Vec2 spot;
    int bareStyle = -1;
    HairModel* m = model();
    // The sample points come from the front hair's box, starting 10 inside it and 24 apart.
    const Rect line = m->getHairFrontLine()->bounds();
    for (int style = 1; style <= 8 && bareStyle < 0; ++style) {
        std::vector<Vec2> covered;
        for (float y = line.minY() + 10; y < line.maxY(); y += 24)
            for (float x = line.minX() + 10; x < line.maxX(); x += 24)
                if (m->isInHairByPoint(Vec2(x, y))) covered.push_back(Vec2(x, y));
        // The covered points were collected with style 0, so a point that now fails is bare
        // because of the new style alone.
        m->changeHairFront(style);
        for (Vec2 p : covered)
            if (!m->isInHairByPoint(p)) {
                spot = p;
                bareStyle = style;
                break;
            }
        // Runs after a match too, since the break only leaves the inner loop. The flower below
        // must be pinned while style 0 still covers the spot, and each further round must also
        // start from style 0.
        m->changeHairFront(0);
    }
    ASSERT_GE(bareStyle, 1) << "some front style uncovers a spot";
    h().advanceSeconds(1);
    ASSERT_TRUE(m->addHeadWear(4, true, spot));
    EXPECT_EQ(savedHeadWear(), 1u);
    TrimSprite* flower = m->getHeadWearList()->atAs<TrimSprite>(0);
    // Keeps the flower alive after the model lets go of it; without this, reading its parent at
    // the end could touch freed memory.
    Retained<TrimSprite> keep(flower);
    nextCredit();
    auto* icon = PromDetailIcon::create("hr_front_1.png");
    // The variant comes from this index, not from the icon's picture, which is the same whatever
    // style was found.
    icon->setPromIdx(bareStyle);
    l->detailClick(panel()->toolAt(1), icon);
    EXPECT_EQ(m->getHairFrontIdx(), bareStyle);
    // The flower leaves the list and the save at once, while its sprite stays a little longer to
    // fade. Code that counts flowers must use the list, not the sprites on screen.
    EXPECT_EQ(m->getHeadWearList()->count(), 0u);
    EXPECT_EQ(savedHeadWear(), 0u) << "the saved list shrinks";
    h().advanceSeconds(0.6);
    EXPECT_EQ(flower->parent(), nullptr) << "faded out and gone";
}

TEST_F(HairTest, TheStickerPanelWorksOnThirdPageOnly) {
    HairLayer* l = stage(1);
    ASSERT_NE(l, nullptr);
    TrimSprite* flower = model()->addHeadWear(7, true, kCrown);
    ASSERT_NE(flower, nullptr);
    h().advanceSeconds(3.5);  // the first flower's hint goes
    const Vec2 at = model()->toWorld(kCrown);
    // On these pages the layer asks for touches to be neglected, so a tap right on the flower has
    // no effect.
    for (int page : {1, 2}) {
        turnTo(page);
        EXPECT_TRUE(l->isNeglect()) << page;
        h().tap(at);
        h().step();
        EXPECT_EQ(l->trimPanel()->getTrimBanner(), nullptr) << "no banner on page " << page;
    }
    turnTo(3);
    EXPECT_FALSE(l->isNeglect());
    EXPECT_EQ(l->getTrimSpriteByTouchPos(at), flower);
    // A point without a flower gives null, not the nearest flower.
    EXPECT_EQ(l->getTrimSpriteByTouchPos(Vec2(5, 5)), nullptr);
    Sprite* icon = l->getIcon(flower);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(textureOf(icon), "icn_hr_flower_7.png");

    tapVariant(5, 0);  // the variants are open on page 3
    ASSERT_EQ(model()->getHeadWearList()->count(), 2u);
    h().advanceSeconds(1);
    h().tap(at);
    h().step();
    h().advanceSeconds(0.5);
    ASSERT_NE(l->trimPanel()->getTrimBanner(), nullptr) << "a touched flower brings the banner";
    EXPECT_FALSE(panel()->getPropDetailPanle()->isShown()) << "the variants make way for the banner";
    // The second flower went to a random spot and may lie over the first, so the test doesn't
    // assume which of the two was touched.
    TrimSprite* touched = l->trimPanel()->getBannerSprite();
    ASSERT_NE(touched, nullptr);
    // Read after the banner opened and before the deletion, so the check sees only what the trash
    // button does.
    const size_t before = savedHeadWear();
    l->trimPanel()->callBackByTrash();
    h().advanceSeconds(0.6);
    EXPECT_EQ(model()->getHeadWearList()->count(), 1u);
    EXPECT_EQ(savedHeadWear(), before - 1) << "deleting saves the rest";

    // Dragged by the panel off the hair, a flower is deleted on release.
    TrimSprite* rest = model()->getHeadWearList()->atAs<TrimSprite>(0);
    const Vec2 from = model()->toWorld(rest->position());
    h().advanceSeconds(1);
    gesture(from, {Vec2(0, 40), Vec2(0, 200), Vec2(0, 420)});
    h().advanceSeconds(0.6);
    EXPECT_EQ(model()->getHeadWearList()->count(), 0u);
    EXPECT_EQ(savedHeadWear(), 0u);
}

// --- the saved look ----------------------------------------------------------------------------------

TEST_F(HairTest, TheLookIsSavedAndComesBackAfterARestart) {
    HairLayer* l = stage(2);
    ASSERT_NE(l, nullptr);
    tapVariant(0, 5);
    nextCredit();
    tapVariant(1, 2);
    nextCredit();
    tapVariant(4, 1);
    nextCredit();
    tapVariant(5, 6);
    // The tap chose a random spot, so it is noted here to be compared after the restart.
    const Vec2 flowerAt = model()->getHeadWearList()->atAs<TrimSprite>(0)->position();
    nextCredit();
    tapVariant(2, 5);
    // The brush itself isn't expected back after the restart; its colour is kept here to recognise
    // the paint.
    const Color3B green = model()->getBrushSprite()->getCurrentDesignatingColor();
    const Vec2 crown = model()->toWorld(kCrown);
    stroke(crown - Vec2(70, 0), crown + Vec2(70, 0));
    const Color4B painted = pixelOf(model()->getHairBackOutput(), kCrown);
    EXPECT_LE(channelDiff(painted, green), 12);
    EXPECT_FALSE(gt::exists(writable("hairBrush2.png"))) << "written when the hairdo ends";
    leave();
    EXPECT_TRUE(gt::exists(writable("hairBrush2.png")));
    // The saved look holds only the picture's file name, which contains the princess's index; the
    // painted hair itself is in that file. Both have to be there for the colour to come back.
    auto* name = as<Value>(DataCenterHander::getModelChange(MCP_HAIR_BRUSH));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->asString(), "hairBrush2.png");

    restartApp(2);
    // A model made on its own, without the activity, has to restore the whole look from the save.
    HairModel* again = HairModel::create();
    ASSERT_NE(again, nullptr);
    Retained<HairModel> keep(again);
    Scene* scene = Scene::create();
    scene->addChild(again);
    h().showScene(scene);
    // Draws a frame, so that the hair has been rendered before its pixels are read.
    h().step();
    EXPECT_EQ(again->getHairBakIdx(), 5);
    EXPECT_EQ(again->getHairFrontIdx(), 2);
    EXPECT_EQ(again->getHatIdx(), 1);
    ASSERT_NE(again->getHeadWearList(), nullptr);
    ASSERT_EQ(again->getHeadWearList()->count(), 1u);
    EXPECT_EQ(again->getHeadWearList()->atAs<TrimSprite>(0)->getIndex(), 6);
    // Allows half a unit, more than the 0.01 allowed for a flower just dropped, as this position
    // has been through the save.
    EXPECT_NEAR(again->getHeadWearList()->atAs<TrimSprite>(0)->position().x, flowerAt.x, 0.5f);
    EXPECT_LE(channelDiff(pixelOf(again->getHairBackOutput(), kCrown), green), 12) << "the colour came back";
}

// The file and its name are written even when no stroke was made, so code that reads the look can
// find a canvas after any finished visit.
TEST_F(HairTest, AVisitWithoutPaintStillWritesTheCanvasOnce) {
    stage(3);
    leave();
    EXPECT_TRUE(gt::exists(writable("hairBrush3.png")));
    auto* name = as<Value>(DataCenterHander::getModelChange(MCP_HAIR_BRUSH));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->asString(), "hairBrush3.png");
}

// --- the way in and out ----------------------------------------------------------------------------------

TEST_F(HairTest, FromTheHubThroughTheToolsToTheNextActivity) {
    open();
    // Set before the hub is shown, so that the hairdo opened from it is for princess 1; the canvas
    // file checked at the end carries this number.
    DataCenterHander::setEnterModelIdx(1);
    StartLayer* hub = showHub(roomShowingFirst());
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(hub->entry(2), nullptr);
    tapEntry(hub, 2);
    auto* loading = h().find<LoadingLayer>();
    ASSERT_NE(loading, nullptr);
    // The next activity already exists while the loading screen is up, held by it as the layer to
    // show.
    EXPECT_NE(dynamic_cast<HairLayer*>(loading->nextLayer()), nullptr);
    h().advanceSeconds(2.5);
    // The hub made this layer, not stage(), so it has to be bound here before the tap helpers and
    // model() can use it.
    layer_ = bind(h().find<HairLayer>());
    ASSERT_NE(layer_, nullptr);
    EXPECT_EQ(h().find<StartLayer>(), nullptr);
    h().advanceSeconds(1.2);

    // A style, a colour stroke, a hat and a flower: the hairdo is complete.
    tapVariant(0, 1);
    nextCredit();
    tapVariant(2, 2);
    const Vec2 crown = model()->toWorld(kCrown);
    stroke(crown - Vec2(60, 0), crown + Vec2(60, 0));
    nextCredit();
    tapVariant(4, 4);
    nextCredit();
    tapVariant(5, 3);
    // The four steps are 0, 101, 4 and 5. No front style or spray was used, which shows that they
    // aren't needed.
    EXPECT_FLOAT_EQ(layer_->progress(), 4);
    h().advanceSeconds(4);  // the last heart lands in the gauge
    EXPECT_TRUE(layer_->isSuccessOver()) << "complete at four steps";

    // The last tool leads on to the makeup.
    h().advanceSeconds(3);
    // Null when no variants are open. When they are, they are closed first by tapping their tool
    // again, before the last tool is tapped.
    PropDetailPanle* open = panel()->getPropDetailPanle();
    if (open) {
        h().tap(worldOfTool(5));  // closes the flowers' variants
        h().advanceSeconds(0.6);
    }
    h().tap(worldOfTool(6));
    h().step();
    // Looked up again, because the earlier pointer belongs to the loading screen that brought the
    // hairdo in.
    loading = h().find<LoadingLayer>();
    ASSERT_NE(loading, nullptr);
    auto* next = dynamic_cast<MiniGameBase*>(loading->nextLayer());
    ASSERT_NE(next, nullptr);
    // Checked by activity number through the shared base class, so the test doesn't depend on the
    // makeup's own class.
    EXPECT_EQ(next->getMiniGameIdx(), 3);
    h().advanceSeconds(2.5);
    EXPECT_TRUE(gt::exists(writable("hairBrush1.png"))) << "the hairdo wrote its canvas as it went";
    // The hairdo has been replaced by now, so the pointer must not be used again.
    layer_ = nullptr;
}

// Leaves before anything is done: going home needs no finished step, and it passes through the
// loading screen just like going on does.
TEST_F(HairTest, HomeLeadsBackToTheHub) {
    HairLayer* l = stage(1);
    ASSERT_NE(l, nullptr);
    l->callBackForHome();
    h().step();
    auto* loading = h().find<LoadingLayer>();
    ASSERT_NE(loading, nullptr);
    EXPECT_NE(dynamic_cast<StartLayer*>(loading->nextLayer()), nullptr);
    h().advanceSeconds(2.5);
    EXPECT_NE(h().find<StartLayer>(), nullptr);
    EXPECT_EQ(h().find<HairLayer>(), nullptr);
    layer_ = nullptr;
}

// --- pictures ------------------------------------------------------------------------------------------

TEST_F(HairTest, PicturesOfTheMainStages) {
    // Without this variable the pictures are still taken and their width checked, but none are
    // saved.
    const char* dir = std::getenv("HAIR_SHOTS_DIR");
    if (dir) std::filesystem::create_directories(dir);
    const struct {
        const char* name;
        int width, height;
    } frames[] = {{"768x1152", 768, 1152}, {"540x1170", 540, 1170}};
    for (Language language : {Language::English, Language::Chinese}) {
        for (const auto& f : frames) {
            const std::string tag = std::string(f.name) + (language == Language::Chinese ? "_zh" : "_en");
            SCOPED_TRACE(tag);
            harness_.reset();
            // This state belongs to the class and not to one panel, so it would otherwise carry
            // over from one frame to the next.
            PropDetailPanle::resetProcessState();
            // Every frame starts from her fresh look.
            DataCenterHander::setEnterModelIdx(1);
            // Deletes the look of the princess entered last, so her index has to be set on the
            // line before.
            DataCenterHander::deleteCurrentEnterModelInfo();
            HairLayer* l = stage(1, f.width, f.height, language);
            ASSERT_NE(l, nullptr);
            auto shot = [&](const std::string& stage) {
                // Lets movements settle before the picture. It also counts as the pause between
                // credits, as it is longer than the 1.1 s of nextCredit().
                h().advanceSeconds(1.5);
                Retained<Image> img = h().screenshot();
                // An ASSERT inside a lambda only leaves the lambda, so after a failed picture the
                // rest of the stages still run.
                ASSERT_TRUE(img);
                EXPECT_EQ(img->width(), f.width);
                if (dir) {
                    EXPECT_TRUE(h().saveScreenshot(std::string(dir) + "/hair_" + stage + "_" + tag + ".png"));
                }
            };
            shot("start");
            tapVariant(0, 4);
            shot("styles");
            nextCredit();
            tapVariant(2, 6);
            const Vec2 crown = model()->toWorld(kCrown);
            // Five strokes at -40, -20, 0, 20 and 40 around the crown, each 240 long, colour a
            // broad band instead of a single line.
            for (float dy = -40; dy <= 40; dy += 20) stroke(crown + Vec2(-120, dy), crown + Vec2(120, dy));
            shot("brush");
            tapVariant(4, 2);
            nextCredit();
            tapVariant(5, 1);
            tapVariant(5, 5);
            shot("flowers");
            h().advanceSeconds(3);
            // The flower was pinned at a random spot, so its position is looked up and converted
            // for the tap.
            h().tap(model()->toWorld(model()->getHeadWearList()->atAs<TrimSprite>(0)->position()));
            shot("banner");
            EXPECT_NE(l->trimPanel()->getTrimBanner(), nullptr);
        }
    }
}

}  // namespace
