// The app-shell stand-in without a window: its answers, what it shows, which
// touches it keeps from the game, and what it sends back through the host
// callback.
#include <gtest/gtest.h>

#include <filesystem>

#include "HostTestSupport.h"
#include "core/Director.h"
#include "core/Log.h"
#include "core/Object.h"
#include "desktop/AppShell.h"
#include "platform/HostBridge.h"
#include "render/Image.h"
#include "services/Files.h"

using host::AppShell;
using hosttest::Sent;
using Kind = AppShell::TouchKind;

namespace {

// Fixture for the app shell tests. Test code plays both the game, by calling the shell's actions,
// and the host, by feeding touches and clock ticks. The results are then read from three records:
// the answers kept by the sender, the captured log lines and the touches taken back from the game.
// The clock moves only when a test calls tick, so timing checks need no waiting.
class AppShellTest : public ::testing::Test {
protected:
    // The director and the bridge are shared by the whole process, so both are reset before a test
    // uses them. Binding this thread as the main one is what lets the window-closing test hear its
    // callback at once.
    void SetUp() override {
        eng::Director::instance().reset();
        game::bridge::reset();
        game::bridge::bindMainThread();
        // Later expectations are worked out from this size: a banner 768 wide and 96 high, and a
        // frame centre at (384, 576).
        shell.setFrameSize(768, 1152);
        shell.setGameTouchCanceller([this](int id, eng::Vec2 p) { cancelled.push_back({id, p}); });
    }
    // By now the locals of the test body are gone, including the vector that the window-closing
    // test's receiver refers to, so nothing should be sent through the bridge after this point.
    void TearDown() override {
        game::bridge::reset();
        eng::Director::instance().reset();
    }
    AppShell::Config config() const {
        return {dir / "data/", dir / "assets", dir / "Pictures/Princess Makeover"};
    }
    // A tap: down and up at the same pixel; answers whether the shell kept each phase.
    std::pair<bool, bool> tap(eng::Vec2 p, int id = 0) {
        // The Up is sent whatever the Down answered, so no finger stays held after a tap. A pair
        // of (false, false) means that the game got both phases.
        bool down = shell.touch(Kind::Down, id, p);
        bool up = shell.touch(Kind::Up, id, p);
        return {down, up};
    }
    static eng::Vec2 centre(const eng::Rect& r) { return eng::Vec2(r.midX(), r.midY()); }

