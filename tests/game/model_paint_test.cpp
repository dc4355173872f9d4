// The painted layers of the princess model on the real asset pack: each makeup
// layer restored from a saved look (ready-made picture or paint), strokes that
// reach the output only inside the layer's mask, the canvas files through a
// restart, damaged canvas files, display-only models, the hair canvas, a
// rival's tinted hair and the stroke rules (dab, step, eraser).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TestModels.h"
#include "home_fixture.h"
#include "model/ClipSprite.h"
#include "model/ColorSprite.h"
#include "model/ModelBase.h"
#include "render/Image.h"
#include "render/Texture.h"
#include "scene/Emitter.h"
#include "scene/RenderTexture.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

using namespace eng;
using ML = ModelBase::MakeupLayer;

namespace {

// A model as the makeup and hairdo activities (painting) or the dress-up and
// prom screens (display only) build theirs.
class PaintModel : public gt::BuiltModel<PaintModel> {
public:
    // ModelBase::init comes first because the layers are placed on the model it builds. The three
    // flags are members because init takes no arguments. Passing false as the second argument of
    // initLip and initEyeBrow asks for the saved look; the Fresh model further down passes true
    // and gets the defaults.
    bool init() override {
        if (!ModelBase::init(full_)) return false;
        initClothe();
        initLip(displayOnly_, false);
        initEyeBrow(displayOnly_, false);
        initRouge(displayOnly_);
        initPic(displayOnly_);
        initEyeShadow(displayOnly_);
        initEyeLash(displayOnly_);
        if (withHair_) initHair(displayOnly_);
        return true;
    }

private:
    friend class gt::BuiltModel<PaintModel>;
    PaintModel(bool full, bool displayOnly, bool withHair = true)
        : full_(full), displayOnly_(displayOnly), withHair_(withHair) {}
    bool full_, displayOnly_, withHair_;
};

// One row ties a makeup layer to its pictures, positions, z orders, record points and pen type, so
// one loop can test the six layers alike. The name is more than a label: a test builds the
// expected log text from it, as in "lips 9 has no picture", so it has to match what the model
// logs.
struct LayerRow {
    const char* name;
    ML layer;
    // True when the layer has several mask shapes. Then clip holds a %d for the shape number and
    // clipPoint is a real record point; otherwise clip is one fixed file name and clipPoint is -1,
    // which must not be passed to save.
    bool shaped;
    const char* ready;  // ready-made pattern
    Vec2 readyPos;
    int readyZ;
    Vec2 outputPos;
    int outputZ;
    const char* clip;
    const char* canvas;  // canvas file pattern
    ModelChangePoint indexPoint, shownPoint, brushPoint, clipPoint;
    int penType;
    void (ModelBase::*change)(int, bool);
};

// The rows must stand in the numeric order of ML, because AStrokeReachesTheOutputOnlyInsideTheMask
// looks a row up with kRows[int(c.layer)]. For the lips the painted output has z 20 and the
// ready-made picture 22, which leaves 21 for the gloss, so the gloss lies over the paint and under
// the picture.
const LayerRow kRows[] = {
    {"lips", ML::Lip, false, "mu_lip_%d.png", {173, 593}, 22, {173, 593}, 20, "mh_lipClip.png", "lipBrush%d.png",
     MCP_LIP, MCP_LIP_SHOWN, MCP_LIP_BRUSH, -1, 6, &ModelBase::changeLip},
    {"eyebrows", ML::EyeBrow, true, "mu_eb_%d.png", {174, 657}, 40, {174, 657}, 40, "mh_ebClip_%d.png",
     "eyeBrowBrush%d.png", MCP_EYEBROW, MCP_EYEBROW_SHOWN, MCP_EYEBROW_BRUSH, MCP_EYEBROW_CLIP, 4,
     &ModelBase::changeEyeBrow},
    {"rouge", ML::Rouge, false, "mu_rouge_%d.png", {174, 615}, 30, {174, 615}, 30, "mh_rougeClip.png",
     "rougeBrush%d.png", MCP_ROUGE, MCP_ROUGE_SHOWN, MCP_ROUGE_BRUSH, -1, 1, &ModelBase::changeRouge},
    {"face painting", ML::Pic, true, "mu_pic_%d.png", {174, 635.2f}, 60, {172.7f, 634.8f}, 60, "mh_picClip_%d.png",
     "picBrush%d.png", MCP_PIC, MCP_PIC_SHOWN, MCP_PIC_BRUSH, MCP_PIC_CLIP, 5, &ModelBase::changePic},
    {"eye shadow", ML::EyeShadow, true, "mu_es_%d.png", {174.2f, 631.2f}, 70, {174.1f, 632}, 70,
     "mh_esClip_%d.png", "eyeShadowBrush%d.png", MCP_EYESHADOW, MCP_EYESHADOW_SHOWN, MCP_EYESHADOW_BRUSH,
     MCP_EYESHADOW_CLIP, 2, &ModelBase::changeEyeShadow},
    {"eyelashes", ML::EyeLash, true, "mu_el_%d.png", {174.3f, 625}, 80, {174.3f, 625}, 80, "mh_elClip_%d.png",
     "eyeLashBrush%d.png", MCP_EYELASH, MCP_EYELASH_SHOWN, MCP_EYELASH_BRUSH, MCP_EYELASH_CLIP, 3,
     &ModelBase::changeEyeLash},
};

// Puts a number into a file pattern: "mu_lip_%d.png" with 3 gives "mu_lip_3.png". A pattern
// without %d comes back unchanged, since printf ignores surplus arguments. A name longer than 95
// characters would be cut.
std::string fileOf(const char* pattern, int i) {
    char buf[96];
    std::snprintf(buf, sizeof buf, pattern, i);
    return buf;
}

std::string textureOf(Sprite* s) {
    return s ? std::filesystem::path(s->textureFile()).filename().string() : std::string("<none>");
}

std::string savedText(ModelChangePoint point) {
    auto* v = as<Value>(DataCenterHander::getModelChange(point));
    return v ? v->asString() : std::string("<none>");
}

void save(ModelChangePoint point, const std::string& text) {
    DataCenterHander::saveModelChange(point, String::create(text));
}

// Checks both axes separately, so a failure tells which one is off. A tolerance of 0 asks for
// exact equality, which the tests use where a point is passed through without arithmetic.
void expectNear(Vec2 actual, Vec2 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

// Points (x, y top-down) of a picture where alpha is full or zero.
std::vector<std::pair<int, int>> where(Image* img, const std::function<bool(Color4B)>& pred, int stride = 3) {
    // The predicate alone decides which points count. With the default stride of 3 about one pixel
    // in nine is looked at, so an empty result means that no sampled point matched; a very thin
    // shape could slip between the samples.
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < img->height(); y += stride)
        for (int x = 0; x < img->width(); x += stride)
            if (pred(img->pixel(x, y))) out.push_back({x, y});
    return out;
}

// Alpha counts like a colour channel. For (200, 10, 30, 255) and (198, 15, 30, 255) the
// differences are 2, 5, 0 and 0, so the answer is 5.
int maxChannelDiff(Color4B a, Color4B b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

// How far two pictures of the same size differ (largest channel difference).
int pictureDiff(Image* a, Image* b) {
    // Two 8-bit channels differ by 255 at most, so 256 for pictures of unequal size fails whatever
    // tolerance a test allows. It also keeps the loop below from reading outside the smaller
    // picture.
    if (a->width() != b->width() || a->height() != b->height()) return 256;
    int worst = 0;
    for (int y = 0; y < a->height(); ++y)
        for (int x = 0; x < a->width(); ++x) worst = std::max(worst, maxChannelDiff(a->pixel(x, y), b->pixel(x, y)));
    return worst;
}

bool nonTransparent(Image* img) {
    for (int y = 0; y < img->height(); ++y)
        for (int x = 0; x < img->width(); ++x)
            if (img->pixel(x, y).a != 0) return true;
    return false;
}

class ModelPaintTest : public home_test::ScreenTest {
protected:
    // The base fixture has to be set up before the data is opened, and the princess is chosen
    // last. Princess 1 is the reason why tests that choose no other expect names such as
    // "lipBrush1.png".
    void SetUp() override {
        home_test::ScreenTest::SetUp();
        open();
        DataCenterHander::setEnterModelIdx(1);
    }

    // Builds a model from whatever the look record holds at this moment, so a test saves its
    // points before calling this. Each successful call replaces scene_ and puts the model in a new
    // scene, and the tests go on with the newly returned pointer. When creation fails, scene_ is
    // left as it was and the answer is null.
    PaintModel* show(bool full, bool displayOnly, bool withHair = true) {
        PaintModel* m = PaintModel::create(full, displayOnly, withHair);
        if (!m) return nullptr;
        scene_ = Scene::create();
        scene_->addChild(m);
        h().showScene(scene_);
        return m;
    }

    // Plays a full exit and start. The record must be written before the restart, or looks changed
    // only in memory would be lost. The princess is chosen again at the end, after the game state
    // was reset and started anew. A failed ASSERT leaves this helper only; the calling test runs
    // on.
    void restartApp(int princess) {
        ASSERT_TRUE(DataCenterHander::saveModelInfosDic());
        h().restart();
        gt::resetGameProcess();
        MultiResolutionSupport::setMultiResolutionEnable();
        ZKUtils::start();
        DataCenterHander::setEnterModelIdx(princess);
    }

    // One stroke whose brush point runs from `from` to `to` (world), in touch
    // moves of 4 units, as the activity passes them. Answers paintEnd.
    int stroke(ModelBase* m, int penType, Color3B colour, bool eraser, int shape, Vec2 from, Vec2 to,
               bool hair = false) {
        // Makeup and hair have separate pen tables with overlapping numbers: type 1 is the rouge
        // pen in one and the hair brush in the other. The hair flag picks the table.
        const ModelBase::PenStyle* style = hair ? ModelBase::hairPenStyle(penType) : ModelBase::makeupPenStyle(penType);
        EXPECT_TRUE(m->setPen(style, eraser, colour, shape));
        // Where the brush lands relative to the finger (the pen's tip).
        m->paintStart(scene_, 10, Vec2(-2000, -2000));
        // The pen's tip is not where the finger is, so the distance is measured with a trial touch
        // far off the canvas, where nothing can be painted. If the tip lies 30 left of and 80
        // above the finger, the offset is (-30, 80), and touching at from - offset puts the brush
        // exactly on from.
        const Vec2 offset = m->brushPoint() - Vec2(-2000, -2000);
        m->removePaintPen();
        Vec2 touch = from - offset;
        m->paintStart(scene_, 10, touch);
        const float length = from.distance(to);
        // Cutting to a whole number makes the moves slightly longer than 4 rather than shorter: a
        // length of 120 gives 30 moves of 4, a length of 10 gives 2 moves of 5. The lower limit of
        // 1 keeps a stroke shorter than 4 from making no move and avoids dividing by zero below.
        const int moves = std::max(1, int(length / 4));
        for (int i = 1; i <= moves; ++i) {
            // Each point is worked out from the stroke's start, not added to the previous one, so
            // rounding does not pile up and the last move ends on to. The finger position is kept
            // in touch because painting needs both ends of the move.
            const Vec2 next = from + (to - from) * (float(i) / moves) - offset;
            m->painting(touch, next);
            touch = next;
        }
        // Both arguments are the last touch, so the end adds no further length. The answer is the
        // pen type when the stroke painted something and 0 when it did not, which is what the
        // tests compare.
        return m->paintEnd(touch, touch);
    }

    bool logged(const std::string& fragment) { return h().log()->contains(fragment); }

    // The scene of the latest show call. Pens are added to it, not to the model, so a test must
    // call show before it starts a stroke.
    Scene* scene_ = nullptr;
};

// --- nothing saved ---------------------------------------------------------------------------------

TEST_F(ModelPaintTest, WithoutSavedMakeupLipsAndEyebrowsShowTheirDefaultColours) {
    struct Case {
        int princess;
        Color3B lip, brow;
    };
    // The default lip and eyebrow colours for each princess index. Princesses 1 and 3 share the
    // eyebrow colour but not the lip colour, so checking the eyebrows alone could not tell the two
    // apart.
    const Case cases[] = {
        {0, {116, 56, 50}, {32, 15, 15}},
        {1, {237, 44, 72}, {163, 98, 81}},
        {2, {185, 68, 54}, {144, 78, 63}},
        {3, {234, 37, 59}, {163, 98, 81}},
    };
    for (const Case& c : cases) {
        for (bool displayOnly : {false, true}) {
            SCOPED_TRACE("princess " + std::to_string(c.princess) + (displayOnly ? " display only" : " painting"));
            DataCenterHander::setEnterModelIdx(c.princess);
            PaintModel* m = show(false, displayOnly, false);
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->getLipDefaultColor(), c.lip);
            EXPECT_EQ(m->getEyeBrowDefaultColor(), c.brow);
            EXPECT_EQ(m->getMakeupShape(ML::EyeBrow), 0);
            for (const auto& [layer, colour] : {std::make_pair(ML::Lip, c.lip), std::make_pair(ML::EyeBrow, c.brow)}) {
                RenderTexture* out = m->getMakeupOutput(layer);
                ASSERT_NE(out, nullptr);
                EXPECT_TRUE(out->isVisible());
                // The mask's picture, to know what the output must show.
                const std::string clip = layer == ML::Lip ? "mh_lipClip.png" : "mh_ebClip_0.png";
                // The mask is read straight from the asset pack because a display-only model keeps
                // no mask to ask for. Shape 0 is the right eyebrow mask here, since nothing is
                // saved and the shape was checked to be 0 above.
                Retained<Image> mask(Image::createFromFile(home_test::packDir() + "/image/" + clip));
                ASSERT_TRUE(mask) << clip;
                Retained<Image> shown = out->readImage(true);
                ASSERT_EQ(shown->width(), mask->width());
                ASSERT_EQ(shown->height(), mask->height());
                int inside = 0;
                for (int y = 0; y < mask->height(); y += 2)
                    for (int x = 0; x < mask->width(); x += 2) {
                        // Fully clear and fully opaque mask pixels are judged; the soft edge
                        // between them is skipped, as its colour depends on blending and rounding.
                        // Taking every second column and row looks at about a quarter of the
                        // picture.
                        const Color4B k = mask->pixel(x, y);
                        const Color4B o = shown->pixel(x, y);
                        if (k.a == 0) {
                            ASSERT_EQ(o.a, 0) << "outside the mask at " << x << "," << y;
                        } else if (k.a == 255) {
                            // The paint times the mask's shading.
                            ASSERT_NEAR(o.r, colour.r * k.r / 255.0, 3) << x << "," << y;
                            // For example, princess 1's lip red of 237 under a mask shade of 200
                            // should give 237 * 200 / 255 = 185.9, so 183 to 188 pass. The margin
                            // of 3 covers rounding on the way through the textures.
                            ASSERT_NEAR(o.g, colour.g * k.g / 255.0, 3) << x << "," << y;
                            ASSERT_NEAR(o.b, colour.b * k.b / 255.0, 3) << x << "," << y;
                            ASSERT_EQ(o.a, 255);
                            ++inside;
                        }
                    }
                // Without this count the loops would also pass on a mask with no opaque pixels at
                // all, having compared no colour.
                EXPECT_GT(inside, 50);
                expectNear(out->position(), m->convertPos(layer == ML::Lip ? Vec2(173, 593) : Vec2(174, 657)), 0.01f,
                           "output position");
            }
            // These four layers have no default look. A display-only model therefore builds
            // nothing for them, while a painting model needs an empty output ready for the first
            // stroke.
            for (ML absent : {ML::Rouge, ML::Pic, ML::EyeShadow, ML::EyeLash}) {
                RenderTexture* out = m->getMakeupOutput(absent);
                if (displayOnly) {
                    EXPECT_EQ(out, nullptr) << "nothing to show";
                } else {
                    ASSERT_NE(out, nullptr);
                    Retained<Image> shown = out->readImage(true);
                    EXPECT_FALSE(nonTransparent(shown.get())) << "a fresh paintable layer is empty";
                }
                EXPECT_EQ(m->getMakeupReadyMade(absent), nullptr);
            }
            Sprite* top = m->getLipTop();
            ASSERT_NE(top, nullptr);
            EXPECT_EQ(textureOf(top), "mh_lip_top.png");
            EXPECT_EQ(top->zOrder(), 21);
            expectNear(top->position(), m->convertPos(173, 593), 0.01f, "lip gloss");
            EXPECT_EQ(savedText(MCP_LIP_SHOWN), "<none>") << "restoring writes nothing";
        }
    }
}

TEST_F(ModelPaintTest, FreshLipsAndEyebrowsIgnoreTheSavedLook) {
    // A look that would be visible if it were read: ready-made lips 3 shown, and eyebrow shape 2.
    // The checks below expect no ready-made lips and shape 0.
    save(MCP_LIP, "3");
    save(MCP_LIP_SHOWN, "1");
    save(MCP_EYEBROW_CLIP, "2");
    struct Fresh : ModelBase {
        bool init() override {
            if (!ModelBase::init(false)) return false;
            // The first argument still says that the layer is not display only, yet the last check
            // finds no canvas. Asking for a fresh layer is enough by itself to drop the canvas, so
            // such lips can be shown but not painted.
            initLip(false, true);
            initEyeBrow(false, true);
            return true;
        }
    };
    Fresh* m = createObject<Fresh>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getMakeupReadyMade(ML::Lip), nullptr);
    ASSERT_NE(m->getMakeupOutput(ML::Lip), nullptr);
    EXPECT_EQ(m->getMakeupShape(ML::EyeBrow), 0);
    EXPECT_EQ(m->getMakeupCanvas(ML::Lip), nullptr) << "a fresh layer is for display";
}

