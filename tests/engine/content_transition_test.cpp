// The fade transition: enter and exit order, the colour on screen through the
// fade, input ignored while it runs.
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "core/Director.h"
#include "scene/ColorLayer.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "scene/Transition.h"

using namespace eng;
using namespace eng::test;

namespace {

// Both point into the running fixture: SetUp sets them and TearDown clears them. Scene callbacks
// have no other way to reach the test's journal.
std::vector<std::string>* g_journal = nullptr;
Harness* g_harness = nullptr;

// Writes "<frame> <what>". The harness's counter moves on only when a step is over, so the running
// frame is frame() + 1, which equals frame() read after that step. Without a journal the note is
// dropped.
void note(const std::string& what) {
    if (g_journal) g_journal->push_back(std::to_string(g_harness ? g_harness->frame() + 1 : -1) + " " + what);  // the frame being run
}

// A scene of one plain colour that notes its lifecycle calls, each after the base class has done
// its work.
class Screen : public Scene {
public:
    static Screen* make(const std::string& name, Color4B colour) {
        auto* s = createObject<Screen>();
        s->setName(name);
        s->addChild(ColorLayer::create(colour));
        return s;
    }
    void onEnter() override {
        Scene::onEnter();
        note(name() + " enter");
    }
    void onEnterDone() override {
        Scene::onEnterDone();
        note(name() + " enterDone");
    }
    void onExit() override {
        Scene::onExit();
        note(name() + " exit");
    }
    void cleanup() override {
        Scene::cleanup();
        note(name() + " cleanup");
    }
};

class InputLayer : public Layer {
public:
    static InputLayer* make(const std::string& name) {
        auto* l = createObject<InputLayer>();
        l->setName(name);
        l->setTouchActive(true);
        l->setBackActive(true);
        return l;
    }
    // Returning true claims the touch.
    bool onTouchDown(Touch*) override {
        note(name() + " touch");
        return true;
    }
    void onBackKey() override { note(name() + " back"); }
};

const Color4B kRed(255, 0, 0, 255), kBlue(0, 0, 255, 255), kWhite(255, 255, 255, 255);

}  // namespace

struct TransitionTest : ContentTest {
    std::vector<std::string> journal;
    Retained<Screen> a, b;  // the incoming one waits outside the tree

    void SetUp() override {
        ContentTest::SetUp();
        g_journal = &journal;
        g_harness = &harness();
        a = Screen::make("A", kRed);
        b = Screen::make("B", kBlue);
        harness().showScene(a.get());
        // Showing A has written its own enter notes; they are dropped so that the expected lists
        // start with the transition.
        journal.clear();
    }
    // The pointers are cleared before the base class tears down, so scenes that end there write no
    // notes through them.
    void TearDown() override {
        a.reset();
        b.reset();
        g_journal = nullptr;
        g_harness = nullptr;
        ContentTest::TearDown();
    }

    Color4B centre() { return harness().screenshot()->pixel(32, 32); }

    // Starts the fade; returns the frame in which the transition took over.
    long startFade(float seconds, Color3B colour) {
        Transition* t = Transition::fade(seconds, b.get(), colour);
        EXPECT_NE(t, nullptr);
        // The single step after this call is the one in which the incoming scene enters, so the
        // frame returned matches the number in its notes.
        Director::instance().switchTo(t);
        harness().step();
        return harness().frame();
    }
    // Must build the same text as note(), since the journals are compared as strings.
    std::string at(long frame, const std::string& what) { return std::to_string(frame) + " " + what; }
};

TEST_F(TransitionTest, IncomingEntersAtTheStartOutgoingExitsAtTheEnd) {
    int fired = -1;
    Node* timerNode = Node::create();
    b->addChild(timerNode);
    // Added while B is still outside the tree. Firing at start + 30, half a second in, shows that
    // its time runs from B's entry and not from this call or from the end of the fade.
    timerNode->addTimer("half", [&](float) { fired = int(harness().frame() + 1); }, 0, 1, 0.5f);

    long start = startFade(1.0f, Color3B::white());
    EXPECT_EQ(journal, (std::vector<std::string>{at(start, "B enter"), at(start, "B enterDone")}));
    EXPECT_TRUE(a->isRunning());
    EXPECT_TRUE(b->isRunning());
    // The takeover frame counts as time zero, so a fade of 1 s ends on the 60th step after it.
    // After 59 the transition is still the current scene and nothing new is noted.
    harness().step(59);
    EXPECT_EQ(Director::instance().currentScene()->typeName(), std::string("Transition"));
    EXPECT_EQ(journal.size(), 2u);
    harness().step();
    const long end = start + 60;
    EXPECT_EQ(journal, (std::vector<std::string>{at(start, "B enter"), at(start, "B enterDone"), at(end, "A exit"),
                                                 at(end, "A cleanup")}));
    EXPECT_EQ(Director::instance().currentScene(), b.get());
    EXPECT_TRUE(b->isRunning());
    // The incoming scene's timers counted from the start of the transition.
    EXPECT_EQ(fired, int(start + 30));
    harness().step(5);
    EXPECT_EQ(journal.size(), 4u);  // B does not enter a second time
}