    // The order of these members matters: the shell is built from config(), which reads dir, and
    // from sender, so both must be declared before it. The log capture also comes first and is in
    // place while the shell is constructed.
    hosttest::TempDir dir;
    hosttest::KeepingSender sender;
    eng::log::Capture log;
    AppShell shell{config(), sender};
    // Id and position of the touches that the shell took back from the game, in the order they
    // were cancelled.
    std::vector<std::pair<int, eng::Vec2>> cancelled;
};

TEST_F(AppShellTest, DeviceFactsAnswerFromOneTable) {
    // Actions 36 and 57 answer "N" here because no banner has been shown yet; the banner test sees
    // them turn to "Y". The last two rows check that an unknown action, and one that has no text
    // answer, give an empty string.
    struct Case {
        int action;
        const char* argument;
        const char* want;
    } cases[] = {
        {32, "", "0"},       {33, "", "phone"},   {64, "", "Y"},   {78, "", "desktop"}, {79, "", "0"},
        {126, "", "desktop"}, {136, "2", "Y"},     {36, "", "N"},   {57, "", "N"},       {102, "5", "{768,96}"},
        {102, "4", "{0,0}"},  {102, "", "{0,0}"}, {999, "", ""},   {13, "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(shell.actionString(c.action, c.argument), c.want) << "action " << c.action;
    // Each call is one log line with the action, its argument and the answer.
    EXPECT_TRUE(log.contains("#136 setNuvraNativeAndroidVersion(\"2\") -> \"Y\"")) << log.lines().back();
    EXPECT_TRUE(log.contains("#102 getAdsSize(\"5\") -> \"{768,96}\""));
}

TEST_F(AppShellTest, BannerSizeFollowsTheFrame) {
    // The height is an eighth of the width without its fraction: 1080 / 8 = 135, while 682 / 8 =
    // 85.25 gives 85. The frame height plays no part.
    struct Case {
        int w, h;
        const char* want;
    } cases[] = {{768, 1152, "{768,96}"}, {1080, 2340, "{1080,135}"}, {1536, 2048, "{1536,192}"}, {682, 1024, "{682,85}"}};
    // One shell is resized again and again, so a size remembered from an earlier frame would fail
    // here.
    for (const Case& c : cases) {
        shell.setFrameSize(c.w, c.h);
        EXPECT_EQ(shell.actionString(102, "5"), c.want) << c.w << "x" << c.h;
    }
}

TEST_F(AppShellTest, FoldersAreInTheWritableFolderAndTheAlbum) {
    std::string temp = shell.actionString(40, "");
    EXPECT_EQ(temp, dir / "data/tmp");
    // Asking for the folder must also leave it existing, so that a caller can write into it
    // straight away.
    EXPECT_TRUE(std::filesystem::is_directory(temp));
    std::string shot = shell.shotTempPath();
    EXPECT_EQ(shot, dir / "data/tmp/shot_temp.png");
    // The argument does not become part of the returned folder.
    std::string album = shell.actionString(5, "prefix_");
    EXPECT_EQ(album, dir / "Pictures/Princess Makeover");
    EXPECT_TRUE(std::filesystem::is_directory(album));
}

TEST_F(AppShellTest, AlbumFolderFollowsTheXdgPicturesFolder) {
    const char* saved = std::getenv("XDG_PICTURES_DIR");
    // The value is copied because setenv may invalidate the text that getenv pointed to. After
    // this, saved is only tested for null.
    std::string keep = saved ? saved : "";
    setenv("XDG_PICTURES_DIR", (dir / "pics").c_str(), 1);
    EXPECT_EQ(host::defaultAlbumFolder("Princess Makeover"), dir / "pics/Princess Makeover");
    // A relative value is not a folder the standard allows: the home folder's Pictures is used.
    setenv("XDG_PICTURES_DIR", "relative", 1);
    const char* home = std::getenv("HOME");
    std::string h = home ? home : ".";
    std::string got = host::defaultAlbumFolder("G");
    EXPECT_EQ(got.substr(got.size() - 2), "/G");
    // rfind with start position 0 can match only at the beginning, so this checks that the path
    // starts with the home folder.
    EXPECT_EQ(got.rfind(h, 0), 0u) << got;
    // An unset variable and an empty one are different states, so each is restored in its own way.
    // The checks above are EXPECTs, which do not leave the test early, so this restore is still
    // reached when one of them fails.
    if (saved) setenv("XDG_PICTURES_DIR", keep.c_str(), 1);
    else unsetenv("XDG_PICTURES_DIR");
}

TEST_F(AppShellTest, AssetListingNamesFilesWithTheSuffix) {
    // b is written before a, so the expected listing shows sorting by name and not the order of
    // creation.
    hosttest::writeFile(dir / "assets/image/b.png", "x");
    hosttest::writeFile(dir / "assets/image/a.png", "x");
    hosttest::writeFile(dir / "assets/image/c.jpg", "x");
    hosttest::writeFile(dir / "assets/image/.hidden.png", "x");
    // A folder whose name ends in the suffix must be left out of the listing, as must the hidden
    // file above.
    std::filesystem::create_directories(dir / "assets/image/folder.png");
    // The argument is a folder and a suffix parted by a bar. In the answer a bar follows each
    // name, the last one included.
    EXPECT_EQ(shell.actionString(28, "image|.png"), "a.png|b.png|");
    EXPECT_EQ(shell.actionString(28, "image/|.jpg"), "c.jpg|");
    // An empty suffix matches any ending, but the hidden file and the folder still stay out.
    EXPECT_EQ(shell.actionString(28, "image|"), "a.png|b.png|c.jpg|");
    EXPECT_EQ(shell.actionString(28, "missing|.png"), "");
    // This path and the absolute one below lead to a real folder holding matching files, so an
    // empty answer means the path was refused, not that nothing was found.
    EXPECT_EQ(shell.actionString(28, "../assets/image|.png"), "") << "listings stay inside the pack";
    EXPECT_EQ(shell.actionString(28, dir / "assets/image|.png"), "") << "absolute folders are not asset folders";
}

TEST_F(AppShellTest, BannerShowsAndHidesAndIsVisibleToTheQueries) {
    unsigned r0 = shell.revision();
    shell.actionVoid(12, "5,-2,-1,0,0,,0,0");
    EXPECT_TRUE(shell.bannerShown());
    // Only a change is required of the revision, not a certain step.
    EXPECT_NE(shell.revision(), r0);
    EXPECT_EQ(shell.actionString(36, ""), "Y");
    EXPECT_EQ(shell.actionString(57, ""), "Y");
    eng::Rect b = shell.bannerRect();
    EXPECT_FLOAT_EQ(b.origin.y, 0) << "the banner lies at the top of the frame";
    EXPECT_FLOAT_EQ(b.size.width, 768);
    EXPECT_FLOAT_EQ(b.size.height, 96);
    // A touch on the banner is the shell's; below it, the game's.
    EXPECT_EQ(tap(eng::Vec2(300, 40)), std::make_pair(true, true));
    // The banner covers y from 0 to 96, so y = 40 lies on it and y = 200 below it. Once it is
    // hidden, the same point at y = 40 goes to the game.
    EXPECT_EQ(tap(eng::Vec2(300, 200)), std::make_pair(false, false));
    shell.actionVoid(13, "");
    EXPECT_FALSE(shell.bannerShown());
    EXPECT_EQ(shell.actionString(36, ""), "N");
    EXPECT_EQ(tap(eng::Vec2(300, 40)), std::make_pair(false, false));
    EXPECT_TRUE(log.contains("#12 showAds(\"5,-2,-1,0,0,,0,0\") -> banner shown"));
    EXPECT_TRUE(log.contains("#13 hideAds(\"\") -> banner hidden"));
}

TEST_F(AppShellTest, FullScreenAdvertKeepsEveryTouchUntilClosed) {
    double now = 0;
    for (int action : {31, 42, 135}) {
        // Past the pacing interval, so each request shows its advert.
        now += AppShell::kAdvertIntervalSeconds;
        // The clock stands at one, two and three intervals in the three passes, so each request
        // comes exactly one interval after the advert before it, which is enough to be shown.
        shell.tick(now);
        // The game holds a finger when the advert appears: that touch is cancelled.
        EXPECT_FALSE(shell.touch(Kind::Down, 0, eng::Vec2(100, 600)));
        // The vector lives through all passes of the loop; without clearing it the size check
        // below would also count the earlier cancellations.
        cancelled.clear();
        shell.actionVoid(action, "0");
        ASSERT_TRUE(shell.interstitialShown()) << action;
        ASSERT_EQ(cancelled.size(), 1u);
        EXPECT_EQ(cancelled[0].first, 0);
        EXPECT_FLOAT_EQ(cancelled[0].second.y, 600);
        // Its later phases and every new touch stay with the shell.
        EXPECT_TRUE(shell.touch(Kind::Move, 0, eng::Vec2(120, 600)));
        // This finger went down in the game, but the game has already been told that the touch was
        // cancelled, so it must not see the finger lift as well.
        EXPECT_TRUE(shell.touch(Kind::Up, 0, eng::Vec2(120, 600)));
        EXPECT_EQ(tap(eng::Vec2(384, 576)), std::make_pair(true, true));
        EXPECT_TRUE(shell.interstitialShown()) << "a tap beside the close button closes nothing";
        // Down on the close button but up elsewhere does not close either.
        eng::Vec2 close = centre(shell.closeButtonRect());
        EXPECT_TRUE(shell.touch(Kind::Down, 0, close));
        // Closing takes both the press and the release on the button. This release at the centre
        // of the frame leaves the advert up.
        EXPECT_TRUE(shell.touch(Kind::Up, 0, eng::Vec2(384, 576)));
        EXPECT_TRUE(shell.interstitialShown());
        EXPECT_EQ(tap(close), std::make_pair(true, true));
        EXPECT_FALSE(shell.interstitialShown()) << action;
        EXPECT_EQ(tap(eng::Vec2(384, 576)), std::make_pair(false, false)) << "the game has the screen again";
    }
    EXPECT_TRUE(sender.sent.empty()) << "an advert answers nothing";
}

// Requests for a full-screen advert under each pacing: shown at most once a
// minute by default (the interval counted from the last one shown), never when
// adverts are off, every time when every request is to be shown.
TEST_F(AppShellTest, FullScreenAdvertsArePacedByTheHostClock) {
    struct Step {
        double at;
        bool paced, off, every;  // shown under each pacing
    };
    // Under pacing the advert shown at 5 makes the next one due at 5 + 60 = 65, so 64.9 is refused
    // and 65 is shown. That one moves the due time to 125: 70 is refused and 200 is shown.
    const Step steps[] = {
        {5.0, true, false, true},     // the first request of the session
        {20.0, false, false, true},   // 15 s later
        {64.9, false, false, true},   // just short of a minute after the one shown
        {65.0, true, false, true},    // a minute after it
        {70.0, false, false, true},
        {200.0, true, false, true},
    };
    // The member pointer picks the column of Step that holds the expected results for a pacing, so
    // one loop serves all three.
    const struct {
        AppShell::AdvertPacing pacing;
        bool Step::*shown;
        const char* name;
    } pacings[] = {{AppShell::AdvertPacing::Paced, &Step::paced, "paced"},
                   {AppShell::AdvertPacing::Off, &Step::off, "off"},
                   {AppShell::AdvertPacing::Every, &Step::every, "every"}};
    for (const auto& p : pacings) {
        SCOPED_TRACE(p.name);
        AppShell::Config c = config();
        c.adverts = p.pacing;
        // A new shell for each pacing starts with no advert shown before. SetUp prepared only the
        // fixture's shell, so this one needs its own frame size.
        AppShell paced(c, sender);
        paced.setFrameSize(768, 1152);
        for (const Step& s : steps) {
            paced.tick(s.at);
            paced.actionVoid(31, "0");
            EXPECT_EQ(paced.interstitialShown(), s.*p.shown) << "at " << s.at << " s";
            // The player closes whatever is shown before the next request.
            if (paced.interstitialShown()) {
                EXPECT_TRUE(paced.back());
            }
            EXPECT_FALSE(paced.interstitialShown());
        }
    }
    // A request while one is still up shows no second one and does not restart the minute.
    shell.tick(1.0);
    // Shown at 1, so the next is due at 61. Had the refused request at 30 restarted the interval,
    // the one at 61 would be refused too, being due only at 90.
    shell.actionVoid(42, "0");
    ASSERT_TRUE(shell.interstitialShown());
    shell.tick(30.0);
    shell.actionVoid(31, "0");
    EXPECT_EQ(shell.modals().size(), 1u);
    EXPECT_TRUE(shell.back());
    shell.tick(61.0);
    shell.actionVoid(135, "0");
    EXPECT_TRUE(shell.interstitialShown()) << "a minute after the first one, not after the refused one";
}

TEST_F(AppShellTest, BackClosesTheTopSurfaceBeforeTheGameSeesIt) {
    EXPECT_FALSE(shell.back()) << "nothing shown: Back is the game's";
    shell.actionVoid(31, "0");
    // The question opens on top of the advert, so the first Back answers the question and the
    // second closes the advert.
    shell.actionVoidCallback(3, 9, "Sure?");
    ASSERT_EQ(shell.modals().size(), 2u);
    EXPECT_TRUE(shell.back());
    ASSERT_EQ(sender.sent.size(), 1u);
    EXPECT_EQ(sender.sent[0].tag, 9);
    EXPECT_EQ(sender.sent[0].value, "0") << "Back answers a question with No";
    EXPECT_EQ(sender.sent[0].action, 3);
    EXPECT_TRUE(shell.back());
    EXPECT_FALSE(shell.interstitialShown());
    EXPECT_FALSE(shell.back());
    // Still one answer: closing the advert added none, and neither did the last Back, which the
    // shell left to the game.
    EXPECT_EQ(sender.sent.size(), 1u);
}

TEST_F(AppShellTest, ExitDialogAnswersOnlyYes) {
    shell.actionVoid(16, "");
    shell.actionVoid(16, "");
    ASSERT_EQ(shell.modals().size(), 1u) << "one exit dialog at a time";
    EXPECT_EQ(shell.modals()[0].text, "Leave the game?");
    EXPECT_EQ(tap(centre(shell.noButtonRect())), std::make_pair(true, true));
    EXPECT_FALSE(shell.modalShown());
    EXPECT_TRUE(sender.sent.empty()) << "No sends nothing";

    shell.actionVoid(16, "");
    EXPECT_EQ(tap(centre(shell.yesButtonRect())), std::make_pair(true, true));
    EXPECT_FALSE(shell.modalShown());
    ASSERT_EQ(sender.sent.size(), 1u);
    EXPECT_EQ(sender.sent[0].action, 16);
    // The sender keeps the answer together with its delay, so the delay can be checked without
    // waiting for it.
    EXPECT_GT(sender.sent[0].delay, 0) << "the answer comes from the timer thread";
}

TEST_F(AppShellTest, QuestionAnswersWithItsTag) {
    struct Case {
        bool yes;
        const char* value;
    } cases[] = {{true, "1"}, {false, "0"}};
    // The tag differs between the passes, 40 and then 41, so an answer carrying a fixed or
    // leftover tag would be noticed.
    int tag = 40;
    for (const Case& c : cases) {
        sender.sent.clear();
        shell.actionVoidCallback(3, tag, "Keep the dress?");
        ASSERT_EQ(shell.modals().size(), 1u);
        EXPECT_EQ(shell.modals()[0].text, "Keep the dress?");
        eng::Vec2 p = centre(c.yes ? shell.yesButtonRect() : shell.noButtonRect());
        EXPECT_EQ(tap(p), std::make_pair(true, true));
        ASSERT_EQ(sender.sent.size(), 1u);
        EXPECT_EQ(sender.sent[0].tag, tag);
        EXPECT_EQ(sender.sent[0].value, c.value);
        EXPECT_EQ(sender.sent[0].action, 3);
        ++tag;
    }
}

TEST_F(AppShellTest, ToastsQueueAndExpireOnTheHostClock) {
    shell.tick(10.0);
    shell.actionVoidCallback(7, -1, "first");
    // Both forms of the call feed one queue: this message waits behind the first although it came
    // without a tag.
    shell.actionVoid(7, "second");
    EXPECT_EQ(shell.toast(), "first");
    shell.tick(10.0 + AppShell::kToastSeconds - 0.01);
    EXPECT_EQ(shell.toast(), "first");
    // The first tick at this time ends the first toast and the second lets the next one start, so
    // that one runs until 10 + 2 * kToastSeconds.
    shell.tick(10.0 + AppShell::kToastSeconds);
    shell.tick(10.0 + AppShell::kToastSeconds);  // the next toast starts counting now
    EXPECT_EQ(shell.toast(), "second");
    shell.tick(10.0 + 2 * AppShell::kToastSeconds + 0.01);
    EXPECT_EQ(shell.toast(), "");
    EXPECT_TRUE(log.contains("#7 showMessage(\"first\") tag -1"));
}

TEST_F(AppShellTest, SharingCopiesThePictureIntoTheAlbum) {
    std::string shot = shell.shotTempPath();
    hosttest::writeFile(shot, "PNGDATA");
    shell.actionVoid(8, "|" + shot + "|");
    std::vector<std::string> names;
    // The iterator throws if the folder does not exist, so this also relies on the share having
    // created the album.
    for (auto& e : std::filesystem::directory_iterator(dir / "Pictures/Princess Makeover"))
        names.push_back(e.path().filename().string());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].rfind("shared-", 0), 0u) << names[0];
    EXPECT_EQ(hosttest::readFile(dir / "Pictures/Princess Makeover/" + names[0]), "PNGDATA");
    EXPECT_NE(shell.toast().find("Shared: copied to"), std::string::npos) << shell.toast();

    // A second share in the same second gets its own name.
    shell.actionVoid(8, "|" + shot + "|");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "Pictures/Princess Makeover"),
                            std::filesystem::directory_iterator()),
              2);
}

