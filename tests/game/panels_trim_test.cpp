// The sticker panel: stickers and their saved attributes, picking and dragging
// stickers, the banner of buttons and its rotate, zoom, mirror, lock and trash
// buttons, on the headless harness with the real asset pack.
#include "PanelFixture.h"

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "app/MultiResolutionSupport.h"
#include "core/Director.h"
#include "panels/TrimBannerMenuItem.h"
#include "panels/TrimPanel.h"
#include "panels/TrimSprite.h"
#include "platform/TextFormat.h"
#include "render/Image.h"
#include "render/TextureCache.h"
#include "scene/ColorLayer.h"
#include "scene/Menu.h"
#include "scene/Scene.h"

namespace {

using home_test::packDir;

// A small owner of stickers: flowers on a light background, an allowed area,
// and a record of what the panel asked and told.
class StickerOwner : public eng::Layer, public TrimPanelDelegate {
public:
    static StickerOwner* create() { return eng::createObject<StickerOwner>(); }
    // The delegate methods and addSticker use stickers_ without a null check, so the list has to
    // exist before the owner is handed to a panel.
    bool init() override {
        if (!eng::Layer::init()) return false;
        stickers_ = eng::Array::create(4);
        return true;
    }

    // Stickers go in at z 5, under the panel's z 20, and join the list in call order. That order
    // matters twice: the lookup searches it from the back, and after a deletion the panel selects
    // the last one left.
    TrimSprite* addSticker(int index, eng::Vec2 at) {
        TrimSprite* s = TrimSprite::create("hr_flower_%d.png", index);
        EXPECT_NE(s, nullptr) << "flower " << index;
        if (!s) return nullptr;
        s->setPosition(at);
        addChild(s, 5);
        stickers_->add(s);
        return s;
    }

    // --- TrimPanelDelegate ---
    bool isNeglect() override { return neglect; }
    void dispalyChange(bool shown) override { displayChanges.push_back(shown); }
    // Walks the list from the back, so where two stickers overlap the one added later wins. The
    // decrement sits in the condition because the index is unsigned: with three stickers it visits
    // 2, 1, 0 and stops without wrapping.
    TrimSprite* getTrimSpriteByTouchPos(eng::Vec2 point) override {
        // Counts the calls, not the hits, so a test can tell that the panel never asked.
        ++lookups;
        for (size_t i = stickers_->count(); i-- > 0;) {
            auto* s = stickers_->atAs<TrimSprite>(i);
            // bounds() is in the owner's space, so the touch point is converted with toLocal
            // before the two are compared.
            if (s && s->bounds().contains(toLocal(point))) return s;
        }
        return nullptr;
    }
    // Judges the sticker by its position point alone, so a flower may hang over the edge and still
    // count as inside.
    bool isInTargetWhenMove(TrimSprite* sprite) override { return area.contains(sprite->position()); }
    eng::Sprite* getIcon(TrimSprite* sprite) override {
        return eng::Sprite::create(textFormat("icn_hr_flower_%d.png", sprite->getIndex()));
    }
    // The index is read first, while the sprite is surely alive: leaving its parent and the list
    // may drop the last references to it. The result is the owner's live list without the sprite,
    // and the panel takes its next selection from the end of it.
    eng::Array* deleteCurrentAndTrimSpriteArray(TrimSprite* sprite) override {
        deleted.push_back(sprite->getIndex());
        sprite->removeFromParent();
        stickers_->remove(sprite);
        return stickers_.get();
    }
    void trimSpriteModify() override { ++modifies; }

    eng::Array* stickers() const { return stickers_.get(); }

    bool neglect = false;
    // Origin and size, so x runs from 100 to 550 and y from 300 to 900. All three starting flowers
    // lie inside, and the drag tests cross the left, right and top edges.
    eng::Rect area{100, 300, 450, 600};  // where stickers may stay
    std::vector<bool> displayChanges;
    std::vector<int> deleted;
    int modifies = 0;
    int lookups = 0;

private:
    eng::Retained<eng::Array> stickers_;
};

// Claims every touch below the panel, as the activity screens do.
class TouchCatcher : public eng::Layer {
public:
    static TouchCatcher* create() { return eng::createObject<TouchCatcher>(); }
    bool init() override {
        if (!eng::Layer::init()) return false;
        // Priority 15 comes after the panel's 5, so a touch arrives here when the panel has
        // declined it. The touches counter therefore shows what the panel let through.
        setTouchOptions(15, true);
        setTouchActive(true);
        return true;
    }
    // Counts the start of a touch only; moves and releases do not change the number.
    bool onTouchDown(eng::Touch*) override {
        ++touches;
        return true;
    }
    int touches = 0;
};

class TrimStickerTest : public gt::PanelTest {
protected:
    // The pack is checked before the harness opens, so a missing pack is reported by its path and
    // not as some later failure to load a picture.
    void SetUp() override {
        PanelTest::SetUp();
        ASSERT_TRUE(gt::exists(packDir() + "/image/ds_tb_gb.png")) << "asset pack missing at " << packDir();
        ASSERT_TRUE(open().ok()) << "no headless GL context";
    }
};

// A scene with an owner of three flowers, the panel over it at z 20 and a
// catcher for the touches the panel leaves alone.
class TrimPanelTest : public TrimStickerTest {
protected:
    void SetUp() override {
        TrimStickerTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only. Without this check
        // the scene would be built with no GL context behind it.
        if (HasFatalFailure()) return;
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(eng::ColorLayer::create(eng::Color4B(200, 230, 250, 255)), -1);
        catcher_ = TouchCatcher::create();
        scene->addChild(catcher_, 0);
        owner_ = StickerOwner::create();
        scene->addChild(owner_, 1);
        // The order a, b, c is the list order that later expectations rest on: dropping b selects
        // c, while dropping c selects b.
        a_ = owner_->addSticker(0, {200, 500});
        b_ = owner_->addSticker(3, {400, 500});
        c_ = owner_->addSticker(7, {300, 750});
        // A fatal failure here makes googletest skip the test body, so the tests can use the three
        // pointers unchecked.
        ASSERT_TRUE(a_ && b_ && c_);
        panel_ = TrimPanel::create();
        ASSERT_NE(panel_, nullptr);
        // Makes the owner the panel's delegate. Without one the panel claims no touches, as
        // PanelWithoutOwnerClaimsNothing checks.
        panel_->relatedObj(owner_);
        owner_->addChild(panel_, 20);
        h().showScene(scene);
    }

