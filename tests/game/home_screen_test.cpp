// The home screen: layout at the three frames and in both languages, the
// title light, the play button's fade-in and pulse, the hidden buttons, the
// more-games hook, the sound switch, Back and the way to princess selection.
#include "home_fixture.h"

#include "actions/Action.h"
#include "app/HomeScene.h"
#include "app/InfoDialog.h"
#include "app/LoadingLayer.h"
#include "model/StreamSprite.h"
#include "progression/Entrance.h"
#include "scene/Emitter.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"

using namespace eng;
using home_test::effectIdOf;

namespace {

// Opens a harness for a frame and language, shows the home screen in it, then moves the clock by
// exact amounts and compares the scene tree, the log, the played sounds and the recorded host
// calls with expected values. The timed checks sample just before and just after a moment such as
// 0.5 s or 1.5 s, so the order of the advances matters. Settings read while the screen is built
// must be made after open() and before showScene(). Tests that build more than one screen drop the
// harness in between, which gives the next round a new tree and log.
class HomeTest : public home_test::ScreenTest {
protected:
    // Uses EXPECT and not ASSERT because gtest's fatal checks need a function returning void. The
    // caller can therefore receive null and must assert the result again before using it.
    HomeScene* showHome(int w = 768, int hgt = 1152, Language language = Language::English) {
        open(w, hgt, language);
        h().showScene(HomeScene::scene());
        HomeScene* home = h().find<HomeScene>();
        EXPECT_NE(home, nullptr);
        return home;
    }
    // The menu item whose normal picture is `file`.
    MenuItem* itemWith(const std::string& file) {
        // The picture is a child of its item, so the item is found through parent(). The result is
        // null both when no sprite shows the file and when its parent is no menu item.
        Sprite* picture = h().findByTexture(file);
        return picture ? dynamic_cast<MenuItem*>(picture->parent()) : nullptr;
    }
    // The text after the prefix is matched directly, so "shown" does not match a logged "more
    // games: not shown" and the two outcomes stay apart.
    bool moreGamesLogged(const char* what) { return h().log()->contains(std::string("more games: ") + what); }
};

// One frame and language with the values that depend on them. Offsets are used because the
// absolute places move with the visible area.
struct LayoutCase {
    int width, height;
    Language language;
    const char* title;
    Vec2 titleOffset;
    const char* parents;
    // Measured from the right edge of the visible area, hence negative. The 1024 high frame uses
    // -150, the taller ones -180.
    float soundDx;
};

// Builds the screen anew for each row and compares parents, draw order and places with values
// worked out from the visible area, not from the frame's pixel size.
TEST_F(HomeTest, LayoutAtEveryFrameAndLanguage) {
    const LayoutCase cases[] = {
        {768, 1152, Language::English, "hs_title.png", Vec2(-10, 330), "hs_parents.png", -180},
        {540, 1170, Language::English, "hs_title.png", Vec2(-10, 330), "hs_parents.png", -180},
        {768, 1024, Language::English, "hs_title.png", Vec2(-10, 330), "hs_parents.png", -150},
        {768, 1152, Language::Chinese, "hs_title_cn.png", Vec2(-25, 340), "hs_parents_cn.png", -180},
        {768, 1024, Language::Chinese, "hs_title_cn.png", Vec2(-25, 340), "hs_parents_cn.png", -150},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " " << c.title);
        HomeScene* home = showHome(c.width, c.height, c.language);
        ASSERT_NE(home, nullptr);
        Director& d = Director::instance();
        const Vec2 origin = d.visibleOrigin();
        const Size visible = d.visibleSize();
        const Vec2 mid = centre();

        Sprite* bg = h().findByTexture("hs_bg.jpg");
        ASSERT_NE(bg, nullptr);
        EXPECT_EQ(bg->parent(), home);
        EXPECT_EQ(bg->zOrder(), 0);
        EXPECT_EQ(bg->position(), mid);

        auto* title = h().find<StreamSprite>();
        ASSERT_NE(title, nullptr);
        // A substring match, so a directory in front of the file name does not matter.
        EXPECT_NE(title->textureFile().find(c.title), std::string::npos) << title->textureFile();
        EXPECT_TRUE(title->isStreamLightEnabled());
        EXPECT_EQ(title->zOrder(), 1);
        EXPECT_EQ(title->position(), mid + c.titleOffset);
        EXPECT_EQ(home->titlePosition(), mid + c.titleOffset);

        auto* menu = h().find<Menu>(home);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->parent(), home);
        EXPECT_EQ(menu->zOrder(), 21);
        EXPECT_EQ(menu->position(), Vec2(0, 0));
        // Invisible items count too: three of these four are expected to be hidden further down.
        EXPECT_EQ(menu->childCount(), 4u) << "information, sound switch, play, parents";

