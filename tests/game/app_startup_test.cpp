// Launch: resolution, search folders, the logo screen with its notice, the
// white fade to the home screen, the launch sound and the first-run preferences.
#include "app/HomeScene.h"
#include "app/Notices.h"
#include "app_support.h"
#include "render/Image.h"
#include "scene/Sprite.h"
#include "scene/Transition.h"

using namespace app_test;

namespace {

// Finds the first label whose text equals the given string exactly. Nodes of other types fail the
// inner cast and are passed over; with no match the outer cast of null gives null, so callers must
// check the result.
eng::TextLabel* labelWithText(eng::Harness& h, const std::string& text) {
    return dynamic_cast<eng::TextLabel*>(h.findFirst([&text](eng::Node* n) {
        auto* label = dynamic_cast<eng::TextLabel*>(n);
        return label && label->string() == text;
    }));
}

// The point 100 units above the visible bottom, in the middle.
eng::Vec2 noticePoint() {
    const eng::Director& d = eng::Director::instance();
    // The visible origin is added because the NoBorder policy can crop the design area, and the
    // visible part then does not begin at 0. With all of 768 x 1152 visible from (0, 0) the point
    // is (384, 100).
    return {d.visibleOrigin().x + d.visibleSize().width / 2, d.visibleOrigin().y + 100};
}

}  // namespace

TEST_F(AppTest, LaunchSetsDesignResolutionFramePacingAndSearchFolders) {
    for (eng::Language language : {eng::Language::English, eng::Language::Chinese}) {
        SCOPED_TRACE(language == eng::Language::Chinese ? "Chinese" : "English");
        harness_.reset();
        launchGame(language);
        const eng::Director& d = eng::Director::instance();
        EXPECT_EQ(d.designSize(), eng::Size(768, 1152));
        EXPECT_EQ(d.view().policy(), eng::View::Policy::NoBorder);
        EXPECT_DOUBLE_EQ(d.frameInterval(), 1.0 / 60);
        EXPECT_FALSE(d.showsStats());
        // The order counts, because folders are compared index by index below; Chinese adds a
        // fifth entry at the end.
        std::vector<std::string> expected = {"image", "datalist", "fonts", "particles"};
        if (language == eng::Language::Chinese) expected.push_back("zh-cn/");
        std::vector<std::string> folders = eng::Files::searchFolders();
        // A fatal check, since the loop indexes folders by the size of the expected list.
        ASSERT_EQ(folders.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            // The file services may store folders with their trailing "/".
            std::string f = folders[i];
            std::string e = expected[i];
            if (f.back() == '/') f.pop_back();
            if (e.back() == '/') e.pop_back();
            EXPECT_EQ(f, e) << "folder " << i;
        }
    }
}

TEST_F(AppTest, ChineseFolderIsSearchedAfterThePlainOnes) {
    gt::TempDir root;
    // both.png exists in two folders with different contents, so the resolved path tells which
    // folder is searched first; only_cn.png shows that the Chinese folder is searched at all.
    gt::writeFile(root / "image/both.png", "plain");
    gt::writeFile(root / "zh-cn/both.png", "chinese");
    gt::writeFile(root / "zh-cn/only_cn.png", "chinese");
    eng::Harness& h = harness(eng::Language::Chinese, 768, 1152, root.path());
    ASSERT_TRUE(h.ok());
    // Called directly, without launching the game, so the folders are set up over the temporary
    // root alone.
    MultiResolutionSupport::setMultiResolutionEnable();
    EXPECT_EQ(eng::Files::resolve("both.png"), root / "image/both.png");
    EXPECT_EQ(eng::Files::resolve("only_cn.png"), root / "zh-cn/only_cn.png");

    eng::Application::setCurrentLanguage(eng::Language::English);
    // The second call has to rebuild the list and not just add to it: if zh-cn/ stayed from the
    // Chinese setup, only_cn.png would still be found.
    MultiResolutionSupport::setMultiResolutionEnable();
    EXPECT_EQ(eng::Files::resolve("only_cn.png"), "");
}