    // Touches a sticker and lets the banner settle.
    void select(TrimSprite* s) {
        // The tap includes a release inside the area, which reports one modification. Tests that
        // count reports therefore read owner_->modifies after select, or add one for it.
        h().tap(worldOf(s));
        // Half a second outlasts the slide, which is over by 0.25 s. Button positions read earlier
        // would belong to a banner still on the move.
        h().advanceSeconds(0.5);
    }
    // Finds the menu by its tag 2 in the banner; tag 1 is the preview picture. Gives null when no
    // banner is up, and button() passes that on.
    eng::Menu* bannerMenu() const {
        return panel_->getTrimBanner() ? dynamic_cast<eng::Menu*>(panel_->getTrimBanner()->childWithTag(2)) : nullptr;
    }
    // The banner button whose normal picture is `file`.
    eng::SpriteItem* button(const std::string& file) const {
        eng::Menu* menu = bannerMenu();
        if (!menu) return nullptr;
        for (eng::Node* n : menu->children()) {
            auto* item = dynamic_cast<eng::SpriteItem*>(n);
            auto* img = item ? dynamic_cast<eng::Sprite*>(item->normalImage()) : nullptr;
            // Compares the end of the path, so the folder the pack lies in does not matter. The
            // length test comes first because the sizes are unsigned and the subtraction would
            // wrap for a shorter path. The match is on the current normal picture, so the lock
            // button answers to a different name once it is pressed.
            if (img && img->textureFile().size() >= file.size() &&
                img->textureFile().compare(img->textureFile().size() - file.size(), file.size(), file) == 0)
                return item;
        }
        return nullptr;
    }
    // A missing button is recorded as a failure but the test runs on, with the point (0, 0) in
    // place of the button's centre.
    eng::Vec2 buttonAt(const std::string& file) {
        eng::SpriteItem* item = button(file);
        EXPECT_NE(item, nullptr) << file;
        return item ? worldOf(item) : eng::Vec2();
    }
    // The position is looked up once, before the first tap, so repeated taps land on the same spot
    // whatever the taps do to the button's picture.
    void press(const std::string& file, int times = 1) {
        const eng::Vec2 p = buttonAt(file);
        for (int i = 0; i < times; ++i) h().tap(p);
    }

    // Plain pointers: the scene graph keeps these nodes alive. A test that reads a sticker or the
    // banner after its removal has to hold it in a Retained of its own.
    TouchCatcher* catcher_ = nullptr;
    StickerOwner* owner_ = nullptr;
    TrimPanel* panel_ = nullptr;
    TrimSprite* a_ = nullptr;
    TrimSprite* b_ = nullptr;
    TrimSprite* c_ = nullptr;
};

}  // namespace

// --- stickers ---------------------------------------------------------------------

TEST_F(TrimStickerTest, StickerLoadsItsNumberedPictureOrNothing) {
    TrimSprite* s = TrimSprite::create("hr_flower_%d.png", 4);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getIndex(), 4);
    EXPECT_FALSE(s->isLocked());
    EXPECT_NE(s->textureFile().find("hr_flower_4.png"), std::string::npos);
    EXPECT_EQ(s->contentSize(), eng::Size(120, 120));

    // One case for each kind of refusal: a number with no picture, no format at all, a conversion
    // that is not for an integer, two conversions for one argument, and no conversion.
    const struct {
        const char* format;
        int index;
    } bad[] = {{"hr_flower_%d.png", 99}, {nullptr, 1}, {"hr_flower_%s.png", 1}, {"hr_%d_%d.png", 1},
               {"hr_flower.png", 1}};
    for (const auto& c : bad) {
        SCOPED_TRACE(c.format ? c.format : "(null)");
        // Cleared in each round, so a message left by an earlier case cannot satisfy the check.
        h().log()->clear();
        EXPECT_EQ(TrimSprite::create(c.format, c.index), nullptr);
        EXPECT_TRUE(h().log()->contains("TrimSprite")) << "no log line for a refused sticker";
    }
    // A padded number and an escaped percent sign are fine formats.
    EXPECT_EQ(TrimSprite::create("100%%_%02d.png", 1), nullptr);  // well formed, just not in the pack
    // %% becomes a plain percent sign and %02d turns 1 into 01. Seeing the expanded name in the
    // log shows that the format was accepted and the load was what failed.
    EXPECT_TRUE(h().log()->contains("100%_01.png"));
}

