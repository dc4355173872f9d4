// The information dialog: how it opens and closes, its buttons, the touches
// it swallows, and the Back key while it is open.
#include "home_fixture.h"

#include "app/HomeScene.h"
#include "app/InfoDialog.h"
#include "app/LoadingLayer.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"

using namespace eng;
using home_test::effectIdOf;

namespace {

// Each test starts with openDialog(), which builds a fresh harness and home screen, and most then
// wait 0.3 s so that the 0.2 s opening scale is over before they touch anything.
class InfoDialogTest : public home_test::ScreenTest {
protected:
    // The home screen past its play button's fade-in, with the dialog opened
    // directly (its button is hidden on this screen).
    InfoDialog* openDialog(Language language = Language::English) {
        open(768, 1152, language);
        h().showScene(HomeScene::scene());
        home_ = h().find<HomeScene>();
        // A missing home screen comes back as a null dialog, so callers must assert on the result
        // before using it or home_.
        if (!home_) return nullptr;
        h().advanceSeconds(2.6);
        home_->gotoInfo(nullptr);
        h().step();
        return home_->getInfoDialog();
    }
    // Where a dialog button sits on screen.
    Vec2 buttonOnScreen(InfoDialog* dialog, const std::string& file) {
        // The picture is a child of its menu item, and the item's position is in its parent's
        // space. That parent sits inside the panel, which is scaled by 1.3, so toWorld() is needed
        // to get a point that can be tapped.
        Sprite* picture = h().findByTexture(file, dialog);
        EXPECT_NE(picture, nullptr) << file;
        if (!picture) return {};
        MenuItem* item = dynamic_cast<MenuItem*>(picture->parent());
        return item->parent()->toWorld(item->position());
    }
    // Found anew by each openDialog(); it points into the current harness's scene and must not be
    // used after harness_.reset().
    HomeScene* home_ = nullptr;
};

TEST_F(InfoDialogTest, OpensFromScaleOnePointOneWithItsPictures) {
    for (Language language : {Language::English, Language::Chinese}) {
        const bool cn = language == Language::Chinese;
        SCOPED_TRACE(cn ? "Chinese" : "English");
        // Read before the dialog opens: a new play gives a new id, so a changed id proves that the
        // popup sound was played by this opening.
        const int popupBefore = effectIdOf("Common:popup");
        InfoDialog* dialog = openDialog(language);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->tag(), 88);
        EXPECT_EQ(dialog->zOrder(), 888);
        EXPECT_EQ(dialog->parent(), home_);
        EXPECT_NE(effectIdOf("Common:popup"), popupBefore);
        EXPECT_EQ(dialog->color(), Color3B(0, 0, 0));
        EXPECT_EQ(dialog->opacity(), 180);
        EXPECT_TRUE(dialog->isBackActive());
        EXPECT_EQ(dialog->touchPriority(), -138);
        EXPECT_TRUE(dialog->touchSwallows());

        // 0.2 s from 1.1 to 1.0 (one frame has run).
        EXPECT_GT(dialog->scale(), 1.08f);
        EXPECT_LT(dialog->scale(), 1.1f);
        // At an even pace, 0.08 s of the 0.2 s gives 1.1 - 0.1 * 0.4 = 1.06, and the frame already
        // run takes it slightly lower, hence the 1.07 bound.
        h().advanceSeconds(0.08);
        EXPECT_GT(dialog->scale(), 1.0f);
        EXPECT_LT(dialog->scale(), 1.07f);
        h().advanceSeconds(0.15);
        EXPECT_FLOAT_EQ(dialog->scale(), 1.0f);

        Sprite* bg = h().findByTexture(cn ? "infod_bg_cn.png" : "infod_bg.png", dialog);
        ASSERT_NE(bg, nullptr);
        EXPECT_EQ(bg->parent(), dialog);
        EXPECT_EQ(bg->position(), centre() + Vec2(0, 20));
        EXPECT_FLOAT_EQ(bg->scale(), 1.3f);
        Menu* menu = dialog->menu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->parent(), bg);
        EXPECT_EQ(menu->priority(), -138);
        EXPECT_EQ(menu->zOrder(), 1);

