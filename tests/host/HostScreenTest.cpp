// What the stand-in draws over the game, and the stand-in screen driving the
// bridge, on the headless harness (virtual clock, injected input).
#include <gtest/gtest.h>

#include "HostTestSupport.h"
#include "core/Director.h"
#include "desktop/AppShell.h"
#include "desktop/ShellView.h"
#include "desktop/StandInApp.h"
#include "platform/HostBridge.h"
#include "platform/headless/HeadlessPlatform.h"
#include "render/GL.h"
#include "render/Image.h"
#include "scene/ColorLayer.h"
#include "scene/Scene.h"
#include "scene/TextLabel.h"
#include "testing/Harness.h"
#include "testing/RecordingHost.h"

using host::AppShell;

namespace {

::testing::AssertionResult near(eng::Color4B got, int r, int g, int b, int tol = 2) {
    // Tests the difference in both directions in place of an absolute value. With the default
    // tolerance a wanted 105 accepts 103 to 107; alpha is not compared.
    auto off = [tol](int x, int y) { return x - y > tol || y - x > tol; };
    if (off(got.r, r) || off(got.g, g) || off(got.b, b))
        return ::testing::AssertionFailure() << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b)
                                             << "), want (" << r << ", " << g << ", " << b << ")";
    return ::testing::AssertionSuccess();
}

std::vector<std::string> texts(eng::Node* root) {
    std::vector<std::string> out;
    // The walk is a std::function so that the lambda can call itself through the captured
    // reference. A parent is visited before its children, so the strings come out in tree order;
    // the root must not be null.
    std::function<void(eng::Node*)> walk = [&](eng::Node* n) {
        if (auto* l = dynamic_cast<eng::TextLabel*>(n)) out.push_back(l->string());
        for (eng::Node* c : n->children()) walk(c);
    };
    walk(root);
    return out;
}

// Matches a label's whole string, not a part of it.
bool hasText(eng::Node* root, const std::string& t) {
    for (const std::string& s : texts(root))
        if (s == t) return true;
    return false;
}

class ShellViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.ok());
        // The bridge is global state, so it is reset before and after each test to keep one test's
        // host from reaching the next.
        game::bridge::reset();
        // This size has to match the target in frame(), as the tests read pixels in the same
        // 768x1152 coordinates.
        shell.setFrameSize(768, 1152);
        // A white game screen under the shell.
        eng::Scene* s = eng::Scene::create();
        s->addChild(eng::ColorLayer::create(eng::Color4B(255, 255, 255, 255)));
        h.showScene(s);
    }
    void TearDown() override { game::bridge::reset(); }

    // The frame as the window shows it: the game's scene, then the shell on top.
    eng::Retained<eng::Image> frame() {
        // The shell draws into the harness's own screen framebuffer after the game has drawn, so
        // readScreen() sees both layers. The pushed target is popped again before the frame is
        // presented.
        h.step();
        h.drawFrame();
        eng::gl::pushTarget(h.platform()->screenFramebuffer(), 0, 0, 768, 1152, eng::Mat4::ortho(0, 768, 0, 1152));
        view.draw();
        eng::gl::popTarget();
        h.platform()->present();
        return h.platform()->readScreen();
    }

    // Declaration order matters: the shell is built from the folder and the sender, and the view
    // from the shell, so each must come after what it uses.
    eng::Harness h;
    hosttest::TempDir dir;
    hosttest::KeepingSender sender;
    AppShell shell{{dir / "data/", dir / "assets", dir / "album"}, sender};
    host::ShellView view{shell};
};

TEST_F(ShellViewTest, NothingShownLeavesTheGameAlone) {
    eng::Retained<eng::Image> img = frame();
    ASSERT_TRUE(img);
    EXPECT_TRUE(near(img->pixel(20, 20), 255, 255, 255));
    EXPECT_TRUE(near(img->pixel(384, 576), 255, 255, 255));
    // White pixels alone would also pass with an invisible node in the tree, so the tree itself
    // must be empty.
    EXPECT_TRUE(view.root()->children().empty());
}

