// The screenshot tour: the game launched as the host launches it and driven
// through every screen state from the logo to the princess's hub, the
// activities with her look carried into each, the gold alert in both of its
// forms and an activity's share menu, at the three frames of the host and in
// both languages; and the prom cycle from the hub's letter to the grading at
// the design frame and the tall phone. One PNG per state under
// <build>/tour/<lang>-<frame>/NN-name.png, for looking at; the test checks that
// every picture was written and is not blank, and that drawn without the
// engine's fast paths it shows the same pixels (up to the rounding of composed
// pictures, stages::kRoundingTolerance). Another test writes contact
// sheets of the four princesses side by side, half and full model, wearing the
// same look, under <build>/tour/sheet/.
#include "ActivityFixture.h"
#include "home_fixture.h"

#include "ScreenStages.h"
#include "TestModels.h"

#include <filesystem>
#include <set>

#include "activities/DesignLayer.h"
#include "activities/DesignWing.h"
#include "activities/MiniGameBase.h"
#include "activities/MiniGameController.h"
#include "activities/NailHand.h"
#include "activities/NailLayer.h"
#include "model/ModelBase.h"
#include "model/ModelChangePoint.h"
#include "panels/GoldAlert.h"
#include "state/DataCenterHander.h"
#include "app/GameApplication.h"
#include "app/HomeScene.h"
#include "app/InfoDialog.h"
#include "app/LoadingLayer.h"
#include "progression/Entrance.h"
#include "panels/MainMenu.h"
#include "panels/PropDetailPanle.h"
#include "panels/ShareMenu.h"
#include "panels/ToolsPanel.h"
#include "panels/TrimPanel.h"
#include "panels/TrimSprite.h"
#include "progression/DanceAlert.h"
#include "progression/MiniGameNode.h"
#include "model/ModelChangePoint.h"
#include "progression/GradeLayer.h"
#include "progression/MarkLayer.h"
#include "progression/PromLayer.h"
#include "progression/RandomModel.h"
#include "progression/ResultLayer.h"
#include "progression/StartLayer.h"
#include "scene/Menu.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "render/Image.h"
#include "scene/Armature.h"

using namespace eng;