TEST_F(TrimStickerTest, AttributesAreStringsUnderTheSavedKeys) {
    TrimSprite* s = TrimSprite::create("hr_flower_%d.png", 9);
    ASSERT_NE(s, nullptr);
    // Both coordinates are exact in binary, so the six printed decimals below are exact too.
    s->setPosition(120.5f, -30.25f);
    s->setFlipH(true);
    s->setRotation(-33);
    s->setScale(1.6f);
    s->setLocked(true);
    eng::Dictionary* d = s->getAttribute();
    ASSERT_NE(d, nullptr);
    // The comparison covers order as well as names: keys() is expected to list them
    // alphabetically, whatever order they were set in. A key added to or dropped from the saved
    // form fails here.
    EXPECT_EQ(d->keys(), (std::vector<std::string>{"trimAttri_flipX", "trimAttri_idx", "trimAttri_isLock",
                                                   "trimAttri_pos", "trimAttri_rotate", "trimAttri_scale"}));
    for (const std::string& k : d->keys()) EXPECT_NE(d->getAs<eng::String>(k), nullptr) << k << " is not a string";
    EXPECT_EQ(d->stringFor("trimAttri_idx"), "9");
    EXPECT_EQ(d->stringFor("trimAttri_pos"), "{120.500000,-30.250000}");
    EXPECT_EQ(d->stringFor("trimAttri_flipX"), "true");
    EXPECT_EQ(d->stringFor("trimAttri_rotate"), "-33.000000");
    EXPECT_EQ(d->stringFor("trimAttri_scale"), "1.600000");
    EXPECT_EQ(d->stringFor("trimAttri_isLock"), "true");
    EXPECT_NE(s->getAttribute(), d) << "a new dictionary every time";
}

// Each case goes through the text form and back, hence the tolerances: the text carries six
// decimals. Rotations of 357 and 721.5 must return as they are, not folded into one turn, and the
// scales include 0.4 and 1.6, the limits of the zoom buttons.
TEST_F(TrimStickerTest, AttributesReadBackIntoTheSamePlacement) {
    const struct {
        eng::Vec2 pos;
        bool flip;
        float rotate;
        float scale;
        bool lock;
    } cases[] = {
        {{0, 0}, false, 0, 1, false},
        {{384.25f, 576.5f}, true, -33, 1.6f, true},
        {{-12.75f, 1000}, false, 357, 0.4f, true},
        {{55.125f, 3.5f}, true, 721.5f, 0.7f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pos.x << "," << c.pos.y << " rot " << c.rotate);
        TrimSprite* from = TrimSprite::create("hr_flower_%d.png", 2);
        TrimSprite* to = TrimSprite::create("hr_flower_%d.png", 5);
        ASSERT_TRUE(from && to);
        from->setPosition(c.pos);
        from->setFlipH(c.flip);
        from->setRotation(c.rotate);
        from->setScale(c.scale);
        from->setLocked(c.lock);
        // The receiver starts from the opposite state so every field must change.
        to->setPosition(999, 999);
        to->setFlipH(!c.flip);
        to->setRotation(12);
        to->setScale(1.3f);
        to->setLocked(!c.lock);
        to->setAttribute(from->getAttribute());
        EXPECT_NEAR(to->position().x, c.pos.x, 1e-4);
        EXPECT_NEAR(to->position().y, c.pos.y, 1e-4);
        EXPECT_EQ(to->isFlippedH(), c.flip);
        EXPECT_NEAR(to->rotation(), c.rotate, 1e-4);
        EXPECT_NEAR(to->scaleX(), c.scale, 1e-6);
        EXPECT_NEAR(to->scaleY(), c.scale, 1e-6);
        EXPECT_EQ(to->isLocked(), c.lock);
        // The dictionary says 2, but the receiver was created with picture 5 and keeps that
        // number.
        EXPECT_EQ(to->getIndex(), 5) << "the index is not read back";
    }
}

