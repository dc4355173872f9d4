// The corner menu: where its items rest and where they fan out, opening and
// closing, the sound switch, the camera flash and its one picture, the home
// button and moving the menu down under a banner.
#include <filesystem>
#include <functional>

#include "PanelFixture.h"

#include "audio/KVUtils.h"
#include "panels/MainMenu.h"
#include "panels/MainMenuDelegate.h"
#include "render/Image.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"

using namespace eng;
using home_test::effectIdOf;

namespace {

// A screen with a corner menu: it counts what the menu tells it and every
// touch that reaches it at the screens' priority.
class MenuOwner : public Layer, public MainMenuDelegate {
public:
    static MenuOwner* create() { return createObject<MenuOwner>(); }
    bool init() override {
        if (!Layer::init()) return false;
        // The menu's items have to win a touch before this layer does. A tap that hits an item
        // leaves `touches` unchanged, and a tap that misses them raises it by one.
        setTouchOptions(15, true);
        setTouchActive(true);
        return true;
    }
    bool onTouchDown(Touch*) override {
        ++touches;
        return true;
    }
    void callBackForHome() override { ++homes; }
    void callBackForOpened() override { ++opened; }
    void callBackForCamera() override {
        ++cameras;
        if (onCamera) onCamera();
    }
    int homes = 0, opened = 0, cameras = 0, touches = 0;
    // Runs inside callBackForCamera(), after the count has gone up, so a test can look at the
    // scene at the very moment the menu asks for the picture. It may stay empty.
    std::function<void()> onCamera;
};

// Each test calls stage() first, which fills owner_ and menu_, and then drives the menu by taps or
// direct calls. Tests that loop over cases drop the harness at the end of a pass and stage again,
// so pointers taken from one pass must not be carried into the next.
class MainMenuTest : public gt::PanelTest {
protected:
    // A running scene with the owner (over the home background) and its corner
    // menu at z-order 666.
    // `beforeMenu` runs on the fresh harness before the menu is created.
    MainMenu* stage(bool showCamera = true, bool showHome = true, int width = 768, int height = 1152,
                    const std::function<void()>& beforeMenu = {}) {
        open(width, height);
        // The sound button picks its picture while the menu is being created, so saved switches
        // have to be in place by now.
        if (beforeMenu) beforeMenu();
        Scene* scene = Scene::create();
        owner_ = MenuOwner::create();
        // A background that cannot be loaded is left out and the stage is still built. At z-order
        // 0 it lies under the menu's 666.
        if (Sprite* bg = Sprite::create("hs_bg.jpg")) {
            bg->setPosition(centre());
            owner_->addChild(bg, 0);
        }
        scene->addChild(owner_);
        menu_ = MainMenu::createWithShowCamera(showCamera, showHome);
        // The scene has not been shown at this point, so callers must check the result before
        // using it.
        if (!menu_) return nullptr;
        menu_->setDelegate(owner_);
        owner_->addChild(menu_, 666);
        h().showScene(scene);
        return menu_;
    }
    static Vec2 topLeft() {
        Director& d = Director::instance();
        // World y grows upwards, so the top edge is the origin plus the height. With origin (0, 0)
        // and a visible height of 1152 this gives (0, 1152).
        return d.visibleOrigin() + Vec2(0, d.visibleSize().height);
    }
    // Taps an item where it is drawn and lets the shared 0.4 s guard pass.
    void press(MenuItem* item) {
        // A failed ASSERT leaves this helper but not the test that called it, which goes on with
        // its next line.
        ASSERT_NE(item, nullptr);
        h().tap(worldOf(item));
        // 0.45 s is just over the 0.4 s guard, and it also outlasts the fan-out, so items have
        // come to rest when press() returns.
        h().advanceSeconds(0.45);
    }
    // The menu opened by its button and settled.
    void openMenu() {
        // The button toggles, so call this on a closed menu. On an open one the press would close
        // it and the next check would fail.
        press(menu_->openButton());
        ASSERT_TRUE(menu_->isOpen());
    }
    size_t flashes() {
        return h().findAll([](Node* n) {
                      auto* s = dynamic_cast<Sprite*>(n);
                      // The stored path may carry a folder in front, so the name is searched for
                      // inside it instead of being compared whole.
                      return s && s->textureFile().find("mmb_cameraEffect.png") != std::string::npos;
                  }).size();
    }
    static std::string pictureOf(MenuItem* item) {
        // The cast to SpriteItem is unchecked, so pass only items of that kind. The result is the
        // bare file name, or an empty string when the normal image is not a Sprite. The name
        // changes when the menu swaps the picture, which is how tests read the button's state.
        auto* sprite = dynamic_cast<Sprite*>(static_cast<SpriteItem*>(item)->normalImage());
        return sprite ? std::filesystem::path(sprite->textureFile()).filename().string() : std::string();
    }
    MenuOwner* owner_ = nullptr;
    MainMenu* menu_ = nullptr;
};

TEST_F(MainMenuTest, ClosedMenuRestsInTheTopLeftCorner) {
    struct Case {
        bool camera, home;
        int moreGameSlot;
    };
    // The more-games item takes the slot after the last one in the column: 3 when the camera is
    // there, 2 when it is not. The home button does not shift it, as it stands outside the column
    // with index -1.
    const Case cases[] = {{true, true, 3}, {true, false, 3}, {false, true, 2}, {false, false, 2}};
    for (const home_test::Frame& f : home_test::kFrames) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(f.name) + (c.camera ? " camera" : "") + (c.home ? " home" : ""));
            MainMenu* menu = stage(c.camera, c.home, f.width, f.height);
            ASSERT_NE(menu, nullptr);
            EXPECT_FALSE(menu->isOpen());
            EXPECT_TRUE(menu->isCameraReady());
            ASSERT_NE(menu->menu(), nullptr);
            EXPECT_EQ(menu->menu()->parent(), menu);
            EXPECT_EQ(menu->menu()->zOrder(), 1);
            EXPECT_EQ(menu->menu()->position(), Vec2(0, 0));

