// The makeup activity on the real asset pack: the scene it builds, the sponge
// that wipes the foundation, every kind of tool through the real tools strip
// and detail panel (ready-made pictures, pupils, brushes and their erasers),
// what is credited and saved into the princess's look (read back after a
// restart), strokes off the face, variants dragged onto her, the route from
// the hub through the activity and on, and pictures of its main stages.
#include "ActivityFixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "activities/DressupLayer.h"
#include "activities/MakeupLayer.h"
#include "activities/MakeupModel.h"
#include "activities/MiniGameController.h"
#include "app/LoadingLayer.h"
#include "audio/Audio.h"
#include "core/Value.h"
#include "panels/PromDetailIcon.h"
#include "panels/PropDetailPanle.h"
#include "panels/ToolSprite.h"
#include "panels/ToolsPanel.h"
#include "progression/MiniGameNode.h"
#include "progression/StartLayer.h"
#include "render/Image.h"
#include "scene/CellList.h"
#include "scene/Emitter.h"
#include "scene/RenderTexture.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "services/Files.h"

using namespace eng;
using ML = ModelBase::MakeupLayer;

namespace {

using gt::channelDiff;
using gt::pixelAt;
using gt::savedText;

// Per brush pen: a tool of the strip, its page, its painted layer and save points.
struct BrushCase {
    // Used as the SCOPED_TRACE label, so a failure inside the loop tells which brush it belongs
    // to.
    const char* name;
    // Number of the tool in the strip. It is also the key under which toolScores() keeps that
    // tool's points.
    int tool;
    int page;
    MakeupPenType pen;
    ML layer;
    // The shape the brush selects, or -1 for a layer painted without one. Rouge and lips have -1,
    // and the shape check in the brush loop is skipped for them.
    int shape;
    ModelChangePoint brushPoint;
    // Name of the saved canvas picture. It must match both the text stored under brushPoint and
    // the file in the writable folder.
    const char* file;
};
// One brush per painted layer. Where a layer has shapes, the tool picks the shape: eyelash tool 12
// gives shape 2 here, and tool 14 gives shape 4 in the tapping test further down.
const BrushCase kBrushes[] = {
    {"rouge", 2, 2, MakeupPenType_Rouge, ML::Rouge, -1, MCP_ROUGE_BRUSH, "rougeBrush0.png"},
    {"eye shadow", 6, 3, MakeupPenType_EyeShadow, ML::EyeShadow, 2, MCP_EYESHADOW_BRUSH, "eyeShadowBrush0.png"},
    {"eyelashes", 12, 4, MakeupPenType_EyeLash, ML::EyeLash, 2, MCP_EYELASH_BRUSH, "eyeLashBrush0.png"},
    {"eyebrows", 18, 5, MakeupPenType_EyeBrow, ML::EyeBrow, 2, MCP_EYEBROW_BRUSH, "eyeBrowBrush0.png"},
    {"face painting", 24, 6, MakeupPenType_Pic, ML::Pic, 2, MCP_PIC_BRUSH, "picBrush0.png"},
    {"lips", 28, 7, MakeupPenType_Lip, ML::Lip, -1, MCP_LIP_BRUSH, "lipBrush0.png"},
};

// Shared helpers for driving the makeup with touches. A test calls stage() first, which fills
// layer_; model() and the tool helpers then work on that layer. Touch positions are world
// coordinates, so points of the model are converted before they are tapped or stroked.
class MakeupTest : public gt::ActivityTest {
protected:
    // The makeup as the factory makes it and the curtain initialises it, for
    // princess 0, with the strip's opening glide over.
    MakeupLayer* stage(int width = 768, int height = 1152, Language language = Language::English) {
        Stage s;
        s.width = width;
        s.height = height;
        s.language = language;
        // Activity index 3 is the makeup; the same 3 is used for its score and for its hub entry.
        // layer_ is set even if staging fails, which is why the tests assert the result before
        // going on.
        layer_ = stageActivity<MakeupLayer>(3, s);
        return layer_;
    }

    // Reads through layer_ without a null check, so it may only be called after stage() or bind()
    // has given a layer.
    MakeupModel* model() { return layer_->model(); }

    // Taps a tool on its page and lets its detail panel slide in.
    PropDetailPanle* openTool(int nest, int page) {
        // The page is turned before the tool's position is looked up, so that the tap lands where
        // the tool is after the turn.
        turnTo(page);
        h().tap(worldOfTool(nest));
        h().step();
        // An open panel slides out first (0.51 s), then the new one slides in and settles.
        h().advanceSeconds(2.0);
        // Can be null if no panel opened; callers wrap the call in ASSERT_NE.
        return panel()->getPropDetailPanle();
    }

    // The icon of variant i in the open detail panel.
    PromDetailIcon* iconOf(int i) {
        PropDetailPanle* pdp = panel()->getPropDetailPanle();
        return pdp ? gt::iconOf(pdp->getTableView()->cellAt(i)) : nullptr;
    }