TEST_F(TransitionTest, WhiteFadeColoursThroughTheMidpoint) {
    // Makes sure that A is really on screen first; otherwise the probes could match for the wrong
    // reason.
    ASSERT_TRUE(pixelNear(centre(), kRed));
    startFade(1.0f, Color3B::white());
    struct Probe {
        int frames;  // since the start, cumulative
        Color4B want;
    };
    const std::vector<Probe> probes = {
        {15, Color4B(255, 128, 128, 255)},  // a quarter: red under half white
        {30, kWhite},                       // the midpoint: plain colour
        {45, Color4B(128, 128, 255, 255)},  // three quarters: blue under half white
        {60, kBlue},                        // the end: the new scene
    };
    int done = 0;
    for (const Probe& p : probes) {
        // Probe frames are cumulative, so only the difference is stepped: 15 frames each time.
        harness().step(p.frames - done);
        done = p.frames;
        EXPECT_TRUE(pixelNear(centre(), p.want, 2)) << "after " << p.frames << " frames";
    }
    EXPECT_EQ(Director::instance().currentScene(), b.get());
}

TEST_F(TransitionTest, TouchesAndBackAreIgnoredWhileItRuns) {
    // A is already running, so its layer enters now, while B's layer enters with B at the start of
    // the fade. Both are thus in running scenes when the input arrives, and neither may get it.
    a->addChild(InputLayer::make("layerA"));
    b->addChild(InputLayer::make("layerB"));
    startFade(1.0f, Color3B::white());
    harness().step(17);  // 0.3 s
    journal.clear();
    harness().tap(Vec2(384, 576));
    harness().pressBack();
    harness().step();
    // front() on an empty vector is undefined, but gtest evaluates the streamed message only when
    // the check fails, and then there is an entry.
    EXPECT_TRUE(journal.empty()) << journal.front();
    // 17 + 1 + 50 = 68 frames since the start, past the 60 of the fade. The same input must now
    // reach layerB, and only layerB, since A has left.
    harness().step(50);
    ASSERT_EQ(Director::instance().currentScene(), b.get());
    journal.clear();
    harness().tap(Vec2(384, 576));
    harness().pressBack();
    harness().step();
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_NE(journal[0].find("layerB touch"), std::string::npos);
    EXPECT_NE(journal[1].find("layerB back"), std::string::npos);
}

// Even with zero duration the transition holds for one frame: B enters in the first step, and A
// exits in the next.
TEST_F(TransitionTest, ZeroDurationReplacesAtOnceAndCutShortTransitionsCleanUp) {
    long start = startFade(0.0f, Color3B::black());
    harness().step();
    EXPECT_EQ(Director::instance().currentScene(), b.get());
    EXPECT_EQ(journal, (std::vector<std::string>{at(start, "B enter"), at(start, "B enterDone"),
                                                 at(start + 1, "A exit"), at(start + 1, "A cleanup")}));

    // A plain switch during a fade ends both scenes of the fade.
    Retained<Screen> c(Screen::make("C", kRed));
    Director::instance().switchTo(Transition::fade(1.0f, c.get()));
    // Ten of 60 frames: B is still the outgoing scene and C has already entered, so both are
    // running and both must be ended.
    harness().step(10);
    journal.clear();
    Director::instance().switchTo(Screen::make("D", kWhite));
    harness().step();
    const long f = harness().frame();
    // Both scenes exit before either is cleaned up, and D enters only after that.
    EXPECT_EQ(journal, (std::vector<std::string>{at(f, "B exit"), at(f, "C exit"), at(f, "B cleanup"),
                                                 at(f, "C cleanup"), at(f, "D enter"), at(f, "D enterDone")}));
    EXPECT_FALSE(b->isRunning());
    EXPECT_FALSE(c->isRunning());

    logs().clear();
    EXPECT_EQ(Transition::fade(1.0f, nullptr), nullptr);
    EXPECT_TRUE(logs().contains("Transition"));
}