TEST_F(AppShellTest, SharingNothingIsToldAndCopiesNothing) {
    // In turn: no text at all, empty fields, a path to a file that does not exist, and text
    // without the bars that enclose the path.
    for (const char* arg : {"", "||", "|/no/such/file.png|", "no-bars"}) {
        shell.actionVoid(8, arg);
        // The album may be absent or empty. Existence is tested first because is_empty throws for
        // a missing path.
        EXPECT_FALSE(std::filesystem::exists(dir / "Pictures/Princess Makeover") &&
                     !std::filesystem::is_empty(dir / "Pictures/Princess Makeover"))
            << arg;
    }
    // No tick has moved the clock, so the toast from the first request is still up.
    EXPECT_EQ(shell.toast(), "Nothing to share");
}

TEST_F(AppShellTest, AlbumSaveIsConfirmedForARealFile) {
    // Asking for the album creates it, so the picture can be written there.
    std::string album = shell.actionString(5, "p_");
    hosttest::writeFile(album + "/p_1.png", "x");
    shell.actionVoid(17, album + "/p_1.png");
    EXPECT_EQ(shell.toast(), "Saved to " + album + "/p_1.png");
    // The two ticks clear the confirmation, so the empty toast checked below cannot be hiding
    // behind an old one.
    shell.tick(100);
    shell.tick(100 + AppShell::kToastSeconds);
    shell.actionVoid(17, album + "/missing.png");
    EXPECT_EQ(shell.toast(), "") << "a missing file gets a log line, not a confirmation";
    EXPECT_TRUE(log.contains("missing file"));
}