    // Taps variant i in the open detail panel.
    void pickVariant(int i) {
        // An ASSERT in this helper returns from the helper only. The test that called it goes on,
        // and its own later checks run with no variant picked.
        PropDetailPanle* pdp = panel()->getPropDetailPanle();
        ASSERT_NE(pdp, nullptr);
        Cell* cell = pdp->getTableView()->cellAt(i);
        ASSERT_NE(cell, nullptr) << "variant " << i;
        // (45, 60) is a point inside the cell in the cell's own coordinates. It is converted
        // because taps are given in world coordinates.
        h().tap(cell->toWorld(Vec2(45, 60)));
        h().step();
    }

    // A stroke through the strip whose brush point runs from `from` to `to`
    // (world), in finger moves of 4 units. `during` runs half way.
    void brushStroke(Vec2 from, Vec2 to, const std::function<void()>& during = nullptr) {
        // The finger does not touch where the brush paints: penOffset supplies the distance
        // between them, so that callers can think in brush points only. The base class name is
        // needed because this method hides the base one, and an unqualified call would not find
        // it.
        ActivityTest::brushStroke(from, to, gt::penOffset(model(), layer_, MakeupLayer::kPenZ), 4, during);
    }

    // The world centre of a painted layer's output, and its stroke rectangle's origin.
    Vec2 layerCentre(ML layer) {
        // ASSERT cannot be used in a function that returns a value, so a missing output is
        // recorded with EXPECT and the origin is returned in its place.
        RenderTexture* out = model()->getMakeupOutput(layer);
        EXPECT_NE(out, nullptr);
        return out ? model()->toWorld(out->position()) : Vec2();
    }
    Vec2 canvasOrigin(ML layer) {
        RenderTexture* canvas = model()->getMakeupCanvas(layer);
        Sprite* mask = model()->getMakeupMask(layer);
        if (!canvas || !mask) return Vec2();
        // The canvas is placed by its centre, so half the mask's size is taken off to reach the
        // corner. For instance, a canvas at (100, 80) with a 60 by 40 mask has its origin at (70,
        // 60). The tests pair this origin with world points when they read a pixel.
        return canvas->position() - Vec2(mask->bounds().size.width / 2, mask->bounds().size.height / 2);
    }
    // Null while no change of scene is under way, which is how the tests tell whether a tap or the
    // back key started one.
    LoadingLayer* loading() { return h().find<LoadingLayer>(); }

    // Set by stage(), or from the running scene in the hub test. It has to be cleared when the
    // harness is restarted or replaced, since the layer it points to goes with the old scene.
    MakeupLayer* layer_ = nullptr;
};

// --- the scene -------------------------------------------------------------------------------

TEST_F(MakeupTest, BuildsTheBackgroundTheModelWithItsFoundationAndTheStrip) {
    // Cleared before staging, so that the welcome voice checked at the end can only come from this
    // start.
    KVAudio::sound.reset();
    MakeupLayer* layer = stage();
    ASSERT_NE(layer, nullptr);
    // The number of steps that completes the activity. The hub test reaches it with seven
    // ready-made picks and one lip stroke.
    EXPECT_FLOAT_EQ(layer->total(), 8);
    ASSERT_NE(layer->background(), nullptr);
    EXPECT_EQ(std::filesystem::path(layer->background()->textureFile()).filename(), "mu_bg.jpg");
    EXPECT_EQ(layer->background()->zOrder(), 0);
    EXPECT_EQ(worldOf(layer->background()), centre());
    EXPECT_EQ(layer->photoSubject(), layer->background());

    MakeupModel* m = layer->model();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->parent(), layer);
    EXPECT_EQ(m->zOrder(), 1);
    EXPECT_FALSE(m->isFullModel());
    // No pen is chosen until a brush variant is picked; shape -1 goes with that state.
    EXPECT_EQ(m->getPenType(), MakeupPenType_None);
    EXPECT_EQ(m->getPenShape(), -1);
    // Every makeup layer is paintable.
    for (ML l : {ML::Lip, ML::EyeBrow, ML::Rouge, ML::Pic, ML::EyeShadow, ML::EyeLash}) {
        EXPECT_NE(m->getMakeupCanvas(l), nullptr) << int(l);
        EXPECT_NE(m->getMakeupMask(l), nullptr) << int(l);
    }
    // The foundation: the picture's size at (482, 646) of the half model, z 0, drawn whole.
    RenderTexture* f = m->getFoundation();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->parent(), m);
    EXPECT_EQ(f->zOrder(), 0);
    EXPECT_EQ(f->position(), Vec2(482, 646));
    // The picture is loaded a second time to get the expected size, so the check follows the asset
    // and holds no fixed numbers.
    Sprite* picture = Sprite::create("mu_fendi.png");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(m->getFoundationSize(), picture->contentSize());
    // Both the rectangle's origin and the point are in the model's coordinates here. The two must
    // be in the same space, or another pixel is read.
    const Color4B middle = pixelAt(f, m->foundationRect().origin, Vec2(482, 646));
    EXPECT_GT(middle.a, 0) << "the face is covered";

    ASSERT_NE(layer->toolsPanel(), nullptr);
    EXPECT_EQ(layer->toolsPanel()->zOrder(), 10);
    // The cast yields the address of the layer's delegate base, which need not equal the address
    // of the layer itself.
    EXPECT_EQ(layer->toolsPanel()->getDelegate(), static_cast<ToolsPanelDelegate*>(layer));
    // Tools are numbered from 0, the sponge, to 30, the one that leads on to the dress-up.
    EXPECT_EQ(layer->toolsPanel()->getToolCount(), 31);
    EXPECT_EQ(layer->toolsPanel()->getCurrentTPSFileName(), "MakeupTPS.plist");

    EXPECT_TRUE(ZKUtils::endWith(Music::currentFile(), "BGM_4.mp3")) << Music::currentFile();
    EXPECT_TRUE(played("Makeup:001")) << "the welcome voice, 1.0 s after the start";
}

