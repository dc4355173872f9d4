// Face care on the real asset pack: the close-up face with its blemishes,
// every tool of its strip used through the real tools panel (cleanser foam,
// the shower, masks and their showers, pimple tool and cream, eye-bag roller,
// tweezers, eye patches from the detail panel, cream, spray, next), the steps
// and scores it credits, what page turns do, what it gives back when
// destroyed, the whole way from the hub to a held heart and back, and
// screenshots of its main stages.
#include "ActivityFixture.h"

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "activities/FaceLayer.h"
#include "activities/FaceModel.h"
#include "activities/MiniGameController.h"
#include "app/LoadingLayer.h"
#include "panels/PromDetailIcon.h"
#include "panels/PropDetailPanle.h"
#include "panels/ToolSprite.h"
#include "panels/ToolsPanel.h"
#include "platform/ZKUtils.h"
#include "progression/MiniGameNode.h"
#include "progression/StartLayer.h"
#include "render/Image.h"
#include "scene/CellList.h"
#include "scene/Emitter.h"
#include "scene/RenderTexture.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "scene/SpriteBatch.h"
#include "scene/SpriteFrame.h"
#include "services/Prefs.h"

using namespace eng;
using home_test::effectIdOf;

namespace {

using gt::aimed;
using gt::alphaAt;
using gt::centreOf;
using gt::line;
using gt::scrub;
using gt::totalAlpha;

// The strip of "FaceTPS.plist": tools per page, in nest order.
constexpr int kToolsPerPage[] = {4, 2, 2, 2, 3, 3};
constexpr int kPages = 6;

// Builds face care and works its tools through the strip. Paths are written as the points where a
// tool should act; aimed() takes the tool's offset away to get the finger's points, so a test can
// speak of the face and not of the finger. face_ has to be set before any helper that reads the
// model or the foam.
class FaceTest : public gt::ActivityTest {
protected:
    void TearDown() override {
        // The layer goes away with the harness, so the pointer is cleared before the base class
        // takes the harness down.
        face_ = nullptr;
        ActivityTest::TearDown();
    }

    // Face care of princess `princess`, made by the factory and initialised as
    // the loading curtain does, as the running scene's only screen; the strip
    // has finished its opening glide and takes touches.
    FaceLayer* stage(int width = 768, int height = 1152, Language language = Language::English, int princess = 0) {
        Stage s;
        s.princess = princess;
        s.width = width;
        s.height = height;
        s.language = language;
        s.freshHarness = true;
        // Gold tools bought before the visit (the strip reads their keys when it is built).
        s.beforeBuild = [this] {
            // Writes one key for each entry of bought_; {8} gives "toolGold_1_8". A test therefore
            // fills bought_ before it calls stage(), as a later change comes too late for the
            // strip.
            for (int i : bought_) eng::Prefs::shared().setBool("toolGold_1_" + std::to_string(i), true);
        };
        // Tells the paging helpers which tool is on which page. Counted from 0, tools 0 to 3 are
        // on page 1, 4 and 5 on page 2, 6 and 7 on page 3, 8 and 9 on page 4, 10 to 12 on page 5
        // and 13 to 15 on page 6.
        setStripPages(gt::StripPages({std::begin(kToolsPerPage), std::end(kToolsPerPage)}));
        face_ = stageActivity<FaceLayer>(1, s);
        return face_;
    }

    // Looked up at each call, so it follows face_ to the newest layer; face_ must not be null.
    FaceModel* model() { return face_->model(); }
    // The size of the part that hangs on the finger, from which the offsets below are worked out.
    Size toolSize(int i) { return tool(i)->dragTraget()->contentSize(); }
    // A point of the model (its own space) in the world.
    Vec2 onModel(Vec2 p) { return model()->toWorld(p); }
    // A node's position is given in its parent's space, so the parent does the conversion. The
    // node must still have a parent.
    Vec2 worldOfChild(Node* n) { return n->parent()->toWorld(n->position()); }

    // Drags tool i as a finger does: up from the strip in small moves to the
    // path's start, through the path, put down at its end.
    void dragTool(int i, const std::vector<Vec2>& path) { ActivityTest::dragTool(i, path, true); }

    // Where each tool works, relative to the finger (w and h the dragged part's size).
    Vec2 cleanserOffset(int i) { return Vec2(0, toolSize(i).height / 2 - 40); }
    // The spray leaves the dragged part at (39, 533), and while it is dragged the part hangs by
    // the anchor (0.5, 0.7). The offset is the difference: for a part of 100 by 600 it is (39 -
    // 50, 533 - 420) = (-11, 113).
    Vec2 showerOffset(int i) {
        const Size s = toolSize(i);
        return Vec2(39 - s.width / 2, 533 - 0.7f * s.height);
    }
    // A point on the middle line of the part, 17 units below its top edge: 83 above the finger for
    // a part 200 high.
    Vec2 maskOffset(int i) { return Vec2(0, toolSize(i).height / 2 - 17); }
    // The upper left corner of the part, which hangs by its middle: (-30, 40) for a part of 60 by
    // 80.
    Vec2 pimpleOffset(int i) { return Vec2(-toolSize(i).width / 2, toolSize(i).height / 2); }
    // The middle of the top edge. Tool 11 is the roller.
    Vec2 eyeBagOffset() { return Vec2(0, toolSize(11).height / 2); }
    // Halfway from the middle of the part to its upper left corner. Tool 12 is the tweezers.
    Vec2 tweezersOffset() { return Vec2(-toolSize(12).width / 4, toolSize(12).height / 4); }

    // A world point on opaque grime of the washable layer.
    Vec2 grimeSpot() {
        // Searches outwards from the middle of the layer, row by row, trying the four mirrored
        // points for each distance. The search runs in the model's space, and only the result is
        // turned into a world point.
        RenderTexture* lh = model()->washableLayer();
        const Size size = model()->washableSize();
        const Vec2 c = lh->position();
        for (float dy = 0; dy < size.height / 2; dy += 6)
            for (float dx = 0; dx < size.width / 2; dx += 6)
                for (Vec2 p : {c + Vec2(dx, dy), c - Vec2(dx, dy), c + Vec2(-dx, dy), c + Vec2(dx, -dy)})
                    if (alphaAt(lh, p) > 200 && alphaAt(lh, p + Vec2(8, 0)) > 200 && alphaAt(lh, p - Vec2(8, 0)) > 200)
                        return model()->toWorld(p);
        ADD_FAILURE() << "no grime";
        // The failure is recorded and the middle of the layer is returned, so the caller still
        // gets a point.
        return model()->toWorld(c);
    }

    // The score kept for activity 1, face care, of the princess who is chosen at the moment.
    int score() { return DataCenterHander::getScore(1); }