// Each dictionary holds a single bad entry, so every case also checks that the absent keys leave
// their fields alone. A pair with one bad half is refused whole: {1,nan} must not move x to 1. A
// number needs its full text to parse, and a scale has to be finite and above zero.
TEST_F(TrimStickerTest, DamagedAttributesKeepTheCurrentPlacement) {
    const struct {
        const char* key;
        const char* text;
    } cases[] = {
        {"trimAttri_pos", "nowhere"}, {"trimAttri_pos", "{1,nan}"}, {"trimAttri_flipX", "maybe"},
        {"trimAttri_rotate", "12abc"}, {"trimAttri_rotate", ""},     {"trimAttri_scale", "0"},
        {"trimAttri_scale", "-1"},     {"trimAttri_scale", "inf"},   {"trimAttri_isLock", "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " = '" << c.text << "'");
        TrimSprite* s = TrimSprite::create("hr_flower_%d.png", 1);
        ASSERT_NE(s, nullptr);
        s->setPosition(10, 20);
        s->setRotation(5);
        s->setScale(0.8f);
        eng::Dictionary* d = eng::Dictionary::create();
        d->set(c.key, eng::String::create(c.text));
        h().log()->clear();
        s->setAttribute(d);
        EXPECT_EQ(s->position(), eng::Vec2(10, 20));
        EXPECT_FALSE(s->isFlippedH());
        EXPECT_FLOAT_EQ(s->rotation(), 5);
        EXPECT_FLOAT_EQ(s->scale(), 0.8f);
        EXPECT_FALSE(s->isLocked());
        // The log has to name the key that was refused; it was cleared just before the call, so
        // the line belongs to this case.
        EXPECT_TRUE(h().log()->contains(c.key)) << "no log line";
    }
    // Nothing at all, or an empty dictionary, changes nothing either.
    TrimSprite* s = TrimSprite::create("hr_flower_%d.png", 1);
    ASSERT_NE(s, nullptr);
    s->setPosition(7, 8);
    s->setAttribute(nullptr);
    s->setAttribute(eng::Dictionary::create());
    EXPECT_EQ(s->position(), eng::Vec2(7, 8));
    EXPECT_FLOAT_EQ(s->scale(), 1);
}

// --- picking and the banner -----------------------------------------------------------

TEST_F(TrimPanelTest, TouchOnAStickerFlashesItAndSlidesTheBannerIn) {
    const eng::Size vis = eng::Director::instance().visibleSize();
    const eng::Vec2 org = eng::Director::instance().visibleOrigin();
    h().touchDown(worldOf(b_));
    // One frame with the finger still down: the sticker is already picked, and the banner has been
    // built but is still off screen.
    h().step();
    EXPECT_EQ(panel_->getCurrentSprite(), b_);
    EXPECT_EQ(catcher_->touches, 0) << "a touch on a sticker is the panel's";
    eng::Sprite* banner = panel_->getTrimBanner();
    ASSERT_NE(banner, nullptr);
    // The banner carries its sticker as the user object; the tests read it to learn which sticker
    // the buttons act on.
    EXPECT_EQ(banner->userObject(), b_);
    EXPECT_EQ(owner_->displayChanges, std::vector<bool>{true});
    const float w = banner->contentSize().width;
    EXPECT_EQ(w, 92);
    EXPECT_NEAR(banner->y(), org.y + vis.height / 2, 0.01);
    // x is the banner's centre, so being more than half its width, 46, past the edge means that no
    // part of it shows yet.
    EXPECT_GT(banner->x(), org.x + vis.width + w / 2) << "starts off the right edge";

    // The preview shows the owner's icon of the sticker.
    auto* preview = dynamic_cast<eng::Sprite*>(banner->childWithTag(1));
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->position(), eng::Vec2(46, 322));
    EXPECT_NE(preview->textureFile().find("icn_hr_flower_3.png"), std::string::npos) << preview->textureFile();

    // Grey half way through the flash, white again after it; the banner flush right.
    h().advanceSeconds(0.25);
    // The flash goes from 255 down to 180 and back in half a second. The margin of 6 allows for
    // the frame not falling exactly on the middle.
    EXPECT_NEAR(b_->color().r, 180, 6);
    EXPECT_NEAR(banner->x(), org.x + vis.width - w / 2, 0.01);
    // Brings the total to 0.51 s, just past the end of the flash.
    h().advanceSeconds(0.26);
    EXPECT_EQ(b_->color(), eng::Color3B::white());
    h().touchUp(worldOf(b_));
    h().step();
    EXPECT_EQ(owner_->modifies, 1) << "a release inside the area reports the sticker";
    EXPECT_EQ(owner_->deleted, std::vector<int>{});

    // The buttons sit on the banner's centre line around the preview.
    const struct {
        const char* file;
        float y;
    } layout[] = {{"ds_tb_mirror.png", 404},  {"ds_tb_rotateLeft.png", 458}, {"ds_tb_rotateRight.png", 512},
                  {"ds_tb_zoomIn.png", 240},  {"ds_tb_zoomOut.png", 186},    {"ds_tb_unlocked.png", 132},
                  {"ds_tb_trash.png", 78}};
    for (const auto& l : layout) {
        eng::SpriteItem* item = button(l.file);
        ASSERT_NE(item, nullptr) << l.file;
        EXPECT_EQ(item->position(), eng::Vec2(46, l.y)) << l.file;
    }
    // The tag finds the lock button whichever of its two pictures is showing.
    EXPECT_EQ(button("ds_tb_unlocked.png")->tag(), 100);
    EXPECT_NE(dynamic_cast<TrimBannerMenuItem*>(button("ds_tb_rotateLeft.png")), nullptr);

    // Another sticker reuses the banner without sliding it again.
    select(a_);
    EXPECT_EQ(panel_->getTrimBanner(), banner);
    EXPECT_EQ(banner->userObject(), a_);
    // The pointer fetched for the first sticker is used again, so this relies on the panel
    // changing the picture of the same preview node and not putting in a new one.
    EXPECT_NE(preview->textureFile().find("icn_hr_flower_0.png"), std::string::npos);
    EXPECT_EQ(owner_->displayChanges, std::vector<bool>{true});
}

TEST_F(TrimPanelTest, TouchOnEmptySpaceSendsTheBannerAwayAndPassesOn) {
    select(c_);
    eng::Sprite* banner = panel_->getTrimBanner();
    ASSERT_NE(banner, nullptr);
    // Keeps the node alive after the panel lets go of it, so its parent and x can be read below.
    // It also keeps the address taken, which makes the later comparison with the new banner
    // meaningful.
    eng::Retained<eng::Sprite> keep(banner);
    const int before = catcher_->touches;

    // A point below every flower and outside the banner, so the lookup finds nothing.
    h().tap({300, 200});
    EXPECT_EQ(catcher_->touches, before + 1) << "empty space is not claimed";
    // The panel forgets the banner at once, while the node itself is still sliding out.
    EXPECT_EQ(panel_->getTrimBanner(), nullptr);
    EXPECT_EQ(owner_->displayChanges, (std::vector<bool>{true, false}));
    h().advanceSeconds(0.3);
    EXPECT_EQ(banner->parent(), nullptr) << "removed once slid out";
    // Screen width 768 plus half the banner's width: wholly out of sight.
    EXPECT_GT(banner->x(), 768 + 46);

    // Again on empty space: nothing more to send away, nothing reported.
    h().tap({300, 200});
    EXPECT_EQ(owner_->displayChanges, (std::vector<bool>{true, false}));
    // The next sticker touch builds a new banner.
    select(a_);
    ASSERT_NE(panel_->getTrimBanner(), nullptr);
    EXPECT_NE(panel_->getTrimBanner(), banner);
    EXPECT_EQ(owner_->displayChanges, (std::vector<bool>{true, false, true}));
}

