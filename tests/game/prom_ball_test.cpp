// The prom ball: the princess in her saved look, the option strips, the
// princes and their sides, the ballrooms, the effects and their icons, the
// dragging order, the photo, the banner, and the way on to the contest.
#include <algorithm>
#include <functional>
#include <cfloat>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/Audio.h"
#include "model/ModelChangePoint.h"
#include "activities/DesignWing.h"
#include "prom_fixture.h"
#include "render/TextureCache.h"
#include "scene/Emitter.h"
#include "services/Notifications.h"
#include "services/Plist.h"

using namespace eng;

namespace {

Rect overlap(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    const float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    return x1 > x0 && y1 > y0 ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect();
}

// With no slash in the name rfind returns npos, and npos + 1 wraps to 0, so the whole name comes
// back.
std::string bareName(const std::string& file) { return file.substr(file.rfind('/') + 1); }
std::string textureOf(Node* n) {
    auto* s = dynamic_cast<Sprite*>(n);
    return s ? bareName(s->textureFile()) : "<none>";
}

// Stages a PromLayer and drives it in two ways. Taps go through the menus and obey their timing,
// while direct calls to the handlers act at once, so a check can run before the next frame.
// onScreen() reads prom_, which showProm() alone sets, so a test that stages its own layer must
// not use it.
class PromBallTest : public prom_test::PromFixture {
protected:
    // prepare() has to run before the layer is constructed, since it sets up the language and the
    // frame size that the layer is built for. A second call points prom_ at the newer layer.
    PromLayer* showProm(int width = 768, int height = 1152, Language language = Language::English) {
        prepare(1, language, width, height);
        prom_ = stage(new PromLayer());
        return prom_;
    }
    // Where a node of the ballroom is on the screen.
    Vec2 onScreen(Node* n) const { return prom_->ballroom()->toWorld(n->position()); }
    // Asked afresh at every call and not kept, because one test may go through frames of different
    // sizes.
    static Vec2 origin() { return Director::instance().visibleOrigin(); }
    static Size visible() { return Director::instance().visibleSize(); }

    PromLayer* prom_ = nullptr;
};

// --- the scene ---------------------------------------------------------------------------

TEST_F(PromBallTest, BuildsTheBallroomThePrincessAndTheButtonsAtBothFrames) {
    // Two frames, so that the positions below are proved to follow the visible origin and size and
    // not one fixed screen.
    for (const home_test::Frame& f : {home_test::kFrames[0], home_test::kFrames[1]}) {
        SCOPED_TRACE(f.name);
        PromLayer* prom = showProm(f.width, f.height);
        Sprite* room = prom->ballroom();
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(textureOf(room), "pl_bg.jpg");
        EXPECT_EQ(room->parent(), prom);
        EXPECT_EQ(room->zOrder(), 0);
        EXPECT_EQ(room->position(), centre());
        // -1 stands for the default ballroom, with none of the three choices taken.
        EXPECT_EQ(prom->backgroundIdx(), -1);
        EXPECT_EQ(room->userObject(), nullptr);
        // The princess: tag 1, z 10 in the ballroom, in the full presentation, at the centre.
        ASSERT_NE(prom->model(), nullptr);
        EXPECT_EQ(room->childWithTag(PromLayer::kModelTag), prom->model());
        EXPECT_EQ(prom->model()->zOrder(), 10);
        EXPECT_TRUE(prom->model()->isFullModel());
        EXPECT_EQ(onScreen(prom->model()), centre());
        EXPECT_EQ(prom->prince(), nullptr);
        for (int i = 0; i < PromLayer::kEffectCount; ++i) EXPECT_FALSE(prom->hasEffect(i));

        // The option buttons stacked up from the bottom-right corner.
        const char* pictures[] = {"pl_effectBtn.png", "pl_princeBtn.png", "pl_bgBtn.png"};
        // Carries the centre height of the button just checked, from which the next one up is
        // measured.
        float belowY = 0;
        for (int i = 0; i < PromLayer::kOptionCount; ++i) {
            SCOPED_TRACE(pictures[i]);
            EffectMenuItemSprite* b = prom->optionButton(i);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->parent(), prom->optionsMenu());
            EXPECT_EQ(b->getIndex(), i);
            EXPECT_EQ(textureOf(b->normalImage()), pictures[i]);
            EXPECT_TRUE(b->scaleEffect());
            EXPECT_TRUE(b->soundOn());
            // Two taps closer together than this do not both count, which is why the strip test
            // waits 0.45 s before it taps a button again.
            EXPECT_DOUBLE_EQ(b->minInterval(), 0.4);
            const Size s = b->contentSize();
            EXPECT_FLOAT_EQ(b->x(), origin().x + visible().width - s.width / 2 - 30);
            // The lowest button keeps 30 from the bottom edge; each one above sits its own height
            // plus 15 higher. With an origin of 0 and buttons 100 high the centres are 80, 195 and
            // 310.
            const float y = i == 0 ? origin().y + s.height / 2 + 30 : belowY + 15 + s.height;
            EXPECT_FLOAT_EQ(b->y(), y);
            belowY = y;
            EXPECT_EQ(b->userObject(), nullptr) << "no strip open";
        }
        EXPECT_EQ(prom->optionsMenu()->zOrder(), 10);
        ASSERT_NE(prom->mainMenu(), nullptr);
        EXPECT_EQ(prom->mainMenu()->zOrder(), 666);
        EXPECT_NE(prom->mainMenu()->cameraButton(), nullptr);
        EXPECT_EQ(prom->mainMenu()->homeButton(), nullptr);
        EffectMenuItemSprite* next = prom->nextButton();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(textureOf(next->normalImage()), "mngb_nextGame.png");
        EXPECT_EQ(prom->nextMenu()->zOrder(), 660);
        EXPECT_FLOAT_EQ(next->x(), origin().x + visible().width - 15 - next->contentSize().width / 2);
        EXPECT_FLOAT_EQ(next->y(), origin().y + visible().height - 15 - next->contentSize().height / 2);
        bool sparkle = false;
        // One emitter at z 100 among the children is enough; the other children may be anything.
        for (Node* c : next->children()) sparkle |= dynamic_cast<Emitter*>(c) && c->zOrder() == 100;
        EXPECT_TRUE(sparkle);
        EXPECT_EQ(prom->touchPriority(), 15);
        EXPECT_TRUE(prom->isTouchActive());
    }
}