TEST_F(AppTest, LogoShowsThreeSecondsThenFadesWhiteForOneSecondToHome) {
    launchGame();
    eng::Harness& h = harness();
    ASSERT_NE(h.find<LogoScene>(), nullptr);
    ASSERT_NE(h.findByTexture("ls_logo.jpg"), nullptr);
    eng::Sprite* logo = h.findByTexture("ls_logo.jpg");
    EXPECT_EQ(logo->position(), eng::Vec2(384, 576));

    // The 3.0 s timer fires at frame 180; the fade is the running scene from then.
    h.step(179);
    EXPECT_EQ(dynamic_cast<eng::Transition*>(h.scene()), nullptr) << "fade started early, frame " << h.frame();
    EXPECT_NE(h.find<LogoScene>(), nullptr);
    h.step(1);
    EXPECT_EQ(h.frame(), 180);
    // One more frame, because the fade requested at frame 180 becomes the running scene in the
    // frame after.
    h.step(1);
    auto* fade = dynamic_cast<eng::Transition*>(h.scene());
    ASSERT_NE(fade, nullptr) << "no fade after the logo's 3.0 s";
    EXPECT_FLOAT_EQ(fade->duration(), 1.0f);
    ASSERT_NE(fade->incoming(), nullptr);
    // During the fade the home screen is looked up under the incoming scene, since the running
    // scene is the transition itself.
    EXPECT_NE(h.find<HomeScene>(fade->incoming()), nullptr);

    // Halfway the screen is the plain fade colour: white.
    h.step(29);
    eng::Retained<eng::Image> shot = h.screenshot();
    ASSERT_TRUE(shot);
    // Pixel at column 200, row 300: rows times width plus column, times 4 bytes a pixel.
    const unsigned char* px = shot->data() + (size_t(shot->width()) * 300 + 200) * 4;
    // 250 and not 255 leaves a little room for rounding in the blend.
    EXPECT_GE(px[0], 250);
    EXPECT_GE(px[1], 250);
    EXPECT_GE(px[2], 250);

    // The shot was taken at frame 210, 30 frames into a fade of 60. Another 0.6 s is 36 frames, to
    // frame 246, past the fade's end at 240.
    h.advanceSeconds(0.6);
    EXPECT_EQ(dynamic_cast<eng::Transition*>(h.scene()), nullptr);
    EXPECT_NE(h.find<HomeScene>(), nullptr);
    EXPECT_EQ(h.find<LogoScene>(), nullptr);
}

TEST_F(AppTest, LogoNoticeTextFontAndPlaceAtEveryHostFrame) {
    for (const Frame& f : hostFrames()) {
        SCOPED_TRACE(f.name);
        harness_.reset();
        gt::resetGameProcess();
        launchGame(eng::Language::English, f.width, f.height);
        eng::Harness& h = harness();
        eng::TextLabel* notice = labelWithText(h, fullHealthNoticeText());
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->fontName(), "Helvetica");
        EXPECT_FLOAT_EQ(notice->fontSize(), 21.6f);
        EXPECT_EQ(notice->color(), eng::Color3B::white());
        EXPECT_EQ(notice->zOrder(), 999999);
        EXPECT_EQ(notice->anchor(), eng::Vec2(0.5f, 0.5f));
        EXPECT_EQ(notice->parent(), h.find<LogoScene>());
        // The anchor is converted to world coordinates, so the check holds for the place on screen
        // and not just for the position within the logo screen.
        eng::Vec2 centre = notice->toWorld(notice->anchorInPoints());
        EXPECT_NEAR(centre.x, noticePoint().x, 0.01);
        EXPECT_NEAR(centre.y, noticePoint().y, 0.01);
        EXPECT_EQ(notice->lineCount(), 6);
        // The whole notice lies on screen.
        eng::Rect box = notice->bounds();
        const eng::Director& d = eng::Director::instance();
        EXPECT_GE(box.origin.x, d.visibleOrigin().x);
        EXPECT_LE(box.origin.x + box.size.width, d.visibleOrigin().x + d.visibleSize().width);
        EXPECT_GE(box.origin.y, d.visibleOrigin().y);
        // Only the tall phone is too narrow for the notice at its size: there it is scaled to fit.
        if (std::string(f.name) == "phone") {
            EXPECT_LT(notice->scale(), 1.0f);
        } else {
            EXPECT_FLOAT_EQ(notice->scale(), 1.0f);
        }
        // Every character of the notice is in the font.
        EXPECT_FALSE(h.log()->contains("no glyph")) << "a notice character is missing from the font";
    }
}