            // 15 units from the left and top edges of the visible area (84 x 84 buttons).
            const Vec2 corner = topLeft() + Vec2(15 + 42, -15 - 42);
            EXPECT_EQ(menu->homePosition(), corner);
            EXPECT_EQ(c.camera, menu->cameraButton() != nullptr);
            EXPECT_EQ(c.home, menu->homeButton() != nullptr);

            struct Item {
                EffectMenuItemSprite* item;
                const char* picture;
                int slot, z;
                bool shown, sound;
            };
            const Item items[] = {
                {menu->openButton(), "mmb_open.png", 0, 20, true, true},
                {menu->soundButton(), "mmb_music_on.png", 1, 18, false, true},
                {menu->cameraButton(), "mmb_camera.png", 2, 16, false, false},
                {menu->moreGameButton(), "", c.moreGameSlot, 10, true, false},
                {menu->homeButton(), "mmb_home.png", -1, 6, false, true},
            };
            size_t present = 0;
            for (const Item& i : items) {
                // A button that was switched off is a null pointer. Skipping it also keeps it out
                // of `present`, which is compared with the child count below.
                if (!i.item) continue;
                ++present;
                SCOPED_TRACE(i.picture);
                EXPECT_EQ(i.item->parent(), menu->menu());
                // Hidden items wait exactly under the open button, which has the highest z-order
                // of them, 20.
                EXPECT_EQ(i.item->position(), corner);
                EXPECT_EQ(i.item->getIndex(), i.slot);
                EXPECT_EQ(i.item->zOrder(), i.z);
                EXPECT_EQ(i.item->isVisible(), i.shown);
                EXPECT_EQ(i.item->soundOn(), i.sound);
                EXPECT_TRUE(i.item->scaleEffect());
                EXPECT_DOUBLE_EQ(i.item->minInterval(), 0.4);
                if (*i.picture) {
                    EXPECT_EQ(pictureOf(i.item), i.picture);
                }
            }
            // Catches children missing from the table: 5 are expected with camera and home, 3 with
            // neither.
            EXPECT_EQ(menu->menu()->childCount(), present);
            // The more-games item has no picture and no size: nothing can hit it.
            EXPECT_EQ(menu->moreGameButton()->contentSize(), Size(0, 0));
            // Has to stay the last step of the pass, after the last use of `menu`.
            harness_.reset();
        }
    }
}