// --- the sponge ------------------------------------------------------------------------------

TEST_F(MakeupTest, TheSpongeWipesTheFoundationAndCreditsStepZeroPerWipingMove) {
    MakeupLayer* layer = stage();
    ASSERT_NE(layer, nullptr);
    MakeupModel* m = model();
    ToolSprite* sponge = panel()->toolAt(MakeupLayer::kSponge);
    ASSERT_NE(sponge, nullptr);
    // The centre of the foundation, converted to world coordinates because both touches and
    // clearFendi take those.
    const Vec2 face = m->toWorld(Vec2(482, 646));
    const Vec2 at = worldOfTool(MakeupLayer::kSponge);

    // A press alone is not yet a drag. The finger is pulled 30 units up first, and isDraging() is
    // asserted before anything about the sponge's particles is looked at.
    h().touchDown(at);
    h().step();
    h().touchMove(at + Vec2(0, 30));
    h().step();
    ASSERT_TRUE(panel()->isDraging());
    Emitter* particles = layer->spongeParticles();
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->parent(), sponge->dragTraget());
    EXPECT_EQ(particles->zOrder(), -1);
    const Size box = sponge->dragTraget()->bounds().size;
    // The emitter sits in the middle of the dragged image, so it follows the sponge as its child
    // without being moved by hand.
    EXPECT_EQ(particles->position(), Vec2(box.width / 2, box.height / 2));

    // Moves outside the foundation wipe nothing and credit nothing.
    for (Vec2 p : {Vec2(40, 1000), Vec2(60, 1000)}) {
        // Emptied before each move, so that played() speaks of this move alone and not of an
        // earlier one.
        KVAudio::sound.reset();
        h().touchMove(p);
        h().step();
        EXPECT_FALSE(played("Common:017"));
    }
    EXPECT_TRUE(layer->doneSteps().empty());

    // Over the face: every move that wipes plays the sound; step 0 once a second.
    h().touchMove(face + Vec2(-20, 0));
    h().step();
    for (int i = 1; i <= 4; ++i) {
        KVAudio::sound.reset();
        h().touchMove(face + Vec2(-20.f + 10.f * float(i), 0));
        h().step();
        EXPECT_TRUE(played("Common:017")) << "move " << i;
    }
    // Comparing the whole set also shows that wiping credits no other step.
    EXPECT_EQ(layer->doneSteps(), (std::set<int>{0}));
    // Several moves wiped, yet progress is exactly 1: they came within one second, so the step
    // counted once and no repeat was added.
    EXPECT_FLOAT_EQ(layer->progress(), 1.0f);
    // The sponge is tool 0. Its points are kept per tool, and the activity's total holds the same
    // 101 because no other tool has scored.
    EXPECT_EQ(layer->toolScores().at(0), 101);
    EXPECT_EQ(DataCenterHander::getScore(3), 101);
    // The centre is turned back into model coordinates to match the foundation's rectangle. The
    // sponge passed over it in the second move of the loop.
    const Color4B wiped = pixelAt(m->getFoundation(), m->foundationRect().origin, m->toLocal(face));
    EXPECT_EQ(wiped.a, 0) << "the foundation is gone under the sponge";

    h().touchUp(face + Vec2(20, 0));
    h().step();
    EXPECT_EQ(layer->spongeParticles(), nullptr);
    // Uses the pointer taken during the drag, as the layer has already dropped its own. The
    // emitter must therefore still exist one frame after the release.
    EXPECT_FALSE(particles->isActive()) << "the emission stops when the sponge is let go";
    // Longer than the one second within which a step is not credited again.
    h().advanceSeconds(1.1);
    // A second wipe a second later credits the repeated step 0.1.
    EXPECT_TRUE(m->clearFendi(face + Vec2(0, 10), face + Vec2(20, 10)));
    // These calls go straight to the model, without touches. The return value tells whether the
    // move wiped, and it is the one thing checked.
    EXPECT_FALSE(m->clearFendi(face, face + Vec2(1, 0))) << "a move of 1 unit";
    EXPECT_FALSE(m->clearFendi(Vec2(5, 5), Vec2(25, 5))) << "off the foundation";
}

// --- ready-made pictures and pupils --------------------------------------------------------------

