// Pictures of the four princesses, half and full model, with some layers
// dressed: the layers must sit on the body where they belong (eyes on the
// face, clothes on the body, hair on the head). The frames are written to
// $MODEL_SHOTS_DIR when it is set, for a look by eye.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "TestModels.h"
#include "home_fixture.h"
#include "model/ModelBase.h"
#include "panels/TrimSprite.h"
#include "render/Image.h"
#include "scene/Armature.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

using namespace eng;

namespace {

class DressedModel : public gt::BuiltModel<DressedModel> {
public:
    bool init() override {
        if (!ModelBase::init(full_)) return false;
        initWorn(full_);
        initSavedHairRenders(true);
        initHeadWear();
        return true;
    }

private:
    friend class gt::BuiltModel<DressedModel>;
    explicit DressedModel(bool full) : full_(full) {}
    bool full_;
};

// A node's box in world space.
Rect worldBox(Node* n) {
    const Rect r = n->bounds();
    Node* p = n->parent();
    if (!p) return r;
    const Vec2 a = p->toWorld(r.origin);
    const Vec2 b = p->toWorld(Vec2(r.maxX(), r.maxY()));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

class ModelShotsTest : public home_test::ScreenTest {};

TEST_F(ModelShotsTest, FourPrincessesDressedInBothPresentations) {
    open();
    const char* dir = std::getenv("MODEL_SHOTS_DIR");
    if (dir) std::filesystem::create_directories(dir);
    // A look per princess: clothe, hat, earrings, necklace, pupils, hair
    // styles, shoes, accessory and one flower.
    struct Look {
        int clothe, hat, earring, necklace, pupil, back, front, shoe, diamond, flower;
    };
    const Look looks[4] = {
        {2, 1, 1, 2, 0, 0, 0, 1, 1, 0},
        {4, 3, 4, 0, 5, 3, 7, 2, 8, 3},
        {22, 0, 2, 5, 2, 8, 2, 5, 16, 6},
        {9, 10, 9, 9, 8, 12, 20, 9, 5, 10},
    };
    for (int princess = 0; princess < 4; ++princess) {
        DataCenterHander::setEnterModelIdx(princess);
        const Look& l = looks[princess];
        // The look as the activities save it.
        {
            Retained<DressedModel> dress(DressedModel::create(false));
            ASSERT_TRUE(dress);
            dress->changeClothe(l.clothe, true);
            dress->changeHat(l.hat, true);
            dress->changeEarring(l.earring, true);
            dress->changeNecklace(l.necklace, true);
            dress->changePuil(l.pupil, true);
            dress->changeHairBak(l.back);
            dress->changeHairFront(l.front);
            dress->changeShoe(l.shoe, true);
            dress->changeDiamond(l.diamond, true);
            dress->addHeadWear(l.flower, true, Vec2(640, 860));
        }
        for (bool full : {false, true}) {
            SCOPED_TRACE("princess " + std::to_string(princess) + (full ? " full" : " half"));
            DressedModel* m = DressedModel::create(full);
            ASSERT_NE(m, nullptr);
            Scene* scene = Scene::create();
            scene->addChild(m);
            h().showScene(scene);
            h().step(2);
            if (dir) {
                const std::string file = std::string(dir) + "/princess" + std::to_string(princess) +
                                         (full ? "_full.png" : "_half.png");
                EXPECT_TRUE(h().saveScreenshot(file));
            }
            Retained<Image> shot = h().screenshot();
            ASSERT_TRUE(shot);

            // Where the layers sit, in world space.
            const Rect eyes = worldBox(m->getEyeArmature());
            const Vec2 eyeCentre(eyes.midX(), eyes.midY());
            const Rect body = worldBox(m);
            EXPECT_TRUE(body.contains(eyeCentre));
            // The eye pair centre lies on the face line, in the upper part of the figure.
            const Vec2 faceLine = m->toWorld(m->convertPos(174, 632));
            EXPECT_NEAR(eyeCentre.x, faceLine.x, 3);
            EXPECT_NEAR(eyeCentre.y, faceLine.y, 3);
            EXPECT_GT(eyeCentre.y, body.minY() + body.size.height * (full ? 0.85f : 0.55f));
            // Hair around the head, behind the eyes.
            EXPECT_TRUE(worldBox(m->getHairBackLine()).contains(eyeCentre));
            EXPECT_TRUE(m->isInHairByPoint(m->convertPos(174, 700))) << "hair above the face";
            // The dress below the eyes, over the body's middle.
            const Rect dress = worldBox(m->getClotheSprite());
            EXPECT_LT(dress.midY(), eyeCentre.y);
            EXPECT_GT(dress.maxX(), body.midX());
            EXPECT_LT(dress.minX(), body.midX());
            if (m->getHatSprite()) {
                EXPECT_GT(worldBox(m->getHatSprite()).midY(), eyeCentre.y) << "hat on the head";
            }
            if (full) {
                EXPECT_LT(worldBox(m->getShoeSprite()).midY(), dress.midY()) << "shoes under the dress";
                EXPECT_LT(worldBox(m->getShoeSprite()).minY(), body.minY() + 10);
            }
            // The eye region is drawn (pupils darker than the skin around them).
            const Vec2 iris = m->toWorld(m->convertHalfToFullPos(Vec2(409, 621)));
            const Vec2 cheek = m->toWorld(m->convertHalfToFullPos(Vec2(409, 560)));
            auto lum = [&](Vec2 p) {
                const Color4B c = shot->pixel(int(p.x), shot->height() - 1 - int(p.y));
                return c.r + c.g + c.b;
            };
            EXPECT_LT(lum(iris), lum(cheek)) << "an iris on the left eye";
        }
    }
}

// The upper lids are drawn over the face: at rest they must look like the face
// itself plus lashes, crease and shade, never a lighter patch (a lid band in a
// flat skin tone shows as a rectangle over a modelled face). The same frame is
// drawn with and without the lid pictures and compared inside their box.
TEST_F(ModelShotsTest, EyelidsAtRestNeverLightenTheFace) {
    open();
    for (int princess = 0; princess < 4; ++princess) {
        SCOPED_TRACE("princess " + std::to_string(princess));
        DataCenterHander::setEnterModelIdx(princess);
        DressedModel* m = DressedModel::create(false);
        ASSERT_NE(m, nullptr);
        Scene* scene = Scene::create();
        scene->addChild(m);
        h().showScene(scene);
        Armature* eyes = m->getEyeArmature();
        ASSERT_NE(eyes, nullptr);
        eyes->motion()->pause();  // lids open, as at the start of the loop
        Bone* lidBone = eyes->bone("1");
        ASSERT_NE(lidBone, nullptr);
        Node* lid = lidBone->display(0);
        ASSERT_NE(lid, nullptr);
        h().step(2);
        Retained<Image> with = h().screenshot();
        const Rect box = worldBox(lid);
        lid->setVisible(false);
        h().step();
        Retained<Image> without = h().screenshot();
        ASSERT_TRUE(with && without);
        int lighter = 0, total = 0;
        for (int y = int(box.minY()) + 1; y < int(box.maxY()) - 1; ++y)
            for (int x = int(box.minX()) + 1; x < int(box.maxX()) - 1; ++x) {
                const int row = with->height() - 1 - y;
                if (x < 0 || row < 0 || x >= with->width() || row >= with->height()) continue;
                const Color4B a = with->pixel(x, row), b = without->pixel(x, row);
                ++total;
                if (a.r + a.g + a.b > b.r + b.g + b.b + 45) ++lighter;
            }
        ASSERT_GT(total, 1000);
        EXPECT_LT(lighter, total / 100) << lighter << " of " << total << " pixels lighter under the lids";
        h().showScene(Scene::create());
    }
}

}  // namespace
