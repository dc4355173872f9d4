// The nails on the real asset pack: the hand and its pieces, shapes, magic
// nails and the wrist ornament, the four painted layers (polish, pattern,
// flower, tattoo) with their masks, erasers and saved canvases, appliqués on
// the sticker panel's page, rings filled, replaced and dragged between
// fingers, damaged saves, and the way in from the hub to a completed activity.
// Driven through the real tools strip and detail panel with injected touches.
#include "ActivityFixture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "activities/MiniGameController.h"
#include "activities/NailHand.h"
#include "activities/NailLayer.h"
#include "activities/RingSprite.h"
#include "app/LoadingLayer.h"
#include "core/Random.h"
#include "core/Value.h"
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
#include "scene/RenderTexture.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "services/Files.h"
#include "services/Prefs.h"

using namespace eng;
using gt::pixelOf;
using gt::savedText;

namespace {

// Reduces the path to its last component, so the picture names compared below hold whichever
// folder the asset pack was loaded from, including a pack staged from another root.
std::string textureOf(Node* n) { return std::filesystem::path(gt::textureOf(n)).filename().string(); }

// Reads in binary mode so that nothing is translated. A file that cannot be opened gives an empty
// string instead of an error, so a test comparing two reads first asserts that the first one is
// not empty.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The pixel of a canvas kept apart from the scene, laid over its display, under a point of the hand's space.
Color4B canvasPixel(RenderTexture* canvas, RenderTexture* display, Vec2 p) {
    // A missing texture reads as fully transparent. A check for paint then fails cleanly instead
    // of crashing.
    if (!canvas || !display) return Color4B(0, 0, 0, 0);
    // The display's position is its centre, so half the canvas size leads to the lower left
    // corner. For a 500 by 360 canvas shown at (244, 737) that corner is (-6, 557) in hand space.
    const Vec2 corner = display->position() - Vec2(canvas->pixelWidth() / 2.0f, canvas->pixelHeight() / 2.0f);
    return gt::pixelAt(canvas, corner, p);
}

// Every pixel of a render texture, to compare two states.
std::vector<uint8_t> pixelsOf(RenderTexture* rt) {
    // The image is held while its bytes are copied out. The returned vector owns its data, so it
    // can still be compared after the texture, the hand or the whole app has gone.
    Retained<Image> img = rt->readImage(true);
    return std::vector<uint8_t>(img->data(), img->data() + img->dataSize());
}

// The alpha of a nail mask of the pack at a point of the hand's space.
int clipAlpha(int shape, Vec2 p) {
    // The six masks are loaded on the first call and kept for the process. A mask that fails to
    // load keeps its place as a null entry, so the index still equals the shape number, and
    // `shape` must lie between 0 and 5.
    static std::vector<Retained<Image>> clips;
    if (clips.empty())
        for (int s = 0; s < 6; ++s)
            clips.push_back(Image::createFromFile(home_test::packDir() + "/image/nail_clip" + std::to_string(s) + ".png"));
    // A missing mask answers -1, which differs from the 0 of an uncovered point, so a check for
    // exactly 0 cannot pass by accident when the picture did not load.
    Image* img = clips[size_t(shape)].get();
    if (!img) return -1;
    // The mask covers hand space from x = -6 and down from y = 917, and image rows run downwards,
    // hence the flipped y. The middle nail at (230, 850) lands on pixel (236, 67).
    const int x = int(std::floor(p.x + 6)), y = int(std::floor(917 - p.y));
    if (x < 0 || y < 0 || x >= img->width() || y >= img->height()) return 0;
    return img->pixel(x, y).a;
}

// Nail centres of the default shape (hand space), thumb to little finger.
const Vec2 kNails[] = {{40, 596}, {100, 808}, {230, 850}, {347, 839}, {455, 713}};
const Vec2 kMiddleNail = kNails[2];
// On the back of the hand, inside the tattoo area.
const Vec2 kBackOfHand(251, 432);

// Fixture for the nails activity. `stage()` builds the layer and the other helpers work on it
// through `layer_`, so one of the entry routes has to run before `hand()`, `onHand()` or any brush
// helper. Strokes are given in hand space and converted to world points only when they are sent.
class NailTest : public gt::ActivityTest {
protected:
    // The nails' lists are scrolled straight to a variant and touched at its cell's centre.
    NailTest() {
        VariantReach reach;
        reach.centred = true;
        setVariantReach(reach);
    }

    // The magic nails cost gold: the tests own them from the start.
    static void buyMagic() { Prefs::shared().setBool("toolGold_5_4", true); }

    // The nails for `princess` as the factory makes them and the curtain shows them.
    NailLayer* stage(int princess = 0, int width = 768, int height = 1152, const std::string& root = "") {
        // Collects the princess, the frame size and, if given, another asset root. The default
        // root keeps the harness already in use, while another root asks for a fresh one.
        Stage s;
        s.princess = princess;
        s.width = width;
        s.height = height;
        if (!root.empty()) {
            s.assetRoot = root;
            s.freshHarness = true;
        }
        // Ownership is written before the layer is built, so the tools panel already finds the
        // magic nails bought when it appears.
        s.beforeBuild = buyMagic;
        // The 5 is the index of this activity, the same one that `getMiniGameIdx()` reports at the
        // end of the route test.
        layer_ = stageActivity<NailLayer>(5, s);
        return layer_;
    }

    // Leaves the activity as the next screen does and writes the look.
    void leave() {
        // The pointer is cleared before the layer goes, so nothing can reach the old hand through
        // the fixture. After this call the hand helpers must wait for the next `stage()`.
        layer_ = nullptr;
        leaveActivity();
    }

    // Leaves, restarts the app on the same writable folder and opens the nails again.
    NailLayer* comeBack(int princess = 0) {
        // The order matters: leaving writes the look, the restart drops what the process held, and
        // building again has to take everything from the writable folder. Pointers to the earlier
        // layer, hand or textures are dead afterwards, so tests copy pixels out first.
        leave();
        restartApp();
        return stage(princess);
    }

    // Needs a staged layer, and may itself return null: a pack without the hand picture builds the
    // layer with no hand.
    NailHand* hand() { return layer_->hand(); }
    Vec2 onHand(Vec2 p) { return hand()->toWorld(p); }

    PromDetailIcon* iconOf(int i) { return gt::iconOf(showVariant(i)); }

    // Where the chosen pen paints relative to the finger.
    Vec2 penOffset() {
        // The pen is started far away from the nails, where it cannot leave a dab, and the
        // distance between its stroke point and the finger is read off. The pen is then removed
        // without ending a stroke. A pen variant must have been chosen before.
        const Vec2 far(-3000, -3000);
        hand()->paintStart(layer_, NailLayer::kPenZ, far);
        const Vec2 offset = hand()->penStrokePoint() - far;
        hand()->removePaintPen();
        return offset;
    }

    // A stroke through the strip whose paint runs from `from` to `to` (hand space).
    void brush(Vec2 from, Vec2 to) { brushStroke(onHand(from), onHand(to), penOffset()); }

    // Picks a pen variant and paints a stroke along a nail (hand space).
    void paintNail(int tool, int variant, Vec2 nail, float half = 14) {
        // Choosing the variant comes first because `brush()` measures the offset of the pen chosen
        // at that moment. With the default half length of 14, a stroke on the middle nail at y =
        // 850 runs from 836 to 864.
        tapVariant(tool, variant);
        brush(nail + Vec2(0, -half), nail + Vec2(0, half));
    }

    void nextCredit() { nextSecond(); }

    LoadingLayer* loading() { return h().find<LoadingLayer>(); }

