// The princess model on the real asset pack: coordinate rules, the body of both
// presentations, the dressed layers restored and changed, eyes and pupils,
// hair styles, head wear stickers, the change effect, the save points through
// a restart, damaged saves and refused indices.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Random.h"
#include "TestModels.h"
#include "home_fixture.h"
#include "model/ModelBase.h"
#include "panels/TrimSprite.h"
#include "render/Image.h"
#include "render/Texture.h"
#include "scene/Armature.h"
#include "scene/Emitter.h"
#include "scene/RenderTexture.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "services/Plist.h"

using namespace eng;

namespace {

// Width of the half picture over the width of the full one, about 2.7824. Half-model coordinates
// are full-model coordinates times this factor, with 1134.12 taken from y: 707 * 946 / 340 =
// 1967.12, and 1967.12 - 833 = 1134.12, so the top edges of both pictures fall on the same point.
constexpr float kA = 946.0f / 340.0f;

// A model as the screens build theirs: the body, then the layers its
// presentation shows, each restored from the saved look.
class TestModel : public gt::BuiltModel<TestModel> {
public:
    // The body comes first because its failure must end the build: without a princess
    // ModelBase::init returns false, no layer is added and create gives null. Hair can be left out
    // so that tests of other layers count sprites and effects without it.
    bool init() override {
        if (!ModelBase::init(full_)) return false;
        initWorn(full_);
        if (withHair_) initSavedHairRenders(false);
        initHeadWear();
        return true;
    }

private:
    // The constructor is private, so the base that builds the object needs friendship to reach it.
    // Tests go through create, which runs init and hands back null on failure.
    friend class gt::BuiltModel<TestModel>;
    explicit TestModel(bool full, bool withHair = true) : full_(full), withHair_(withHair) {}
    bool full_;
    bool withHair_;
};

std::string savedText(ModelChangePoint point) {
    auto* v = as<Value>(DataCenterHander::getModelChange(point));
    return v ? v->asString() : std::string("<none>");
}

// Writes past the model, straight into the record of the chosen princess. Tests use it to plant a
// look before a model is built, or a marker text that a later save would overwrite.
void save(ModelChangePoint point, const std::string& text) {
    DataCenterHander::saveModelChange(point, String::create(text));
}

// Looks at direct children and no deeper. Tests read the last entry as the newest burst. The
// pointers are borrowed: a burst removes itself when it is done, so call again after the clock has
// moved instead of keeping the list.
std::vector<Emitter*> effectsOf(Node* model) {
    std::vector<Emitter*> out;
    for (Node* child : model->children())
        if (auto* e = dynamic_cast<Emitter*>(child)) out.push_back(e);
    return out;
}

std::string textureOf(Sprite* s) {
    return s ? std::filesystem::path(s->textureFile()).filename().string() : std::string("<none>");
}

// A tolerance of 0 asks for exact equality, used where a value must be passed through untouched.
// Pass a small tolerance as soon as the value has been through a multiplication or division.
void expectNear(Vec2 actual, Vec2 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

class ModelBaseTest : public home_test::ScreenTest {
protected:
    // Princess 1 is the default for the whole suite. Expected names such as hr_model_bak_gg_1.png
    // and the record key emInfoKey_1 depend on this choice, so a test that needs another princess
    // selects her before it saves or shows anything.
    void SetUp() override {
        home_test::ScreenTest::SetUp();
        open();
        DataCenterHander::setEnterModelIdx(1);
    }

    // A model on a fresh running scene.
    TestModel* show(bool full, bool withHair = true) {
        // A failed create returns null before any scene is made, so callers can assert on the
        // result. The model is a child of the new scene, which takes the place of the one shown
        // before; do not go on using a model from an earlier call.
        TestModel* m = TestModel::create(full, withHair);
        if (!m) return nullptr;
        Scene* scene = Scene::create();
        scene->addChild(m);
        h().showScene(scene);
        return m;
    }

    // Restarts the app on the same device: the looks reach the file first, as
    // leaving an activity writes them.
    void restartApp(int princess) {
        // The file must be written before the restart, since the models built afterwards have
        // nothing else to restore from. Then the start-up steps are repeated, and the princess is
        // chosen last. ASSERT_TRUE ends just this helper, not the test that called it, and it
        // needs the void return type.
        ASSERT_TRUE(DataCenterHander::saveModelInfosDic());
        h().restart();
        gt::resetGameProcess();
        MultiResolutionSupport::setMultiResolutionEnable();
        ZKUtils::start();
        DataCenterHander::setEnterModelIdx(princess);
    }

    // Looks for a part of a message, so expectations name the layer and the index and need not
    // repeat the whole text.
    bool logged(const std::string& fragment) { return h().log()->contains(fragment); }
};

// --- coordinates ------------------------------------------------------------------------------

TEST_F(ModelBaseTest, CoordinateRulesOfBothPresentations) {
    // The full model is never put on a scene: the conversions depend on which presentation it is,
    // not on being shown.
    TestModel* half = show(false);
    ASSERT_NE(half, nullptr);
    TestModel* full = TestModel::create(true);
    ASSERT_NE(full, nullptr);
    ASSERT_FALSE(half->isFullModel());
    ASSERT_TRUE(full->isFullModel());

    struct Case {
        Vec2 p;
        Vec2 onHalf;  // convertPos on the half model
    };
    // First row worked out: x = 173 * 2.78235 = 481.35 and y = 593 * 2.78235 - 1134.12 = 515.81.
    // Points below the half picture get a negative y instead of being clamped, as the feet row
    // shows.
    const Case cases[] = {
        {{173, 593}, {481.35f, 515.81f}},                     // the mouth
        {{0, 0}, {0, -1134.12f}},                             // the full figure's feet lie far below the half picture
        {{340, 707}, {946, 833}},                             // top right corners coincide
        {{172, 646}, {172 * kA, 646 * kA - 1134.1235f}},      // the hair effect point
        {{-20, 407.6f}, {-20 * kA, 407.6f * kA - 1134.1235f}},  // the half picture's bottom edge
    };
    for (const Case& c : cases) {
        const std::string at = "(" + std::to_string(c.p.x) + ", " + std::to_string(c.p.y) + ")";
        expectNear(half->convertPos(c.p), c.onHalf, 0.01f, "half convertPos " + at);
        // On the full model convertPos must return its input bit for bit, hence tolerance 0. Code
        // shared by both presentations can therefore call it without asking which one it is on.
        expectNear(full->convertPos(c.p), c.p, 0, "full convertPos " + at);
        // Half-model positions (stored head wear) come back to the full-model point.
        expectNear(full->convertHalfToFullPos(c.onHalf), c.p, 0.01f, "full convertHalfToFullPos " + at);
        // The mirror rule: half-model units are already the half model's own, so here the second
        // conversion changes nothing. Each conversion is the identity on one presentation and does
        // its arithmetic on the other.
        expectNear(half->convertHalfToFullPos(c.onHalf), c.onHalf, 0, "half convertHalfToFullPos " + at);
    }
    // The way back adds the offset before it scales: x = 500 * 340 / 946 = 179.70 and y = (800 +
    // 1134.12) * 340 / 946 = 695.14. Scaling first and adding 1134.12 afterwards would put the
    // sticker far above the head.
    expectNear(full->convertHalfToFullPos(Vec2(500, 800)), Vec2(500 * 340.0f / 946, (800 + 1134.12f) * 340.0f / 946),
               0.01f, "head wear example");

    // Scales convert in the opposite sense to convertPos: the half model keeps the number and the
    // full model shrinks it, so 0.4 becomes about 0.144. A layer drawn at half-model size thus
    // fits the smaller figure.
    for (float s : {1.0f, 0.4f, 1.6f}) {
        EXPECT_FLOAT_EQ(half->convertScale(s), s);
        EXPECT_NEAR(full->convertScale(s), s * 340.0f / 946.0f, 1e-6);
    }
}

// --- the body -----------------------------------------------------------------------------------

TEST_F(ModelBaseTest, BodyOfEveryPrincessInBothPresentations) {
    for (int princess = 0; princess < 4; ++princess) {
        DataCenterHander::setEnterModelIdx(princess);
        for (bool full : {false, true}) {
            SCOPED_TRACE("princess " + std::to_string(princess) + (full ? " full" : " half"));
            TestModel* m = show(full);
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->getModelIdx(), princess);
            EXPECT_EQ(textureOf(m), (full ? "mf_model" : "mh_model") + std::to_string(princess) + ".png");
            const Size size = m->contentSize();
            EXPECT_EQ(size, full ? Size(340, 707) : Size(946, 833));
            const Vec2 origin = Director::instance().visibleOrigin();
            const Size visible = Director::instance().visibleSize();
            // The two presentations are placed by different rules. The full figure is centred in
            // the visible area; the half figure is centred across but stands on the lower edge,
            // its middle 833 / 2 = 416.5 above the visible origin.
            if (full) expectNear(m->position(), origin + Vec2(visible.width / 2, visible.height / 2), 0.01f, "centre");
            else expectNear(m->position(), Vec2(origin.x + visible.width / 2, origin.y + 833 / 2.0f), 0.01f, "bottom");
        }
    }
}

TEST_F(ModelBaseTest, HalfModelStandsOnTheBottomOfATabletScreen) {
    harness_.reset();  // the old harness's end would reset the new one's files
    // Opens a second time on a tall screen, as SetUp has already opened one of the default shape.
    // The princess is chosen again after it, in the same order as in SetUp.
    open(768, 1024);
    DataCenterHander::setEnterModelIdx(2);
    TestModel* m = show(false);
    ASSERT_NE(m, nullptr);
    const Vec2 origin = Director::instance().visibleOrigin();
    const Rect box = m->bounds();
    // Measured against the visible origin and not against zero, because the visible area need not
    // start at zero on a screen of another shape. A gap here would show the cut edge of the half
    // picture.
    EXPECT_NEAR(box.minY(), origin.y, 0.01f);
    EXPECT_NEAR(box.midX(), origin.x + Director::instance().visibleSize().width / 2, 0.01f);
}

TEST_F(ModelBaseTest, NoBodyWithoutAChosenPrincess) {
    // Index -1 stands for no choice. The body's picture cannot be found, init returns false and
    // create must answer null instead of a model without a body.
    DataCenterHander::setEnterModelIdx(-1);
    EXPECT_EQ(TestModel::create(true), nullptr);
    EXPECT_TRUE(logged("cannot be loaded; no model"));
}

TEST_F(ModelBaseTest, RandomModelIsAFullPrincessWithEyes) {
    // One slot per princess, ticked as she turns up. The seeds are fixed, so the test gives the
    // same answer on each run; with an even draw, 24 tries would miss one of four in about 0.4
    // percent of seed sets.
    std::vector<bool> seen(4, false);
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        rnd::seedStrongForTests(seed);
        // Starts from initRand instead of the chosen princess and calls none of the layer steps
        // itself. The eyes checked below must therefore come from initRand alone.
        struct Rival : ModelBase {
            bool init() override { return initRand(); }
        };
        Rival* r = createObject<Rival>();
        ASSERT_NE(r, nullptr);
        ASSERT_TRUE(r->isFullModel());
        ASSERT_GE(r->getModelIdx(), 0);
        ASSERT_LE(r->getModelIdx(), 3);
        seen[size_t(r->getModelIdx())] = true;
        EXPECT_EQ(textureOf(r), "mf_model" + std::to_string(r->getModelIdx()) + ".png");
        EXPECT_NE(r->getEyeArmature(), nullptr);
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 4) << "24 rivals show every princess";
}