        MenuItem* play = itemWith("hs_play.png");
        ASSERT_NE(play, nullptr);
        EXPECT_EQ(play, home->playButton());
        EXPECT_EQ(play->position(), mid - Vec2(0, 200));
        EXPECT_TRUE(play->isVisible());

        MenuItem* info = itemWith("hs_contact.png");
        MenuItem* sound = itemWith("hs_sound.png");
        MenuItem* parents = itemWith(c.parents);
        // Guards the dereferences below; a picture of the wrong language would make itemWith()
        // return null here.
        ASSERT_TRUE(info && sound && parents);
        EXPECT_EQ(info->position(), origin + Vec2(50, 30));
        // With an origin of 0 and a visible width of 768, -180 puts the switch at x 588 and -150
        // at x 618.
        EXPECT_EQ(sound->position(), Vec2(origin.x + visible.width + c.soundDx, origin.y + 30));
        const Size ps = parents->contentSize();
        // The item's centre is placed so that its edges keep 15 units from the left and top. A
        // button 100 wide at origin 0 has its centre at x 65.
        EXPECT_EQ(parents->position(),
                  Vec2(origin.x + 15 + ps.width / 2, origin.y + visible.height - 15 - ps.height / 2));
        for (MenuItem* hidden : {info, sound, parents}) EXPECT_FALSE(hidden->isVisible());

        auto* effectPlay = dynamic_cast<EffectMenuItemSprite*>(play);
        auto* effectSound = dynamic_cast<EffectMenuItemSprite*>(sound);
        ASSERT_TRUE(effectPlay && effectSound);
        EXPECT_FALSE(effectPlay->scaleEffect());
        // The item's own click is off, yet a tap on Play is still heard: the selection test below
        // expects "Common:button03" after it.
        EXPECT_FALSE(effectPlay->soundOn());
        EXPECT_TRUE(effectSound->scaleEffect());
        EXPECT_TRUE(effectSound->soundOn());
        EXPECT_DOUBLE_EQ(effectPlay->minInterval(), 0.4);
        EXPECT_FALSE(dynamic_cast<EffectMenuItemSprite*>(info)->soundOn());
        EXPECT_TRUE(dynamic_cast<EffectMenuItemSprite*>(parents)->soundOn());

        harness_.reset();
    }
}

// Samples at 0.4 s and 0.55 s, on either side of the 0.5 s at which the title sound and the Back
// key come on together.
TEST_F(HomeTest, TitleLightMovesAndTitleSoundTurnsBackOn) {
    HomeScene* home = showHome();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(KVUtils::currentMusicFile().empty(), false) << "BGM:001 started";
    auto* title = h().find<StreamSprite>();
    ASSERT_NE(title, nullptr);
    // Taken before the clock moves, as the sweep can only be seen as a difference between two
    // offsets.
    const float before = title->offset();
    h().advanceSeconds(0.4);
    EXPECT_GT(title->offset(), before) << "the glint sweeps every frame";
    EXPECT_FALSE(played("HomePage:001"));
    EXPECT_FALSE(home->isBackActive()) << "Back comes on with the title sound";
    h().advanceSeconds(0.15);
    EXPECT_TRUE(played("HomePage:001"));
    EXPECT_TRUE(home->isBackActive());
}

