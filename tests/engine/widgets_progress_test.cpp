// Progress timers: which part of the picture shows at a percentage (radial
// and bar), and the percentage actions' timing.
#include <cmath>

#include "actions/Actions.h"
#include "actions/Progress.h"
#include "scene/ProgressSprite.h"
#include "widgets_fixture.h"

using namespace eng;
using namespace eng::test;

namespace {

constexpr int kSide = 40;

struct ProgressTest : WidgetTest {
    Retained<Texture> white;
    void SetUp() override {
        WidgetTest::SetUp();
        white = whiteTexture(kSide, kSide);
    }
    ProgressSprite* timer(ProgressSprite::Kind kind, Vec2 mid, Vec2 rate = Vec2(1, 1)) {
        ProgressSprite* p = ProgressSprite::create(Sprite::createWithTexture(white.get()));
        p->setKind(kind);
        p->setMidpoint(mid);
        p->setBarRate(rate);
        p->setAnchor(Vec2(0, 0));
        return p;
    }
    // Rows top-down.
    Retained<Image> shot(ProgressSprite* p) { return drawn(p, kSide, kSide); }
    static bool on(const Image& img, int x, int y) { return img.pixel(x, y).a > 128; }
};

}  // namespace

TEST_F(ProgressTest, RadialSweepsClockwiseFromTwelve) {
    ProgressSprite* p = timer(ProgressSprite::Kind::Radial, Vec2(0.5f, 0.5f));
    EXPECT_EQ(p->contentSize(), Size(kSide, kSide));
    // Quadrant probes, top-down pixel rows: top-right, bottom-right, bottom-left, top-left.
    const int probes[4][2] = {{30, 10}, {30, 30}, {10, 30}, {10, 10}};
    struct Case {
        float percent;
        bool drawn[4];
    };
    const Case cases[] = {
        {0, {false, false, false, false}},
        {25, {true, false, false, false}},
        {50, {true, true, false, false}},
        {75, {true, true, true, false}},
        {100, {true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        p->setPercent(c.percent);
        Retained<Image> img = shot(p);
        for (int q = 0; q < 4; ++q) EXPECT_EQ(on(*img, probes[q][0], probes[q][1]), c.drawn[q]) << "quadrant " << q;
    }
    // 12.5 %: the sector ends on the diagonal to the top-right corner.
    p->setPercent(12.5f);
    Retained<Image> img = shot(p);
    EXPECT_TRUE(on(*img, 25, 5));    // 18° from twelve
    EXPECT_FALSE(on(*img, 35, 15));  // 72° from twelve
    EXPECT_FALSE(on(*img, 15, 5));   // left of twelve
}

TEST_F(ProgressTest, BarFillsFromTheMidpoint) {
    struct Case {
        Vec2 mid, rate;
        float percent;
        // Probes (x, y top-down) that must be drawn and must not be.
        std::vector<std::pair<int, int>> in, out;
    };
    const Case cases[] = {
        // The like meter and the grade bars: from the left edge, full height.
        {{0, 0}, {1, 0}, 25, {{2, 1}, {8, 38}}, {{12, 20}, {38, 20}}},
        {{0, 0}, {1, 0}, 50, {{2, 20}, {18, 1}, {18, 38}}, {{22, 20}, {38, 20}}},
        {{0, 0}, {1, 0}, 75, {{28, 20}}, {{32, 20}}},
        {{0, 0}, {1, 0}, 0, {}, {{1, 20}}},
        // From the centre outwards, vertically only.
        {{0.5f, 0.5f}, {0, 1}, 50, {{1, 12}, {38, 28}}, {{20, 8}, {20, 32}}},
        // From the top edge down.
        {{0, 1}, {0, 1}, 25, {{20, 2}, {20, 8}}, {{20, 12}, {20, 38}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mid " << c.mid.x << "," << c.mid.y << " rate " << c.rate.x << ","
                                        << c.rate.y << " at " << c.percent);
        ProgressSprite* p = timer(ProgressSprite::Kind::Bar, c.mid, c.rate);
        p->setPercent(c.percent);
        Retained<Image> img = shot(p);
        for (auto [x, y] : c.in) EXPECT_TRUE(on(*img, x, y)) << x << "," << y;
        for (auto [x, y] : c.out) EXPECT_FALSE(on(*img, x, y)) << x << "," << y;
    }
}

TEST_F(ProgressTest, PercentIsClampedAndOpacityReachesThePicture) {
    ProgressSprite* p = timer(ProgressSprite::Kind::Bar, Vec2(0, 0), Vec2(1, 0));
    p->setPercent(150);
    EXPECT_EQ(p->percent(), 100);
    p->setPercent(-5);
    EXPECT_EQ(p->percent(), 0);
    p->setPercent(100);
    p->setOpacity(128);
    Retained<Image> img = shot(p);
    EXPECT_NEAR(img->pixel(20, 20).a, 128, 1);
    EXPECT_NEAR(img->pixel(20, 20).r, 128, 1);
    EXPECT_EQ(ProgressSprite::create(Sprite::createWithTexture(white.get()))->anchor(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(ProgressSprite::create(nullptr), nullptr);
}

TEST_F(ProgressTest, PercentActionsAreLinearAndEndExactly) {
    ProgressSprite* p = timer(ProgressSprite::Kind::Radial, Vec2(0.5f, 0.5f));
    scene()->addChild(p);
    p->run(act::percentFromTo(1.0, 41.67f, 79.17f));
    h().step(30);
    EXPECT_NEAR(p->percent(), 60.42f, 0.1f);
    h().step(29);
    EXPECT_LT(p->percent(), 79.17f);
    h().step();
    EXPECT_EQ(p->percent(), 79.17f);
    EXPECT_EQ(p->actionCount(), 0u);

    // percentTo starts from the percentage at its start.
    p->setPercent(20);
    p->run(act::percentTo(0.3, 80));
    h().step(9);
    EXPECT_NEAR(p->percent(), 50, 0.01);
    h().step(9);
    EXPECT_EQ(p->percent(), 80);

    // After stopping its actions, a new percentTo takes over from where it stood.
    p->setPercent(0);
    p->run(act::percentTo(1.0, 100));
    h().step(15);
    p->stopActions();
    const float at = p->percent();
    EXPECT_NEAR(at, 25, 0.01);
    p->run(act::percentTo(0.5, 75));
    h().step(15);
    EXPECT_NEAR(p->percent(), (at + 75) / 2, 0.01);

    // On a node that is not a progress timer: a log line, nothing else.
    logs().clear();
    Node* n = Node::create();
    scene()->addChild(n);
    n->run(act::percentTo(0.1, 50));
    h().step(10);
    EXPECT_EQ(logs().count("percentTo"), 1u);
}