// --- dressed layers ---------------------------------------------------------------------------------

struct LayerCase {
    // Also the start of the layer's log messages: a refused change is looked up as name, index and
    // "has no picture", for example "shoe -1 has no picture".
    const char* name;
    bool full;  // the presentation that shows it
    ModelChangePoint point;
    const char* pattern;
    // The two must differ, and neither may be 0 or -1. An equal index counts as no change, and for
    // some layers 0 or -1 means removal, so the steps of the test would no longer show what they
    // are meant to.
    int savedIndex, nextIndex;
    int z;
    Vec2 anchor;
    // Belongs to savedIndex, not to the layer as a whole, since some layers keep a place per item.
    Vec2 position;  // full-model units; converted when `converted`
    bool converted;
    bool scaled;  // convertScale(1) rather than 1
    // Pointers to members let one test body drive all the layers. The signature has to match
    // exactly, which is why the hair changes, which take an index alone, are not in the table.
    void (ModelBase::*change)(int, bool);
    Sprite* (ModelBase::*sprite)() const;
    int (ModelBase::*index)() const;
    // False for clothe and shoe. For them -1 is refused and logged, and the old picture and index
    // stay.
    bool removable;  // index -1 removes it
};

// The pattern must hold one %d: "du_hat_%d.png" with 3 gives "du_hat_3.png". Names beyond 95
// characters would be cut off by the buffer.
std::string fileOf(const char* pattern, int i) {
    char buf[96];
    std::snprintf(buf, sizeof buf, pattern, i);
    return buf;
}

// The z order and the position are those of the saved item. Clothe 6 lies at (165, 250) with z 10,
// while clothe 4 has z 20 and another place, and diamond 16 has z 25 instead of 5. Whoever picks
// another savedIndex must adjust these columns too.
const LayerCase kLayers[] = {
    {"hat", false, MCP_HAT, "du_hat_%d.png", 3, 12, 600, {1, 1}, {295, 804}, true, true, &ModelBase::changeHat,
     &ModelBase::getHatSprite, &ModelBase::getHatIdx, true},
    {"earring", false, MCP_EARRING, "du_earring_%d.png", 2, 7, 300, {0.5f, 0.5f}, {173.5f, 594}, true, true,
     &ModelBase::changeEarring, &ModelBase::getEarringSprite, &ModelBase::getEarringIdx, true},
    {"necklace", true, MCP_NECKLACE, "du_necklace_%d.png", 5, 11, 18, {1, 1}, {217, 587}, true, true,
     &ModelBase::changeNecklace, &ModelBase::getNecklaceSprite, &ModelBase::getNecklaceIdx, true},
    {"shoe", true, MCP_SHOE, "du_shoe_%d.png", 4, 9, 5, {0, 0}, {61, -20}, false, false, &ModelBase::changeShoe,
     &ModelBase::getShoeSprite, &ModelBase::getShoeIdx, false},
    {"diamond", true, MCP_DIAMOND, "du_diamond_%d.png", 8, 3, 5, {0.5f, 0.5f}, {170.5f, 442}, false, false,
     &ModelBase::changeDiamond, &ModelBase::getDiamondSprite, &ModelBase::getDiamondIdx, true},
    {"clothe", true, MCP_CLOTHE, "du_clothe_%d.png", 6, 1, 10, {0.5f, 0.5f}, {165, 250}, false, false,
     &ModelBase::changeClothe, &ModelBase::getClotheSprite, &ModelBase::getClotheIdx, false},
};