// Follows the button along one timeline: silent until 1.5 s, fading in until 2.5 s, then enabled,
// with particles and a pulse. The advances add up, so changing one shifts the later samples.
TEST_F(HomeTest, PlayButtonFadesInThenPulsesAndWakesUp) {
    HomeScene* home = showHome();
    ASSERT_NE(home, nullptr);
    EffectMenuItemSprite* play = home->playButton();
    ASSERT_NE(play, nullptr);
    EXPECT_FALSE(play->isEnabled());
    // The button is hidden by its opacity and not by its visible flag, which the layout test
    // expects to be true on the same button.
    EXPECT_EQ(play->opacity(), 0);
    // This is the upper end of the pulse, so the first half of the pulse can only go down.
    EXPECT_FLOAT_EQ(play->scale(), 1.075f);

    h().advanceSeconds(1.45);
    EXPECT_FALSE(played("Common:004"));
    EXPECT_EQ(play->opacity(), 0);
    h().advanceSeconds(0.1);
    EXPECT_TRUE(played("Common:004")) << "at 1.5 s";
    h().advanceSeconds(0.45);  // 2.0 s: half way through the fade
    // Half of 255 is about 127. The limits 90 and 170 correspond to roughly 1.85 s and 2.17 s,
    // which leaves some frames of slack on both sides.
    EXPECT_GT(play->opacity(), 90);
    EXPECT_LT(play->opacity(), 170);
    EXPECT_FALSE(play->isEnabled());
    EXPECT_EQ(h().find<Emitter>(), nullptr) << "no particles before the fade ends";

    // A tap during the fade does nothing.
    h().tap(play->position());
    h().step(2);
    EXPECT_EQ(h().find<LoadingLayer>(), nullptr);

    h().advanceSeconds(0.55);  // past 2.5 s
    EXPECT_TRUE(play->isEnabled());
    EXPECT_EQ(play->opacity(), 255);
    auto emitters = h().findAll([](Node* n) { return dynamic_cast<Emitter*>(n) != nullptr; });
    ASSERT_EQ(emitters.size(), 2u);
    Emitter* logo = nullptr;
    Emitter* tip = nullptr;
    // Sorts the two emitters by parent, since their order in the list is not relied on. If both
    // had the same kind of parent, one pointer would stay null and the next line would fail.
    for (Node* n : emitters) (n->parent() == home ? logo : tip) = static_cast<Emitter*>(n);
    ASSERT_TRUE(logo && tip);
    EXPECT_EQ(logo->zOrder(), 4);
    EXPECT_EQ(logo->position(), home->titlePosition());
    EXPECT_EQ(tip->parent(), play);
    EXPECT_EQ(tip->zOrder(), 15);
    // The box includes the scale: a picture 200 wide gives 200 x 1.075 / 2 = 107.5, not 100.
    EXPECT_NEAR(tip->position().x, play->contentSize().width * 1.075f / 2, 1.0f) << "half the bounding box";
    EXPECT_NEAR(tip->position().y, play->contentSize().height * 1.075f / 2, 1.0f);

    // The pulse: down to 1.025 in 0.6 s, back to 1.075 in 0.6 s, for ever.
    float low = 2, high = 0;
    // 150 frames at 60 a second are 2.5 s, a little over two full pulses of 1.2 s, so both turning
    // points are passed. The start values 2 and 0 lie outside the range and are replaced in the
    // first frame.
    for (int i = 0; i < 150; ++i) {
        h().step();
        low = std::min(low, play->scale());
        high = std::max(high, play->scale());
    }
    EXPECT_NEAR(low, 1.025f, 0.003f);
    EXPECT_NEAR(high, 1.075f, 0.003f);
    // The repeating pulse is the one action left; a fade still attached would make this 2.
    EXPECT_EQ(play->actionCount(), 1u);
}

// Counts log entries by their common prefix, so a "not shown" entry would also break the count of
// one in the first block.
TEST_F(HomeTest, MoreGamesHookRunsAtOneSecondUnlessLeaving) {
    {
        HomeScene* home = showHome();
        ASSERT_NE(home, nullptr);
        h().advanceSeconds(0.95);
        EXPECT_FALSE(moreGamesLogged("shown"));
        h().advanceSeconds(0.1);
        EXPECT_TRUE(moreGamesLogged("shown"));
        EXPECT_EQ(h().log()->count("more games: "), 1u) << "once";
        h().advanceSeconds(2);
        EXPECT_EQ(h().log()->count("more games: "), 1u);
        // The second block expects a count of one again, which needs a new log.
        harness_.reset();
    }
    {
        // Leaving before 1.0 s cancels the hook. The play button is still
        // disabled then, so the hand-over is started directly; the screen is
        // still there at 1.0 s (the curtain removes it 0.25 s after the call).
        HomeScene* home = showHome();
        ASSERT_NE(home, nullptr);
        h().advanceSeconds(0.85);
        // Called at 0.85 s, so the curtain removes the screen at about 1.10 s, after the hook is
        // due. A call before 0.75 s would remove it first and nothing would be logged.
        home->gotoGame(home->playButton());
        EXPECT_TRUE(home->isLeaving());
        h().advanceSeconds(0.6);
        EXPECT_TRUE(moreGamesLogged("not shown"));
        EXPECT_EQ(h().log()->count("more games: "), 1u) << "never shown";
    }
}