    // Not owned: the scene keeps the layer alive. It has to be cleared or replaced whenever the
    // layer or the harness goes.
    NailLayer* layer_ = nullptr;
};

// ---- building ----------------------------------------------------------------------------

TEST_F(NailTest, BuildsTheHandOnTheBottomEdgeWithEveryPieceAtItsPlace) {
    for (const home_test::Frame& f : {home_test::kFrames[0], home_test::kFrames[1]}) {
        SCOPED_TRACE(f.name);
        open(f.width, f.height);
        // Princess 2 is used so that the hand picture checked below cannot be right merely because
        // 0 is the default.
        NailLayer* l = stage(2, f.width, f.height);
        ASSERT_NE(l, nullptr);
        EXPECT_FLOAT_EQ(l->total(), 6);
        EXPECT_EQ(textureOf(l->background()), "nail_bg.jpg");
        EXPECT_EQ(l->background()->zOrder(), 0);
        EXPECT_EQ(worldOf(l->background()), centre());
        EXPECT_EQ(l->photoSubject(), l->background());
        NailHand* hd = l->hand();
        ASSERT_NE(hd, nullptr);
        EXPECT_EQ(hd->zOrder(), 1);
        EXPECT_EQ(textureOf(hd), "nail_hand2.png") << "the entered princess's hand";
        Director& d = Director::instance();
        EXPECT_FLOAT_EQ(hd->x(), centre().x);
        EXPECT_FLOAT_EQ(hd->y() - hd->contentSize().height / 2, d.visibleOrigin().y) << "on the bottom edge";
        EXPECT_EQ(l->toolsPanel()->zOrder(), 10);
        EXPECT_EQ(l->toolsPanel()->getCurrentTPSFileName(), "NailTPS.plist");
        EXPECT_EQ(l->toolsPanel()->getToolCount(), 10);
        EXPECT_EQ(l->toolsPanel()->getHideButton(), nullptr) << "no hide tab: it would hide a dragged tool";
        ASSERT_NE(l->trimPanel(), nullptr);
        EXPECT_EQ(l->trimPanel()->zOrder(), 20);
        EXPECT_FALSE(l->isTouchActive()) << "ring dragging waits for page 5";

        // The z values form one stack across the tests: shape 1, polish 10, pattern 20, flowers
        // 30, magic nails 50, tattoo 60, wrist ornament 70, rings 80, appliqués 200. A new piece
        // has to fit between its neighbours, or it covers the wrong layer.
        const struct {
            Node* node;
            int z;
            Vec2 at;
        } pieces[] = {{hd->getSharpSprite(), 1, {244, 737}},    {hd->getPolishDisplay(), 10, {244, 737}},
                      {hd->getPicDisplay(), 20, {244, 737}},    {hd->getFlowerDisplay(), 30, {244, 737}},
                      {hd->getTattooDisplay(), 60, {251, 432}}};
        for (const auto& p : pieces) {
            ASSERT_NE(p.node, nullptr) << p.z;
            EXPECT_EQ(p.node->parent(), hd);
            EXPECT_EQ(p.node->zOrder(), p.z);
            EXPECT_EQ(p.node->position(), p.at) << p.z;
        }
        EXPECT_EQ(textureOf(hd->getSharpSprite()), "nail_sharp0.png") << "the default shape";
        // Magic nails and the wrist ornament have no node until a variant above 0 is chosen,
        // unlike the painted layers, whose displays exist from the start.
        EXPECT_EQ(hd->getMagicSprite(), nullptr);
        EXPECT_EQ(hd->getBctSprite(), nullptr);
        // Other helpers rely on these sizes. The nail area of 500 by 360 around (244, 737) spans x
        // -6 to 494 and y 557 to 917, and the tattoo area of 220 by 220 around (251, 432) spans x
        // 141 to 361 and y 322 to 542.
        EXPECT_EQ(hd->getNailAreaSize(), Size(500, 360));
        EXPECT_EQ(hd->getTattooAreaSize(), Size(220, 220));
        const struct {
            Vec2 at;
            float rotation;
        } fingers[] = {{{74, 491}, -20}, {{151, 618}, -15}, {{230, 642}, 0}, {{320, 645}, 8}, {{408, 582}, 20}};
        for (int f = 0; f < 5; ++f) {
            RingSprite* slot = hd->ringSlot(f);
            ASSERT_NE(slot, nullptr);
            EXPECT_EQ(slot->zOrder(), 80);
            EXPECT_EQ(slot->position(), fingers[f].at);
            EXPECT_FLOAT_EQ(slot->rotation(), fingers[f].rotation);
            // A slot stays in the tree when its finger is bare: -1 stands for no ring, and the
            // marker is present but fully transparent until a ring is carried.
            EXPECT_EQ(slot->getRingIdx(), -1);
            ASSERT_NE(slot->getTip(), nullptr);
            EXPECT_EQ(slot->getTip()->opacity(), 0);
        }
        EXPECT_TRUE(played("Nail:001"));
        // The fixture's pointer is dropped before the harness is destroyed, so nothing refers to
        // the old layer when the next frame size opens a new one.
        bind<NailLayer>(nullptr);
        harness_.reset();
    }
}

// `stage()` returns with the voice already played, as the building test shows, so the layer is
// shown directly here to follow the clock from its start: still silent at 0.9 seconds, spoken by
// 1.1.
TEST_F(NailTest, TheWelcomeVoiceComesOneSecondLater) {
    open();
    ASSERT_NE(gt::showAlone<NailLayer>(h(), 5, 0), nullptr);
    h().advanceSeconds(0.9);
    EXPECT_FALSE(played("Nail:001"));
    h().advanceSeconds(0.2);
    EXPECT_TRUE(played("Nail:001"));
}

// ---- shapes, magic nails, wrist ornament ------------------------------------------------------

TEST_F(NailTest, ShapesMagicNailsAndOrnamentsChangeSaveAndCredit) {
    struct Case {
        int tool, variant;
        ModelChangePoint point;
        bool step;
        int score;  // nails count double
    };
    // All cases run on one layer and their order counts. Each pair first chooses a real variant,
    // which adds a step and 202 points, then variant 0, which brings the points back to 0 but
    // leaves the number of steps as it was.
    const Case cases[] = {
        {0, 3, MCP_NAIL_SHARP, true, 202},  {0, 0, MCP_NAIL_SHARP, false, 0},
        {4, 2, MCP_NAIL_MAGIC, true, 202},  {4, 0, MCP_NAIL_MAGIC, false, 0},
        {8, 5, MCP_NAIL_BCT, true, 202},    {8, 0, MCP_NAIL_BCT, false, 0},
    };
    NailLayer* l = stage();
    ASSERT_NE(l, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tool) + ":" + std::to_string(c.variant));
        const size_t steps = l->doneSteps().size();
        nextCredit();
        tapVariant(c.tool, c.variant);
        EXPECT_EQ(savedText(c.point), std::to_string(c.variant));
        EXPECT_EQ(l->doneSteps().size(), steps + (c.step ? 1u : 0u));
        ASSERT_EQ(l->toolScores().count(c.tool), 1u);
        EXPECT_EQ(l->toolScores().at(c.tool), c.score) << "variant 0 takes the tool's points back";
        NailHand* hd = hand();
        if (c.tool == 0) {
            EXPECT_EQ(textureOf(hd->getSharpSprite()), "nail_sharp" + std::to_string(c.variant) + ".png");
        }
        if (c.tool == 4) {
            // Variant 0 must remove the node altogether, so picture, place and depth are looked at
            // only when a variant above 0 was chosen. The file name is fixed because the table
            // uses only magic variant 2.
            EXPECT_EQ(hd->getMagicSprite() != nullptr, c.variant > 0);
            if (c.variant > 0) {
                EXPECT_EQ(textureOf(hd->getMagicSprite()), "nail_magic2.png");
                EXPECT_EQ(hd->getMagicSprite()->position(), Vec2(224, 722));
                EXPECT_EQ(hd->getMagicSprite()->zOrder(), 50);
            }
        }
        if (c.tool == 8) {
            EXPECT_EQ(hd->getBctSprite() != nullptr, c.variant > 0);
            if (c.variant > 0) {
                EXPECT_EQ(textureOf(hd->getBctSprite()), "nail_bct_5.png");
                EXPECT_EQ(hd->getBctSprite()->position(), Vec2(243, 212));
                EXPECT_EQ(hd->getBctSprite()->zOrder(), 70);
            }
        }
    }
}

// Wearing magic nails only hides the nail layers, and it is the choice of another nail tool that
// takes them off. The tattoo lies outside the nails, so neither its display nor its pen takes part
// in this.
TEST_F(NailTest, MagicNailsHideShapeAndNailPaintButNotTheTattooAndEveryNailToolTakesThemOff) {
    NailLayer* l = stage();
    ASSERT_NE(l, nullptr);
    NailHand* hd = hand();
    auto nailsShown = [&] {
        return hd->getSharpSprite()->isVisible() && hd->getPolishDisplay()->isVisible() &&
               hd->getPicDisplay()->isVisible() && hd->getFlowerDisplay()->isVisible();
    };
    // This is not simply the negation of the check above. With one layer hidden and three shown
    // both checks are false, so a half switched hand fails whichever is expected.
    auto nailsHidden = [&] {
        return !hd->getSharpSprite()->isVisible() && !hd->getPolishDisplay()->isVisible() &&
               !hd->getPicDisplay()->isVisible() && !hd->getFlowerDisplay()->isVisible();
    };
    // What takes the magic nails off again: magic variant 0, a shape, the polish, the pattern.
    const struct {
        const char* name;
        int tool, variant;
    } removers[] = {{"magic 0", 4, 0}, {"a shape", 0, 1}, {"the polish", 1, 3}, {"the pattern", 3, 2}};
    for (const auto& r : removers) {
        SCOPED_TRACE(r.name);
        // The magic nails are put on again in each round, so every remover starts from the same
        // state and cannot profit from the one before it.
        tapVariant(4, 3);
        EXPECT_EQ(hd->getMagicIdx(), 3);
        EXPECT_TRUE(nailsHidden());
        EXPECT_TRUE(hd->getTattooDisplay()->isVisible()) << "the tattoo stays";
        tapVariant(r.tool, r.variant);
        // Any index below 1 counts as no magic nails, so the check does not depend on whether
        // taking them off leaves 0 or a negative value.
        EXPECT_LT(hd->getMagicIdx(), 1);
        EXPECT_EQ(hd->getMagicSprite(), nullptr);
        EXPECT_TRUE(nailsShown());
        EXPECT_EQ(savedText(MCP_NAIL_MAGIC), "0");
    }
    // The tattoo pen leaves them on.
    tapVariant(4, 3);
    tapVariant(5, 2);
    EXPECT_EQ(hd->getMagicIdx(), 3);
    // So does the flower brush's drag begin: it takes them off.
    hd->changeMagic(3, true);
    // The drag hooks are called directly, without touches, because only the effect of the drag's
    // beginning matters here. The matching end call follows so the layer is not left in the middle
    // of a drag.
    layer_->toolDragBegan(panel()->toolAt(2), Vec2());
    EXPECT_LT(hd->getMagicIdx(), 1);
    layer_->toolDragEnd(panel()->toolAt(2), Vec2(), nullptr);
    (void)l;
}