TEST_F(MainMenuTest, OpeningFansTheItemsOutAndTellsTheOwner) {
    for (bool camera : {true, false}) {
        SCOPED_TRACE(camera ? "with camera" : "without camera");
        MainMenu* menu = stage(camera, true);
        ASSERT_NE(menu, nullptr);
        const Vec2 o = menu->homePosition();
        // A plain tap instead of press(), because press() would let the whole fan-out go by and
        // the half-way state could not be checked.
        h().tap(worldOf(menu->openButton()));
        h().step();
        EXPECT_TRUE(menu->isOpen());
        EXPECT_EQ(pictureOf(menu->openButton()), "mmb_close.png");
        EXPECT_EQ(owner_->opened, 1);

        // On the way: shown, not yet taking touches.
        EXPECT_TRUE(menu->soundButton()->isVisible());
        EXPECT_FALSE(menu->soundButton()->isEnabled());
        // Strictly between the start and the end of the move: one step in, the item has left the
        // corner but has not yet covered its 99 units.
        EXPECT_LT(menu->soundButton()->y(), o.y);
        EXPECT_GT(menu->soundButton()->y(), o.y - 99);
        h().advanceSeconds(0.31);

        // Music in slot 1, camera in slot 2 below it, home to the right.
        EXPECT_EQ(menu->soundButton()->position(), o - Vec2(0, 99));
        if (camera) {
            EXPECT_EQ(menu->cameraButton()->position(), o - Vec2(0, 198));
        }
        EXPECT_EQ(menu->homeButton()->position(), o + Vec2(99, 0));
        // This item has no size, so its slots are just the 15-unit gap: 45 below the corner with
        // the camera (slot 3), 30 without it (slot 2).
        EXPECT_EQ(menu->moreGameButton()->position(), o - Vec2(0, 15 * (camera ? 3 : 2)));
        for (EffectMenuItemSprite* item :
             {menu->soundButton(), menu->cameraButton(), menu->homeButton(), menu->moreGameButton()}) {
            if (!item) continue;
            EXPECT_TRUE(item->isVisible());
            EXPECT_TRUE(item->isEnabled());
        }
        EXPECT_EQ(menu->openButton()->position(), o) << "the open button stays";
        // The owner would have counted the tap if the menu had let it through.
        EXPECT_EQ(owner_->touches, 0) << "the menu took the tap";
        harness_.reset();
    }
}

TEST_F(MainMenuTest, ClosingFoldsTheItemsBackWithoutTellingTheOwner) {
    MainMenu* menu = stage();
    ASSERT_NE(menu, nullptr);
    openMenu();
    const Vec2 o = menu->homePosition();
    press(menu->openButton());
    EXPECT_FALSE(menu->isOpen());
    EXPECT_EQ(pictureOf(menu->openButton()), "mmb_open.png");
    EXPECT_EQ(owner_->opened, 1) << "called on opening only";
    for (EffectMenuItemSprite* item : {menu->soundButton(), menu->cameraButton(), menu->homeButton()}) {
        EXPECT_EQ(item->position(), o);
        EXPECT_FALSE(item->isVisible());
        EXPECT_FALSE(item->isEnabled());
    }
    // The more-games item does not fold back into the corner where it was created. After a close
    // it rests one 15-unit gap below, still shown and enabled, unlike the other three.
    EXPECT_EQ(menu->moreGameButton()->position(), o - Vec2(0, 15));
    EXPECT_TRUE(menu->moreGameButton()->isVisible());
    EXPECT_TRUE(menu->moreGameButton()->isEnabled());

    // Where the items were, a tap now reaches the screen and changes nothing.
    const bool muted = KVUtils::getIsBGMusicMute();
    h().tap(o - Vec2(0, 99));
    h().tap(o + Vec2(99, 0));
    EXPECT_EQ(KVUtils::getIsBGMusicMute(), muted);
    EXPECT_EQ(owner_->homes, 0);
    // Exactly the two taps above. The presses on the open button were taken by the menu and are
    // not in this count.
    EXPECT_EQ(owner_->touches, 2);

    // Open again: the items fan out once more.
    press(menu->openButton());
    EXPECT_EQ(owner_->opened, 2);
    EXPECT_EQ(menu->homeButton()->position(), o + Vec2(99, 0));
}