TEST_F(TrimPanelTest, TouchOnTheBannerBackgroundIsClaimedEvenWhileNeglected) {
    select(a_);
    ASSERT_NE(panel_->getTrimBanner(), nullptr);
    owner_->neglect = true;
    const int before = catcher_->touches;
    // Between the preview and the zoom-in button: the banner, no button.
    eng::Vec2 p = panel_->getTrimBanner()->toWorld(eng::Vec2(46, 285));
    // Height 285 lies between the centres of the zoom-in button at 240 and the preview at 322.
    // Being claimed here, with neglect set, means that the banner is tested before the owner's
    // neglect is honoured.
    h().tap(p);
    EXPECT_EQ(catcher_->touches, before);
    EXPECT_NE(panel_->getTrimBanner(), nullptr);
    EXPECT_EQ(panel_->getTrimBanner()->userObject(), a_);
}

TEST_F(TrimPanelTest, NeglectLeavesTouchesUnclaimed) {
    owner_->neglect = true;
    h().touchDown(worldOf(a_));
    h().step();
    EXPECT_EQ(catcher_->touches, 1);
    // Neglect is honoured before the owner is asked for a sticker, not after a lookup.
    EXPECT_EQ(owner_->lookups, 0);
    EXPECT_EQ(panel_->getTrimBanner(), nullptr);
    EXPECT_EQ(panel_->getCurrentSprite(), nullptr);
    // The touch was not claimed when it went down, so its later moves and release must not reach
    // the sticker either.
    h().touchMove(worldOf(a_) + eng::Vec2(40, 0));
    h().step();
    h().touchUp(worldOf(a_));
    h().step();
    EXPECT_EQ(a_->position(), eng::Vec2(200, 500));
    EXPECT_EQ(owner_->modifies, 0);
    EXPECT_TRUE(owner_->displayChanges.empty());
}

// --- dragging ---------------------------------------------------------------------------

TEST_F(TrimPanelTest, DraggingFollowsTheFingerAndDimsOutsideTheArea) {
    const eng::Vec2 start = worldOf(a_);
    h().touchDown(start);
    h().step();
    h().touchMove(start + eng::Vec2(30, -20));
    h().step();
    // The sticker moves by the finger's displacement: 200 + 30 and 500 - 20.
    EXPECT_EQ(a_->position(), eng::Vec2(230, 480));
    EXPECT_EQ(a_->opacity(), 255);
    // Past the left edge of the area (x 100).
    h().touchMove(start + eng::Vec2(-150, -20));
    h().step();
    EXPECT_EQ(a_->position(), eng::Vec2(50, 480));
    // The dimming warns that a release here would delete the sticker; x 50 is left of the area's
    // 100.
    EXPECT_EQ(a_->opacity(), 125);
    // A move to the same place changes nothing.
    h().touchMove(start + eng::Vec2(-150, -20));
    h().step();
    EXPECT_EQ(a_->position(), eng::Vec2(50, 480));
    // Back inside, then released there: kept and reported.
    h().touchMove(start + eng::Vec2(-50, 0));
    h().step();
    EXPECT_EQ(a_->opacity(), 255);
    h().touchUp(start + eng::Vec2(-50, 0));
    h().step();
    // Every target was given relative to the first touch, so ending at exactly 200 - 50 and the
    // old height shows that the detour outside left no drift.
    EXPECT_EQ(a_->position(), eng::Vec2(150, 500));
    EXPECT_EQ(owner_->deleted, std::vector<int>{});
    EXPECT_EQ(owner_->modifies, 1);
    // Letting go clears the current sprite, though the banner keeps its own reference to the
    // sticker.
    EXPECT_EQ(panel_->getCurrentSprite(), nullptr);
}

TEST_F(TrimPanelTest, DroppingOutsideTheAreaDeletesAndSelectsTheLastSticker) {
    // The test reads the sticker after the owner has dropped it, so it holds a reference for that.
    eng::Retained<TrimSprite> dropped(b_);
    const eng::Vec2 start = worldOf(b_);
    h().touchDown(start);
    h().step();
    h().touchMove(start + eng::Vec2(200, 0));  // x 600: right of the area
    h().step();
    EXPECT_EQ(b_->opacity(), 125);
    h().touchUp(start + eng::Vec2(200, 0));
    h().step();
    EXPECT_EQ(owner_->deleted, std::vector<int>{3});
    EXPECT_EQ(dropped->parent(), nullptr);
    // A drop outside reports once, for the deletion, and not a second time for the release.
    EXPECT_EQ(owner_->modifies, 1);
    ASSERT_NE(panel_->getTrimBanner(), nullptr);
    EXPECT_EQ(panel_->getTrimBanner()->userObject(), c_) << "the owner's last remaining sticker";
    EXPECT_EQ(owner_->displayChanges, std::vector<bool>{true}) << "the banner stays";
    auto* preview = dynamic_cast<eng::Sprite*>(panel_->getTrimBanner()->childWithTag(1));
    ASSERT_NE(preview, nullptr);
    EXPECT_NE(preview->textureFile().find("icn_hr_flower_7.png"), std::string::npos);
}

TEST_F(TrimPanelTest, CancelledDragIsTreatedAsARelease) {
    const eng::Vec2 start = worldOf(c_);
    h().touchDown(start);
    h().step();
    h().touchMove(start + eng::Vec2(0, 300));  // y 1050: above the area
    h().step();
    h().touchCancel(start + eng::Vec2(0, 300));
    h().step();
    EXPECT_EQ(owner_->deleted, std::vector<int>{7});
    ASSERT_NE(panel_->getTrimBanner(), nullptr);
    // With c gone the list is a, b, so the last one is b. A height of 750 + 300 = 1050 is above
    // the area's top of 900, which is why the cancel deletes.
    EXPECT_EQ(panel_->getTrimBanner()->userObject(), b_);
}

