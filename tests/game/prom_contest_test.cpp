// The judging contest: the announcement and its locked first second, the pairs
// of rivals and the likes (exactly three, a press released by sliding, the left
// rival first), the countdown's frames in both languages, one hand-over to the
// results, and the rivals dressed within the item catalogue.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "activities/DesignWing.h"
#include "audio/Audio.h"
#include "input/Touch.h"
#include "platform/GameUtils.h"
#include "prom_fixture.h"
#include "render/Texture.h"
#include "scene/Emitter.h"
#include "scene/ProgressSprite.h"
#include "services/Notifications.h"

using namespace eng;

namespace {

// With no slash in the name, rfind gives npos, and npos + 1 wraps round to 0, so the whole string
// comes back unchanged.
std::string bareName(const std::string& file) { return file.substr(file.rfind('/') + 1); }
std::string textureOf(Node* n) {
    auto* s = dynamic_cast<Sprite*>(n);
    return s ? bareName(s->textureFile()) : "<none>";
}

// The helpers bring the contest to a known point, so that a test starts at the announcement
// (showContest) or with the first pair already in place (atLikes).
class ContestTest : public prom_test::PromFixture {
protected:
    // prepare sets the language, the screen size and the asset root before the layer is
    // constructed. Passing a folder made by packWith runs the contest on altered data files.
    MarkLayer* showContest(Language language = Language::English, const std::string& assetRoot = home_test::packDir()) {
        prepare(1, language, 768, 1152, assetRoot);
        mark_ = stage(new MarkLayer());
        return mark_;
    }
    // Straight to the likes: the announcement skipped after its first second.
    MarkLayer* atLikes(Language language = Language::English) {
        // Returns once awaitPair is done, so callers can use leftRival() and rightRival() straight
        // away.
        MarkLayer* mark = showContest(language);
        skipAnnouncement(mark);
        awaitPair(mark);
        return mark;
    }
    static Vec2 origin() { return Director::instance().visibleOrigin(); }
    static Size visible() { return Director::instance().visibleSize(); }
    // A node's position is in its parent's space, so the parent does the conversion. The node must
    // still be attached: after it leaves the scene, parent() is null and this would dereference
    // it.
    Vec2 onScreen(Node* n) const { return n->parent()->toWorld(n->position()); }
    // A copy of the pack with some data files replaced.
    std::string packWith(const std::vector<std::pair<std::string, std::string>>& replace) {
        namespace fs = std::filesystem;
        // The counter gives each pack its own folder, so two packs made in one test do not mix.
        const fs::path root = fs::path(assets_.path()) / ("pack" + std::to_string(++packs_));
        fs::create_directories(root / "datalist");
        // Everything but datalist is linked, not copied. datalist becomes a real folder, because
        // single files inside it are to be replaced.
        for (const auto& entry : fs::directory_iterator(home_test::packDir()))
            if (entry.path().filename() != "datalist") fs::create_directory_symlink(entry.path(), root / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(fs::path(home_test::packDir()) / "datalist")) {
            bool replaced = false;
            // Files are matched by bare name, so the first string of a replacement must be the
            // exact file name without a folder.
            for (const auto& r : replace) replaced |= entry.path().filename() == r.first;
            // A replaced file must not be linked here: writing to its name afterwards would follow
            // the link and change the shared pack itself.
            if (!replaced) fs::create_symlink(entry.path(), root / "datalist" / entry.path().filename());
        }
        // Empty text writes nothing, and the loop above has already left the file out, so such an
        // entry makes the file missing from the pack.
        for (const auto& r : replace)
            if (!r.second.empty()) gt::writeFile(root / "datalist" / r.first, r.second);
        return root.string();
    }
    static size_t effectStops(const Audio::Recording& rec) { return rec.count(AudioEvent::Kind::EffectStop); }

