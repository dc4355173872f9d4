// Princess selection: layout, the pixel-exact pick, the two-tap rule with the
// name plate, the record in the data centre, the curtain to the princess's
// hub, drags, and the leaving flag.
#include "home_fixture.h"

#include <cmath>

#include "app/LoadingLayer.h"
#include "progression/Entrance.h"
#include "progression/StartLayer.h"
#include "render/Image.h"
#include "scene/Armature.h"
#include "scene/Emitter.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"
#include "scene/TextLabel.h"

using namespace eng;
using home_test::effectIdOf;

namespace {

// Offset of each princess from the middle of the screen, indexed by her number. The layout test
// adds them to centre() at every frame size, so the group keeps its shape and only the middle
// moves.
const Vec2 kOffsets[4] = {{-18, 77}, {-230, -95}, {233, -73}, {28, -238}};
// Draw order by princess number: from back to front they stand 0, 2, 1, 3. The values are two
// apart, which leaves a free slot above each princess for her name plate at kZ + 1, that is 11,
// 15, 13 and 17.
const int kZ[4] = {10, 14, 12, 16};
// Offset of the name plate from the princess's own position, not from the middle of the screen.
// Princess 1 stands at (-230, -95) from the centre, so her plate belongs at (-220, -35) unless the
// screen edge pushes it sideways.
const Vec2 kPlateOffsets[4] = {{0, 80}, {10, 60}, {0, 40}, {15, 45}};

// Shows the selection screen and finds points to tap by drawing each princess alone. The usual
// order is showEntrance, then freezePoses, then solidPointOf or alphaOf: a point measured on a
// moving princess may no longer lie on her when the tap arrives.
class EntranceTest : public home_test::ScreenTest {
protected:
    // Opens the screen at the given frame and puts the selection in a running scene. A null return
    // means creation failed and entrance_ was not updated, so callers assert the result before
    // they use a helper that reads entrance_.
    Entrance* showEntrance(int w = 768, int hgt = 1152, Language language = Language::English) {
        open(w, hgt, language);
        StartLayer::resetProcessState();
        Scene* scene = Scene::create();
        Entrance* e = Entrance::create();
        if (!e) return nullptr;
        scene->addChild(e);
        h().showScene(scene);
        entrance_ = e;
        return e;
    }

    // Holds every princess in her current pose, so that the pixels under a
    // finger stay where the test measured them.
    void freezePoses() {
        // A princess whose armature could not be built is null and is skipped.
        for (int i = 0; i < 4; ++i)
            if (Armature* a = entrance_->princess(i)) a->motion()->pause();
        h().step();
    }

    // The alpha of one princess drawn alone, for every point of the layer:
    // an independent picture of where she is opaque.
    struct AlphaMap {
        // Retained, so that the pixels live as long as the map, also when maps are collected in a
        // vector.
        Retained<Image> image;
        int alpha(Vec2 p) const {
            // Rounds down instead of cutting off the fraction: -0.5 becomes -1 and counts as
            // outside, where a plain cast would give 0 and read the edge pixel.
            int x = int(std::floor(p.x)), y = int(std::floor(p.y));
            // Outside the picture, or without one, the answer is 0, the same as for a fully
            // transparent pixel.
            if (!image || x < 0 || y < 0 || x >= image->width() || y >= image->height()) return 0;
            // Layer y grows upwards while the image rows are addressed from the top, so the row is
            // mirrored: in a picture 1152 high, y = 0 reads row 1151.
            return image->pixel(x, image->height() - 1 - y).a;
        }
    };
    // Draws the princess with an identity parent transform, so her own position places her on the
    // canvas and the map can be asked with layer coordinates. The canvas is 768 by 1152; whatever
    // falls outside it reads as transparent. The princess must not be null.
    AlphaMap alphaOf(Armature* a) {
        RenderTexture* rt = RenderTexture::create(768, 1152);
        // Starts from full transparency, so any alpha read later comes from the princess alone.
        rt->beginCleared(0, 0, 0, 0);
        a->visit(Affine::identity());
        rt->end();
        return AlphaMap{rt->readImage(true)};
    }