TEST_F(PromBallTest, ThePrincessWearsEveryPartOfHerSavedLook) {
    prepare(2);
    const struct {
        ModelChangePoint point;
        int value;
    } saved[] = {{MCP_HAT, 3}, {MCP_EARRING, 2}, {MCP_NECKLACE, 4}, {MCP_CLOTHE, 7}, {MCP_SHOE, 5},
                 {MCP_DIAMOND, 16}, {MCP_PUPIL, 2}, {MCP_LIP, 3}, {MCP_LIP_SHOWN, 1}, {MCP_EYESHADOW, 2},
                 {MCP_EYESHADOW_SHOWN, 1}, {MCP_HAIR_BACK, 2}, {MCP_HAIR_FRONT, 3}, {MCP_WING, 4}};
    // The look is saved after prepare() and before the layer is constructed, so the princess can
    // be built from it. Values are stored as strings.
    for (const auto& s : saved) DataCenterHander::saveModelChange(s.point, DataCenterHander::convertIntToCCString(s.value));
    // A snapshot of the file taken before the ball opens, compared at the end to show that showing
    // her writes nothing.
    Retained<Dictionary> before = Plist::readDict(DataCenterHander::getModelInfosFilePath());
    PromLayer* prom = stage(new PromLayer());
    PromModel* m = prom->model();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getModelIdx(), 2);
    EXPECT_EQ(m->getHatIdx(), 3);
    EXPECT_EQ(m->getEarringIdx(), 2);
    EXPECT_EQ(m->getNecklaceIdx(), 4);
    EXPECT_EQ(m->getClotheIdx(), 7);
    EXPECT_EQ(m->getShoeIdx(), 5);
    EXPECT_EQ(m->getDiamondIdx(), 16);
    EXPECT_NE(m->getDiamondBottomSprite(), nullptr);
    EXPECT_EQ(m->getPuilIdx(), 2);
    EXPECT_EQ(m->getMakeupIdx(ModelBase::MakeupLayer::Lip), 3);
    EXPECT_EQ(m->getMakeupIdx(ModelBase::MakeupLayer::EyeShadow), 2);
    EXPECT_EQ(m->getHairBakIdx(), 2);
    EXPECT_EQ(m->getHairFrontIdx(), 3);
    // Shown only: no canvas is kept for painting.
    EXPECT_EQ(m->getMakeupCanvas(ModelBase::MakeupLayer::Lip), nullptr);
    EXPECT_EQ(m->getHairCanvas(), nullptr);
    // Her saved wings sit behind her.
    auto* wing = dynamic_cast<DesignWing*>(m->wings());
    ASSERT_NE(wing, nullptr);
    EXPECT_EQ(wing->parent(), m);
    EXPECT_EQ(wing->zOrder(), -100);
    EXPECT_TRUE(wing->hasSelWing());
    // Nothing is written back.
    Retained<Dictionary> after = Plist::readDict(DataCenterHander::getModelInfosFilePath());
    // The file may be missing both times, which also counts as unchanged; the contents are
    // compared when both reads gave a dictionary.
    EXPECT_EQ(bool(before), bool(after));
    if (before && after) {
        EXPECT_TRUE(before->equals(*after));
    }
}