    // The foams in the order of the batch's children, oldest first. The list is empty before a
    // tool has made the batch and again after a page turn has let it go.
    std::vector<Sprite*> foams() {
        std::vector<Sprite*> out;
        if (face_->foamBatch())
            for (Node* n : face_->foamBatch()->children()) out.push_back(static_cast<Sprite*>(n));
        return out;
    }
    // A copy of the list with plain pointers. To watch a pimple beyond its removal, a test has to
    // retain it.
    std::vector<Sprite*> pimples() {
        std::vector<Sprite*> out;
        Array* a = model()->getfaceDdArr();
        for (size_t i = 0; a && i < a->count(); ++i) out.push_back(a->atAs<Sprite>(i));
        return out;
    }

    // The eye-patch detail panel, open and slid in.
    PropDetailPanle* openPatches() {
        // The wait covers the panel's slide; before that its cells are not yet at the places where
        // they will be tapped.
        tapTool(FaceLayer::kEyePatch);
        h().advanceSeconds(1.2);
        return panel()->getPropDetailPanle();
    }
    // Pulls variant `index` out of the panel to the left, through `path`, and drops it at the last point.
    void dragVariant(PropDetailPanle* p, int index, const std::vector<Vec2>& path) {
        // The cell has to exist to be grabbed. The assertions end only this helper, so a calling
        // test goes on to its own checks.
        Cell* cell = p->getTableView()->cellAt(index);
        ASSERT_NE(cell, nullptr) << index;
        const Vec2 at = centreOf(cell);
        h().touchDown(at);
        h().step();
        // Two moves of 20 to the left pull the variant out of the list. Only after them is the
        // drag icon expected to exist.
        h().touchMove(at + Vec2(-20, 0));
        h().step();
        h().touchMove(at + Vec2(-40, 0));
        h().step();
        ASSERT_NE(p->getDragIcon(), nullptr);
        // With an empty path the variant is dropped right where it was pulled out.
        Vec2 last = at + Vec2(-40, 0);
        for (Vec2 q : path) {
            h().touchMove(q);
            h().step();
            last = q;
        }
        h().touchUp(last);
        h().step();
    }

    FaceLayer* face_ = nullptr;
    std::vector<int> bought_;
};

// --- opening -------------------------------------------------------------------------------

TEST_F(FaceTest, OpensWithHerFaceAndEveryBlemishInPlace) {
    // Two princesses are enough to show that the file names follow her number while the places
    // stay the same.
    for (int princess : {0, 3}) {
        SCOPED_TRACE(princess);
        FaceLayer* face = stage(768, 1152, Language::English, princess);
        ASSERT_NE(face, nullptr);
        EXPECT_FLOAT_EQ(face->total(), 9);
        EXPECT_EQ(face->getMiniGameIdx(), 1);
        ASSERT_NE(face->background(), nullptr);
        EXPECT_TRUE(ZKUtils::endWith(face->background()->textureFile(), "spa_bg.jpg"));
        EXPECT_EQ(face->background()->position(), centre());
        EXPECT_EQ(face->background()->zOrder(), 0);
        EXPECT_EQ(face->photoSubject(), face->background());
        FaceModel* m = face->model();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->parent(), face);
        EXPECT_EQ(m->zOrder(), 1);
        EXPECT_EQ(m->getCurEMIdx(), princess);
        ASSERT_NE(face->toolsPanel(), nullptr);
        EXPECT_EQ(face->toolsPanel()->zOrder(), 10);
        EXPECT_EQ(face->toolsPanel()->getToolCount(), 16);
        EXPECT_TRUE(played("Wash:001")) << "the welcome voice after a second";

        const std::string n = std::to_string(princess);
        // Places are in the model's own space. The two eye bags have a picture each, while both
        // eyebrows use the same one.
        const struct {
            Sprite* sprite;
            std::string file;
            Vec2 position;
            int z;
        } layers[] = {
            {m->getfaceFace(), "face_face" + n + ".png", {482, 646}, 1},
            {m->leftEyeBag(), "face_yd" + n + "_left.png", {403, 586}, 2},
            {m->rightEyeBag(), "face_yd" + n + "_right.png", {566, 586}, 2},
            {m->getleftMz(), "face_mz" + n + ".png", {402, 697}, 6},
            {m->getrightMz(), "face_mz" + n + ".png", {560, 697}, 6},
        };
        for (const auto& l : layers) {
            SCOPED_TRACE(l.file);
            ASSERT_NE(l.sprite, nullptr);
            EXPECT_EQ(l.sprite->parent(), m);
            EXPECT_TRUE(ZKUtils::endWith(l.sprite->textureFile(), l.file));
            EXPECT_EQ(l.sprite->position(), l.position);
            EXPECT_EQ(l.sprite->zOrder(), l.z);
        }
        EXPECT_FALSE(m->getleftMz()->isFlippedH());
        EXPECT_TRUE(m->getrightMz()->isFlippedH()) << "the right eyebrow is the left one mirrored";
        ASSERT_NE(h().findByTexture("face_hair" + n + ".png", m), nullptr);
        EXPECT_EQ(h().findByTexture("face_hair" + n + ".png", m)->position(), Vec2(490, 812));
        // The hair is above everything else checked here, also above the eye patches that come
        // later at 100.
        EXPECT_EQ(h().findByTexture("face_hair" + n + ".png", m)->zOrder(), 500);
        EXPECT_NE(m->getSpaOrFaceClothes(), nullptr) << "in the robe";

        // The order matters as well as the places, since other tests pick a pimple by its index in
        // this list.
        const Vec2 pimpleAt[] = {{542, 514}, {431, 564}, {475, 630}, {424, 515}, {588, 678}, {572, 544}};
        const std::vector<Sprite*> pp = pimples();
        ASSERT_EQ(pp.size(), 6u);
        for (size_t k = 0; k < 6; ++k) {
            EXPECT_EQ(pp[k]->position(), pimpleAt[k]) << k;
            EXPECT_EQ(pp[k]->zOrder(), 5);
            EXPECT_TRUE(ZKUtils::endWith(pp[k]->textureFile(), "face_dd" + n + ".png"));
            EXPECT_FALSE(FaceModel::isPopped(pp[k]));
        }

        // The washable layer: its picture drawn once into a canvas of its size.
        RenderTexture* lh = m->washableLayer();
        ASSERT_NE(lh, nullptr);
        EXPECT_EQ(lh->parent(), m);
        EXPECT_EQ(lh->position(), Vec2(484, 608));
        EXPECT_EQ(lh->zOrder(), 4);
        // Loaded a second time only to compare its size with the layer's. It is retained because
        // it is never put into a scene.
        Retained<Sprite> picture = Sprite::create("face_lh" + n + ".png");
        ASSERT_NE(picture.get(), nullptr);
        EXPECT_EQ(m->washableSize(), picture->contentSize());
        EXPECT_GT(totalAlpha(lh), 0) << "the grime shows";
        EXPECT_EQ(m->leftEyePatch(), nullptr);
        EXPECT_EQ(m->rightEyePatch(), nullptr);
        // Cleared before the harness goes, as the layer is destroyed with it; the next round
        // stages a new one.
        face_ = nullptr;
        harness_.reset();
    }
}