    // The layer of the latest showContest. harness_.reset() does not clear this pointer, so it
    // must not be used again until showContest has run once more.
    MarkLayer* mark_ = nullptr;
    int packs_ = 0;
};

// --- the announcement --------------------------------------------------------------------

TEST_F(ContestTest, TheHostAnnouncesAndATapSkipsOnlyAfterTheFirstSecond) {
    struct Case {
        Language language;
        const char* bubble;
        double spoken;  // how long the announcement runs without a tap
        bool tap;
    };
    const Case cases[] = {{Language::English, "ml_talk1.png", 4.0, false},
                          {Language::English, "ml_talk1.png", 4.0, true},
                          {Language::Chinese, "ml_talk1_cn.png", 9.0, false},
                          {Language::Chinese, "ml_talk1_cn.png", 9.0, true}};
    // Each case plays from a new showContest and ends with harness_.reset(), so no timer or sound
    // of one case reaches the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bubble) + (c.tap ? " tapped" : " waited"));
        MarkLayer* mark = showContest(c.language);
        EXPECT_EQ(mark->step(), 1) << "the announcement runs";
        EXPECT_FALSE(mark->isNextAllowed());
        ASSERT_TRUE(mark->stage() && mark->host() && mark->speechPanel() && mark->talkBubble());
        EXPECT_EQ(textureOf(mark->stage()), "ml_bg.jpg");
        EXPECT_EQ(mark->host()->anchor(), Vec2(0.5f, 0));
        EXPECT_EQ(mark->host()->zOrder(), 10);
        // The walk goes from x = -hostW to x = hostW / 2, that is 1.5 * hostW in 0.5 s or 30
        // frames. One frame's share, 1.5 * hostW / 30, is therefore the tolerance below.
        const float hostW = mark->host()->contentSize().width;
        // One frame into its 0.5 s walk from off the left edge.
        EXPECT_NEAR(onScreen(mark->host()).x, origin().x - hostW, 1.5 * hostW / 30);
        EXPECT_EQ(textureOf(mark->talkBubble()), c.bubble);
        EXPECT_EQ(mark->talkBubble()->position(), Vec2(175, 239));
        // The bubble is already in place but fully transparent; it is expected to be opaque once
        // the first second has passed.
        EXPECT_EQ(mark->talkBubble()->opacity(), 0);
        Sprite* panel = mark->speechPanel();
        // Half the width is added to the panel's centre, so this checks that its right edge meets
        // the right edge of the visible area.
        EXPECT_FLOAT_EQ(onScreen(panel).x + panel->contentSize().width / 2, origin().x + visible().width);
        EXPECT_FLOAT_EQ(onScreen(panel).y, centre().y);
        EXPECT_EQ(panel->zOrder(), 5);
        h().advanceSeconds(0.55);
        EXPECT_EQ(onScreen(mark->host()), Vec2(origin().x + hostW / 2, origin().y)) << "arrived";

        // A tap in the first second does nothing.
        Audio::Recording early;
        // About 0.55 s have passed here, so the tap falls inside the locked second.
        h().tap(origin() + Vec2(60, 60));
        h().step();
        EXPECT_EQ(mark->step(), 1);
        EXPECT_FALSE(played("WaitScore:001"));
        // An ignored tap must not touch the sound either.
        EXPECT_EQ(effectStops(early), 0u);
        // 0.55 s and 0.45 s, with the single frames stepped in between, bring the clock just past
        // 1 s.
        h().advanceSeconds(0.45);
        EXPECT_TRUE(mark->isNextAllowed());
        EXPECT_TRUE(played("WaitScore:001")) << "the spoken clip after 1 s";
        EXPECT_EQ(mark->talkBubble()->opacity(), 255);

        if (c.tap) {
            // Half a second into the clip, so that the tap has a playing sound to stop.
            h().advanceSeconds(0.5);
            Audio::Recording rec;
            h().tap(origin() + Vec2(60, 60));
            h().step();
            EXPECT_EQ(mark->step(), 2) << "skipped";
            EXPECT_GT(effectStops(rec), 0u) << "the clip stops";
        } else {
            // spoken counts from the end of the locked second, not from the start. For English the
            // step is still 1 at about 1 + 3.9 s and must be 2 at about 1 + 4.1 s.
            h().advanceSeconds(c.spoken - 0.1);
            EXPECT_EQ(mark->step(), 1);
            h().advanceSeconds(0.2);
            EXPECT_EQ(mark->step(), 2) << "after the whole announcement";
        }
        // The skipped timer does not run the likes' step a second time.
        h().advanceSeconds(c.spoken + 1);
        // The wait outlasts whatever is left of the announcement's timer. In English a tap at
        // about 1.5 s leaves some 3.5 s, and 5 s are waited. A timer still alive would have moved
        // the step on by now.
        EXPECT_EQ(mark->step(), 2);
        harness_.reset();
    }
}