// --- restored from a saved look --------------------------------------------------------------------

TEST_F(ModelPaintTest, EveryLayerRestoresTheReadyMadeOrThePaint) {
    for (const LayerRow& r : kRows) {
        for (bool readyShown : {true, false}) {
            for (bool displayOnly : {false, true}) {
                SCOPED_TRACE(std::string(r.name) + (readyShown ? " ready-made shown" : " paint shown") +
                             (displayOnly ? ", display only" : ", painting"));
                // Clears what the previous combination saved. There are 6 layers, 2 choices and 2
                // kinds of model, 24 rounds in all, and without this a shape or choice from one
                // round would still be in the record when the next painter is built.
                DataCenterHander::deleteCurrentEnterModelInfo();
                // A canvas file painted before: a full opaque green picture.
                {
                    PaintModel* painter = show(false, false, false);
                    ASSERT_NE(painter, nullptr);
                    // This fills the canvas alone. The green gets into the file through the save
                    // call below, and it reaches a later model only by being loaded from there,
                    // which is the path under test.
                    painter->getMakeupCanvas(r.layer)->clear(0, 1, 0, 1);
                    switch (r.layer) {
                        case ML::Lip: painter->lipBrushSave(); break;
                        case ML::EyeBrow: painter->eyeBrowBrushSave(); break;
                        case ML::Rouge: painter->rougeBrushSave(); break;
                        case ML::Pic: painter->picBrushSave(); break;
                        case ML::EyeShadow: painter->eyeShadowBrushSave(); break;
                        case ML::EyeLash: painter->eyeLashBrushSave(); break;
                    }
                }
                EXPECT_EQ(savedText(r.brushPoint), fileOf(r.canvas, 1));
                // Written after the painter is built and before the model under test, so the
                // painter starts from the defaults and the second model finds the whole saved
                // look.
                save(r.indexPoint, "3");
                save(r.shownPoint, readyShown ? "1" : "0");
                if (r.shaped) save(r.clipPoint, "2");

                PaintModel* m = show(false, displayOnly, false);
                ASSERT_NE(m, nullptr);
                Sprite* ready = m->getMakeupReadyMade(r.layer);
                RenderTexture* out = m->getMakeupOutput(r.layer);
                // The expected result splits three ways. A display-only model builds just the one
                // of picture or paint that was chosen; a painting model builds both and hides the
                // one not chosen, so the player can switch without rebuilding.
                if (displayOnly && readyShown) {
                    ASSERT_NE(ready, nullptr);
                    EXPECT_TRUE(ready->isVisible());
                    EXPECT_EQ(out, nullptr) << "no painted layer at all";
                } else if (displayOnly) {
                    EXPECT_EQ(ready, nullptr) << "the ready-made picture is not shown";
                    ASSERT_NE(out, nullptr);
                    EXPECT_TRUE(out->isVisible());
                } else {
                    ASSERT_NE(ready, nullptr);
                    ASSERT_NE(out, nullptr);
                    EXPECT_EQ(ready->isVisible(), readyShown);
                    EXPECT_EQ(out->isVisible(), !readyShown);
                    EXPECT_NE(m->getMakeupCanvas(r.layer), nullptr);
                    EXPECT_NE(m->getMakeupMask(r.layer), nullptr);
                }
                if (ready) {
                    EXPECT_EQ(textureOf(ready), fileOf(r.ready, 3));
                    EXPECT_EQ(ready->zOrder(), r.readyZ);
                    expectNear(ready->position(), m->convertPos(r.readyPos), 0.01f, "ready-made position");
                    EXPECT_EQ(m->getMakeupIdx(r.layer), 3);
                }
                if (out) {
                    EXPECT_EQ(out->zOrder(), r.outputZ);
                    EXPECT_EQ(out->parent(), m);
                    expectNear(out->position(), m->convertPos(r.outputPos), 0.01f, "output position");
                    EXPECT_FLOAT_EQ(out->scale(), m->convertScale(1));
                    if (r.shaped) {
                        EXPECT_EQ(m->getMakeupShape(r.layer), 2) << "the saved shape";
                    }
                    // The saved green paint shows through the mask.
                    Retained<Image> shown = out->readImage(true);
                    // The limits are loose because the mask's shading darkens the green: full
                    // green under a shade of 150 comes out as 150, still above 100. Asking for
                    // little red and blue rules out the lips' or eyebrows' default colours.
                    const auto green = where(shown.get(), [](Color4B c) { return c.a > 200 && c.g > 100 && c.r < 40 && c.b < 40; });
                    EXPECT_FALSE(green.empty()) << "the saved paint is shown";
                    if (!displayOnly && r.shaped) {
                        EXPECT_EQ(textureOf(m->getMakeupMask(r.layer)), fileOf(r.clip, 2));
                    }
                }
                EXPECT_EQ(savedText(r.shownPoint), readyShown ? "1" : "0") << "restoring saves nothing";
            }
        }
    }
}