// --- foam and the shower -----------------------------------------------------------------------

TEST_F(FaceTest, CleanserFoamLandsOnlyInsideTheFaceSquareAndTheShowerRinsesItAndTheGrime) {
    FaceLayer* face = stage();
    ASSERT_NE(face, nullptr);
    const Vec2 faceAt = onModel(Vec2(482, 646));
    const Vec2 nozzle = cleanserOffset(0);

    // High above her face, over the room: no foam, no step.
    pickUp(0);
    // The batch, the face square and the probe are there as soon as the cleanser is picked up,
    // before any foam has landed.
    ASSERT_NE(face->foamBatch(), nullptr);
    EXPECT_EQ(face->foamBatch()->parent(), face);
    EXPECT_EQ(face->foamBatch()->zOrder(), 5);
    ASSERT_NE(face->faceSquare(), nullptr);
    EXPECT_EQ(face->faceSquare()->position(), faceAt);
    EXPECT_NE(face->probe(), nullptr);
    EXPECT_TRUE(static_cast<Sprite*>(tool(0)->dragTraget())->isFlippedV()) << "poured upside down";
    // 420 units above the middle of her face. The stroke is as long as a real one, so the missing
    // foam is due to the place alone.
    const float high = faceAt.y + 420;
    // Taking the nozzle's offset away puts the nozzle, not the finger, at the start of the line.
    approach(Vec2(30, high) - nozzle);
    moveThrough(aimed(line(Vec2(30, high), Vec2(700, high), 30), nozzle));
    putDown();
    EXPECT_TRUE(foams().empty());
    EXPECT_FALSE(face->doneSteps().count(1));
    EXPECT_FALSE(static_cast<Sprite*>(tool(0)->dragTraget())->isFlippedV()) << "the flip is undone";

    // Across her face: foam only on the face square, more than 30 apart.
    dragTool(0, aimed(line(faceAt + Vec2(-300, 0), faceAt + Vec2(300, 0), 60), nozzle));
    // The second cleanser runs 60 units lower. Both strokes begin and end 300 units from the
    // middle, so that they cross the whole face square.
    dragTool(1, aimed(line(faceAt + Vec2(-300, -60), faceAt + Vec2(300, -60), 60), nozzle));
    // Time for the foam to grow to its full size of 1.5.
    h().advanceSeconds(0.3);
    std::vector<Sprite*> placed = foams();
    ASSERT_GE(placed.size(), 4u);
    for (size_t k = 0; k < placed.size(); ++k) {
        const Vec2 world = worldOfChild(placed[k]);
        EXPECT_GT(alphaAt(face->faceSquare(), world), 50) << "foam " << k << " off the face square";
        EXPECT_FLOAT_EQ(placed[k]->scale(), 1.5f) << "grown";
        // The spacing holds within the foam of one cleanser. The texture region tells the two
        // kinds apart, so the last foam of the first stroke is not measured against the first foam
        // of the second.
        if (k > 0 && placed[k]->textureRegion() == placed[k - 1]->textureRegion()) {
            EXPECT_GT(world.distance(worldOfChild(placed[k - 1])), 30);
        }
    }
    // The first foam comes from tool 0 and the last from tool 1, so the children are in the order
    // in which they landed.
    EXPECT_EQ(FrameCache::instance().frame("face_foam0.png")->rect(), placed.front()->textureRegion());
    EXPECT_EQ(FrameCache::instance().frame("face_foam1.png")->rect(), placed.back()->textureRegion());
    EXPECT_TRUE(face->doneSteps().count(1));
    EXPECT_TRUE(played("Common:007"));
    // Each cleanser scores under its own key although both fulfil the same step 1, which gives 2 x
    // 101 = 202.
    EXPECT_EQ(face->toolScores(), (std::map<int, int>{{0, 101}, {1, 101}}));
    EXPECT_EQ(score(), 202);
    nextSecond();

    // The shower: the foam under its spray shrinks away, and the grime it passes over is washed off.
    const long grime = totalAlpha(model()->washableLayer());
    const Vec2 spray = showerOffset(3);
    Sprite* target = placed.front();
    // Keeps the foam alive after the batch has let it go, so that its lost parent can be checked.
    Retained<Sprite> rinsed = target;
    const Vec2 foamAt = worldOfChild(target);
    pickUp(3);
    // Starts 20 units beside the foam. The short moves that follow bring the spray onto it.
    approach(foamAt + Vec2(-20, 0) - spray);
    // The shower hangs by this anchor only while it is held; showerOffset counts on it, and it is
    // back at the middle after the tool is put down.
    EXPECT_EQ(tool(3)->dragTraget()->anchor(), Vec2(0.5f, 0.7f));
    ASSERT_NE(face->toolEffect(), nullptr);
    EXPECT_EQ(face->toolEffect()->parent(), tool(3)->dragTraget());
    EXPECT_EQ(face->toolEffect()->position(), Vec2(39, 533));
    moveThrough(aimed(line(foamAt + Vec2(-20, 0), foamAt, 2), spray));
    EXPECT_TRUE(played("Common:008"));
    h().advanceSeconds(0.3);
    EXPECT_EQ(rinsed->parent(), nullptr) << "shrunk and gone";
    EXPECT_TRUE(face->doneSteps().count(2));
    // On over a spot of grime.
    const Vec2 spot = grimeSpot();
    moveThrough(aimed(line(spot + Vec2(-12, 0), spot + Vec2(12, 0), 6), spray));
    // The spot is turned back into the model's space, in which the canvas has its position.
    EXPECT_LT(alphaAt(model()->washableLayer(), model()->toLocal(spot)), 50) << "washed off under the spray";
    putDown();
    EXPECT_EQ(tool(3)->dragTraget()->anchor(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(face->toolEffect(), nullptr);
    EXPECT_LT(totalAlpha(model()->washableLayer()), grime) << "washed where the spray passed";
    EXPECT_EQ(face->toolScores().at(3), 101) << "the washing scores under key 3";
    EXPECT_EQ(face->toolScores().at(0), 101) << "the rinse scores under key 0, already credited";
    // 202 from the two cleansers and 101 for the washing. The rinse adds nothing, since key 0 was
    // filled by the first cleanser.
    EXPECT_EQ(score(), 303);
    EXPECT_LT(foams().size(), placed.size());

    // A page turn lets the rest of the foam fade away.
    Retained<SpriteBatch> kept = face->foamBatch();
    gotoPage(2);
    EXPECT_EQ(face->foamBatch(), nullptr);
    EXPECT_EQ(face->probe(), nullptr);
    EXPECT_EQ(face->faceSquare(), nullptr);
    // Together with the 0.3 seconds that gotoPage already waits this makes 0.6, just over the 0.5
    // after which the batch goes.
    h().advanceSeconds(0.3);
    EXPECT_EQ(kept->parent(), nullptr) << "removed 0.5 s after the turn";
}

TEST_F(FaceTest, TheGrimeFadesAwayTheFirstTimePageTwoShows) {
    FaceLayer* face = stage();
    ASSERT_NE(face, nullptr);
    RenderTexture* lh = model()->washableLayer();
    ASSERT_NE(lh, nullptr);
    // Lets the test see that the canvas has left the model after the model's own pointer has
    // become null.
    Retained<RenderTexture> kept = lh;
    EXPECT_FALSE(face->isWashableFading());
    const long before = totalAlpha(lh);
    gotoPage(2);  // the turn, then 0.3 s of the eleven steps 0.05 s apart
    EXPECT_TRUE(face->isWashableFading());
    ASSERT_NE(model()->washableLayer(), nullptr);
    EXPECT_LT(totalAlpha(lh), before) << "fading";
    EXPECT_GT(model()->washableFadeCount(), 0);
    // Eleven steps of 0.05 seconds take 0.55. About 0.3 of them have passed, so 0.4 more is enough
    // to reach the end.
    h().advanceSeconds(0.4);
    EXPECT_EQ(model()->washableLayer(), nullptr) << "gone after its fade";
    EXPECT_EQ(kept->parent(), nullptr);
    EXPECT_EQ(model()->washableFadeCount(), 0);
    // For good: the shower finds nothing to wash later.
    gotoPage(1);
    nextSecond();
    // Crosses the place where the grime was. No entry under key 3 means that this shower had
    // nothing to wash.
    dragTool(3, aimed(line(onModel(Vec2(430, 608)), onModel(Vec2(540, 608)), 10), showerOffset(3)));
    EXPECT_EQ(face->toolScores().count(3), 0u);
}

// --- masks and cream ---------------------------------------------------------------------------

TEST_F(FaceTest, MasksArePaintedRinsedOffWithTheOverlayAndFadeOnAPageTurn) {
    const struct {
        int mask, shower, step, score;
        const char* image;
        int fadePage;
    } cases[] = {{4, 5, 24, 101, "face_mmsl_render.png", 3}, {8, 9, 28, 196, "face_mmnl_render.png", 5}};
    // Each mask is followed by the shower beside it on the same page. The step credited is the
    // tool's number plus 20: 24 for mask 4 and 28 for mask 8, and the second one scores more.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        // Mask 8 is used as a bought tool. The entry is set in both rounds and makes no difference
        // to mask 4.
        bought_ = {8};
        FaceLayer* face = stage();
        ASSERT_NE(face, nullptr);
        const Vec2 centreAt = onModel(Vec2(482, 646));
        const Vec2 tip = maskOffset(c.mask);
        dragTool(c.mask, aimed(line(centreAt + Vec2(-120, 0), centreAt + Vec2(120, 0), 24), tip));
        RenderTexture* layer = face->maskLayer();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->parent(), model());
        EXPECT_EQ(layer->position(), Vec2(481, 627));
        EXPECT_EQ(layer->zOrder(), 6);
        ASSERT_NE(face->maskImage(), nullptr);
        EXPECT_TRUE(ZKUtils::endWith(face->maskImage()->textureFile(), c.image));
        // The strokes are kept in world space, at the middle of her face, while the visible mask
        // layer is a child of the model and has a place in the model's space.
        EXPECT_EQ(face->maskStrokes()->position(), centreAt);
        const long painted = totalAlpha(layer);
        EXPECT_GT(painted, 0) << "the mask shows where it was painted";
        EXPECT_GT(totalAlpha(face->maskStrokes()), 0);
        EXPECT_TRUE(face->doneSteps().count(c.step));
        EXPECT_EQ(face->toolScores().at(c.step), c.score);
        EXPECT_TRUE(played("Common:011"));
        EXPECT_TRUE(played("Wash:002"));
        ASSERT_NE(face->brushEffect(), nullptr);
        EXPECT_EQ(face->brushEffect()->zOrder(), 999);
        // The id of the voice's only play so far; if it is the same after the second stroke, the
        // voice was not started again.
        const int voice = effectIdOf("Wash:002");
        nextSecond();
        dragTool(c.mask, aimed(line(centreAt + Vec2(-120, -40), centreAt + Vec2(120, -40), 24), tip));
        EXPECT_EQ(effectIdOf("Wash:002"), voice) << "the mask voice only once a visit";
        EXPECT_EQ(face->maskLayer(), layer) << "the same mask goes on being painted";
        nextSecond();

        // The shower next to it rinses the paint and takes the face overlay off.
        Retained<Sprite> overlay = model()->getfaceFace();
        // Taken before the shower, because the model forgets the overlay as soon as the rinse
        // removes it.
        ASSERT_NE(overlay.get(), nullptr);
        const long before = totalAlpha(layer);
        dragTool(c.shower, aimed(line(centreAt + Vec2(-120, 0), centreAt + Vec2(120, 0), 24), showerOffset(c.shower)));
        EXPECT_LT(totalAlpha(layer), before);
        EXPECT_EQ(model()->getfaceFace(), nullptr);
        EXPECT_EQ(overlay->parent(), nullptr) << "faded out in 0.5 s";
        EXPECT_TRUE(face->doneSteps().count(2));
        // Rinsing a mask scores under key 2, whereas rinsing foam scores under key 0. Both count
        // as step 2.
        EXPECT_EQ(face->toolScores().at(2), 101);

        // The next page turn of 1, 3 or 5 fades the mask away.
        gotoPage(c.fadePage);
        EXPECT_GT(face->fadeStep(), 0);
        h().advanceSeconds(0.6);
        EXPECT_EQ(face->maskLayer(), nullptr);
        EXPECT_EQ(face->maskStrokes(), nullptr);
        EXPECT_EQ(face->fadeStep(), 0);
        face_ = nullptr;
        harness_.reset();
    }
}