// --- likes -----------------------------------------------------------------------------------

TEST_F(ContestTest, PairsWalkOnAndExactlyThreeLikesAreCounted) {
    MarkLayer* mark = showContest(Language::Chinese);
    skipAnnouncement(mark);
    // The title and the like bar.
    Sprite* title = mark->caption();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(textureOf(title), "ml_title_cn.png");
    EXPECT_EQ(title->zOrder(), 100);
    EXPECT_EQ(onScreen(title), Vec2(centre().x, origin().y + visible().height - 140));
    Sprite* bar = mark->likeBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->zOrder(), 90);
    // Checked before awaitPair, because the bar starts 100 units below the screen's bottom edge
    // and has risen to 100 above it by the time the pair stands.
    EXPECT_EQ(onScreen(bar), Vec2(centre().x, origin().y - 100));
    ASSERT_NE(mark->likeMeter(), nullptr);
    EXPECT_FLOAT_EQ(mark->likeMeter()->percent(), 0);
    // The frames sit at 1/3, 2/3 and 3/3 of the bar's width, so the last is centred on its right
    // end. Their tags 1 to 3 are used again below to place the stars.
    for (int i = 1; i <= 3; ++i) {
        Node* frame = bar->childWithTag(i);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(textureOf(frame), "ml_dzSFra.png");
        EXPECT_EQ(frame->position(), Vec2(float(i) / 3 * bar->contentSize().width, bar->contentSize().height / 2));
    }
    // Both nodes leave the scene after the third like. Holding them here lets the test still ask
    // for their parent at the end.
    Retained<Sprite> keepBar(bar), keepTitle(title);
    awaitPair(mark);
    EXPECT_EQ(onScreen(bar), Vec2(centre().x, origin().y + 100)) << "risen";

    std::vector<Retained<RandomModel>> seen;  // kept alive, so no address is reused
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE("like " + std::to_string(n));
        awaitPair(mark);
        RandomModel* left = mark->leftRival();
        RandomModel* right = mark->rightRival();
        ASSERT_TRUE(left && right);
        for (const auto& old : seen) EXPECT_TRUE(old.get() != left && old.get() != right) << "a new pair";
        seen.emplace_back(left);
        seen.emplace_back(right);
        // Where they stand, how large, their frames and shadows.
        EXPECT_EQ(onScreen(left), centre() - Vec2(120, 30));
        EXPECT_EQ(onScreen(right), centre() + Vec2(150, 40));
        EXPECT_FLOAT_EQ(left->scale(), 0.8f);
        EXPECT_FLOAT_EQ(right->scale(), 0.75f);
        // The left rival is drawn in front of the right one, which agrees with the left one taking
        // the press where they overlap.
        EXPECT_EQ(left->zOrder(), 80);
        EXPECT_EQ(right->zOrder(), 70);
        EXPECT_EQ(left->likeFrame()->position(), Vec2(130, 90));
        EXPECT_EQ(right->likeFrame()->position(), Vec2(220, -30));
        EXPECT_EQ(left->likeFrame()->zOrder(), 82603);
        ASSERT_NE(left->shadow(), nullptr);
        EXPECT_EQ(left->shadow()->zOrder(), -82603);
        EXPECT_EQ(left->shadow()->position(), Vec2(170, 0));

        // The layer forgets both rivals as soon as one is liked, and they are then removed from
        // the scene, so the test needs its own hold on them.
        Retained<RandomModel> keepLeft(left), keepRight(right);
        // Likes 1 and 3 go to the left rival and like 2 to the right one, so both sides are tried.
        RandomModel* liked = n % 2 ? left : right;
        like(liked);
        h().step();
        EXPECT_EQ(mark->likes(), n);
        ASSERT_NE(liked->likeHeart(), nullptr) << "a heart in the frame";
        EXPECT_EQ(liked->likeHeart()->position(), Vec2(101, 43));
        EXPECT_EQ(liked->likeFrame()->color(), Color3B(255, 255, 255));
        // The star for like n has the tag n + 10 and lies exactly on frame n: the second like puts
        // tag 12 over tag 2.
        Node* star = bar->childWithTag(n + 10);
        ASSERT_NE(star, nullptr);
        EXPECT_EQ(star->zOrder(), 6);
        EXPECT_EQ(star->position(), bar->childWithTag(n)->position());
        EXPECT_NE(dynamic_cast<Emitter*>(bar->childWithTag(100)), nullptr) << "the burst";
        EXPECT_TRUE(played("Common:004"));
        EXPECT_EQ(mark->leftRival(), nullptr) << "both forgotten at once";
        EXPECT_EQ(mark->rightRival(), nullptr);
        EXPECT_EQ(mark->isNextAllowed(), n == 3) << "the third like allows the countdown";
        // The pointers are already null while the two still walk; 0.75 s is enough for them to be
        // out of the scene.
        h().advanceSeconds(0.75);
        EXPECT_EQ(keepLeft->parent(), nullptr) << "walked off";
        EXPECT_EQ(keepRight->parent(), nullptr);
        // The meter reads 33.3 after one like and 66.7 after two. It is not read after the third,
        // since the bar has left the scene by then.
        if (n < 3) {
            EXPECT_FLOAT_EQ(mark->likeMeter()->percent(), n / 3.0f * 100);
        }
    }
    // The third like sends the bar and the title away instead of a new pair.
    EXPECT_EQ(keepBar->parent(), nullptr);
    EXPECT_EQ(keepTitle->parent(), nullptr);
    EXPECT_EQ(mark->leftRival(), nullptr);
    EXPECT_EQ(mark->step(), 3) << "the countdown";

    // A fourth like is ignored.
    mark->dianZan();
    // The call goes straight to dianZan without a touch, so the limit of three must hold in the
    // counting itself and not only in the press handling.
    EXPECT_EQ(mark->likes(), 3);
    EXPECT_EQ(mark->step(), 3);
}