TEST_F(ModelPaintTest, ChoosingAReadyMadePictureHidesThePaintAndNoneShowsItAgain) {
    for (const LayerRow& r : kRows) {
        SCOPED_TRACE(r.name);
        PaintModel* m = show(false, false, false);
        RenderTexture* out = m->getMakeupOutput(r.layer);
        ASSERT_NE(out, nullptr);
        (m->*r.change)(2, true);
        // The picture number is 2, and the true in the call above asks for it to be saved.
        // Choosing a picture hides the painted output in the same step, so the two are not seen on
        // top of each other.
        Sprite* ready = m->getMakeupReadyMade(r.layer);
        ASSERT_NE(ready, nullptr);
        EXPECT_EQ(textureOf(ready), fileOf(r.ready, 2));
        EXPECT_FLOAT_EQ(ready->scale(), m->convertScale(1));
        EXPECT_FALSE(out->isVisible());
        EXPECT_EQ(savedText(r.indexPoint), "2");

        // A marker put in place of the saved index. If choosing picture 2 again wrote anything,
        // the marker would turn back into "2"; comparing with "2" alone could not show that a
        // write had happened.
        save(r.indexPoint, "sentinel");
        (m->*r.change)(2, true);
        EXPECT_EQ(savedText(r.indexPoint), "sentinel") << "the same index changes nothing";

        (m->*r.change)(0, true);
        // Index 0 means no ready-made picture: the sprite is removed, the paint is shown again and
        // "0" is saved, which differs from a point that was never written.
        EXPECT_EQ(m->getMakeupReadyMade(r.layer), nullptr);
        EXPECT_TRUE(out->isVisible());
        EXPECT_EQ(savedText(r.indexPoint), "0");
        EXPECT_EQ(h().findByTexture(fileOf(r.ready, 2), m), nullptr);

        (m->*r.change)(9, true);
        // The refused change leaves the index from the call before, 0, in place. A model asked for
        // a picture the pack lacks thus keeps its last valid look.
        EXPECT_TRUE(logged(std::string(r.name) + " 9 has no picture"));
        EXPECT_EQ(m->getMakeupIdx(r.layer), 0) << "a missing picture is refused";
    }
}

TEST_F(ModelPaintTest, SwitchShowsOneOfTheTwoAndSavesTheChoice) {
    PaintModel* m = show(false, false, false);
    RenderTexture* out = m->getMakeupOutput(ML::Lip);
    // There is no ready-made picture yet, so the wish to show one is saved as "1" while the paint
    // stays visible. Hiding the paint here would leave bare lips.
    m->switchLipVisible(true, true);
    EXPECT_TRUE(out->isVisible()) << "without a ready-made picture the paint stays";
    EXPECT_EQ(savedText(MCP_LIP_SHOWN), "1");
    // The false keeps the choice of picture 4 out of the record. That is why the last check of
    // this test can still find nothing saved under MCP_LIP after the switches have saved their own
    // point.
    m->changeLip(4, false);
    m->switchLipVisible(true, false);
    EXPECT_TRUE(m->getMakeupReadyMade(ML::Lip)->isVisible());
    EXPECT_FALSE(out->isVisible());
    m->switchLipVisible(false, true);
    EXPECT_FALSE(m->getMakeupReadyMade(ML::Lip)->isVisible());
    EXPECT_TRUE(out->isVisible());
    EXPECT_EQ(savedText(MCP_LIP_SHOWN), "0");
    EXPECT_EQ(savedText(MCP_LIP), "<none>") << "the switch saves only the choice";
}