// Action 12 shows the banner and 13 hides it. Image rows count from the top, so row 48 is the
// middle of the 96-pixel strip and row 100 lies just under it.
TEST_F(ShellViewTest, BannerIsAGreyStripAtTheTop) {
    shell.actionVoid(12, "5,-2,-1,0,0,,0,0");
    eng::Retained<eng::Image> img = frame();
    ASSERT_TRUE(img);
    EXPECT_TRUE(near(img->pixel(40, 48), 236, 236, 236)) << "inside the strip";
    EXPECT_TRUE(near(img->pixel(40, 100), 255, 255, 255)) << "below its 96 pixels the game shows";
    EXPECT_TRUE(hasText(view.root(), "advert"));
    shell.actionVoid(13, "");
    img = frame();
    EXPECT_TRUE(near(img->pixel(40, 48), 255, 255, 255));
}

TEST_F(ShellViewTest, AdvertCoversTheFrameWithACloseButton) {
    shell.actionVoid(31, "0");
    eng::Retained<eng::Image> img = frame();
    ASSERT_TRUE(img);
    EXPECT_TRUE(near(img->pixel(40, 600), 48, 48, 54));
    EXPECT_TRUE(near(img->pixel(700, 1100), 48, 48, 54));
    // The shell's rectangle uses the same coordinates as the image. Three pixels in from its
    // corner, the sample meets the button's fill and not the X.
    eng::Rect c = shell.closeButtonRect();
    EXPECT_TRUE(near(img->pixel(int(c.origin.x + 3), int(c.origin.y + 3)), 235, 235, 235)) << "the close button";
    EXPECT_TRUE(hasText(view.root(), "X"));
}

TEST_F(ShellViewTest, DialogDimsTheGameUnderAPanel) {
    shell.actionVoid(16, "");
    eng::Retained<eng::Image> img = frame();
    ASSERT_TRUE(img);
    // Black at 150 over white: 255 × (1 − 150 / 255) = 105.
    EXPECT_TRUE(near(img->pixel(20, 20), 105, 105, 105));
    // The sample sits 8 pixels inside the panel's corner, away from its edge and its texts.
    eng::Rect d = shell.dialogRect();
    EXPECT_TRUE(near(img->pixel(int(d.origin.x + 8), int(d.origin.y + 8)), 250, 250, 250));
    for (const char* t : {"Leave the game?", "Yes", "No"}) EXPECT_TRUE(hasText(view.root(), t)) << t;
}

TEST_F(ShellViewTest, ToastShowsItsText) {
    shell.actionVoid(7, "saved");
    // The frame is run for its view.draw() alone; the picture it returns is not looked at.
    frame();
    EXPECT_TRUE(hasText(view.root(), "saved"));
    // Time is handed to the shell directly, one second past the toast's life, so the test does not
    // wait.
    shell.tick(AppShell::kToastSeconds + 1);
    frame();
    EXPECT_FALSE(hasText(view.root(), "saved"));
}

class StandInScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.ok());
        game::bridge::reset();
        // The host and its answer to 136 must be in place before the launch, because the launch
        // itself sends that action.
        rec = std::make_unique<host::RecordingHost>();
        rec->setAnswer(136, "Y");
        ASSERT_TRUE(h.launch(std::make_unique<host::StandInApp>()));
    }
    void TearDown() override {
        // The recording host goes before the bridge is reset, and both while the harness is still
        // alive.
        rec.reset();
        game::bridge::reset();
    }
    // The buttons: three columns at x 128, 384, 640 (a third of the visible width); rows at y 500, 410, 320.
    static eng::Vec2 button(int column, int row) { return eng::Vec2(128 + 256 * column, 500 - 90 * row); }
    std::string status() {
        // Returns the first label that starts with the prefix. An empty string means that no
        // answer is on the screen yet.
        for (const std::string& s : texts(h.scene()))
            if (s.rfind("Answer: ", 0) == 0) return s;
        return std::string();
    }

    eng::Harness h;
    std::unique_ptr<host::RecordingHost> rec;
};