TEST_F(ModelBaseTest, DressedLayersRestoreFromTheSavedLookAndChange) {
    for (const LayerCase& c : kLayers) {
        SCOPED_TRACE(c.name);
        // Clears what the row before has saved. Without it the next model would also wear that
        // layer, and its checks would no longer start from a single saved item.
        DataCenterHander::deleteCurrentEnterModelInfo();
        save(c.point, std::to_string(c.savedIndex));
        TestModel* m = show(c.full, false);
        ASSERT_NE(m, nullptr);
        // The getter comes from the table, so the parentheses around the member access are
        // required: the call operator binds tighter than ->*.
        Sprite* s = (m->*c.sprite)();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ((m->*c.index)(), c.savedIndex);
        EXPECT_EQ(textureOf(s), fileOf(c.pattern, c.savedIndex));
        EXPECT_EQ(s->parent(), m);
        EXPECT_EQ(s->zOrder(), c.z);
        expectNear(s->anchor(), c.anchor, 0, "anchor");
        // Rows without conversion are shown on the full model, where both spellings give the same
        // point. On the half model the difference would matter.
        expectNear(s->position(), c.converted ? m->convertPos(c.position) : c.position, 0.01f, "position");
        EXPECT_FLOAT_EQ(s->scale(), c.scaled ? m->convertScale(1) : 1.0f);
        EXPECT_EQ(s->contentSize(), s->texture()->contentSize()) << "the whole picture";
        EXPECT_TRUE(effectsOf(m).empty()) << "restoring shows no effect";

        // The player's change: saved and announced.
        (m->*c.change)(c.nextIndex, true);
        EXPECT_EQ((m->*c.index)(), c.nextIndex);
        EXPECT_EQ(textureOf((m->*c.sprite)()), fileOf(c.pattern, c.nextIndex));
        EXPECT_EQ(savedText(c.point), std::to_string(c.nextIndex));
        EXPECT_EQ(effectsOf(m).size(), 1u);

        // The same index again changes and saves nothing.
        save(c.point, "sentinel");
        (m->*c.change)(c.nextIndex, true);
        // The marker was written into the store after the first change. Had the repeated change
        // saved, the marker would now be the index text again, which comparing with the old index
        // could not reveal.
        EXPECT_EQ(savedText(c.point), "sentinel");
        EXPECT_EQ(effectsOf(m).size(), 1u);

        // Index -1: removed (or, for clothe and shoe, refused: they always show a picture).
        (m->*c.change)(-1, true);
        // No frame is stepped between the changes, so the burst of the first change is still a
        // child of the model. The count of one therefore means that removal added nothing, not
        // that nothing was ever shown.
        if (c.removable) {
            EXPECT_EQ((m->*c.sprite)(), nullptr);
            EXPECT_EQ((m->*c.index)(), -1);
            EXPECT_EQ(savedText(c.point), "-1");
            EXPECT_EQ(effectsOf(m).size(), 1u) << "removing shows no effect";
            // The getter alone could be null while the sprite still hangs on the model, so the
            // node tree is searched for its picture as well.
            EXPECT_EQ(h().findByTexture(fileOf(c.pattern, c.nextIndex), m), nullptr);
        } else {
            EXPECT_EQ((m->*c.index)(), c.nextIndex);
            EXPECT_NE((m->*c.sprite)(), nullptr);
            EXPECT_TRUE(logged(std::string(c.name) + " -1 has no picture"));
        }
    }
}

TEST_F(ModelBaseTest, NothingSavedGivesTheDefaultDressAndShoesOnly) {
    TestModel* m = show(true, false);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getClotheIdx(), 0);
    EXPECT_EQ(textureOf(m->getClotheSprite()), "du_clothe_0.png");
    EXPECT_EQ(m->getShoeIdx(), 0);
    EXPECT_EQ(textureOf(m->getShoeSprite()), "du_shoe_0.png");
    for (Sprite* absent : {m->getHatSprite(), m->getEarringSprite(), m->getNecklaceSprite(), m->getDiamondSprite()})
        EXPECT_EQ(absent, nullptr);
    // An empty layer reports -1, whereas clothe and shoe fall back to 0, which is a picture of its
    // own for them.
    EXPECT_EQ(m->getHatIdx(), -1);
    EXPECT_EQ(savedText(MCP_CLOTHE), "<none>") << "restoring writes nothing";
    EXPECT_TRUE(effectsOf(m).empty());
}

TEST_F(ModelBaseTest, HatZeroRemovesWithoutEffectButShoeZeroIsTheDefaultPairWithEffect) {
    save(MCP_HAT, "4");
    TestModel* m = show(true, false);
    ASSERT_NE(m->getHatSprite(), nullptr);
    // For the hat 0 also means bare, and the store keeps the number it was given: "0" here, "-1"
    // when -1 is passed. Both have to restore as no hat.
    m->changeHat(0, true);
    EXPECT_EQ(m->getHatSprite(), nullptr);
    EXPECT_EQ(savedText(MCP_HAT), "0");
    EXPECT_TRUE(effectsOf(m).empty());

    // Moves away from pair 0 first, because asking for the pair already worn does nothing. With
    // false the change is silent, so the single burst counted below belongs to the second call.
    m->changeShoe(3, false);
    m->changeShoe(0, true);
    EXPECT_EQ(textureOf(m->getShoeSprite()), "du_shoe_0.png");
    EXPECT_EQ(savedText(MCP_SHOE), "0");
    ASSERT_EQ(effectsOf(m).size(), 1u);
    const Rect box = m->getShoeSprite()->bounds();
    expectNear(effectsOf(m)[0]->position(), Vec2(box.midX(), box.midY()), 0.01f, "shoe effect at the box centre");
    expectNear(effectsOf(m)[0]->spread(), Vec2(box.size.width, box.size.height), 0.01f, "shoe effect spread");
}

TEST_F(ModelBaseTest, ClotheBottomsAndZOrders) {
    TestModel* m = show(true, false);
    ASSERT_NE(m, nullptr);
    // Some clothes come as two pictures. The second goes behind at z -10, below the back hair at
    // -1 and -2, while the clothe itself is at 10; for clothe 2 both share one position.
    m->changeClothe(2, true);
    Sprite* clothe = m->getClotheSprite();
    ASSERT_NE(m->getClotheBottomSprite(), nullptr);
    EXPECT_EQ(textureOf(m->getClotheBottomSprite()), "du_clothe_2_bottom.png");
    EXPECT_EQ(m->getClotheBottomSprite()->zOrder(), -10);
    expectNear(m->getClotheBottomSprite()->position(), Vec2(174, 373), 0, "bottom at the clothe");
    expectNear(clothe->position(), Vec2(174, 373), 0, "clothe table");
    EXPECT_EQ(clothe->zOrder(), 10);

    // Clothe 1 has no second picture. The old one must leave the tree as well as the getter, or
    // the skirt of clothe 2 would show behind the new dress.
    m->changeClothe(1, true);
    EXPECT_EQ(m->getClotheBottomSprite(), nullptr);
    EXPECT_EQ(h().findByTexture("du_clothe_2_bottom.png", m), nullptr);

    // Here the second picture has a place of its own and z 3, in front of the body but under the
    // shoes at 5. Its order and position are looked up per clothe and cannot be derived from the
    // upper part.
    m->changeClothe(4, true);
    ASSERT_NE(m->getClotheBottomSprite(), nullptr);
    expectNear(m->getClotheBottomSprite()->position(), Vec2(168.5f, 137), 0, "clothe 4 underskirt");
    EXPECT_EQ(m->getClotheBottomSprite()->zOrder(), 3);
    EXPECT_EQ(m->getClotheSprite()->zOrder(), 20);
    expectNear(m->getClotheSprite()->position(), Vec2(149, 404), 0, "clothe 4 position");

    // Raised order and second picture are separate properties: clothe 8 has z 20 and no bottom.
    // Clothe 29 then checks that the order falls back to 10 and does not stick at the last raised
    // value.
    m->changeClothe(8, true);
    EXPECT_EQ(m->getClotheSprite()->zOrder(), 20);
    EXPECT_EQ(m->getClotheBottomSprite(), nullptr);
    m->changeClothe(29, true);
    EXPECT_EQ(m->getClotheSprite()->zOrder(), 10);
    EXPECT_EQ(m->getClotheBottomSprite()->zOrder(), -10);
    expectNear(m->getClotheBottomSprite()->position(), Vec2(160, 306), 0, "clothe 29 bottom");
    // Compares with the pointer taken at the first change. The sprite survives all the changes, so
    // callers may hold on to it, but each change must set position and order anew.
    EXPECT_EQ(m->getClotheSprite(), clothe) << "one clothe sprite, re-textured";
    ASSERT_FALSE(effectsOf(m).empty());
    expectNear(effectsOf(m).back()->position(), Vec2(172, 370), 0, "clothe effect");
    // The clothe effect gives no spread, so the burst keeps the one from its particle file. A
    // fresh emitter supplies the expected value, and the test stays right when the file is tuned.
    EXPECT_EQ(effectsOf(m).back()->spread(), Emitter::create("proSwitch.plist")->spread()) << "the file's own spread";
}