    // A point inside `box` (on a 4-unit grid, away from edges) that satisfies pred, or false.
    template <class Pred>
    static bool findPoint(const Rect& box, Pred pred, Vec2* out) {
        // Goes from the bottom row up and from left to right, and stops at the first point that
        // fits. A box 12 units or less in either direction gives no candidates, and a detail
        // smaller than the 4-unit grid can be stepped over.
        for (float y = box.minY() + 6; y < box.maxY() - 6; y += 4)
            for (float x = box.minX() + 6; x < box.maxX() - 6; x += 4) {
                // The half unit aims at the middle of a pixel when the box starts on a whole unit:
                // from a left edge at 100 the first x is 106.5, well inside column 106, so
                // rounding cannot tip it into the neighbour.
                const Vec2 p(x + 0.5f, y + 0.5f);
                if (pred(p)) {
                    *out = p;
                    return true;
                }
            }
        // The out point is left untouched when nothing fits.
        return false;
    }

    // An opaque point of princess i that no princess above her covers.
    Vec2 solidPointOf(int i) {
        // Takes the measurement from the current pose, so the poses must already be frozen. Her
        // own map says where she is solid, and the maps of the princesses with a higher kZ say
        // where she is hidden.
        Armature* a = entrance_->princess(i);
        AlphaMap own = alphaOf(a);
        std::vector<AlphaMap> above;
        // For princess 1 at 14 this collects only princess 3 at 16; for princess 0 at 10 it
        // collects the other three; for princess 3 it collects none.
        for (int j = 0; j < 4; ++j)
            if (kZ[j] > kZ[i]) above.push_back(alphaOf(entrance_->princess(j)));
        Vec2 p;
        const bool found = findPoint(a->boundingBox(), [&](Vec2 q) {
            // Asks for nearly full alpha, so that the point lies in her body and not on a soft
            // edge where the pick could go either way.
            if (own.alpha(q) < 250) return false;
            // Here even a trace of alpha rules the point out, because a faint pixel of a princess
            // in front might already take the pick.
            for (const AlphaMap& m : above)
                if (m.alpha(q) > 0) return false;
            return true;
        }, &p);
        // Records the failure without ending the test; the caller then receives a default point.
        EXPECT_TRUE(found) << "princess " << i << " has no uncovered solid pixel";
        return p;
    }

    // Sends a complete tap and runs two more frames, so that what the tap set off has happened
    // before the caller checks it.
    void tapAndSettle(Vec2 p) {
        h().tap(p);
        h().step(2);
    }