TEST_F(FaceTest, CreamIsPaintedAndFadesWhenPutDownAndTheSpraySparkles) {
    FaceLayer* face = stage();
    ASSERT_NE(face, nullptr);
    const Vec2 centreAt = onModel(Vec2(482, 646));
    pickUp(13);
    // The cream needs no offset, as it paints right where the finger is.
    approach(centreAt + Vec2(-100, 0));
    moveThrough(line(centreAt + Vec2(-100, 0), centreAt + Vec2(100, 0), 20));
    RenderTexture* layer = face->maskLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->position(), Vec2(482, 646));
    EXPECT_TRUE(ZKUtils::endWith(face->maskImage()->textureFile(), "face_square.png"));
    EXPECT_GT(totalAlpha(layer), 0);
    EXPECT_TRUE(played("Common:015"));
    EXPECT_TRUE(played("Wash:003"));
    // The cream shares the painting with the masks but has its own sound and voice, so the mask
    // voice must stay silent.
    EXPECT_FALSE(played("Wash:002"));
    EXPECT_TRUE(face->doneSteps().count(13));
    EXPECT_EQ(face->toolScores().at(13), 101);
    putDown();
    // Unlike the masks, the cream does not wait for a page turn: the layer is gone by the time
    // putDown returns.
    EXPECT_EQ(face->maskLayer(), nullptr) << "faded in ten steps after the cream was put down";
    nextSecond();

    pickUp(14);
    Emitter* spray = face->toolEffect();
    ASSERT_NE(spray, nullptr);
    Node* part = tool(14)->dragTraget();
    EXPECT_EQ(spray->parent(), part);
    // Behind the bottle, so that the spray seems to come out of it.
    EXPECT_EQ(spray->zOrder(), -1);
    EXPECT_EQ(spray->position(), Vec2(part->contentSize().width / 2, part->contentSize().height / 2));
    EXPECT_TRUE(face->doneSteps().count(14)) << "credited when the spray starts";
    // This step counts towards the heart but brings no points, which is why nine steps give only
    // eight scores in the long test below.
    EXPECT_EQ(face->toolScores().count(14), 0u) << "no score";
    EXPECT_TRUE(played("Common:019"));
    approach(centreAt);
    moveThrough(line(centreAt, centreAt + Vec2(40, 0), 2));
    // The layer lets go of the spray when the tool is put down; the reference keeps it readable
    // for the next check.
    Retained<Emitter> kept = spray;
    putDown();
    EXPECT_FALSE(kept->isActive()) << "stopped when put down";
    EXPECT_EQ(face->toolEffect(), nullptr);
}