TEST_F(ModelBaseTest, HalfModelClotheFillsTheHalfFrame) {
    // The half picture of a clothe has the size of the whole body frame, 946 by 833. It is laid
    // corner on corner, and the position table of the full model is not used.
    save(MCP_CLOTHE, "2");
    TestModel* m = show(false, false);
    ASSERT_NE(m, nullptr);
    Sprite* clothe = m->getClotheSprite();
    ASSERT_NE(clothe, nullptr);
    EXPECT_EQ(textureOf(clothe), "du_clothe_helf_2.png");
    expectNear(clothe->anchor(), Vec2(0, 0), 0, "anchor");
    expectNear(clothe->position(), Vec2(0, 0), 0, "position");
    EXPECT_EQ(clothe->contentSize(), Size(946, 833));
    EXPECT_EQ(m->getClotheBottomSprite(), nullptr) << "no bottom on the half model";
    // The order still follows the item on the half model, although its bottom picture is left out.
    m->changeClothe(4, true);
    EXPECT_EQ(clothe->zOrder(), 20);
    EXPECT_EQ(m->getClotheBottomSprite(), nullptr);
    expectNear(effectsOf(m).back()->position(), m->convertPos(172, 370), 0.01f, "clothe effect");
}

TEST_F(ModelBaseTest, DiamondSixteenHasTwoPartsAndZOrdersFollowTheItem) {
    TestModel* m = show(true, false);
    // The boa wraps around the figure: one part at z 5 lies under clothes, which sit at 10 or 20,
    // and the other at 25 lies over them.
    m->changeDiamond(16, true);
    ASSERT_NE(m->getDiamondBottomSprite(), nullptr);
    EXPECT_EQ(textureOf(m->getDiamondBottomSprite()), "du_diamond_16_bottom.png");
    expectNear(m->getDiamondBottomSprite()->position(), Vec2(271, 429), 0, "boa end");
    EXPECT_EQ(m->getDiamondBottomSprite()->zOrder(), 5);
    EXPECT_EQ(m->getDiamondSprite()->zOrder(), 25);
    expectNear(m->getDiamondSprite()->position(), Vec2(107, 394), 0, "boa");
    expectNear(effectsOf(m).back()->position(), Vec2(172, 484), 0, "diamond effect");

    // Changing to a one-part item must drop the second part and also lower the order from 25 to 5.
    // Diamond 2 then goes up again, so the order is set at each change and not just at creation.
    m->changeDiamond(5, true);
    EXPECT_EQ(m->getDiamondBottomSprite(), nullptr);
    EXPECT_EQ(h().findByTexture("du_diamond_16_bottom.png", m), nullptr);
    EXPECT_EQ(m->getDiamondSprite()->zOrder(), 5);
    expectNear(m->getDiamondSprite()->position(), Vec2(336, 355), 0, "parasol");
    m->changeDiamond(2, false);
    EXPECT_EQ(m->getDiamondSprite()->zOrder(), 25);
}

TEST_F(ModelBaseTest, EarringAndNecklaceEffectsSpreadOverTheirBoxes) {
    TestModel* m = show(false, false);
    m->changeEarring(3, true);
    ASSERT_EQ(effectsOf(m).size(), 1u);
    const Rect e = m->getEarringSprite()->bounds();
    // The earring hangs by its centre, so the effect can use the layer's own position.
    expectNear(effectsOf(m)[0]->position(), m->convertPos(173.5f, 594), 0.01f, "earring effect");
    expectNear(effectsOf(m)[0]->spread(), Vec2(e.size.width, e.size.height), 0.01f, "earring spread");
    EXPECT_EQ(effectsOf(m)[0]->zOrder(), 999);

    m->changeNecklace(2, true);
    ASSERT_EQ(effectsOf(m).size(), 2u);
    // The necklace is anchored at its top right corner, so its position is not its middle. The
    // effect has to take the centre from the box.
    const Rect n = m->getNecklaceSprite()->bounds();
    expectNear(effectsOf(m)[1]->position(), Vec2(n.midX(), n.midY()), 0.01f, "necklace effect");
    expectNear(effectsOf(m)[1]->spread(), Vec2(n.size.width, n.size.height), 0.01f, "necklace spread");

    m->changeHat(1, true);
    expectNear(effectsOf(m).back()->position(), m->convertPos(172, 686), 0.01f, "hat effect");
}

TEST_F(ModelBaseTest, ChangeEffectFinishesAndRemovesItself) {
    TestModel* m = show(false, false);
    m->createEffectForChange(Vec2(300, 400), Vec2(12, 34));
    ASSERT_EQ(effectsOf(m).size(), 1u);
    Emitter* e = effectsOf(m)[0];
    EXPECT_TRUE(e->removesWhenDone());
    expectNear(e->spread(), Vec2(12, 34), 0, "spread");
    // A few frames are needed before particles exist; right after creation the count says nothing
    // about drawing.
    h().step(3);
    EXPECT_GT(e->count(), 0u) << "the burst is drawing";
    h().advanceSeconds(3);
    // The emitter is gone by now and e must not be read any more, so the children are listed
    // afresh.
    EXPECT_TRUE(effectsOf(m).empty()) << "a finished burst leaves the model";
    // A zero spread means no wish, not a burst from a single point: the value from the particle
    // file stays in force.
    m->createEffectForChange(Vec2(1, 2), Vec2(0, 0));
    EXPECT_EQ(effectsOf(m)[0]->spread(), Emitter::create("proSwitch.plist")->spread());
}

TEST_F(ModelBaseTest, TipActionFadesAHintAndRemovesIt) {
    TestModel* m = show(false, false);
    Sprite* tip = Sprite::create("mu_es_tip3.png");
    ASSERT_NE(tip, nullptr);
    m->addChild(tip, 5688);
    m->tipActionHandle(tip);
    h().advanceSeconds(0.5);
    // The wide bounds allow for frame steps. A straight fade from 255 over one second would stand
    // near 128 at this moment, and after 1.1 seconds in all the sprite must be off the model.
    EXPECT_GT(tip->opacity(), 60);
    EXPECT_LT(tip->opacity(), 200);
    h().advanceSeconds(0.6);
    // Searches by picture because tip may have been destroyed together with its removal from the
    // model.
    EXPECT_EQ(h().findByTexture("mu_es_tip3.png", m), nullptr);
}

// --- eyes ---------------------------------------------------------------------------------------------

TEST_F(ModelBaseTest, EyesAndPupils) {
    // Princess 2, so that the file names prove her own lids and pupils are put in and not those of
    // the suite's default.
    DataCenterHander::setEnterModelIdx(2);
    save(MCP_PUPIL, "3");
    TestModel* m = show(false, false);
    Armature* eye = m->getEyeArmature();
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(eye->parent(), m);
    EXPECT_EQ(eye->zOrder(), 50);
    expectNear(eye->position(), m->convertPos(174, 632), 0.01f, "eye position");
    EXPECT_FLOAT_EQ(eye->scale(), m->convertScale(1));
    EXPECT_EQ(eye->motion()->current(), "act");
    EXPECT_TRUE(eye->motion()->isPlaying());
    EXPECT_EQ(textureOf(dynamic_cast<Sprite*>(eye->bone("1")->display(0))), "mh_eyelash_2.png");

    // Fetches the displays from the bones at each call, because a pupil change may replace them.
    // Bones 2 and 3 are the two eyes and must show the same picture.
    auto pupils = [&] {
        return textureOf(dynamic_cast<Sprite*>(eye->bone("2")->display(0))) + " " +
               textureOf(dynamic_cast<Sprite*>(eye->bone("3")->display(0)));
    };
    EXPECT_EQ(m->getPuilIdx(), 3);
    EXPECT_EQ(pupils(), "mu_puil_3.png mu_puil_3.png");
    Sprite* left = dynamic_cast<Sprite*>(eye->bone("2")->display(0));
    expectNear(left->anchor(), Vec2(0, 1), 0, "pupil anchor");

    m->changePuil(5, true);
    EXPECT_EQ(pupils(), "mu_puil_5.png mu_puil_5.png");
    EXPECT_EQ(savedText(MCP_PUPIL), "5");
    // Pupil 0 is not a picture of the shared set but the princess's own pair, named after her
    // index: mh_pupil2 here. The choice is saved as "0", unlike a layer that was never touched.
    m->changePuil(0, true);
    EXPECT_EQ(pupils(), "mh_pupil2.png mh_pupil2.png") << "her own eyes";
    EXPECT_EQ(savedText(MCP_PUPIL), "0");
    EXPECT_TRUE(effectsOf(m).empty()) << "pupils change without the sparkle";

    // The blink plays on the virtual clock.
    h().advanceSeconds(3.6);
    // The d entry of the transform is the vertical scale, so 1.2 means lids stretched by more than
    // a fifth. The 3.6 seconds must land inside the blink; a retimed animation needs another
    // moment.
    EXPECT_GT(eye->bone("1")->poseTransform().d, 1.2f) << "the lids stretch down during the blink";
}