// Plays the whole hand-over with a real tap: curtain on top, home screen still below it, then both
// gone and the selection screen in their place.
TEST_F(HomeTest, PlayLeadsThroughTheCurtainToSelection) {
    HomeScene* home = showHome();
    ASSERT_NE(home, nullptr);
    h().advanceSeconds(2.6);
    EffectMenuItemSprite* play = home->playButton();
    ASSERT_TRUE(play->isEnabled());
    // Shows that the sound has not been played yet, so finding it later proves that the tap caused
    // it.
    ASSERT_FALSE(played("Common:button03"));

    h().tap(play->position());
    h().step(2);
    auto* loading = h().find<LoadingLayer>();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->zOrder(), 568);
    // The curtain is a child of the scene and not of the home screen, so removing the home screen
    // does not take the curtain with it.
    EXPECT_EQ(loading->parent(), h().scene());
    EXPECT_FALSE(loading->showsBanner());
    EXPECT_TRUE(home->isLeaving());
    EXPECT_TRUE(played("Common:button03"));
    EXPECT_EQ(play->actionCount(), 0u) << "the pulse stops";
    // The next screen exists already while the curtain runs, before it is put into the scene.
    EXPECT_NE(dynamic_cast<Entrance*>(loading->nextLayer()), nullptr);
    EXPECT_FALSE(home->isBackActive()) << "the curtain takes the Back key";

    // A second tap while the curtain runs starts nothing.
    h().tap(play->position());
    h().step(2);
    // Counts the curtains, because find() would return one of them and hide a second.
    EXPECT_EQ(h().findAll([](Node* n) { return dynamic_cast<LoadingLayer*>(n) != nullptr; }).size(), 1u);

    h().advanceSeconds(2.0);
    EXPECT_EQ(h().find<LoadingLayer>(), nullptr);
    EXPECT_EQ(h().find<HomeScene>(), nullptr);
    auto* entrance = h().find<Entrance>();
    ASSERT_NE(entrance, nullptr);
    EXPECT_EQ(entrance->parent(), h().scene());
    EXPECT_EQ(host_->count(31), 0u) << "no advert on the way to selection";
}

// Leaving takes two steps: Back sends request 16 to the host, and the host's answer to 16 makes
// the game quit.
TEST_F(HomeTest, BackAsksTheHostToConfirmLeavingAndItsAnswerEndsTheGame) {
    HomeScene* home = showHome();
    ASSERT_NE(home, nullptr);
    h().advanceSeconds(0.6);
    ASSERT_TRUE(home->isBackActive());
    // The id is compared before and after the key, so a click played earlier cannot be taken for
    // this one.
    const int clickBefore = effectIdOf("Common:button02");
    h().pressBack();
    h().step();
    ASSERT_EQ(host_->count(16), 1u);
    host::RecordingHost::Record r;
    ASSERT_TRUE(host_->last(16, &r));
    EXPECT_EQ(r.call, host::RecordingHost::Call::Void);
    EXPECT_EQ(r.argument, "");
    EXPECT_NE(effectIdOf("Common:button02"), clickBefore);
    EXPECT_FALSE(Director::instance().quitRequested()) << "asking is not leaving";

    // The answer carries the number of the request it belongs to. The quit is requested within
    // this call, but the director ends on the next frame.
    host::RecordingHost::callBack(-1, "", 16);
    EXPECT_TRUE(Director::instance().quitRequested());
    h().step();
    EXPECT_TRUE(Director::instance().hasEnded());
}

TEST_F(HomeTest, BackBeforeTheTitleSoundDoesNothing) {
    HomeScene* home = showHome();
    ASSERT_NE(home, nullptr);
    h().advanceSeconds(0.3);
    h().pressBack();
    h().step();
    EXPECT_EQ(host_->count(16), 0u);
}

