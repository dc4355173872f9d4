// Skeletal armatures: events on the right step, poses (easing, parents,
// blending), display changes, opacity forwarding, counted registration and
// refused files.
#include <functional>

#include "ContentFixture.h"
#include "scene/Armature.h"
#include "core/Director.h"
#include "scene/FrameCache.h"
#include "scene/Scene.h"

using namespace eng;
using namespace eng::test;

namespace {

// Each channel is 0 or 255 and alpha is full, so premultiplying leaves these colours as they are.
const Color4B kRed(255, 0, 0, 255), kBlue(0, 0, 255, 255), kGreen(0, 255, 0, 255), kYellow(255, 255, 0, 255);

// body: a 4 × 4 red square centred on the origin; head: a 2 × 2 blue square on
// top of it, 10 up. "act0" slides the head 30 right in 30 frames (easing
// chosen by the test); "act1" turns the body 90 degrees clockwise.
std::string dancerFile(const std::string& headEasing = "linear", const std::string& extraTimeline = "") {
    // headEasing becomes the easing of the head's first key. extraTimeline is pasted right after
    // the head's closing bracket, so a non-empty one must begin with a comma. Several tests search
    // this text for exact fragments, so changing its spacing or key order breaks them.
    return R"({ "format": 1, "fps": 60, "armatures": [ { "name": "dancer",
  "bones": [
    { "name": "body", "parent": "", "x": 0, "y": 0, "z": 0,
      "displays": [ { "image": "red.png", "anchorX": 0.5, "anchorY": 0.5 } ] },
    { "name": "head", "parent": "body", "x": 0, "y": 10, "z": 1,
      "displays": [ { "image": "blue.png", "anchorX": 0.5, "anchorY": 0 } ] } ],
  "animations": [
    { "name": "act0", "frames": 30, "loop": false,
      "timelines": { "head": [ { "frame": 0, "x": 0, "easing": ")" +
           headEasing + R"(" }, { "frame": 30, "x": 30 } ] )" + extraTimeline + R"( } },
    { "name": "act1", "frames": 30, "loop": true, "blendFrames": 6,
      "timelines": { "body": [ { "frame": 0, "rotation": 0 }, { "frame": 30, "rotation": 90 } ] } } ] } ] })";
}

// One listener call, stamped with the value of stepNo when it arrived. Step 0 means the event
// fired inside playIndex, before the first step ran.
struct Event {
    int step;
    MovementEvent event;
    std::string movement;
    bool operator==(const Event& o) const { return step == o.step && event == o.event && movement == o.movement; }
};

// Defined beside Event so that googletest finds it by argument-dependent lookup and prints
// readable lists when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Event& e) {
    // Indexed by the enum's integer value, so the order must match MovementEvent and a new event
    // needs a name here too.
    const char* names[] = {"start", "complete", "loopComplete"};
    return os << "{" << e.step << " " << names[int(e.event)] << " " << e.movement << "}";
}

}  // namespace

// Starts each test with a scene on show and the dancer file registered once. googletest builds a
// new fixture object per test, so events and stepNo begin empty and zero; ArmatureLibrary is
// reached through static calls, which is why tests that load their own file purge it first.
struct ArmatureTest : ContentTest {
    Scene* scene = nullptr;
    int stepNo = 0;
    // Shared by every armature that dancer() makes, so a test using several must clear it or look
    // only at the last entry.
    std::vector<Event> events;

    void SetUp() override {
        ContentTest::SetUp();
        scene = harness().showScene();
        pngFile("red.png", 4, 4, [](int, int) { return kRed; });
        pngFile("blue.png", 2, 2, [](int, int) { return kBlue; });
        writeFile("dancer.ExportJson", dancerFile());
        // This is the first registration, which RegistrationIsCounted includes in its count of 2.
        // A fatal failure here makes googletest skip the test body.
        ASSERT_TRUE(ArmatureLibrary::addFile("dancer.ExportJson"));
    }