// --- pimples, eye bags, eyebrows --------------------------------------------------------------------

TEST_F(FaceTest, PimplesArePoppedFirstAndOnlyThenTreatedAway) {
    FaceLayer* face = stage();
    ASSERT_NE(face, nullptr);
    // The nearest other pimple is about 79 units away, so small strokes here touch this one only.
    Retained<Sprite> pimple = pimples()[2];  // (475, 630)
    const Vec2 at = onModel(pimple->position());

    // The cream does nothing to a pimple that has not been popped.
    dragTool(7, aimed(scrub(at, 6, 10), pimpleOffset(7)));
    EXPECT_EQ(pimple->opacity(), 255);
    EXPECT_EQ(pimples().size(), 6u);
    EXPECT_FALSE(played("Common:019"));
    nextSecond();

    // The pimple tool pops it once.
    dragTool(6, aimed(line(at + Vec2(-4, 0), at, 2), pimpleOffset(6)));
    EXPECT_TRUE(FaceModel::isPopped(pimple.get()));
    EXPECT_TRUE(ZKUtils::endWith(pimple->textureFile(), "face_dy0.png"));
    EXPECT_TRUE(played("Common:018"));
    EXPECT_TRUE(face->doneSteps().count(4));
    EXPECT_EQ(face->toolScores().at(4), 101);
    // A second play would change this id, so the comparison shows whether the pimple was popped
    // twice.
    const int pop = effectIdOf("Common:018");
    nextSecond();
    dragTool(6, aimed(line(at + Vec2(-4, 0), at, 2), pimpleOffset(6)));
    EXPECT_EQ(effectIdOf("Common:018"), pop) << "a popped pimple is not popped again";
    int popped = 0;
    // Adds 1 for each popped pimple.
    for (Sprite* p : pimples()) popped += FaceModel::isPopped(p);
    EXPECT_EQ(popped, 1) << "only the one under the tool";

    // The cream fades a popped one by 5 for every 1.5 of move, then takes it away.
    pickUp(7);
    approach(at + Vec2(-3, 0) - pimpleOffset(7));
    // Read after the approach, because the way to the pimple may already have faded it a little.
    const uint8_t start = pimple->opacity();
    ASSERT_GT(start, 60) << "the way in took only a little";
    // From 3 left of the pimple to 3 right of it is a move of 6, that is four times 1.5, and 4 x 5
    // = 20.
    moveThrough(aimed({at + Vec2(3, 0)}, pimpleOffset(7)));
    EXPECT_EQ(int(start) - int(pimple->opacity()), 20) << "a move of 6";
    EXPECT_TRUE(played("Common:019"));
    ASSERT_NE(face->brushEffect(), nullptr);
    // A move of 1 is less than one full 1.5, so it takes nothing off.
    moveThrough(aimed({at + Vec2(2, 0)}, pimpleOffset(7)));
    EXPECT_EQ(int(start) - int(pimple->opacity()), 20) << "a move of 1 treats nothing";
    moveThrough(aimed(scrub(at, 6, 14), pimpleOffset(7)));
    putDown();
    EXPECT_EQ(pimple->parent(), nullptr);
    EXPECT_EQ(pimples().size(), 5u);
    EXPECT_TRUE(face->doneSteps().count(5));
    EXPECT_EQ(face->toolScores().at(5), 101);
}

TEST_F(FaceTest, EyeBagsFadeWithTheRollerUntilTheyAreGone) {
    FaceLayer* face = stage();
    ASSERT_NE(face, nullptr);
    Retained<Sprite> left = model()->leftEyeBag();
    Retained<Sprite> right = model()->rightEyeBag();
    const Vec2 at = onModel(left->position());
    const Vec2 roller = eyeBagOffset();
    pickUp(11);
    approach(at + Vec2(-6, 0) - roller);
    ASSERT_NE(model()->leftEyeBag(), nullptr);
    // The roller takes two thirds of the length for moves of 12 and 30, which is 8 and 20, and
    // nothing for a move of 2.
    const struct {
        float length;
        int drop;
    } moves[] = {{12, 8}, {2, 0}, {30, 20}};
    float x = -6;
    for (const auto& m : moves) {
        SCOPED_TRACE(m.length);
        const uint8_t before = left->opacity();
        // Turns back each time so that the roller stays near the bag: x goes from -6 to 6, then to
        // 4, then to -26.
        x = x < 0 ? x + m.length : x - m.length;
        moveThrough(aimed({at + Vec2(x, 0)}, roller));
        EXPECT_EQ(int(before) - int(left->opacity()), m.drop);
    }
    EXPECT_EQ(right->opacity(), 255) << "only the bag under the roller";
    EXPECT_TRUE(played("Common:014"));
    // The step is credited when the bag is gone, not while it is fading.
    EXPECT_FALSE(face->doneSteps().count(6));
    moveThrough(aimed(scrub(at, 30, 20), roller));
    putDown();
    EXPECT_EQ(model()->leftEyeBag(), nullptr);
    EXPECT_EQ(left->parent(), nullptr);
    EXPECT_TRUE(face->doneSteps().count(6));
    // Scored under the tool's number 11, although the step it fulfils is 6.
    EXPECT_EQ(face->toolScores().at(11), 101);
}