TEST_F(MakeupTest, ReadyMadeVariantsAndPupilsAreShownSavedAndCredited) {
    struct Case {
        const char* name;
        int tool, page;
        ModelChangePoint point;
        // Reads back the chosen variant. A function is used because the pupils have a getter of
        // their own, while the other tools ask for the index of a layer.
        std::function<int(MakeupModel*)> shown;
    };
    const Case cases[] = {
        {"pupils", 1, 1, MCP_PUPIL, [](MakeupModel* m) { return m->getPuilIdx(); }},
        {"rouge", 3, 2, MCP_ROUGE, [](MakeupModel* m) { return m->getMakeupIdx(ML::Rouge); }},
        {"eye shadow", 9, 3, MCP_EYESHADOW, [](MakeupModel* m) { return m->getMakeupIdx(ML::EyeShadow); }},
        {"eyelashes", 15, 4, MCP_EYELASH, [](MakeupModel* m) { return m->getMakeupIdx(ML::EyeLash); }},
        {"eyebrows", 21, 5, MCP_EYEBROW, [](MakeupModel* m) { return m->getMakeupIdx(ML::EyeBrow); }},
        {"face painting", 27, 6, MCP_PIC, [](MakeupModel* m) { return m->getMakeupIdx(ML::Pic); }},
        {"lips", 29, 7, MCP_LIP, [](MakeupModel* m) { return m->getMakeupIdx(ML::Lip); }},
    };
    MakeupLayer* layer = stage();
    ASSERT_NE(layer, nullptr);
    // The cases share one stage, so steps and points add up over the loop and the totals after it
    // depend on each case having run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(openTool(c.tool, c.page), nullptr);
        pickVariant(2);
        EXPECT_EQ(c.shown(model()), 2);
        // The variant's number is saved as text, so 2 is read back as "2".
        EXPECT_EQ(savedText(c.point), "2");
        EXPECT_EQ(layer->doneSteps().count(c.tool), 1u) << "step " << c.tool;
        EXPECT_EQ(layer->toolScores().at(c.tool), 101);
        EXPECT_EQ(layer->currentTool(), panel()->toolAt(c.tool));
        EXPECT_EQ(layer->pickedIndex(), 2);
        // The pupils are not a painted layer and have no ready-made picture or paint output to
        // compare.
        if (c.tool != 1) {
            // Maps the tool to its layer. With the pupils excluded above, the tool left for the
            // last branch is 29, the lips.
            const ML l = c.tool == 3 ? ML::Rouge : c.tool == 9 ? ML::EyeShadow : c.tool == 15 ? ML::EyeLash
                         : c.tool == 21 ? ML::EyeBrow : c.tool == 27 ? ML::Pic : ML::Lip;
            ASSERT_NE(model()->getMakeupReadyMade(l), nullptr);
            EXPECT_TRUE(model()->getMakeupReadyMade(l)->isVisible());
            EXPECT_FALSE(model()->getMakeupOutput(l)->isVisible()) << "the paint is hidden";
        }
        // Variant 0 a second later: none again, saved 0, no step, the score taken back.
        h().advanceSeconds(1.1);
        // Taken after the wait, so a credit for variant 0 would not be swallowed by the one second
        // limit and would show up as a change.
        const float before = layer->progress();
        pickVariant(0);
        EXPECT_EQ(savedText(c.point), "0");
        EXPECT_FLOAT_EQ(layer->progress(), before) << "variant 0 credits no step";
        // The entry stays in the map with 0 points. If it were removed, at() would throw.
        EXPECT_EQ(layer->toolScores().at(c.tool), 0);
        // Keeps the next tool's pick clear of this one, so its step is credited in full.
        h().advanceSeconds(1.1);
    }
    EXPECT_EQ(DataCenterHander::getScore(3), 0) << "every tool's points taken back";
    // Points can be taken back but steps cannot: seven tools gave one step each, and picking
    // variant 0 afterwards left them in place.
    EXPECT_FLOAT_EQ(layer->progress(), 7.0f);
}

// --- brushes ------------------------------------------------------------------------------

TEST_F(MakeupTest, EveryBrushPaintsItsLayerSavesItsCanvasAndCreditsItsStep) {
    MakeupLayer* layer = stage();
    ASSERT_NE(layer, nullptr);
    for (const BrushCase& c : kBrushes) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(openTool(c.tool, c.page), nullptr);
        EXPECT_TRUE(panel()->getPropDetailPanle()->isColorMode());
        PromDetailIcon* icon = iconOf(3);
        ASSERT_NE(icon, nullptr);
        // The colour is read from the icon before the tap, so the pen and the painted pixel are
        // compared with what the panel offered.
        const Color3B colour = icon->getPromColor();
        pickVariant(3);
        EXPECT_TRUE(panel()->isBrushMode());
        EXPECT_EQ(model()->getPenType(), c.pen);
        EXPECT_FALSE(model()->isPenEraser());
        EXPECT_EQ(model()->getPenShape(), c.shape);
        EXPECT_EQ(model()->getPenColour(), colour);
        // Rouge and lips have no shape, so there is nothing to compare for them.
        if (c.shape >= 0) {
            EXPECT_EQ(model()->getMakeupShape(c.layer), c.shape) << "the tap showed the brush's shape";
        }

        // The stroke runs 12 units to either side of the layer's centre, which puts the pixel read
        // afterwards in the middle of the paint.
        const Vec2 mid = layerCentre(c.layer);
        brushStroke(mid + Vec2(-12, 0), mid + Vec2(12, 0));
        // The canvas is read, not the layer's output, since it is the canvas that is saved to the
        // file.
        const Color4B painted = pixelAt(model()->getMakeupCanvas(c.layer), canvasOrigin(c.layer), mid);
        EXPECT_LE(channelDiff(painted, colour), 12) << "canvas " << int(painted.r) << "," << int(painted.g) << ","
                                                    << int(painted.b) << " alpha " << int(painted.a);
        EXPECT_GT(painted.a, 200);
        EXPECT_EQ(savedText(c.brushPoint), c.file);
        EXPECT_TRUE(std::filesystem::exists(h().writableFolder() + "/" + c.file));
        // Brush steps are numbered from 100 plus the pen type, which keeps them apart from
        // ready-made steps, numbered by tool. Rouge gives 101, while its ready-made tool 3 gives
        // step 3.
        EXPECT_EQ(layer->doneSteps().count(100 + int(c.pen)), 1u) << "step " << 100 + int(c.pen);
        EXPECT_EQ(layer->toolScores().at(c.tool), 101);
        EXPECT_EQ(model()->getPaintPen(), nullptr) << "the pen goes when the stroke ends";
        h().advanceSeconds(1.1);
    }
    // Six brushes with one new step each. The waits between them keep one credit from falling into
    // the second after another.
    EXPECT_FLOAT_EQ(layer->progress(), 6.0f);
    EXPECT_EQ(DataCenterHander::getScore(3), 6 * 101);
}