// ---- painting ----------------------------------------------------------------------------------

TEST_F(NailTest, PolishShowsOnlyInsideTheNailsWithGlossIsSavedAndCredited) {
    NailLayer* l = stage();
    ASSERT_NE(l, nullptr);
    NailHand* hd = hand();
    ASSERT_NE(openTool(1), nullptr);
    // The expected colour is read from the panel's own icon, so the check follows the
    // configuration instead of repeating a colour in the test.
    const Color3B colour = iconOf(4)->getPromColor();
    tapVariant(1, 4);
    EXPECT_EQ(hd->getPenType(), NailPenType_Polish);
    EXPECT_FALSE(hd->isPenEraser());
    // A stroke running from the finger over the middle nail and past its tip.
    brush(kMiddleNail + Vec2(0, -40), kMiddleNail + Vec2(0, 40));

    const Vec2 inside = kMiddleNail;
    const Vec2 below = kMiddleNail + Vec2(0, -35);  // on the finger, under the nail
    // The mask itself is consulted first, to prove that the two points lie where the test needs
    // them: (230, 850) inside the nail and (230, 815) outside. The stroke from y = 810 to 890
    // crosses both.
    ASSERT_GT(clipAlpha(0, inside), 200);
    ASSERT_EQ(clipAlpha(0, below), 0);
    EXPECT_GT(canvasPixel(hd->getPolishCanvas(), hd->getPolishDisplay(), inside).a, 200) << "the canvas holds the stroke";
    // The canvas keeps paint beyond the nail too. Only the display is cut by the mask, which is
    // what lets a later change of shape uncover paint that was hidden.
    EXPECT_GT(canvasPixel(hd->getPolishCanvas(), hd->getPolishDisplay(), below).a, 200);
    const Color4B on = pixelOf(hd->getPolishDisplay(), inside);
    EXPECT_GT(on.a, 200) << "polish on the nail";
    EXPECT_EQ(pixelOf(hd->getPolishDisplay(), below).a, 0) << "never outside the nail mask";
    // The colour is the variant's, lightened at most by the gloss.
    EXPECT_GE(on.r + 4, colour.r);

    // The file name ends in the princess's number, so each princess has a canvas of her own:
    // `polishBrush0.png` here, `polishBrush1.png` for princess 1.
    const std::string file = Files::writableFolder() + "polishBrush0.png";
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(savedText(MCP_NAIL_POLISH_BRUSH), "polishBrush0.png");
    // Steps and scores use different keys for the pens. Polish, pattern and tattoo are counted as
    // steps 101, 102 and 103, but their points are filed under the tool indexes 1, 3 and 5.
    EXPECT_EQ(l->doneSteps().count(101), 1u);
    EXPECT_EQ(l->toolScores().at(1), 202);
    EXPECT_EQ(hd->getPaintPen(), nullptr) << "the pen goes when the stroke ends";
}

TEST_F(NailTest, AShapeChangeRemasksThePaintWithoutLosingIt) {
    NailLayer* l = stage();
    ASSERT_NE(l, nullptr);
    NailHand* hd = hand();
    paintNail(1, 2, kMiddleNail, 45);
    // A point past the short nail's tip but inside the stiletto.
    Vec2 longTip;
    // Walks up from the nail centre, through at most 60 units, for a height the default mask
    // leaves empty while the stiletto's mask is fully opaque 3 units further up. The stroke
    // painted before ends at y = 895, so the assertion on the canvas confirms that the point found
    // was painted.
    for (float y = kMiddleNail.y; y < kMiddleNail.y + 60; y += 1)
        if (clipAlpha(0, Vec2(kMiddleNail.x, y)) == 0 && clipAlpha(4, Vec2(kMiddleNail.x, y + 3)) == 255) {
            longTip = Vec2(kMiddleNail.x, y + 3);
            break;
        }
    // A zero vector means the loop found no such height. The test then stops here, since the
    // checks below would say nothing about the masks.
    ASSERT_NE(longTip, Vec2()) << "the stiletto reaches beyond the default nail";
    ASSERT_GT(canvasPixel(hd->getPolishCanvas(), hd->getPolishDisplay(), longTip).a, 200) << "painted there";
    EXPECT_EQ(pixelOf(hd->getPolishDisplay(), longTip).a, 0);
    const std::vector<uint8_t> canvas = pixelsOf(hd->getPolishCanvas());

    // Going to the stiletto, back and to the stiletto again shows that each mask is applied to the
    // whole canvas. Were the picture cut down at each change, the second stiletto would have lost
    // its tip.
    const struct {
        int shape;
        bool shows;
    } steps[] = {{4, true}, {0, false}, {4, true}};
    for (const auto& s : steps) {
        tapVariant(0, s.shape);
        EXPECT_EQ(pixelOf(hd->getPolishDisplay(), longTip).a > 200, s.shows) << "shape " << s.shape;
        EXPECT_EQ(pixelsOf(hd->getPolishCanvas()), canvas) << "the paint itself is kept";
    }
}

// Covers the shortest strokes. A plain touch leaves one dab, while a stroke without length, one a
// single unit long, or one with both ends off the nails must leave the canvas and the painted flag
// as they were.
TEST_F(NailTest, ATapPaintsOneDabAndStrokesOffTheLayerOrTooShortPaintNothing) {
    NailLayer* l = stage();
    ASSERT_NE(l, nullptr);
    NailHand* hd = hand();
    tapVariant(1, 3);
    const Vec2 offset = penOffset();
    // A touch down and up without moving.
    const Vec2 at = onHand(kMiddleNail) - offset;
    // The touch is shifted back by the pen's offset, so that the stroke point, and not the finger,
    // comes down on the centre of the nail.
    h().touchDown(at);
    h().step();
    EXPECT_TRUE(hd->isPainted());
    h().touchUp(at);
    h().step();
    EXPECT_GT(canvasPixel(hd->getPolishCanvas(), hd->getPolishDisplay(), kMiddleNail).a, 200) << "one dab at the tip";
    EXPECT_EQ(canvasPixel(hd->getPolishCanvas(), hd->getPolishDisplay(), kMiddleNail + Vec2(0, 30)).a, 0) << "and nothing more";
    EXPECT_EQ(savedText(MCP_NAIL_POLISH_BRUSH), "polishBrush0.png");

    // Direct strokes that must paint nothing and set no flag.
    const Vec2 nail = onHand(kMiddleNail + Vec2(0, 10));
    // Both points are at y = 1200, above the nail area's top edge at 917, and their x values of
    // -200 and 700 lie beyond its sides at -6 and 494.
    const Vec2 far1 = onHand(Vec2(-200, 1200)), far2 = onHand(Vec2(700, 1200));
    const struct {
        const char* name;
        Vec2 p1, p2;
    } idle[] = {{"no move", nail, nail}, {"one unit", nail, nail + Vec2(1, 0)},
                {"both ends off the nails", far1, far2}};
    for (const auto& c : idle) {
        // Starting a pen can already paint a dab, as the tap above shows, so it is started far
        // away. The assertion that follows makes sure that anything painted later comes from the
        // direct `polishBrush()` call.
        hd->paintStart(l, NailLayer::kPenZ, Vec2(-3000, -3000));
        ASSERT_FALSE(hd->isPainted());
        const std::vector<uint8_t> before = pixelsOf(hd->getPolishCanvas());
        hd->polishBrush(c.p1, c.p2);
        EXPECT_FALSE(hd->isPainted()) << c.name;
        EXPECT_EQ(pixelsOf(hd->getPolishCanvas()), before) << c.name;
        // Ending a stroke that painted nothing returns 0, even though the pen had been started.
        EXPECT_EQ(hd->paintEnd(c.p1, c.p2), 0) << c.name;
    }
}