TEST_F(FaceTest, EyebrowsTakeSeveralStrokesOfTheTweezers) {
    FaceLayer* face = stage();
    ASSERT_NE(face, nullptr);
    Retained<Sprite> left = model()->getleftMz();
    Retained<Sprite> right = model()->getrightMz();
    const Vec2 tips = tweezersOffset();
    pickUp(12);
    // Both eyebrows blink as soon as the tweezers are lifted, to show where they are to be used.
    EXPECT_GT(left->actionCount(), 0u) << "the eyebrows blink";
    EXPECT_GT(right->actionCount(), 0u);
    // Lets the blinking finish, so that the eyebrow is known to be visible before it is worked on.
    h().advanceSeconds(0.6);
    EXPECT_TRUE(left->isVisible());
    const Vec2 at = onModel(left->position());
    approach(at + Vec2(-5, 0) - tips);
    ASSERT_NE(model()->getleftMz(), nullptr);
    // Each move takes at most twice its length of opacity.
    float x = -5;
    // The tips swing around the eyebrow: x goes from -5 to 5, to 3.5 and to -12.5. The moves take
    // 20, 0 and 32 off the opacity, as one shorter than 2 has no effect.
    for (float length : {10.0f, 1.5f, 16.0f}) {
        SCOPED_TRACE(length);
        const uint8_t before = left->opacity();
        x = x > 0 ? x - length : x + length;
        moveThrough(aimed({at + Vec2(x, 0)}, tips));
        EXPECT_EQ(int(before) - int(left->opacity()), length < 2 ? 0 : int(2 * length));
    }
    EXPECT_GT(left->opacity(), 0) << "one stroke is not enough";
    EXPECT_TRUE(played("Common:013"));
    bool hairs = false;
    // Looks through the layer's own children for an emitter at z 10. Its colour must be that of
    // her eyebrows, given there in bytes and here from 0 to 1, and fade to half alpha.
    for (Node* n : face->children())
        if (auto* e = dynamic_cast<Emitter*>(n); e && e->zOrder() == 10) {
            hairs = true;
            const Color3B c = model()->getMzDefaultColor();
            EXPECT_NEAR(e->config().colorStart.value.r, c.r / 255.0f, 0.01f);
            EXPECT_NEAR(e->config().colorEnd.value.a, 0.5f, 0.01f);
        }
    EXPECT_TRUE(hairs) << "plucked hairs fly";
    putDown();
    EXPECT_FALSE(face->isLeftMzPlucked());
    // Stops as soon as the eyebrow is gone. The limit of 8 keeps the loop from running on if the
    // tool has no effect.
    for (int stroke = 0; stroke < 8 && model()->getleftMz(); ++stroke)
        dragTool(12, aimed(scrub(at, 10, 6), tips));
    EXPECT_EQ(model()->getleftMz(), nullptr);
    EXPECT_EQ(left->parent(), nullptr);
    EXPECT_TRUE(face->isLeftMzPlucked());
    EXPECT_TRUE(face->doneSteps().count(7));
    EXPECT_EQ(face->toolScores().at(7), 101);
    EXPECT_EQ(score(), 101);
    nextSecond();

    const Vec2 rightAt = onModel(right->position());
    // The right eyebrow gets the same treatment, but it must leave the score at 101.
    for (int stroke = 0; stroke < 8 && model()->getrightMz(); ++stroke)
        dragTool(12, aimed(scrub(rightAt, 10, 6), tips));
    EXPECT_EQ(model()->getrightMz(), nullptr);
    EXPECT_TRUE(face->isRightMzPlucked());
    EXPECT_EQ(score(), 101) << "only the left eyebrow scores";
}

// --- eye patches ------------------------------------------------------------------------------

TEST_F(FaceTest, TappingOneEyePatchFillsTheLeftEyeThenTheRightThenNothing) {
    FaceLayer* face = stage();
    ASSERT_NE(face, nullptr);
    PropDetailPanle* p = openPatches();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getOwnTool(), tool(10));
    // One tap a row: the variant, what each eye then wears (-1 is bare), and whether anything
    // changed. The left eye takes a variant it does not yet wear, otherwise the right eye does.
    // With both on 1, a tap on 2 gives 2 and 1, and a second tap gives 2 and 2.
    const struct {
        int variant;
        int left, right;
        bool changed;
    } taps[] = {{1, 1, -1, true}, {1, 1, 1, true}, {1, 1, 1, false}, {2, 2, 1, true}, {2, 2, 2, true}, {0, 0, 2, true}};
    for (const auto& t : taps) {
        SCOPED_TRACE(t.variant);
        // Read anew before each tap, so the comparison tells whether this very tap made the
        // sparkle sound.
        const int sparkle = effectIdOf("Common:012");
        h().tap(centreOf(p->getTableView()->cellAt(t.variant)));
        h().step();
        EXPECT_EQ(FaceModel::patchIndex(model()->leftEyePatch()), t.left);
        EXPECT_EQ(FaceModel::patchIndex(model()->rightEyePatch()), t.right);
        EXPECT_EQ(effectIdOf("Common:012") != sparkle, t.changed);
        h().advanceSeconds(1.05);
    }
    Sprite* l = model()->leftEyePatch();
    EXPECT_EQ(l->position(), Vec2(409, 621));
    EXPECT_EQ(l->zOrder(), 100);
    EXPECT_TRUE(ZKUtils::endWith(l->textureFile(), "fa_mm_0.png"));
    EXPECT_EQ(model()->rightEyePatch()->position(), Vec2(563, 621));
    EXPECT_TRUE(face->doneSteps().count(30));
    // Five patches were put on, but the score is credited once.
    EXPECT_EQ(face->toolScores().at(30), 101);

    // Page 4 or 6 takes both patches off.
    Retained<Sprite> kept = l;
    // The model gives up both patches with the page turn, while the pictures stay for a short
    // fade; the retained one is checked after it.
    gotoPage(6);
    EXPECT_EQ(model()->leftEyePatch(), nullptr);
    EXPECT_EQ(model()->rightEyePatch(), nullptr);
    h().advanceSeconds(0.6);
    EXPECT_EQ(kept->parent(), nullptr);
}