TEST_F(MakeupTest, TheRougeBrushHidesItsImageDuringAColourStrokeAndCreditsStep101Once) {
    MakeupLayer* layer = stage();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(openTool(2, 2), nullptr);
    pickVariant(3);
    Node* image = panel()->toolAt(2)->dragTraget();
    const Vec2 cheek = layerCentre(ML::Rouge);
    // Stays -1 if the callback never runs, so a stroke that skipped it fails the check instead of
    // passing by chance.
    int opacityDuring = -1;
    brushStroke(cheek + Vec2(-30, 0), cheek + Vec2(30, 0), [&] {
        // Waits a little longer than the 0.25 s fade while the finger is still down, then notes
        // the opacity for the check after the stroke.
        h().advanceSeconds(0.3);
        opacityDuring = image->opacity();
    });
    EXPECT_EQ(opacityDuring, 0) << "faded out in 0.25 s";
    h().advanceSeconds(0.3);
    EXPECT_EQ(image->opacity(), 255) << "back after the stroke";
    // The whole set is compared, so tool number 2 must not appear as a step of its own beside 101.
    EXPECT_EQ(layer->doneSteps(), (std::set<int>{101}));
    EXPECT_FLOAT_EQ(layer->progress(), 1.0f);
    EXPECT_EQ(layer->toolScores().at(2), 101);
    // A second stroke is the same step again: 0.1 and the same score.
    h().advanceSeconds(1.1);
    brushStroke(cheek + Vec2(-30, 10), cheek + Vec2(30, 10));
    // The first stroke gave 1 and the repeat adds 0.1. The score does not grow with it: the tool
    // still holds 101, not 202.
    EXPECT_FLOAT_EQ(layer->progress(), 1.1f);
    EXPECT_EQ(DataCenterHander::getScore(3), 101);
}

TEST_F(MakeupTest, TheLipEraserPaintsTheDefaultColourBackWithoutStepOrScore) {
    MakeupLayer* layer = stage();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(openTool(28, 7), nullptr);
    pickVariant(3);
    const Vec2 lips = layerCentre(ML::Lip);
    // A coloured stroke comes first, so that there is paint to remove and a score of 101 to lose.
    brushStroke(lips + Vec2(-15, 0), lips + Vec2(15, 0));
    ASSERT_EQ(layer->toolScores().at(28), 101);
    h().advanceSeconds(1.1);

    // In a brush's panel variant 0 is the eraser; the numbers after it are colours.
    pickVariant(0);
    EXPECT_TRUE(model()->isPenEraser());
    Node* image = panel()->toolAt(28)->dragTraget();
    int opacityDuring = -1;
    const float before = layer->progress();
    // Follows the same path as the coloured stroke, so the pixel read below has been both painted
    // and erased.
    brushStroke(lips + Vec2(-15, 0), lips + Vec2(15, 0), [&] {
        h().advanceSeconds(0.3);
        opacityDuring = image->opacity();
    });
    EXPECT_EQ(opacityDuring, 255) << "the eraser keeps the brush's image visible";
    // Erasing the lips does not leave a transparent hole: the canvas gets the default lip colour
    // back.
    const Color4B back = pixelAt(model()->getMakeupCanvas(ML::Lip), canvasOrigin(ML::Lip), lips);
    EXPECT_LE(channelDiff(back, model()->getLipDefaultColor()), 3);
    EXPECT_FLOAT_EQ(layer->progress(), before) << "no step for the eraser";
    EXPECT_EQ(layer->toolScores().at(28), 0) << "the eraser credits the tool with no score";
    EXPECT_EQ(DataCenterHander::getScore(3), 0);
}

TEST_F(MakeupTest, AStrokeOffTheFacePaintsAndCreditsNothing) {
    MakeupLayer* layer = stage();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(openTool(28, 7), nullptr);
    pickVariant(3);
    // The brush is ready and in colour mode, so the place of the stroke is the sole reason for
    // nothing to happen.
    brushStroke(Vec2(40, 1050), Vec2(90, 1050));
    EXPECT_TRUE(layer->doneSteps().empty());
    // The map has no entry for the tool, which differs from the eraser's case, where an entry with
    // 0 points remains.
    EXPECT_TRUE(layer->toolScores().empty());
    EXPECT_EQ(savedText(MCP_LIP_BRUSH), "<none>");
    EXPECT_FALSE(std::filesystem::exists(h().writableFolder() + "/lipBrush0.png"));
}