TEST_F(AppShellTest, CameraAnswersWithTheLastScreenshotOrAPlaceholder) {
    shell.actionVoidCallback(30, 5, "/x.png|1|0|0|1|1|");
    ASSERT_EQ(sender.sent.size(), 1u);
    Sent s = sender.sent[0];
    EXPECT_EQ(s.tag, 5);
    EXPECT_EQ(s.action, 30);
    EXPECT_GT(s.delay, 0);
    EXPECT_EQ(s.value, dir / "data/tmp/camera.png");
    {
        // The scope releases the decoded image at the end of the block, so img must not be used
        // outside it.
        eng::ReleasePool::Scope pool;
        eng::Image* img = eng::Image::createFromFile(s.value);
        ASSERT_TRUE(img) << "the placeholder is a readable picture";
        EXPECT_GT(img->width(), 0);
    }

    std::string screenshot = dir / "shot.png";
    // The content is no real picture: the answer is the path as it was set, and the shell does not
    // have to decode the file.
    hosttest::writeFile(screenshot, "x");
    shell.setLastScreenshot(screenshot);
    shell.actionVoidCallback(30, 6, "");
    ASSERT_EQ(sender.sent.size(), 2u);
    EXPECT_EQ(sender.sent[1].value, screenshot);
    EXPECT_EQ(sender.sent[1].tag, 6);
}