    // Not owned: the scene holds the screen. After the harness is reset the pointer is stale until
    // the next showEntrance.
    Entrance* entrance_ = nullptr;
};

TEST_F(EntranceTest, LayoutAtThreeFrames) {
    for (const home_test::Frame& f : home_test::kFrames) {
        SCOPED_TRACE(f.name);
        Entrance* e = showEntrance(f.width, f.height);
        ASSERT_NE(e, nullptr);
        const Vec2 mid = centre();
        EXPECT_EQ(e->touchPriority(), 15);
        EXPECT_TRUE(e->touchSwallows());
        EXPECT_TRUE(e->isTouchActive());
        EXPECT_FALSE(e->isBackActive());
        EXPECT_EQ(e->namePlate(), nullptr);

        Sprite* bg = h().findByTexture("enter_bg.jpg");
        Sprite* top = h().findByTexture("enter_bg_top.png");
        ASSERT_TRUE(bg && top);
        EXPECT_EQ(bg->zOrder(), 0);
        EXPECT_EQ(bg->position(), mid);
        // The foreground overlay stands at 58, above the front princess at 16 and above the
        // highest name plate at 17.
        EXPECT_EQ(top->zOrder(), 58);
        EXPECT_EQ(top->position(), mid);
        auto* effect = h().find<Emitter>(e);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->zOrder(), 555);
        EXPECT_TRUE(effect->removesWhenDone());

        for (int i = 0; i < 4; ++i) {
            Armature* a = e->princess(i);
            ASSERT_NE(a, nullptr) << i;
            EXPECT_EQ(a->position(), mid + kOffsets[i]) << i;
            EXPECT_EQ(a->zOrder(), kZ[i]) << i;
            EXPECT_EQ(a->anchor(), Vec2(0.5f, 0.5f));
            EXPECT_EQ(a->motion()->currentIndex(), 0);
            EXPECT_TRUE(a->motion()->isPlaying());
            ASSERT_NE(a->data(), nullptr);
            EXPECT_EQ(a->data()->name, "rukou" + std::to_string(i));
            // One registration per armature file while the screen is open. The two-tap test checks
            // the other half, that the count is back at 0 once the screen is gone.
            EXPECT_EQ(ArmatureLibrary::registrations("rukou" + std::to_string(i) + ".ExportJson"), 1);
        }
        // The tip is recognised by its type and its z order, so the check does not depend on its
        // wording or language.
        auto* tip = dynamic_cast<TextLabel*>(
            h().findFirst([](Node* n) { return dynamic_cast<TextLabel*>(n) && n->zOrder() == 999999; }, e));
        ASSERT_NE(tip, nullptr) << "the health tip";

        // The voice must not have started yet; it has to come within the 0.55 seconds that follow.
        EXPECT_FALSE(played("Choose:001"));
        h().advanceSeconds(0.55);
        EXPECT_TRUE(played("Choose:001"));
        // Drops the screen and the recorded sounds, since the next frame again begins by expecting
        // that the voice has not been played.
        harness_.reset();
        KVAudio::sound.reset();
    }
}

TEST_F(EntranceTest, EachPrincessIsPickedOnHerOwnPixels) {
    ASSERT_NE(showEntrance(), nullptr);
    freezePoses();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The point comes from the drawn pixels and the pick from the screen's own hit test, so
        // the two have to agree without sharing a calculation.
        const Vec2 p = solidPointOf(i);
        EXPECT_EQ(entrance_->princessAt(p), entrance_->princess(i)) << p.x << "," << p.y;
    }
}

TEST_F(EntranceTest, TransparentPartOfAPrincessIsNotAHit) {
    ASSERT_NE(showEntrance(), nullptr);
    freezePoses();
    std::vector<AlphaMap> maps;
    for (int j = 0; j < 4; ++j) maps.push_back(alphaOf(entrance_->princess(j)));
    // Inside princess 0's box, where no princess is drawn at all.
    Vec2 p;
    // A test against bounding boxes alone would report princess 0 at this point. Requiring zero
    // alpha in all four maps makes "nobody" the only right answer.
    ASSERT_TRUE(findPoint(entrance_->princess(0)->boundingBox(), [&](Vec2 q) {
        for (const AlphaMap& m : maps)
            if (m.alpha(q) > 0) return false;
        return true;
    }, &p));
    // Asks the pick directly first, then sends a real tap, so that the touch path is held to the
    // same answer.
    EXPECT_EQ(entrance_->princessAt(p), nullptr);
    tapAndSettle(p);
    EXPECT_EQ(entrance_->namePlate(), nullptr);
    EXPECT_EQ(h().find<LoadingLayer>(), nullptr);
}

