// The host bridge: every wrapper's argument text, answers, adverts and the
// banner, host callbacks (also from a second thread), the immediate actions,
// capture, the camera result and the album save.
#include <functional>
#include <thread>

#include "GameTestSupport.h"
#include "audio/Audio.h"
#include "core/Director.h"
#include "core/Value.h"
#include "panels/MainMenuDelegate.h"
#include "render/Image.h"
#include "render/TextureCache.h"
#include "scene/Layer.h"
#include "scene/RenderTexture.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

using namespace eng;
using host::RecordingHost;

namespace {

// A native object that asked the host for an answer.
class Receiver : public Object {
public:
    // The thread is read inside onAnswer, so it is the one the bridge delivers on and not the one
    // the host called from.
    struct Got {
        int tag;
        std::string value;
        std::thread::id thread;
    };
    // The bridge was given a plain pointer, so it has to be told before the object dies. An answer
    // still queued at that moment then finds nobody registered and is dropped.
    ~Receiver() override { ZKUtils::unregisterCallback(this); }
    void onAnswer(int tag, const std::string& value) { got.push_back({tag, value, std::this_thread::get_id()}); }
    std::vector<Got> got;
};

// A screen with a corner menu: it receives the camera's picture.
class MenuScreen : public Layer, public MainMenuDelegate {
public:
    static MenuScreen* create() { return createObject<MenuScreen>(); }
    // A null sprite is recorded as an empty Size instead of being skipped, so the length of
    // pictures counts the calls and a wrongly delivered null would show up as an extra entry.
    void callBackForMagicOK(Sprite* sprite) override { pictures.push_back(sprite ? sprite->contentSize() : Size()); }
    std::vector<Size> pictures;
};

// Tests drive the wrappers, read what went out from host_, and get answers back through receiver_
// or through an observed notification. receiver_ is declared last and therefore destroyed first,
// so it unregisters itself while the other members still exist.
class BridgeTest : public gt::GameTest {
protected:
    // The start comes last and is needed for adverts: without it showAds sends nothing and asks
    // the director to quit. A test that rebuilds the harness or resets ZKUtils has to call start
    // again itself.
    void SetUp() override {
        gt::GameTest::SetUp();
        harness();
        ZKUtils::start();
    }

    // Observes a notification; answers the objects posted, as text ("<int>" for integers).
    std::vector<std::string>& observe(const std::string& name) {
        observed_[name];
        if (!observer_) observer_ = Retained<Object>::adopt(new Object());
        // One observer object serves all names. The angle brackets keep an Integer 1, stored as
        // <1>, apart from a String holding the text 1. A payload of another type still adds an
        // entry, so no post goes unnoticed.
        Notifications::instance().add(observer_.get(), name, [this, name](Object* o) {
            if (auto* i = as<Integer>(o)) observed_[name].push_back("<" + std::to_string(i->value()) + ">");
            else if (auto* s = as<eng::String>(o)) observed_[name].push_back(s->value());
            else observed_[name].push_back("?");
        });
        // Inserting into a std::map leaves references to its other elements valid, so a test can
        // observe several names, keep each result by reference and watch them fill up.
        return observed_[name];
    }

    // Makes a one-colour sprite of exactly w by h, so its size can be recognised after a round
    // trip. It comes back as a plain pointer; a test that goes on using it across steps holds it
    // in a Retained, as the camera test does.
    Sprite* solidSprite(int w, int h, const std::string& key) {
        Retained<Image> img = Image::create(w, h);
        img->fill(Color4B(200, 100, 50, 255));
        Texture* tex = TextureCache::instance().add(img.get(), key);
        return Sprite::createWithTexture(tex);
    }