// Tries to push the contest past its end by taps, direct calls and forced steps, and expects a
// single curtain, a single results screen and an untouched save.
TEST_F(ContestTest, ALikeAfterTheThirdStartsNoSecondScreenChangeAndNothingIsStored) {
    MarkLayer* mark = atLikes();
    // Saving first makes the file match the present state, so a later difference in its text can
    // only come from a save during the contest.
    ASSERT_TRUE(DataCenterHander::saveModelInfosDic());
    const std::string before = gt::readFile(DataCenterHander::getModelInfosFilePath());
    // Gold and hearts are compared in memory as well, because a change that was not saved would
    // not show in the file.
    const int gold = DataCenterHander::getGoldCoins(), hearts = DataCenterHander::getHearts();
    // Two likes leave the third pair standing, ready for the like that ends this step.
    for (int i = 0; i < 2; ++i) {
        like(mark->leftRival());
        h().step();
        awaitPair(mark);
    }
    // The third like, then presses where the last pair stood and extra likes.
    RandomModel* last = mark->leftRival();
    // The spot is taken before the like, while the rival still stands there; the tap below hits
    // the same place as the pair walks off.
    const Vec2 where = worldOf(last->likeFrame());
    like(last);
    h().step();
    h().tap(where);
    h().step();
    mark->dianZan();
    mark->dianZan();
    EXPECT_EQ(mark->likes(), 3);
    // Runs frame by frame for at most 12 s. The English countdown needs under 6 s, and the limit
    // makes a contest that never gets there fail on the assertion instead of hanging.
    for (int i = 0; i < 60 * 12 && !loading(); ++i) h().step();
    ASSERT_NE(loading(), nullptr);
    EXPECT_NE(dynamic_cast<ResultLayer*>(loading()->nextLayer()), nullptr);
    EXPECT_TRUE(loading()->showsBanner());
    EXPECT_EQ(mark->step(), 4);
    // Nothing more can run a step.
    mark->enableNext();
    // This follows directly on enableNext, so the check does not rest on the lock being closed:
    // the finished contest itself must refuse another step.
    mark->gotoNextStep();
    mark->dianZan();
    h().step();
    // Counted before the curtain has passed, when a second hand-over would show as a second
    // LoadingLayer; the results are counted after it.
    EXPECT_EQ(count("LoadingLayer"), 1u);
    throughCurtain();
    EXPECT_EQ(count("ResultLayer"), 1u);
    // The contest stored nothing: the rivals' looks and the likes are for the moment.
    EXPECT_EQ(gt::readFile(DataCenterHander::getModelInfosFilePath()), before);
    EXPECT_EQ(DataCenterHander::getGoldCoins(), gold);
    EXPECT_EQ(DataCenterHander::getHearts(), hearts);
}