// --- tapping tools ------------------------------------------------------------------------------

TEST_F(MakeupTest, TappingABrushShowsThePaintWithItsShapeAndAReadyMadeToolTheReadyMade) {
    struct Case {
        int tool;
        // Where a layer has no shapes, clipPoint merely repeats shownPoint and is not read,
        // because clip is empty.
        ModelChangePoint shownPoint, clipPoint;
        // "0" means the paint is shown, "1" the ready-made picture.
        const char* shown;
        const char* clip;  // "" for layers without shapes or when nothing is saved
    };
    // The order matters. Each ready-made tool follows a brush of the same layer and expects that
    // brush's shape to be still saved: tool 14 stores "4", and tool 15 must leave it at "4".
    const Case cases[] = {
        {2, MCP_ROUGE_SHOWN, MCP_ROUGE_SHOWN, "0", ""},          {3, MCP_ROUGE_SHOWN, MCP_ROUGE_SHOWN, "1", ""},
        {6, MCP_EYESHADOW_SHOWN, MCP_EYESHADOW_CLIP, "0", "2"},  {9, MCP_EYESHADOW_SHOWN, MCP_EYESHADOW_CLIP, "1", "2"},
        {14, MCP_EYELASH_SHOWN, MCP_EYELASH_CLIP, "0", "4"},     {15, MCP_EYELASH_SHOWN, MCP_EYELASH_CLIP, "1", "4"},
        {16, MCP_EYEBROW_SHOWN, MCP_EYEBROW_CLIP, "0", "0"},     {21, MCP_EYEBROW_SHOWN, MCP_EYEBROW_CLIP, "1", "0"},
        {25, MCP_PIC_SHOWN, MCP_PIC_CLIP, "0", "3"},             {27, MCP_PIC_SHOWN, MCP_PIC_CLIP, "1", "3"},
        {28, MCP_LIP_SHOWN, MCP_LIP_SHOWN, "0", ""},             {29, MCP_LIP_SHOWN, MCP_LIP_SHOWN, "1", ""},
    };
    MakeupLayer* layer = stage();
    ASSERT_NE(layer, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        // Calls the layer's handler directly, without a touch, so neither the page nor an open
        // panel plays a part.
        EXPECT_FALSE(layer->toolClicked(panel()->toolAt(c.tool)));
        EXPECT_EQ(savedText(c.shownPoint), c.shown);
        // True when the text has at least one character; rows with an empty clip skip the shape
        // check.
        if (*c.clip) {
            EXPECT_EQ(savedText(c.clipPoint), c.clip);
        }
    }
    // Sponge, pupils and anything outside the strip: nothing, and false.
    for (int n : {0, 1}) EXPECT_FALSE(layer->toolClicked(panel()->toolAt(n)));
    EXPECT_FALSE(layer->toolClicked(nullptr));
    EXPECT_EQ(loading(), nullptr);
}

TEST_F(MakeupTest, TappingEyeShadowToolSixFlashesItsShapeAndToolNineShowsTheReadyMadeAgain) {
    MakeupLayer* layer = stage();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(openTool(9, 3), nullptr);
    // A ready-made picture is put on first, so that the brush tool has something to hide.
    pickVariant(1);
    ASSERT_NE(model()->getMakeupReadyMade(ML::EyeShadow), nullptr);
    h().advanceSeconds(1.1);
    // Through the strip: tapping tool 6 closes the panel of 9 and opens its own.
    h().tap(worldOfTool(6));
    h().step();
    EXPECT_EQ(model()->getMakeupShape(ML::EyeShadow), 2);
    EXPECT_FALSE(model()->getMakeupReadyMade(ML::EyeShadow)->isVisible());
    EXPECT_TRUE(model()->getMakeupOutput(ML::EyeShadow)->isVisible());
    Sprite* tip = nullptr;
    // The preview has no getter, so it is found among the model's children as a sprite with z
    // order 5688. If several matched, the last would be taken.
    for (Node* child : model()->children())
        if (auto* s = dynamic_cast<Sprite*>(child); s && s->zOrder() == 5688) tip = s;
    ASSERT_NE(tip, nullptr) << "the shape's preview";
    EXPECT_EQ(std::filesystem::path(tip->textureFile()).filename(), "mu_es_tip2.png");
    h().advanceSeconds(1.5);
    h().tap(worldOfTool(9));
    h().step();
    h().advanceSeconds(0.6);
    h().tap(worldOfTool(9));
    h().step();
    EXPECT_TRUE(model()->getMakeupReadyMade(ML::EyeShadow)->isVisible());
    EXPECT_FALSE(model()->getMakeupOutput(ML::EyeShadow)->isVisible());
    // The saved flag must agree with what is visible: "1" stands for the ready-made picture.
    EXPECT_EQ(savedText(MCP_EYESHADOW_SHOWN), "1");
}

// --- dragging a variant ---------------------------------------------------------------------------

