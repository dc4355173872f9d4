// The share menu: the framed picture and its buttons at every frame and in
// both languages, the banner and the touches while it is open, the share
// button reaching the host, and closing by the close button or Back.
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "PanelFixture.h"

#include "panels/MainMenu.h"
#include "panels/MainMenuDelegate.h"
#include "panels/ShareMenu.h"
#include "panels/ShareMenuDelegate.h"
#include "render/Image.h"
#include "render/TextureCache.h"
#include "scene/Menu.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"

using namespace eng;
using home_test::effectIdOf;
using host::RecordingHost;

namespace {

// A screen with a corner menu that opens the share menu with a picture of
// itself, as the game's screens do; it counts touches and closings.
class ShareOwner : public Layer, public MainMenuDelegate, public ShareMenuDelegate {
public:
    static ShareOwner* create() { return createObject<ShareOwner>(); }
    bool init() override {
        if (!Layer::init()) return false;
        // The share menu listens at -138 and swallows what it gets, so this layer's counter must
        // not move while that menu is open.
        setTouchOptions(15, true);
        setTouchActive(true);
        return true;
    }
    bool onTouchDown(Touch*) override {
        ++touches;
        return true;
    }
    // Hides the corner menu, draws the screen into a picture of the visible
    // size and opens the share menu with it.
    void callBackForCamera() override {
        // Hidden before the drawing below, or the corner menu would be part of the shared picture.
        // callBackForClose() shows it again.
        if (cornerMenu) cornerMenu->setVisible(false);
        Director& d = Director::instance();
        const Size visible = d.visibleSize();
        // A texture has whole pixels, so fractions of the visible size are cut off. Without a
        // texture no menu is opened.
        RenderTexture* rt = RenderTexture::create(int(visible.width), int(visible.height));
        if (!rt) return;
        rt->beginCleared(0, 0, 0, 1);
        const Vec2 p = position();
        // Shifts the layer so that the lower left corner of the visible area falls on the
        // texture's origin: with a visible origin of (48, 0), a point at x 48 is drawn at 0. The
        // old position is put back right after the drawing.
        setPosition(p - d.visibleOrigin());
        visit(Affine::identity());
        setPosition(p);
        rt->end();
        Sprite* shot = Sprite::createWithTexture(rt->texture());
        // The rendered texture holds its rows in the opposite vertical order to a loaded picture,
        // so without the flip the screen would appear upside down.
        shot->setFlipV(true);
        // Null when the picture is refused, so the delegate and the banner choice can be set only
        // after the check.
        shareMenu = ShareMenu::create(shot);
        if (!shareMenu) return;
        shareMenu->setDelegate(this);
        shareMenu->setShowBannerOnClose(true);
        // Above the corner menu, which the camera test adds at 666.
        addChild(shareMenu, 888);
    }
    // Called by the share menu when closing begins, before it has scaled out. The count lets the
    // tests prove that this happens once per opening.
    void callBackForClose() override {
        ++closes;
        if (cornerMenu) cornerMenu->setVisible(true);
    }
    // Neither pointer is owned. cornerMenu stays null in the tests that open the share menu
    // directly, which is why both callbacks check it.
    MainMenu* cornerMenu = nullptr;
    ShareMenu* shareMenu = nullptr;
    int touches = 0, closes = 0;
};

// Each test stages a ShareOwner in a running scene, opens the menu on it, and reads the effects
// from the menu itself, from the recorded host calls and from the sound ids.
class ShareMenuTest : public gt::PanelTest {
protected:
    // A running scene with the owner over the home background.
    ShareOwner* stage(int width = 768, int height = 1152, Language language = Language::English) {
        open(width, height, language);
        Scene* scene = Scene::create();
        owner_ = ShareOwner::create();
        // The background is only decoration here; if it cannot be loaded, the owner is staged
        // without it.
        if (Sprite* bg = Sprite::create("hs_bg.jpg")) {
            bg->setPosition(centre());
            owner_->addChild(bg, 0);
        }
        scene->addChild(owner_);
        h().showScene(scene);
        return owner_;
    }
    // A plain picture of the given size (a stand-in for a screen capture).
    static Sprite* solidSprite(int w, int h, Color4B colour = Color4B(200, 100, 50, 255)) {
        Retained<Image> img = Image::create(w, h);
        img->fill(colour);
        // Gives each picture its own cache name, so two pictures of different sizes or colours
        // never meet under one key.
        static int serial = 0;
        Texture* tex = TextureCache::instance().add(img.get(), "share-subject-" + std::to_string(++serial));
        return Sprite::createWithTexture(tex);
    }
    // The share menu opened on the owner with a picture of the visible size, settled.
    ShareMenu* openMenu(bool bannerOnClose) {
        // Cut to whole numbers as in the owner's own capture, so both ways of opening give a
        // picture of the same size.
        const Size visible = Director::instance().visibleSize();
        ShareMenu* menu = ShareMenu::create(solidSprite(int(visible.width), int(visible.height)));
        if (!menu) return nullptr;
        menu->setDelegate(owner_);
        menu->setShowBannerOnClose(bannerOnClose);
        owner_->addChild(menu, 888);
        // Outlasts the opening's 0.2 s of scaling; afterwards the menu stands at scale 1 and its
        // button positions can be tapped as they are.
        h().advanceSeconds(0.25);
        return menu;
    }
    // Only the file name without its folders, so that checks do not depend on where the pack lies.
    // Null or a node that is no sprite gives an empty string.
    static std::string pictureOf(Node* image) {
        auto* sprite = dynamic_cast<Sprite*>(image);
        return sprite ? std::filesystem::path(sprite->textureFile()).filename().string() : std::string();
    }
    // Null once the menu has left the scene, which is how the tests see that closing is complete.
    ShareMenu* onStage() { return h().find<ShareMenu>(); }
    ShareOwner* owner_ = nullptr;
};

// Recomputes the layout from the visible size for each frame and language. The language changes
// only the file names, through the "_cn" ending, while all places and sizes stay the same.
TEST_F(ShareMenuTest, FramesThePictureAtEveryFrameAndLanguage) {
    for (Language language : {Language::English, Language::Chinese}) {
        const bool cn = language == Language::Chinese;
        const std::string suffix = cn ? "_cn.png" : ".png";
        for (const home_test::Frame& f : home_test::kFrames) {
            SCOPED_TRACE(std::string(f.name) + (cn ? " Chinese" : " English"));
            stage(f.width, f.height, language);
            Director& d = Director::instance();
            const Size visible = d.visibleSize();
            const Vec2 mid = centre();
            // The picture's true size after cutting to whole pixels; the expected values have to
            // start from this and not from the visible size.
            const float pw = float(int(visible.width)), ph = float(int(visible.height));

            ShareMenu* menu = ShareMenu::create(solidSprite(int(pw), int(ph)));
            ASSERT_NE(menu, nullptr);
            owner_->addChild(menu, 888);
            h().step();
            EXPECT_EQ(menu->color(), Color3B(0, 0, 0));
            EXPECT_EQ(menu->opacity(), 180);
            EXPECT_TRUE(menu->isBackActive());
            EXPECT_EQ(menu->touchPriority(), -138);
            EXPECT_TRUE(menu->touchSwallows());
            // From 1.1 to 1.0 in 0.2 s.
            EXPECT_GT(menu->scale(), 1.05f);
            EXPECT_LT(menu->scale(), 1.1f);
            h().advanceSeconds(0.21);
            EXPECT_FLOAT_EQ(menu->scale(), 1.0f);

            // The picture: scaled by the visible height, 22.5 above the centre.
            Sprite* picture = menu->sharedImage();
            ASSERT_NE(picture, nullptr);
            // At a visible height of 1152 this is 947 / 1152, about 0.822, so a picture 768 wide
            // is shown about 631 wide.
            const float scale = (visible.height - 205) / ph;
            EXPECT_EQ(picture->parent(), menu);
            EXPECT_EQ(picture->zOrder(), 1);
            EXPECT_FLOAT_EQ(picture->scale(), scale);
            // The picture is 85 lower in height than the frame, which would leave 42.5 above and
            // below. Lifting it by 22.5 makes that 20 above and 65 below, where the buttons go.
            EXPECT_EQ(picture->position(), mid + Vec2(0, 22.5f));

            // The frame, stretched around it.
            Sprite* frame = menu->frame();
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(pictureOf(frame), "sharem_bg.png");
            EXPECT_EQ(frame->zOrder(), 0);
            EXPECT_EQ(frame->position(), mid);
            const Rect box = frame->bounds();
            // The frame leaves 25 on each side of the picture: about 631 + 50 gives the 681
            // checked for the 768 by 1152 frame.
            EXPECT_NEAR(box.size.width, pw * scale + 50, 0.01);
            EXPECT_NEAR(box.size.height, visible.height - 120, 0.01);
            if (f.width == 768 && f.height == 1152) {
                EXPECT_NEAR(box.size.width, 681, 0.5);
                EXPECT_NEAR(box.size.height, 1032, 0.01);
            }

            // The brand mark keeps its own size in the picture's bottom right corner.
            Sprite* logo = menu->brandMark();
            ASSERT_NE(logo, nullptr);
            EXPECT_EQ(pictureOf(logo), "sharem_logo_vip" + suffix);
            EXPECT_EQ(logo->parent(), picture);
            // The mark is a child of the scaled picture, so the inverse scale cancels the
            // picture's and leaves it at its own 200 by 70.
            EXPECT_FLOAT_EQ(logo->scale(), 1 / scale);
            // Its right and bottom edges meet the picture's: nothing hangs outside.
            EXPECT_NEAR(logo->position().x, pw - 100 / scale, 0.01);
            EXPECT_NEAR(logo->position().y, 35 / scale, 0.01);
            EXPECT_NEAR(logo->scale() * picture->scale() * logo->contentSize().width, 200, 0.01);
            EXPECT_NEAR(logo->scale() * picture->scale() * logo->contentSize().height, 70, 0.01);

            Menu* buttons = menu->menu();
            ASSERT_NE(buttons, nullptr);
            EXPECT_EQ(buttons->parent(), menu);
            // The same priority as the menu's own layer, which swallows the touches that the
            // buttons do not take.
            EXPECT_EQ(buttons->priority(), -138);
            EXPECT_EQ(buttons->zOrder(), 2);
            EXPECT_EQ(buttons->position(), Vec2(0, 0));

            auto* close = dynamic_cast<EffectMenuItemSprite*>(menu->closeButton());
            ASSERT_NE(close, nullptr);
            EXPECT_EQ(pictureOf(close->normalImage()), "sharem_close.png");
            EXPECT_EQ(close->position(), Vec2(box.maxX() - 15, box.maxY() - 15));
            EXPECT_TRUE(close->scaleEffect());
            // The item's own sound is off because close() plays the closing sound, and it has to
            // do so for the Back key as well.
            EXPECT_FALSE(close->soundOn());
            EXPECT_DOUBLE_EQ(close->minInterval(), 0.4);

            struct Button {
                MenuItem* item;
                const char* name;
                float x;
                bool shown;
            };
            // A bottom margin of 10 plus half of the button height of 45.
            const float shareY = box.minY() + 10 + 22.5f;
            const Button rows[] = {
                {menu->shareButton(), "sharem_share", box.midX(), true},
                {menu->mailButton(), "sharem_email", box.midX() - 8, false},
                {menu->photosButton(), "sharem_photos", box.midX() + (box.maxX() - box.midX()) / 2, false},
            };
            // Only the share button is visible. The hidden two are still built and placed, mail 8
            // left of the middle and photos halfway between the middle and the right edge.
            for (const Button& b : rows) {
                SCOPED_TRACE(b.name);
                auto* item = dynamic_cast<SpriteItem*>(b.item);
                ASSERT_NE(item, nullptr);
                EXPECT_EQ(dynamic_cast<EffectMenuItemSprite*>(b.item), nullptr) << "a plain sprite item";
                EXPECT_EQ(item->parent(), buttons);
                EXPECT_EQ(pictureOf(item->normalImage()), b.name + suffix);
                EXPECT_EQ(pictureOf(item->pressedImage()), b.name + std::string("_sel") + suffix);
                // The pictures are scaled to a height of 45 whatever their own size, so the
                // content size alone would not tell.
                EXPECT_NEAR(item->contentSize().height * item->scaleY(), 45, 0.001);
                EXPECT_NEAR(item->x(), b.x, 0.001);
                EXPECT_NEAR(item->y(), shareY, 0.001);
                EXPECT_EQ(item->isVisible(), b.shown);
            }
            // The share button sits in the frame's lower border, below the picture.
            const Rect pictureBox = picture->bounds();
            // Measured from the frame's lower edge, the button spans 10 to 55 and the picture
            // begins at 65, so they must not touch.
            EXPECT_LT(menu->shareButton()->bounds().maxY(), pictureBox.minY());
            EXPECT_GT(menu->shareButton()->bounds().minY(), box.minY());
            // The next pass opens a harness with another size or language.
            harness_.reset();
        }
    }
}

TEST_F(ShareMenuTest, OpeningHidesTheBannerAndSwallowsTouches) {
    stage();
    // Shown first, so that there is a banner for the menu to hide. The host records showing as 12
    // and hiding as 13.
    JNICommon::showBanner();
    ASSERT_EQ(host_->count(12), 1u);
    ShareMenu* menu = openMenu(false);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(host_->count(13), 1u) << "the banner is hidden while the menu is open";
    EXPECT_FALSE(JNICommon::isBannerShown());

    // Taps on the veil, on the picture and where the hidden album button sits
    // reach neither the screen below nor a button.
    const int buttonSound = effectIdOf("Common:button02");
    // Button positions serve directly as screen points because the button menu sits at (0, 0) and
    // the share menu has settled at scale 1.
    for (Vec2 p : {Director::instance().visibleOrigin() + Vec2(5, 5), centre(), menu->photosButton()->position()}) {
        h().tap(p);
        // Longer than the close button's minimum interval of 0.4 s, so that one tap cannot shield
        // the next from being noticed.
        h().advanceSeconds(0.45);
    }
    EXPECT_EQ(owner_->touches, 0);
    EXPECT_EQ(effectIdOf("Common:button02"), buttonSound);
    EXPECT_EQ(onStage(), menu);
    EXPECT_EQ(owner_->closes, 0);
}

TEST_F(ShareMenuTest, ShareButtonHandsThePictureToTheHost) {
    stage();
    ShareMenu* menu = openMenu(false);
    ASSERT_NE(menu, nullptr);
    const std::string shot = h().writableFolder() + "share.png";
    host_->setShotTempPath(shot);
    // Opening the menu has already left a record for the hidden banner; from here on only the
    // sharing is recorded.
    host_->clearRecords();
    const int buttonSound = effectIdOf("Common:button02");
    h().tap(menu->shareButton()->position());
    EXPECT_NE(effectIdOf("Common:button02"), buttonSound);
    RecordingHost::Record sent;
    ASSERT_TRUE(host_->last(8, &sent));
    // The file's path stands between two bars, with nothing in the fields before and after it.
    EXPECT_EQ(sent.argument, "|" + shot + "|");
    EXPECT_EQ(onStage(), menu) << "sharing leaves the menu open";

    // The saved picture is the shown one at its shown size, with the brand mark.
    Retained<Image> saved(Image::createFromFile(shot));
    ASSERT_TRUE(saved);
    const Rect box = menu->sharedImage()->bounds();
    // Compared with the size on the screen and not with the full capture. One pixel is allowed for
    // rounding to whole pixels.
    EXPECT_NEAR(saved->width(), box.size.width, 1.0);
    EXPECT_NEAR(saved->height(), box.size.height, 1.0);
    const Color4B middle = saved->pixel(saved->width() / 2, saved->height() / 2);
    EXPECT_EQ(middle, Color4B(200, 100, 50, 255));
    // 60 from the right and 30 from the bottom lies within the mark's 200 by 70. Rows count from
    // the top here, so a large row number is near the bottom.
    const Color4B corner = saved->pixel(saved->width() - 60, saved->height() - 30);
    EXPECT_NE(corner, middle) << "the brand mark is in the bottom right corner";

    // Mail and album are hooks: a click sound, nothing for the host.
    host_->clearRecords();
    // Called directly, since these two buttons are hidden and a tap cannot reach them. A null
    // sender has to be accepted.
    for (auto handler : {&ShareMenu::mail, &ShareMenu::photos}) {
        const int before = effectIdOf("Common:button02");
        (menu->*handler)(nullptr);
        EXPECT_NE(effectIdOf("Common:button02"), before);
    }
    EXPECT_TRUE(host_->actions().empty());
}

// Both ways out must have the same effects in each combination with the banner choice, so each
// pair gets a harness of its own.
TEST_F(ShareMenuTest, CloseButtonAndBackCloseTheSameWay) {
    struct Case {
        bool byBack, bannerOnClose;
    };
    for (const Case& c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(std::string(c.byBack ? "Back" : "close button") + (c.bannerOnClose ? ", banner" : ""));
        stage();
        ShareMenu* menu = openMenu(c.bannerOnClose);
        ASSERT_NE(menu, nullptr);
        host_->clearRecords();
        const int closeSound = effectIdOf("Common:close");
        if (c.byBack) {
            h().pressBack();
            h().step();
        } else {
            h().tap(menu->closeButton()->position());
        }
        // The owner hears of the closing at once, while the menu is still visible and has yet to
        // scale out.
        EXPECT_EQ(owner_->closes, 1);
        EXPECT_EQ(menu->getDelegate(), nullptr) << "the delegate is forgotten";
        EXPECT_FALSE(menu->isBackActive());
        EXPECT_NE(effectIdOf("Common:close"), closeSound);
        RecordingHost::Record interstitial;
        ASSERT_TRUE(host_->last(31, &interstitial));
        EXPECT_EQ(interstitial.argument, "0");
        EXPECT_EQ(host_->count(31), 1u);
        // The records were cleared after opening, so a 12 here can come only from closing. Without
        // the choice the banner stays hidden.
        EXPECT_EQ(host_->count(12), c.bannerOnClose ? 1u : 0u);
        EXPECT_EQ(JNICommon::isBannerShown(), c.bannerOnClose);

        // Scaling out, then gone.
        h().step();
        EXPECT_GT(menu->scale(), 1.0f);
        // Still in the scene while it scales above 1.0; it is removed when the scaling ends,
        // within the next 0.22 s.
        EXPECT_EQ(onStage(), menu);
        h().advanceSeconds(0.22);
        EXPECT_EQ(onStage(), nullptr);

        // A second Back finds no share menu; the owner heard of the closing once.
        h().pressBack();
        h().step();
        EXPECT_EQ(owner_->closes, 1);
        EXPECT_EQ(host_->count(31), 1u);
        harness_.reset();
    }
}

// During the scale-out the menu still exists and could be closed again. The later calls, by method
// and by Back key, must not tell the owner, ask for an interstitial or show the banner a second
// time.
TEST_F(ShareMenuTest, CloseTwiceWhileScalingOutClosesOnce) {
    stage();
    ShareMenu* menu = openMenu(true);
    ASSERT_NE(menu, nullptr);
    host_->clearRecords();
    menu->close(nullptr);
    // Closing forgets the delegate, so a second call would be silent for that reason alone.
    // Setting it again proves that the menu itself remembers that it is closing.
    menu->setDelegate(owner_);
    menu->close(nullptr);
    menu->onBackKey();
    EXPECT_EQ(owner_->closes, 1);
    EXPECT_EQ(host_->count(31), 1u);
    EXPECT_EQ(host_->count(12), 1u);
    h().advanceSeconds(0.25);
    EXPECT_EQ(onStage(), nullptr);
}

// Null, a sprite without a picture and a sprite that already has a parent are each refused with a
// message of their own.
TEST_F(ShareMenuTest, UnusablePicturesOpenNothing) {
    stage();
    log::Capture* log = h().log();
    EXPECT_EQ(ShareMenu::create(nullptr), nullptr);
    EXPECT_TRUE(log->contains("no picture to share"));
    EXPECT_EQ(ShareMenu::create(Sprite::create()), nullptr);
    EXPECT_TRUE(log->contains("the picture to share is empty"));
    Sprite* shown = solidSprite(10, 10);
    // Gives the otherwise usable picture a parent, which a node can have only one of, so the menu
    // could not take it in.
    owner_->addChild(shown);
    EXPECT_EQ(ShareMenu::create(shown), nullptr);
    EXPECT_TRUE(log->contains("already on a screen"));
    // A refused picture must not have hidden the banner, since no menu would ever close and bring
    // it back.
    EXPECT_EQ(host_->count(13), 0u);
}

// The whole path: the corner menu's camera, the flash, the owner's capture
// into the share menu; drawn at the design frame and a tall phone and saved
// for looking at.
TEST_F(ShareMenuTest, CameraOpensTheShareMenuWithTheCapturedScreen) {
    for (const home_test::Frame& f : {home_test::kFrames[0], home_test::kFrames[1]}) {
        SCOPED_TRACE(f.name);
        stage(f.width, f.height);
        MainMenu* corner = MainMenu::createWithShowCamera(true, true);
        ASSERT_NE(corner, nullptr);
        corner->setDelegate(owner_);
        owner_->cornerMenu = corner;
        owner_->addChild(corner, 666);
        h().step();
        // Taken before the camera is used, as the reference for what the shared picture should
        // show.
        Retained<Image> before = h().screenshot();
        ASSERT_TRUE(before);

        // The camera button is reached through the opened corner menu, which gets 0.45 s to finish
        // opening before the tap.
        corner->changeMenuStatus(true);
        h().advanceSeconds(0.45);
        // The button's position is relative to its parent, so it is converted to a screen point
        // first.
        h().tap(corner->cameraButton()->parent()->toWorld(corner->cameraButton()->position()));
        // Leaves time for the flash, the capture and the 0.2 s of opening; the comparison below
        // needs the menu at scale 1.
        h().advanceSeconds(0.6);
        ShareMenu* menu = owner_->shareMenu;
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(onStage(), menu);
        EXPECT_EQ(menu->zOrder(), 888);
        EXPECT_FALSE(corner->isVisible());
        h().step();

        const std::string folder = std::string(TOUR_DIR) + "/corner-menu";
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(h().saveScreenshot(folder + "/share-" + f.name + ".png"));
        Retained<Image> shown = h().screenshot();
        ASSERT_TRUE(shown);

        // The picture shows the screen upright: a point of the screen appears
        // where the share menu's scale and lift put it.
        Director& d = Director::instance();
        const Size visible = d.visibleSize();
        const float s = float(f.width) / visible.width;
        const float scale = menu->sharedImage()->scale();
        // Turns a point of the design space into a pixel: move by the visible origin, scale by
        // window pixels per unit, and flip y because image rows count from the top.
        auto pixel = [&](const Image* img, Vec2 p) {
            const Vec2 q = (p - d.visibleOrigin()) * s;
            return img->pixel(int(q.x), int(float(f.height) - q.y));
        };
        // Sums the differences of red, green and blue and leaves out alpha. Some difference is
        // expected, since the picture is redrawn at a smaller scale.
        auto near = [](Color4B a, Color4B b) {
            return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 60;
        };
        const Vec2 mid = centre();
        int matched = 0, probes = 0;
        // Twelve points, four heights by three columns, of which ten must match. Heights above and
        // below the middle are both probed, because a picture standing on its head would put the
        // wrong part of the screen there.
        for (float fy : {-0.4f, -0.2f, 0.2f, 0.4f}) {
            for (float fx : {-0.3f, 0.0f, 0.3f}) {
                const Vec2 p = mid + Vec2(visible.width * fx, visible.height * fy);
                // Where the menu shows point p: scaled about the centre, then lifted by 22.5. At
                // 768 by 1152 a point (230.4, 460.8) from the centre appears about (189.4, 401.3)
                // from it.
                const Vec2 q = mid + Vec2(0, 22.5f) + (p - mid) * scale;
                ++probes;
                if (near(pixel(before.get(), p), pixel(shown.get(), q))) ++matched;
            }
        }
        EXPECT_GE(matched, probes - 2) << "the captured picture is drawn upright in the frame";

        // Back closes it; the owner shows its corner menu again.
        h().pressBack();
        // Outlasts the closing animation, so the menu is gone and the corner menu, hidden for the
        // capture, must be visible and ready for another picture.
        h().advanceSeconds(0.25);
        EXPECT_EQ(onStage(), nullptr);
        EXPECT_EQ(owner_->closes, 1);
        EXPECT_TRUE(corner->isVisible());
        EXPECT_TRUE(corner->isCameraReady());
        harness_.reset();
    }
}

}  // namespace
