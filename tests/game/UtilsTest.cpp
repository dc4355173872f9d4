// Text, file, number and geometry functions, the click throttle, the drag
// threshold, the pixel hit test, Bezier plists, the effects and un-premultiplying.
#include <filesystem>

#include "GameTestSupport.h"
#include "actions/Actions.h"
#include "core/Application.h"
#include "core/Director.h"
#include "core/Random.h"
#include "platform/ActionEffects.h"
#include "platform/GameUtils.h"
#include "render/Image.h"
#include "render/TextureCache.h"
#include "scene/RenderTexture.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

using namespace eng;

namespace {

using Pieces = std::vector<std::string>;

// Adds nothing to the base fixture. Tests that need frames, textures or a host start the harness
// themselves; the plain text and number tests run without one.
class UtilsTest : public gt::GameTest {};

// Two splitting rules live side by side. ZKUtils::split treats the delimiters as a set of single
// characters, while strSplit takes the whole text as one separator, so "::" cuts "x::y" once.
TEST_F(UtilsTest, Splitting) {
    struct Case {
        const char* text;
        const char* delims;
        Pieces expected;
    };
    // Empty pieces in the middle and at the end are dropped, but a leading one is kept: ",a" gives
    // an empty piece and then "a". Empty text gives one empty piece, not an empty list.
    const Case charSet[] = {
        {"a,,b", ",", {"a", "b"}}, {",a", ",", {"", "a"}}, {"", ",", {""}}, {"a,b,", ",", {"a", "b"}},
        {"a;b,c", ",;", {"a", "b", "c"}},
    };
    for (const Case& c : charSet) {
        Pieces out;
        ZKUtils::split(c.text, c.delims, out);
        EXPECT_EQ(out, c.expected) << "split '" << c.text << "'";
    }
    // Here every empty piece counts, so "a||b" has three pieces and "a|b|" ends with an empty one.
    // Code relying on piece positions cannot swap one function for the other.
    const Case whole[] = {
        {"a||b", "|", {"a", "", "b"}}, {"a|b|", "|", {"a", "b", ""}}, {"", "|", {""}}, {"x::y", "::", {"x", "y"}},
    };
    for (const Case& c : whole) {
        Pieces out;
        strSplit(c.text, c.delims, out);
        EXPECT_EQ(out, c.expected) << "strSplit '" << c.text << "'";
        Pieces viaController;
        // The audio controller has a split of its own, held to the same table so that the two
        // cannot drift apart.
        KVAudioControllerT<SoundTemplate>::split(c.text, c.delims, viaController);
        EXPECT_EQ(viaController, c.expected) << "controller split '" << c.text << "'";
    }
}

TEST_F(UtilsTest, TextTests) {
    struct EndCase {
        const char* text;
        const char* suffix;
        bool ends;
    };
    // "x.png.png" does not count as ending in ".png": the result fits a search that stops at the
    // first match, at index 1, where the ending would start at 5. An empty suffix never matches
    // either.
    const EndCase ends[] = {{"x.png", ".png", true}, {"x.png.png", ".png", false}, {"png", ".png", false},
                            {"", "a", false},       {"a", "", false},              {".png", ".png", true}};
    for (const EndCase& c : ends) EXPECT_EQ(ZKUtils::endWith(c.text, c.suffix), c.ends) << c.text << " / " << c.suffix;
    EXPECT_TRUE(ZKUtils::startWith("icon_sel", "icon"));
    EXPECT_FALSE(ZKUtils::startWith("my_icon", "icon"));

    struct ReplaceCase {
        const char* text;
        const char* from;
        const char* to;
        const char* result;
    };
    // The text stays unchanged if the searched part is empty or occurs again inside the
    // replacement. Replacing with nothing is allowed and can empty the text.
    const ReplaceCase replaces[] = {{"a.b.c", ".", "/", "a/b/c"},
                                    {"aXbX", "X", "XX", "aXbX"},  // would never end
                                    {"aaa", "", "b", "aaa"},
                                    {"abcabc", "abc", "", ""}};
    for (const ReplaceCase& c : replaces) {
        std::string s = c.text;
        ZKUtils::replaceAll(s, c.from, c.to);
        EXPECT_EQ(s, c.result) << c.text;
    }
    // Unlike replaceAll, this one stops after the first match.
    EXPECT_EQ(ZKUtils::replace("a-b-c", "-", "+"), "a+b-c");

    // The last argument is a minimum width: 7 is padded to 007, while 1234 at width 2 keeps its
    // four digits.
    EXPECT_EQ(ZKUtils::stringAddInt("n", 7, 3), "n007");
    EXPECT_EQ(ZKUtils::stringAddInt("n", 1234, 2), "n1234");
    std::string long_(300, 'p');
    EXPECT_EQ(ZKUtils::stringAddInt(long_.c_str(), 5, 2), long_ + "05") << "no fixed buffer";

    struct PosCase {
        const char* text;
        bool ok;
        float x, y;
    };
    const PosCase positions[] = {{"{1.5,2}", true, 1.5f, 2}, {"{-3,400.25}", true, -3, 400.25f},
                                 {",5}", false, 9, 9},      {"{3,", false, 9, 9},
                                 {"nocomma", false, 9, 9}};
    for (const PosCase& c : positions) {
        // Both start at 9 to show that a failed parse writes neither. In "{3," the x could be
        // read, yet it stays 9 because y is missing.
        float x = 9, y = 9;
        EXPECT_EQ(ZKUtils::parsePositionCString(c.text, x, y), c.ok) << c.text;
        EXPECT_FLOAT_EQ(x, c.x) << c.text;
        EXPECT_FLOAT_EQ(y, c.y) << c.text;
    }
    EXPECT_EQ(ZKUtils::parseColorString("255|128|0"), Color3B(255, 128, 0));
    // Fewer than three parts give black, which a caller cannot tell from a real "0|0|0".
    EXPECT_EQ(ZKUtils::parseColorString("255|128"), Color3B(0, 0, 0));
    // 300 - 256 = 44: a part above 255 wraps round and is not clamped.
    EXPECT_EQ(ZKUtils::parseColorString("300|1|2"), Color3B(44, 1, 2)) << "truncated to a byte";
    std::vector<int> ints;
    // The empty piece between the two commas is skipped and does not become a 0, so positions in
    // the result can shift against the text.
    ZKUtils::parseIntString("1,22,,-3", ints);
    EXPECT_EQ(ints, (std::vector<int>{1, 22, -3}));
}

TEST_F(UtilsTest, FileNames) {
    EXPECT_EQ(ZKUtils::createFileName("face_", 3, 2, nullptr), "face_03.png");
    // Width 0 means no padding. In the line above, a null extension stands for ".png".
    EXPECT_EQ(ZKUtils::createFileName("face_", 3, 0, ".jpg"), "face_3.jpg");
    EXPECT_EQ(ZKUtils::createFileName("%s%n", 12, 3, "%d"), "%s%n012%d") << "prefix and extension are plain text";
    EXPECT_EQ(ZKUtils::createFileNameSuffix("w", 1, 12, 2), "w01-12.png");
    // The arguments after the prefix are count, first number and width: three names starting at 9,
    // padded to two digits, across the step to 10.
    EXPECT_EQ(ZKUtils::createFileList("f", 3, 9, 2), (Pieces{"f09.png", "f10.png", "f11.png"}));
    EXPECT_EQ(ZKUtils::addFileSuffix("icn.png", "_sel", ""), "icn_sel.png");
    // A suffix that is already there is not added twice, so the call can be repeated on its own
    // result.
    EXPECT_EQ(ZKUtils::addFileSuffix("icn_sel.png", "_sel", ""), "icn_sel.png");
    EXPECT_EQ(ZKUtils::addFileSuffix("icn.png", "_", 4), "icn_4.png");
    EXPECT_EQ(ZKUtils::removeFileSuffix("a_sel/b.png", "_sel"), "a_sel/b.png") << "a folder follows the suffix";
    EXPECT_EQ(ZKUtils::getFilePath("a/b/c.png"), "a/b/");
    EXPECT_EQ(ZKUtils::getFilePath("c.png"), "");
    EXPECT_EQ(ZKUtils::getFileName("a/b/c.png"), "c.png");
    // The number is read between the last slash and the extension. A name without a folder gives
    // -1 just like one that is not a number, so -1 does not say which of the two it was.
    EXPECT_EQ(ZKUtils::getFileNameNo("a/12.png"), 12);
    EXPECT_EQ(ZKUtils::getFileNameNo("12.png"), -1);
    EXPECT_EQ(ZKUtils::getFileNameNo("a/x1.png"), -1);
}

TEST_F(UtilsTest, NumbersAndAngles) {
    // The result is the shorter way round the circle, without a sign: 350 - 10 = 340 is more than
    // half a turn, so 360 - 340 = 20.
    EXPECT_FLOAT_EQ(ZKUtils::subDegree(10, 350), 20);
    EXPECT_FLOAT_EQ(ZKUtils::subDegree(350, 10), 20);
    EXPECT_FLOAT_EQ(ZKUtils::subDegree(10, 40), 30);
    // The angle runs from the second point to the first: (1,1) - (0,1) points along x and gives 0,
    // while (0,2) - (0,1) points up and gives half of pi. Swapped arguments would turn it by half
    // a circle.
    EXPECT_FLOAT_EQ(ZKUtils::twoPointRadian(Vec2(1, 1), Vec2(0, 1)), 0);
    EXPECT_FLOAT_EQ(ZKUtils::twoPointRadian(Vec2(0, 2), Vec2(0, 1)), 1.5707964f);
    // Scales around the centre, which stays at (20, 30): 20 x 40 becomes 30 x 60, so the origin
    // moves to 20 - 15 = 5 and 30 - 30 = 0.
    Rect z = ZKUtils::zoomRect(Rect(10, 10, 20, 40), 1.5f);
    EXPECT_EQ(z, Rect(5, 0, 30, 60));
    EXPECT_EQ(ZKUtils::randomInt(0), 0);

    // A fixed seed makes the draws below the same on every run, so the check that both ends turn
    // up cannot fail by chance now and then.
    rnd::seedStrongForTests(3);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(GET_INT_RANDAM(3, 3), 3);
    EXPECT_EQ(GET_INT_RANDAM(5, 2), 5) << "an empty range gives its low end";
    bool low = false, high = false;
    for (int i = 0; i < 200; ++i) {
        int v = GET_INT_RANDAM(-2, 2);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 2);
        low |= v == -2;
        high |= v == 2;
    }
    EXPECT_TRUE(low && high) << "both ends included";