        struct Button {
            const char* file;
            Vec2 position;
            bool scaleEffect, sound;
        };
        // Positions are in the menu's own space. The close button has its click sound off; a tap
        // on it plays Common:close instead, while the other three play Common:button02.
        const Button buttons[] = {
            {"infod_close.png", Vec2(361, 248), true, false},
            {cn ? "infod_likeUs_cn.png" : "infod_likeUs.png", Vec2(184, 175), false, true},
            {cn ? "infod_contactUs_cn.png" : "infod_contactUs.png", Vec2(184, 116), false, true},
            {cn ? "infod_rateUs_cn.png" : "infod_rateUs.png", Vec2(184, 57), false, true},
        };
        ASSERT_EQ(menu->childCount(), 4u);
        for (const Button& b : buttons) {
            Sprite* picture = h().findByTexture(b.file, menu);
            ASSERT_NE(picture, nullptr) << b.file;
            auto* item = dynamic_cast<EffectMenuItemSprite*>(picture->parent());
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->position(), b.position) << b.file;
            EXPECT_EQ(item->scaleEffect(), b.scaleEffect) << b.file;
            EXPECT_EQ(item->soundOn(), b.sound) << b.file;
            EXPECT_DOUBLE_EQ(item->minInterval(), 0.4);
        }
        // Torn down here so that the next pass reads popupBefore after the process state is reset.
        // Left to open(), the reset would fall between the two readings of the id.
        harness_.reset();
    }
}

// The play button is already enabled by now, so only the dialog can keep the tap from starting the
// curtain.
TEST_F(InfoDialogTest, SwallowsEveryTouchBelowIt) {
    InfoDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    h().advanceSeconds(0.3);
    // The play button lies under the dark veil, outside the panel.
    h().tap(home_->playButton()->position());
    h().advanceSeconds(0.5);
    EXPECT_EQ(h().find<LoadingLayer>(), nullptr);
    EXPECT_FALSE(home_->isLeaving());
    EXPECT_EQ(home_->getInfoDialog(), dialog) << "a tap on the veil does not close it";
}

// The menu and the swallowing veil share touch priority -138, so the number alone does not put the
// buttons first.
TEST_F(InfoDialogTest, ButtonsAnswerBeforeTheVeil) {
    InfoDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    h().advanceSeconds(0.3);
    for (const char* file : {"infod_likeUs.png", "infod_contactUs.png", "infod_rateUs.png"}) {
        const int before = effectIdOf("Common:button02");
        h().tap(buttonOnScreen(dialog, file));
        // Longer than the 0.4 s guard between activations, which would otherwise drop the tap on
        // the next button.
        h().advanceSeconds(0.5);
        EXPECT_NE(effectIdOf("Common:button02"), before) << file << " was activated";
        EXPECT_EQ(home_->getInfoDialog(), dialog) << file << " leaves the dialog open";
    }
    // The records are not cleared first, so this also covers opening the dialog.
    EXPECT_TRUE(host_->records().empty()) << "the hooks send nothing to the host";
}

TEST_F(InfoDialogTest, CloseButtonScalesOutAndRemovesIt) {
    InfoDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    h().advanceSeconds(0.3);
    const int closeBefore = effectIdOf("Common:close");
    h().tap(buttonOnScreen(dialog, "infod_close.png"));
    h().step(2);
    EXPECT_NE(effectIdOf("Common:close"), closeBefore);
    // Fatal on failure, because the lines below read the dialog, which must still be attached
    // while it scales out.
    ASSERT_EQ(home_->getInfoDialog(), dialog);
    EXPECT_FALSE(dialog->isBackActive());
    EXPECT_GT(dialog->scale(), 1.0f);
    h().advanceSeconds(0.1);
    EXPECT_EQ(home_->getInfoDialog(), dialog) << "still scaling";
    EXPECT_GT(dialog->scale(), 1.03f);
    h().advanceSeconds(0.15);
    EXPECT_EQ(home_->getInfoDialog(), nullptr);

    // The home screen takes touches again (after the buttons' shared 0.4 s guard).
    h().advanceSeconds(0.3);
    h().tap(home_->playButton()->position());
    h().step(2);
    EXPECT_NE(h().find<LoadingLayer>(), nullptr);
}

TEST_F(InfoDialogTest, BackClosesTheDialogAndDoesNotAskToLeave) {
    InfoDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    h().advanceSeconds(0.3);
    h().pressBack();
    h().step();
    // Request 16 is what Back on the bare home screen sends to the host.
    EXPECT_EQ(host_->count(16), 0u);
    EXPECT_FALSE(dialog->isBackActive());
    h().advanceSeconds(0.3);
    EXPECT_EQ(home_->getInfoDialog(), nullptr);

    // With the dialog gone, Back asks the host again.
    h().pressBack();
    h().step();
    EXPECT_EQ(host_->count(16), 1u);
}

TEST_F(InfoDialogTest, ASecondOpenKeepsOneDialog) {
    InfoDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    home_->gotoInfo(nullptr);
    h().step();
    EXPECT_EQ(home_->getInfoDialog(), dialog);
    // Counted over the whole scene, since getInfoDialog() returns a single pointer and could not
    // reveal a second dialog stacked on the first.
    EXPECT_EQ(h().findAll([](Node* n) { return dynamic_cast<InfoDialog*>(n) != nullptr; }).size(), 1u);
}

}  // namespace