TEST_F(ModelPaintTest, EyeShadowShapeSwitchSavesRedrawsAndPreviews) {
    PaintModel* m = show(false, false, false);
    // Some paint, so that a redraw shows the new shape.
    m->getMakeupCanvas(ML::EyeShadow)->clear(1, 1, 1, 1);
    m->visitEyeShadow(0);
    m->switchEyeShadowVisible(false, 3, true);
    EXPECT_EQ(savedText(MCP_EYESHADOW_CLIP), "3");
    EXPECT_EQ(savedText(MCP_EYESHADOW_SHOWN), "0");
    EXPECT_EQ(textureOf(m->getMakeupMask(ML::EyeShadow)), "mh_esClip_3.png");
    EXPECT_EQ(m->getMakeupShape(ML::EyeShadow), 3);
    Sprite* tip = h().findByTexture("mu_es_tip3.png", m);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->zOrder(), 5688);
    expectNear(tip->position(), m->convertPos(174.1f, 632), 0.01f, "preview position");
    // The output is the white paint through shape 3.
    Retained<Image> mask(Image::createFromFile(m->getMakeupMask(ML::EyeShadow)->textureFile()));
    Retained<Image> shown = m->getMakeupOutput(ML::EyeShadow)->readImage(true);
    for (const auto& [x, y] : where(mask.get(), [](Color4B c) { return c.a == 0; }, 5))
        ASSERT_EQ(shown->pixel(x, y).a, 0) << x << "," << y;
    // Makes sure that the following loop has points to check. Its points are taken with the wider
    // stride of 5, while this looks with the default of 3.
    EXPECT_FALSE(where(mask.get(), [](Color4B c) { return c.a == 255; }).empty());
    for (const auto& [x, y] : where(mask.get(), [](Color4B c) { return c.a == 255; }, 5))
        ASSERT_EQ(shown->pixel(x, y).a, 255) << x << "," << y;
    h().advanceSeconds(1.1);
    EXPECT_EQ(h().findByTexture("mu_es_tip3.png", m), nullptr) << "the preview fades and goes";

    // Shape -1 keeps the shape: nothing redrawn, no preview.
    Retained<Image> before = m->getMakeupOutput(ML::EyeShadow)->readImage(true);
    // The canvas turns red behind the output's back. If the switch with shape -1 redrew the
    // output, the white picture would become red and the comparison below would no longer give 0.
    m->getMakeupCanvas(ML::EyeShadow)->clear(1, 0, 0, 1);
    m->switchEyeShadowVisible(false, -1, true);
    EXPECT_EQ(savedText(MCP_EYESHADOW_CLIP), "3") << "the current shape is saved";
    EXPECT_EQ(h().findByTexture("mu_es_tip3.png", m), nullptr);
    Retained<Image> after = m->getMakeupOutput(ML::EyeShadow)->readImage(true);
    EXPECT_EQ(pictureDiff(before.get(), after.get()), 0) << "nothing redrawn";

    m->switchPicVisible(false, 4, false);
    EXPECT_NE(h().findByTexture("mu_pic_tip4.png", m), nullptr);
    EXPECT_EQ(savedText(MCP_PIC_CLIP), "<none>");
    m->switchEyeBrowVisible(false, 2, true);
    EXPECT_EQ(savedText(MCP_EYEBROW_CLIP), "2");
    // The one node at z 5688 is the face painting's preview from a few lines above; no time has
    // passed since, so it is still there. A second one would have come from the eyebrows.
    EXPECT_EQ(h().findAll([](Node* n) { return n->zOrder() == 5688; }, m).size(), 1u) << "eyebrows show no preview";
}

// --- painting ------------------------------------------------------------------------------------------

struct StrokeCase {
    const char* name;
    ML layer;
    int penType;
    int shape;
};

TEST_F(ModelPaintTest, AStrokeReachesTheOutputOnlyInsideTheMask) {
    const StrokeCase cases[] = {
        {"lips", ML::Lip, 6, 0},
        {"eye shadow", ML::EyeShadow, 2, 0},
        {"rouge", ML::Rouge, 1, 0},
        {"eyebrows shape 1", ML::EyeBrow, 4, 1},
    };
    for (const StrokeCase& c : cases) {
        SCOPED_TRACE(c.name);
        DataCenterHander::deleteCurrentEnterModelInfo();
        PaintModel* m = show(false, false, false);
        RenderTexture* out = m->getMakeupOutput(c.layer);
        RenderTexture* canvas = m->getMakeupCanvas(c.layer);
        ASSERT_TRUE(out && canvas);
        Retained<Image> before = out->readImage(true);
        // A zig-zag over the whole layer in green.
        const float w = float(out->pixelWidth()), hgt = float(out->pixelHeight());
        // Half the pixel size is taken from the centre to find the lower left corner, which counts
        // one canvas pixel as one world unit. The strokes start and end 2 units inside the left
        // and right edges.
        const Vec2 corner = canvas->position() - Vec2(w / 2, hgt / 2);
        Vec2 last = corner + Vec2(2, hgt / 2);
        const Color3B green(0, 255, 0);
        ASSERT_TRUE(m->setPen(ModelBase::makeupPenStyle(c.penType), false, green, c.shape));
        for (int i = 0; i < 3; ++i) {
            // The three lines lie at a quarter, a half and three quarters of the canvas height.
            // They cross the mask as well as the empty area round it, and both are needed for the
            // counts below.
            const Vec2 a = corner + Vec2(2, hgt * (0.25f + 0.25f * i));
            const Vec2 b = corner + Vec2(w - 2, hgt * (0.25f + 0.25f * i));
            EXPECT_EQ(stroke(m, c.penType, green, false, c.shape, a, b), c.penType);
            last = b;
        }
        Retained<Image> mask(Image::createFromFile(m->getMakeupMask(c.layer)->textureFile()));
        if (c.layer == ML::EyeBrow) {
            EXPECT_EQ(textureOf(m->getMakeupMask(c.layer)), "mh_ebClip_1.png");
        }
        Retained<Image> shown = out->readImage(true);
        Retained<Image> paint = canvas->readImage(true);
        int greenInside = 0, paintOutside = 0;
        for (int y = 0; y < mask->height(); ++y)
            for (int x = 0; x < mask->width(); ++x) {
                const Color4B k = mask->pixel(x, y);
                const Color4B o = shown->pixel(x, y);
                if (k.a == 0) {
                    ASSERT_EQ(o.a, 0) << "paint outside the mask at " << x << "," << y;
                    // Counting paint on the canvas where the mask is clear proves that the mask
                    // does the cutting. Otherwise an empty output there could simply mean that the
                    // stroke had not reached that place.
                    if (paint->pixel(x, y).g > 200 && paint->pixel(x, y).a == 255) ++paintOutside;
                } else if (k.a > 200 && o.g > 120 && o.r < 60 && o.b < 60) {
                    ++greenInside;
                }
            }
        EXPECT_GT(greenInside, 30) << "the stroke shows inside the mask";
        EXPECT_GT(paintOutside, 30) << "the canvas holds the paint beyond the mask";
        EXPECT_NE(pictureDiff(before.get(), shown.get()), 0);
        EXPECT_TRUE(played("Common:019")) << "the brush sparkle's sound";
        Emitter* sparkle = dynamic_cast<Emitter*>(m->getBrushEffect());
        ASSERT_NE(sparkle, nullptr);
        EXPECT_EQ(sparkle->parent(), m);
        EXPECT_EQ(sparkle->zOrder(), 999);
        EXPECT_FLOAT_EQ(sparkle->scale(), 0.6f);
        EXPECT_FALSE(sparkle->removesWhenDone());
        EXPECT_EQ(m->getPaintPen(), nullptr) << "the pen goes at the stroke's end";
        EXPECT_EQ(h().findByTexture("mu_lip_dye.png"), nullptr);
        // The end of a stroke saves the canvas and puts its file name in the record without a
        // separate save call from the test.
        EXPECT_EQ(savedText(kRows[int(c.layer)].brushPoint), m->canvasFileName(c.layer));
    }
}