    // Creates an armature from whatever file currently provides the name "dancer", hooks its
    // events to the shared list and puts it in the scene. The optional callback runs after the
    // event is recorded.
    Armature* dancer(std::function<void(Armature*, MovementEvent, const std::string&)> also = nullptr) {
        Armature* a = Armature::create("dancer");
        // The ASSERT macros need a function returning void, so a failed creation is reported here
        // and null is returned by hand.
        EXPECT_NE(a, nullptr);
        if (!a) return nullptr;
        // The callback is captured by value because the listener runs long after this parameter is
        // gone.
        a->motion()->setListener([this, also](Armature* arm, MovementEvent e, const std::string& m) {
            // Recording comes before the callback because the callback may start another movement,
            // whose Start event arrives in a nested call. The other way round, that Start would be
            // listed ahead of the Complete that caused it.
            events.push_back({stepNo, e, m});
            if (also) also(arm, e, m);
        });
        scene->addChild(a);
        return a;
    }

    void steps(int n) {
        for (int i = 0; i < n; ++i) {
            // Raised before the step runs, so an event fired during the 30th step is stamped 30,
            // and one fired between steps carries the number of the last step done.
            ++stepNo;
            harness().step();
        }
    }

    // Where a bone's origin sits relative to the body's, in the armature's space.
    static Vec2 offsetFromBody(Armature* a, const std::string& bone) {
        // Applying the transform to the zero vector gives the place of the bone's own origin.
        Vec2 b = a->bone(bone)->poseTransform().apply(Vec2());
        Vec2 body = a->bone("body")->poseTransform().apply(Vec2());
        // Subtracting the body cancels a shift common to both bones. At rest the head gives (0,
        // 10).
        return b - body;
    }
};

TEST_F(ArmatureTest, CompleteFiresOnceOnTheLastFrame) {
    Armature* a = dancer();
    ASSERT_TRUE(a->motion()->playIndex(0));
    EXPECT_EQ(a->motion()->current(), "act0");
    // 30 frames at 60 frames per second make 0.5 seconds, looked up once by index and once by
    // name.
    EXPECT_FLOAT_EQ(a->motion()->duration(0), 0.5f);
    EXPECT_FLOAT_EQ(a->motion()->duration("act1"), 0.5f);
    // Linear easing halfway through 30 frames puts the head at 30 × 15 / 30 = 15.
    steps(15);
    EXPECT_NEAR(offsetFromBody(a, "head").x, 15, 1e-3);
    // This reaches step 29, one before the end, where the movement must still be playing.
    steps(14);
    EXPECT_TRUE(a->motion()->isPlaying());
    // Runs on to step 100, 70 steps past the end, so that a repeated Complete would show up in the
    // list.
    steps(71);
    const std::vector<Event> want = {{0, MovementEvent::Start, "act0"}, {30, MovementEvent::Complete, "act0"}};
    EXPECT_EQ(events, want);
    EXPECT_FALSE(a->motion()->isPlaying());
    EXPECT_NEAR(offsetFromBody(a, "head").x, 30, 1e-3);  // the last pose holds
}

TEST_F(ArmatureTest, LoopingFiresLoopCompleteAtEveryWrap) {
    Armature* a = dancer();
    // The last argument makes act0 loop although its entry in the file says "loop": false.
    ASSERT_TRUE(a->motion()->playIndex(0, -1, 1));
    // Wraps fall on steps 30, 60 and 90; the next would be 120. A looping movement reports
    // LoopComplete in place of Complete.
    steps(95);
    const std::vector<Event> want = {{0, MovementEvent::Start, "act0"},
                                     {30, MovementEvent::LoopComplete, "act0"},
                                     {60, MovementEvent::LoopComplete, "act0"},
                                     {90, MovementEvent::LoopComplete, "act0"}};
    EXPECT_EQ(events, want);
    EXPECT_TRUE(a->motion()->isPlaying());
}

// Both halves change the motion from inside its own listener: the first removes the listener that
// is running, the second starts a new movement from the Complete event.
TEST_F(ArmatureTest, CallbacksMayClearTheListenerOrStartTheNextMovement) {
    Armature* a = dancer([](Armature* arm, MovementEvent e, const std::string&) {
        if (e == MovementEvent::LoopComplete) arm->motion()->clearListener();
    });
    a->motion()->playIndex(0, -1, 1);
    // The listener goes away during step 30, so the wraps at 60 and 90 are not recorded.
    steps(100);
    EXPECT_EQ(events.size(), 2u);  // start and the first loop-complete only

    // The first armature stays in the scene and goes on looping, but without a listener it adds
    // nothing more. Resetting stepNo lets the second one count from 0.
    events.clear();
    stepNo = 0;
    Armature* b = dancer([](Armature* arm, MovementEvent e, const std::string& m) {
        if (e == MovementEvent::Complete && m == "act0") arm->motion()->playIndex(1);
    });
    b->motion()->playIndex(0);
    // Step 30 completes act0 and starts act1 within the same step; step 31 shows that act1 keeps
    // running without further events.
    steps(31);
    const std::vector<Event> want = {{0, MovementEvent::Start, "act0"},
                                     {30, MovementEvent::Complete, "act0"},
                                     {30, MovementEvent::Start, "act1"}};
    EXPECT_EQ(events, want);
    EXPECT_EQ(b->motion()->current(), "act1");
    EXPECT_TRUE(b->motion()->isPlaying());
}