TEST_F(ModelBaseTest, DestroyingTheModelsReleasesTheEyeFile) {
    {
        // Two models, one per presentation, each register the shared eye file once. The file may
        // go when the last of them is destroyed.
        Retained<TestModel> a(TestModel::create(false, false));
        Retained<TestModel> b(TestModel::create(true, false));
        ASSERT_TRUE(a && b);
        EXPECT_EQ(ArmatureLibrary::registrations("eye.ExportJson"), 2);
        // New objects are also held by the release pool. It must be drained before the reset, or
        // that extra reference would keep the first model alive and the count would stay at 2.
        ReleasePool::current().drain();
        a.reset();
        EXPECT_EQ(ArmatureLibrary::registrations("eye.ExportJson"), 1);
        EXPECT_NE(b->getEyeArmature(), nullptr);
    }
    ReleasePool::current().drain();
    EXPECT_EQ(ArmatureLibrary::registrations("eye.ExportJson"), 0);
}

// --- hair style ---------------------------------------------------------------------------------------

// The alpha of a hair output at a point of the body's node space.
int hairAlpha(RenderTexture* output, Vec2 p) {
    // A missing output reads as fully transparent, like a point outside the picture. Each call
    // reads the whole picture back, so it suits tests and not code that runs per frame.
    if (!output) return 0;
    Retained<Image> img = output->readImage(true);
    // The output's position is its centre, so half the size leads to its lower left corner. One
    // pixel is taken as one unit, which fits the half model's scale of 1.
    const Vec2 corner = output->position() - Vec2(output->pixelWidth() / 2.0f, output->pixelHeight() / 2.0f);
    const int x = int(std::floor(p.x - corner.x));
    // Image rows count from the top and node space from the bottom, so the row is turned over. In
    // an output 1146 high, a point on the lower edge reads row 1145.
    const int y = output->pixelHeight() - 1 - int(std::floor(p.y - corner.y));
    if (x < 0 || y < 0 || x >= img->width() || y >= img->height()) return 0;
    return img->pixel(x, y).a;
}

TEST_F(ModelBaseTest, HairStyleChoice) {
    TestModel* m = show(false);
    ASSERT_NE(m, nullptr);
    // With nothing saved she wears style 0, whose files carry her own number, not a style number.
    EXPECT_EQ(textureOf(m->getHairBackLine()), "hr_model_bak_gg_1.png") << "her own hair";
    EXPECT_EQ(textureOf(m->getHairFrontLine()), "hr_model_front_gg_1.png");

    m->changeHairBak(3);
    Sprite* back = m->getHairBackLine();
    EXPECT_EQ(textureOf(back), "hr_bak_gg_3.png");
    EXPECT_EQ(back->zOrder(), -1);
    // The line art hangs by its top right corner while the colour output sits on its centre. The
    // output therefore has to be placed from the art's box, as checked below.
    expectNear(back->anchor(), Vec2(1, 1), 0, "back anchor");
    expectNear(back->position(), m->convertPos(309.5f, 819.3f), 0.01f, "back position");
    RenderTexture* out = m->getHairBackOutput();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->zOrder(), -2);
    EXPECT_EQ(out->pixelWidth(), 754);
    EXPECT_EQ(out->pixelHeight(), 1146);
    expectNear(out->position(), Vec2(back->bounds().midX(), back->bounds().midY()), 0.01f, "output on the line art");
    EXPECT_EQ(savedText(MCP_HAIR_BACK), "3");
    ASSERT_EQ(effectsOf(m).size(), 1u);
    expectNear(effectsOf(m)[0]->position(), m->convertPos(172, 646), 0.01f, "hair effect");
    // Style 3 replaces the first line art. Counting sprites at z -1 shows that it does not pile up
    // under the new one.
    EXPECT_EQ(h().findAll([](Node* n) { return n->zOrder() == -1 && dynamic_cast<Sprite*>(n); }, m).size(), 1u)
        << "the old line art is gone";

    // The colour is her default hair colour (princess 1: pink) where the clip is opaque.
    Retained<Image> img = out->readImage(true);
    // Reads the middle column, 754 / 2 = 377, at 800 units above the lower edge: row 1146 - 1 -
    // 800 = 345.
    const Color4B crown = img->pixel(377, 1146 - 1 - (800 - 0));
    ASSERT_GT(crown.a, 50);
    EXPECT_GT(crown.r, crown.g) << "pink hair";
    EXPECT_GT(crown.b, crown.g);

    // The earring lies at z 300. Style 7 is put at 251 with its colour at 250, below it; the other
    // style tried here goes to 401 and 400, above it. In both cases the colour stays one step
    // under its lines.
    m->changeHairFront(7);
    EXPECT_EQ(m->getHairFrontLine()->zOrder(), 251) << "style 7 falls behind the earrings";
    EXPECT_EQ(m->getHairFrontOutput()->zOrder(), 250);
    m->changeHairFront(2);
    EXPECT_EQ(m->getHairFrontLine()->zOrder(), 401);
    EXPECT_EQ(m->getHairFrontOutput()->zOrder(), 400);
    EXPECT_EQ(savedText(MCP_HAIR_FRONT), "2");

    // Earlier bursts may still be running, so the number is compared with the count before the
    // call and not with a fixed value.
    const size_t effects = effectsOf(m).size();
    save(MCP_HAIR_FRONT, "sentinel");
    m->changeHairFront(2);
    EXPECT_EQ(savedText(MCP_HAIR_FRONT), "sentinel") << "the same style changes nothing";
    EXPECT_EQ(effectsOf(m).size(), effects);

    m->changeHairBak(0);
    EXPECT_EQ(textureOf(m->getHairBackLine()), "hr_model_bak_gg_1.png");
    EXPECT_EQ(savedText(MCP_HAIR_BACK), "0");
}

TEST_F(ModelBaseTest, HairHitTestFollowsTheClip) {
    TestModel* m = show(false);
    ASSERT_NE(m, nullptr);
    // The crown behind the head is hair in every style; the shoulders' corner is not.
    EXPECT_TRUE(m->isInHairByPoint(Vec2(480, 800)));
    EXPECT_TRUE(m->isInHairByPoint(Vec2(260, 700)));
    EXPECT_FALSE(m->isInHairByPoint(Vec2(10, 10)));
    EXPECT_FALSE(m->isInHairByPoint(Vec2(940, 100)));
    // Agrees with the outputs' own pixels along a line through the head (away
    // from the edges, where sampling between pixels may go either way).
    auto onHair = [&](Vec2 p) {
        // Hair is the union of both outputs, and alpha has to exceed 50, so faint edges do not
        // count as hair.
        return hairAlpha(m->getHairBackOutput(), p) > 50 || hairAlpha(m->getHairFrontOutput(), p) > 50;
    };
    int on = 0, off = 0;
    for (float x = 120; x < 860; x += 9) {
        const Vec2 p(x, 560);
        // Samples a block of 5 by 5 points around p. Just the clear answers, 0 or 25 of 25, are
        // compared; a mixed block lies on an edge and is skipped.
        int hits = 0;
        for (float dy = -2; dy <= 2; ++dy)
            for (float dx = -2; dx <= 2; ++dx) hits += onHair(p + Vec2(dx, dy)) ? 1 : 0;
        if (hits != 0 && hits != 25) continue;
        EXPECT_EQ(m->isInHairByPoint(p), hits == 25) << "x " << x;
        (hits == 25 ? on : off) += 1;
    }
    // Guards the loop itself: without enough points on both sides it could pass after skipping
    // nearly everything, or with a hit test that gives one constant answer.
    EXPECT_GT(on, 5);
    EXPECT_GT(off, 5);
}