TEST_F(ModelPaintTest, PenShowsItsBodyAndColourTipUnderTheFinger) {
    PaintModel* m = show(false, false, false);
    ASSERT_TRUE(m->setPen(ModelBase::makeupPenStyle(2), false, Color3B(200, 10, 30), 0));
    m->paintStart(scene_, 7, Vec2(100, 100));
    Sprite* pen = m->getPaintPen();
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(textureOf(pen), "mu_es_dye.png");
    // The parent and the z order are the first two arguments of paintStart. The pen belongs to the
    // screen, so it can lie above everything the model shows.
    EXPECT_EQ(pen->parent(), scene_);
    EXPECT_EQ(pen->zOrder(), 7);
    EXPECT_FLOAT_EQ(pen->rotation(), -45);
    expectNear(pen->anchor(), Vec2(0.5f, 0.1f), 0, "pen anchor");
    expectNear(pen->position(), Vec2(100, 100), 0, "pen under the finger");
    auto* tip = dynamic_cast<ColorSprite*>(m->getPaintPenTip());
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(textureOf(tip), "mu_es_color.png");
    EXPECT_EQ(tip->getCurrentDesignatingColor(), Color3B(200, 10, 30));
    EXPECT_EQ(tip->zOrder(), 1);
    // The tip's upper edge meets the pen's upper edge. With a pen 100 high and a tip 20 high, the
    // tip's centre would be at 100 - 20 / 2 = 90.
    expectNear(tip->position(), Vec2(pen->contentSize().width / 2, pen->contentSize().height - tip->contentSize().height / 2),
               0.01f, "tip at the pen's top");
    // The tip's position is given in the pen's own space, and the pen is turned by -45 degrees. It
    // has to go through toWorld to get the point where the brush paints; adding it to the finger's
    // position would miss.
    expectNear(m->brushPoint(), pen->toWorld(tip->position()), 0.01f, "the brush lands at the tip");
    EXPECT_EQ(m->paintEnd(Vec2(100, 100), Vec2(100, 100)), 0) << "nothing painted far from the face";
    EXPECT_EQ(savedText(MCP_EYESHADOW_BRUSH), "<none>");

    // With the eraser on, the pen type still tells which layer is rubbed, but the picture is the
    // eraser's. There is no colour tip and no turn, and the brush point is the finger itself, so
    // the offset measured in stroke is zero.
    ASSERT_TRUE(m->setPen(ModelBase::makeupPenStyle(6), true, Color3B(), 0));
    m->paintStart(scene_, 7, Vec2(200, 300));
    EXPECT_EQ(textureOf(m->getPaintPen()), "pdp_clear.png");
    EXPECT_EQ(m->getPaintPenTip(), nullptr);
    EXPECT_FLOAT_EQ(m->getPaintPen()->rotation(), 0);
    expectNear(m->brushPoint(), Vec2(200, 300), 0, "the eraser rubs at the finger");
    m->removePaintPen();
    EXPECT_EQ(h().findByTexture("pdp_clear.png"), nullptr);

    // Makeup pens run from 1 to 6, so 0 and 7 are just outside the range, and 3 is just past the
    // two hair pens. Null marks an unknown pen, and setPen accepts null as having no pen.
    EXPECT_EQ(ModelBase::makeupPenStyle(0), nullptr);
    EXPECT_EQ(ModelBase::makeupPenStyle(7), nullptr);
    EXPECT_EQ(ModelBase::hairPenStyle(3), nullptr);
}