TEST_F(ContestTest, APressReleasedBySlidingGivesNoLike) {
    MarkLayer* mark = atLikes();
    // The threshold in design units on this device.
    float threshold = 1;
    while (!isDragDistance(threshold)) threshold += 0.25f;
    struct Case {
        const char* name;
        float move;
        bool liked;
    };
    // The slide is judged move by move, not from where the finger went down. With a threshold of
    // 10, two moves of 6 add up to 12 and still give a like, while one move of 13 ends the press.
    const Case cases[] = {{"small moves", threshold * 0.6f, true}, {"one long move", threshold * 1.3f, false}};
    int likes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The like in the first case sends that pair away, so the second case has to wait for a
        // new one.
        awaitPair(mark);
        RandomModel* rival = mark->leftRival();
        const Vec2 p = worldOf(rival->likeFrame());
        h().touchDown(p);
        h().step();
        EXPECT_EQ(mark->pressedRival(), rival);
        EXPECT_EQ(rival->likeFrame()->color(), Color3B(200, 200, 200)) << "held";
        h().touchMove(p + Vec2(c.move, 0));
        h().step();
        h().touchMove(p + Vec2(c.move * 2, 0));
        h().step();
        // A slide drops the press during the move already, before the finger is lifted.
        EXPECT_EQ(mark->pressedRival(), c.liked ? rival : nullptr);
        h().touchUp(p + Vec2(c.move * 2, 0));
        h().step();
        // The bool adds 1 or 0, so the expected total is 1 after the first case and stays 1 after
        // the second.
        likes += c.liked;
        EXPECT_EQ(mark->likes(), likes);
        // The grey tint of the held frame must go away whether the press ended in a like or was
        // dropped.
        EXPECT_EQ(rival->likeFrame()->color(), Color3B(255, 255, 255));
        EXPECT_EQ(rival->likeHeart() != nullptr, c.liked);
    }
}

TEST_F(ContestTest, WhereTheRivalsOverlapTheLeftOneIsPressed) {
    MarkLayer* mark = atLikes();
    RandomModel* left = mark->leftRival();
    RandomModel* right = mark->rightRival();
    right->setPosition(left->position() + Vec2(20, 0));
    const Vec2 shared = worldOf(left);
    // Makes sure that the point really hits both rivals; otherwise the result below would say
    // nothing about which one goes first.
    ASSERT_TRUE(left->isDzSeleted(shared) && right->isDzSeleted(shared));
    h().touchDown(shared);
    h().step();
    EXPECT_EQ(mark->pressedRival(), left);
    h().touchCancel(shared);
    h().step();
    EXPECT_EQ(mark->likes(), 1) << "cancelled ends the press as a release does";
    EXPECT_NE(left->likeHeart(), nullptr);
    // Off both rivals and their frames: not claimed, no press.
    awaitPair(mark);
    const Vec2 off = origin() + Vec2(10, visible().height - 200);
    ASSERT_FALSE(mark->leftRival()->isDzSeleted(off) || mark->rightRival()->isDzSeleted(off));
    // The touch is made by hand and given straight to onTouchDown, because the test needs its
    // return value, which tells whether the touch was claimed.
    Retained<Touch> touch = Retained<Touch>::adopt(new Touch());
    touch->begin(0, off);
    EXPECT_FALSE(mark->onTouchDown(touch.get()));
    EXPECT_EQ(mark->pressedRival(), nullptr);
}

// --- countdown -------------------------------------------------------------------------------