TEST_F(EntranceTest, TapFallsThroughATransparentFrontPrincessToTheOneBehind) {
    ASSERT_NE(showEntrance(), nullptr);
    freezePoses();
    // Princess 3 (z 16) stands in front of princess 0 (z 10); their boxes overlap.
    Armature* front = entrance_->princess(3);
    Armature* behind = entrance_->princess(0);
    AlphaMap frontMap = alphaOf(front), behindMap = alphaOf(behind);
    std::vector<AlphaMap> others;
    // Princesses 1 and 2 also stand in front of princess 0, at 14 and 12, so they must be clear at
    // the point as well or one of them would be picked.
    for (int j : {1, 2}) others.push_back(alphaOf(entrance_->princess(j)));
    const Rect fb = front->boundingBox(), bb = behind->boundingBox();
    // The common part of the two boxes: the larger of the minimums up to the smaller of the
    // maximums. Spans of 100 to 300 and 250 to 500 give 250 with a width of 50; boxes that do not
    // meet give a negative size, which the two assertions catch.
    const Rect overlap(std::max(fb.minX(), bb.minX()), std::max(fb.minY(), bb.minY()),
                       std::min(fb.maxX(), bb.maxX()) - std::max(fb.minX(), bb.minX()),
                       std::min(fb.maxY(), bb.maxY()) - std::max(fb.minY(), bb.minY()));
    ASSERT_GT(overlap.size.width, 0);
    ASSERT_GT(overlap.size.height, 0);
    Vec2 p;
    ASSERT_TRUE(findPoint(overlap, [&](Vec2 q) {
        if (frontMap.alpha(q) != 0 || behindMap.alpha(q) < 250) return false;
        for (const AlphaMap& m : others)
            if (m.alpha(q) > 0) return false;
        return true;
    }, &p)) << "no point where the front princess is clear and the one behind is solid";
    EXPECT_EQ(entrance_->princessAt(p), behind);
    tapAndSettle(p);
    EXPECT_EQ(entrance_->namePlateIndex(), 0);
}

TEST_F(EntranceTest, FirstTapShowsThePlateSecondTapEnters) {
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(showEntrance(), nullptr);
        freezePoses();
        const Vec2 p = solidPointOf(i);
        Armature* a = entrance_->princess(i);
        const Vec2 at = a->position();

        // Keeps the id of the last play of the sound. A different id afterwards proves a new play,
        // even if the sound had been heard before.
        const int nameSound = effectIdOf("Common:002");
        tapAndSettle(p);
        Sprite* plate = entrance_->namePlate();
        ASSERT_NE(plate, nullptr);
        EXPECT_EQ(entrance_->namePlateIndex(), i);
        EXPECT_NE(plate->textureFile().find("entranceBtn_" + std::to_string(i) + ".png"), std::string::npos)
            << plate->textureFile();
        EXPECT_EQ(plate->position(), at + kPlateOffsets[i]);
        EXPECT_EQ(plate->zOrder(), kZ[i] + 1);
        EXPECT_LT(plate->zOrder(), 58) << "below the foreground overlay";
        auto* sparkle = h().find<Emitter>(plate);
        ASSERT_NE(sparkle, nullptr);
        EXPECT_EQ(sparkle->zOrder(), 15);
        // The sparkle is placed from the plate's size, 10 left of its middle and 7 above it: on a
        // plate of 200 by 80 that is (90, 47).
        EXPECT_EQ(sparkle->position(),
                  Vec2(plate->bounds().size.width / 2 - 10, plate->bounds().size.height / 2 + 7));
        EXPECT_NE(effectIdOf("Common:002"), nameSound);
        // The first tap only shows the name. The record in the data centre stays at -1 until the
        // second tap on the same princess.
        EXPECT_EQ(DataCenterHander::getEnterModelIdx(), -1) << "not chosen yet";
        EXPECT_EQ(h().find<LoadingLayer>(), nullptr);

        const int click = effectIdOf("Common:button02");
        tapAndSettle(p);
        EXPECT_EQ(DataCenterHander::getEnterModelIdx(), i);
        auto* loading = h().find<LoadingLayer>();
        ASSERT_NE(loading, nullptr);
        EXPECT_TRUE(loading->showsBanner());
        auto* next = dynamic_cast<StartLayer*>(loading->nextLayer());
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->miniGameIdx(), -1);
        EXPECT_TRUE(entrance_->isLeaving());
        EXPECT_NE(effectIdOf("Common:button02"), click);
        host::RecordingHost::Record r;
        ASSERT_TRUE(host_->last(31, &r)) << "interstitial requested";

        // Time for the curtain to finish. After it both the selection and the curtain must be gone
        // and the hub must be the screen on show.
        h().advanceSeconds(2.0);
        EXPECT_EQ(h().find<Entrance>(), nullptr);
        EXPECT_EQ(h().find<LoadingLayer>(), nullptr);
        auto* hub = h().find<StartLayer>();
        ASSERT_NE(hub, nullptr);
        ASSERT_NE(hub->heartPanel(), nullptr);
        EXPECT_NE(h().findByTexture("comm_infos_head" + std::to_string(i) + ".png", hub->heartPanel()), nullptr)
            << "the hub shows the chosen princess's portrait";
        EXPECT_EQ(ArmatureLibrary::registrations("rukou" + std::to_string(i) + ".ExportJson"), 0)
            << "the selection's armature files are released with it";
        // Both resets are needed for the next princess: one drops the hub, the other the recorded
        // choice, which the next round expects to be -1 after its first tap.
        harness_.reset();
        DataCenterHander::resetProcessState();
    }
}