TEST_F(MakeupTest, AVariantDraggedOntoThePrincessIsAppliedAndOffHerIsNot) {
    MakeupLayer* layer = stage();
    ASSERT_NE(layer, nullptr);
    ToolSprite* lips = panel()->toolAt(29);
    // The icon is built by hand and given variant 3, so the drag handlers can be tested without an
    // open panel.
    PromDetailIcon* icon = PromDetailIcon::create("pdp_none.png");
    ASSERT_NE(icon, nullptr);
    icon->setPromIdx(3);
    layer->addChild(icon, 100);
    // The case off her comes first because it expects index -1, no variant chosen. After the case
    // on her face the index would be 3.
    const struct {
        const char* name;
        Vec2 at;
        int opacity;
        bool applied;
    } cases[] = {{"off her", Vec2(5, 1140), 125, false}, {"on her face", layerCentre(ML::Lip), 255, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        icon->setPosition(c.at);
        // The move handler sets the opacity by the icon's place, 125 off her and 255 on her, so
        // the player sees before letting go whether the variant would be applied.
        layer->detailDragMoved(lips, icon, c.at, c.at);
        EXPECT_EQ(icon->opacity(), c.opacity);
        EXPECT_EQ(layer->detailDragEnd(lips, icon), c.applied);
        EXPECT_EQ(model()->getMakeupIdx(ML::Lip), c.applied ? 3 : -1);
    }
    EXPECT_EQ(layer->doneSteps().count(29), 1u);
}

// --- the saved look ------------------------------------------------------------------------------

TEST_F(MakeupTest, TheLookIsSavedAndRestoredAfterARestartAndTheFoundationComesBack) {
    MakeupLayer* layer = stage();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(openTool(1, 1), nullptr);
    pickVariant(2);
    h().advanceSeconds(1.1);
    ASSERT_NE(openTool(28, 7), nullptr);
    // Read before the restart, as the panel and its icons will be gone when the restored paint is
    // compared.
    Color3B colour = iconOf(3)->getPromColor();
    pickVariant(3);
    const Vec2 lips = layerCentre(ML::Lip);
    brushStroke(lips + Vec2(-15, 0), lips + Vec2(15, 0));
    // Kept in the model's coordinates, because the new model stands in a different scene and the
    // old world point need not lie on her lips there.
    const Vec2 lipsInModel = model()->toLocal(lips);
    // Wipe the face: the foundation is not part of the look.
    EXPECT_TRUE(model()->clearFendi(model()->toWorld(Vec2(470, 646)), model()->toWorld(Vec2(500, 646))));

    // The look must be written before the restart, since what is only in memory does not survive
    // it.
    ASSERT_TRUE(DataCenterHander::saveModelInfosDic());
    h().restart();
    gt::resetGameProcess();
    MultiResolutionSupport::setMultiResolutionEnable();
    ZKUtils::start();
    // The old layer went with the restart. Helpers that go through layer_ cannot be used from here
    // on.
    layer_ = nullptr;
    DataCenterHander::setEnterModelIdx(0);
    EXPECT_EQ(savedText(MCP_PUPIL), "2");
    EXPECT_EQ(savedText(MCP_LIP_BRUSH), "lipBrush0.png");
    EXPECT_EQ(savedText(MCP_LIP_SHOWN), "0");

    // The model is created without the activity around it, which shows that it reads the saved
    // look back by itself.
    MakeupModel* again = MakeupModel::create();
    ASSERT_NE(again, nullptr);
    Scene* scene = Scene::create();
    scene->addChild(again);
    h().showScene(scene);
    h().step();
    EXPECT_EQ(again->getPuilIdx(), 2);
    // The same origin as canvasOrigin() computes, written out because that helper reads the model
    // of layer_, now null.
    const Color4B restored = pixelAt(again->getMakeupCanvas(ML::Lip),
                                     again->getMakeupCanvas(ML::Lip)->position() -
                                         Vec2(again->getMakeupMask(ML::Lip)->bounds().size.width / 2,
                                              again->getMakeupMask(ML::Lip)->bounds().size.height / 2),
                                     again->toWorld(lipsInModel));
    EXPECT_LE(channelDiff(restored, colour), 12);
    // (485, 646) lies on the wipe made before the restart, which ran from x 470 to 500. It would
    // be transparent if the wiping had been saved.
    const Color4B face = pixelAt(again->getFoundation(), again->foundationRect().origin, Vec2(485, 646));
    EXPECT_GT(face.a, 0) << "the foundation covers her face again";
}

// --- the route -----------------------------------------------------------------------------------

TEST_F(MakeupTest, FromTheHubIntoTheMakeupThroughItsStepsAndOnToTheDressUp) {
    // The hub is opened instead of staging the activity, so that the loading screen and the
    // factory are part of the path.
    open();
    DataCenterHander::setEnterModelIdx(0);
    StartLayer* hub = showHub(roomShowingFirst());
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(hub->entry(3), nullptr);
    tapEntry(hub, 3);
    ASSERT_NE(loading(), nullptr);
    h().advanceSeconds(2.0);
    // The layer was created by the route, so it is looked up in the running scene and bound to the
    // fixture; openTool() and model() need it.
    layer_ = bind(h().find<MakeupLayer>());
    ASSERT_NE(layer_, nullptr);
    EXPECT_EQ(layer_->getMiniGameIdx(), 3);
    h().advanceSeconds(1.2);

    // Eight distinct steps complete it: pupils, ready-made rouge, eye shadow,
    // eyelashes, eyebrows, face painting and lips, then a lip stroke.
    const struct {
        int tool, page;
    } picks[] = {{1, 1}, {3, 2}, {9, 3}, {15, 4}, {21, 5}, {27, 6}, {29, 7}};
    for (const auto& p : picks) {
        ASSERT_NE(openTool(p.tool, p.page), nullptr) << p.tool;
        pickVariant(2);
        h().advanceSeconds(1.1);
    }
    // Seven of the eight steps are done, one short of completion.
    EXPECT_FALSE(layer_->isSuccessOver());
    pickVariant(0);  // the lips' picture off again, so the paint shows
    h().advanceSeconds(1.1);
    ASSERT_NE(openTool(28, 7), nullptr);
    pickVariant(2);
    const Vec2 lips = layerCentre(ML::Lip);
    // Step 100 plus the lip pen differs from the ready-made lips' step 29, so it counts as the
    // eighth step and not as a repeat.
    brushStroke(lips + Vec2(-15, 0), lips + Vec2(15, 0));
    EXPECT_FLOAT_EQ(layer_->progress(), 8.0f);
    // Completed when the last heart has flown into the gauge.
    h().advanceSeconds(4.5);
    // Reaching 8 does not set this at once; the hearts' flight has to end first, hence the wait
    // above.
    EXPECT_TRUE(layer_->isSuccessOver());
    EXPECT_EQ(DataCenterHander::getPreAddHearts(), 1);

    // The last tool leads on to the dress-up.
    h().advanceSeconds(0.6);
    // The open panel is closed and given 0.6 s, a little over its 0.51 s slide, before the last
    // tool is tapped.
    panel()->removePropDetailPanle();
    h().advanceSeconds(0.6);
    h().tap(worldOfTool(30));
    h().step();
    ASSERT_NE(loading(), nullptr);
    // The next activity is inspected while the loading screen still holds it, before it takes over
    // the scene.
    auto* next = dynamic_cast<MiniGameBase*>(loading()->nextLayer());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getMiniGameIdx(), 4);
    h().advanceSeconds(2.0);
    EXPECT_NE(h().find<DressupLayer>(), nullptr);
    // The makeup layer has left the scene, so layer_ must not be used after this point.
    EXPECT_EQ(h().find<MakeupLayer>(), nullptr);
    // The look went to storage when the makeup closed.
    EXPECT_TRUE(std::filesystem::exists(DataCenterHander::getModelInfosFilePath()));
}