// Asks for things that do not exist in the middle of a movement, then checks that the movement
// still ends on its original step.
TEST_F(ArmatureTest, UnknownMovementsAndBonesChangeNothing) {
    Armature* a = dancer();
    a->motion()->playIndex(0);
    steps(5);
    // Emptied so that the count below covers just the four failed lookups, one line each: two
    // indexes, one movement name and one bone name.
    logs().clear();
    EXPECT_FALSE(a->motion()->playIndex(5));
    EXPECT_FALSE(a->motion()->playIndex(-2));
    EXPECT_FALSE(a->motion()->play("fly"));
    EXPECT_EQ(a->bone("tail"), nullptr);
    EXPECT_EQ(logs().lines().size(), 4u);
    EXPECT_EQ(a->motion()->current(), "act0");
    EXPECT_TRUE(a->motion()->isPlaying());
    // 5 + 25 = 30 steps in total, so completion at step 30 proves that the refused calls neither
    // restarted nor delayed act0.
    steps(25);
    EXPECT_EQ(events.back(), (Event{30, MovementEvent::Complete, "act0"}));
    logs().clear();
    EXPECT_EQ(Armature::create("nobody"), nullptr);
    EXPECT_TRUE(logs().contains("nobody"));
}

TEST_F(ArmatureTest, PosesFollowEasingParentsAndBlending) {
    struct Case {
        const char* easing;
        float atHalf;
    };
    // Expected x after 15 of 30 frames on the way from 0 to 30. quadIn gives 30 × 0.5² = 7.5,
    // sineInOut crosses the middle at 15, and hold stays on the first key's 0 until the next key
    // is reached.
    const std::vector<Case> cases = {{"linear", 15}, {"quadIn", 7.5f}, {"sineInOut", 15}, {"hold", 0}};
    for (const Case& c : cases) {
        // Drops the earlier file that also defines "dancer", so the name can only lead to the file
        // written for this case.
        ArmatureLibrary::purge();
        writeFile("eased.ExportJson", dancerFile(c.easing));
        ASSERT_TRUE(ArmatureLibrary::addFile("eased.ExportJson"));
        Armature* a = dancer();
        a->motion()->playIndex(0);
        steps(15);
        EXPECT_NEAR(offsetFromBody(a, "head").x, c.atHalf, 1e-3) << c.easing;
        a->removeFromParent();
    }
    // The body turns 90 degrees clockwise: the head, 10 above, ends 10 to the right.
    Armature* a = dancer();
    // The last 0 plays act1 once although the file loops it. After 30 steps the body therefore
    // rests at 90 degrees instead of wrapping back to 0.
    a->motion()->playIndex(1, 0, 0);
    steps(30);
    Vec2 head = offsetFromBody(a, "head");
    EXPECT_NEAR(head.x, 10, 1e-3);
    EXPECT_NEAR(head.y, 0, 1e-3);
    // Blending over act1's 6 frames from act0's held end pose (head 30 right,
    // body straight). After 3 frames, halfway: head 15 right, the body at half
    // of act1's 9 degrees.
    Armature* b = dancer();
    // The library still holds the "hold" file from the last case. That does not matter here,
    // because frame 30 is a key itself and act0 still ends with the head at 30.
    b->motion()->playIndex(0);
    steps(30);
    b->motion()->playIndex(1);
    steps(3);
    // After 3 frames act1 alone would have the body at 90 × 3 / 30 = 9 degrees; blended half and
    // half with 0 that is 4.5.
    const double r = 4.5 * M_PI / 180.0;
    Vec2 mid = offsetFromBody(b, "head");
    // A clockwise turn by r takes (x, y) to (x cos r + y sin r, −x sin r + y cos r). Here the
    // head's offset before the turn is (15, 10), as the parent's rotation also carries the blended
    // slide.
    EXPECT_NEAR(mid.x, 15 * std::cos(r) + 10 * std::sin(r), 1e-2);
    EXPECT_NEAR(mid.y, -15 * std::sin(r) + 10 * std::cos(r), 1e-2);
    // After 6 frames act1 alone: head at rest, body at 18 degrees.
    steps(3);
    Vec2 end = offsetFromBody(b, "head");
    // The blend is over, so the slide is gone and (0, 10) turned by 90 × 6 / 30 = 18 degrees gives
    // about (3.09, 9.51).
    EXPECT_NEAR(end.x, 10 * std::sin(18 * M_PI / 180.0), 1e-2);
    EXPECT_NEAR(end.y, 10 * std::cos(18 * M_PI / 180.0), 1e-2);
}