TEST_F(EntranceTest, TapOnAnotherPrincessMovesThePlate) {
    ASSERT_NE(showEntrance(), nullptr);
    freezePoses();
    const Vec2 p1 = solidPointOf(1), p2 = solidPointOf(2);
    tapAndSettle(p1);
    Sprite* plate = entrance_->namePlate();
    ASSERT_NE(plate, nullptr);
    const int sound = effectIdOf("Common:002");
    tapAndSettle(p2);
    EXPECT_EQ(entrance_->namePlate(), plate) << "one plate, moved";
    EXPECT_EQ(entrance_->namePlateIndex(), 2);
    EXPECT_NE(plate->textureFile().find("entranceBtn_2.png"), std::string::npos) << plate->textureFile();
    EXPECT_EQ(plate->position(), entrance_->princess(2)->position() + kPlateOffsets[2]);
    // One above princess 2 at 12, so the moved plate is still behind princess 1 at 14. The z order
    // has to follow the plate along with its position.
    EXPECT_EQ(plate->zOrder(), 13);
    EXPECT_NE(h().find<Emitter>(plate), nullptr) << "the sparkle moves with it";
    EXPECT_NE(effectIdOf("Common:002"), sound);
    EXPECT_EQ(h().find<LoadingLayer>(), nullptr) << "a new princess needs a second tap";

    // A tap on the background leaves the plate where it is.
    tapAndSettle(Vec2(centre().x, Director::instance().visibleOrigin().y + 1140 - 20));
    // The selection must survive the background tap, because the next tap on princess 2 is
    // expected to enter at once and not to show her plate anew.
    EXPECT_EQ(entrance_->namePlateIndex(), 2);

    tapAndSettle(p2);
    EXPECT_EQ(DataCenterHander::getEnterModelIdx(), 2);
    EXPECT_NE(h().find<LoadingLayer>(), nullptr);
}

TEST_F(EntranceTest, PlatesOfTheOuterPrincessesStayReadableOnATallPhone) {
    ASSERT_NE(showEntrance(540, 1170), nullptr);
    freezePoses();
    Director& d = Director::instance();
    const float left = d.visibleOrigin().x, right = left + d.visibleSize().width;
    ASSERT_LT(right - left, 540.f) << "the phone shows less than the design width";
    // Princesses 1 and 2 stand 230 and 233 units to the sides, where a plate can run over the
    // edge. Princess 0 is close to the middle and serves as the case that needs no shift. Each tap
    // goes to a new princess, so none of them enters.
    for (int i : {1, 2, 0}) {
        SCOPED_TRACE(i);
        tapAndSettle(solidPointOf(i));
        Sprite* plate = entrance_->namePlate();
        ASSERT_NE(plate, nullptr);
        ASSERT_EQ(entrance_->namePlateIndex(), i);
        const Rect box = plate->bounds();
        // The small allowance takes up float rounding when the plate sits exactly on the edge.
        EXPECT_GE(box.minX(), left - 0.01f);
        EXPECT_LE(box.maxX(), right + 0.01f);
        const Vec2 exact = entrance_->princess(i)->position() + kPlateOffsets[i];
        EXPECT_EQ(plate->position().y, exact.y) << "only moved sideways";
        if (i == 0) {
            EXPECT_EQ(plate->position(), exact) << "a plate that fits keeps its place";
        }
        h().advanceSeconds(0.5);
    }
}