TEST_F(FaceTest, ADroppedEyePatchLandsOnlyOnTheEyeUnderIt) {
    FaceLayer* face = stage();
    ASSERT_NE(face, nullptr);
    PropDetailPanle* p = openPatches();
    ASSERT_NE(p, nullptr);
    // Points on the eyes themselves, a little beside the places (409, 621) and (563, 621) where
    // tapped patches sit.
    const Vec2 leftEye = onModel(Vec2(411, 627)), rightEye = onModel(Vec2(574, 627));
    const Rect body = ZKUtils::calculateAABBInWorld(model());
    // 60 units above the top of the whole model, so the point is away from her at any frame.
    const Vec2 away(centre().x, body.maxY() + 60);

    // Held above her: dimmed; over her: opaque. Dropped away from both eyes: nothing.
    dragVariant(p, 2, {away});
    EXPECT_EQ(model()->leftEyePatch(), nullptr);
    EXPECT_EQ(model()->rightEyePatch(), nullptr);
    EXPECT_FALSE(face->doneSteps().count(30));
    EXPECT_EQ(face->toolScores().count(30), 0u);

    // The second pull is done step by step and not with dragVariant, because the icon has to be
    // looked at while the finger is still down.
    Cell* cell = p->getTableView()->cellAt(2);
    ASSERT_NE(cell, nullptr);
    h().touchDown(centreOf(cell));
    h().step();
    h().touchMove(centreOf(cell) + Vec2(-40, 0));
    h().step();
    PromDetailIcon* icon = p->getDragIcon();
    ASSERT_NE(icon, nullptr);
    h().touchMove(away);
    h().step();
    EXPECT_EQ(icon->opacity(), 125);
    h().touchMove(rightEye);
    h().step();
    EXPECT_EQ(icon->opacity(), 255);
    h().touchUp(rightEye);
    h().step();
    EXPECT_EQ(model()->leftEyePatch(), nullptr);
    // A drop goes to the eye under it, even though the left eye is still bare. A tap would have
    // filled the left one first.
    EXPECT_EQ(FaceModel::patchIndex(model()->rightEyePatch()), 2) << "dropped on the right eye";
    EXPECT_TRUE(face->doneSteps().count(30));
    EXPECT_EQ(face->toolScores().at(30), 101);
    h().advanceSeconds(1.05);

    dragVariant(p, 3, {leftEye});
    EXPECT_EQ(FaceModel::patchIndex(model()->leftEyePatch()), 3);
    EXPECT_EQ(FaceModel::patchIndex(model()->rightEyePatch()), 2);
    h().advanceSeconds(1.05);
    // The left eye already wears variant 3, so the second drop must not play the sound again.
    const int sparkle = effectIdOf("Common:012");
    dragVariant(p, 3, {leftEye});
    EXPECT_EQ(effectIdOf("Common:012"), sparkle) << "the same patch again changes nothing";
}

// --- next, destruction, the whole way --------------------------------------------------------------

TEST_F(FaceTest, NextToolLeavesForTheHairdo) {
    FaceLayer* face = stage();
    ASSERT_NE(face, nullptr);
    // Tool 15 is the last of the strip. It works by a tap and leads to activity 2.
    tapTool(15);
    auto* loading = h().find<LoadingLayer>();
    ASSERT_NE(loading, nullptr);
    auto* next = dynamic_cast<MiniGameBase*>(loading->nextLayer());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getMiniGameIdx(), 2);
    EXPECT_EQ(panel()->getPropDetailPanle(), nullptr) << "no detail panel for the next tool";
}

TEST_F(FaceTest, DestructionGivesBackTheFoamFrames) {
    {
        FaceLayer* face = stage();
        ASSERT_NE(face, nullptr);
        // A path of one point is enough: picking the cleanser up brings the foam frames into the
        // cache.
        dragTool(0, aimed({onModel(Vec2(482, 646))}, cleanserOffset(0)));
        EXPECT_NE(FrameCache::instance().frame("face_foam0.png"), nullptr);
        // The layer dies with the old scene, so the pointer is given up before an empty scene
        // takes its place.
        face_ = nullptr;
        h().showScene(Scene::create());
        h().step(2);
    }
    // The cache outlives the layer, so the frames would stay in it if the layer did not take them
    // out.
    EXPECT_EQ(FrameCache::instance().frame("face_foam0.png"), nullptr);
}