TEST_F(AppTest, NoticeLinesAreTheHealthGamingAdvice) {
    std::vector<std::string> lines;
    ZKUtils::split(fullHealthNoticeText(), "\n", lines);
    // Fatal, because the lines are indexed up to 5 below.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "健康游戏忠告");
    EXPECT_EQ(lines[1], "抵制不良游戏 拒绝盗版游戏 注意自我保护 谨防受骗上当");
    EXPECT_EQ(lines[2], "适度游戏益脑 沉迷游戏伤身 合理安排时间 享受健康生活");
    // The blank line of the notice is a single space, and it counts as one of the six lines.
    EXPECT_EQ(lines[3], " ");
    EXPECT_FALSE(lines[4].empty());
    EXPECT_FALSE(lines[5].empty());
    // The curtain's tip is a text of its own, not a slice of the notice: two lines, with commas
    // and full stops where the notice has spaces.
    EXPECT_EQ(chenMinTipText(),
              "抵制不良游戏，拒绝盗版游戏。注意自我保护，谨防受骗上当。\n"
              "适度游戏益脑，沉迷游戏伤身。合理安排时间，享受健康生活。");
}

TEST_F(AppTest, ChenMinTipIsBlackOnTheNodeAtEveryHostFrame) {
    for (const Frame& f : hostFrames()) {
        SCOPED_TRACE(f.name);
        harness_.reset();
        eng::Harness& h = harness(eng::Language::English, f.width, f.height);
        ASSERT_TRUE(h.ok());
        // No game is launched here, so the resolution is set by hand; noticePoint depends on the
        // visible area that results from it.
        MultiResolutionSupport::setMultiResolutionEnable();
        // The node is never put on a scene: the tip must be placed from the visible area alone.
        eng::Node* node = eng::Node::create();
        eng::TextLabel* tip = showChenMinTip(node);
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->parent(), node);
        EXPECT_EQ(tip->string(), chenMinTipText());
        EXPECT_EQ(tip->fontName(), "Helvetica");
        EXPECT_FLOAT_EQ(tip->fontSize(), 18.0f);
        EXPECT_EQ(tip->color(), eng::Color3B::black());
        EXPECT_EQ(tip->zOrder(), 999999);
        // Set in the node's own coordinates, whatever the node's place.
        EXPECT_EQ(tip->position(), noticePoint());
        EXPECT_EQ(tip->lineCount(), 2);
    }
    // A null node is accepted and gives a null label.
    EXPECT_EQ(showChenMinTip(nullptr), nullptr);
}

TEST_F(AppTest, LaunchSoundPlaysOnlyWithMusicAndEffectsOn) {
    struct Case {
        bool musicMute, effectMute, plays;
    };
    // All four combinations: either switch alone is enough to silence the launch sound, although
    // it is played as an effect.
    const Case cases[] = {{false, false, true}, {true, false, false}, {false, true, false}, {true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "music mute " << c.musicMute << ", effect mute " << c.effectMute);
        harness_.reset();
        gt::resetGameProcess();
        // Brings up the harness without launching, so the switches can be stored before the
        // application starts.
        eng::Harness& h = harness();
        ASSERT_TRUE(h.ok());
        // The switches as a previous run left them.
        eng::Prefs::shared().setBool("isBGMusicMute", c.musicMute);
        eng::Prefs::shared().setBool("isEffectMute", c.effectMute);
        eng::Prefs::shared().flush();
        KVUtils::resetState();
        // Recording begins before the launch, because the sound is played during it.
        eng::Audio::Recording audio;
        ASSERT_TRUE(h.launch(std::make_unique<GameApplication>()));
        EXPECT_EQ(audio.count(eng::AudioEvent::Kind::EffectPlay, "sound/launch.mp3"), c.plays ? 1u : 0u);
    }
}

// The two flags fall one launch apart: the first launch clears _firstRun2 and leaves _firstRun
// true, the second clears _firstRun. isFirstRunAfterInstall follows _firstRun, so it stays true
// until the second launch.
TEST_F(AppTest, FirstRunFlagsAcrossTwoLaunches) {
    launchGame();
    eng::Harness& h = harness();
    EXPECT_TRUE(ZKUtils::isStarted());
    // The default is true, so false can only come from a stored value.
    EXPECT_FALSE(eng::Prefs::shared().getBool("_firstRun2", true));
    // This holds whether the flag was stored as true or not stored at all, since the default is
    // true as well.
    EXPECT_TRUE(eng::Prefs::shared().getBool("_firstRun", true));
    EXPECT_TRUE(ZKUtils::isFirstRunAfterInstall());
    EXPECT_TRUE(gt::exists(eng::Files::writableFolder() + eng::Prefs::kFileName)) << "flags not flushed";

    h.restart();
    // Clears the process state as a new process would, so the answer on the next line cannot be
    // left over from the first launch.
    gt::resetGameProcess();
    EXPECT_TRUE(ZKUtils::isFirstRunAfterInstall()) << "the stored flags are read again";
    ASSERT_TRUE(h.launch(std::make_unique<GameApplication>()));
    EXPECT_FALSE(eng::Prefs::shared().getBool("_firstRun", true));
    EXPECT_FALSE(ZKUtils::isFirstRunAfterInstall());

    // A third launch changes nothing more.
    h.restart();
    gt::resetGameProcess();
    ASSERT_TRUE(h.launch(std::make_unique<GameApplication>()));
    EXPECT_FALSE(eng::Prefs::shared().getBool("_firstRun2", true));
    EXPECT_FALSE(ZKUtils::isFirstRunAfterInstall());
}