// The size is the union of both displays at rest: x from −2 to 2 and y from −2 to 12, hence 4 ×
// 14.
TEST_F(ArmatureTest, RestBoundsGiveContentSizeAndAnchor) {
    Armature* a = dancer();
    // Body (−2, −2)…(2, 2) and head (−1, 10)…(1, 12).
    EXPECT_EQ(a->contentSize(), Size(4, 14));
    a->setPosition(100, 100);
    Rect box = a->boundingBox();
    // With the default anchor the armature's origin, not its corner, sits on the position, so the
    // box begins at 100 − 2 = 98 on both axes.
    EXPECT_NEAR(box.minX(), 98, 1e-3);
    EXPECT_NEAR(box.minY(), 98, 1e-3);
    EXPECT_NEAR(box.size.width, 4, 1e-3);
    EXPECT_NEAR(box.size.height, 14, 1e-3);
    // An explicit anchor replaces that default: the middle of the 4 × 14 box now falls on the
    // position.
    a->setAnchor(0.5f, 0.5f);
    box = a->boundingBox();
    EXPECT_NEAR(box.midX(), 100, 1e-3);
    EXPECT_NEAR(box.midY(), 100, 1e-3);
    // With both displays hidden there is nothing to enclose, and the box shrinks to zero size at
    // the armature's position.
    a->bone("body")->showDisplay(-1);
    a->bone("head")->showDisplay(-1);
    EXPECT_EQ(a->boundingBox(), Rect(100, 100, 0, 0));
}

TEST_F(ArmatureTest, ReplacedDisplayIsTheOnlyOneDrawnAndOpacityIsForwarded) {
    Armature* a = dancer();
    // Held here because the bone lets go of this sprite when it is replaced, and its parent is
    // read afterwards.
    Retained<Sprite> first(Sprite::createWithTexture(texture(2, 2, [](int, int) { return kYellow; }).get()));
    Sprite* second = Sprite::createWithTexture(texture(2, 2, [](int, int) { return kGreen; }).get());
    Bone* head = a->bone("head");
    head->setDisplay(0, first.get());
    // The same index again replaces the display instead of adding one, so the count stays at 1 and
    // the former child loses its parent.
    head->setDisplay(0, second);
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(second->parent(), head);
    EXPECT_EQ(head->displayCount(), 1);
    // Into a 16 × 16 picture, the armature's origin at (8, 4).
    a->setPosition(8, 4);
    RenderTexture* rt = RenderTexture::create(16, 16);
    // Reads the picture back on each call, so it counts what has been drawn up to that moment.
    auto countOf = [&](Color4B c) {
        Retained<Image> img = rt->readImage(true);
        int n = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (pixelNear(img->pixel(x, y), c)) ++n;
        return n;
    };
    // The target is cleared before each drawing; pixels left from the previous one would otherwise
    // be counted again.
    rt->clear(0, 0, 0, 0);
    drawInto(rt, a);
    EXPECT_EQ(countOf(kYellow), 0);
    EXPECT_EQ(countOf(kGreen), 4);  // the new display keeps its own anchor (0.5, 0.5)
    EXPECT_EQ(countOf(kRed), 16);
    // The second display, added as index 1, is shown on request; −1 hides.
    head->setDisplay(1, Sprite::createWithTexture(texture(1, 1, [](int, int) { return kBlue; }).get()));
    head->showDisplay(1);
    rt->clear(0, 0, 0, 0);
    drawInto(rt, a);
    EXPECT_EQ(countOf(kGreen), 0);
    EXPECT_EQ(countOf(kBlue), 1);
    head->showDisplay(-1);
    // Set on the armature alone, so the body's sprite can only fade if the value is passed down
    // through the bone. Premultiplied, opaque red at 128 becomes (128, 0, 0, 128).
    a->setOpacity(128);
    rt->clear(0, 0, 0, 0);
    drawInto(rt, a);
    EXPECT_EQ(countOf(kBlue), 0);
    EXPECT_EQ(countOf(Color4B(128, 0, 0, 128)), 16);
}