TEST_F(ContestTest, TheCountdownShowsThreeTwoOneOneSecondApartThenTheResults) {
    struct Case {
        Language language;
        double first;  // from the start of the countdown to "2"
        const char* bubble;
    };
    for (const Case& c : {Case{Language::English, 2.9, "ml_talk2.png"}, Case{Language::Chinese, 6.4, "ml_talk2_cn.png"}}) {
        SCOPED_TRACE(c.bubble);
        MarkLayer* mark = atLikes(c.language);
        likeThree(mark);
        // The countdown starts 0.72 s after the third like.
        int guard = 0;
        while (mark->step() != 3 && guard++ < 120) h().step();
        // The loop above gives up after 120 frames, about 2 s, well beyond the 0.72 s needed. This
        // assertion catches a countdown that did not start.
        ASSERT_EQ(mark->step(), 3);
        EXPECT_TRUE(played("WaitScore:002"));
        ASSERT_TRUE(mark->host() && mark->talkBubble() && mark->caption());
        EXPECT_EQ(textureOf(mark->talkBubble()), c.bubble);
        EXPECT_EQ(mark->talkBubble()->position(), Vec2(175, 305));
        // caption() was the title during the likes. Here it is the picture of the number, a child
        // of the speech panel, so its position is in the panel's own coordinates.
        EXPECT_EQ(mark->caption()->position(), Vec2(175, 163));
        EXPECT_EQ(mark->caption()->parent(), mark->speechPanel());
        // Each change is bracketed by 0.05 s on either side. In English "2" comes at 2.9 s, "1" at
        // 3.9 s and the results at 4.9 s; in Chinese at 6.4, 7.4 and 8.4 s.
        const struct {
            double at;  // seconds since the countdown started
            const char* picture;
            bool results;
        } frames[] = {{0.0, "ml_countdown3.png", false},      {c.first - 0.05, "ml_countdown3.png", false},
                      {c.first + 0.05, "ml_countdown2.png", false}, {c.first + 0.95, "ml_countdown2.png", false},
                      {c.first + 1.05, "ml_countdown1.png", false}, {c.first + 1.95, "ml_countdown1.png", false},
                      {c.first + 2.05, "ml_countdown1.png", true}};
        double t = 0;
        for (const auto& f : frames) {
            SCOPED_TRACE(f.at);
            // The table holds times since the start, so only the difference is advanced: 0, then
            // 2.85, 0.1, 0.9 s and so on for English.
            h().advanceSeconds(f.at - t);
            t = f.at;
            EXPECT_EQ(textureOf(mark->caption()), f.picture);
            // A swapped picture must also take the size of its new texture; keeping the old size
            // would cut or misfit a number of other dimensions.
            const Size whole = mark->caption()->texture()->contentSize();
            EXPECT_EQ(mark->caption()->contentSize(), whole);
            EXPECT_EQ(loading() != nullptr, f.results);
        }
        EXPECT_EQ(mark->countdown(), 0);
        harness_.reset();
    }
}

// --- photo and banner ----------------------------------------------------------------------------

TEST_F(ContestTest, ThePhotoHidesTheCornerMenuAndTheBannerMovesIt) {
    // The answer is set before the contest is built, because the banner checks further down need a
    // height above zero.
    host_->setAnswer(102, "{768,90}");
    MarkLayer* mark = atLikes();
    ShareMenu* share = takePhoto(mark->mainMenu());
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->zOrder(), 888);
    EXPECT_FALSE(mark->mainMenu()->isVisible());
    h().pressBack();
    h().advanceSeconds(0.3);
    EXPECT_TRUE(mark->mainMenu()->isVisible());
    // The height is read back, not assumed to be 90. It must be above 0, or the moved and the
    // resting position of the menu would be the same and the test would prove nothing.
    const float banner = JNICommon::getBannerHeight();
    ASSERT_GT(banner, 0);
    Retained<Integer> shown(Integer::create(1)), hidden(Integer::create(2));
    // The value 1 lowers the menu by the banner's height and the value 2 puts it back.
    Notifications::instance().post(JNICommon::kBannerNotification, shown.get());
    EXPECT_EQ(mark->mainMenu()->menu()->position(), Vec2(0, -banner));
    Notifications::instance().post(JNICommon::kBannerNotification, hidden.get());
    EXPECT_EQ(mark->mainMenu()->menu()->position(), Vec2(0, 0));
}

// --- the rivals' looks ------------------------------------------------------------------------------