TEST_F(AppShellTest, EverythingElseIsLoggedAndIgnored) {
    for (int action : {19, 20, 21, 22, 23, 24, 25, 29, 34, 41, 43, 45, 46, 47, 48, 49, 50, 63, 83, 86, 97, 4, 1000}) {
        // Clearing for each action lets the check below demand exactly one line. That check is an
        // ASSERT because the lines after it index the first entry.
        log.clear();
        shell.actionVoid(action, "a,b");
        ASSERT_EQ(log.lines().size(), 1u) << action;
        // The space after the number keeps action 4 from matching a line for 41 or 46.
        EXPECT_NE(log.lines()[0].find("#" + std::to_string(action) + " "), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find("ignored"), std::string::npos) << log.lines()[0];
    }
    EXPECT_FALSE(shell.modalShown());
    EXPECT_FALSE(shell.bannerShown());
    EXPECT_TRUE(sender.sent.empty());
}

TEST_F(AppShellTest, ClosingTheWindowConfirmsTheExitThenForcesIt) {
    std::vector<int> heard;
    // The close request is heard through the real bridge here, not through the fixture's keeping
    // sender.
    game::bridge::setReceiver([&heard](int, const std::string&, int action) { heard.push_back(action); });
    // The grace period counts from the host time at which the window was closed, here 50, and ends
    // exactly at 50 + kCloseGraceSeconds.
    shell.tick(50);
    shell.windowClosed();
    EXPECT_EQ(heard, std::vector<int>{16}) << "on the main thread the callback arrives at once";
    EXPECT_FALSE(eng::Director::instance().quitRequested()) << "the game ends itself on the callback";
    shell.tick(50 + AppShell::kCloseGraceSeconds - 0.1);
    EXPECT_FALSE(eng::Director::instance().quitRequested());
    shell.tick(50 + AppShell::kCloseGraceSeconds);
    EXPECT_TRUE(eng::Director::instance().quitRequested()) << "a game that ignores the exit is closed";

    // The forced quit above is still set, so it is cleared before the second case. That case uses
    // a new shell because the first one has already been closed once.
    eng::Director::instance().reset();
    AppShell second(config(), sender);
    second.windowClosed();
    second.windowClosed();
    EXPECT_TRUE(eng::Director::instance().quitRequested()) << "closing twice quits at once";
}

TEST_F(AppShellTest, SeveralFingersAreTrackedApart) {
    EXPECT_FALSE(shell.touch(Kind::Down, 1, eng::Vec2(100, 500)));
    EXPECT_FALSE(shell.touch(Kind::Down, 2, eng::Vec2(200, 500)));
    // Finger 1 is lifted before the dialog opens, so finger 2 is the only one the game still holds
    // when the shell takes over.
    EXPECT_FALSE(shell.touch(Kind::Up, 1, eng::Vec2(100, 510)));
    shell.actionVoid(16, "");
    ASSERT_EQ(cancelled.size(), 1u) << "only the finger still down is cancelled";
    EXPECT_EQ(cancelled[0].first, 2);
    EXPECT_TRUE(shell.touch(Kind::Move, 2, eng::Vec2(210, 500)));
}

}  // namespace