// Where the head of princess i is in world space: the origin of her "head"
// bone, which sits at the base of the neck (the chin is 26 units above it).
Vec2 neckOf(Armature* a) {
    // The bone's transform gives the point inside the armature, and toWorld adds where the
    // princess stands. Without a head bone the result is the zero point.
    Bone* head = a->bone("head");
    if (!head) return Vec2();
    return a->toWorld(head->poseTransform().apply(Vec2(0, 0)));
}

// A first tap's plate lies on the princess's dress, below her chin, at every
// frame; on the tall phone the side princesses keep their whole faces inside
// the screen.
TEST_F(EntranceTest, PlatesFallOnTheDressAndFacesStayOnScreen) {
    for (const home_test::Frame& f : home_test::kFrames) {
        SCOPED_TRACE(f.name);
        ASSERT_NE(showEntrance(f.width, f.height), nullptr);
        freezePoses();
        Director& d = Director::instance();
        const float left = d.visibleOrigin().x, right = left + d.visibleSize().width;
        // Four different princesses in turn, so every tap is a first tap that moves the plate and
        // the screen is never left.
        for (int i : {3, 1, 2, 0}) {
            SCOPED_TRACE(i);
            Armature* a = entrance_->princess(i);
            ASSERT_NE(a, nullptr);
            const Vec2 neck = neckOf(a);
            // the face is about 47 units to each side of the neck's line
            EXPECT_GE(neck.x - 47, left) << "face cut at the left edge";
            EXPECT_LE(neck.x + 47, right) << "face cut at the right edge";
            tapAndSettle(solidPointOf(i));
            Sprite* plate = entrance_->namePlate();
            ASSERT_NE(plate, nullptr);
            ASSERT_EQ(entrance_->namePlateIndex(), i);
            const Rect box = plate->bounds();
            // With the neck at y = 600 the chin is at 626, and the top of the plate may reach 630:
            // the 4 units allow for a slight overlap.
            EXPECT_LE(box.maxY() - 4, neck.y + 26) << "the plate reaches up over the chin";
            EXPECT_GE(box.minY(), neck.y - 200) << "the plate has dropped off the dress";
            h().advanceSeconds(0.5);
        }
        harness_.reset();
        KVAudio::sound.reset();
    }
}

// The four idle loops are not in step: at any moment the princesses are at
// different points of their sway, blink and wave.
TEST_F(EntranceTest, IdleLoopsAreOffsetFromEachOther) {
    ASSERT_NE(showEntrance(), nullptr);
    // The poses are not frozen here, since the loops have to run for a while before their
    // differences can be seen.
    h().advanceSeconds(1.3);
    std::vector<float> lengths, bodyAngles;
    for (int i = 0; i < 4; ++i) {
        Armature* a = entrance_->princess(i);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(a->data(), nullptr);
        ASSERT_FALSE(a->data()->animations.empty());
        lengths.push_back(float(a->data()->animations[0].frames));
        Bone* arm = a->bone("armR");
        ASSERT_NE(arm, nullptr);
        const Affine& t = arm->poseTransform();
        // The rotation of the right arm, in radians, read from the first column of its transform.
        bodyAngles.push_back(std::atan2(t.b, t.a));
    }
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) {
            // Loops of different length cannot stay in step, even if two of them happened to start
            // together.
            EXPECT_NE(lengths[i], lengths[j]) << i << " and " << j << " loop in the same time";
            // 0.002 radians is about a tenth of a degree: enough to tell two poses apart without
            // demanding a large swing.
            EXPECT_GT(std::abs(bodyAngles[i] - bodyAngles[j]), 0.002f) << i << " and " << j << " move together";
        }
}