TEST_F(ContestTest, RivalsAreDressedWithinTheCataloguesRealCounts) {
    // A catalogue of few items; the hair palette's key 3 is a multicolour entry
    // and key 4 is missing, though the catalogue counts five hair colours.
    const std::string catalogue = R"(<plist><dict>
        <key>pupil</key><integer>2</integer><key>lip</key><integer>2</integer>
        <key>eyeBrow</key><integer>2</integer><key>eyeShadow</key><integer>2</integer>
        <key>eyeLash</key><integer>2</integer><key>facePic</key><integer>2</integer>
        <key>rouge</key><integer>2</integer><key>hat</key><integer>1</integer>
        <key>earring</key><integer>2</integer><key>necklace</key><integer>2</integer>
        <key>clothe</key><integer>2</integer><key>shoe</key><integer>1</integer>
        <key>hairColor</key><integer>5</integer><key>hairBack</key><integer>2</integer>
        <key>hairFront</key><integer>2</integer></dict></plist>)";
    // Only keys 0 to 2 are plain colours. The catalogue's count of five would also allow 3 and 4,
    // so a draw that trusted the count alone would sooner or later hit one of them.
    const std::string hair = R"(<plist><dict><key>0</key><string>1|2|3</string><key>1</key><string>200|30|60</string>
        <key>2</key><string>30|60|200</string><key>3</key><string>255|0|0,0|255|0</string></dict></plist>)";
    prepare(1, Language::English, 768, 1152, packWith({{"ItemCatalogue.plist", catalogue}, {"hairCol.plist", hair}}));
    Scene* scene = Scene::create();
    h().showScene(scene);
    // The looks are drawn at random, so one rival could pass by luck; sixteen make a draw out of
    // range likely to show.
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        RandomModel* r = RandomModel::create();
        ASSERT_NE(r, nullptr);
        scene->addChild(r);
        using L = ModelBase::MakeupLayer;
        // A count of 2 allows the indices 0 and 1, and 0 stands for nothing worn, so a rival who
        // must have lips coloured can only get 1.
        EXPECT_EQ(r->getMakeupIdx(L::Lip), 1);
        EXPECT_EQ(r->getMakeupIdx(L::EyeBrow), 1);
        EXPECT_LE(r->getPuilIdx(), 1);
        EXPECT_LE(r->getHatIdx(), 0) << "the catalogue holds no hat to draw";
        EXPECT_LE(r->getEarringIdx(), 1);
        EXPECT_LE(r->getNecklaceIdx(), 1);
        // Clothes and shoes differ from the other parts: their index 0 is a real item. Two clothes
        // allow 0 or 1, and a single shoe leaves only 0.
        EXPECT_TRUE(r->getClotheIdx() == 0 || r->getClotheIdx() == 1);
        EXPECT_EQ(r->getShoeIdx(), 0);
        EXPECT_LE(r->getDiamondIdx(), 0) << "no diamond category";
        EXPECT_EQ(r->getHairBakIdx(), 1);
        EXPECT_EQ(r->getHairFrontIdx(), 1);
        // Lips, eyebrows, clothes, shoes and the hair pair are certain even with this small
        // catalogue, which makes 5.
        EXPECT_GE(r->getStepLvl(), 5);
    }
    EXPECT_FALSE(h().log()->contains("not a plain colour")) << "hair colours stay among the plain ones";
    EXPECT_FALSE(h().log()->contains("has no colour"));
    EXPECT_TRUE(h().log()->contains("no category 'diamond'"));
}