TEST_F(PromBallTest, TheBallsMusicPlaysAndItsSoundComesAfterFiveSecondsThenEveryTwenty) {
    prepare();
    // Recording starts before the layer exists, or the music begun while it is being set up would
    // be missed.
    Audio::Recording rec;
    PromLayer* prom = stage(new PromLayer());
    ASSERT_NE(prom, nullptr);
    EXPECT_EQ(rec.count(AudioEvent::Kind::MusicPlay), 1u) << "the ball's music";
    // Sampled 0.1 s on either side of each expected play: the first at 5 s, then 20 s later at 25
    // and again at 45.
    const struct {
        double until;  // seconds since the ball opened
        bool newPlay;
    } moments[] = {{4.9, false}, {5.1, true}, {24.9, false}, {25.1, true}, {44.9, false}, {45.1, true}};
    // Staging is counted as one frame already gone, so the first advance is 4.9 - 1/60, about 4.88
    // s.
    double t = 1.0 / 60;
    int last = home_test::effectIdOf("Ball:002");
    for (const auto& m : moments) {
        SCOPED_TRACE(m.until);
        // The table holds times since the opening, so the clock moves by the difference: from 5.1
        // to 24.9 it advances 19.8 s.
        h().advanceSeconds(m.until - t);
        t = m.until;
        const int now = home_test::effectIdOf("Ball:002");
        // A fresh play is recognised by a changed effect id, so the test needs no count of plays.
        EXPECT_EQ(now != last, m.newPlay);
        last = now;
    }
}

// --- strips ------------------------------------------------------------------------------

TEST_F(PromBallTest, StripsOpenBesideTheirButtonsEachWithItsChoicesAndClose) {
    PromLayer* prom = showProm();
    const struct {
        int option;
        const char* strip;
        int choices;
        float spacing;
        const char* icon;
    } rows[] = {{PromLayer::kEffects, "pl_optE_bg.png", 6, 78, "pl_effect_icn%d.png"},
                {PromLayer::kPrince, "pl_optP_bg.png", 4, 78, "pl_prince_icn%d.png"},
                {PromLayer::kBackground, "pl_optB_bg.png", 3, 79, "pl_bg_icn%d.png"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.strip);
        EffectMenuItemSprite* button = prom->optionButton(r.option);
        tapOn(button);
        h().step();
        Sprite* strip = prom->strip(r.option);
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(button->userObject(), strip);
        EXPECT_EQ(textureOf(strip), r.strip);
        EXPECT_EQ(strip->parent(), prom);
        EXPECT_EQ(strip->zOrder(), 5);
        // The strip's centre lies half its width to the left of the button, so with a centred
        // anchor its right end meets the middle of the button.
        EXPECT_EQ(strip->position(), button->position() - Vec2(strip->contentSize().width / 2, 0));
        EXPECT_LT(strip->opacity(), 255) << "fading in";
        // Long enough for the fade to finish, and also for the next row's tap to get past the
        // guard that the buttons share.
        h().advanceSeconds(0.4);
        EXPECT_EQ(strip->opacity(), 255);
        for (int i = 0; i < r.choices; ++i) {
            EffectMenuItemSprite* c = prom->choice(r.option, i);
            ASSERT_NE(c, nullptr);
            // Positions are local to the strip. The last effect, i = 5, is at 94 + 78 * 5 = 484,
            // and the last ballroom, i = 2, at 94 + 79 * 2 = 252.
            EXPECT_EQ(c->position(), Vec2(94 + r.spacing * float(i), 39));
            EXPECT_FALSE(c->scaleEffect()) << "no press scaling";
            char name[40];
            std::snprintf(name, sizeof name, r.icon, i);
            EXPECT_EQ(iconOf(c), name);
        }
        // One index past the end must give null, which pins the number of choices from above as
        // the loop did from below.
        EXPECT_EQ(prom->choice(r.option, r.choices), nullptr);
    }
    // All three are open at once; a second tap closes one, the others stay.
    for (int o = 0; o < 3; ++o) EXPECT_NE(prom->strip(o), nullptr);
    // Held here because strip() gives null as soon as the button is tapped, while the sprite
    // itself lives on until its fade ends.
    Retained<Sprite> closing(prom->strip(PromLayer::kPrince));
    h().advanceSeconds(0.45);  // past the buttons' shared 0.4 s guard
    tapOn(prom->optionButton(PromLayer::kPrince));
    h().step();
    // The strip stops counting as open at the tap, not at the end of the fade, so the button's
    // user object is already clear.
    EXPECT_EQ(prom->strip(PromLayer::kPrince), nullptr);
    EXPECT_EQ(prom->optionButton(PromLayer::kPrince)->userObject(), nullptr);
    EXPECT_EQ(closing->parent(), prom) << "fading out";
    h().advanceSeconds(0.4);
    EXPECT_EQ(closing->parent(), nullptr);
    EXPECT_NE(prom->strip(PromLayer::kEffects), nullptr);
    EXPECT_NE(prom->strip(PromLayer::kBackground), nullptr);
}