namespace {

// A princess wearing her whole saved look, as the activities restore it.
class SheetModel : public gt::BuiltModel<SheetModel> {
public:
    bool init() override {
        if (!ModelBase::init(full_)) return false;
        initWorn(full_);
        initHair(true);
        initLip(true, false);
        initEyeBrow(true, false);
        initRouge(true);
        initEyeShadow(true);
        initEyeLash(true);
        initHeadWear();
        return true;
    }

private:
    friend class gt::BuiltModel<SheetModel>;
    explicit SheetModel(bool full) : full_(full) {}
    bool full_;
};

// One look for every princess of the sheets and the tour: a dress, earrings,
// a necklace and shoes, her own hair, eyes and lips.
void saveSharedLook() {
    auto save = [](ModelChangePoint p, int v) { DataCenterHander::saveModelChange(p, DataCenterHander::convertIntToCCString(v)); };
    save(MCP_CLOTHE, 22);
    save(MCP_EARRING, 2);
    save(MCP_NECKLACE, 5);
    save(MCP_SHOE, 1);
}

class TourTest : public home_test::ScreenTest {
protected:
    // Writes the current frame and checks it shows more than a flat colour.
    void shoot(const std::string& folder, const std::string& name) {
        h().step();
        const std::string path = folder + "/" + name + ".png";
        ASSERT_TRUE(h().saveScreenshot(path)) << path;
        Retained<Image> img = h().screenshot();
        ASSERT_TRUE(img);
        std::set<uint32_t> colours;
        for (int y = 0; y < img->height(); y += 16)
            for (int x = 0; x < img->width(); x += 16) {
                Color4B c = img->pixel(x, y);
                colours.insert(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
            }
        EXPECT_GT(colours.size(), 8u) << path << " looks blank";
        const stages::Comparison plain = stages::drawBothWays(h(), stages::kRoundingTolerance);
        ASSERT_TRUE(plain.drawn) << path;
        EXPECT_EQ(plain.pixelsOver, 0) << path << ": drawn without the fast paths, " << plain.pixelsOver
                                       << " pixels differ by more than " << stages::kRoundingTolerance
                                       << " (largest " << plain.maxDiff << "), the first at (" << plain.firstX
                                       << ", " << plain.firstY << ")";
    }


    // The folder of one language's pictures at one frame, made when missing.
    static std::string frameFolder(Language language, const home_test::Frame& f) {
        const std::string folder =
            std::string(TOUR_DIR) + "/" + (language == Language::Chinese ? "zh" : "en") + "-" + f.name;
        std::filesystem::create_directories(folder);
        return folder;
    }

    // The harness goes and the process state it leaves is forgotten, before the next language or frame.
    void endFrame() {
        harness_.reset();
        KVAudio::sound.reset();
        DataCenterHander::resetProcessState();
        StartLayer::resetProcessState();
    }

    // Swipes an activity's tools strip on to `page`.
    void turnTo(ToolsPanel* panel, int page) {
        for (int guard = 0; guard < 6 && panel->getCurrentPage() != page; ++guard) {
            const float dir = panel->getCurrentPage() < page ? -1.f : 1.f;
            gesture(panel->getBgImg()->position() + Vec2(-100 * dir, 0), {Vec2(60 * dir, 0), Vec2(150 * dir, 0)});
            h().advanceSeconds(0.3);
        }
        ASSERT_EQ(panel->getCurrentPage(), page);
    }

    // Taps a tool of the strip so that its variants slide in.
    void openTool(ToolsPanel* panel, int nest) {
        ASSERT_NE(panel->toolAt(nest), nullptr);
        h().tap(gt::worldOfTool(panel, nest));
        h().advanceSeconds(1.0);
    }

    // A colour stroke of `pen` across the wing (wing space), as the finger draws it.
    static void paintAcross(DesignLayer* layer, WingPenType pen, Color3B colour, Vec2 from, Vec2 to) {
        DesignWing* wing = layer->wing();
        wing->setPenType(pen, false, colour);
        const Vec2 offset = gt::penOffset(wing, layer, DesignLayer::kPenZ);
        const Vec2 a = wing->toWorld(from) - offset, b = wing->toWorld(to) - offset;
        wing->paintStart(layer, DesignLayer::kPenZ, a);
        const int moves = std::max(1, int(a.distance(b) / 6));
        Vec2 last = a;
        for (int k = 1; k <= moves; ++k) {
            const Vec2 next = a + (b - a) * (float(k) / moves);
            wing->painting(last, next);
            last = next;
        }
        wing->paintEnd(last, last);
    }

};

TEST_F(TourTest, EveryScreenStateAtEveryFrameAndLanguage) {
    for (Language language : {Language::English, Language::Chinese}) {
        for (const home_test::Frame& f : home_test::kFrames) {
            const std::string folder = frameFolder(language, f);
            SCOPED_TRACE(folder);
            StartLayer::resetProcessState();
            openForLaunch(f.width, f.height, language);
            ASSERT_TRUE(h().launch(std::make_unique<GameApplication>()));
            h().advanceSeconds(1.0);
            shoot(folder, "01-logo");
            h().advanceSeconds(2.5);  // half way through the white fade
            shoot(folder, "02-fade");
            h().advanceSeconds(3.5);
            HomeScene* home = h().find<HomeScene>();
            ASSERT_NE(home, nullptr);
            shoot(folder, "03-home");

            // Its buttons are hidden on the home screen: the tour opens it directly.
            home->gotoInfo(nullptr);
            h().advanceSeconds(0.3);
            shoot(folder, "04-info-dialog");
            home->getInfoDialog()->callBackForCloseBtn(nullptr);
            h().advanceSeconds(0.5);

            h().tap(home->playButton()->position());
            h().step(8);
            shoot(folder, "05-curtain-half-down");
            h().advanceSeconds(2.5);
            auto* entrance = h().find<Entrance>();
            ASSERT_NE(entrance, nullptr);
            shoot(folder, "06-selection");

            for (int i = 0; i < 4; ++i)
                if (Armature* a = entrance->princess(i)) a->motion()->pause();
            const Vec2 p = pointOn(entrance, 3);
            h().tap(p);
            h().advanceSeconds(0.5);
            ASSERT_NE(entrance->namePlate(), nullptr);
            shoot(folder, "07-plate");
            for (int i : {1, 2}) {
                h().tap(pointOn(entrance, i));
                h().advanceSeconds(0.5);
                shoot(folder, "0" + std::to_string(7 + i) + "-plate-" + std::to_string(i));
            }
            h().tap(p);
            h().advanceSeconds(0.5);
            h().tap(p);
            h().advanceSeconds(2.5);
            // The curtain has gone up; the opening pan ends 3 s after the hub was built.
            h().advanceSeconds(3.0);
            auto* hub = h().find<StartLayer>();
            ASSERT_NE(hub, nullptr);
            ASSERT_TRUE(hub->isTouchActive());
            shoot(folder, "10-hub");
            // The room scrolled to its middle and to its far end, under the heart panel.
            {
                const Vec2 rest = hub->room()->position();
                hub->room()->setPosition((hub->leftBound() + hub->rightBound()) / 2, rest.y);
                shoot(folder, "10b-hub-middle");
                hub->room()->setPosition(hub->leftBound(), rest.y);
                shoot(folder, "10c-hub-far-end");
                hub->room()->setPosition(rest);
            }

            h().tap(worldOf(hub->heartPanel()));
            h().advanceSeconds(0.3);
            auto* alert = h().find<DanceAlert>();
            ASSERT_NE(alert, nullptr);
            shoot(folder, "11-hub-dance-alert");
            h().pressBack();
            h().advanceSeconds(0.3);
            ASSERT_EQ(h().find<DanceAlert>(), nullptr);

            // The activities the player has: each opened from the hub with her look
            // carried in (hair colour, dress and jewellery saved before), then back.
            if (language == Language::English) {
                saveSharedLook();
                for (int idx : {0, 1, 2, 4}) {
                    StartLayer* room = h().find<StartLayer>();
                    ASSERT_NE(room, nullptr);
                    MiniGameNode* node = room->entry(idx);
                    ASSERT_NE(node, nullptr);
                    room->enterMiniGame(node);  // some entries lie outside the view at rest
                    h().advanceSeconds(2.5);
                    ASSERT_NE(h().find<MiniGameBase>(), nullptr) << "activity " << idx;
                    shoot(folder, "12-activity-" + std::to_string(idx));
                    h().pressBack();
                    h().advanceSeconds(2.5 + 3.0);
                    ASSERT_NE(h().find<StartLayer>(), nullptr);
                }
                hub = h().find<StartLayer>();
                ASSERT_NE(hub, nullptr);
                ASSERT_TRUE(hub->isTouchActive());
            }

            MiniGameNode* entry = hub->entry(3);
            ASSERT_NE(entry, nullptr);
            h().tap(worldOf(entry));
            h().advanceSeconds(2.5);
            auto* activity = h().find<MiniGameBase>();
            ASSERT_NE(activity, nullptr);
            shoot(folder, "12-activity-frame");

            // The gold alert over the activity: with gold enough for the price, and short of it.
            ASSERT_TRUE(DataCenterHander::fluctuationGoldCoins(100));
            for (bool enough : {true, false}) {
                const int gold = DataCenterHander::getGoldCoins();
                GoldAlert* gold_alert = GoldAlert::create(-1, nullptr, enough ? gold : gold + 500, nullptr);
                ASSERT_NE(gold_alert, nullptr);
                activity->addChild(gold_alert, 777);
                h().advanceSeconds(0.3);
                EXPECT_EQ(gold_alert->isNotEnough(), !enough);
                shoot(folder, enough ? "12b-gold-alert-exchange" : "12c-gold-alert-not-enough");
                gold_alert->removeFromParent();
                h().step();
            }
            ASSERT_TRUE(DataCenterHander::fluctuationGoldCoins(-100));

            MainMenu* menu = activity->mainMenu();
            ASSERT_NE(menu, nullptr);
            h().tap(worldOf(menu->openButton()));
            h().advanceSeconds(0.5);
            h().tap(worldOf(menu->cameraButton()));
            h().advanceSeconds(0.5 + 0.4);  // the flash, then the share menu settles
            ASSERT_NE(h().find<ShareMenu>(), nullptr);
            shoot(folder, "13-activity-share");

            endFrame();
        }
    }
}

// The prom cycle played from the hub's letter: the prom ball with a prince and
// effects, the contest with a pair of rivals and the countdown, the podium with
// its medals, and the grading over the results' background; at the design
// frame and the tall phone, in both languages.
TEST_F(TourTest, ThePromCycleFromTheLetterToTheGrading) {
    struct Case {
        Language language;
        int place;  // the scores give this place
    };
    for (const Case& c : {Case{Language::English, 1}, Case{Language::Chinese, 3}}) {
        for (const home_test::Frame& f : {home_test::kFrames[0], home_test::kFrames[1]}) {
            const std::string folder = frameFolder(c.language, f);
            SCOPED_TRACE(folder);
            harness_.reset();
            gt::resetGameProcess();
            StartLayer::resetProcessState();
            open(f.width, f.height, c.language);
            // Princess 2 with a look of her own and the meter full.
            DataCenterHander::setEnterModelIdx(2);
            const std::pair<ModelChangePoint, int> look[] = {{MCP_CLOTHE, 12}, {MCP_HAT, 3},        {MCP_LIP, 2},
                                                             {MCP_LIP_SHOWN, 1}, {MCP_HAIR_BACK, 3}, {MCP_HAIR_FRONT, 3},
                                                             {MCP_WING, 5}};
            for (const auto& part : look)
                DataCenterHander::saveModelChange(part.first, DataCenterHander::convertIntToCCString(part.second));
            if (c.place == 1) {
                const int max[] = {2000, 2000, 4000, 4000, 3000, 4000, 3000};
                for (int i = 0; i < DataCenterHander::kMiniGameCount; ++i) DataCenterHander::addScoreAndSave(i, max[i]);
            } else {
                DataCenterHander::addScoreAndSave(0, 1500);
            }
            DataCenterHander::updatePreAddHearts(true);
            ASSERT_TRUE(DataCenterHander::fluctuationHearts(true));
            ASSERT_TRUE(DataCenterHander::saveModelInfosDic());

            auto* hub = new StartLayer(-1);
            hub->init();
            hub->autorelease();
            hub->setBackActive(true);
            Scene* scene = Scene::create();
            scene->addChild(hub);
            h().showScene(scene);
            h().advanceSeconds(3.5);
            ASSERT_NE(hub->letter(), nullptr);
            const Rect box = hub->letter()->bounds();
            h().tap(Vec2(box.midX(), box.midY()));
            h().advanceSeconds(2.2);

            auto* prom = h().find<PromLayer>();
            ASSERT_NE(prom, nullptr);
            shoot(folder, "40-prom");
            const auto tapItem = [this](Node* n) {
                ASSERT_NE(n, nullptr);
                h().tap(worldOf(n));
                h().advanceSeconds(0.45);
            };
            tapItem(prom->optionButton(PromLayer::kPrince));
            tapItem(prom->choice(PromLayer::kPrince, 1));
            tapItem(prom->optionButton(PromLayer::kEffects));
            tapItem(prom->choice(PromLayer::kEffects, 0));
            tapItem(prom->choice(PromLayer::kEffects, 1));
            tapItem(prom->optionButton(PromLayer::kBackground));
            tapItem(prom->choice(PromLayer::kBackground, c.place == 1 ? 0 : 2));
            h().advanceSeconds(1.0);  // the effects spread
            shoot(folder, "41-prom-prince-effects");
            tapItem(prom->nextButton());
            h().advanceSeconds(1.6);

            auto* mark = h().find<MarkLayer>();
            ASSERT_NE(mark, nullptr);
            h().advanceSeconds(1.0);
            shoot(folder, "42-contest-host");
            h().tap(Director::instance().visibleOrigin() + Vec2(60, 60));
            h().advanceSeconds(1.2);
            ASSERT_NE(mark->leftRival(), nullptr);
            shoot(folder, "43-contest-rivals");
            for (int like = 0; like < 3; ++like) {
                for (int i = 0; i < 120 && !(mark->leftRival() && mark->leftRival()->actionCount() == 0); ++i) h().step();
                ASSERT_NE(mark->leftRival(), nullptr);
                h().tap(worldOf(mark->leftRival()->likeFrame()));
                h().step();
                if (like == 1) {
                    h().advanceSeconds(0.2);
                    shoot(folder, "44-contest-liked");
                }
            }
            h().advanceSeconds(0.72 + 1.0);
            ASSERT_EQ(mark->step(), 3);
            shoot(folder, "45-contest-countdown");
            ResultLayer* results = nullptr;
            for (int i = 0; i < 60 && !(results && !h().find<LoadingLayer>()); ++i) {
                h().advanceSeconds(0.25);
                results = h().find<ResultLayer>();
            }
            ASSERT_NE(results, nullptr);
            h().advanceSeconds(1.2);
            shoot(folder, "46-results-hops");
            for (int i = 0; i < 400 && !results->nextButton()->isEnabled(); ++i) h().step();
            ASSERT_TRUE(results->nextButton()->isEnabled());
            EXPECT_EQ(results->place(), c.place);
            shoot(folder, "47-results-podium");
            h().tap(worldOf(results->nextButton()));
            h().advanceSeconds(2.2);  // the stars have spun in
            ASSERT_NE(results->grade(), nullptr);
            shoot(folder, "48-grading");
            // The grading lies over the results' ballroom, not over black: a
            // point of the screen outside the card shows the ballroom's colours
            // under the veil.
            Retained<Image> img = h().screenshot();
            ASSERT_TRUE(img);
            const Color4B corner = img->pixel(img->width() / 8, img->height() - img->height() / 10);
            EXPECT_GT(int(corner.r) + corner.g + corner.b, 30) << "the background shows through the veil";
            harness_.reset();
        }
    }
}

// The four princesses side by side, half and full model, wearing the same
// look: one picture each, to compare faces, skin, hair and build at a glance.
// Each princess is drawn as the activities draw her, alone on the phone frame;
// the sheet puts those frames next to each other (the full figure's frames
// cropped to the middle, where she stands).
TEST_F(TourTest, ContactSheetsOfTheFourPrincesses) {
    open(768, 1152);
    const std::string folder = std::string(TOUR_DIR) + "/sheet";
    std::filesystem::create_directories(folder);
    for (int k = 0; k < 4; ++k) {
        DataCenterHander::setEnterModelIdx(k);
        saveSharedLook();
    }
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "full" : "half");
        Retained<Image> sheet;
        int cell = 0;
        for (int k = 0; k < 4; ++k) {
            DataCenterHander::setEnterModelIdx(k);
            SheetModel* m = SheetModel::create(full);
            ASSERT_NE(m, nullptr) << "princess " << k;
            if (Armature* eyes = m->getEyeArmature()) eyes->motion()->pause();
            Scene* scene = Scene::create();
            scene->addChild(m);
            h().showScene(scene);
            h().step(2);
            Retained<Image> shot = h().screenshot();
            ASSERT_TRUE(shot);
            if (!sheet) {
                cell = full ? shot->width() / 2 : shot->width();
                sheet = Image::create(cell * 4, shot->height());
                ASSERT_TRUE(sheet);
            }
            const int x0 = (shot->width() - cell) / 2;
            for (int y = 0; y < shot->height(); ++y)
                for (int x = 0; x < cell; ++x) sheet->setPixel(k * cell + x, y, shot->pixel(x0 + x, y));
        }
        const std::string path = folder + (full ? "/princesses-full.png" : "/princesses-half.png");
        ASSERT_TRUE(sheet->save(path, true)) << path;
        // Four different people: the skin at each princess's cheek differs from the others'.
        std::set<uint32_t> skins;
        for (int k = 0; k < 4; ++k) {
            // her left cheek: (395, 577) on the half model, drawn at the frame's bottom, or its place on the full figure
            const Color4B c = sheet->pixel(k * cell + cell / 2 - (full ? 28 : 78), full ? 314 : 575);
            skins.insert(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
        }
        EXPECT_EQ(skins.size(), 4u) << path;
    }
}

// The nails' main states, built through the hand itself: polish and patterns on
// the nails, rings, appliqués, a tattoo and the wrist ornament on the hand, and
// the magic nails over everything, at the design frame and the tall phone.
TEST_F(TourTest, TheNailsAtTheDesignFrameAndTheTallPhone) {
    for (Language language : {Language::English, Language::Chinese}) {
        for (const home_test::Frame& f : {home_test::kFrames[0], home_test::kFrames[1]}) {
            const std::string folder = frameFolder(language, f);
            SCOPED_TRACE(folder);
            StartLayer::resetProcessState();
            open(f.width, f.height, language);
            auto* layer = gt::showAlone<NailLayer>(h(), 5, 1);
            ASSERT_NE(layer, nullptr);
            h().advanceSeconds(1.5);
            NailHand* hand = layer->hand();
            ASSERT_NE(hand, nullptr);
            shoot(folder, "20-nails");

            const Vec2 nails[] = {{40, 596}, {100, 808}, {230, 850}, {347, 839}, {455, 713}};
            auto along = [&](void (NailHand::*stroke)(Vec2, Vec2), Vec2 nail, float half) {
                for (float dx : {-8.f, 0.f, 8.f})
                    (hand->*stroke)(hand->toWorld(nail + Vec2(dx, -half)), hand->toWorld(nail + Vec2(dx, half)));
            };
            hand->changeSharp(3, true);
            hand->setPenType(NailPenType_Polish, false, Color3B(226, 38, 112));
            for (const Vec2& n : nails) along(&NailHand::polishBrush, n, 40);
            hand->polishBrushSave();
            hand->setPenType(NailPenType_Pic, false, Color3B(255, 255, 255));
            hand->changePicClip(1);
            along(&NailHand::picBrush, nails[1], 40);
            hand->changePicClip(5);
            along(&NailHand::picBrush, nails[3], 40);
            hand->picBrushSave();
            h().advanceSeconds(1.5);
            shoot(folder, "21-nails-polish-pattern");

            hand->setPenType(NailPenType_Tattoo, false, Color3B(255, 255, 255));
            hand->changeTattooClip(2);
            for (float y = 360; y <= 500; y += 14) hand->tattooBrush(hand->toWorld(Vec2(160, y)), hand->toWorld(Vec2(340, y)));
            hand->tattooBrushSave();
            hand->addApplique(0, true, Vec2(190, 300));
            hand->addApplique(3, true, Vec2(300, 290));
            hand->addApplique(10, true, Vec2(250, 250));
            for (int ring : {0, 5, 3, 8}) hand->addRing(ring, nullptr);
            hand->changeBct(2, true);
            h().advanceSeconds(3.5);
            shoot(folder, "22-nails-rings-appliques");

            hand->changeMagic(3, true);
            h().advanceSeconds(0.5);
            shoot(folder, "23-nails-magic");

            endFrame();
        }
    }
}

// Wing design at the design frame and the tall phone: choosing a wing on the
// princess, painting its halves, and its stickers with the sticker banner.
TEST_F(TourTest, WingDesignChoosingPaintingAndStickers) {
    for (Language language : {Language::English, Language::Chinese}) {
        for (const home_test::Frame& f : {home_test::kFrames[0], home_test::kFrames[1]}) {
            const std::string folder = frameFolder(language, f);
            SCOPED_TRACE(folder);
            StartLayer::resetProcessState();
            PropDetailPanle::resetProcessState();
            open(f.width, f.height, language);
            auto* layer = gt::showAlone<DesignLayer>(h(), 6, 2);
            ASSERT_NE(layer, nullptr);
            h().advanceSeconds(1.5);
            ToolsPanel* panel = layer->toolsPanel();
            ASSERT_NE(panel, nullptr);

            openTool(panel, DesignLayer::kWings);
            layer->wing()->changeWing(4, true, true);
            h().advanceSeconds(0.4);  // mid-flap
            shoot(folder, "30-wing-choosing");

            turnTo(panel, DesignLayer::kWingPage);
            openTool(panel, DesignLayer::kPen1);
            for (float y : {60.f, 95.f, 130.f})
                paintAcross(layer, WingPenType_Top, Color3B(230, 100, 170), Vec2(-160, y), Vec2(160, y));
            for (float y : {-40.f, -75.f, -110.f})
                paintAcross(layer, WingPenType_Bottom, Color3B(50, 150, 220), Vec2(-160, y), Vec2(160, y));
            h().advanceSeconds(1.0);
            shoot(folder, "31-wing-painting");

            turnTo(panel, DesignLayer::kStickerPage);
            openTool(panel, DesignLayer::kStickers);
            DesignWing* wing = layer->wing();
            for (int k : {0, 2, 4, 7}) wing->addApplique(k, true, kNoPosition);
            const Vec2 spot = DesignWing::defaultAppliquePosition(4);
            const Vec2 offsets[] = {{0, 0}, {-150, 40}, {-70, -105}, {-120, -60}};
            for (int k = 0; k < 4; ++k)
                wing->getAppliqueList()->atAs<TrimSprite>(size_t(k))->setPosition(spot + offsets[k]);
            h().advanceSeconds(3.5);  // the hint has gone
            h().tap(wing->getwingGG()->toWorld(spot));
            h().advanceSeconds(0.6);
            EXPECT_NE(layer->trimPanel()->getTrimBanner(), nullptr) << "a touched sticker brings the banner";
            shoot(folder, "32-wing-stickers");

            endFrame();
        }
    }
}

}  // namespace