TEST_F(NailTest, PatternsRevealUnderStrokesVariantZeroErasesAndANewPatternKeepsTheOld) {
    NailLayer* l = stage();
    ASSERT_NE(l, nullptr);
    NailHand* hd = hand();
    const Vec2 index = kNails[1], middle = kMiddleNail;
    paintNail(3, 1, index);
    paintNail(3, 1, middle);
    EXPECT_EQ(hd->getPicIdx(), 1);
    EXPECT_GT(pixelOf(hd->getPicDisplay(), index).a, 200);
    EXPECT_GT(pixelOf(hd->getPicDisplay(), middle).a, 200);
    EXPECT_EQ(pixelOf(hd->getPicDisplay(), kNails[3]).a, 0) << "unbrushed nails show no pattern";
    EXPECT_EQ(pixelOf(hd->getPicDisplay(), middle + Vec2(0, -35)).a, 0) << "never outside the nails";
    EXPECT_EQ(l->doneSteps().count(102), 1u);
    // The exact colour is kept, not just its alpha, so any later change to the index nail shows up
    // while only the middle nail is brushed.
    const Color4B first = pixelOf(hd->getPicDisplay(), index);

    // Pattern 2 over the middle nail only: the index nail keeps pattern 1.
    paintNail(3, 2, middle);
    EXPECT_EQ(pixelOf(hd->getPicDisplay(), index), first);
    EXPECT_GT(pixelOf(hd->getPicDisplay(), middle).a, 200);

    // Variant 0 brushed over the middle nail erases it there, and only there.
    paintNail(3, 0, middle);
    // Choosing variant 0 only turns the pen into an eraser. The pattern goes where the pen is then
    // brushed, which is why the index nail keeps its pixel.
    EXPECT_TRUE(hd->isPenEraser());
    EXPECT_EQ(hd->getPicIdx(), 0);
    EXPECT_EQ(pixelOf(hd->getPicDisplay(), middle).a, 0);
    EXPECT_EQ(pixelOf(hd->getPicDisplay(), index), first);
    EXPECT_EQ(savedText(MCP_NAIL_PIC_BRUSH), "picTmp0.png");
    EXPECT_EQ(l->toolScores().at(3), 0) << "the eraser takes the pattern's points back";
}

TEST_F(NailTest, TheTattooIsUnmaskedWithoutGlossAndItsEraserRemovesIt) {
    NailLayer* l = stage();
    ASSERT_NE(l, nullptr);
    NailHand* hd = hand();
    tapVariant(5, 1);
    EXPECT_EQ(hd->getPenType(), NailPenType_Tattoo);
    EXPECT_EQ(hd->getTattooIdx(), 1);
    brush(kBackOfHand + Vec2(-60, 0), kBackOfHand + Vec2(60, 0));
    // The design's own pixels where brushed: the display equals the picture there.
    Retained<Image> design = Image::createFromFile(home_test::packDir() + "/image/nail_tattoo_1.png");
    // The design is loaded separately as the expected picture. Without this assertion a missing
    // file would lead to reading pixels from a null image.
    ASSERT_TRUE(design);
    int compared = 0;
    // Samples run from x = 211 to 291 in steps of 8. The stroke reaches from 191 to 311, so each
    // sample keeps 20 units away from its ends, where the brush may cover only partly.
    for (float x = kBackOfHand.x - 40; x <= kBackOfHand.x + 40; x += 8) {
        const Vec2 p(x, kBackOfHand.y);
        // The picture's left edge is at 251 - 110 = 141 and its top at 432 + 110 = 542, with rows
        // running downwards. The centre of the tattoo area, (251, 432), therefore reads pixel
        // (110, 110).
        const Color4B want = design->pixel(int(p.x - 141), int(542 - p.y));
        const Color4B got = pixelOf(hd->getTattooDisplay(), p);
        EXPECT_NEAR(got.a, want.a, 3) << x << ": no mask and no gloss";
        // Counts the samples where the design is clearly opaque. If there were none, the loop
        // would have compared only transparent pixels and would pass on an empty tattoo.
        compared += want.a > 100;
    }
    EXPECT_GT(compared, 0) << "the design is drawn along the stroke";
    EXPECT_EQ(savedText(MCP_NAIL_TATTOO_BRUSH), "tattoo0.png");
    EXPECT_EQ(l->doneSteps().count(103), 1u);

    tapVariant(5, 0);
    brush(kBackOfHand + Vec2(-60, 0), kBackOfHand + Vec2(60, 0));
    EXPECT_EQ(pixelOf(hd->getTattooDisplay(), kBackOfHand).a, 0) << "erased";
}

// Unlike the pens, the flower brush is dragged out of the strip and paints under the tip of its
// own image. Painting happens during the moves, but the file, the step and the score are checked
// only after release.
TEST_F(NailTest, TheFlowerBrushPaintsFlowersOnTheNailsWhileDraggedAndCreditsOnRelease) {
    NailLayer* l = stage();
    ASSERT_NE(l, nullptr);
    NailHand* hd = hand();
    turnTo(2);
    ToolSprite* flower = panel()->toolAt(2);
    ASSERT_NE(flower, nullptr);
    const Vec2 at = worldOfTool(2);
    h().touchDown(at);
    h().step();
    h().touchMove(at + Vec2(0, 30));
    h().step();
    // The first move of 30 units upwards turns the touch into a drag. The image and its anchor
    // below are read only once that has happened.
    ASSERT_TRUE(panel()->isDraging());
    Node* image = flower->dragTraget();
    EXPECT_EQ(image->anchor(), Vec2(0.5f, 0.1f));
    EXPECT_FLOAT_EQ(image->rotation(), -15);
    // The tip sits 90 % of the image's height above the finger, leaning left.
    const Vec2 tip = NailLayer::flowerTip(image, Vec2(100, 100));
    // The anchor sits at a tenth of the height, which leaves nine tenths above the finger. For an
    // image 100 high the reach is 90, and a lean of 15 degrees puts the tip for a finger at (100,
    // 100) near (76.7, 186.9).
    const float reach = image->contentSize().height * 0.9f;
    EXPECT_NEAR(tip.x, 100 - reach * std::sin(15 * 0.017453292f), 0.01);
    EXPECT_NEAR(tip.y, 100 + reach * std::cos(15 * 0.017453292f), 0.01);

    // Move the finger so that the tip runs over the middle nail.
    const Vec2 nail = onHand(kMiddleNail);
    // The tip's distance from the finger does not depend on where the finger is, so subtracting it
    // from the nail's place gives the finger position that puts the tip on the nail.
    const Vec2 finger = nail - (tip - Vec2(100, 100));
    // Thirteen moves of 4 units carry the tip from 24 below the nail centre to 24 above it, small
    // enough to form a connected line.
    for (int k = -6; k <= 6; ++k) {
        h().touchMove(finger + Vec2(0, float(k) * 4));
        h().step();
    }
    EXPECT_TRUE(hd->isFlowerPainted());
    EXPECT_GT(pixelOf(hd->getFlowerDisplay(), kMiddleNail).a, 200);
    EXPECT_EQ(pixelOf(hd->getFlowerDisplay(), kMiddleNail + Vec2(0, -35)).a, 0) << "never outside the nails";
    h().touchUp(finger);
    h().step();
    EXPECT_EQ(savedText(MCP_NAIL_ZJYHUA_BRUSH), "zjyhuaBrush0.png");
    EXPECT_EQ(l->doneSteps().count(2), 1u);
    EXPECT_EQ(l->toolScores().at(2), 202);
    EXPECT_EQ(image->anchor(), Vec2(0.5f, 0.5f));
    // Release already wrote the canvas, so another save finds no new paint and returns false.
    EXPECT_FALSE(hd->zjyhuaBrushSave()) << "nothing new to save";
}

TEST_F(NailTest, MagicNailsKeepThePaintAndTakingThemOffShowsItUnchanged) {
    NailLayer* l = stage();
    ASSERT_NE(l, nullptr);
    NailHand* hd = hand();
    paintNail(1, 2, kMiddleNail);
    paintNail(3, 1, kNails[1]);
    const std::vector<uint8_t> polish = pixelsOf(hd->getPolishDisplay());
    const std::vector<uint8_t> pattern = pixelsOf(hd->getPicDisplay());
    tapVariant(4, 1);
    EXPECT_FALSE(hd->getPolishDisplay()->isVisible());
    tapVariant(4, 0);
    EXPECT_TRUE(hd->getPolishDisplay()->isVisible());
    EXPECT_EQ(pixelsOf(hd->getPolishDisplay()), polish);
    EXPECT_EQ(pixelsOf(hd->getPicDisplay()), pattern);
}

// ---- appliqués ----------------------------------------------------------------------------------