// The target is checked on the loading screen itself, so the test does not wait for the hub to
// appear.
TEST_F(MakeupTest, BackGoesHomeToTheHub) {
    MakeupLayer* layer = stage();
    ASSERT_NE(layer, nullptr);
    h().pressBack();
    h().step();
    ASSERT_NE(loading(), nullptr);
    EXPECT_NE(dynamic_cast<StartLayer*>(loading()->nextLayer()), nullptr);
}

// --- pictures -------------------------------------------------------------------------------------

TEST_F(MakeupTest, ScreenshotsOfTheMainStages) {
    // TOUR_DIR is a macro that must be set when the test is built. Two frames in two languages
    // with three stages each give twelve pictures.
    const std::string folder = std::string(TOUR_DIR) + "/makeup";
    std::filesystem::create_directories(folder);
    const home_test::Frame frames[] = {home_test::kFrames[0], home_test::kFrames[1]};
    for (const home_test::Frame& f : frames) {
        for (Language language : {Language::English, Language::Chinese}) {
            const std::string tag = std::string(language == Language::Chinese ? "zh" : "en") + "-" + f.name;
            SCOPED_TRACE(tag);
            // The previous harness is dropped before a new one opens, because each round needs its
            // own screen size and language.
            harness_.reset();
            open(f.width, f.height, language);
            MakeupLayer* layer = stage(f.width, f.height, language);
            ASSERT_NE(layer, nullptr);
            ASSERT_TRUE(h().saveScreenshot(folder + "/makeup-open-" + tag + ".png"));
            // Half the foundation wiped.
            const Vec2 face = model()->toWorld(Vec2(482, 646));
            // Nine level wipes, 20 units apart from -80 to 80, each 300 wide, clear a band across
            // the face and leave the rest covered.
            for (float y = -80; y <= 80; y += 20)
                model()->clearFendi(face + Vec2(-150, y), face + Vec2(150, y));
            ASSERT_NE(openTool(28, 7), nullptr);
            pickVariant(3);
            const Vec2 lips = layerCentre(ML::Lip);
            brushStroke(lips + Vec2(-25, 0), lips + Vec2(25, 0));
            h().advanceSeconds(0.5);
            ASSERT_TRUE(h().saveScreenshot(folder + "/makeup-lips-" + tag + ".png"));
            ASSERT_NE(openTool(9, 3), nullptr);
            pickVariant(2);
            // Gives the effects of the pick time to finish, so they do not cover the eye shadow in
            // the picture.
            h().advanceSeconds(4.0);
            ASSERT_TRUE(h().saveScreenshot(folder + "/makeup-shadow-" + tag + ".png"));
            // The next round replaces the harness and this layer with it, so the pointer is
            // cleared first.
            layer_ = nullptr;
        }
    }
}

}  // namespace