// The two mute flags are independent, but the picture shows "on" just when neither is muted.
struct SwitchCase {
    bool music, effects;         // muted before
    const char* pictureBefore;   // what the screen shows at start
    // Follows from the inverted flags: music muted and effects not becomes effects muted and music
    // not, so one is still muted and the "off" picture stays.
    const char* pictureAfter;
};

// Calls the handler directly with the item as sender, because the button is hidden and cannot be
// tapped.
TEST_F(HomeTest, SoundSwitchInvertsBothSwitchesAndSwapsItsPicture) {
    const SwitchCase cases[] = {
        {false, false, "hs_sound.png", "hs_sound_off.png"},
        {true, true, "hs_sound_off.png", "hs_sound.png"},
        {true, false, "hs_sound_off.png", "hs_sound_off.png"},
        {false, true, "hs_sound_off.png", "hs_sound_off.png"},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "music muted " << c.music << ", effects muted " << c.effects);
        open();
        // Both flags are set before the screen is built, which picks its first picture from them.
        KVUtils::setIsBGMusicMute(c.music);
        KVUtils::setIsEffectMute(c.effects);
        h().showScene(HomeScene::scene());
        HomeScene* home = h().find<HomeScene>();
        ASSERT_NE(home, nullptr);
        // Searching by the expected picture is itself the check of the starting state: a wrong
        // picture gives null.
        MenuItem* sound = itemWith(c.pictureBefore);
        ASSERT_NE(sound, nullptr);
        home->switchSoundEnable(sound);
        EXPECT_EQ(KVUtils::getIsBGMusicMute(), !c.music);
        EXPECT_EQ(KVUtils::getIsEffectMute(), !c.effects);
        auto* item = dynamic_cast<SpriteItem*>(sound);
        // Read from the item again after the call, so the check also holds if the switch puts in
        // another sprite.
        auto* picture = dynamic_cast<Sprite*>(item->normalImage());
        ASSERT_NE(picture, nullptr);
        EXPECT_NE(picture->textureFile().find(c.pictureAfter), std::string::npos) << picture->textureFile();
        EXPECT_FALSE(sound->isVisible()) << "still hidden";
        harness_.reset();
    }
}

// Waits until the screen is fully awake at 2.6 s, so a tap without effect is due to the hidden
// button and not to an early moment.
TEST_F(HomeTest, HiddenButtonsCannotBePressed) {
    HomeScene* home = showHome();
    ASSERT_NE(home, nullptr);
    h().advanceSeconds(2.6);
    const bool musicBefore = KVUtils::getIsBGMusicMute();
    for (const char* file : {"hs_contact.png", "hs_sound.png", "hs_parents.png"}) {
        MenuItem* item = itemWith(file);
        ASSERT_NE(item, nullptr) << file;
        h().tap(worldOf(item));
        // Gives a wrongly accepted tap time to open a dialog before the checks after the loop.
        h().advanceSeconds(0.5);
    }
    EXPECT_EQ(home->getInfoDialog(), nullptr);
    EXPECT_EQ(KVUtils::getIsBGMusicMute(), musicBefore);
}

// The timeline and the hand-over must not depend on loaded files: Back, the play button and the
// curtain are expected to work as in the normal case.
TEST_F(HomeTest, MissingPicturesLeaveAWorkingScreen) {
    // An empty asset root: every picture, particle file and sound is missing.
    open(768, 1152, Language::English, assets_.path());
    h().showScene(HomeScene::scene());
    HomeScene* home = h().find<HomeScene>();
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(h().log()->contains("missing picture hs_bg.jpg"));
    EXPECT_TRUE(h().log()->contains("missing picture hs_title.png"));
    h().advanceSeconds(2.6);
    EXPECT_TRUE(home->isBackActive()) << "Back still comes on at 0.5 s";
    ASSERT_NE(home->playButton(), nullptr);
    EXPECT_TRUE(home->playButton()->isEnabled());
    // Called directly instead of tapped, so the result does not depend on the size of a button
    // that has no picture.
    home->gotoGame(home->playButton());
    h().advanceSeconds(2.5);
    EXPECT_NE(h().find<Entrance>(), nullptr) << "selection opens even without its pictures";
}

}  // namespace