TEST_F(AppTest, NativeVersionTwoIsToldToTheHost) {
    struct Case {
        const char* answer;
        bool newRule;
    };
    // The match is exact: only a capital "Y" turns the new rule on, while "N", an empty answer and
    // a small "y" leave it off.
    const Case cases[] = {{"Y", true}, {"N", false}, {"", false}, {"y", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        harness_.reset();
        gt::resetGameProcess();
        host_->clearRecords();
        host_->clearAnswers();
        // The answer must be in place before the launch, because the host is asked during it.
        host_->setAnswer(136, c.answer);
        launchGame();
        std::vector<host::RecordingHost::Record> sent = host_->recordsOf(136);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].call, host::RecordingHost::Call::String);
        EXPECT_EQ(sent[0].argument, "2");
        EXPECT_EQ(ZKUtils::isUseNewAndroidAdRule(), c.newRule);
    }
}

// The logo screen as drawn: the picture fills the screen, the white notice
// shows in the dark band. Set APP_SCREENSHOT_DIR to keep the pictures.
TEST_F(AppTest, LogoScreenAsDrawnAtEveryHostFrame) {
    // Null when the variable is not set; the checks then run without writing pictures.
    const char* keep = std::getenv("APP_SCREENSHOT_DIR");
    for (const Frame& f : hostFrames()) {
        for (eng::Language language : {eng::Language::English, eng::Language::Chinese}) {
            const char* lang = language == eng::Language::Chinese ? "zh" : "en";
            SCOPED_TRACE(testing::Message() << f.name << " " << lang);
            harness_.reset();
            gt::resetGameProcess();
            launchGame(language, f.width, f.height);
            eng::Harness& h = harness();
            // 30 frames are 0.5 s, well inside the logo's 3.0 s, so no fade tints the shot.
            h.step(30);
            eng::Retained<eng::Image> shot = h.screenshot();
            ASSERT_TRUE(shot);
            ASSERT_EQ(shot->width(), f.width);
            // Count bright pixels in the notice band (rows around 100 units above the bottom).
            const eng::View& view = eng::Director::instance().view();
            // Design units grow upwards and image rows downwards, so the higher design point gives
            // the smaller row and the loop runs from top.y down to bottom.y, a band 120 units
            // high.
            const eng::Vec2 top = view.designToPixel(noticePoint() + eng::Vec2(0, 60));
            const eng::Vec2 bottom = view.designToPixel(noticePoint() - eng::Vec2(0, 60));
            int bright = 0, dark = 0;
            for (int y = int(top.y); y < int(bottom.y); ++y) {
                for (int x = 0; x < shot->width(); ++x) {
                    const unsigned char* p = shot->data() + (size_t(y) * shot->width() + x) * 4;
                    if (p[0] > 220 && p[1] > 220 && p[2] > 220) ++bright;
                    // The two limits leave a gap: a grey of 180 counts as neither, so softened
                    // letter edges do not blur the comparison.
                    if (p[0] < 120 && p[1] < 120 && p[2] < 140) ++dark;
                }
            }
            EXPECT_GT(bright, 500) << "no white notice text";
            // Text covers the smaller part of its band, so dark pixels must outnumber bright ones;
            // a pale background would fail here even with the notice drawn.
            EXPECT_GT(dark, bright) << "the band under the notice is not dark";
            // The picture covers the whole screen: no black border at the corners.
            for (auto [x, y] : {std::pair{0, 0}, std::pair{f.width - 1, 0}, std::pair{0, f.height / 2}}) {
                const unsigned char* p = shot->data() + (size_t(y) * shot->width() + x) * 4;
                EXPECT_GT(int(p[0]) + p[1] + p[2], 30) << "black at " << x << "," << y;
            }
            if (keep) h.saveScreenshot(std::string(keep) + "/logo-" + lang + "-" + f.name + ".png");
        }
    }
}