TEST_F(TrimPanelTest, TrashingTheLastStickerHidesTheBanner) {
    eng::Audio::Recording sounds;
    select(a_);
    press("ds_tb_trash.png");
    // Each deletion moves the selection to the end of the list: a goes and c is chosen, c goes and
    // b is chosen, then b goes and nothing is left. That gives the order 0, 7, 3.
    EXPECT_EQ(owner_->deleted, std::vector<int>{0});
    EXPECT_EQ(panel_->getTrimBanner()->userObject(), c_);
    press("ds_tb_trash.png");
    press("ds_tb_trash.png");
    EXPECT_EQ(owner_->deleted, (std::vector<int>{0, 7, 3}));
    EXPECT_EQ(owner_->stickers()->count(), 0u);
    EXPECT_EQ(panel_->getTrimBanner(), nullptr);
    EXPECT_EQ(owner_->displayChanges, (std::vector<bool>{true, false}));
    EXPECT_EQ(owner_->modifies, 1 + 3) << "the selecting tap and three deletions";
    EXPECT_NE(KVAudio::sound.stateOf("Common:button02"), nullptr) << "the click was played";
}

// --- rotate and zoom ----------------------------------------------------------------------

TEST_F(TrimPanelTest, HoldingRotateTurnsTenStepsASecondPlusOneOnRelease) {
    select(a_);
    const int before = owner_->modifies;
    const eng::Vec2 p = buttonAt("ds_tb_rotateLeft.png");
    h().touchDown(p);
    h().step();
    EXPECT_TRUE(button("ds_tb_rotateLeft.png")->isPressed());
    h().advanceSeconds(0.05);
    // The press alone turns nothing. A tap shorter than 0.1 s gets its single step from the
    // release.
    EXPECT_FLOAT_EQ(a_->rotation(), 0) << "the first repeat comes after 0.1 s";
    // The hold has to end between the tenth repeat at 1.0 s and the eleventh at 1.1 s; 1.02 s
    // leaves room for a frame or two. Ten steps of 3 degrees make -30, and the release adds the
    // eleventh for -33.
    h().advanceSeconds(0.97);  // 1.02 s held
    EXPECT_FLOAT_EQ(a_->rotation(), -30);
    EXPECT_EQ(owner_->modifies, before + 10);
    h().touchUp(p);
    h().step();
    EXPECT_FLOAT_EQ(a_->rotation(), -33);
    EXPECT_EQ(owner_->modifies, before + 11);
    // Released: no more repeats.
    h().advanceSeconds(0.5);
    EXPECT_FLOAT_EQ(a_->rotation(), -33);

    // Rotate right is the mirror image; a tap is one step.
    press("ds_tb_rotateRight.png", 2);
    // Two taps of 3 degrees the other way: -33 + 6.
    EXPECT_FLOAT_EQ(a_->rotation(), -27);
}

TEST_F(TrimPanelTest, SlidingOffAHeldButtonStopsWithoutTheReleaseStep) {
    select(a_);
    const eng::Vec2 p = buttonAt("ds_tb_rotateRight.png");
    h().touchDown(p);
    h().step();
    // Stops between the third repeat at 0.3 s and the fourth at 0.4 s. Three steps of 3 degrees
    // give the 9 expected at the end, with nothing added by the wait or by the release elsewhere.
    h().advanceSeconds(0.35);  // three repeats
    h().touchMove({300, 200});
    h().step();
    h().advanceSeconds(0.5);
    h().touchUp({300, 200});
    h().step();
    EXPECT_FLOAT_EQ(a_->rotation(), 9);
}

TEST_F(TrimPanelTest, ZoomStopsAtItsLimitsWithoutReporting) {
    select(b_);
    int before = owner_->modifies;
    // Each press adds 0.1, so six presses take the scale from 1.0 to the upper limit of 1.6.
    // Twelve presses down then cover the whole range to 0.4.
    press("ds_tb_zoomIn.png", 6);
    // Repeated steps of 0.1 gather float rounding, so the limits are compared with a tolerance.
    EXPECT_NEAR(b_->scale(), 1.6f, 1e-4);
    EXPECT_EQ(owner_->modifies, before + 6);
    press("ds_tb_zoomIn.png", 2);
    EXPECT_NEAR(b_->scale(), 1.6f, 1e-4);
    EXPECT_EQ(owner_->modifies, before + 6) << "no change at the limit, no report";

    before = owner_->modifies;
    press("ds_tb_zoomOut.png", 12);
    EXPECT_NEAR(b_->scale(), 0.4f, 1e-4);
    EXPECT_EQ(owner_->modifies, before + 12);
    // Held at the lower limit for a while: still nothing.
    const eng::Vec2 p = buttonAt("ds_tb_zoomOut.png");
    h().touchDown(p);
    h().step();
    // Long enough for several repeats, and the release adds its own step; at the limit none of
    // them may change the scale or report.
    h().advanceSeconds(0.6);
    h().touchUp(p);
    h().step();
    EXPECT_NEAR(b_->scale(), 0.4f, 1e-4);
    EXPECT_EQ(owner_->modifies, before + 12);
    EXPECT_EQ(b_->scaleX(), b_->scaleY());
}

// --- mirror and lock ------------------------------------------------------------------------

TEST_F(TrimPanelTest, MirrorFlipsTheSticker) {
    select(c_);
    const int before = owner_->modifies;
    press("ds_tb_mirror.png");
    EXPECT_TRUE(c_->isFlippedH());
    press("ds_tb_mirror.png");
    EXPECT_FALSE(c_->isFlippedH());
    // Each flip is reported, the one back to the start included.
    EXPECT_EQ(owner_->modifies, before + 2);
}