    for (int i = 0; i < 100; ++i) {
        // Half the given size is kept free on each side: x runs from 100 + 5 to 150 - 5 and y from
        // 200 + 5 to 230 - 5. An item of that size centred on the point stays inside the
        // rectangle.
        Vec2 p = randomPointInRect(Rect(100, 200, 50, 30), Size(10, 10));
        ASSERT_GE(p.x, 105);
        ASSERT_LT(p.x, 145);
        ASSERT_GE(p.y, 205);
        ASSERT_LT(p.y, 225);
    }
    // A rectangle smaller than the item leaves no room to choose from, so its origin is returned.
    EXPECT_EQ(randomPointInRect(Rect(7, 8, 0.5f, 0), Size(10, 10)), Vec2(7, 8)) << "no modulo by zero";
}

TEST_F(UtilsTest, DragThreshold) {
    struct Case {
        int width, height;
        double distance;
        bool drag;
    };
    // The distance must be strictly greater than the threshold, so 7.0 on the 768 x 1152 screen is
    // no drag yet. On the larger screen the scale is 2340 / 1152 = 2.03125, and fewer units cover
    // the same length.
    const Case cases[] = {
        {768, 1152, 7.0, false}, {768, 1152, 7.01, true}, {768, 1152, 6.9, false},
        {1080, 2340, 3.44, false}, {1080, 2340, 3.45, true},  // 7 / 2.03125 = 3.4462 units
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " " + std::to_string(c.distance));
        // The old harness is dropped first, so that the next one is built with the screen size of
        // this row.
        harness_.reset();
        Harness::Options o;
        o.width = c.width;
        o.height = c.height;
        harness(o);
        EXPECT_EQ(isDragDistance(c.distance), c.drag);
    }
    harness_.reset();
    harness();
    EXPECT_DOUBLE_EQ(convertDistanceFromPointToInch(7.0), kDragThresholdInch);
}