// --- head wear ----------------------------------------------------------------------------------------

TEST_F(ModelBaseTest, AddingHeadWearSavesShowsTheTipOnceAndKeepsFifteen) {
    TestModel* m = show(false);
    // The true flag marks an addition by the player: it saves the list, bursts and brings the
    // moving tip. A silent addition, as in the random test, shows no tip.
    TrimSprite* first = m->addHeadWear(2, true, Vec2(480, 800));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(textureOf(first), "hr_flower_2.png");
    EXPECT_EQ(first->zOrder(), 700);
    expectNear(first->position(), Vec2(480, 800), 0, "position");
    Sprite* tip = m->getHeadWearTouchTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(textureOf(tip), "comm_moveTip.png");
    EXPECT_EQ(tip->zOrder(), 800);
    expectNear(tip->anchor(), Vec2(0, 1), 0, "tip anchor");
    ASSERT_EQ(effectsOf(m).size(), 1u);
    const Rect box = first->bounds();
    // Head wear spreads its burst over half the box in each direction, unlike shoes and earrings,
    // which pass the full width and height.
    expectNear(effectsOf(m)[0]->spread(), Vec2(box.size.width / 2, box.size.height / 2), 0.01f, "spread");
    Array* saved = as<Array>(DataCenterHander::getModelChange(MCP_HEAD_WEAR));
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(saved->count(), 1u);
    EXPECT_EQ(saved->atAs<Dictionary>(0)->stringFor("trimAttri_idx"), "2");

    // The tip wanders: left 50, right 100, back, and goes.
    h().advanceSeconds(1.0);
    // The tip starts at the sticker's x of 480, so one second in it stands at 480 - 50 = 430 and a
    // second later at 430 + 100 = 530. After 3.1 seconds it is gone and the pointer is stale.
    EXPECT_NEAR(tip->position().x, 430, 2);
    h().advanceSeconds(1.0);
    EXPECT_NEAR(tip->position().x, 530, 2);
    h().advanceSeconds(1.1);
    EXPECT_EQ(m->getHeadWearTouchTip(), nullptr);
    EXPECT_EQ(h().findByTexture("comm_moveTip.png", m), nullptr);

    // Keeps the first sticker alive after it has been pushed out, since its opacity and parent are
    // still read once the model has let go of it.
    Retained<TrimSprite> keepFirst(first);
    // Fifteen more make sixteen in all, one above the limit. Indices run modulo 12 because 12 has
    // no picture; the last one is 15 % 12 = 3.
    for (int i = 1; i < 16; ++i) m->addHeadWear(i % 12, true, Vec2(300 + 20 * i, 750));
    EXPECT_EQ(m->getHeadWearTouchTip(), nullptr) << "only the first head wear shows the tip";
    Array* list = m->getHeadWearList();
    ASSERT_EQ(list->count(), 15u);
    EXPECT_FALSE(list->contains(first)) << "the sixteenth pushes out the first";
    EXPECT_EQ(list->atAs<TrimSprite>(0)->getIndex(), 1) << "the order is kept";
    EXPECT_EQ(list->atAs<TrimSprite>(14)->getIndex(), 15 % 12);
    h().step(10);
    // The sticker leaves the list at once but fades on the model for a moment. A list entry and a
    // visible child are therefore not the same thing.
    EXPECT_LT(first->opacity(), 255) << "fading out";
    h().advanceSeconds(0.5);
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(as<Array>(DataCenterHander::getModelChange(MCP_HEAD_WEAR))->count(), 15u);
}

TEST_F(ModelBaseTest, TouchedHeadWearIsTheTopmostAndTakesTheTipAway) {
    TestModel* m = show(false);
    // Asking before any sticker exists must give null and not touch the missing list.
    EXPECT_EQ(m->getTouchedHeadWear(Vec2(480, 800)), nullptr) << "no list yet";
    TrimSprite* a = m->addHeadWear(0, true, Vec2(480, 800));
    TrimSprite* b = m->addHeadWear(1, true, Vec2(500, 800));
    ASSERT_TRUE(a && b);
    ASSERT_NE(m->getHeadWearTouchTip(), nullptr);
    EXPECT_EQ(m->getTouchedHeadWear(Vec2(600, 600)), nullptr);
    EXPECT_NE(m->getHeadWearTouchTip(), nullptr) << "a miss keeps the tip";
    // The point lies between the centres at 480 and 500, inside both boxes, so order decides and
    // the later sticker wins. At x 430 the later one is out of reach and the first is found.
    EXPECT_EQ(m->getTouchedHeadWear(Vec2(490, 800)), b) << "the later one lies on top";
    EXPECT_EQ(m->getHeadWearTouchTip(), nullptr);
    EXPECT_EQ(m->getTouchedHeadWear(Vec2(430, 800)), a);
}

TEST_F(ModelBaseTest, RandomHeadWearLandsOnTheCrown) {
    TestModel* m = show(false);
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        rnd::seedStrongForTests(seed);
        // kNoPosition asks the model to draw a place itself. Reseeding each round gives twenty
        // repeatable places; beyond fifteen stickers the oldest drop out, which is why each one is
        // checked right after it is added.
        TrimSprite* s = m->addHeadWear(int(seed % 12), false, kNoPosition);
        ASSERT_NE(s, nullptr);
        const Vec2 p = s->position();
        EXPECT_GE(p.x, 255);
        EXPECT_LE(p.x, 704);
        EXPECT_GE(p.y, 698);
        EXPECT_LE(p.y, 880);
        EXPECT_EQ(p.x, std::floor(p.x)) << "whole units";
        // The sprite test hides the sticker while it looks at the hair, so visibility is checked
        // afterwards.
        EXPECT_TRUE(m->isInHairBySprite(s)) << "every back hair covers the crown";
        EXPECT_TRUE(s->isVisible()) << "the hit test shows the sticker again";
    }
    EXPECT_EQ(m->getHeadWearTouchTip(), nullptr) << "no tip without the player";
}

struct RestoreCase {
    bool full;
};

TEST_F(ModelBaseTest, HeadWearRestoresWithItsAttributesOnBothModels) {
    Array* list = Array::create();
    // All attributes are stored as text, flags as "true" and "false". The two stickers use
    // different number spellings, "30.000000" and "-12.5", and both must be read.
    auto sticker = [&](const char* idx, const char* pos, const char* flip, const char* rot, const char* scale,
                       const char* lock) {
        Dictionary* d = Dictionary::create();
        d->set("trimAttri_idx", String::create(idx));
        d->set("trimAttri_pos", String::create(pos));
        d->set("trimAttri_flipX", String::create(flip));
        d->set("trimAttri_rotate", String::create(rot));
        d->set("trimAttri_scale", String::create(scale));
        d->set("trimAttri_isLock", String::create(lock));
        list->add(d);
    };
    sticker("4", "{500.000000,800.000000}", "true", "30.000000", "1.200000", "true");
    sticker("9", "{300.000000,720.000000}", "false", "-12.5", "0.5", "false");
    // Saved once and restored twice. Positions and scales in the list are in half-model units, so
    // the full model has to convert them while the half model takes them as they are.
    DataCenterHander::saveModelChange(MCP_HEAD_WEAR, list);

    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "full" : "half");
        TestModel* m = show(full);
        Array* shown = m->getHeadWearList();
        ASSERT_NE(shown, nullptr);
        ASSERT_EQ(shown->count(), 2u);
        EXPECT_EQ(m->getHeadWearTouchTip(), nullptr) << "restoring shows no tip";
        TrimSprite* a = shown->atAs<TrimSprite>(0);
        TrimSprite* b = shown->atAs<TrimSprite>(1);
        EXPECT_EQ(textureOf(a), "hr_flower_4.png");
        EXPECT_EQ(textureOf(b), "hr_flower_9.png");
        // For the full model (500, 800) becomes about (179.70, 695.14), and the scale of 1.2 below
        // becomes about 0.431. Flip, rotation and lock have no unit and must arrive unchanged.
        const Vec2 pa = full ? Vec2(500 * 340.0f / 946, (800 + 1134.1235f) * 340.0f / 946) : Vec2(500, 800);
        expectNear(a->position(), pa, 0.01f, "first position");
        EXPECT_NEAR(a->scale(), full ? 1.2f * 340 / 946 : 1.2f, 1e-4);
        EXPECT_TRUE(a->isFlippedH());
        EXPECT_FLOAT_EQ(a->rotation(), 30);
        EXPECT_TRUE(a->isLocked());
        EXPECT_FALSE(b->isFlippedH());
        EXPECT_FLOAT_EQ(b->rotation(), -12.5f);
        EXPECT_NEAR(b->scale(), full ? 0.5f * 340 / 946 : 0.5f, 1e-4);
        EXPECT_FALSE(b->isLocked());
        EXPECT_TRUE(effectsOf(m).empty());
    }
}