TEST_F(EntranceTest, ChinesePlatesUseTheChineseNames) {
    ASSERT_NE(showEntrance(768, 1152, Language::Chinese), nullptr);
    freezePoses();
    tapAndSettle(solidPointOf(3));
    ASSERT_NE(entrance_->namePlate(), nullptr);
    EXPECT_NE(entrance_->namePlate()->textureFile().find("entranceBtn_cn_3.png"), std::string::npos);
}

TEST_F(EntranceTest, SlowDragSelectsFastMoveCancels) {
    ASSERT_NE(showEntrance(), nullptr);
    freezePoses();
    const Vec2 p = solidPointOf(0);
    // 0.04375 inch at 160 dpi and view scale 1 is 7 units; ten moves of 3 units each.
    h().touchDown(p);
    h().step();
    // The finger ends 30 units from its start, far beyond 7, yet no single move is longer than 3.
    // So the limit applies to each move and not to the whole distance.
    for (int k = 1; k <= 10; ++k) {
        h().touchMove(p + Vec2(0, 3.0f * k));
        h().step();
    }
    h().touchUp(p + Vec2(0, 30));
    h().step(2);
    EXPECT_EQ(entrance_->namePlateIndex(), 0) << "small moves still select";

    h().advanceSeconds(0.5);
    // The plate of princess 0 is already showing, so a touch that counted as a tap would now
    // enter. That no curtain appears is what proves the cancel, and coming back to the starting
    // point does not revive the tap.
    h().touchDown(p);
    h().step();
    h().touchMove(p + Vec2(12, 0));
    h().step();
    h().touchMove(p);
    h().step();
    h().touchUp(p);
    h().step(2);
    EXPECT_EQ(h().find<LoadingLayer>(), nullptr) << "one move past the threshold cancels";
    EXPECT_EQ(DataCenterHander::getEnterModelIdx(), -1);
}

TEST_F(EntranceTest, LeavingIgnoresEveryLaterTouch) {
    ASSERT_NE(showEntrance(), nullptr);
    freezePoses();
    // Both points are measured while the selection is still open to touches; the second one is
    // used only after it has begun to leave.
    const Vec2 p0 = solidPointOf(0), p3 = solidPointOf(3);
    tapAndSettle(p0);
    tapAndSettle(p0);
    ASSERT_TRUE(entrance_->isLeaving());
    ASSERT_EQ(DataCenterHander::getEnterModelIdx(), 0);

    // Touches reaching the screen directly (the curtain swallows them on the device).
    Retained<Touch> touch = Retained<Touch>::adopt(new Touch());
    touch->begin(7, p3);
    // A refused touch down is not enough: the touch up and gotoGame are then called directly with
    // another princess, and the choice must still be 0, with one curtain and one host message.
    EXPECT_FALSE(entrance_->onTouchDown(touch.get()));
    entrance_->onTouchUp(touch.get());
    entrance_->gotoGame(entrance_->princess(3));
    EXPECT_EQ(DataCenterHander::getEnterModelIdx(), 0);
    EXPECT_EQ(h().findAll([](Node* n) { return dynamic_cast<LoadingLayer*>(n) != nullptr; }).size(), 1u);
    EXPECT_EQ(host_->count(31), 1u);
}

TEST_F(EntranceTest, MissingArmaturesAreLoggedAndTapsPickNothing) {
    // Opens on the test's own asset folder, which showEntrance cannot do, so this test builds the
    // scene itself.
    open(768, 1152, Language::English, assets_.path());
    Scene* scene = Scene::create();
    Entrance* e = Entrance::create();
    ASSERT_NE(e, nullptr) << "the screen still opens";
    scene->addChild(e);
    h().showScene(scene);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(e->princess(i), nullptr);
    EXPECT_TRUE(h().log()->contains("princess 0 (rukou0) cannot be shown"));
    // The place where princess 0 would stand, her entry in kOffsets. With no armature there the
    // pick has to cope with null princesses and find nobody.
    h().tap(centre() + Vec2(-18, 77));
    h().step(2);
    EXPECT_EQ(e->namePlate(), nullptr);
    EXPECT_EQ(h().find<LoadingLayer>(), nullptr);
}

}  // namespace