TEST_F(NailTest, AppliquesGoToARandomPointOrWhereDroppedAndTheSixteenthPushesTheOldestOff) {
    NailLayer* l = stage();
    ASSERT_NE(l, nullptr);
    NailHand* hd = hand();
    // The random source is seeded so that the point the tap chooses is the same in every run. The
    // checks still accept any whole point in the allowed area and do not fix one position.
    rnd::seedStrongForTests(7);
    tapVariant(6, 2);
    Array* list = hd->getAppliqueList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 1u);
    // Held here so that it can be looked at after the hand lets it go.
    Retained<TrimSprite> keepFirst(list->atAs<TrimSprite>(0));
    TrimSprite* first = keepFirst.get();
    EXPECT_EQ(textureOf(first), "nail_ale_2.png");
    EXPECT_EQ(first->zOrder(), 200);
    const Vec2 p = first->position();
    EXPECT_EQ(p.x, std::floor(p.x));
    EXPECT_EQ(p.y, std::floor(p.y));
    EXPECT_TRUE(p.x >= 156 && p.x <= 350 && p.y >= 242 && p.y <= 540) << p.x << "," << p.y;
    EXPECT_EQ(l->doneSteps().count(6), 1u);
    EXPECT_EQ(l->toolScores().at(6), 202);

    // Dropped on the hand it stays where dropped; off the hand it is not applied.
    const Vec2 drop = onHand(Vec2(250, 300));
    dropVariant(6, 4, drop);
    ASSERT_EQ(hd->getAppliqueList()->count(), 2u);
    EXPECT_EQ(hd->getAppliqueList()->atAs<TrimSprite>(1)->position(), Vec2(250, 300));
    dropVariant(6, 4, onHand(Vec2(-150, 300)));
    EXPECT_EQ(hd->getAppliqueList()->count(), 2u) << "off the hand";

    // Two appliqués are already there, one tapped and one dropped, so 13 more bring the list to
    // exactly 15. The index wraps at 9 to stay among the offered variants.
    for (int i = 0; i < 13; ++i) hd->addApplique(i % 9, true, Vec2(float(200 + i), 300));
    ASSERT_EQ(hd->getAppliqueList()->count(), 15u);
    EXPECT_NE(first->parent(), nullptr);
    h().step();
    // The oldest fades out and the saved list never holds more than 15.
    EXPECT_EQ(as<Array>(DataCenterHander::getModelChange(MCP_NAIL_APPLIQUE))->count(), 15u);
    EXPECT_EQ(hd->getAppliqueList()->atAs<TrimSprite>(0), first) << "still there";
    h().advanceSeconds(0.1);
    // This is the sixteenth. The oldest leaves both lists at once, so the counts stay at 15, but
    // its node remains on the hand while it fades, and its parent is checked only after 0.6
    // seconds more.
    hd->addApplique(3, true, Vec2(220, 320));
    EXPECT_EQ(hd->getAppliqueList()->count(), 15u);
    EXPECT_FALSE(hd->getAppliqueList()->contains(first));
    EXPECT_EQ(as<Array>(DataCenterHander::getModelChange(MCP_NAIL_APPLIQUE))->count(), 15u);
    h().advanceSeconds(0.6);
    EXPECT_EQ(first->parent(), nullptr) << "faded out and removed";
}

// The two hints are independent: restored appliqués suppress only the appliqué hint and a restored
// ring only the ring hint. Within one visit each appears for the first addition and not for the
// second.
TEST_F(NailTest, TheMoveHintShowsForTheFirstAppliqueOfAVisitWithoutRestoredOnesAndTheFirstRing) {
    const struct {
        const char* name;
        bool restoredAle, restoredRing;
        bool aleHint, ringHint;
    } cases[] = {
        {"nothing saved", false, false, true, true},
        {"appliqués saved", true, false, false, true},
        {"a ring saved", false, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        if (c.restoredAle) {
            Array* saved = Array::create();
            Dictionary* d = Dictionary::create();
            d->set("trimAttri_idx", String::create("1"));
            d->set("trimAttri_pos", String::create("{200,300}"));
            saved->add(d);
            // The entered princess is set before saving because `saveModelChange()` takes no
            // princess of its own. `stage()` later enters the same princess 0 and so finds this
            // look.
            DataCenterHander::setEnterModelIdx(0);
            DataCenterHander::saveModelChange(MCP_NAIL_APPLIQUE, saved);
        }
        if (c.restoredRing) {
            Dictionary* rings = Dictionary::create();
            // Rings are saved by finger: the key is the finger from 0 to 4 and the value the
            // ring's index, both as text. Here finger 3 wears ring 2.
            rings->set("3", String::create("2"));
            DataCenterHander::setEnterModelIdx(0);
            DataCenterHander::saveModelChange(MCP_NAIL_RING, rings);
        }
        NailLayer* l = stage();
        ASSERT_NE(l, nullptr);
        NailHand* hd = hand();
        EXPECT_EQ(hd->getAleTouchTip(), nullptr);
        hd->addApplique(2, true, Vec2(250, 400));
        EXPECT_EQ(hd->getAleTouchTip() != nullptr, c.aleHint);
        // The hint is removed by hand, so the null found after the second appliqué means that no
        // new hint came, not that the first was still waiting.
        hd->removeAleTouchTip();
        hd->addApplique(3, true, Vec2(260, 400));
        EXPECT_EQ(hd->getAleTouchTip(), nullptr) << "only the first";
        EXPECT_TRUE(hd->addRing(1, nullptr));
        EXPECT_EQ(hd->getAleTouchTip() != nullptr, c.ringHint);
        if (c.ringHint) {
            EXPECT_EQ(hd->getAleTouchTip()->position(), hd->ringSlot(0)->position());
        }
        hd->removeAleTouchTip();
        EXPECT_TRUE(hd->addRing(2, nullptr));
        EXPECT_EQ(hd->getAleTouchTip(), nullptr) << "only the first ring";
        // The sound, the data centre and the start layer keep state outside the harness. All of it
        // is reset so that saved entries and shown hints do not pass from one case to the next.
        layer_ = nullptr;
        bind<NailLayer>(nullptr);
        harness_.reset();
        KVAudio::sound.reset();
        DataCenterHander::resetProcessState();
        StartLayer::resetProcessState();
    }
}

// Both pieces are placed by direct calls and the same two gestures are repeated on pages 1 to 5,
// so the page is the only thing that differs between the rounds.
TEST_F(NailTest, StickerTouchesWorkOnlyOnPageFourAndRingDraggingOnlyOnPageFive) {
    NailLayer* l = stage();
    ASSERT_NE(l, nullptr);
    NailHand* hd = hand();
    TrimSprite* ale = hd->addApplique(1, true, Vec2(250, 320));
    ASSERT_NE(ale, nullptr);
    ASSERT_TRUE(hd->addRing(0, hd->ringSlot(2)));
    const Vec2 aleAt = onHand(ale->position());
    const Vec2 ringAt = onHand(hd->ringSlot(2)->position());
    for (int page = 1; page <= 5; ++page) {
        SCOPED_TRACE(page);
        turnTo(page);
        EXPECT_EQ(l->isNeglect(), page != 4);
        EXPECT_EQ(l->isTouchActive(), page == 5);
        // Dragging the appliqué moves it only on page 4.
        const Vec2 before = ale->position();
        // Gesture points are offsets from where the touch begins, not world positions. The total
        // of 16 units is enough to see whether the appliqué followed the finger.
        gesture(aleAt, {Vec2(0, 8), Vec2(0, 16)});
        h().advanceSeconds(0.3);
        EXPECT_EQ(ale->position() != before, page == 4);
        if (page == 4) {
            // The appliqué goes back to its old place because `aleAt` was worked out once before
            // the loop. Otherwise the touch on page 5 would start beside it and prove nothing.
            ale->setPosition(before);
            hd->updateAleChange();
        }
        // Dragging the ring to the next finger moves it only on page 5.
        const Vec2 to = onHand(hd->ringSlot(3)->position());
        gesture(ringAt, {(to - ringAt) * 0.5f, to - ringAt});
        h().step();
        EXPECT_EQ(hd->ringSlot(3)->getRingIdx() == 0, page == 5);
        if (page == 5) {
            EXPECT_EQ(hd->ringSlot(2)->getRingIdx(), -1);
        }
    }
}

// Calls the layer's trimming hooks in the order of a deletion: find the piece under the touch,
// fetch its icon, delete it, then write the change. It was the only appliqué, so its tool falls
// back to 0 points.
TEST_F(NailTest, DeletingAnAppliqueThroughTheBannerTakesItsScoreBackAndSaves) {
    NailLayer* l = stage();
    ASSERT_NE(l, nullptr);
    NailHand* hd = hand();
    tapVariant(6, 0);
    TrimSprite* ale = hd->getAppliqueList()->atAs<TrimSprite>(0);
    ASSERT_NE(ale, nullptr);
    EXPECT_EQ(l->getTrimSpriteByTouchPos(onHand(ale->position())), ale);
    EXPECT_EQ(hd->getAleTouchTip(), nullptr) << "touching it removes the hint";
    Sprite* icon = l->getIcon(ale);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(textureOf(icon), "icn_nail_ale_0.png");
    Array* rest = l->deleteCurrentAndTrimSpriteArray(ale);
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->count(), 0u);
    EXPECT_EQ(l->toolScores().at(6), 0);
    l->trimSpriteModify();
    EXPECT_EQ(as<Array>(DataCenterHander::getModelChange(MCP_NAIL_APPLIQUE))->count(), 0u);
}

// ---- rings --------------------------------------------------------------------------------------