TEST_F(StandInScreenTest, LaunchTellsTheShellItsInterfaceVersion) {
    host::RecordingHost::Record r;
    ASSERT_TRUE(rec->last(136, &r));
    EXPECT_EQ(r.argument, "2");
    EXPECT_EQ(r.call, host::RecordingHost::Call::String);
}

TEST_F(StandInScreenTest, ButtonsSendTheGamesActions) {
    rec->clearRecords();
    h.tap(button(0, 0));  // Banner
    // The same button alternates: the first tap sends 12 and this one 13.
    h.tap(button(0, 0));  // Banner again hides it
    h.tap(button(1, 0));  // Advert
    h.tap(button(2, 2));  // Exit
    EXPECT_EQ(rec->actions(), (std::vector<int>{12, 13, 31, 16}));
    auto r = rec->recordsOf(12);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].argument, "5,-2,-1,0,0,,0,0");
    EXPECT_EQ(rec->recordsOf(31)[0].argument, "0");
    // A press that slides off its button sends nothing.
    rec->clearRecords();
    h.touchDown(button(0, 0));
    h.step();
    // x 384 is the middle column, but y 900 lies far above the top row at 500, so the finger is
    // lifted over no button at all.
    h.touchMove(eng::Vec2(384, 900));
    h.step();
    h.touchUp(eng::Vec2(384, 900));
    h.step();
    EXPECT_TRUE(rec->actions().empty());
}

TEST_F(StandInScreenTest, BackAsksToLeaveAndTheConfirmationEndsTheGame) {
    rec->clearRecords();
    h.pressBack();
    h.step();
    EXPECT_EQ(rec->actions(), std::vector<int>{16});
    // The shell confirms from its own thread: the game ends at the next frame.
    host::RecordingHost::callBackFromThread({{0, "1", 16}});
    // The answer is only queued so far; ending here would mean the other thread had acted on the
    // game directly.
    EXPECT_FALSE(eng::Director::instance().hasEnded());
    h.step();
    EXPECT_TRUE(eng::Director::instance().hasEnded());
}

TEST_F(StandInScreenTest, AnswersFromAnotherThreadReachTheScreen) {
    h.tap(button(0, 1));  // Ask
    host::RecordingHost::Record r;
    ASSERT_TRUE(rec->last(3, &r));
    // The answers sent below must repeat this tag and action to belong to the question.
    EXPECT_EQ(r.tag, 7);
    EXPECT_EQ(r.call, host::RecordingHost::Call::Callback);
    host::RecordingHost::callBackFromThread({{7, "0", 3}, {7, "1", 3}});
    // No frame has run since the answers were posted, so the screen must still be unchanged.
    EXPECT_EQ(status(), "");
    h.step();
    EXPECT_EQ(status(), "Answer: Yes") << "both arrived, in order; the second one wins";
}

TEST_F(StandInScreenTest, ShareSavesThePictureAtTheShellsPath) {
    hosttest::TempDir dir;
    rec->setShotTempPath(dir / "shot.png");
    rec->clearRecords();
    h.tap(button(1, 1));  // Share
    host::RecordingHost::Record r;
    ASSERT_TRUE(rec->last(8, &r));
    // The path travels between two bars, and the fields on either side of it are empty.
    EXPECT_EQ(r.argument, "|" + (dir / "shot.png") + "|");
    eng::ReleasePool::Scope pool;
    eng::Image* img = eng::Image::createFromFile(dir / "shot.png");
    ASSERT_TRUE(img);
    // The saved picture is the whole frame, not a part of it.
    EXPECT_EQ(img->width(), 768);
    EXPECT_EQ(img->height(), 1152);
    // Without a path nothing is shared.
    rec->setShotTempPath("");
    rec->clearRecords();
    h.tap(button(1, 1));
    EXPECT_EQ(rec->count(8), 0u);
}

}  // namespace