TEST_F(PromBallTest, EveryOptionOrChoiceTapFirstDropsUnusedTextures) {
    PromLayer* prom = showProm();
    const auto loadSpare = [] {
        // A picture no node uses: the purge drops it.
        return TextureCache::instance().load("rl_platform.png") != nullptr;
    };
    ASSERT_TRUE(loadSpare());
    // Called directly, with no frame in between, so the purge must have happened inside the
    // handler itself.
    prom->callOptionsBtn(prom->optionButton(PromLayer::kBackground));
    EXPECT_EQ(TextureCache::instance().find("rl_platform.png"), nullptr) << "option tap";
    h().step();
    // The first purge dropped the picture, so it is loaded again; otherwise the second check would
    // pass with nothing to drop.
    ASSERT_TRUE(loadSpare());
    // The choice exists because the option call above opened its strip.
    prom->callBgOpt(prom->choice(PromLayer::kBackground, 0));
    EXPECT_EQ(TextureCache::instance().find("rl_platform.png"), nullptr) << "choice tap";
}

// Three kinds of bad sender are tried: a sprite of the wrong class, null, and a proper button
// whose index is out of range. The handlers have to check both the type and the index before they
// act.
TEST_F(PromBallTest, TapsNotFromAChoiceOfTheRightKindAreIgnored) {
    PromLayer* prom = showProm();
    Sprite* stranger = Sprite::create();
    prom->callOptionsBtn(stranger);
    prom->callOptionsBtn(nullptr);
    prom->callEffectOpt(stranger);
    prom->callPrinceOpt(nullptr);
    prom->callBgOpt(stranger);
    // The right class but a wrong index: 7 is past the four princes as well as the three options.
    EffectMenuItemSprite* outOfRange = EffectMenuItemSprite::create(Sprite::create(), nullptr, false, 0, false);
    outOfRange->setIndex(7);
    prom->callPrinceOpt(outOfRange);
    prom->callOptionsBtn(outOfRange);
    // Gives anything put off to the next frame the chance to show before the state is checked.
    h().step();
    EXPECT_EQ(prom->prince(), nullptr);
    EXPECT_EQ(prom->backgroundIdx(), -1);
    for (int o = 0; o < 3; ++o) EXPECT_EQ(prom->strip(o), nullptr);
    for (int i = 0; i < PromLayer::kEffectCount; ++i) EXPECT_FALSE(prom->hasEffect(i));
}

// --- princes --------------------------------------------------------------------------------