TEST_F(NailTest, RingsFillTheFingersInOrderThenReplaceTheFirstOfAnotherKind) {
    struct Case {
        const char* name;
        std::vector<int> worn;  // ring per finger before, −1 bare
        int ring;
        std::vector<int> after;
        bool changed;
    };
    // The rule for a tap without a chosen finger: the first bare finger takes the ring, and if
    // none is bare, the first one wearing another kind. With 4, 4, 2, 4, 1 worn, ring 4 replaces
    // the 2 and leaves the 1. If all five already match, nothing changes and the call returns
    // false.
    const Case cases[] = {
        {"a bare hand", {-1, -1, -1, -1, -1}, 4, {4, -1, -1, -1, -1}, true},
        {"the first bare finger", {4, 4, -1, 2, -1}, 4, {4, 4, 4, 2, -1}, true},
        {"all full: the first of another kind", {4, 4, 2, 4, 1}, 4, {4, 4, 4, 4, 1}, true},
        {"all full, first differs", {1, 4, 4, 4, 4}, 4, {4, 4, 4, 4, 4}, true},
        {"all five wear it", {4, 4, 4, 4, 4}, 4, {4, 4, 4, 4, 4}, false},
    };
    NailLayer* l = stage();
    ASSERT_NE(l, nullptr);
    NailHand* hd = hand();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The slots are set directly, bypassing the filling rule, so that arrangements a player
        // would need many taps for can be tested.
        for (int f = 0; f < 5; ++f) hd->ringSlot(f)->changeRing(c.worn[size_t(f)]);
        EXPECT_EQ(hd->addRing(c.ring, nullptr), c.changed);
        std::vector<int> after;
        for (int f = 0; f < 5; ++f) after.push_back(hd->ringSlot(f)->getRingIdx());
        EXPECT_EQ(after, c.after);
        if (c.changed) {
            auto* saved = as<Dictionary>(DataCenterHander::getModelChange(MCP_NAIL_RING));
            ASSERT_NE(saved, nullptr);
            for (int f = 0; f < 5; ++f) {
                // A bare finger has no entry at all in the saved dictionary, so null is the
                // expected value there, not the text -1.
                auto* v = as<Value>(saved->get(std::to_string(f)));
                if (c.after[size_t(f)] < 0) EXPECT_EQ(v, nullptr) << f;
                else EXPECT_EQ(v ? v->asString() : "", std::to_string(c.after[size_t(f)])) << f;
            }
        }
    }
    // Through the panel: a tap fills the next finger and credits step 7.
    for (int f = 0; f < 5; ++f) hd->ringSlot(f)->changeRing(-1);
    tapVariant(7, 3);
    EXPECT_EQ(hd->ringSlot(0)->getRingIdx(), 3);
    EXPECT_EQ(textureOf(hd->ringSlot(0)), "nail_ring_3.png");
    EXPECT_EQ(l->doneSteps().count(7), 1u);
    EXPECT_EQ(l->toolScores().at(7), 202);
}

// Follows one ring through a carry. Touching it empties its finger and creates a loose ring.
// Releasing over another finger puts it there, and releasing elsewhere discards it, and the saved
// rings must agree each time.
TEST_F(NailTest, ARingDraggedOntoAnotherFingerReplacesItsRingAndOneReleasedAwayIsDropped) {
    NailLayer* l = stage();
    ASSERT_NE(l, nullptr);
    NailHand* hd = hand();
    ASSERT_TRUE(hd->addRing(1, hd->ringSlot(1)));
    ASSERT_TRUE(hd->addRing(5, hd->ringSlot(3)));
    turnTo(5);
    const Vec2 from = onHand(hd->ringSlot(1)->position());
    const Vec2 to = onHand(hd->ringSlot(3)->position());
    h().touchDown(from);
    h().step();
    RingSprite* loose = l->looseRing();
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->getRingIdx(), 1);
    EXPECT_EQ(loose->zOrder(), 68);
    EXPECT_EQ(hd->ringSlot(1)->getRingIdx(), -1) << "off the finger while carried";
    h().advanceSeconds(0.3);
    EXPECT_GT(hd->ringSlot(4)->getTip()->opacity(), 200) << "every finger shows its marker";
    // Lifted 200 units away, the ring turns half transparent to show that no finger is in reach.
    // It becomes opaque again over a finger, before the release decides where it goes.
    h().touchMove(from + Vec2(0, 200));
    h().step();
    EXPECT_EQ(loose->opacity(), 125) << "away from every finger";
    h().touchMove(to);
    h().step();
    EXPECT_EQ(loose->opacity(), 255);
    h().touchUp(to);
    h().step();
    EXPECT_EQ(l->looseRing(), nullptr);
    EXPECT_EQ(hd->ringSlot(3)->getRingIdx(), 1) << "replaces the ring there";
    EXPECT_EQ(hd->ringSlot(1)->getRingIdx(), -1) << "the first finger stays empty";
    auto* saved = as<Dictionary>(DataCenterHander::getModelChange(MCP_NAIL_RING));
    ASSERT_NE(saved, nullptr);
    // One entry is left of two: the carried ring 1 now belongs to finger 3, ring 5 that was there
    // is lost, and finger 1 has no entry.
    EXPECT_EQ(saved->count(), 1u);
    EXPECT_EQ(saved->stringFor("3"), "1");
    h().advanceSeconds(0.3);
    EXPECT_EQ(hd->ringSlot(4)->getTip()->opacity(), 0);

    // Carried away from the hand and let go: gone.
    const Vec2 again = onHand(hd->ringSlot(3)->position());
    gesture(again, {Vec2(0, 150), Vec2(0, 300)});
    EXPECT_EQ(l->looseRing(), nullptr);
    for (int f = 0; f < 5; ++f) EXPECT_EQ(hd->ringSlot(f)->getRingIdx(), -1) << f;
    EXPECT_EQ(as<Dictionary>(DataCenterHander::getModelChange(MCP_NAIL_RING))->count(), 0u);
    // A touch on a bare finger is not claimed.
    h().touchDown(again);
    h().step();
    EXPECT_EQ(l->looseRing(), nullptr);
    h().touchUp(again);
    h().step();
}

// ---- saved look ---------------------------------------------------------------------------------

TEST_F(NailTest, EveryPartComesBackAfterLeavingAndTheCanvasesByteForByte) {
    // Princess 1 is used here, so the saved names must carry her number, and a look stored for
    // princess 0 could not satisfy the test.
    NailLayer* l = stage(1);
    ASSERT_NE(l, nullptr);
    NailHand* hd = hand();
    tapVariant(0, 2);
    paintNail(1, 3, kMiddleNail);
    paintNail(3, 4, kNails[1]);
    tapVariant(5, 2);
    brush(kBackOfHand + Vec2(-40, 0), kBackOfHand + Vec2(40, 0));
    // The flowers are painted by a direct call in world coordinates. No drag is released that
    // would save them, hence the explicit save on the next line.
    hd->zjyhuaBrush(onHand(kNails[3] + Vec2(0, -10)), onHand(kNails[3] + Vec2(0, 10)));
    ASSERT_TRUE(hd->zjyhuaBrushSave());
    hd->addApplique(5, true, Vec2(230, 330));
    hd->getAppliqueList()->atAs<TrimSprite>(0)->setRotation(30);
    // The rotation was set straight on the sprite, which writes nothing to the saved look by
    // itself. This call stores the list with the new angle.
    hd->updateAleChange();
    ASSERT_TRUE(hd->addRing(6, hd->ringSlot(4)));
    tapVariant(8, 2);
    // The magic nails come last on purpose. Shapes and nail paint take them off, so choosing them
    // any earlier would leave nothing to restore for this part.
    tapVariant(4, 5);

    const std::vector<uint8_t> polish = pixelsOf(hd->getPolishCanvas());
    const std::vector<uint8_t> pattern = pixelsOf(hd->getPicCanvas());
    const std::vector<uint8_t> flower = pixelsOf(hd->getFlowerCanvas());
    // The tattoo is read from its display because it has no mask, so what is painted is also what
    // is shown. The three nail layers are read from their separate canvases.
    const std::vector<uint8_t> tattoo = pixelsOf(hd->getTattooDisplay());
    const std::vector<uint8_t> polishShown = pixelsOf(hd->getPolishDisplay());
    const std::string polishFile = fileBytes(Files::writableFolder() + "polishBrush1.png");
    ASSERT_FALSE(polishFile.empty());

    NailLayer* back = comeBack(1);
    ASSERT_NE(back, nullptr);
    NailHand* again = hand();
    EXPECT_EQ(again->getSharpIdx(), 2);
    EXPECT_EQ(again->getMagicIdx(), 5);
    EXPECT_FALSE(again->getPolishDisplay()->isVisible()) << "the magic nails cover the paint";
    EXPECT_EQ(again->getBctIdx(), 2);
    EXPECT_EQ(again->ringSlot(4)->getRingIdx(), 6);
    ASSERT_EQ(again->getAppliqueList()->count(), 1u);
    auto* ale = again->getAppliqueList()->atAs<TrimSprite>(0);
    EXPECT_EQ(ale->getIndex(), 5);
    EXPECT_EQ(ale->position(), Vec2(230, 330));
    EXPECT_FLOAT_EQ(ale->rotation(), 30);
    EXPECT_EQ(pixelsOf(again->getPolishCanvas()), polish);
    EXPECT_EQ(pixelsOf(again->getPicCanvas()), pattern);
    EXPECT_EQ(pixelsOf(again->getFlowerCanvas()), flower);
    EXPECT_EQ(pixelsOf(again->getTattooDisplay()), tattoo);
    // The display is compared even though the magic nails hide it: mask and gloss have to be
    // applied again on restoring, or the polish would look wrong once they are taken off.
    EXPECT_EQ(pixelsOf(again->getPolishDisplay()), polishShown);
    EXPECT_EQ(fileBytes(Files::writableFolder() + "polishBrush1.png"), polishFile) << "the file is left alone";
}