TEST_F(MainMenuTest, ChangeMenuStatusTogglesOnlyOnAChange) {
    MainMenu* menu = stage();
    ASSERT_NE(menu, nullptr);
    // Asking for the state the menu is already in must leave it alone. A plain toggle would open
    // it here.
    menu->changeMenuStatus(false);
    h().advanceSeconds(0.35);
    EXPECT_FALSE(menu->isOpen());
    EXPECT_FALSE(menu->soundButton()->isVisible());

    menu->changeMenuStatus(true);
    // The second call comes before any time has passed, so the open state must already be set when
    // the first call returns. Otherwise the menu would close again or tell the owner twice.
    menu->changeMenuStatus(true);
    h().advanceSeconds(0.35);
    EXPECT_TRUE(menu->isOpen());
    EXPECT_EQ(owner_->opened, 1);
    EXPECT_EQ(menu->soundButton()->position(), menu->homePosition() - Vec2(0, 99));

    menu->changeMenuStatus(false);
    h().advanceSeconds(0.35);
    EXPECT_FALSE(menu->isOpen());
    EXPECT_FALSE(menu->homeButton()->isVisible());
    EXPECT_EQ(owner_->opened, 1);

    // Closing while the items are still fanning out sends them straight back.
    menu->changeMenuStatus(true);
    // Well short of the 0.3 s or so that the move takes, so the items are caught between corner
    // and slot.
    h().advanceSeconds(0.1);
    menu->changeMenuStatus(false);
    h().advanceSeconds(0.35);
    EXPECT_EQ(menu->soundButton()->position(), menu->homePosition());
    EXPECT_FALSE(menu->soundButton()->isVisible());
    EXPECT_FALSE(menu->soundButton()->isEnabled()) << "the stopped move did not enable it";
}

TEST_F(MainMenuTest, SoundSwitchInvertsBothSwitches) {
    struct Case {
        bool music, effect;
        const char* atCreation;
        const char* afterPress;
    };
    // The picture shows "on" at creation only when neither switch is muted. A press inverts each
    // switch by itself instead of setting both alike: music muted with effects on becomes music on
    // with effects muted, so one is still muted and the picture stays "off".
    const Case cases[] = {
        {true, true, "mmb_music_off.png", "mmb_music_on.png"},
        {true, false, "mmb_music_off.png", "mmb_music_off.png"},
        {false, true, "mmb_music_off.png", "mmb_music_off.png"},
        {false, false, "mmb_music_on.png", "mmb_music_off.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("music ") + (c.music ? "muted" : "on") + ", effects " + (c.effect ? "muted" : "on"));
        gt::resetGameProcess();
        // The lambda runs inside stage(), after the harness is opened and before the menu exists,
        // so the menu is created with this case's switches.
        MainMenu* menu = stage(true, true, 768, 1152, [&] {
            KVUtils::setIsBGMusicMute(c.music);
            KVUtils::setIsEffectMute(c.effect);
        });
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(pictureOf(menu->soundButton()), c.atCreation);
        openMenu();
        press(menu->soundButton());
        EXPECT_EQ(KVUtils::getIsBGMusicMute(), !c.music);
        EXPECT_EQ(KVUtils::getIsEffectMute(), !c.effect);
        // Reads the stored value directly, past KVUtils. The default of -1 matches neither 0 nor
        // 1, so a value that was not written fails the check instead of passing for "not muted".
        EXPECT_EQ(Prefs::shared().getInt("isBGMusicMute", -1), c.music ? 0 : 1);
        EXPECT_EQ(Prefs::shared().getInt("isEffectMute", -1), c.effect ? 0 : 1);
        EXPECT_EQ(pictureOf(menu->soundButton()), c.afterPress);
        EXPECT_TRUE(menu->isOpen()) << "the menu stays open";
        harness_.reset();
    }
}

TEST_F(MainMenuTest, CameraFlashesOnceAndAsksForThePictureAfterTheFade) {
    MainMenu* menu = stage();
    ASSERT_NE(menu, nullptr);
    openMenu();
    // The ids are kept to compare with later ones: a changed id means the effect was played again,
    // an equal one that it was not.
    const int cameraSound = effectIdOf("Common:camera");
    const int buttonSound = effectIdOf("Common:button02");
    h().tap(worldOf(menu->cameraButton()));
    // Taken right after the tap, as the next accepted press overwrites this shared time.
    const double firstPress = EffectMenuItemSprite::lastActivationTime();
    EXPECT_FALSE(menu->isCameraReady());
    EXPECT_NE(effectIdOf("Common:camera"), cameraSound);
    EXPECT_EQ(effectIdOf("Common:button02"), buttonSound) << "the camera item itself is silent";

    h().step();
    Sprite* flash = h().findByTexture("mmb_cameraEffect.png");
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->parent(), menu);
    EXPECT_EQ(flash->zOrder(), 8);
    EXPECT_EQ(flash->position(), centre());
    const Size visible = Director::instance().visibleSize();
    // The larger of the two ratios makes the flash cover the visible area in both directions. At
    // 768 x 1152 both ratios are 12; on a taller screen the height decides.
    EXPECT_FLOAT_EQ(flash->scale(), std::max(visible.width / 64, visible.height / 96));
    // The fade has begun but is only one step old, hence a little under full opacity.
    EXPECT_LT(flash->opacity(), 255);
    EXPECT_GT(flash->opacity(), 200);

    // A second press 0.45 s later passes the buttons' guard but falls in the flash.
    h().advanceSeconds(0.4);
    h().tap(worldOf(menu->cameraButton()));
    // Shows that the camera's own ready flag stopped the second picture and not the buttons'
    // guard. Had the guard dropped the press, the time would not have moved and `apart` would be
    // 0.
    const double apart = EffectMenuItemSprite::lastActivationTime() - firstPress;
    EXPECT_GE(apart, 0.4) << "the second press reached the camera";
    EXPECT_LT(apart, 0.5);
    EXPECT_EQ(flashes(), 1u);
    EXPECT_EQ(owner_->cameras, 0) << "no picture before the flash has faded";

    h().advanceSeconds(0.1);
    EXPECT_EQ(owner_->cameras, 1);
    EXPECT_TRUE(menu->isCameraReady());
    EXPECT_EQ(flashes(), 0u) << "the flash removed itself";
    // Waits well past the length of another flash, so a picture queued by the second press would
    // have shown up by now.
    h().advanceSeconds(1.0);
    EXPECT_EQ(owner_->cameras, 1) << "the second press took no picture";

    // Ready again: the next press takes the next picture.
    press(menu->cameraButton());
    h().advanceSeconds(0.6);
    EXPECT_EQ(owner_->cameras, 2);
}