TEST_F(TrimPanelTest, LockedStickerIgnoresDragsAndOffersOnlyTheLock) {
    select(a_);
    // Taken while the sticker is unlocked. Locking swaps the button's normal picture, so a later
    // search for the unlocked one would find nothing; the saved point serves for unlocking too.
    const eng::Vec2 lockAt = buttonAt("ds_tb_unlocked.png");
    h().tap(lockAt);
    EXPECT_TRUE(a_->isLocked());
    eng::SpriteItem* lock = dynamic_cast<eng::SpriteItem*>(bannerMenu()->childWithTag(100));
    ASSERT_NE(lock, nullptr);
    // The two pictures trade places: the normal one shows the present state and the pressed one
    // the state a tap would lead to.
    EXPECT_NE(dynamic_cast<eng::Sprite*>(lock->normalImage())->textureFile().find("ds_tb_locked.png"), std::string::npos);
    EXPECT_NE(dynamic_cast<eng::Sprite*>(lock->pressedImage())->textureFile().find("ds_tb_unlocked.png"),
              std::string::npos);
    EXPECT_TRUE(lock->isEnabled());
    for (eng::Node* n : bannerMenu()->children()) {
        auto* item = dynamic_cast<eng::MenuItem*>(n);
        if (item && item != lock) {
            EXPECT_FALSE(item->isEnabled()) << "button at y " << item->y();
        }
    }

    // The disabled buttons do nothing.
    const int before = owner_->modifies;
    for (const char* f : {"ds_tb_mirror.png", "ds_tb_rotateLeft.png", "ds_tb_zoomIn.png", "ds_tb_trash.png"}) {
        h().touchDown(buttonAt(f));
        // Held for 0.3 s, so a rotate or zoom button that still worked would repeat and not just
        // miss a tap.
        h().advanceSeconds(0.3);
        h().touchUp(buttonAt(f));
        h().step();
    }
    EXPECT_FALSE(a_->isFlippedH());
    EXPECT_FLOAT_EQ(a_->rotation(), 0);
    EXPECT_FLOAT_EQ(a_->scale(), 1);
    EXPECT_EQ(owner_->deleted, std::vector<int>{});
    EXPECT_EQ(owner_->modifies, before);

    // Dragged far out of the area and released: it stays where it was, undimmed.
    const eng::Vec2 start = worldOf(a_);
    h().touchDown(start);
    h().step();
    EXPECT_EQ(panel_->getCurrentSprite(), a_) << "still selectable";
    // This would put the sticker at x 20, outside the area, where an unlocked one would be dimmed
    // and then deleted on release.
    h().touchMove(start + eng::Vec2(-180, 0));
    h().step();
    h().touchUp(start + eng::Vec2(-180, 0));
    h().step();
    EXPECT_EQ(a_->position(), eng::Vec2(200, 500));
    EXPECT_EQ(a_->opacity(), 255);
    EXPECT_EQ(owner_->deleted, std::vector<int>{});
    // The release of a locked sticker is not reported either, although the touch did select it.
    EXPECT_EQ(owner_->modifies, before);

    // Unlocking gives everything back.
    h().advanceSeconds(0.5);
    h().tap(lockAt);
    EXPECT_FALSE(a_->isLocked());
    // The same item pointer is used as before, so the lock button is changed in place when the
    // state changes.
    EXPECT_NE(dynamic_cast<eng::Sprite*>(lock->normalImage())->textureFile().find("ds_tb_unlocked.png"),
              std::string::npos);
    for (eng::Node* n : bannerMenu()->children()) {
        if (auto* item = dynamic_cast<eng::MenuItem*>(n)) {
            EXPECT_TRUE(item->isEnabled());
        }
    }
    EXPECT_EQ(owner_->modifies, before + 1);

    // Another sticker's banner follows that sticker's own lock.
    b_->setLocked(true);
    select(b_);
    EXPECT_FALSE(button("ds_tb_trash.png")->isEnabled());
    select(c_);
    EXPECT_TRUE(button("ds_tb_trash.png")->isEnabled());
}

// --- without an owner, and at the end --------------------------------------------------------

TEST_F(TrimStickerTest, PanelWithoutOwnerClaimsNothing) {
    eng::Scene* scene = eng::Scene::create();
    TouchCatcher* catcher = TouchCatcher::create();
    scene->addChild(catcher);
    TrimPanel* panel = TrimPanel::create();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getDelegate(), nullptr);
    EXPECT_EQ(panel->getTrimBanner(), nullptr);
    EXPECT_EQ(panel->touchPriority(), 5);
    EXPECT_TRUE(panel->touchSwallows());
    scene->addChild(panel, 20);
    h().showScene(scene);
    h().tap({300, 300});
    EXPECT_EQ(catcher->touches, 1);
    // The buttons' handlers are safe with no banner at all.
    panel->callBackByMirror(nullptr);
    panel->callBackByLock(nullptr);
    panel->callBackByTrash(nullptr);
    panel->hiddenTrimBanner();
    panel->refreshLockStatus();
    // A banner for no sticker has buttons that act on nothing.
    panel->showTrimBanner(nullptr);
    ASSERT_NE(panel->getTrimBanner(), nullptr);
    // Lets the banner slide in, so that the button positions read below are on the screen.
    h().advanceSeconds(0.3);
    auto* menu = dynamic_cast<eng::Menu*>(panel->getTrimBanner()->childWithTag(2));
    ASSERT_NE(menu, nullptr);
    // The loop walks the menu's own children while tapping them, so it depends on the banner
    // staying up. The trash button among them must therefore not dismiss it when there is no
    // sticker.
    for (eng::Node* n : menu->children()) h().tap(worldOf(n));
    EXPECT_NE(panel->getTrimBanner(), nullptr);
}