TEST_F(FaceTest, FromTheHubThroughNineStepsToAHeartBackToTheHubAndTheScoreKeptAfterARestart) {
    open();
    DataCenterHander::setEnterModelIdx(0);
    // The gain is measured against this number, so the test does not depend on how many hearts
    // there are at the start.
    const int heartsBefore = DataCenterHander::getHearts();
    // The hub of princess 0, its room placed so that the face-care entry shows.
    const float vw = Director::instance().visibleSize().width;
    StartLayer* hub = showHub(roomShowingLast());
    ASSERT_NE(hub, nullptr);
    const Vec2 entry = worldOf(hub->entry(1));
    // The entry has to lie within the visible width, otherwise the tap below would miss it.
    ASSERT_GT(entry.x, Director::instance().visibleOrigin().x);
    ASSERT_LT(entry.x, Director::instance().visibleOrigin().x + vw);
    h().tap(entry);
    h().step();
    h().advanceSeconds(2.5);
    // The layer was made by the hub and not by stage(), so it has to be handed to the fixture
    // before the tool helpers can be used.
    face_ = bind(h().find<FaceLayer>());
    ASSERT_NE(face_, nullptr) << "the face-care entry opens face care";
    // Waits for the strip to glide in, as stage() does for the other tests.
    h().advanceSeconds(1.2);
    FaceLayer* face = face_;
    const Vec2 centreAt = onModel(Vec2(482, 646));

    dragTool(0, aimed(line(centreAt + Vec2(-200, 0), centreAt + Vec2(200, 0), 40), cleanserOffset(0)));  // 1
    nextSecond();
    ASSERT_FALSE(foams().empty());
    // The place of a foam that has really landed; the shower is aimed at it and not at a fixed
    // point.
    const Vec2 foamAt = worldOfChild(foams().front());
    dragTool(3, aimed(line(foamAt + Vec2(-20, 0), foamAt, 2), showerOffset(3)));  // 2
    nextSecond();
    dragTool(4, aimed(line(centreAt + Vec2(-100, 0), centreAt + Vec2(100, 0), 20), maskOffset(4)));  // 24
    nextSecond();
    const Vec2 pimpleAt = onModel(pimples()[0]->position());
    dragTool(6, aimed(line(pimpleAt + Vec2(-4, 0), pimpleAt, 2), pimpleOffset(6)));  // 4
    nextSecond();
    tapTool(10);
    h().advanceSeconds(1.2);
    ASSERT_NE(panel()->getPropDetailPanle(), nullptr);
    h().tap(centreOf(panel()->getPropDetailPanle()->getTableView()->cellAt(0)));  // 30
    h().step();
    nextSecond();
    const Vec2 bag = onModel(model()->leftEyeBag()->position());
    dragTool(11, aimed(scrub(bag, 30, 30), eyeBagOffset()));  // 6
    nextSecond();
    const Vec2 brow = onModel(model()->getleftMz()->position());
    // The strokes go on until the eyebrow is gone, since a partly plucked one does not credit step
    // 7.
    for (int stroke = 0; stroke < 8 && model()->getleftMz(); ++stroke)
        dragTool(12, aimed(scrub(brow, 20, 6), tweezersOffset()));  // 7
    nextSecond();
    dragTool(13, line(centreAt + Vec2(-100, 0), centreAt + Vec2(100, 0), 20));  // 13
    nextSecond();
    // Eight different steps. One more is needed for the total of nine that the layer asks for.
    EXPECT_EQ(face->doneSteps(), std::set<int>({1, 2, 24, 4, 30, 6, 7, 13}));
    // The spray is the ninth step and completes the visit.
    dragTool(14, {centreAt});  // 14
    EXPECT_EQ(face->doneSteps().size(), 9u);
    // The success is over only when the heart has finished its flight, with half a second to
    // spare.
    h().advanceSeconds(kHeartFlight + 0.5);
    EXPECT_TRUE(face->isSuccessOver());
    EXPECT_EQ(DataCenterHander::getPreAddHearts(), 1) << "one heart held for the hub";
    // Tools 0, 3 (key 3), 0 (rinse, key 0), masks 24, pimples 4, patches 30, bags 11, brows 7, cream 13.
    const int total = 101 * 8;
    // Eight keys of 101 each make 808. The spray is the ninth step and adds nothing.
    EXPECT_EQ(score(), total);

    h().pressBack();
    h().step();
    auto* loading = h().find<LoadingLayer>();
    ASSERT_NE(loading, nullptr);
    auto* back = dynamic_cast<StartLayer*>(loading->nextLayer());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->miniGameIdx(), 1) << "the hub adds face care's heart";
    // Face care is destroyed while the curtain passes, so the pointer is cleared before the time
    // runs.
    face_ = nullptr;
    h().advanceSeconds(2.5);
    EXPECT_NE(h().find<StartLayer>(), nullptr);
    EXPECT_EQ(h().find<FaceLayer>(), nullptr);
    // The held heart is added when the hub opens again, once and no more.
    EXPECT_EQ(DataCenterHander::getHearts(), heartsBefore + 1);

    // After a restart the score is still hers, and a new visit shows every blemish again.
    h().restart();
    // Clears what the process keeps in memory, so the score read below has to come from storage.
    // The princess must be chosen again first, as the score is kept for each of them.
    gt::resetGameProcess();
    DataCenterHander::setEnterModelIdx(0);
    EXPECT_EQ(score(), total);
    // stage() builds its own harness, so the one used for the restart is dropped.
    harness_.reset();
    FaceLayer* again = stage();
    ASSERT_NE(again, nullptr);
    // Only the score is kept. The face itself starts anew, with all six pimples unpopped.
    EXPECT_EQ(pimples().size(), 6u);
    for (Sprite* p : pimples()) EXPECT_FALSE(FaceModel::isPopped(p));
    EXPECT_NE(model()->getleftMz(), nullptr);
    EXPECT_NE(model()->leftEyeBag(), nullptr);
    EXPECT_NE(model()->washableLayer(), nullptr);
    EXPECT_NE(model()->getfaceFace(), nullptr);
    EXPECT_EQ(model()->leftEyePatch(), nullptr);
}

// --- screenshots ----------------------------------------------------------------------------------------

TEST_F(FaceTest, ScreenshotsOfTheMainStages) {
    const std::string folder = std::string(TOUR_DIR) + "/face";
    // Makes the parent folders too and does not mind if they are already there.
    std::filesystem::create_directories(folder);
    for (Language language : {Language::English, Language::Chinese}) {
        // Copies of the first two frames only, which together with the two languages gives four
        // sets of pictures.
        for (const home_test::Frame& f : {home_test::kFrames[0], home_test::kFrames[1]}) {
            const std::string tag = std::string(language == Language::Chinese ? "zh-" : "en-") + f.name;
            SCOPED_TRACE(tag);
            FaceLayer* face = stage(f.width, f.height, language, 1);
            ASSERT_NE(face, nullptr);
            ASSERT_TRUE(h().saveScreenshot(folder + "/open-" + tag + ".png"));

            const Vec2 centreAt = onModel(Vec2(482, 646));
            // Three strokes 80 units apart, so that the foam covers the face and not just one
            // line.
            for (float dy : {-80.0f, 0.0f, 80.0f})
                dragTool(0, aimed(line(centreAt + Vec2(-200, dy), centreAt + Vec2(200, dy), 40), cleanserOffset(0)));
            EXPECT_GE(foams().size(), 5u);
            ASSERT_TRUE(h().saveScreenshot(folder + "/foam-" + tag + ".png"));

            gotoPage(2);
            // More than the 0.55 seconds the grime needs to fade, so the mask is shown on a clean
            // face.
            h().advanceSeconds(0.8);
            for (float dy : {-60.0f, 0.0f, 60.0f})
                dragTool(4, aimed(line(centreAt + Vec2(-150, dy), centreAt + Vec2(150, dy), 30), maskOffset(4)));
            ASSERT_TRUE(h().saveScreenshot(folder + "/mask-" + tag + ".png"));

            gotoPage(3);
            // Lets the mask fade after the turn to page 3, so that the popped pimples are seen
            // without it.
            h().advanceSeconds(0.6);
            // The helper returns its own list, so the loop is not disturbed by what the tool does
            // to the model.
            for (Sprite* p : pimples()) {
                const Vec2 at = onModel(p->position());
                dragTool(6, aimed(line(at + Vec2(-4, 0), at, 2), pimpleOffset(6)));
            }
            ASSERT_TRUE(h().saveScreenshot(folder + "/popped-" + tag + ".png"));

            PropDetailPanle* p = openPatches();
            ASSERT_NE(p, nullptr);
            // The same variant is tapped twice: the first tap covers the left eye, the second the
            // right one.
            h().tap(centreOf(p->getTableView()->cellAt(1)));
            h().step();
            h().tap(centreOf(p->getTableView()->cellAt(1)));
            h().step();
            h().advanceSeconds(1.0);
            ASSERT_TRUE(h().saveScreenshot(folder + "/patches-" + tag + ".png"));
            face_ = nullptr;
            harness_.reset();
        }
    }
}

}  // namespace