// Both versions are stored under the same file name, so a picture remembered from the first visit
// would bring back the older paint. The second return must show the new stroke on the index nail
// as well as the first on the middle nail.
TEST_F(NailTest, ARepaintedCanvasComesBackAsRepaintedNotAsTheFirstVersion) {
    NailLayer* l = stage();
    ASSERT_NE(l, nullptr);
    paintNail(1, 2, kMiddleNail);
    NailLayer* back = comeBack();
    ASSERT_NE(back, nullptr);
    paintNail(1, 5, kNails[1]);
    // The hand is fetched again here instead of through a local pointer, because each return
    // replaces the layer and everything on it.
    const std::vector<uint8_t> second = pixelsOf(hand()->getPolishCanvas());
    back = comeBack();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(pixelsOf(hand()->getPolishCanvas()), second);
    EXPECT_GT(canvasPixel(hand()->getPolishCanvas(), hand()->getPolishDisplay(), kNails[1]).a, 200);
    EXPECT_GT(canvasPixel(hand()->getPolishCanvas(), hand()->getPolishDisplay(), kMiddleNail).a, 200);
}

// No touch up is ever sent, so the usual save at the end of a stroke never runs. Leaving the
// activity has to write the canvas itself.
TEST_F(NailTest, LeavingInTheMiddleOfAStrokeKeepsWhatItPainted) {
    NailLayer* l = stage();
    ASSERT_NE(l, nullptr);
    tapVariant(1, 2);
    const Vec2 offset = penOffset();
    const Vec2 from = onHand(kMiddleNail + Vec2(0, -10)) - offset;
    h().touchDown(from);
    h().step();
    h().touchMove(from + Vec2(0, 10));
    h().step();
    // The pen exists only while a stroke is under way, so this confirms that the finger still
    // counts as down when the activity is left.
    ASSERT_NE(hand()->getPaintPen(), nullptr);
    const std::vector<uint8_t> painted = pixelsOf(hand()->getPolishCanvas());
    // The activity goes while the finger is still down.
    NailLayer* back = comeBack();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(savedText(MCP_NAIL_POLISH_BRUSH), "polishBrush0.png");
    EXPECT_EQ(pixelsOf(hand()->getPolishCanvas()), painted);
}

// Each saved part is read on its own, so a bad entry costs only that part. Reading must not repair
// anything either: the damaged file and the odd values are still there afterwards, until the
// player changes them.
TEST_F(NailTest, DamagedSavedPartsFallBackToTheirDefaultAndLeaveTheRestAndTheFilesAlone) {
    open();
    DataCenterHander::setEnterModelIdx(0);
    const std::string folder = Files::writableFolder();
    {
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete on disk before the nails are built and try to load it.
        std::ofstream(folder + "broken.png") << "not a picture";
    }
    Dictionary* rings = Dictionary::create();
    rings->set("0", String::create("two"));  // not an integer
    rings->set("1", String::create("42"));   // no such ring
    rings->set("2", String::create("3"));    // fine
    Array* ales = Array::create();
    ales->add(String::create("junk"));  // not a dictionary
    Dictionary* noIdx = Dictionary::create();
    noIdx->set("trimAttri_pos", String::create("{1,2}"));
    ales->add(noIdx);
    Dictionary* badIdx = Dictionary::create();
    badIdx->set("trimAttri_idx", String::create("99"));  // not offered
    ales->add(badIdx);
    Dictionary* good = Dictionary::create();
    good->set("trimAttri_idx", String::create("4"));
    good->set("trimAttri_pos", String::create("{240,300}"));
    ales->add(good);
    // The entries fail in different ways: a fraction, a word, an unreadable picture, a missing
    // one, a path leading out of the folder and a number where text belongs. The sound wrist
    // ornament among them shows that its neighbours do not affect it.
    const struct {
        ModelChangePoint point;
        Object* value;
    } saved[] = {
        {MCP_NAIL_SHARP, String::create("2.5")},
        {MCP_NAIL_MAGIC, String::create("x")},
        {MCP_NAIL_BCT, String::create("3")},
        {MCP_NAIL_POLISH_BRUSH, String::create("broken.png")},
        {MCP_NAIL_PIC_BRUSH, String::create("missing.png")},
        {MCP_NAIL_ZJYHUA_BRUSH, String::create("../escape.png")},
        {MCP_NAIL_TATTOO_BRUSH, Integer::create(5)},
        {MCP_NAIL_RING, rings},
        {MCP_NAIL_APPLIQUE, ales},
    };
    for (const auto& s : saved) DataCenterHander::saveModelChange(s.point, s.value);

    NailLayer* l = stage();
    ASSERT_NE(l, nullptr);
    NailHand* hd = hand();
    EXPECT_EQ(hd->getSharpIdx(), 0) << "the default shape";
    EXPECT_LT(hd->getMagicIdx(), 1);
    EXPECT_EQ(hd->getBctIdx(), 3) << "the sound parts are kept";
    // All four painted layers had a bad entry, and each must still exist as a blank texture, ready
    // for the next stroke. The total alpha covers every pixel, so stray remains of a failed load
    // would be noticed.
    for (RenderTexture* rt : {hd->getPolishCanvas(), hd->getPicCanvas(), hd->getFlowerCanvas(), hd->getTattooDisplay()})
        EXPECT_EQ(gt::totalAlpha(rt), 0) << "an empty canvas";
    EXPECT_EQ(hd->ringSlot(0)->getRingIdx(), -1);
    EXPECT_EQ(hd->ringSlot(1)->getRingIdx(), -1);
    EXPECT_EQ(hd->ringSlot(2)->getRingIdx(), 3);
    ASSERT_NE(hd->getAppliqueList(), nullptr);
    ASSERT_EQ(hd->getAppliqueList()->count(), 1u);
    EXPECT_EQ(hd->getAppliqueList()->atAs<TrimSprite>(0)->getIndex(), 4);
    EXPECT_EQ(fileBytes(folder + "broken.png"), "not a picture") << "the damaged file is kept";
    EXPECT_EQ(savedText(MCP_NAIL_POLISH_BRUSH), "broken.png") << "and so is its entry until the next stroke";
    EXPECT_EQ(savedText(MCP_NAIL_SHARP), "2.5");
}

// Two separate packs, each lacking one picture. Without the hand there is nothing to dress but the
// strip still answers, and without one mask the paint is kept but cannot be shown until a shape
// with a mask is chosen.
TEST_F(NailTest, MissingPicturesAreLoggedAndTheRestKeepsWorking) {
    open();
    {
        SCOPED_TRACE("no hand picture");
        NailLayer* l = stage(0, 768, 1152, packWithout({"nail_hand0.png"}));
        ASSERT_NE(l, nullptr);
        // The hand is null in this part, so the fixture's helpers that convert hand positions must
        // not be used here. Tapping the strip is still possible because it belongs to the layer.
        EXPECT_EQ(l->hand(), nullptr);
        EXPECT_TRUE(h().log()->contains("nail_hand0.png"));
        EXPECT_NE(l->toolsPanel(), nullptr) << "the strip still works";
        tapVariant(0, 2);
        EXPECT_TRUE(l->doneSteps().empty()) << "nothing to credit without a hand";
    }
    {
        SCOPED_TRACE("no mask for shape 0");
        NailLayer* l = stage(0, 768, 1152, packWithout({"nail_clip0.png"}));
        ASSERT_NE(l, nullptr);
        ASSERT_NE(l->hand(), nullptr);
        EXPECT_TRUE(h().log()->contains("nail_clip0.png"));
        // Painting goes on without a mask and fills the canvas. That is why the stroke appears
        // after the change to shape 1, with no second stroke.
        paintNail(1, 2, kMiddleNail);
        EXPECT_GT(canvasPixel(hand()->getPolishCanvas(), hand()->getPolishDisplay(), kMiddleNail).a, 200);
        EXPECT_EQ(gt::totalAlpha(hand()->getPolishDisplay()), 0) << "no paint shows where no mask says where the nails are";
        tapVariant(0, 1);
        EXPECT_GT(pixelOf(hand()->getPolishDisplay(), kMiddleNail).a, 200) << "a shape with a mask shows it";
    }
}

