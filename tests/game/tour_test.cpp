// The screenshot tour: the game launched as the host launches it and driven
// through every screen state from the logo to the princess's hub and an
// activity with its share menu, at the three frames of the host and in both
// languages. One PNG per state under
// <build>/tour/<lang>-<frame>/NN-name.png, for looking at; the test checks that
// every picture was written and is not blank, and that drawn without the
// engine's fast paths it shows the same pixels (up to the rounding of composed
// pictures, stages::kRoundingTolerance).
#include "home_fixture.h"

#include "ScreenStages.h"

#include <filesystem>
#include <set>

#include "activities/MiniGameBase.h"
#include "app/GameApplication.h"
#include "app/HomeScene.h"
#include "app/InfoDialog.h"
#include "app/LoadingLayer.h"
#include "progression/Entrance.h"
#include "panels/MainMenu.h"
#include "panels/ShareMenu.h"
#include "progression/DanceAlert.h"
#include "progression/MiniGameNode.h"
#include "progression/StartLayer.h"
#include "scene/Sprite.h"
#include "render/Image.h"
#include "scene/Armature.h"

using namespace eng;

namespace {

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

};

TEST_F(TourTest, EveryScreenStateAtEveryFrameAndLanguage) {
    for (Language language : {Language::English, Language::Chinese}) {
        for (const home_test::Frame& f : home_test::kFrames) {
            const std::string folder = std::string(TOUR_DIR) + "/" +
                                       (language == Language::Chinese ? "zh" : "en") + "-" + f.name;
            SCOPED_TRACE(folder);
            std::filesystem::create_directories(folder);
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

            h().tap(worldOf(hub->heartPanel()));
            h().advanceSeconds(0.3);
            auto* alert = h().find<DanceAlert>();
            ASSERT_NE(alert, nullptr);
            shoot(folder, "11-hub-dance-alert");
            h().pressBack();
            h().advanceSeconds(0.3);
            ASSERT_EQ(h().find<DanceAlert>(), nullptr);

            MiniGameNode* entry = hub->entry(3);
            ASSERT_NE(entry, nullptr);
            h().tap(worldOf(entry));
            h().advanceSeconds(2.5);
            auto* activity = h().find<MiniGameBase>();
            ASSERT_NE(activity, nullptr);
            shoot(folder, "12-activity-frame");

            MainMenu* menu = activity->mainMenu();
            ASSERT_NE(menu, nullptr);
            h().tap(worldOf(menu->openButton()));
            h().advanceSeconds(0.5);
            h().tap(worldOf(menu->cameraButton()));
            h().advanceSeconds(0.5 + 0.4);  // the flash, then the share menu settles
            ASSERT_NE(h().find<ShareMenu>(), nullptr);
            shoot(folder, "13-activity-share");

            harness_.reset();
            KVAudio::sound.reset();
            DataCenterHander::resetProcessState();
            StartLayer::resetProcessState();
        }
    }
}

}  // namespace