TEST_F(ModelPaintTest, ErasingBringsBackTheLayersBase) {
    struct Case {
        const char* name;
        ML layer;
        int pen;
        bool opaqueBase;
    };
    // The two kinds of base. The lip canvas starts filled with her default colour, so rubbing must
    // return to an opaque colour; the rouge canvas starts clear, so rubbing must return to alpha
    // 0.
    const Case cases[] = {{"lips", ML::Lip, 6, true}, {"rouge", ML::Rouge, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintModel* m = show(false, false, false);
        RenderTexture* canvas = m->getMakeupCanvas(c.layer);
        // Taken before the first stroke, as this is the state the eraser is measured against.
        Retained<Image> fresh = canvas->readImage(true);
        const Vec2 centre = canvas->position();
        const float w = float(canvas->pixelWidth());
        const Vec2 a = centre - Vec2(w / 2 - 4, 0), b = centre + Vec2(w / 2 - 4, 0);
        ASSERT_EQ(stroke(m, c.pen, Color3B(0, 0, 255), false, 0, a, b), c.pen);
        const int y = canvas->pixelHeight() / 2, x = canvas->pixelWidth() / 2;
        Retained<Image> painted = canvas->readImage(true);
        EXPECT_GT(painted->pixel(x, y).b, 200) << "blue paint";
        // Erase the same line several times, as a player rubs.
        for (int i = 0; i < 4; ++i) ASSERT_EQ(stroke(m, c.pen, Color3B(0, 0, 255), true, 0, a, b), c.pen);
        EXPECT_TRUE(played("Common:wipe"));
        Retained<Image> erased = canvas->readImage(true);
        EXPECT_LE(maxChannelDiff(erased->pixel(x, y), fresh->pixel(x, y)), 3)
            << (c.opaqueBase ? "the lip colour is back" : "transparent again");
        if (!c.opaqueBase) {
            // The margin of 3 above would let a faint trace of blue pass. Here the alpha must be
            // exactly 0, so that no film of paint stays on her cheeks after rubbing.
            EXPECT_EQ(erased->pixel(x, y).a, 0);
        }
        else EXPECT_EQ(erased->pixel(x, y).a, 255);
    }
}

TEST_F(ModelPaintTest, StrokeRules) {
    PaintModel* m = show(false, false, false);
    RenderTexture* canvas = m->getMakeupCanvas(ML::Rouge);
    ASSERT_NE(canvas, nullptr);
    // The canvas area in world units, with the origin at its lower left corner. It is worked out
    // from the centre position because that is what the canvas reports.
    const Rect rect(canvas->position().x - canvas->pixelWidth() / 2.0f,
                    canvas->position().y - canvas->pixelHeight() / 2.0f, float(canvas->pixelWidth()),
                    float(canvas->pixelHeight()));
    Retained<Sprite> brush(Sprite::create("comm_brush.png"));
    ASSERT_TRUE(brush);
    ASSERT_FLOAT_EQ(brush->bounds().size.width, 40) << "the step is a quarter of 40";
    struct Case {
        const char* name;
        Vec2 p1, p2;  // relative to the rectangle's centre
        // The counts follow from the length cut to a whole number, with one stamp for each started
        // 10 units: 10.9 becomes 10 and gives 1, 11 gives 2, 100 gives 10. A length of 1 or less
        // gives none, while the square root of 2, about 1.41, gives one. With one end inside,
        // stamps beyond the edge are counted too: 400 / 10 = 40.
        int stamps;
    };
    const Vec2 c(rect.midX(), rect.midY());
    const Case cases[] = {
        {"length 10: one stamp", {0, 0}, {10, 0}, 1},
        {"length 10.9: one stamp", {0, 0}, {10.9f, 0}, 1},
        {"length 11: two stamps", {0, 0}, {11, 0}, 2},
        {"length 100: ten stamps", {-50, 0}, {50, 0}, 10},
        {"length 1: nothing", {0, 0}, {1, 0}, 0},
        {"length 0: nothing", {0, 0}, {0, 0}, 0},
        {"the dab: length sqrt 2", {1, 1}, {0, 0}, 1},
        {"both ends outside: nothing", {-500, 0}, {-400, 0}, 0},
        {"one end inside", {0, 0}, {-400, 0}, 40},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        canvas->clear(0, 0, 0, 0);
        EXPECT_EQ(ModelBase::stampStroke(canvas, rect, brush.get(), c + k.p1, c + k.p2), k.stamps);
    }
    // One stamp lands at p1: the canvas holds paint around p1 only.
    canvas->clear(0, 0, 0, 0);
    // The brush is 40 wide, so a stamp at -60 covers -80 to -40. The points at -30 and -90 checked
    // below lie just outside that range and must stay clear; a second stamp at p2, -50, would
    // reach -30.
    ASSERT_EQ(ModelBase::stampStroke(canvas, rect, brush.get(), c + Vec2(-60, 0), c + Vec2(-50, 0)), 1);
    Retained<Image> img = canvas->readImage(true);
    // World y grows upwards and picture rows grow downwards, so the row is flipped: in a picture
    // 100 high, a point on the bottom edge reads row 99. The lambda captures img by reference, so
    // after img is read again below it looks at the new picture.
    auto alphaAt = [&](Vec2 world) {
        const Vec2 p = world - rect.origin;
        return img->pixel(int(p.x), img->height() - 1 - int(p.y)).a;
    };
    EXPECT_GT(alphaAt(c + Vec2(-60, 0)), 100);
    EXPECT_EQ(alphaAt(c + Vec2(-30, 0)), 0) << "nothing towards p2 beyond the brush";
    EXPECT_EQ(alphaAt(c + Vec2(-90, 0)), 0);

    // Through the pen: a touch without movement paints one dab and counts as painted.
    ASSERT_TRUE(m->setPen(ModelBase::makeupPenStyle(1), false, Color3B(255, 0, 0), 0));
    m->paintStart(scene_, 10, Vec2(-1000, -1000));
    const Vec2 offset = m->brushPoint() - Vec2(-1000, -1000);
    m->removePaintPen();
    canvas->clear(0, 0, 0, 0);
    // Subtracting the offset puts the tip, not the finger, on the centre. The press alone must
    // paint: it is treated as a tiny stroke from (1, 1) to (0, 0), because a stroke of length 0
    // would leave no stamp.
    m->paintStart(scene_, 10, c - offset);
    EXPECT_TRUE(m->isPainted());
    EXPECT_EQ(m->paintEnd(c, c), 1);
    img = canvas->readImage(true);
    EXPECT_GT(alphaAt(c + Vec2(1, 1)), 100) << "the dab sits at the touch point plus (1, 1)";
    EXPECT_TRUE(gt::exists(writable("rougeBrush1.png")));

    // A stroke far from the face paints nothing, saves nothing.
    DataCenterHander::saveModelChange(MCP_ROUGE_BRUSH, nullptr);
    std::filesystem::remove(writable("rougeBrush1.png"));
    EXPECT_EQ(stroke(m, 1, Color3B(255, 0, 0), false, 0, Vec2(5, 5), Vec2(60, 5)), 0);
    EXPECT_FALSE(m->isPainted());
    EXPECT_FALSE(gt::exists(writable("rougeBrush1.png")));
    // Without a pen nothing happens.
    ASSERT_TRUE(m->setPen(nullptr, false, Color3B(), 0));
    m->paintStart(scene_, 10, c);
    m->painting(c, c + Vec2(30, 0));
    EXPECT_EQ(m->getPaintPen(), nullptr);
    EXPECT_EQ(m->paintEnd(c, c), 0);
}

// --- canvas files ------------------------------------------------------------------------------------------

TEST_F(ModelPaintTest, AStrokesEndWritesTheLookRecordThatNamesItsCanvas) {
    // A game that ends without leaving the activity (killed, a closed browser
    // tab) must find the stroke: the record on disk already names the canvas.
    DataCenterHander::setEnterModelIdx(1);
    // One model takes all six strokes, so the record grows by one canvas name per round. Each name
    // is looked for right after its own stroke, before the next stroke could have caused a later
    // write.
    PaintModel* m = show(false, false, false);
    for (const LayerRow& r : kRows) {
        SCOPED_TRACE(r.name);
        RenderTexture* canvas = m->getMakeupCanvas(r.layer);
        const Vec2 centre = canvas->position();
        const Vec2 a = centre - Vec2(canvas->pixelWidth() / 2.0f - 5, 0);
        const Vec2 b = centre + Vec2(canvas->pixelWidth() / 2.0f - 5, 0);
        ASSERT_EQ(stroke(m, r.penType, Color3B(30, 160, 220), false, 0, a, b), r.penType);
        // The file is read directly, with no restart and no call of saveModelInfosDic in this
        // test. The name can therefore be there only because the end of the stroke had the record
        // written.
        const std::string onDisk = gt::readFile(DataCenterHander::getModelInfosFilePath());
        EXPECT_NE(onDisk.find(fileOf(r.canvas, 1)), std::string::npos) << "the record on disk names the new canvas";
    }
}


TEST_F(ModelPaintTest, CanvasFilesArePerPrincessAndComeBackAfterARestart) {
    DataCenterHander::setEnterModelIdx(2);
    // Holds the outputs as pictures of their own, because the models and their textures do not
    // live through the restart.
    std::vector<Retained<Image>> painted;
    {
        PaintModel* m = show(false, false, false);
        for (const LayerRow& r : kRows) {
            SCOPED_TRACE(r.name);
            RenderTexture* canvas = m->getMakeupCanvas(r.layer);
            const Vec2 centre = canvas->position();
            const Vec2 a = centre - Vec2(canvas->pixelWidth() / 2.0f - 5, 0);
            const Vec2 b = centre + Vec2(canvas->pixelWidth() / 2.0f - 5, 0);
            ASSERT_EQ(stroke(m, r.penType, Color3B(30, 160, 220), false, 0, a, b), r.penType);
            EXPECT_EQ(m->canvasFileName(r.layer), fileOf(r.canvas, 2));
            EXPECT_EQ(savedText(r.brushPoint), fileOf(r.canvas, 2));
            EXPECT_TRUE(gt::exists(writable(fileOf(r.canvas, 2))));
        }
        // A second stroke overwrites the file of the same princess.
        const std::string file = writable("lipBrush2.png");
        // The file's bytes are kept to show that the second stroke really rewrote it. The yellow
        // stroke runs across the blue one, so the two pictures cannot be the same.
        const std::string first = gt::readFile(file);
        RenderTexture* lip = m->getMakeupCanvas(ML::Lip);
        ASSERT_EQ(stroke(m, 6, Color3B(250, 250, 0), false, 0, lip->position() - Vec2(0, 20), lip->position() + Vec2(0, 20)), 6);
        EXPECT_NE(gt::readFile(file), first);
        EXPECT_FALSE(gt::exists(file + ".tmp")) << "no temporary file stays";
        for (const LayerRow& r : kRows) painted.push_back(m->getMakeupOutput(r.layer)->readImage(true));
        // Picture 5 is chosen and then the paint is switched back on, keeping the shape. After the
        // restart the index says 5 but the choice says paint. If the picture were still chosen,
        // the display-only model would have no eye shadow output and the loop below would stop.
        // The outputs were copied before this, while the paint was visible.
        m->changeEyeShadow(5, true);
        m->switchEyeShadowVisible(false, -1, true);
    }
    restartApp(2);
    for (bool displayOnly : {false, true}) {
        SCOPED_TRACE(displayOnly ? "display only" : "painting");
        PaintModel* m = show(false, displayOnly, false);
        for (size_t i = 0; i < std::size(kRows); ++i) {
            SCOPED_TRACE(kRows[i].name);
            RenderTexture* out = m->getMakeupOutput(kRows[i].layer);
            ASSERT_NE(out, nullptr);
            Retained<Image> back = out->readImage(true);
            // The file holds straight colours: soft brush edges come back within rounding.
            EXPECT_LE(pictureDiff(back.get(), painted[i].get()), 3);
        }
        if (!displayOnly) {
            ASSERT_NE(m->getMakeupReadyMade(ML::EyeShadow), nullptr);
            EXPECT_FALSE(m->getMakeupReadyMade(ML::EyeShadow)->isVisible()) << "the paint was chosen";
        }
    }
    // Another princess has canvases of her own.
    DataCenterHander::setEnterModelIdx(0);
    PaintModel* other = show(false, false, false);
    // The princess index ends the file name, so the strokes of princess 2 cannot turn up here. The
    // empty rouge output confirms it.
    EXPECT_EQ(other->canvasFileName(ML::Rouge), "rougeBrush0.png");
    EXPECT_FALSE(nonTransparent(other->getMakeupOutput(ML::Rouge)->readImage(true).get()));
}

TEST_F(ModelPaintTest, DamagedCanvasFileGivesTheDefaultCanvasAndIsKeptUntilTheNextSave) {
    // A real canvas file to damage.
    {
        PaintModel* m = show(false, false, false);
        RenderTexture* lip = m->getMakeupCanvas(ML::Lip);
        // Blue is used because no default lip colour is blue: if the saved stroke were shown after
        // all, the check of red against blue would catch it.
        ASSERT_EQ(stroke(m, 6, Color3B(0, 0, 255), false, 0, lip->position() - Vec2(40, 0), lip->position() + Vec2(40, 0)), 6);
    }
    const std::string good = gt::readFile(writable("lipBrush1.png"));
    ASSERT_GT(good.size(), 100u);
    struct Case {
        // One kind of damage. The function is run again before each model, because the painting
        // round repairs the file. fileKept says whether the bytes are compared afterwards; false
        // means there is no damaged file to compare, either because it was removed or because the
        // fault lies in the record.
        const char* name;
        std::function<void()> damage;
        const char* log;
        bool fileKept;  // the damaged bytes stay on disk
    };
    const std::string path = writable("lipBrush1.png");
    const std::vector<Case> cases = {
        {"missing file", [&] { std::filesystem::remove(path); save(MCP_LIP_BRUSH, "lipBrush1.png"); },
         "is missing or cannot be decoded", false},
        {"truncated file", [&] { gt::writeFile(path, good.substr(0, good.size() / 2)); save(MCP_LIP_BRUSH, "lipBrush1.png"); },
         "is missing or cannot be decoded", true},
        {"not a picture", [&] { gt::writeFile(path, "not a png at all"); save(MCP_LIP_BRUSH, "lipBrush1.png"); },
         "is missing or cannot be decoded", true},
        {"empty file", [&] { gt::writeFile(path, ""); save(MCP_LIP_BRUSH, "lipBrush1.png"); },
         "is missing or cannot be decoded", true},
        {"a path instead of a name", [&] { save(MCP_LIP_BRUSH, "../lipBrush1.png"); }, "is not a file name", false},
        {"a list instead of a name",
         [&] { DataCenterHander::saveModelChange(MCP_LIP_BRUSH, Array::create()); }, "holds no file name", false},
    };
    for (const Case& c : cases) {
        // Display only comes first, as it leaves the file alone. The painting model ends by
        // writing a good canvas over the damage, which would spoil the case for a model after it.
        for (bool displayOnly : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (displayOnly ? ", display only" : ", painting"));
            c.damage();
            const std::string bytes = gt::exists(path) ? gt::readFile(path) : std::string("<none>");
            // Old messages go, so the text found below must come from building this model and not
            // from an earlier case with the same message.
            h().log()->clear();
            PaintModel* m = show(false, displayOnly, false);
            ASSERT_NE(m, nullptr);
            EXPECT_TRUE(logged(c.log));
            // The default lip colour, as if nothing was saved.
            RenderTexture* out = m->getMakeupOutput(ML::Lip);
            ASSERT_NE(out, nullptr);
            Retained<Image> shown = out->readImage(true);
            // The centre lies under the saved blue stroke. Princess 1's default has red 237 and
            // blue 72, so red is above blue unless the stroke is drawn there.
            const Color4B mid = shown->pixel(shown->width() / 2, shown->height() / 2);
            ASSERT_EQ(mid.a, 255);
            EXPECT_GT(mid.r, mid.b) << "lip red, not the saved blue";
            // A few frames pass before the bytes are compared, so a write put off to a later frame
            // would be noticed too.
            h().step(3);
            if (c.fileKept) {
                EXPECT_EQ(gt::readFile(path), bytes) << "the damaged file is left alone";
            }
            if (!displayOnly) {
                // The player paints again: the file is replaced by a good picture.
                RenderTexture* lip = m->getMakeupCanvas(ML::Lip);
                // Painting over a damaged canvas must work like painting on a fresh one. The end
                // of the stroke saves, and the picture then has to decode, have the layer's width
                // and be named in the record again.
                ASSERT_EQ(stroke(m, 6, Color3B(0, 200, 0), false, 0, lip->position() - Vec2(30, 0),
                                 lip->position() + Vec2(30, 0)),
                          6);
                Retained<Image> reread(Image::createFromFile(path));
                ASSERT_TRUE(reread) << "a decodable canvas after the save";
                EXPECT_EQ(reread->width(), out->pixelWidth());
                EXPECT_EQ(savedText(MCP_LIP_BRUSH), "lipBrush1.png");
            }
        }
    }
}