TEST_F(TrimPanelTest, RemovedPanelFreesTheBannerPictures) {
    select(a_);
    ASSERT_NE(panel_->getTrimBanner()->texture(), nullptr);
    // The name is copied now, since the banner cannot be asked for it once the panel is gone.
    const std::string key = panel_->getTrimBanner()->textureFile();
    ASSERT_NE(eng::TextureCache::instance().find(key), nullptr);
    panel_->removeFromParent();
    panel_ = nullptr;
    // Two frames give the removal time to release its pictures before the cache is asked.
    h().step(2);
    EXPECT_EQ(eng::TextureCache::instance().find(key), nullptr) << key;
    // The owner's flowers are still in use and stay.
    EXPECT_NE(eng::TextureCache::instance().find(a_->textureFile()), nullptr);
}

// --- the look of it ----------------------------------------------------------------------------

TEST_F(TrimPanelTest, BannerOverAStickerLooksRight) {
    select(b_);
    press("ds_tb_zoomIn.png", 3);
    // Draws a frame after the last press, so the screenshot shows the sticker at scale 1.3.
    h().step();
    eng::Retained<eng::Image> img = h().screenshot();
    ASSERT_TRUE(img);
    // Saves a copy for viewing when the variable is set; the checks below do not depend on it.
    if (const char* keep = std::getenv("APP_SCREENSHOT_DIR")) h().saveScreenshot(std::string(keep) + "/trim-banner.png");
    // Rows are top-down: design y maps to row 1152 - y.
    auto at = [&](eng::Vec2 p) { return img->pixel(int(p.x), img->height() - 1 - int(p.y)); };
    // Has to match the colour layer built in SetUp.
    const eng::Color4B background(200, 230, 250, 255);
    // Adds up the differences of the three channels and allows 30 in total, so slight colour
    // shifts from drawing still count as background.
    auto differs = [&](eng::Color4B c) {
        return std::abs(c.r - background.r) + std::abs(c.g - background.g) + std::abs(c.b - background.b) > 30;
    };
    // The banner is flush right and covers its strip; the flower is drawn under its centre.
    eng::Sprite* banner = panel_->getTrimBanner();
    ASSERT_NE(banner, nullptr);
    // Height 40 is below the lowest button, whose centre is at 78, so this samples the banner
    // itself.
    EXPECT_TRUE(differs(at(banner->toWorld({46, 40})))) << "banner background";
    EXPECT_TRUE(differs(at(worldOf(b_)))) << "sticker";
    EXPECT_FALSE(differs(at({40, 1100}))) << "plain background far from both";
    // Every button shows more than one colour.
    for (eng::Node* n : bannerMenu()->children()) {
        // Samples a 40 by 40 square in steps of 4, which is 11 times 11 points. A button whose
        // picture failed to draw would leave one flat colour or nearly so, hence more than two are
        // required.
        std::set<uint32_t> colours;
        const eng::Vec2 c = worldOf(n);
        for (int dy = -20; dy <= 20; dy += 4)
            for (int dx = -20; dx <= 20; dx += 4) {
                eng::Color4B px = at(c + eng::Vec2(float(dx), float(dy)));
                // Packs the channels into one number so that a set can count them: 200, 230, 250
                // becomes 0xC8E6FA. Alpha is left out.
                colours.insert(uint32_t(px.r) << 16 | uint32_t(px.g) << 8 | px.b);
            }
        EXPECT_GT(colours.size(), 2u) << "button at y " << n->y();
    }
}

// --- a damaged install ---------------------------------------------------------------------------

namespace {
// The flowers without the banner pictures.
class TrimNoBannerTest : public gt::PanelTest {
protected:
    // Copies two flowers into a folder of its own and opens the harness on that folder, not on the
    // pack, so every banner and button picture is absent.
    void SetUp() override {
        PanelTest::SetUp();
        for (const char* f : {"hr_flower_0.png", "hr_flower_3.png"})
            gt::writeFile(assets_ / (std::string("image/") + f), gt::readFile(packDir() + "/image/" + f));
        ASSERT_TRUE(open(768, 1152, eng::Language::English, assets_.path()).ok());
    }
};
}  // namespace

TEST_F(TrimNoBannerTest, StickersStillMoveAndDropWithoutTheBanner) {
    eng::Harness& h = harness();
    eng::Scene* scene = eng::Scene::create();
    StickerOwner* owner = StickerOwner::create();
    scene->addChild(owner);
    TrimSprite* a = owner->addSticker(0, {200, 500});
    TrimSprite* b = owner->addSticker(3, {400, 500});
    ASSERT_TRUE(a && b);
    TrimPanel* panel = TrimPanel::create();
    panel->relatedObj(owner);
    owner->addChild(panel, 20);
    h.showScene(scene);

    h.log()->clear();
    h.touchDown({200, 500});
    h.step();
    // Picking does not depend on the banner: the sticker is current and can be dragged although
    // nothing slid in.
    EXPECT_EQ(panel->getCurrentSprite(), a);
    EXPECT_EQ(panel->getTrimBanner(), nullptr);
    EXPECT_TRUE(h.log()->contains("ds_tb_gb.png")) << "the missing picture is named in the log";
    EXPECT_TRUE(owner->displayChanges.empty()) << "no banner, nothing comes in";
    // x 30 is left of the area's 100, so the sticker dims here and the release below deletes it.
    h.touchMove({30, 500});
    h.step();
    EXPECT_EQ(a->opacity(), 125);
    h.touchUp({30, 500});
    h.step();
    EXPECT_EQ(owner->deleted, std::vector<int>{0});
    EXPECT_EQ(owner->stickers()->count(), 1u);
    // One sticker remains, the case in which the banner would turn to it; with its picture absent
    // there must still be none.
    EXPECT_EQ(panel->getTrimBanner(), nullptr);
}