TEST_F(PromBallTest, PrincesComeFromTheirOwnSideAndLeaveToTheNearerSide) {
    PromLayer* prom = showProm();
    openStrip(prom, PromLayer::kPrince);
    // A marker that is compared and never calculated with, so the exact comparison further down
    // holds.
    constexpr float kStay = FLT_MAX;  // not dragged: he leaves from where he arrived
    struct Case {
        int prince;
        bool fromRight;
        float dragTo;  // screen x offset from the centre he is dragged to before his icon is tapped again
        bool leavesRight;
    };
    // Princes 0 and 2 enter from the left, 1 and 3 from the right. The way out depends on where he
    // stands, not on where he came from: prince 1 left 10 short of the centre goes left, and one
    // exactly at the centre goes right.
    const Case cases[] = {{0, false, kStay, false}, {1, true, kStay, true}, {2, false, 300, true},
                          {3, true, -300, false},   {1, true, -10, false},  {0, false, 10, true},
                          {2, false, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("prince " + std::to_string(c.prince) + " dragged " + std::to_string(c.dragTo));
        // A direct call with no step after it, so his starting place can be read before he has
        // moved.
        prom->callPrinceOpt(prom->choice(PromLayer::kPrince, c.prince));
        Sprite* p = prom->prince();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(textureOf(p), "pl_prince" + std::to_string(c.prince) + ".png");
        EXPECT_EQ(p->zOrder(), 20);
        EXPECT_EQ(prom->getCurPrinceIdx(-1), c.prince);
        EXPECT_TRUE(played("Ball:001"));
        const float w = p->contentSize().width;
        // He starts a full width beyond the edge, out of sight. With an origin of 0, a visible
        // width of 768 and a prince 200 wide, that is -200 on the left or 968 on the right.
        const float startX = c.fromRight ? origin().x + visible().width + w : origin().x - w;
        EXPECT_FLOAT_EQ(onScreen(p).x, startX);
        EXPECT_FLOAT_EQ(onScreen(p).y, centre().y);
        h().advanceSeconds(0.55);
        EXPECT_EQ(onScreen(p), centre() + Vec2(c.fromRight ? 200.0f : -200.0f, 0));
        EXPECT_EQ(iconOf(prom->choice(PromLayer::kPrince, c.prince)),
                  "pl_prince_selicn" + std::to_string(c.prince) + ".png");

        // Perhaps dragged somewhere, then his icon again: he walks off to the nearer edge.
        if (c.dragTo != kStay) p->setPosition(prom->ballroom()->toLocal(Vec2(centre().x + c.dragTo, onScreen(p).y)));
        const float y = p->y();
        const float fromX = onScreen(p).x;
        h().advanceSeconds(0.45);
        tapOn(prom->choice(PromLayer::kPrince, c.prince));
        h().step();
        EXPECT_EQ(prom->prince(), nullptr) << "no current prince";
        EXPECT_EQ(prom->getCurPrinceIdx(-1), -1);
        // The separate tag is how a prince still walking off is told from the current one: he is
        // in the tree, but prince() no longer finds him.
        EXPECT_EQ(p->tag(), PromLayer::kLeavingPrinceTag);
        EXPECT_EQ(iconOf(prom->choice(PromLayer::kPrince, c.prince)),
                  "pl_prince_icn" + std::to_string(c.prince) + ".png");
        // Keeps him alive past his removal, since the loop and the checks after it still read from
        // him.
        Retained<Sprite> keep(p);
        const float endX = c.leavesRight ? origin().x + visible().width + w : origin().x - w;
        float last = onScreen(p).x;
        int frames = 0;
        // His place is read before every step, so "last" ends as the final one he held while still
        // in the ballroom. The limit of 60 frames, one second, stops the loop should he never
        // leave.
        for (; frames < 60 && p->parent(); ++frames) {
            last = onScreen(p).x;
            EXPECT_FLOAT_EQ(p->y(), y) << "he keeps his height";
            h().step();
        }
        EXPECT_EQ(p->parent(), nullptr) << "and is gone";
        EXPECT_NEAR(frames / 60.0, 0.5, 0.05) << "in 0.5 s";
        // The last place read may be one frame short of the end, so one frame's walk is allowed:
        // the distance over 30 frames, plus 0.5 for rounding. From 184 to -200 that is 384 / 30 +
        // 0.5 = 13.3.
        EXPECT_NEAR(last, endX, std::abs(endX - fromX) / 30 + 0.5f) << "at the edge";
    }
}

TEST_F(PromBallTest, AnotherPrincesIconReplacesTheCurrentOneAtOnce) {
    PromLayer* prom = showProm();
    openStrip(prom, PromLayer::kPrince);
    prom->callPrinceOpt(prom->choice(PromLayer::kPrince, 0));
    // Long enough for the first prince to have arrived, so he is replaced while standing and not
    // on his way in.
    h().advanceSeconds(0.6);
    Retained<Sprite> first(prom->prince());
    prom->callPrinceOpt(prom->choice(PromLayer::kPrince, 3));
    EXPECT_EQ(first->parent(), nullptr) << "removed at once";
    ASSERT_NE(prom->prince(), nullptr);
    EXPECT_EQ(prom->getCurPrinceIdx(-1), 3);
    // Nobody carries the leaving tag: a replaced prince is taken out, not sent walking to the
    // edge.
    EXPECT_EQ(h().findAll([](Node* n) { return n->tag() == PromLayer::kLeavingPrinceTag; }).size(), 0u);
    EXPECT_EQ(iconOf(prom->choice(PromLayer::kPrince, 0)), "pl_prince_icn0.png");
    EXPECT_EQ(iconOf(prom->choice(PromLayer::kPrince, 3)), "pl_prince_selicn3.png");
}

// --- ballrooms ------------------------------------------------------------------------------

TEST_F(PromBallTest, ABallroomIsChosenAndTappedAgainGivesTheDefaultBack) {
    PromLayer* prom = showProm();
    openStrip(prom, PromLayer::kBackground);
    // Run in order on one layer, as each step starts from the ballroom the last one left. Choosing
    // 2 when 2 is already shown gives -1, and the next choice then starts from the default.
    const struct {
        int choice;
        int expected;  // -1: the default ballroom
        const char* picture;
    } steps[] = {{1, 1, "pl_bg1.jpg"}, {2, 2, "pl_bg2.jpg"}, {2, -1, "pl_bg.jpg"}, {0, 0, "pl_bg0.jpg"}, {0, -1, "pl_bg.jpg"}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.picture);
        prom->callBgOpt(prom->choice(PromLayer::kBackground, s.choice));
        EXPECT_EQ(prom->backgroundIdx(), s.expected);
        EXPECT_EQ(textureOf(prom->ballroom()), s.picture);
        // Changing a sprite's picture need not change its size, so the size is compared with the
        // new texture to catch a ballroom cropped or stretched to the old one.
        const Size t = prom->ballroom()->texture()->contentSize();
        EXPECT_EQ(prom->ballroom()->contentSize(), t) << "the whole picture";
        // At most one icon is marked. With the default ballroom, -1 matches no i, so all three
        // must be plain.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(iconOf(prom->choice(PromLayer::kBackground, i)),
                      std::string(i == s.expected ? "pl_bg_selicn" : "pl_bg_icn") + std::to_string(i) + ".png");
    }
}