TEST_F(MainMenuTest, TheOwnerSeesTheFlashFadedWhenItTakesThePicture) {
    MainMenu* menu = stage();
    ASSERT_NE(menu, nullptr);
    openMenu();
    // -1 stands for "no flash found", which keeps a flash that was removed too early apart from
    // one that has faded to 0.
    int flashOpacity = -1;
    owner_->onCamera = [&] {
        if (Sprite* flash = h().findByTexture("mmb_cameraEffect.png")) flashOpacity = flash->opacity();
        // The owner may hide the menu from inside the callback. The flash is a child of the menu
        // and disappears with it.
        menu->setVisible(false);
    };
    // Called directly with no sender, so neither a touch nor the buttons' guard is involved.
    menu->gotoCamera(nullptr);
    h().advanceSeconds(0.55);
    EXPECT_EQ(owner_->cameras, 1);
    EXPECT_EQ(flashOpacity, 0);
}

TEST_F(MainMenuTest, HomeButtonTellsTheOwner) {
    MainMenu* menu = stage();
    ASSERT_NE(menu, nullptr);
    openMenu();
    const int buttonSound = effectIdOf("Common:button02");
    press(menu->homeButton());
    EXPECT_EQ(owner_->homes, 1);
    EXPECT_NE(effectIdOf("Common:button02"), buttonSound);

    // Without a delegate nothing happens and nothing breaks.
    menu->setDelegate(nullptr);
    // Works because the menu is still open after the first home press; on a closed menu this
    // button is hidden and disabled.
    press(menu->homeButton());
    menu->gotoCamera(nullptr);
    h().advanceSeconds(0.6);
    EXPECT_EQ(owner_->homes, 1);
    EXPECT_EQ(owner_->cameras, 0);
    // The flash has to make the camera ready again even when there is nobody to tell, or later
    // presses would be ignored.
    EXPECT_TRUE(menu->isCameraReady());
    // The more-games hook sends nothing to the host.
    host_->clearRecords();
    menu->gotoMoreGame(nullptr);
    EXPECT_TRUE(host_->actions().empty());
}