    std::map<std::string, std::vector<std::string>> observed_;
    Retained<Object> observer_;
    Receiver receiver_;
};

TEST_F(BridgeTest, EveryWrapperSendsItsExactArgument) {
    using Call = RecordingHost::Call;
    Receiver* r = &receiver_;
    // Captured by reference in the getFolderFiles row, so it must be declared before the table and
    // live as long as the rows run.
    std::vector<std::string> files;
    struct Case {
        const char* name;
        std::function<void()> run;
        int action;
        Call call;
        // Compared for callback rows alone; in the others -1 is just a filler.
        int tag;
        const char* argument;
    };
    // Parameter order and field order differ in places. showAds puts the character first and the
    // name after the four numbers, giving 5,10,20,100,50,ban,30,40. showMoreGameButton moves its
    // last parameter c ahead of a and b. facebookUploadPhoto sends its third parameter first, so a
    // null there makes the text start with a bar. Tags travel beside the text: showARCamera's 4 is
    // seen in the record's tag and not in the argument.
    const Case cases[] = {
        {"openURL", [] { ZKUtils::openURL("http://x.y"); }, 1, Call::Void, -1, "http://x.y"},
        {"sendEMail", [] { ZKUtils::sendEMail("a", nullptr, "c", "d"); }, 2, Call::Void, -1, "a||c|d"},
        {"showMessageYesNo", [r] { ZKUtils::showMessageYesNo("Sure?", 9, r, &Receiver::onAnswer); }, 3, Call::Callback, 9, "Sure?"},
        {"showMessage", [] { ZKUtils::showMessage("hi"); }, 7, Call::Callback, -1, "hi"},
        {"facebookUploadPhoto", [] { ZKUtils::facebookUploadPhoto("/p.png", "b", nullptr); }, 8, Call::Void, -1, "|/p.png|b"},
        {"showAds", [] { ZKUtils::showAds("ban", '5', 10, 20, 100, 50, 0, Size(30, 40)); }, 12, Call::Void, -1,
         "5,10,20,100,50,ban,30,40"},
        {"showBanner", [] { JNICommon::showBanner(); }, 12, Call::Void, -1, "5,-2,-1,0,0,,0,0"},
        {"hideAds", [] { ZKUtils::hideAds(); }, 13, Call::Void, -1, ""},
        {"exitAppConfirm", [] { JNICommon::exitAppConfirm(); }, 16, Call::Void, -1, ""},
        {"showMoreGameButton", [] { ZKUtils::showMoreGameButton(1, 2, 3, 4, "a", "b", 0, 'c'); }, 19, Call::Void, -1,
         "1,2,3,4,c,a,b"},
        {"hideMoreGameButton", [] { ZKUtils::hideMoreGameButton(); }, 20, Call::Void, -1, ""},
        {"updateMoreGameData", [] { ZKUtils::updateMoreGameData("a", true, "b"); }, 21, Call::Void, -1, "a,1,b"},
        {"checkRatingOnStartup", [] { ZKUtils::checkRatingOnStartup(nullptr, 3, 5, false); }, 22, Call::Void, -1, ",3,5,0"},
        {"promptForRating", [] { ZKUtils::promptForRating("id", 1, 2, true); }, 23, Call::Void, -1, "id,1,2,1"},
        {"setMoreGameFolder", [] { ZKUtils::setMoreGameFolder("more"); }, 24, Call::Void, -1, "more"},
        {"showMoreGameDialog", [] { ZKUtils::showMoreGameDialog("a", "b"); }, 25, Call::Void, -1, "a,b"},
        {"getFolderFiles", [&files] { ZKUtils::getFolderFiles("image", files, ".png", 0); }, 28, Call::String, -1, "image|.png"},
        {"showAwardDialog", [] { ZKUtils::showAwardDialog("a", "b"); }, 29, Call::Void, -1, "a|b"},
        {"showARCamera",
         [r] { ZKUtils::showARCamera(4, "/t.png", true, false, false, true, r, &Receiver::onAnswer, true, nullptr); }, 30,
         Call::Callback, 4, "/t.png|1|0|0|1|1|"},
        {"showChartboost", [] { ZKUtils::showChartboost(2); }, 31, Call::Void, -1, "2"},
        {"showInterstitial", [] { JNICommon::showInterstitial(7); }, 31, Call::Void, -1, "0"},
        {"backPressed", [] { ZKUtils::backPressed(); }, 32, Call::String, -1, ""},
        {"getDeviceType", [] { ZKUtils::getDeviceType(); }, 33, Call::String, -1, ""},
        {"isAdsVisible", [] { ZKUtils::isAdsVisible(); }, 36, Call::String, -1, ""},
        {"getTemporaryFolderPath", [] { ZKUtils::getTemporaryFolderPath(); }, 40, Call::String, -1, ""},
        {"prepareAdsFullScreen", [] { ZKUtils::prepareAdsFullScreen("lvl"); }, 41, Call::Void, -1, "lvl"},
        {"showAdsFullScreen", [] { ZKUtils::showAdsFullScreen(); }, 42, Call::Void, -1, ""},
        {"umengEvent", [] { ZKUtils::umengEvent("e", "1", "2", nullptr); }, 43, Call::Void, -1, "e,1,2"},
        {"umengEvent0", [] { ZKUtils::umengEvent0("e"); }, 43, Call::Void, -1, "e"},
        {"umengEvent1", [] { ZKUtils::umengEvent1("e", "v"); }, 43, Call::Void, -1, "e,v"},
        {"talkingStartRecord", [r] { ZKUtils::talkingStartRecord(1, 2.5f, 0, true, 3, 6, r, &Receiver::onAnswer); }, 45,
         Call::Callback, 6, "1.000000,2.500000,0.000000,1,3.000000"},
        {"talkingStopRecord", [] { ZKUtils::talkingStopRecord(); }, 46, Call::Void, -1, ""},
        {"talkingStartPlayLast", [r] { ZKUtils::talkingStartPlayLast(0.5f, 7, r, &Receiver::onAnswer); }, 47,
         Call::Callback, 7, "0.500000"},
        {"talkingStopPlaying", [] { ZKUtils::talkingStopPlaying(false); }, 48, Call::Void, -1, "0"},
        {"clearAllLocalNotifications", [] { ZKUtils::clearAllLocalNotifications(); }, 49, Call::Void, -1, ""},
        {"addLocalNotification", [] { ZKUtils::addLocalNotification("come", 60, true, nullptr); }, 50, Call::Void, -1,
         "come|60.000000|1|"},
        {"isAdsReallyVisible", [] { ZKUtils::isAdsReallyVisible(); }, 57, Call::String, -1, ""},
        {"showForParentDialog", [] { ZKUtils::showForParentDialog("a", "b"); }, 63, Call::Void, -1, "a|b"},
        {"isNetworkAvailable", [] { ZKUtils::isNetworkAvailable(); }, 64, Call::String, -1, ""},
        {"getPlatformStoreName", [] { ZKUtils::getPlatformStoreName(); }, 78, Call::String, -1, ""},
        {"isMoreGameEnabled", [] { ZKUtils::isMoreGameEnabled(); }, 79, Call::String, -1, ""},
        {"setMoreGameDialogClickCallbackEnabled", [] { ZKUtils::setMoreGameDialogClickCallbackEnabled(true); }, 83,
         Call::Void, -1, "1"},
        {"setRateClickCallbackEnabled", [] { ZKUtils::setRateClickCallbackEnabled(false); }, 86, Call::Void, -1, "0"},
        {"setChartboostParentControlEnabled", [] { ZKUtils::setChartboostParentControlEnabled(); }, 97, Call::Void, -1, ""},
        {"getAdsSize", [] { ZKUtils::getAdsSize('5'); }, 102, Call::String, -1, "5"},
        {"getNuvraChannel", [] { ZKUtils::getNuvraChannel(); }, 126, Call::String, -1, ""},
        {"showNuvraCrossInterstitial", [] { ZKUtils::showNuvraCrossInterstitial(); }, 135, Call::Void, -1, ""},
        {"setNuvraNativeAndroidVersion", [] { ZKUtils::setNuvraNativeAndroidVersion(2); }, 136, Call::String, -1, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_->clearRecords();
        c.run();
        std::vector<RecordingHost::Record> sent = host_->records();
        // Exactly one record: a wrapper that also sent something else would fail here. This is an
        // ASSERT because the lines below index sent[0]; a failure therefore ends the whole test
        // and the remaining rows do not run.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].action, c.action);
        EXPECT_EQ(sent[0].call, c.call);
        if (c.call == Call::Callback) {
            EXPECT_EQ(sent[0].tag, c.tag);
        }
        EXPECT_EQ(sent[0].argument, c.argument);
    }
}

TEST_F(BridgeTest, PositionsAndSizesGoOutInScreenPixels) {
    // The old harness is let go before one with another screen size is built, and ZKUtils is
    // started again on top of the new one.
    harness_.reset();
    Harness::Options wide;
    wide.width = 1080;
    wide.height = 2340;  // scale 2.03125, viewport x -240
    harness(wide);
    ZKUtils::start();
    // Numbers are multiplied by 2.03125 and cut toward zero: y 20 gives 40.625, sent as 40, and
    // width 100 gives 203.125, sent as 203. The argument before the Size picks the horizontal
    // offset. With 0 the viewport x is added, 20.3125 - 240 = -219.6875, sent as -219; with 1
    // nothing is added, giving 20; with 2 it is added twice, 20.3125 - 480 = -459.6875, sent as
    // -459.
    ZKUtils::showAds("", '5', 10, 20, 100, 50, 0, Size(30, 40));
    ZKUtils::showAds("", '5', 10, 20, 100, 50, 1, Size(0, 0));
    ZKUtils::showAds("", '5', 10, 20, 100, 50, 2, Size(0, 0));
    auto sent = host_->recordsOf(12);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].argument, "5,-219,40,203,101,,60,81");
    EXPECT_EQ(sent[1].argument, "5,20,40,203,101,,0,0");
    EXPECT_EQ(sent[2].argument, "5,-459,40,203,101,,0,0");