// Follows the count from 2 to 0: the name can be created while one registration is left, and no
// longer once the last is removed.
TEST_F(ArmatureTest, RegistrationIsCounted) {
    ASSERT_TRUE(ArmatureLibrary::addFile("dancer.ExportJson"));  // second registration
    EXPECT_EQ(ArmatureLibrary::registrations("dancer.ExportJson"), 2);
    ArmatureLibrary::removeFile("dancer.ExportJson");
    Armature* early = dancer();
    ASSERT_NE(early, nullptr);
    early->motion()->playIndex(0);
    // Removing a file that was not added must leave the count of the other one alone.
    ArmatureLibrary::removeFile("never-added.ExportJson");
    EXPECT_EQ(ArmatureLibrary::registrations("dancer.ExportJson"), 1);
    ArmatureLibrary::removeFile("dancer.ExportJson");
    EXPECT_EQ(ArmatureLibrary::registrations("dancer.ExportJson"), 0);
    EXPECT_EQ(Armature::create("dancer"), nullptr);
    // The armature made earlier shares the parsed data and plays on.
    steps(30);
    EXPECT_EQ(events.back(), (Event{30, MovementEvent::Complete, "act0"}));
}

TEST_F(ArmatureTest, RefusedFilesLeaveNothingRegistered) {
    const std::string good = dancerFile();
    // The general damage comes from the fixture; the forms added below are files whose content
    // breaks one rule of the format.
    auto forms = damagedForms(good);
    auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string s = good;
        // Changes the first match only, and the text must be present: with no match, find returns
        // npos and std::string::replace throws std::out_of_range.
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    forms.push_back({"format2", replaced("\"format\": 1", "\"format\": 2")});
    forms.push_back({"noFormat", replaced("\"format\": 1,", "")});
    forms.push_back({"unknownParent", replaced("\"parent\": \"body\"", "\"parent\": \"neck\"")});
    // The body now hangs on the head and the head on the body, which leaves no root to start from.
    forms.push_back({"cycle", replaced("\"parent\": \"\"", "\"parent\": \"head\"")});
    // The "loop" part is needed to tell act0 from act1, as both have 30 frames.
    forms.push_back({"zeroFrames", replaced("\"frames\": 30, \"loop\": false", "\"frames\": 0, \"loop\": false")});
    forms.push_back({"negativeFrames", replaced("\"frames\": 30, \"loop\": true", "\"frames\": -3, \"loop\": true")});
    forms.push_back({"twoBodies", replaced("\"name\": \"head\"", "\"name\": \"body\"")});
    forms.push_back({"textX", replaced("\"x\": 0, \"y\": 10", "\"x\": \"0\", \"y\": 10")});
    forms.push_back({"arrayRoot", "[1, 2, 3]"});
    // Brackets that match but nest 5000 deep. A parser that recurses without a depth limit could
    // run out of stack here.
    forms.push_back({"deep", std::string(5000, '[') + std::string(5000, ']')});
    for (const auto& [label, bytes] : forms) {
        // Also drops the good file from SetUp; without this, find("dancer") would succeed whatever
        // happened to the refused file.
        ArmatureLibrary::purge();
        const std::string file = "refused_" + label + ".ExportJson";
        writeFile(file, bytes);
        logs().clear();
        EXPECT_FALSE(ArmatureLibrary::addFile(file)) << label;
        // The label is part of the file name, so this finds exactly one log line that names this
        // file.
        EXPECT_EQ(logs().count(file), 1u) << label;
        EXPECT_EQ(ArmatureLibrary::registrations(file), 0) << label;
        EXPECT_EQ(ArmatureLibrary::find("dancer"), nullptr) << label;
    }
}