// --- effects --------------------------------------------------------------------------------

TEST_F(PromBallTest, EffectsAppearAtTheTopOrBottomCentreAndCombine) {
    host_->setAnswer(102, "{768,90}");
    for (bool banner : {false, true}) {
        SCOPED_TRACE(banner ? "banner shown" : "no banner");
        PromLayer* prom = showProm();
        // Given again after showProm() and before the banner is shown, so the height read below
        // does not depend on what preparing the stage does to the host's answers.
        host_->setAnswer(102, "{768,90}");
        if (banner) JNICommon::showBanner();
        const float bannerHeight = banner ? JNICommon::getBannerHeight() : 0;
        if (banner) {
            // With a height of 0 this round would merely repeat the one without a banner.
            ASSERT_GT(bannerHeight, 0);
        }
        openStrip(prom, PromLayer::kEffects);
        for (int i = 0; i < PromLayer::kEffectCount; ++i) {
            prom->callEffectOpt(prom->choice(PromLayer::kEffects, i));
            // An effect's tag is 100 plus its index, so effect 2 is found under 102; the next test
            // looks them up in the same way.
            auto* e = dynamic_cast<Emitter*>(prom->ballroom()->childWithTag(100 + i));
            ASSERT_NE(e, nullptr) << i;
            EXPECT_EQ(e->zOrder(), 30);
            EXPECT_TRUE(e->removesWhenDone());
            // Even effects hang from the top edge, lowered by the banner's height so that it does
            // not cover them; odd ones rise from the bottom edge, where the banner makes no
            // difference.
            const float y = i % 2 ? origin().y : origin().y + visible().height - bannerHeight;
            EXPECT_EQ(onScreen(e), Vec2(centre().x, y)) << i;
        }
        // A second loop, run once every effect is on: an effect that switched off an earlier one
        // would go unnoticed in the first.
        for (int i = 0; i < PromLayer::kEffectCount; ++i) {
            EXPECT_TRUE(prom->hasEffect(i));
            EXPECT_EQ(iconOf(prom->choice(PromLayer::kEffects, i)), "pl_effect_selicn" + std::to_string(i) + ".png");
        }
        // Ends this round's harness, so the next round starts from a new one.
        harness_.reset();
    }
}

TEST_F(PromBallTest, AnEffectsIconFollowsItTappedOffOrEndingByItself) {
    PromLayer* prom = showProm();
    openStrip(prom, PromLayer::kEffects);
    choose(prom, PromLayer::kEffects, 2);
    choose(prom, PromLayer::kEffects, 5);
    ASSERT_TRUE(prom->hasEffect(2) && prom->hasEffect(5));

    // Tapped again long before it would end: switched off at once.
    Retained<Node> two(prom->ballroom()->childWithTag(102));
    choose(prom, PromLayer::kEffects, 2);
    EXPECT_FALSE(prom->hasEffect(2));
    EXPECT_EQ(two->parent(), nullptr);
    EXPECT_EQ(iconOf(prom->choice(PromLayer::kEffects, 2)), "pl_effect_icn2.png");
    EXPECT_TRUE(prom->hasEffect(5));

    // An effect that ends by itself takes its mark off its icon.
    auto* five = dynamic_cast<Emitter*>(prom->ballroom()->childWithTag(105));
    ASSERT_NE(five, nullptr);
    // Cuts the effect short, so its natural end comes within the 600 frames, ten seconds, that the
    // loop allows.
    five->setDuration(0.2f);
    for (int i = 0; i < 600 && prom->hasEffect(5); ++i) h().step();
    ASSERT_FALSE(prom->hasEffect(5)) << "the effect ended";
    // One more frame, in which the icon may catch up with the effect that has just gone.
    h().step();
    EXPECT_EQ(iconOf(prom->choice(PromLayer::kEffects, 5)), "pl_effect_icn5.png");
    // And a new tap shows it again.
    choose(prom, PromLayer::kEffects, 5);
    EXPECT_TRUE(prom->hasEffect(5));
    EXPECT_EQ(iconOf(prom->choice(PromLayer::kEffects, 5)), "pl_effect_selicn5.png");
}