// Recounts the level from the rival's getters and compares it with getStepLvl, so a part that is
// worn but not counted, or counted but not worn, makes the two differ.
TEST_F(ContestTest, ARivalsStepLevelCountsTheLookPartsHerDressingSet) {
    prepare();
    Scene* scene = Scene::create();
    h().showScene(scene);
    std::set<int> bodies;
    int wings = 0;
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        RandomModel* r = RandomModel::create();
        ASSERT_NE(r, nullptr);
        scene->addChild(r);
        bodies.insert(r->getModelIdx());
        EXPECT_TRUE(r->isFullModel());
        using L = ModelBase::MakeupLayer;
        int parts = 0;
        parts += r->getPuilIdx() > 0;
        for (L l : {L::Lip, L::EyeBrow, L::EyeLash, L::EyeShadow, L::Pic, L::Rouge}) parts += r->getMakeupIdx(l) > 0;
        parts += (r->getHatIdx() > 0) + (r->getEarringIdx() > 0) + (r->getNecklaceIdx() > 0);
        // Without hat, earring and necklace 100 is added, which no level can match, so the
        // comparison below also enforces at least one accessory.
        parts += (r->getHatIdx() > 0 || r->getEarringIdx() > 0 || r->getNecklaceIdx() > 0) ? 0 : 100;  // one at least
        parts += (r->getClotheIdx() >= 0) + (r->getShoeIdx() >= 0) + (r->getDiamondIdx() > 0);
        // Back and front hair count as one part together, and only when both are set.
        parts += r->getHairBakIdx() > 0 && r->getHairFrontIdx() > 0;
        // A rival without wings gives null here and skips the block. Wings are worth 3 in the
        // level, not 1 as the other parts are.
        if (auto* wing = dynamic_cast<DesignWing*>(r->wings())) {
            EXPECT_EQ(wing->zOrder(), -100);
            EXPECT_TRUE(wing->hasSelWing()) << "a style from 1 to 16";
            wings += 1;
            parts += 3;
        }
        EXPECT_EQ(r->getStepLvl(), parts);
        // The least is lips, eyebrows, eye shadow, one accessory, clothes, shoes and hair, which
        // makes 7. The most is 5 for pupils and face, 3 accessories, 3 for clothes, shoes and
        // diamond, 1 for hair and 3 for wings: 15.
        EXPECT_GE(r->getStepLvl(), 7);
        EXPECT_LE(r->getStepLvl(), 15);
        // Exactly one face choice: eye shadow alone, or eyelashes with a picture or rouge.
        const bool shadow = r->getMakeupIdx(L::EyeShadow) > 0, lash = r->getMakeupIdx(L::EyeLash) > 0;
        const bool pic = r->getMakeupIdx(L::Pic) > 0, rouge = r->getMakeupIdx(L::Rouge) > 0;
        EXPECT_TRUE((shadow && !lash && !pic && !rouge) || (!shadow && lash && (pic != rouge)));
    }
    EXPECT_GT(bodies.size(), 1u) << "random bodies";
    EXPECT_GT(wings, 0) << "about one rival in four has wings";
    EXPECT_TRUE(h().log()->contains("+++++++++++ranface = "));
}

TEST_F(ContestTest, APaletteColourIsReadOrBlack) {
    const std::string palette = R"(<plist><dict><key>1</key><string>10|20|30</string>
        <key>2</key><string>10|x|30</string><key>3</key><string>300|0|0</string><key>4</key><string>1|2</string>
        <key>5</key><string>255|0|0,0|255|0</string></dict></plist>)";
    prepare(1, Language::English, 768, 1152, packWith({{"hairCol.plist", palette}}));
    // Key 2 holds a letter, 3 a value above 255, 4 only two numbers, 5 two colours, and 9 does not
    // exist. Such an entry gives plain black and is not read in part: 10|x|30 does not become 10,
    // 0, 30.
    const struct {
        int key;
        const char* plist;
        Color3B colour;
    } cases[] = {{1, "hairCol.plist", {10, 20, 30}}, {2, "hairCol.plist", {0, 0, 0}}, {3, "hairCol.plist", {0, 0, 0}},
                 {4, "hairCol.plist", {0, 0, 0}},    {5, "hairCol.plist", {0, 0, 0}}, {9, "hairCol.plist", {0, 0, 0}},
                 {21, "brush1Col.plist", RandomModel::createColor(21, "brush1Col.plist")},
                 {1, "noSuchPalette.plist", {0, 0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.key) + " of " + c.plist);
        EXPECT_EQ(RandomModel::createColor(c.key, c.plist), c.colour);
    }
    // The wing palette holds the keys 1 to 21 the rivals draw from.
    h().log()->clear();
    // The log was cleared just before, so a mention of this palette can only come from these 21
    // reads.
    for (int k = 1; k <= 21; ++k) RandomModel::createColor(k, "brush1Col.plist");
    EXPECT_FALSE(h().log()->contains("brush1Col"));
}

}  // namespace