TEST_F(UtilsTest, ClickThrottleOnTheVirtualClock) {
    Harness& h = harness();
    h.step();  // the first frame comes at once; later ones move the clock
    EXPECT_TRUE(ZKUtils::canClick("k", 3000));
    h.advanceSeconds(1.0);
    // A refused click does not restart the interval. If it did, the click accepted further down
    // would come only moments after the last refusal and would fail.
    EXPECT_FALSE(ZKUtils::canClick("k", 3000));
    EXPECT_TRUE(ZKUtils::canClick("other", 3000)) << "keys are independent";
    h.advanceSeconds(2.0);  // exactly 3000 ms since the accepted click
    EXPECT_FALSE(ZKUtils::canClick("k", 3000)) << "strictly more than the interval";
    h.step();
    EXPECT_TRUE(ZKUtils::canClick("k", 3000));
    EXPECT_FALSE(ZKUtils::canClick("k", 3000));
    // The form without a key keeps its own time: it is accepted at once, although "k" was clicked
    // in the same frame.
    EXPECT_TRUE(ZKUtils::canClick(100));
    EXPECT_FALSE(ZKUtils::canClick(100));
}

TEST_F(UtilsTest, PixelHitTestOnAKnownAlphaEdge) {
    harness();
    // 10 x 10: left half transparent, right half opaque.
    Retained<Image> img = Image::create(10, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 5; x < 10; ++x) img->setPixel(x, y, Color4B(255, 255, 255, 255));
    Texture* tex = TextureCache::instance().add(img.get(), "half-alpha");
    Retained<Sprite> sprite = Sprite::createWithTexture(tex);
    sprite->setPosition(100, 100);  // centre anchor: spans 95..105
    Retained<RenderTexture> probe = RenderTexture::create(1, 1);
    struct Case {
        Vec2 point;
        bool hit;
    };
    // The opaque half starts at x = 100. The points at 99 and 96 lie inside the sprite's bounds
    // but on clear pixels, and 106 lies outside the bounds. At 100.2 the offset from the left edge
    // is 5.2, which falls in column 5, the first opaque one.
    const Case cases[] = {{{101, 100}, true}, {{104.2f, 96}, true}, {{99, 100}, false},
                          {{96, 103}, false}, {{106, 100}, false}, {{100.2f, 100}, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(isTouchedWithPixels(c.point, sprite.get(), probe.get()), c.hit) << c.point.x << "," << c.point.y;
        // The hit test must leave the sprite where it was, or the next row would be tested against
        // a moved sprite.
        EXPECT_EQ(sprite->position(), Vec2(100, 100));
    }
}

TEST_F(UtilsTest, BezierPlistFixture) {
    Harness& h = harness();
    // Points hold an anchor followed by two handles, and curves list indices into the points. The
    // curve "1,7" names an index that does not exist among the three points.
    gt::writeFile(assets_ / "path.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>points</key><array>
    <string>{0,0}|{0,0}|{10,0}</string>
    <string>{100,0}|{90,0}|{110,0}</string>
    <string>{100,100}|{100,90}|{100,110}</string>
  </array>
  <key>curves</key><array>
    <string>0,1,2</string>
    <string>0,0,1</string>
    <string>1,7</string>
  </array>
</dict></plist>
)");
    Retained<Array> curves = ZKUtils::readBezierActionPlist("path.plist", 0.5f, false);
    ASSERT_TRUE(curves);
    ASSERT_EQ(curves->count(), 1u) << "curves with an index outside the points are skipped";
    EXPECT_TRUE(h.log()->contains("skipped"));
    Array* actions = curves->atAs<Array>(0);
    // Three points give three actions: one that places the node on the first anchor and one for
    // each of the two segments.
    ASSERT_EQ(actions->count(), 3u);

    Retained<Node> node = Node::create();
    Scene* scene = h.showScene();
    scene->addChild(node.get());
    std::vector<Action*> seq;
    // seq holds plain pointers; the retained array behind curves keeps the actions alive until the
    // end of the test.
    for (const auto& a : *actions) seq.push_back(static_cast<Action*>(a.get()));
    // Starts far from the path, so being near (0,0) after one frame can only come from the placing
    // action.
    node->setPosition(300, 300);
    node->run(act::sequence(seq));
    h.step();  // placed on the first anchor, then 1/60 s along the first segment
    EXPECT_LT(node->position().distance(Vec2(0, 0)), 3.0f);
    // One frame has already run, so this brings the total to exactly 0.5 s, the time given for one
    // segment, and the node stands on the second anchor.
    h.advanceSeconds(0.5 - 1.0 / 60);
    EXPECT_NEAR(node->x(), 100, 1e-3);
    EXPECT_NEAR(node->y(), 0, 1e-3);
    h.advanceSeconds(0.25);
    EXPECT_GT(node->y(), 10) << "halfway up the second segment";
    h.advanceSeconds(0.25);
    EXPECT_NEAR(node->x(), 100, 1e-3);
    EXPECT_NEAR(node->y(), 100, 1e-3);

    // Closed: the last segment returns to the first anchor.
    Retained<Array> closed = ZKUtils::readBezierActionPlist("path.plist", 0.5f, true);
    ASSERT_EQ(closed->count(), 1u);
    Retained<Node> loop = Node::create();
    scene->addChild(loop.get());
    // Without the clear, the actions of the open curve would run again ahead of the closed one.
    seq.clear();
    for (const auto& a : *closed->atAs<Array>(0)) seq.push_back(static_cast<Action*>(a.get()));
    loop->run(act::sequence(seq));
    h.advanceSeconds(1.05);
    EXPECT_NEAR(loop->x(), 0, 1e-3);
    EXPECT_NEAR(loop->y(), 0, 1e-3);

    // A file that is not there gives an empty array and not null, so the count can be read without
    // a check.
    EXPECT_EQ(ZKUtils::readBezierActionPlist("missing.plist", 0.5f, false)->count(), 0u);
}

TEST_F(UtilsTest, UnblendWorksOnACopyInIntegers) {
    Retained<Image> img = Image::create(4, 1);
    img->setPixel(0, 0, Color4B(96, 0, 0, 96));
    // Alpha 0 leaves nothing to divide by, so such a pixel comes out fully zero and its old colour
    // is lost.
    img->setPixel(1, 0, Color4B(10, 20, 30, 0));
    img->setPixel(2, 0, Color4B(200, 10, 1, 100));
    img->setPixel(3, 0, Color4B(255, 255, 255, 255));
    img->setPremultiplied(true);
    Retained<Image> out = ZKUtils::unblendAlphaCopy(img.get());
    ASSERT_TRUE(out);
    // Each colour is multiplied by 255 and divided by alpha: 96 * 255 / 96 = 255. Alpha itself is
    // kept.
    EXPECT_EQ(out->pixel(0, 0), Color4B(255, 0, 0, 96));
    EXPECT_EQ(out->pixel(1, 0), Color4B(0, 0, 0, 0));
    EXPECT_EQ(out->pixel(2, 0), Color4B(255, 25, 2, 100));  // 510 clamped, 25.5 and 2.55 truncated
    EXPECT_EQ(out->pixel(3, 0), Color4B(255, 255, 255, 255));
    EXPECT_EQ(img->pixel(0, 0), Color4B(96, 0, 0, 96)) << "the held image is untouched";
    EXPECT_FALSE(out->premultiplied());
}

TEST_F(UtilsTest, FolderListing) {
    Harness& h = harness();
    std::string dir = h.writableFolder() + "pics";
    for (const char* f : {"b.png", "a.png", "c.jpg", ".hidden.png"}) gt::writeFile(dir + "/" + f, "x");
    // A folder whose name ends in .png shows that the listing takes files and does not go by the
    // ending alone.
    std::filesystem::create_directories(dir + "/sub.png");
    Pieces out;
    ZKUtils::getFolderFiles(dir, out, ".png", 2);
    // Mode 2 sorts downwards and mode 1, used below, upwards. The .jpg and the name starting with
    // a dot are left out.
    EXPECT_EQ(out, (Pieces{dir + "/b.png", dir + "/a.png"}));
    EXPECT_TRUE(host_->records().empty()) << "a local folder is not asked of the host";

    // The host answers with names joined by bars. The closing bar must not lead to an entry made
    // of the folder alone.
    host_->setAnswer(28, "x2.png|x1.png|");
    out = {"keep"};
    ZKUtils::getFolderFiles("image", out, ".png", 1);
    // New names are appended, and only they are sorted: sorting the whole list would put "keep"
    // after the image/ entries.
    EXPECT_EQ(out, (Pieces{"keep", "image/x1.png", "image/x2.png"}));

    EXPECT_EQ(ZKUtils::getWritableFolderPath("saves"), h.writableFolder() + "saves");
    EXPECT_TRUE(std::filesystem::is_directory(h.writableFolder() + "saves"));
}

// The three effects share one node, so each is run past its full time before the next starts; an
// overlap would mix their offsets. A check halfway proves that the effect did something before it
// came back to rest.
TEST_F(UtilsTest, EffectsEndWhereTheyStarted) {
    Harness& h = harness();
    Scene* scene = h.showScene();
    Retained<Node> node = Node::create();
    node->setPosition(50, 60);
    scene->addChild(node.get());
    node->run(ActionEffects::sharkEffect(0.5f, 20, 0.1f));
    h.advanceSeconds(0.2);
    EXPECT_NE(node->position(), Vec2(50, 60)) << "shaking";
    h.advanceSeconds(0.5);
    EXPECT_NEAR(node->x(), 50, 1e-3);
    node->run(ActionEffects::jellyEffect(0.8f, 0));
    h.advanceSeconds(0.1);
    EXPECT_NE(node->scaleY(), 1.0f);
    h.advanceSeconds(0.8);
    EXPECT_FLOAT_EQ(node->scaleX(), 1.0f);
    EXPECT_FLOAT_EQ(node->scaleY(), 1.0f);
    node->run(ActionEffects::zoomEffect(0.4f, 0));
    h.advanceSeconds(0.1);
    // A quarter of the way through the 0.4 s the scale stands at 1.2; the remaining time brings it
    // back to 1.
    EXPECT_NEAR(node->scale(), 1.2f, 1e-3);
    h.advanceSeconds(0.4);
    EXPECT_FLOAT_EQ(node->scale(), 1.0f);
}

}  // namespace