TEST_F(ModelPaintTest, DisplayOnlyModelsDropCanvasAndMask) {
    // Paint every layer and the hair once.
    {
        PaintModel* m = show(false, false);
        for (const LayerRow& r : kRows) {
            RenderTexture* canvas = m->getMakeupCanvas(r.layer);
            ASSERT_EQ(stroke(m, r.penType, Color3B(255, 255, 255), false, 0, canvas->position() - Vec2(20, 0),
                             canvas->position() + Vec2(20, 0)),
                      r.penType);
        }
        // The end of a makeup stroke saves its canvas, but the hair canvas needs this call. It
        // saves the name even though no hair stroke was made.
        m->hairBrushSave();
        EXPECT_EQ(savedText(MCP_HAIR_BRUSH), "hairBrush1.png");
    }
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "full" : "half");
        PaintModel* m = show(full, true);
        // Objects let go while the model was built may still wait in the release pool. Draining it
        // and stepping the scene first shows that the outputs still hold their pictures after
        // canvas and mask are really gone.
        ReleasePool::current().drain();
        h().step(2);
        for (const LayerRow& r : kRows) {
            SCOPED_TRACE(r.name);
            ASSERT_NE(m->getMakeupOutput(r.layer), nullptr);
            EXPECT_EQ(m->getMakeupCanvas(r.layer), nullptr);
            EXPECT_EQ(m->getMakeupMask(r.layer), nullptr);
            EXPECT_TRUE(nonTransparent(m->getMakeupOutput(r.layer)->readImage(true).get()));
            EXPECT_FLOAT_EQ(m->getMakeupOutput(r.layer)->scale(), m->convertScale(1));
        }
        EXPECT_EQ(m->getHairCanvas(), nullptr);
        ASSERT_NE(m->getHairBackOutput(), nullptr);
        // Redraws and strokes on a display-only model change nothing and do not fail.
        Retained<Image> before = m->getMakeupOutput(ML::Lip)->readImage(true);
        m->visitLip();
        m->switchEyeShadowVisible(false, 2, true);
        // Black paint across the screen would be easy to see in the lips. The 0 says that nothing
        // was painted, and the picture and the saved file name must also be unchanged.
        EXPECT_EQ(stroke(m, 6, Color3B(0, 0, 0), false, 0, Vec2(400, 500), Vec2(480, 500)), 0);
        EXPECT_EQ(pictureDiff(before.get(), m->getMakeupOutput(ML::Lip)->readImage(true).get()), 0);
        EXPECT_EQ(savedText(MCP_LIP_BRUSH), "lipBrush1.png");
    }
}

// --- hair ------------------------------------------------------------------------------------------

// The colour of a hair output at a point of the body's node space.
Color4B hairPixel(RenderTexture* output, Vec2 p) {
    Retained<Image> img = output->readImage(true);
    const Vec2 corner = output->position() - Vec2(output->pixelWidth() / 2.0f, output->pixelHeight() / 2.0f);
    // floor is needed for points left of or below the output: -0.5 becomes -1 and is rejected
    // below, while a plain cast would cut it to 0 and read an edge pixel. Points outside answer as
    // fully transparent.
    const int x = int(std::floor(p.x - corner.x));
    const int y = output->pixelHeight() - 1 - int(std::floor(p.y - corner.y));
    if (x < 0 || y < 0 || x >= img->width() || y >= img->height()) return Color4B(0, 0, 0, 0);
    return img->pixel(x, y);
}

TEST_F(ModelPaintTest, HairColourStrokeIsSavedAndRestored) {
    save(MCP_HAIR_BACK, "3");
    PaintModel* m = show(false, false);
    RenderTexture* canvas = m->getHairCanvas();
    ASSERT_NE(canvas, nullptr);
    const Size visible = Director::instance().visibleSize();
    EXPECT_EQ(canvas->pixelWidth(), int(std::lround(visible.width)));
    EXPECT_EQ(canvas->pixelHeight(), int(std::lround(visible.height)));
    expectNear(canvas->position(), centre(), 0.01f, "the canvas covers the screen");
    EXPECT_EQ(textureOf(m->getHairBackLine()), "hr_bak_gg_3.png") << "the saved style";
    const Vec2 crown(480, 800);  // hair in every style
    const Color4B before = hairPixel(m->getHairBackOutput(), crown);
    ASSERT_GT(before.a, 200);
    EXPECT_GT(before.r, before.g) << "her pink";

    // A green brush stroke across the crown.
    const Vec2 a = m->toWorld(crown - Vec2(60, 0)), b = m->toWorld(crown + Vec2(60, 0));
    EXPECT_EQ(stroke(m, 1, Color3B(0, 220, 0), false, 0, a, b, true), 1);
    const Color4B after = hairPixel(m->getHairBackOutput(), crown);
    EXPECT_GT(after.g, after.r) << "green hair";
    EXPECT_FALSE(gt::exists(writable("hairBrush1.png"))) << "the hair canvas is saved when the hairdo ends";
    // This is the save the hairdo makes at its end. What is painted after it, including anything
    // the spray press below leaves, is not in the file.
    m->hairBrushSave();
    EXPECT_EQ(savedText(MCP_HAIR_BRUSH), "hairBrush1.png");
    ASSERT_TRUE(gt::exists(writable("hairBrush1.png")));

    // The spray: its nozzle marks where it paints.
    ASSERT_TRUE(m->setPen(ModelBase::hairPenStyle(2), false, Color3B(0, 0, 250), 0));
    m->paintStart(scene_, 10, Vec2(300, 300));
    EXPECT_EQ(textureOf(m->getPaintPen()), "tp_hr_pp.png");
    EXPECT_EQ(m->getPaintPenTip(), nullptr);
    EXPECT_FLOAT_EQ(m->getPaintPen()->rotation(), -15);
    auto* nozzle = h().find<Emitter>(m->getPaintPen());
    ASSERT_NE(nozzle, nullptr);
    EXPECT_EQ(nozzle->zOrder(), -1);
    expectNear(nozzle->position(), Vec2(40, m->getPaintPen()->contentSize().height - 60), 0.01f, "nozzle");
    // The spray has no colour tip, so its particle emitter takes the tip's part: the brush point
    // is the emitter's place carried through the turned pen into the world.
    expectNear(m->brushPoint(), m->getPaintPen()->toWorld(nozzle->position()), 0.01f, "the spray paints at the nozzle");
    EXPECT_FLOAT_EQ(m->getBrushSprite()->scale(), 3);
    m->removePaintPen();

    restartApp(1);
    PaintModel* again = show(false, false);
    const Color4B restored = hairPixel(again->getHairBackOutput(), crown);
    EXPECT_LE(maxChannelDiff(restored, after), 3);
    // Erasing the hair brings back her default colour.
    EXPECT_EQ(stroke(again, 1, Color3B(0, 0, 0), true, 0, a, b, true), 1);
    const Color4B erased = hairPixel(again->getHairBackOutput(), crown);
    EXPECT_LE(maxChannelDiff(erased, before), 3) << "her pink again";

    // The full model shows the saved green on its smaller hair.
    PaintModel* full = show(true, true);
    const Color4B onFull = hairPixel(full->getHairBackOutput(), full->convertHalfToFullPos(crown));
    EXPECT_GT(onFull.a, 200);
    EXPECT_GT(onFull.g, onFull.r) << "the green reaches the full model";
}