TEST_F(ModelBaseTest, HairChangeDropsStickersThatLeaveTheHair) {
    TestModel* m = show(false);
    ASSERT_NE(m, nullptr);
    // A point on her own hair that back style 8 (the short bob) and her own
    // front hair leave bare, found from the outputs' pixels.
    auto onHair = [&](Vec2 p) {
        // Fetches the outputs from the model at each call, so the same lambda answers for whatever
        // style is worn at that moment.
        return hairAlpha(m->getHairBackOutput(), p) > 50 || hairAlpha(m->getHairFrontOutput(), p) > 50;
    };
    // Collects points of her own hair on a 23-unit grid while style 0 is still on. The second
    // pass, after the change, picks the first one that has become bare, so no coordinate is tied
    // to the artwork.
    std::vector<Vec2> ownHair;
    for (float y = 40; y < 900; y += 23)
        for (float x = 120; x < 860; x += 23)
            if (onHair(Vec2(x, y))) ownHair.push_back(Vec2(x, y));
    m->changeHairBak(8);
    Vec2 leaving;
    bool found = false;
    for (Vec2 p : ownHair)
        if (!onHair(p)) {
            leaving = p;
            found = true;
            break;
        }
    ASSERT_TRUE(found) << "the bob leaves some of her own hair bare";
    // Goes back to her own hair before adding stickers; otherwise the falling one would be placed
    // on bare ground from the start.
    m->changeHairBak(0);

    TrimSprite* stays = m->addHeadWear(1, true, Vec2(480, 800));
    TrimSprite* falls = m->addHeadWear(2, true, leaving);
    ASSERT_TRUE(stays && falls);
    // The model drops this sticker during the test, and its opacity and parent are read after
    // that.
    Retained<TrimSprite> keepFalling(falls);
    m->changeHairBak(8);
    Array* list = m->getHeadWearList();
    // List and save shrink at once, while the sprite is still fading. A look saved during the fade
    // thus no longer contains the fallen sticker.
    ASSERT_EQ(list->count(), 1u);
    EXPECT_EQ(list->atAs<TrimSprite>(0), stays);
    Array* saved = as<Array>(DataCenterHander::getModelChange(MCP_HEAD_WEAR));
    ASSERT_EQ(saved->count(), 1u);
    EXPECT_EQ(saved->atAs<Dictionary>(0)->stringFor("trimAttri_idx"), "1");
    h().advanceSeconds(0.25);
    // A quarter of a second in, the fade is about half way; by 0.6 seconds in all the sprite must
    // have left the model.
    EXPECT_GT(falls->opacity(), 60);
    EXPECT_LT(falls->opacity(), 200);
    h().advanceSeconds(0.35);
    EXPECT_EQ(falls->parent(), nullptr) << "faded out and gone";
    EXPECT_EQ(stays->parent(), m);
}

// --- the save points through a restart ----------------------------------------------------------------

TEST_F(ModelBaseTest, SavedLookComesBackAfterARestart) {
    DataCenterHander::setEnterModelIdx(3);
    {
        // The layers are changed on the full model and the flowers are added on the half model
        // below, because stored flower positions are in half-model units. Both write into the same
        // record.
        TestModel* m = show(true);
        m->changeHat(5, true);
        m->changeEarring(4, true);
        m->changeNecklace(6, true);
        m->changeClothe(22, true);
        m->changeShoe(7, true);
        m->changeDiamond(16, true);
        m->changePuil(8, true);
        m->changeHairBak(2);
        m->changeHairFront(11);
    }
    {
        TestModel* m = show(false);
        m->addHeadWear(3, true, Vec2(480, 800));
        m->addHeadWear(6, true, Vec2(520, 760));
    }
    // From here on neither model of the blocks above may be used; what the test sees next can come
    // from the file alone.
    restartApp(3);

    // The file itself holds the integer texts under the point numbers.
    Retained<Dictionary> file = Plist::readDict(DataCenterHander::getModelInfosFilePath());
    ASSERT_TRUE(file);
    // One record per princess, keyed by her index, with one entry per save point: 200 for the hat,
    // 203 for the clothe, 100 for the pupil, 1 for the front hair and 4 for the flower list.
    // Renaming a key would lose looks already saved.
    Dictionary* record = file->dictFor("emInfoKey_3");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->stringFor("modCaePoint_200"), "5");
    EXPECT_EQ(record->stringFor("modCaePoint_203"), "22");
    EXPECT_EQ(record->stringFor("modCaePoint_100"), "8");
    EXPECT_EQ(record->stringFor("modCaePoint_1"), "11");
    ASSERT_NE(record->arrayFor("modCaePoint_4"), nullptr);
    EXPECT_EQ(record->arrayFor("modCaePoint_4")->count(), 2u);

    TestModel* full = show(true);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(textureOf(full->getHatSprite()), "du_hat_5.png");
    EXPECT_EQ(textureOf(full->getEarringSprite()), "du_earring_4.png");
    EXPECT_EQ(textureOf(full->getNecklaceSprite()), "du_necklace_6.png");
    EXPECT_EQ(textureOf(full->getClotheSprite()), "du_clothe_22.png");
    EXPECT_EQ(textureOf(full->getClotheBottomSprite()), "du_clothe_22_bottom.png");
    EXPECT_EQ(textureOf(full->getShoeSprite()), "du_shoe_7.png");
    EXPECT_EQ(textureOf(full->getDiamondSprite()), "du_diamond_16.png");
    EXPECT_NE(full->getDiamondBottomSprite(), nullptr);
    EXPECT_EQ(full->getPuilIdx(), 8);
    EXPECT_EQ(textureOf(full->getHairBackLine()), "hr_bak_gg_2.png");
    EXPECT_EQ(textureOf(full->getHairFrontLine()), "hr_front_gg_11.png");
    ASSERT_NE(full->getHeadWearList(), nullptr);
    ASSERT_EQ(full->getHeadWearList()->count(), 2u);
    // The second flower was stored at (520, 760) in half-model units, so the expected place on the
    // full model is its converted point.
    expectNear(full->getHeadWearList()->atAs<TrimSprite>(1)->position(), full->convertHalfToFullPos(Vec2(520, 760)),
               0.01f, "second flower on the full model");
    EXPECT_TRUE(effectsOf(full).empty());

    TestModel* half = show(false);
    EXPECT_EQ(textureOf(half->getClotheSprite()), "du_clothe_helf_22.png");
    EXPECT_EQ(half->getShoeSprite(), nullptr) << "the half model restores no shoes";
    expectNear(half->getHeadWearList()->atAs<TrimSprite>(0)->position(), Vec2(480, 800), 0.01f, "first flower");
}

// --- damaged saves and refused indices -----------------------------------------------------------------