TEST_F(NailTest, IndexesTheConfigurationDoesNotOfferAreRefused) {
    NailLayer* l = stage();
    ASSERT_NE(l, nullptr);
    NailHand* hd = hand();
    // The counts give the highest valid index, one less than the count: ring 9, appliqué 11,
    // pattern 8 and tattoo 8. The cases below try the first index past each of these, and negative
    // ones.
    EXPECT_EQ(hd->variantCount(NailHand::kRingTool), 10);
    EXPECT_EQ(hd->variantCount(NailHand::kAleTool), 12);
    EXPECT_EQ(hd->variantCount(NailHand::kPicTool), 9);
    EXPECT_EQ(hd->variantCount(NailHand::kTattooTool), 9);
    const struct {
        const char* name;
        // Each entry makes the call and answers true only if it was refused. Where an index can be
        // read back it must also keep its starting value, which is 0 for the pattern but 1 for the
        // tattoo.
        std::function<bool()> refused;
    } cases[] = {
        {"ring 10", [&] { return !hd->addRing(10, nullptr); }},
        {"ring -2", [&] { return !hd->addRing(-2, hd->ringSlot(0)); }},
        {"appliqué 12", [&] { return hd->addApplique(12, true, Vec2(250, 300)) == nullptr; }},
        {"appliqué -1", [&] { return hd->addApplique(-1, true, Vec2(250, 300)) == nullptr; }},
        {"pattern 9", [&] { return !hd->changePicClip(9) && hd->getPicIdx() == 0; }},
        {"tattoo 9", [&] { return !hd->changeTattooClip(9) && hd->getTattooIdx() == 1; }},
        {"shape 6", [&] { hd->changeSharp(6, true); return hd->getSharpIdx() == 0; }},
        {"magic 7", [&] { hd->changeMagic(7, true); return hd->getMagicIdx() < 1; }},
    };
    for (const auto& c : cases) EXPECT_TRUE(c.refused()) << c.name;
    for (int f = 0; f < 5; ++f) EXPECT_EQ(hd->ringSlot(f)->getRingIdx(), -1);
    // The list is created with the first accepted appliqué, so null shows that the refused calls
    // did not even prepare one.
    EXPECT_EQ(hd->getAppliqueList(), nullptr);
}

// ---- the route ----------------------------------------------------------------------------------

TEST_F(NailTest, FromTheHubThroughEveryToolBackToTheHeartAndInAgainWithEverythingRestored) {
    Stage s;
    s.beforeBuild = buyMagic;
    open();
    buyMagic();
    layer_ = enterThroughHub<NailLayer>(5, 0, s);
    ASSERT_NE(layer_, nullptr);
    EXPECT_EQ(layer_->getMiniGameIdx(), 5);

    // A shape, polish, a pattern, a tattoo and flowers: five steps.
    tapVariant(0, 1);
    nextCredit();
    paintNail(1, 2, kMiddleNail);
    nextCredit();
    paintNail(3, 3, kNails[1]);
    nextCredit();
    tapVariant(5, 4);
    brush(kBackOfHand + Vec2(-50, 0), kBackOfHand + Vec2(50, 0));
    nextCredit();
    turnTo(2);
    const Vec2 at = worldOfTool(2);
    h().touchDown(at);
    h().step();
    h().touchMove(at + Vec2(0, 30));
    h().step();
    Node* image = panel()->toolAt(2)->dragTraget();
    // Asking for the tip of a finger at the origin gives the offset itself. Taking it from the
    // nail's place tells where the finger must go for the flowers to land on the ring finger's
    // nail.
    const Vec2 finger = onHand(kNails[3]) - (NailLayer::flowerTip(image, Vec2()) - Vec2());
    for (int k = -5; k <= 5; ++k) {
        h().touchMove(finger + Vec2(0, float(k) * 4));
        h().step();
    }
    h().touchUp(finger);
    h().step();
    nextCredit();
    // The shape is step 0, the flowers step 2, and polish, pattern and tattoo steps 101 to 103.
    // That makes five of the six the gauge asks for, so success must not have come yet.
    EXPECT_EQ(layer_->doneSteps(), (std::set<int>{0, 2, 101, 102, 103}));
    EXPECT_FALSE(layer_->isSuccessOver());

    // Magic nails make the sixth step; taking them off shows the paint unchanged.
    NailHand* hd = hand();
    // These copies serve twice: straight after the magic nails come off, and, for the polish,
    // again at the end against the hand rebuilt from the saved look.
    const std::vector<uint8_t> polish = pixelsOf(hd->getPolishDisplay());
    const std::vector<uint8_t> pattern = pixelsOf(hd->getPicDisplay());
    const std::vector<uint8_t> flower = pixelsOf(hd->getFlowerDisplay());
    tapVariant(4, 2);
    EXPECT_FALSE(hd->getPolishDisplay()->isVisible());
    nextCredit();
    tapVariant(4, 0);
    EXPECT_EQ(pixelsOf(hd->getPolishDisplay()), polish);
    EXPECT_EQ(pixelsOf(hd->getPicDisplay()), pattern);
    EXPECT_EQ(pixelsOf(hd->getFlowerDisplay()), flower);

    // An appliqué, two rings, and the first ring moved to the middle finger.
    tapVariant(6, 1);
    tapVariant(7, 2);
    tapVariant(7, 4);
    EXPECT_EQ(hd->ringSlot(0)->getRingIdx(), 2);
    EXPECT_EQ(hd->ringSlot(1)->getRingIdx(), 4);
    // The carry first moves a little off the finger and then jumps to the middle finger. Both
    // points are offsets from the thumb's slot, as `gesture()` expects.
    gesture(onHand(hd->ringSlot(0)->position()),
            {Vec2(40, 40), onHand(hd->ringSlot(2)->position()) - onHand(hd->ringSlot(0)->position())});
    EXPECT_EQ(hd->ringSlot(0)->getRingIdx(), -1);
    EXPECT_EQ(hd->ringSlot(2)->getRingIdx(), 2);

    h().advanceSeconds(4.5);
    EXPECT_TRUE(layer_->isSuccessOver());
    // Completion only sets the heart aside. The hub adds it to the total once the player is back,
    // which the checks after the return follow: total one higher, held hearts 0.
    EXPECT_EQ(DataCenterHander::getPreAddHearts(), 1);
    // Every tool used scores 101 × 2 once; the magic nails were taken off again.
    EXPECT_EQ(DataCenterHander::getScore(5), 7 * 202);

    // Everything to be compared later is copied now, since going home destroys the hand along with
    // its textures and sprites.
    const std::vector<uint8_t> polishCanvas = pixelsOf(hd->getPolishCanvas());
    const std::vector<uint8_t> patternCanvas = pixelsOf(hd->getPicCanvas());
    const std::vector<uint8_t> flowerCanvas = pixelsOf(hd->getFlowerCanvas());
    const std::vector<uint8_t> tattoo = pixelsOf(hd->getTattooDisplay());
    const Vec2 alePosition = hd->getAppliqueList()->atAs<TrimSprite>(0)->position();

    // Home: the hub takes the held heart.
    const int hearts = DataCenterHander::getHearts();
    layer_->callBackForHome();
    h().step();
    h().advanceSeconds(2.0);
    // The layer is gone once the hub is back, so both the test's pointer and the fixture's are
    // cleared before anything else uses them.
    layer_ = nullptr;
    bind<NailLayer>(nullptr);
    StartLayer* back = h().find<StartLayer>();
    ASSERT_NE(back, nullptr);
    h().advanceSeconds(4.0);
    EXPECT_EQ(DataCenterHander::getHearts(), hearts + 1);
    EXPECT_EQ(DataCenterHander::getPreAddHearts(), 0);

    // And in again, the way an entry opens it (the hub may be busy with its prom
    // letter now): the hand is rebuilt from the saved look.
    ASSERT_TRUE(LoadingLayer::create()->setCurrentAndNextLayer(back, MiniGameController::miniGameLayer(5), true));
    h().advanceSeconds(3.2);
    // This layer was opened by the loading screen and not by `stage()`, so it has to be bound to
    // the fixture by hand before the helpers work on it.
    layer_ = bind(h().find<NailLayer>());
    ASSERT_NE(layer_, nullptr);
    NailHand* again = hand();
    EXPECT_EQ(again->getSharpIdx(), 1);
    EXPECT_LT(again->getMagicIdx(), 1);
    EXPECT_EQ(pixelsOf(again->getPolishCanvas()), polishCanvas);
    EXPECT_EQ(pixelsOf(again->getPicCanvas()), patternCanvas);
    EXPECT_EQ(pixelsOf(again->getFlowerCanvas()), flowerCanvas);
    EXPECT_EQ(pixelsOf(again->getTattooDisplay()), tattoo);
    EXPECT_EQ(pixelsOf(again->getPolishDisplay()), polish);
    ASSERT_NE(again->getAppliqueList(), nullptr);
    ASSERT_EQ(again->getAppliqueList()->count(), 1u);
    EXPECT_EQ(again->getAppliqueList()->atAs<TrimSprite>(0)->position(), alePosition);
    // The thumb lost its ring 2 to the middle finger and the index finger kept ring 4, which gives
    // -1, 4, 2 and two bare fingers.
    const int rings[] = {-1, 4, 2, -1, -1};
    for (int f = 0; f < 5; ++f) EXPECT_EQ(again->ringSlot(f)->getRingIdx(), rings[f]) << f;
    EXPECT_FALSE(layer_->isSuccessOver()) << "a new visit starts its gauge again";
}

}  // namespace