TEST_F(ModelPaintTest, DamagedHairCanvasGivesHerDefaultColour) {
    // The reference is taken before any hair file exists, so it shows her colour with nothing
    // saved.
    const Color4B clean = hairPixel(show(false, false)->getHairBackOutput(), Vec2(480, 800));
    EXPECT_GT(clean.r, clean.g) << "her pink";
    // The bytes start with a PNG signature and then break off, so a check of the first bytes alone
    // would accept the file; only decoding shows that it is damaged.
    gt::writeFile(writable("hairBrush1.png"), "\x89PNG\r\n\x1a\n broken");
    save(MCP_HAIR_BRUSH, "hairBrush1.png");
    PaintModel* m = show(false, false);
    ASSERT_NE(m->getHairCanvas(), nullptr);
    EXPECT_TRUE(logged("hair canvas \"hairBrush1.png\" is missing or cannot be decoded"));
    const Color4B c = hairPixel(m->getHairBackOutput(), Vec2(480, 800));
    // Exact equality is asked for, with no margin, since both hairs should be made from the same
    // default colour in the same way.
    EXPECT_EQ(c, clean) << "as if nothing was saved";
    EXPECT_EQ(gt::readFile(writable("hairBrush1.png")), std::string("\x89PNG\r\n\x1a\n broken"));
}

TEST_F(ModelPaintTest, RivalHairIsTintedWithoutACanvas) {
    struct Rival : ModelBase {
        bool init() override {
            // A rival is set up through initRand instead of ModelBase::init, so no saved look
            // plays a part. The hair comes from the arguments alone: the colour, back style 4 and
            // front style 9.
            if (!initRand()) return false;
            createRandomHair(Color3B(20, 200, 40), 4, 9);
            return true;
        }
    };
    Rival* r = createObject<Rival>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->getHairCanvas(), nullptr);
    Sprite* back = r->getHairBackLine();
    Sprite* front = r->getHairFrontLine();
    EXPECT_EQ(textureOf(back), "hr_bak_gg_4.png");
    EXPECT_EQ(textureOf(front), "hr_front_gg_9.png");
    EXPECT_EQ(back->zOrder(), -1);
    EXPECT_EQ(front->zOrder(), 401);
    expectNear(back->anchor(), Vec2(1, 1), 0, "anchor");
    expectNear(back->position(), Vec2(309.5f, 819.3f), 0.01f, "back line art");
    EXPECT_NEAR(back->scale(), 340.0f / 946, 1e-5);
    struct Tint {
        const char* file;
        int z;
        Sprite* line;
    };
    // Each tint lies one z step under its line art, -2 under -1 and 400 under 401, so the lines
    // stay visible over the colour. The back pair is behind the body and the front pair before it.
    for (const Tint& t : {Tint{"hr_bak_clip_4.png", -2, back}, Tint{"hr_front_clip_9.png", 400, front}}) {
        auto* tint = dynamic_cast<ColorSprite*>(h().findByTexture(t.file, r));
        ASSERT_NE(tint, nullptr) << t.file;
        EXPECT_EQ(tint->zOrder(), t.z);
        EXPECT_FALSE(tint->isShowOriginallyColor());
        EXPECT_EQ(tint->getCurrentDesignatingColor(), Color3B(20, 200, 40));
        // The line art hangs by its upper right corner, so its position is not its middle. The
        // tint is compared with the centre of the line's bounds instead.
        expectNear(tint->position(), Vec2(t.line->bounds().midX(), t.line->bounds().midY()), 0.01f, "on its line art");
    }
    EXPECT_EQ(h().findAll([](Node* n) { return dynamic_cast<RenderTexture*>(n) != nullptr; }, r).size(), 0u)
        << "no colour outputs";
}

TEST_F(ModelPaintTest, HalfModelFrameOfTheFullModel) {
    PaintModel* half = show(false, true, false);
    EXPECT_EQ(half->getHalfModel(), half);
    PaintModel* full = show(true, true, false);
    // For a full model the answer is a separate sprite without a parent. No scene owns it, so
    // Retained keeps it alive while the test looks at it. A half model just returns itself, as
    // checked above.
    Retained<Sprite> frame(full->getHalfModel());
    ASSERT_TRUE(frame);
    EXPECT_NE(frame.get(), full);
    EXPECT_EQ(frame->parent(), nullptr);
    EXPECT_EQ(textureOf(frame.get()), "mh_model0.png");
    const Vec2 origin = Director::instance().visibleOrigin();
    // Half way across the visible area and 833 / 2 = 416.5 above its lower edge.
    expectNear(frame->position(),
               Vec2(origin.x + Director::instance().visibleSize().width / 2, origin.y + 833 / 2.0f), 0.01f,
               "where a half model stands");
}

// --- pictures ----------------------------------------------------------------------------------------------

TEST_F(ModelPaintTest, PicturesOfPaintedAndDisplayOnlyModels) {
    // When the variable is unset, no picture files are written, but the colour checks on the
    // screenshots still run.
    const char* dir = std::getenv("MODEL_SHOTS_DIR");
    if (dir) std::filesystem::create_directories(dir);
    DataCenterHander::setEnterModelIdx(0);
    PaintModel* m = show(false, false);
    ASSERT_NE(m, nullptr);
    // Painted lips in deep red, violet eye shadow on shape 1 and a blue hair streak.
    RenderTexture* lip = m->getMakeupCanvas(ML::Lip);
    // Seven strokes from -24 to 24, 8 apart. The comm_brush stamp is 40 wide, so neighbouring
    // lines overlap and the lips are filled. A float counter is exact here because the steps are
    // whole numbers.
    for (float dy = -24; dy <= 24; dy += 8)
        ASSERT_EQ(stroke(m, 6, Color3B(200, 0, 40), false, 0, lip->position() + Vec2(-70, dy),
                         lip->position() + Vec2(70, dy)),
                  6);
    // The shape is chosen before the strokes and the same shape 1 is given to the pen, so the
    // saved shape and the one painted through agree when the full model is built.
    m->switchEyeShadowVisible(false, 1, true);
    RenderTexture* es = m->getMakeupCanvas(ML::EyeShadow);
    for (float dy = -50; dy <= 50; dy += 10)
        ASSERT_EQ(stroke(m, 2, Color3B(150, 40, 220), false, 1, es->position() + Vec2(-165, dy),
                         es->position() + Vec2(165, dy)),
                  2);
    const Vec2 streak = m->toWorld(Vec2(300, 760));
    // Seven slanted strokes, each moved up by 10. Each runs 40 across and 300 up, from 200 below
    // to 100 above its middle, so the point streak itself is covered and can be tested on the
    // screen.
    for (float dy = -30; dy <= 30; dy += 10)
        ASSERT_EQ(stroke(m, 1, Color3B(40, 90, 255), false, 0, streak + Vec2(-20, dy - 200), streak + Vec2(20, dy + 100),
                         true),
                  1);
    m->hairBrushSave();
    h().advanceSeconds(2);  // sparkles and previews go
    if (dir) {
        EXPECT_TRUE(h().saveScreenshot(std::string(dir) + "/paint_half.png"));
    }
    Retained<Image> shot = h().screenshot();
    ASSERT_TRUE(shot);
    // World y is flipped into a picture row. The lambda refers to shot, not to a copy, so it reads
    // the full model's screenshot once shot is replaced below.
    auto pixelAt = [&](Vec2 world) { return shot->pixel(int(world.x), shot->height() - 1 - int(world.y)); };
    const Color4B mouth = pixelAt(lip->position());
    EXPECT_GT(mouth.r, mouth.g + 60) << "red lips on screen";
    const Color4B hair = pixelAt(streak);
    EXPECT_GT(hair.b, hair.r) << "blue streak on screen";

    // The full model is display only and gets its colours from the files: the lips were saved at
    // the end of their strokes, the hair by the call above.
    PaintModel* full = show(true, true);
    ASSERT_NE(full, nullptr);
    full->changeClothe(4, false);
    h().advanceSeconds(0.5);
    if (dir) {
        EXPECT_TRUE(h().saveScreenshot(std::string(dir) + "/paint_full.png"));
    }
    shot = h().screenshot();
    // The output's position is in the model's own space, so it goes through toWorld before it can
    // be looked up on the screen. The margin for red is 40 here instead of 60, as the mouth is
    // drawn smaller.
    const Vec2 fullMouth = full->toWorld(full->getMakeupOutput(ML::Lip)->position());
    const Color4B small = pixelAt(fullMouth);
    EXPECT_GT(small.r, small.g + 40) << "the painted lips on the full model";
}

}  // namespace