// --- dragging -------------------------------------------------------------------------------

TEST_F(PromBallTest, TheOneTouchedLastIsInFrontAndIsHitFirst) {
    PromLayer* prom = showProm();
    openStrip(prom, PromLayer::kPrince);
    choose(prom, PromLayer::kPrince, 0);
    h().advanceSeconds(0.3);
    Sprite* prince = prom->prince();
    PromModel* princess = prom->model();
    ASSERT_TRUE(prince && princess);
    // He overlaps her: a point in both boxes.
    prince->setPosition(princess->position() + Vec2(-60, 0));
    const Rect both = overlap(prince->bounds(), princess->bounds());
    ASSERT_GT(both.size.width, 0);
    // The boxes are in ballroom coordinates but touches are given in screen ones, so the middle of
    // the overlap is converted.
    const Vec2 shared = prom->ballroom()->toWorld(Vec2(both.midX(), both.midY()));

    // Equal footing: the prince (in front on arrival) is hit first.
    h().touchDown(shared);
    h().step();
    EXPECT_EQ(prom->draggedNode(), prince);
    h().touchMove(shared + Vec2(10, 5));
    h().step();
    h().touchUp(shared + Vec2(12, 5));
    h().step();
    EXPECT_EQ(prom->draggedNode(), nullptr);
    // The whole way counts: 10, 5 from the move and a further 2, 0 by the release, making 12, 5.
    EXPECT_EQ(prince->position(), princess->position() + Vec2(-60, 0) + Vec2(12, 5)) << "moved by the deltas";

    // Touching her where only she is: she comes in front, and the shared point then hits her.
    const Rect hers = princess->bounds();
    // Just inside her right edge. He now stands 48 to her left (-60 + 12), so this point should
    // miss him; the next line makes sure of it.
    const Vec2 onlyHer = prom->ballroom()->toWorld(Vec2(hers.maxX() - 5, hers.midY()));
    ASSERT_FALSE(prince->bounds().contains(prom->ballroom()->toLocal(onlyHer)));
    h().tap(onlyHer);
    h().step();
    // The two depths have changed places: she began at 10 and he at 20. A plain tap is enough,
    // with no drag.
    EXPECT_EQ(princess->zOrder(), 20);
    EXPECT_EQ(prince->zOrder(), 10);
    // Worked out anew, as he has been dragged since the first overlap was taken.
    const Rect again = overlap(prince->bounds(), princess->bounds());
    const Vec2 sharedNow = prom->ballroom()->toWorld(Vec2(again.midX(), again.midY()));
    h().touchDown(sharedNow);
    h().step();
    EXPECT_EQ(prom->draggedNode(), princess);
    // A cancelled touch has to let go of her just as a lifted finger does.
    h().touchCancel(sharedNow);
    h().step();
    EXPECT_EQ(prom->draggedNode(), nullptr);
}

TEST_F(PromBallTest, ATouchOffBothIsNotClaimedSoTheMenusBelowStillWork) {
    PromLayer* prom = showProm();
    Sprite* room = prom->ballroom();
    // Off the princess, away from every button.
    const Vec2 empty = origin() + Vec2(20, visible().height / 2);
    ASSERT_FALSE(prom->model()->bounds().contains(room->toLocal(empty)));
    h().touchDown(empty);
    h().step();
    EXPECT_EQ(prom->draggedNode(), nullptr);
    h().touchUp(empty);
    h().step();
    // She has not been moved by the touch; her place is compared in the ballroom's own
    // coordinates.
    EXPECT_EQ(prom->model()->position(), room->toLocal(centre()));
}

// --- photo, banner, next ------------------------------------------------------------------------

TEST_F(PromBallTest, ThePhotoHidesEveryButtonAndStripUntilTheShareMenuCloses) {
    PromLayer* prom = showProm();
    openStrip(prom, PromLayer::kEffects);
    openStrip(prom, PromLayer::kBackground);
    ShareMenu* share = takePhoto(prom->mainMenu());
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->parent(), prom);
    EXPECT_EQ(share->zOrder(), 888);
    EXPECT_TRUE(share->getShowBannerOnClose());
    // Gathered while the strips are open, so the checks after closing look at these same nodes:
    // the strips come back and are not built again. The prince's strip was never opened and is
    // left out.
    const std::vector<Node*> hidden = {prom->optionsMenu(), prom->mainMenu(), prom->nextMenu(),
                                       prom->strip(PromLayer::kEffects), prom->strip(PromLayer::kBackground)};
    for (Node* n : hidden) EXPECT_FALSE(n->isVisible()) << n->typeName();
    EXPECT_TRUE(prom->ballroom()->isVisible());
    // Here the Back key closes the share menu, and that is what brings the buttons back.
    h().pressBack();
    h().advanceSeconds(0.3);
    EXPECT_EQ(h().find<ShareMenu>(), nullptr);
    for (Node* n : hidden) EXPECT_TRUE(n->isVisible()) << n->typeName();
}