TEST_F(MainMenuTest, MoveDownMenuMovesEveryButton) {
    MainMenu* menu = stage();
    ASSERT_NE(menu, nullptr);
    const Vec2 o = menu->homePosition();
    menu->moveDownMenu(100);
    // The inner menu node moves, not the MainMenu layer. The items keep their own positions, and
    // homePosition() still gives the unmoved corner.
    EXPECT_EQ(menu->menu()->position(), Vec2(0, -100));
    EXPECT_EQ(worldOf(menu->openButton()), o - Vec2(0, 100));

    // The old place is empty now; the new one opens the menu.
    h().tap(o + Vec2(0, 30));
    EXPECT_FALSE(menu->isOpen());
    h().advanceSeconds(0.45);
    h().tap(o - Vec2(0, 100));
    EXPECT_TRUE(menu->isOpen());
    h().advanceSeconds(0.45);
    // 100 for the move plus 99 for slot 1.
    EXPECT_EQ(worldOf(menu->soundButton()), o - Vec2(0, 199));
    press(menu->soundButton());
    EXPECT_TRUE(KVUtils::getIsBGMusicMute()) << "the moved sound switch answers where it is drawn";

    // The camera flash stays centred on the screen.
    menu->gotoCamera(nullptr);
    Sprite* flash = h().findByTexture("mmb_cameraEffect.png");
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->parent()->toWorld(flash->position()), centre());

    // The distance is measured from the original place and does not add up over calls, so 0 undoes
    // the 100.
    menu->moveDownMenu(0);
    EXPECT_EQ(worldOf(menu->openButton()), o);
}

// The open menu drawn at the design frame and a tall phone, saved for looking at.
TEST_F(MainMenuTest, OpenMenuIsDrawnInTheCorner) {
    for (const home_test::Frame& f : {home_test::kFrames[0], home_test::kFrames[1]}) {
        SCOPED_TRACE(f.name);
        MainMenu* menu = stage(true, true, f.width, f.height);
        ASSERT_NE(menu, nullptr);
        // Lets a frame pass before the picture is taken, so that the closed menu is in it.
        h().step();
        Retained<Image> closed = h().screenshot();
        ASSERT_TRUE(closed);
        openMenu();
        h().step();
        const std::string folder = std::string(TOUR_DIR) + "/corner-menu";
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(h().saveScreenshot(folder + "/open-" + f.name + ".png"));
        Retained<Image> opened = h().screenshot();
        ASSERT_TRUE(opened);
        // The pixel positions below are worked out from f.width and f.height, so the picture must
        // have exactly that size.
        ASSERT_EQ(opened->width(), f.width);
        ASSERT_EQ(opened->height(), f.height);

        // Design units to frame pixels (rows top-down).
        Director& d = Director::instance();
        // One factor serves both axes. A frame 1536 pixels wide over 768 visible units gives 2
        // pixels per unit.
        const float s = float(f.width) / d.visibleSize().width;
        auto pixel = [&](const Image* img, Vec2 p) {
            const Vec2 q = (p - d.visibleOrigin()) * s;
            // World y runs up and image rows run down, so y is taken from the height. At scale 1
            // and height 1152, a point at y 1095 falls in row 57.
            return img->pixel(int(q.x), int(float(f.height) - q.y));
        };
        // The home and sound buttons cover the background where they came to rest.
        for (EffectMenuItemSprite* item : {menu->soundButton(), menu->cameraButton(), menu->homeButton()}) {
            // The position is read with the menu open and the same point is looked up in both
            // pictures, so a difference means the button is drawn there.
            const Vec2 p = worldOf(item);
            EXPECT_NE(pixel(closed.get(), p), pixel(opened.get(), p)) << p.x << "," << p.y;
        }
        // The open button is inside the frame, 15 units from the corner.
        const Vec2 corner = menu->homePosition();
        // The button's left edge is its centre less 42, which should be 15 units in. Asking for 14
        // leaves one unit for rounding.
        EXPECT_GE((corner.x - 42 - d.visibleOrigin().x) * s, 14 * s);
        harness_.reset();
    }
}

}  // namespace