TEST_F(ArmatureTest, LenientFixesAreLogged) {
    // Keyframes out of order are sorted, one past the end is dropped, an unknown
    // image gives an empty display.
    std::string text = dancerFile("linear", R"(, "body": [ { "frame": 20, "y": 4 }, { "frame": 0 }, { "frame": 31, "y": 9 } ])");
    // The 8 is the length of "blue.png", whose single use is the head's display. No file called
    // "gone.png" is written.
    text.replace(text.find("blue.png"), 8, "gone.png");
    writeFile("lenient.ExportJson", text);
    ArmatureLibrary::purge();
    logs().clear();
    ASSERT_TRUE(ArmatureLibrary::addFile("lenient.ExportJson"));
    EXPECT_TRUE(logs().contains("keyframes sorted"));
    EXPECT_TRUE(logs().contains("1 keyframes outside 0…30 dropped"));
    Armature* a = dancer();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(logs().contains("image \"gone.png\" not found"));
    // The display still exists, with zero size, so the bone keeps its index 0 and the armature can
    // be created.
    EXPECT_EQ(a->bone("head")->display(0)->contentSize(), Size());
    a->motion()->playIndex(0);
    // Taken after playIndex and before the first step, as the base that the later heights are
    // measured from.
    const Vec2 body0 = a->bone("body")->poseTransform().apply(Vec2());
    steps(10);  // frame 10 of 0 → 20: halfway to y + 4
    EXPECT_NEAR(a->bone("body")->poseTransform().apply(Vec2()).y - body0.y, 2, 1e-3);
    steps(20);  // frame 30: past the last kept keyframe (20), its values hold
    EXPECT_NEAR(a->bone("body")->poseTransform().apply(Vec2()).y - body0.y, 4, 1e-3);
}

TEST_F(ArmatureTest, ListedAtlasesComeAndGoWithTheFile) {
    // A one-frame atlas beside the file: "head.png" is a green 2 × 2 region.
    Files::makeFolder(path("parts"));
    // The left half is green and the right half yellow, so the texture is twice as wide as the
    // frame cut from it.
    writeFile("parts/parts.pvr.ccz", packed(4, 2, [](int x, int) { return x < 2 ? kGreen : kYellow; }, true));
    writeFile("parts/parts.plist",
              plist(key("texture", "parts.pvr.ccz") +
                    "<key>frames</key><dict><key>head.png</key><dict><key>rect</key><string>{0,0,2,2}</string>"
                    "</dict></dict>\n"));
    std::string text = dancerFile();
    // The 10 is the length of the text searched for. The atlas is listed without its folder, so it
    // has to be found beside the armature file.
    text.replace(text.find("\"fps\": 60,"), 10, "\"fps\": 60, \"atlases\": [\"parts.plist\"],");
    text.replace(text.find("blue.png"), 8, "head.png");
    writeFile("parts/puppet.ExportJson", text);
    ArmatureLibrary::purge();
    ASSERT_TRUE(ArmatureLibrary::addFile("parts/puppet.ExportJson"));
    // The second registration is what lets the atlas outlive the first removeFile below.
    ASSERT_TRUE(ArmatureLibrary::addFile("parts/puppet.ExportJson"));
    ASSERT_NE(FrameCache::instance().frame("head.png"), nullptr);
    Armature* a = dancer();
    // No image file called "head.png" exists, so the display can only be a sprite made from the
    // atlas frame.
    auto* head = dynamic_cast<Sprite*>(a->bone("head")->display(0));
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->currentFrame(), FrameCache::instance().frame("head.png"));
    ArmatureLibrary::removeFile("parts/puppet.ExportJson");
    EXPECT_NE(FrameCache::instance().frame("head.png"), nullptr);
    ArmatureLibrary::removeFile("parts/puppet.ExportJson");
    EXPECT_EQ(FrameCache::instance().frame("head.png"), nullptr);
    // 4 is the width of the whole atlas texture, not of the 2-wide frame, which shows that the
    // sprite still holds it after the frame has left the cache.
    EXPECT_EQ(head->texture()->pixelWidth(), 4);  // the display keeps its texture
}

TEST_F(ArmatureTest, PurgeAfterTeardownDropsEverything) {
    // This reference keeps the armature alive when the director is torn down.
    Retained<Armature> kept(dancer());
    kept->motion()->playIndex(0);
    Director::instance().teardown();
    ArmatureLibrary::purge();
    EXPECT_EQ(ArmatureLibrary::registrations("dancer.ExportJson"), 0);
    EXPECT_EQ(ArmatureLibrary::find("dancer"), nullptr);
    // The motion still answers from the data it holds, although the library no longer knows the
    // name.
    EXPECT_EQ(kept->motion()->current(), "act0");
}