TEST_F(PromBallTest, TheBannerMovesTheCornerMenuAndTheNextButton) {
    host_->setAnswer(102, "{768,90}");
    PromLayer* prom = showProm();
    const float banner = JNICommon::getBannerHeight();
    ASSERT_GT(banner, 0);
    Retained<Integer> shown(Integer::create(1)), hidden(Integer::create(2)), other(Integer::create(5));
    Retained<String> text(String::create("1"));
    // The order matters. The three values to be ignored come while the menus are shifted, so
    // wrongly treating one as "hidden" would show. The text "1" has the right digit but the wrong
    // type.
    const struct {
        const char* name;
        Object* value;
        float shift;  // -1: as before
    } cases[] = {{"shown", shown.get(), banner}, {"other", other.get(), -1}, {"text", text.get(), -1},
                 {"none", nullptr, -1}, {"hidden", hidden.get(), 0}};
    float current = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Notifications::instance().post(JNICommon::kBannerNotification, c.value);
        // An ignored value is expected to leave the shift of the case before it.
        const float shift = c.shift < 0 ? current : c.shift;
        EXPECT_EQ(prom->nextMenu()->position(), Vec2(0, -shift));
        EXPECT_EQ(prom->mainMenu()->menu()->position(), Vec2(0, -shift));
        current = shift;
    }
    const size_t observers = Notifications::instance().observerCount(JNICommon::kBannerNotification);
    prom->removeFromParent();
    h().step(2);
    // Exactly one observer goes with the layer; one left behind would be called for a layer that
    // no longer exists.
    EXPECT_EQ(Notifications::instance().observerCount(JNICommon::kBannerNotification), observers - 1);
}

TEST_F(PromBallTest, TheNextButtonLeadsToTheContestOnceAndStoresNothing) {
    PromLayer* prom = showProm();
    openStrip(prom, PromLayer::kPrince);
    choose(prom, PromLayer::kPrince, 1);
    // Writes out what is in memory first, so that any difference found later comes from leaving
    // the ball.
    ASSERT_TRUE(DataCenterHander::saveModelInfosDic());
    Retained<Dictionary> before = Plist::readDict(DataCenterHander::getModelInfosFilePath());
    // Calls made before the tap are taken off, so just the one caused by the button is measured.
    const size_t adverts = host_->count(31);
    tapOn(prom->nextButton());
    h().step();
    ASSERT_NE(loading(), nullptr);
    EXPECT_NE(dynamic_cast<MarkLayer*>(loading()->nextLayer()), nullptr);
    EXPECT_TRUE(loading()->showsBanner());
    EXPECT_EQ(host_->count(31), adverts + 1) << "an interstitial";
    EXPECT_TRUE(prom->isLeaving());
    // Called directly, since a tap would never reach the button; the leaving state has to hold off
    // the second call by itself.
    prom->nextStep();  // a second press (the curtain swallows taps)
    EXPECT_EQ(count("LoadingLayer"), 1u);
    // The ball is gone after this, so prom must not be used below.
    throughCurtain();
    EXPECT_NE(h().find<MarkLayer>(), nullptr);
    EXPECT_EQ(h().find<PromLayer>(), nullptr);
    Retained<Dictionary> after = Plist::readDict(DataCenterHander::getModelInfosFilePath());
    ASSERT_TRUE(before && after);
    EXPECT_TRUE(before->equals(*after)) << "the prom's choices are not stored";
}

}  // namespace

namespace {

// The Back key leaves every screen of the cycle as it is: none of them has a
// way back of its own (the hearts are spent once the prom has begun).
TEST_F(PromBallTest, TheBackKeyLeavesEveryScreenOfTheCycleAsItIs) {
    // Holds functions and not finished layers, because each screen has to be built after its own
    // prepare().
    const struct {
        const char* name;
        std::function<Layer*()> make;
    } screens[] = {{"prom ball", [] { return static_cast<Layer*>(new PromLayer()); }},
                   {"contest", [] { return static_cast<Layer*>(new MarkLayer()); }},
                   {"results", [] { return static_cast<Layer*>(new ResultLayer()); }}};
    for (const auto& s : screens) {
        SCOPED_TRACE(s.name);
        prepare();
        Layer* screen = stage(s.make());
        h().advanceSeconds(0.5);
        h().pressBack();
        h().step(2);
        // No curtain means that no change of screen was begun, and the parent check shows that the
        // layer was not removed either.
        EXPECT_EQ(loading(), nullptr);
        EXPECT_EQ(screen->parent(), h().scene());
    }
}

}  // namespace