TEST_F(ModelBaseTest, DamagedSavedLookGivesTheDefaultLook) {
    DataCenterHander::saveModelChange(MCP_HAT, Dictionary::create());
    // Covers a wrong type, a word and a number with a tail. "12abc" must not pass as 12: a text
    // that is not a number as a whole counts as damaged, and the layer falls back to its default.
    save(MCP_EARRING, "two");
    save(MCP_CLOTHE, "12abc");
    DataCenterHander::saveModelChange(MCP_PUPIL, Array::create());
    save(MCP_SHOE, "");
    save(MCP_HAIR_BACK, "not a style");
    DataCenterHander::saveModelChange(MCP_HEAD_WEAR, String::create("flowers"));

    TestModel* m = show(true);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getHatSprite(), nullptr);
    EXPECT_EQ(m->getEarringSprite(), nullptr);
    EXPECT_EQ(m->getClotheIdx(), 0);
    EXPECT_EQ(m->getShoeIdx(), 0);
    EXPECT_EQ(m->getPuilIdx(), 0);
    EXPECT_EQ(textureOf(m->getHairBackLine()), "hr_model_bak_gg_1.png");
    EXPECT_EQ(m->getHeadWearList(), nullptr);
    // Each line names the layer and its point number, so one log tells which entry of the saved
    // look was ignored.
    for (const char* line : {"saved hat (point 200)", "saved earring (point 201) holds \"two\"",
                             "saved clothe (point 203) holds \"12abc\"", "saved pupil (point 100)",
                             "saved shoe (point 204)", "saved head wear (point 4) is not a list"})
        EXPECT_TRUE(logged(line)) << line;

    // Damaged entries inside the head wear list are skipped one by one.
    Array* list = Array::create();
    // Four entries, of which just the third is usable: a text, a dictionary without an index, a
    // good one, and one whose index has no picture. The good one has no flip, rotation, scale or
    // lock, and must load without them.
    list->add(String::create("a flower"));
    Dictionary* noIndex = Dictionary::create();
    noIndex->set("trimAttri_pos", String::create("{480,800}"));
    list->add(noIndex);
    Dictionary* good = Dictionary::create();
    good->set("trimAttri_idx", String::create("5"));
    good->set("trimAttri_pos", String::create("{480,800}"));
    list->add(good);
    Dictionary* badIndex = Dictionary::create();
    badIndex->set("trimAttri_idx", String::create("77"));
    list->add(badIndex);
    DataCenterHander::saveModelChange(MCP_HEAD_WEAR, list);
    TestModel* half = show(false);
    ASSERT_NE(half->getHeadWearList(), nullptr);
    ASSERT_EQ(half->getHeadWearList()->count(), 1u);
    EXPECT_EQ(half->getHeadWearList()->atAs<TrimSprite>(0)->getIndex(), 5);
    // The number in these two messages is the place in the list, counted from 0. For an entry that
    // has an index, as 77 below, the message names the index instead.
    EXPECT_TRUE(logged("saved head wear 0 is damaged (not a dictionary)"));
    EXPECT_TRUE(logged("saved head wear 1 is damaged (no index)"));
    EXPECT_TRUE(logged("head wear 77 has no picture"));
}

TEST_F(ModelBaseTest, DamagedLooksFileGivesTheDefaultLook) {
    // The text breaks off after the first key, so the file is no complete plist. It is written
    // directly, past the store that would produce a whole one.
    gt::writeFile(DataCenterHander::getModelInfosFilePath(), "<plist><dict><key>emInfoKey_1</key>");
    // Forgets the looks held in memory, so that the damaged file is what the next access reads.
    // The princess has to be chosen again afterwards.
    DataCenterHander::resetProcessState();
    DataCenterHander::setEnterModelIdx(1);
    TestModel* m = show(true);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getClotheIdx(), 0);
    EXPECT_EQ(m->getHatSprite(), nullptr);
    EXPECT_EQ(m->getPuilIdx(), 0);
}

TEST_F(ModelBaseTest, IndexWithoutAPictureIsRefused) {
    // Hat and clothe start from saved items, so for them a refusal has to keep a real choice and
    // not merely the default.
    save(MCP_HAT, "2");
    save(MCP_CLOTHE, "3");
    TestModel* m = show(true);
    // Holds the expected message, the call, the getter and the index that must survive. The kept
    // value is -1 for an empty layer and 0 where a default picture stands.
    struct Case {
        const char* log;
        std::function<void()> change;
        std::function<int()> index;
        int kept;
        ModelChangePoint point;
    };
    const std::vector<Case> cases = {
        {"hat 16 has no picture", [&] { m->changeHat(16, true); }, [&] { return m->getHatIdx(); }, 2, MCP_HAT},
        {"earring 13 has no picture", [&] { m->changeEarring(13, true); }, [&] { return m->getEarringIdx(); }, -1,
         MCP_EARRING},
        {"necklace 99 has no picture", [&] { m->changeNecklace(99, true); }, [&] { return m->getNecklaceIdx(); }, -1,
         MCP_NECKLACE},
        {"clothe 31 has no picture", [&] { m->changeClothe(31, true); }, [&] { return m->getClotheIdx(); }, 3,
         MCP_CLOTHE},
        {"shoe 12 has no picture", [&] { m->changeShoe(12, true); }, [&] { return m->getShoeIdx(); }, 0, MCP_SHOE},
        {"diamond 18 has no picture", [&] { m->changeDiamond(18, true); }, [&] { return m->getDiamondIdx(); }, -1,
         MCP_DIAMOND},
        {"pupil 9 has no picture", [&] { m->changePuil(9, true); }, [&] { return m->getPuilIdx(); }, 0, MCP_PUPIL},
        {"hair back 13 has no picture", [&] { m->changeHairBak(13); }, [&] { return m->getHairBakIdx(); }, 0,
         MCP_HAIR_BACK},
        {"hair front 26 has no picture", [&] { m->changeHairFront(26); }, [&] { return m->getHairFrontIdx(); }, 0,
         MCP_HAIR_FRONT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        const std::string before = savedText(c.point);
        c.change();
        EXPECT_TRUE(logged(c.log));
        EXPECT_EQ(c.index(), c.kept);
        EXPECT_EQ(savedText(c.point), before) << "nothing saved";
    }
    EXPECT_TRUE(effectsOf(m).empty()) << "a refused change shows no effect";
    EXPECT_EQ(textureOf(m->getHatSprite()), "du_hat_2.png");
    EXPECT_EQ(textureOf(m->getClotheSprite()), "du_clothe_3.png");
    EXPECT_EQ(textureOf(m->getHairBackLine()), "hr_model_bak_gg_1.png");
    // A refused sticker gives null and leaves no trace: neither an empty list on the model nor an
    // empty entry in the store.
    EXPECT_EQ(m->addHeadWear(12, true, Vec2(480, 800)), nullptr);
    EXPECT_TRUE(logged("head wear 12 has no picture"));
    EXPECT_EQ(m->getHeadWearList(), nullptr);
    EXPECT_EQ(DataCenterHander::getModelChange(MCP_HEAD_WEAR), nullptr);
}

TEST_F(ModelBaseTest, SpaAndFaceRobe) {
    TestModel* m = show(false, false);
    // Called twice on purpose: the second call must not add another robe, which the count at the
    // end of the test confirms.
    m->initSpaOrFaceClothes();
    m->initSpaOrFaceClothes();
    Sprite* robe = m->getSpaOrFaceClothes();
    ASSERT_NE(robe, nullptr);
    EXPECT_EQ(textureOf(robe), "mh_sfcloth.png");
    // The place is given in half-model units and is not passed through convertPos, unlike most
    // layers of the half model.
    expectNear(robe->position(), Vec2(503, 218), 0, "robe position, half-model units");
    EXPECT_EQ(robe->zOrder(), 10);
    // Searches the tree by picture, because the getter returns one sprite even if a second one
    // hung beside it.
    EXPECT_EQ(h().findAll([](Node* n) { return dynamic_cast<Sprite*>(n) &&
                                                 static_cast<Sprite*>(n)->textureFile().find("mh_sfcloth") !=
                                                     std::string::npos; }, m).size(), 1u);
}

}  // namespace