    // The way back divides by the same scale: 1080 / 2.03125 is about 531.69 and 203 / 2.03125
    // about 99.94. The height does not return to the full 100 units, because 203.125 lost its
    // fraction on the way out.
    host_->setAnswer(102, "{1080,203}");
    Size s = ZKUtils::getAdsSize('5');
    EXPECT_NEAR(s.width, 531.69, 0.01);
    EXPECT_NEAR(s.height, 99.94, 0.01);
}

TEST_F(BridgeTest, AnswersAreReadAsTheHostMeansThem) {
    struct Case {
        int action;
        const char* answer;
        std::function<bool()> ask;
        bool expected;
    };
    // The rules differ by action. For 32 the text need not equal 1, since 10 also counts as yes,
    // and an empty answer means no. For 36 the capital Y counts and the small one does not. For 79
    // an empty answer means yes, so a host that says nothing leaves the feature on.
    const Case cases[] = {
        {32, "1", [] { return ZKUtils::backPressed(); }, true},
        {32, "10", [] { return ZKUtils::backPressed(); }, true},
        {32, "0", [] { return ZKUtils::backPressed(); }, false},
        {32, "", [] { return ZKUtils::backPressed(); }, false},
        {36, "Y", [] { return ZKUtils::isAdsVisible(); }, true},
        {36, "y", [] { return ZKUtils::isAdsVisible(); }, false},
        {57, "Y", [] { return ZKUtils::isAdsReallyVisible(); }, true},
        {64, "N", [] { return ZKUtils::isNetworkAvailable(); }, false},
        {79, "0", [] { return ZKUtils::isMoreGameEnabled(); }, false},
        {79, "", [] { return ZKUtils::isMoreGameEnabled(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.action) + " '" + c.answer + "'");
        host_->setAnswer(c.action, c.answer);
        EXPECT_EQ(c.ask(), c.expected);
    }

    host_->setAnswer(33, "phone");
    EXPECT_EQ(ZKUtils::getDeviceType(), "phone");
    // The second answer must go unnoticed: the first one is kept, and the count of 1 shows that
    // the host is not even asked again.
    host_->setAnswer(33, "tablet");
    EXPECT_EQ(ZKUtils::getDeviceType(), "phone") << "cached for the process";
    EXPECT_EQ(host_->count(33), 1u);

    // The answer N comes first, so the later true can only stem from the Y, which is also written
    // to the preferences as 1.
    host_->setAnswer(136, "N");
    ZKUtils::setNuvraNativeAndroidVersion(2);
    EXPECT_FALSE(ZKUtils::isUseNewAndroidAdRule());
    host_->setAnswer(136, "Y");
    ZKUtils::setNuvraNativeAndroidVersion(2);
    EXPECT_TRUE(ZKUtils::isUseNewAndroidAdRule());
    EXPECT_EQ(Prefs::shared().getInt("IsNewNuvraAndroidNativeVersion", 0), 1);

    host_->setAnswer(102, "{720,100}");
    EXPECT_FLOAT_EQ(JNICommon::getBannerHeight(), 100.0f);
    EXPECT_TRUE(harness().log()->contains("getAdomHeight old admobHeight = 100.000000"));
    // An unreadable answer gives 0 and not the 100 read just before, so no earlier height is
    // carried over.
    host_->setAnswer(102, "garbage");
    EXPECT_FLOAT_EQ(JNICommon::getBannerHeight(), 0.0f);
}

// Numbers from the host are believed only when they are finite and fit on the
// screen; anything else is no banner at all, with a log line.
TEST_F(BridgeTest, AdvertSizesThatDoNotFitOnTheScreenCountAsNoBanner) {
    for (const std::string& answer : gt::malformedAdvertSizes()) {
        // The trace is shortened since an answer may be very long; the check on line length below
        // guards the log against the same thing.
        SCOPED_TRACE(answer.substr(0, 32));
        host_->setAnswer(102, answer);
        // A fresh capture for each answer, so a line logged for an earlier one cannot satisfy the
        // check.
        log::Capture capture;
        EXPECT_EQ(ZKUtils::getAdsSize('5'), Size());
        EXPECT_EQ(JNICommon::getBannerHeight(), 0.0f);
        EXPECT_TRUE(capture.contains("advert size answer")) << "a log line says why";
        for (const std::string& line : capture.lines()) EXPECT_LT(line.size(), 400u) << "the answer is cut short";
    }
    // The limits are inclusive: 1152 is the full height of the default screen and still accepted.
    // An answer of {0,0} is well formed and gives the same height, 0, as a malformed one, so the
    // height alone does not tell them apart.
    const struct {
        const char* answer;
        float height;
    } fitting[] = {{"{768,90}", 90}, {"{0,0}", 0}, {"{768,1152}", 1152}};
    for (const auto& f : fitting) {
        host_->setAnswer(102, f.answer);
        EXPECT_FLOAT_EQ(JNICommon::getBannerHeight(), f.height) << f.answer;
    }
}

TEST_F(BridgeTest, AdvertsNeedTheStartAndRespectTheDisabledFlag) {
    // Undoes the start made in SetUp. The refused advert leaves a quit request behind, so the
    // director is reset and the harness rebuilt before the second half of the test.
    ZKUtils::resetState();  // not started
    ZKUtils::showAds("", '5', 0, 0, 0, 0, 0, Size());
    EXPECT_EQ(host_->count(12), 0u);
    EXPECT_TRUE(harness().log()->contains("please call ZKUtils::start(xxx, xxx)."));
    EXPECT_TRUE(Director::instance().quitRequested());
    Director::instance().reset();
    harness_.reset();
    harness();

    ZKUtils::start();
    ZKUtils::setAdsDisabled(true);
    auto& banner = observe(JNICommon::kBannerNotification);
    JNICommon::showBanner();
    ZKUtils::showChartboost(1);
    JNICommon::showInterstitial(0);
    ZKUtils::showAdsFullScreen();
    JNICommon::hideBanner();
    EXPECT_TRUE(host_->records().empty());
    EXPECT_TRUE(banner.empty());
    EXPECT_FALSE(JNICommon::isBannerShown()) << "no flag set while adverts are off";
    ZKUtils::setAdsDisabled(false);
    // This send also proves that the disabled showBanner left no trace: had it marked the banner
    // as shown, this call would count as a repeat and send nothing.
    JNICommon::showBanner();
    EXPECT_EQ(host_->count(12), 1u);
}

// The shown flag filters repeats. Of two shows in a row, the first sends 12 and posts <1>, while
// the second does neither; the hide then sends 13 and posts <2>. A hide with nothing shown sends
// nothing and posts nothing.
TEST_F(BridgeTest, BannerShowShowHide) {
    auto& banner = observe(JNICommon::kBannerNotification);
    JNICommon::hideBanner();
    EXPECT_TRUE(host_->records().empty()) << "nothing to hide";
    JNICommon::showBanner();
    JNICommon::showBanner();
    JNICommon::hideBanner();
    EXPECT_EQ(host_->actions(), (std::vector<int>{12, 13}));
    EXPECT_EQ(banner, (std::vector<std::string>{"<1>", "<2>"}));
}

TEST_F(BridgeTest, InterstitialPacing) {
    struct Case {
        const char* name;
        int every;
        bool force;
        int calls;
        size_t sent;
    };
    // With every = 3, seven calls send twice. Sending on the very first call would have meant
    // calls 1, 4 and 7, three in all, so the first call is held back. A value of 0 must not end in
    // a division by zero and behaves like 1. Forcing overrides the pace: with every = 5, three
    // calls send three times.
    const Case cases[] = {
        {"every third", 3, false, 7, 2},
        {"every 0 sends each time", 0, false, 4, 4},
        {"every 1", 1, false, 3, 3},
        {"forced", 5, true, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset sets the call count back, so each row starts from zero, and it also undoes the
        // start, which therefore has to follow.
        ZKUtils::resetState();
        ZKUtils::start();
        host_->clearRecords();
        for (int i = 0; i < c.calls; ++i) ZKUtils::showChartboost(c.every, c.force, false, 2);
        EXPECT_EQ(host_->count(31), c.sent);
        for (const auto& rec : host_->recordsOf(31)) EXPECT_EQ(rec.argument, "2");
    }

    host_->clearRecords();
    ZKUtils::showChartboostOnAppStartup(true, false, false, 1);
    EXPECT_EQ(host_->count(31), 0u);
    ZKUtils::showChartboostOnAppResume(false, false, 1);
    ASSERT_EQ(host_->count(31), 1u);
    EXPECT_EQ(host_->recordsOf(31)[0].argument, "2");

    host_->clearRecords();
    // The first play is used up by this call even though nothing is sent: the stored flag turns
    // false, and later presses are judged by time alone.
    ZKUtils::showChartboostOnPlayButton(false, false, false, 1);
    EXPECT_EQ(host_->count(31), 0u) << "never on the first play";
    EXPECT_FALSE(Prefs::shared().getBool("isFirstPlay", true));
    harness().advanceSeconds(1);
    ZKUtils::showChartboostOnPlayButton(false, false, false, 1);
    EXPECT_EQ(host_->count(31), 0u) << "throttled for 3 s";
    // This press comes 3.5 s after the first and 2.5 s after the refused one. It goes through, so
    // a refused press does not restart the 3 s wait.
    harness().advanceSeconds(2.5);
    ZKUtils::showChartboostOnPlayButton(false, false, false, 1);
    ASSERT_EQ(host_->count(31), 1u);
    EXPECT_EQ(host_->recordsOf(31)[0].argument, "1");
}

TEST_F(BridgeTest, CallbacksFromASecondThreadArriveInOrderOnTheMainThread) {
    // Registers the receiver for action 3. The answers below carry tags 5 and 6 instead of the 3
    // asked with and still arrive, because routing goes by action; the tag is passed through
    // unchanged. The registration also outlasts an answer, as the third one arrives without a new
    // question.
    ZKUtils::showMessageYesNo("q", 3, &receiver_, &Receiver::onAnswer);
    RecordingHost::callBackFromThread({{5, "first", 3}, {6, "second", 3}});
    EXPECT_TRUE(receiver_.got.empty()) << "never inside the host's call";
    // Queued once by the bridge and delivered at the very next step.
    harness().step();
    ASSERT_EQ(receiver_.got.size(), 2u);
    EXPECT_EQ(receiver_.got[0].tag, 5);
    EXPECT_EQ(receiver_.got[0].value, "first");
    EXPECT_EQ(receiver_.got[1].tag, 6);
    EXPECT_EQ(receiver_.got[1].value, "second");
    for (const auto& g : receiver_.got) EXPECT_EQ(g.thread, std::this_thread::get_id());

    // On the main thread: delivered at the next step, not inside the call.
    RecordingHost::callBack(8, "third", 3);
    EXPECT_EQ(receiver_.got.size(), 2u);
    harness().step();
    ASSERT_EQ(receiver_.got.size(), 3u);
    EXPECT_EQ(receiver_.got[2].value, "third");
}

TEST_F(BridgeTest, DestroyedOrMissingReceiverGetsNothing) {
    {
        // The inner block sets the order under test: the answer is queued while the receiver
        // lives, the receiver dies at the closing brace, and the step that would deliver it comes
        // afterwards.
        Receiver gone;
        ZKUtils::showMessageYesNo("q", 3, &gone, &Receiver::onAnswer);
        RecordingHost::callBack(1, "late", 3);
    }  // unregisters in its destructor before delivery
    harness().step(2);
    EXPECT_TRUE(harness().log()->contains("dropped"));
    EXPECT_FALSE(ZKUtils::hasRegisteredCallback());
    RecordingHost::callBack(1, "nobody", 3);
    harness().step(2);
    // This receiver was never registered in the test, so an answer without an owner must not end
    // up with it either.
    EXPECT_TRUE(receiver_.got.empty());
}

// A callback reaches the registered receiver only for the action it was
// registered with, among those that answer with a callback; any other action
// (an unknown number, another service's answer) is logged and dropped.
TEST_F(BridgeTest, HostCallbacksAreRoutedByActionAndTheRestAreDropped) {
    // The callback's fields are tag, value and action. Two refusals are told apart: 47 is an
    // action that answers by callback, so it meets the message about waiting for 45, whereas 999
    // and -1 are unknown. So is 13, which the bridge does send but which has no answer.
    const struct Case {
        int registeredAction;  // 3 yes/no message, 30 camera, 45 recording, 47 playback
        RecordingHost::Callback callback;
        bool delivered;
        const char* log;  // a fragment of the line that tells why it was dropped
    } cases[] = {
        {3, {9, "yes", 3}, true, nullptr},
        {3, {9, "stray", 999}, false, "unknown action 999"},
        {3, {9, "stray", -1}, false, "unknown action -1"},
        {3, {9, "other service", 30}, false, "waits for action 3"},
        {45, {6, "recorded", 45}, true, nullptr},
        {45, {6, "played", 47}, false, "waits for action 45"},
        {47, {7, "played", 47}, true, nullptr},
        {3, {9, "a void action", 13}, false, "unknown action 13"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.registeredAction) + " <- " + std::to_string(c.callback.action));
        // The receiver is shared by all rows, so answers from the previous row have to go first.
        // Its registration is replaced by the call in the switch.
        receiver_.got.clear();
        switch (c.registeredAction) {
            case 3: ZKUtils::showMessageYesNo("q", 9, &receiver_, &Receiver::onAnswer); break;
            case 45: ZKUtils::talkingStartRecord(1, 2, 0, true, 3, 6, &receiver_, &Receiver::onAnswer); break;
            case 47: ZKUtils::talkingStartPlayLast(0.5f, 7, &receiver_, &Receiver::onAnswer); break;
        }
        log::Capture capture;
        // Each callback is sent twice, once from this thread and once from another, so both ways
        // in pass the same check. That is why two deliveries, or two log lines, are expected.
        RecordingHost::callBack(c.callback.tag, c.callback.value, c.callback.action);
        RecordingHost::callBackFromThread({c.callback});
        harness().step(2);
        if (c.delivered) {
            ASSERT_EQ(receiver_.got.size(), 2u);
            EXPECT_EQ(receiver_.got[0].tag, c.callback.tag);
            EXPECT_EQ(receiver_.got[1].value, c.callback.value);
        } else {
            EXPECT_TRUE(receiver_.got.empty());
            // The rows that are delivered have a null fragment, which is never read because only
            // this branch uses it.
            EXPECT_EQ(capture.count(c.log), 2u) << "one line per dropped callback";
        }
    }
}

TEST_F(BridgeTest, ImmediateActions) {
    Harness& h = harness();
    makeSounds({"sound/m.mp3", "sound/e.mp3"});
    ASSERT_TRUE(Music::play("sound/m.mp3"));
    int fx = Effects::play("sound/e.mp3", true);
    ASSERT_GT(fx, 0);

    // Actions 54 and 55 pause and resume music and effects. On the main thread they act within the
    // call, unlike answers to a receiver, which wait for the next step even there; hence no step
    // before the checks.
    RecordingHost::callBack(0, "", 54);
    EXPECT_TRUE(Music::isPaused());
    EXPECT_TRUE(Effects::isPaused(fx));
    RecordingHost::callBack(0, "", 55);
    EXPECT_TRUE(Music::isPlaying());
    EXPECT_TRUE(Effects::isPlaying(fx));

    // From another thread they act at the next step.
    RecordingHost::callBackFromThread({{0, "", 54}});
    EXPECT_TRUE(Music::isPlaying());
    h.step();
    EXPECT_TRUE(Music::isPaused());
    RecordingHost::callBackFromThread({{0, "", 55}});
    h.step();
    EXPECT_TRUE(Effects::isPlaying(fx));

    Retained<Image> img = Image::create(2, 2);
    TextureCache::instance().add(img.get(), "unused-probe");
    // Confirms that the texture is really in the cache, or the null found after the callback would
    // prove nothing.
    ASSERT_NE(TextureCache::instance().find("unused-probe"), nullptr);
    // The arguments are tag, value and action, so this is action 0 with tag 15. No sprite uses the
    // probe texture, and it is dropped from the cache within the call.
    RecordingHost::callBack(15, "", 0);
    EXPECT_EQ(TextureCache::instance().find("unused-probe"), nullptr);

    // Checked beforehand, so that the quit request found below can only come from action 16.
    EXPECT_FALSE(Director::instance().quitRequested());
    RecordingHost::callBack(0, "", 16);
    EXPECT_TRUE(Director::instance().quitRequested());
}

TEST_F(BridgeTest, Action56PostsOnlyWellFormedNames) {
    auto& evt = observe("evt");
    auto& e = observe("e");
    auto& banner = observe(JNICommon::kBannerNotification);
    // The value is split at its first comma into a name and a payload: evt,a,b posts a,b under
    // evt, and e, posts an empty text under e. Without a comma, or with nothing before it, nothing
    // is posted. The entry with BannerAds_NOTIFICATION must not reach the banner's observer, so
    // the host cannot pass for the bridge there.
    const char* values[] = {"evt,abc", ",abc", "nocomma", "BannerAds_NOTIFICATION,1", "e,", "evt,a,b"};
    for (const char* v : values) RecordingHost::callBack(0, v, 56);
    EXPECT_EQ(evt, (std::vector<std::string>{"abc", "a,b"}));
    EXPECT_EQ(e, (std::vector<std::string>{""}));
    EXPECT_TRUE(banner.empty());
    RecordingHost::callBackFromThread({{0, "evt,later", 56}});
    EXPECT_EQ(evt.size(), 2u);
    harness().step();
    EXPECT_EQ(evt.back(), "later");
}

TEST_F(BridgeTest, CameraCaptureAndResult) {
    Harness& h = harness();
    MenuScreen* screen = MenuScreen::create();
    Scene* scene = Scene::create();
    scene->addChild(screen);
    h.showScene(scene);

    // Held here because the sprite has no parent and is used again after several steps. Its
    // position away from the origin lets the check below notice if the capture moved it and did
    // not put it back.
    Retained<Sprite> subject = solidSprite(8, 6, "subject");
    subject->setPosition(100, 100);
    const std::string shot = h.writableFolder() + "shot.png";
    host_->setShotTempPath(shot);
    JNICommon::showCamera(subject.get());
    EXPECT_EQ(subject->position(), Vec2(100, 100)) << "put back after the capture";
    ASSERT_TRUE(gt::exists(shot));
    RecordingHost::Record sent;
    ASSERT_TRUE(host_->last(30, &sent));
    EXPECT_EQ(sent.argument, shot + "|1|0|0|1|1|");
    EXPECT_EQ(sent.tag, 0);

    // Plays the host's part by handing back the very file that the capture wrote. The picture
    // reaches the screen at the next step and measures 8 by 6 again, so nothing was cropped or
    // scaled on the way.
    RecordingHost::callBack(0, shot, 30);
    EXPECT_TRUE(screen->pictures.empty());
    h.step();
    ASSERT_EQ(screen->pictures.size(), 1u);
    EXPECT_EQ(screen->pictures[0], Size(8, 6));

    // Unreadable picture: logged and dropped.
    CameraCallBackObject::shared()->sendCameraResult(0, h.writableFolder() + "missing.png");
    // MenuScreen would have recorded even a null sprite, so an unchanged count shows that it was
    // not called at all.
    EXPECT_EQ(screen->pictures.size(), 1u);
    EXPECT_TRUE(h.log()->contains("unreadable"));

    // No corner-menu owner on screen.
    h.showScene(Scene::create());
    CameraCallBackObject::shared()->sendCameraResult(0, shot);
    EXPECT_TRUE(h.log()->contains("no corner-menu owner"));

    host_->clearRecords();
    JNICommon::shareByActivityView(subject.get());
    ASSERT_TRUE(host_->last(8, &sent));
    EXPECT_EQ(sent.argument, "|" + shot + "|");

    // No temporary path: the capture ends, nothing goes out.
    host_->clearRecords();
    // With an empty path there is no file to name, so neither action 30 nor action 8 may go out.
    // The records were cleared just before, so the empty list covers both calls.
    host_->setShotTempPath("");
    JNICommon::showCamera(subject.get());
    JNICommon::shareByActivityView(subject.get());
    EXPECT_TRUE(host_->actions().empty());
    // A path that cannot be written: nothing goes out either.
    host_->setShotTempPath("/nonexistent-folder/x/shot.png");
    JNICommon::shareByActivityView(subject.get());
    EXPECT_TRUE(host_->actions().empty());
}

TEST_F(BridgeTest, AlbumSaveSendsOnlyAfterARealSave) {
    Harness& h = harness();
    // Nothing has been captured yet, so both saves answer with an empty path.
    EXPECT_EQ(ZKUtils::saveLastScreenShot(true, false), "") << "nothing held";
    EXPECT_EQ(ZKUtils::saveLastScreenShotToSystemAlbum("pic_", false, false), "");

    Sprite* subject = solidSprite(16, 16, "album-subject");
    subject->setAnchor(0, 0);
    // The capture is held by ZKUtils and not used up by a save: every later save in this test
    // works from this single one, and the last successful one comes after several others.
    ASSERT_NE(ZKUtils::captureScreen(subject, Rect(0, 0, 16, 16), false), nullptr);

    const std::string album = h.writableFolder() + "album";
    // The folder has to exist beforehand; a save into a missing one fails, as the loop below
    // shows.
    std::filesystem::create_directories(album);
    host_->setAnswer(5, album);
    host_->clearRecords();
    std::string path = ZKUtils::saveLastScreenShotToSystemAlbum("pic_", false, true);
    EXPECT_EQ(path, album + "/pic_" + ZKUtils::getSystemYMDHMS() + ".png");
    EXPECT_TRUE(gt::exists(path));
    // The order is the rule here: 5 asks for the folder, 17 passes on the finished file's path,
    // and 34 follows with an empty argument. The last two depend on a file that was really
    // written.
    EXPECT_EQ(host_->actions(), (std::vector<int>{5, 17, 34}));
    EXPECT_EQ(host_->recordsOf(5)[0].argument, "pic_");
    EXPECT_EQ(host_->recordsOf(17)[0].argument, path);
    EXPECT_EQ(host_->recordsOf(34)[0].argument, "");

    // Two ways to fail: the host names no folder, or names one that does not exist. Either way the
    // question itself has gone out, so 5 is recorded and nothing after it.
    for (const char* answer : {"", "/nonexistent-folder/deeper"}) {
        SCOPED_TRACE(answer);
        host_->setAnswer(5, answer);
        host_->clearRecords();
        EXPECT_EQ(ZKUtils::saveLastScreenShotToSystemAlbum("pic_", true, false), "");
        EXPECT_EQ(host_->actions(), std::vector<int>{5}) << "no 17 or 34 after a failed save";
    }

    // The temporary folder gains its "/"; a failed save answers "".
    host_->setAnswer(40, h.writableFolder() + "tmpdir");
    std::filesystem::create_directories(h.writableFolder() + "tmpdir");
    EXPECT_EQ(ZKUtils::saveLastScreenShot(true, false), h.writableFolder() + "tmpdir/screenshot.jpg");
    host_->setAnswer(40, "/nonexistent-folder");
    EXPECT_EQ(ZKUtils::saveLastScreenShot(false, false), "");
}

}  // namespace
