// TrueType labels (layout, alignment, wrapping, CJK fallback, font table) and
// bitmap-font labels (placement, kerning, missing glyphs, bad descriptors).
#include <algorithm>
#include <cstdio>
#include <random>

#include "scene/TextLabel.h"
#include "widgets_fixture.h"

using namespace eng;
using namespace eng::test;

namespace {

const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

using H = TextLabel::HAlign;
using V = TextLabel::VAlign;

// Renders a label placed by its lower-left corner into a texture of its size.
Retained<Image> render(TextLabel* l, int pad = 0) {
    l->setAnchor(Vec2(0, 0));
    l->setPosition(Vec2(static_cast<float>(pad), static_cast<float>(pad)));
    const Size s = l->contentSize();
    Retained<RenderTexture> rt = RenderTexture::create(static_cast<int>(std::ceil(s.width)) + 2 * pad,
                                                       static_cast<int>(std::ceil(s.height)) + 2 * pad);
    rt->beginCleared(0, 0, 0, 0);
    l->visit(Affine::identity());
    rt->end();
    return rt->readImage(true);
}

struct LabelTest : WidgetTest {};

}  // namespace

TEST_F(LabelTest, LinesAlignInsideTheLabelWidth) {
    struct Case {
        H align;
        const char* name;
    };
    for (const Case& c : {Case{H::Left, "left"}, Case{H::Center, "centre"}, Case{H::Right, "right"}}) {
        SCOPED_TRACE(c.name);
        TextLabel* l = TextLabel::create("WWW\nW", "Helvetica", 40, Size(), c.align);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->lineCount(), 2);
        const float lh = l->lineHeight();
        EXPECT_NEAR(l->contentSize().height, 2 * lh, 0.01);
        Retained<Image> img = render(l);
        const int band = static_cast<int>(std::lround(lh));
        Ink top = inkIn(*img, 0, 0, img->width(), band);
        Ink bottom = inkIn(*img, 0, band, img->width(), img->height());
        ASSERT_TRUE(top.any());
        ASSERT_TRUE(bottom.any());
        // The short line is much narrower than the long one.
        EXPECT_GT((top.maxX - top.minX) - (bottom.maxX - bottom.minX), 40);
        switch (c.align) {
            case H::Left:
                EXPECT_NEAR(top.minX, bottom.minX, 1);
                break;
            case H::Center:
                EXPECT_NEAR(top.centerX(), bottom.centerX(), 1);
                EXPECT_NEAR(top.centerX(), img->width() / 2.0, 2);
                break;
            case H::Right:
                EXPECT_NEAR(top.maxX, bottom.maxX, 1);
                break;
        }
    }
}

TEST_F(LabelTest, AlignmentInsideDimensions) {
    struct Case {
        H h;
        V v;
    };
    const Case cases[] = {{H::Left, V::Top},    {H::Center, V::Center}, {H::Right, V::Bottom},
                          {H::Right, V::Top},   {H::Left, V::Bottom},   {H::Center, V::Top}};
    const int W = 300, Ht = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "h " << int(c.h) << " v " << int(c.v));
        TextLabel* l = TextLabel::create("Wg", "Helvetica", 30, Size(W, Ht), c.h, c.v);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->contentSize(), Size(W, Ht));
        const float lh = l->lineHeight();
        Ink ink = inkOf(*render(l));
        ASSERT_TRUE(ink.any());
        switch (c.h) {
            case H::Left: EXPECT_LT(ink.minX, 8); break;
            case H::Center: EXPECT_NEAR(ink.centerX(), W / 2.0, 3); break;
            case H::Right: EXPECT_GT(ink.maxX, W - 8); break;
        }
        // The line's box is lh high; the ink lies inside the box the alignment chose.
        double boxTop = 0;
        if (c.v == V::Center) boxTop = (Ht - lh) / 2;
        if (c.v == V::Bottom) boxTop = Ht - lh;
        EXPECT_GE(ink.minY, boxTop - 1);
        EXPECT_LE(ink.maxY, boxTop + lh + 1);
    }
}

TEST_F(LabelTest, WrapsAtSpacesAndBetweenCjkCharacters) {
    TextLabel* one = TextLabel::create("aaa", "Helvetica", 20);
    ASSERT_NE(one, nullptr);
    const float word = one->contentSize().width;

    // Room for one word and a half: every word on its own line.
    TextLabel* words = TextLabel::create("aaa aaa aaa", "Helvetica", 20, Size(word * 1.5f, 0), H::Left);
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->lineCount(), 3);
    EXPECT_NEAR(words->contentSize().height, 3 * words->lineHeight(), 0.01);
    EXPECT_EQ(words->contentSize().width, word * 1.5f);
    // Room for everything: one line; an explicit break still breaks.
    TextLabel* wide = TextLabel::create("aaa aaa aaa", "Helvetica", 20, Size(word * 10, 0));
    EXPECT_EQ(wide->lineCount(), 1);
    wide->setString("aaa\naaa");
    EXPECT_EQ(wide->lineCount(), 2);
    // Without dimensions only "\n" breaks.
    TextLabel* free = TextLabel::create("aaa aaa aaa aaa aaa aaa", "Helvetica", 20);
    EXPECT_EQ(free->lineCount(), 1);

    // Chinese has no spaces: it wraps between characters.
    TextLabel* cjk1 = TextLabel::create("健", "Helvetica", 20);
    const float ch = cjk1->contentSize().width;
    ASSERT_GT(ch, 10);
    TextLabel* cjk = TextLabel::create("健康游戏忠告", "Helvetica", 20, Size(ch * 2.5f, 0));
    EXPECT_EQ(cjk->lineCount(), 3);
    // A word longer than the width breaks between its letters rather than overflowing.
    TextLabel* longWord = TextLabel::create("aaaaaaaaaaaa", "Helvetica", 20, Size(word, 0), H::Left);
    EXPECT_GE(longWord->lineCount(), 4);
    Ink ink = inkOf(*render(longWord));
    EXPECT_LE(ink.maxX, static_cast<int>(word) + 1);
}

TEST_F(LabelTest, ChineseNoticeRendersThroughTheFallbackFont) {
    // The default "Helvetica" here is a Latin font; the CJK fallback supplies the glyphs.
    ASSERT_EQ(Fonts::fileFor("Helvetica"), kDejaVu);
    logs().clear();
    TextLabel* l = TextLabel::create("健康游戏忠告：\n适度游戏益脑，沉迷游戏伤身。", "Helvetica", 18);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->lineCount(), 2);
    EXPECT_FALSE(logs().contains("no glyph")) << logs().lines().front();
    Retained<Image> img = render(l);
    const int band = static_cast<int>(std::lround(l->lineHeight()));
    Ink first = inkIn(*img, 0, 0, img->width(), band);
    Ink second = inkIn(*img, 0, band, img->width(), img->height());
    ASSERT_TRUE(first.any());
    ASSERT_TRUE(second.any());
    // Ink across most of each line, not a lonely punctuation mark.
    EXPECT_GT(first.maxX - first.minX, 6 * 18 - 10);
    EXPECT_GT(second.maxX - second.minX, 12 * 18 - 10);
}

TEST_F(LabelTest, ColourAndOpacityTintTheWhiteText) {
    TextLabel* l = TextLabel::create("H", "Helvetica", 60);
    ASSERT_NE(l, nullptr);
    l->setColor(Color3B(255, 0, 0));
    l->setOpacity(128);
    Retained<Image> img = render(l);
    Ink ink = inkOf(*img);
    ASSERT_TRUE(ink.any());
    // The H's left stem is solid ink.
    bool found = false;
    for (int x = ink.minX; x <= ink.maxX && !found; ++x) {
        Color4B c = img->pixel(x, static_cast<int>(ink.centerY()) - 5);
        if (c.a >= 127) {
            found = true;
            EXPECT_NEAR(c.r, 128, 1);
            EXPECT_EQ(c.g, 0);
            EXPECT_EQ(c.b, 0);
            EXPECT_NEAR(c.a, 128, 1);
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(LabelTest, StringChangesAndEmptyText) {
    TextLabel* l = TextLabel::create("", "Helvetica", 20);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->contentSize(), Size());
    EXPECT_EQ(l->texture(), nullptr);
    EXPECT_EQ(l->anchor(), Vec2(0.5f, 0.5f));
    l->setString("%d 120");
    const Size s = l->contentSize();
    Texture* t = l->texture();
    ASSERT_NE(t, nullptr);
    EXPECT_GT(s.width, 0);
    l->setString("%d 120");  // the same text: nothing is rebuilt
    EXPECT_EQ(l->texture(), t);
    l->setString("%d 1200");
    EXPECT_GT(l->contentSize().width, s.width);
    l->setString("");
    EXPECT_EQ(l->contentSize(), Size());
    EXPECT_EQ(l->texture(), nullptr);
}

TEST_F(LabelTest, FontTableMapsNamesToFiles) {
    // Without a pack: the Debian fonts.
    EXPECT_EQ(Fonts::fileFor("Helvetica"), kDejaVu);
    EXPECT_EQ(Fonts::fileFor("ec.ttf"), kDejaVuBold);
    // The pack's own files win once they are there.
    std::vector<unsigned char> bold;
    ASSERT_TRUE(Files::readAll(kDejaVuBold, bold));
    ASSERT_TRUE(Files::makeFolder(path("fonts")));
    file("fonts/ec.ttf", std::string(bold.begin(), bold.end()));
    file("fonts/other.ttf", std::string(bold.begin(), bold.end()));
    Files::setAssetRoot(path(""));  // the file search caches what it did not find
    EXPECT_EQ(Fonts::fileFor("ec.ttf"), path("fonts/ec.ttf"));
    EXPECT_EQ(Fonts::fileFor("other.ttf"), path("fonts/other.ttf"));
    // An alias points a name anywhere.
    Fonts::alias("Title", "other.ttf");
    EXPECT_EQ(Fonts::fileFor("Title"), path("fonts/other.ttf"));
    // Unknown names use the default font, logged once per name.
    logs().clear();
    EXPECT_EQ(Fonts::fileFor("Marker Felt"), kDejaVu);
    EXPECT_EQ(Fonts::fileFor("Marker Felt"), kDejaVu);
    EXPECT_EQ(logs().count("Marker Felt"), 1u);
    // The CJK fallbacks include the system font.
    auto fb = Fonts::fallbackFiles();
    EXPECT_NE(std::find(fb.begin(), fb.end(), "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"), fb.end());
}

TEST_F(LabelTest, UnreadableFontAndUnknownCharacters) {
    // A font file of random bytes: the default font draws, with one log line.
    std::string junk(2048, '\0');
    std::mt19937 rng(7);
    for (char& c : junk) c = static_cast<char>(rng());
    file("broken.ttf", junk);
    Fonts::alias("Broken", path("broken.ttf"));
    logs().clear();
    TextLabel* a = TextLabel::create("Hello", "Broken", 20);
    TextLabel* b = TextLabel::create("Hello", "Broken", 20);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_GT(a->contentSize().width, 20);
    EXPECT_EQ(logs().count("broken.ttf"), 1u);

    // A character no font has: skipped without advance, logged once per font and character.
    logs().clear();
    TextLabel* plain = TextLabel::create("A", "Helvetica", 20);
    TextLabel* odd = TextLabel::create("A\xF4\x8F\xBF\xBD", "Helvetica", 20);  // U+10FFFD
    TextLabel::create("A\xF4\x8F\xBF\xBD", "Helvetica", 20);
    EXPECT_EQ(odd->contentSize().width, plain->contentSize().width);
    EXPECT_EQ(logs().count("U+10FFFD"), 1u);
    // Malformed UTF-8 is dropped with a log line, the rest still shows.
    TextLabel* bad = TextLabel::create("A\xC3", "Helvetica", 20);
    EXPECT_EQ(bad->contentSize().width, plain->contentSize().width);
    EXPECT_TRUE(logs().contains("malformed"));
}

namespace {
// A tablet frame: the view scale is 2, so text is rasterised at twice the size.
struct ScaledLabelTest : WidgetTest {
    Harness::Options options() const override {
        Harness::Options o;
        o.width = 1536;
        o.height = 2048;
        return o;
    }
};
}  // namespace

TEST_F(ScaledLabelTest, RasterisedAtTheViewScale) {
    TextLabel* l = TextLabel::create("Score 120", "Helvetica", 21.6f);
    ASSERT_NE(l, nullptr);
    ASSERT_NE(l->texture(), nullptr);
    const Size s = l->contentSize();
    EXPECT_NEAR(l->texture()->pixelWidth(), 2 * s.width, 1.0);
    EXPECT_NEAR(l->texture()->pixelHeight(), 2 * s.height, 1.0);
    // Drawn back at design size: the ink spans about the content width on screen (2 px per unit).
    l->setPosition(Vec2(384, 576));
    scene()->addChild(l);
    h().step();
    Retained<Image> shot = h().screenshot();
    ASSERT_TRUE(shot);
    Ink ink = inkOf(*shot, 64, true);
    ASSERT_TRUE(ink.any());
    EXPECT_NEAR((ink.maxX - ink.minX + 1) / 2.0, s.width, 3.0);
}

// --- bitmap fonts ---------------------------------------------------------------

namespace {

// Digits "0"–"9": 4 × 8 white rectangles side by side on a 40 × 8 page; the
// advance of digit d is 5 + d % 3, so sums tell which glyphs were counted.
std::string digitsFnt(const std::string& texture = "digits.png", const std::string& extra = "") {
    std::string s = "glyphfont 1\ntexture " + texture + "\nmetrics line=10\n";
    for (int d = 0; d < 10; ++d) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "glyph %d x=%d y=0 w=4 h=8 ox=1 oy=1 adv=%d\n", 48 + d, 4 * d, 5 + d % 3);
        s += buf;
    }
    return s + extra;
}

int adv(char digit) { return 5 + (digit - '0') % 3; }

struct GlyphTest : WidgetTest {
    void SetUp() override {
        WidgetTest::SetUp();
        png("digits.png", 40, 8, [](int, int) { return Color4B(255, 255, 255, 255); });
    }
};

}  // namespace

TEST_F(GlyphTest, MissingGlyphIsSkippedAndLoggedOnce) {
    file("numbers.fnt", digitsFnt());
    logs().clear();
    GlyphLabel* l = GlyphLabel::create("1X2", "numbers.fnt");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->contentSize(), Size(adv('1') + adv('2'), 10));
    EXPECT_EQ(l->glyphCount(), 2u);
    EXPECT_EQ(logs().count("U+0058"), 1u);
    EXPECT_EQ(logs().lines().size(), 1u);
    l->setString("X");
    l->setString("1");
    l->setString("X");
    EXPECT_EQ(logs().lines().size(), 1u);
    // Nothing drawable: no width, still one line high.
    EXPECT_EQ(l->contentSize(), Size(0, 10));
    EXPECT_EQ(l->glyphCount(), 0u);
    l->setString("305");
    EXPECT_EQ(l->contentSize(), Size(adv('3') + adv('0') + adv('5'), 10));
    l->setString("30\n5");
    EXPECT_EQ(l->contentSize(), Size(adv('3') + adv('0'), 20));
    // The font is cached by file: a second label shares it.
    GlyphLabel* again = GlyphLabel::create("7", "numbers.fnt");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->font(), l->font());
    EXPECT_EQ(l->anchor(), Vec2(0.5f, 0.5f));
}

TEST_F(GlyphTest, GlyphsLandWhereTheDescriptorSays) {
    file("numbers.fnt", digitsFnt("digits.png", "kern 55 52 -2\n"));
    GlyphLabel* l = GlyphLabel::create("7", "numbers.fnt");
    ASSERT_NE(l, nullptr);
    l->setAnchor(Vec2(0, 0));
    Retained<Image> img = drawn(l, 16, 10);
    // ox = 1, oy = 1 from the line top: columns 1–4, rows 1–8 counted from the top.
    Ink ink = inkOf(*img);
    EXPECT_EQ(ink.minX, 1);
    EXPECT_EQ(ink.maxX, 4);
    EXPECT_EQ(ink.minY, 1);
    EXPECT_EQ(ink.maxY, 8);
    // Kerning pulls "4" two pixels towards "7".
    l->setString("74");
    EXPECT_EQ(l->contentSize().width, adv('7') + adv('4') - 2);
    img = drawn(l, 16, 10);
    // "4" starts at pen 6 - 2 = 4, its rectangle at column 5; unkerned it would end at 10.
    EXPECT_EQ(inkOf(*img).minX, 1);
    EXPECT_EQ(inkOf(*img).maxX, adv('7') - 2 + 1 + 3);
    // Opacity and colour act on all glyphs at once.
    l->setColor(Color3B(0, 255, 0));
    l->setOpacity(128);
    img = drawn(l, 16, 10);
    Color4B c = img->pixel(2, 4);
    EXPECT_NEAR(c.g, 128, 1);
    EXPECT_EQ(c.r, 0);
    EXPECT_NEAR(c.a, 128, 1);
    c = img->pixel(adv('7') - 2 + 2, 4);
    EXPECT_NEAR(c.a, 128, 1);
}

TEST_F(GlyphTest, BadDescriptorsAreRefused) {
    std::string good = digitsFnt();
    std::string random(4096, '\0');
    std::mt19937 rng(1234);
    for (char& c : random) c = static_cast<char>(rng());
    std::string garbagePicture(300, 'x');
    file("garbage.png", garbagePicture);
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"random bytes", random},
        {"cut in the header", good.substr(0, 20)},
        {"cut after the texture record", good.substr(0, good.find("metrics"))},
        {"cut in the middle", good.substr(0, good.size() / 2)},
        {"second version", "glyphfont 2\ntexture digits.png\nmetrics line=10\nglyph 48 x=0 y=0 w=4 h=8 adv=5\n"},
        {"no texture", "glyphfont 1\nmetrics line=10\nglyph 48 x=0 y=0 w=4 h=8 adv=5\n"},
        {"no metrics", "glyphfont 1\ntexture digits.png\nglyph 48 x=0 y=0 w=4 h=8 adv=5\n"},
        {"missing picture", digitsFnt("nothere.png")},
        {"unreadable picture", digitsFnt("garbage.png")},
        {"picture outside the folder", digitsFnt("../digits.png")},
        {"every glyph outside the picture", "glyphfont 1\ntexture digits.png\nmetrics line=10\n"
                                            "glyph 48 x=38 y=0 w=4 h=8 adv=5\n"},
        {"zero line height", "glyphfont 1\ntexture digits.png\nmetrics line=0\nglyph 48 x=0 y=0 w=4 h=8 adv=5\n"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "bad" + std::to_string(n++) + ".fnt";
        file(name, c.text);
        logs().clear();
        EXPECT_EQ(GlyphLabel::create("12", name), nullptr);
        EXPECT_EQ(logs().count(name), 1u);
        EXPECT_EQ(GlyphFont::load(name), nullptr);
    }
    // A missing descriptor file.
    logs().clear();
    EXPECT_EQ(GlyphLabel::create("1", "absent.fnt"), nullptr);
    EXPECT_EQ(logs().count("absent.fnt"), 1u);
}

TEST_F(GlyphTest, EveryCutOfADescriptorIsSafe) {
    const std::string good = digitsFnt();
    const size_t firstGlyph = good.find("glyph 48");
    for (size_t cut = 0; cut < good.size(); ++cut) {
        SCOPED_TRACE(cut);
        const std::string name = "cut" + std::to_string(cut) + ".fnt";
        file(name, good.substr(0, cut));
        logs().clear();
        GlyphFont* f = GlyphFont::load(name);
        const bool atLineEnd = cut > 0 && good[cut - 1] == '\n';
        if (!atLineEnd || cut <= firstGlyph) {
            // Inside a record, or before any glyph: refused with one line.
            EXPECT_EQ(f, nullptr);
            EXPECT_EQ(logs().count(name), 1u);
            continue;
        }
        // Cut between glyph records: indistinguishable from a smaller font, which loads whole.
        ASSERT_NE(f, nullptr);
        const size_t lines = static_cast<size_t>(std::count(good.begin() + firstGlyph, good.begin() + cut, '\n'));
        EXPECT_EQ(f->glyphCount(), lines);
        for (size_t d = 0; d < lines; ++d) {
            const GlyphFont::Glyph* g = f->glyph(static_cast<char32_t>('0' + d));
            ASSERT_NE(g, nullptr);
            EXPECT_EQ(g->x, 4 * static_cast<int>(d));
            EXPECT_EQ(g->advance, adv(static_cast<char>('0' + d)));
        }
    }
}

TEST_F(GlyphTest, MalformedGlyphLinesAreSkipped) {
    std::string text = "glyphfont 1   # digits\n\ntexture digits.png\nmetrics line=10 base=8\n"
                       "glyph 48 x=0 y=0 w=4 h=8 ox=1 oy=1 adv=5 extra=7\n"
                       "glyph 49 x=4 y=0 w=4\n"           // fields missing
                       "glyph 50 x=four y=0 w=4 h=8 adv=5\n"  // not a number
                       "glyph 51 x=36 y=0 w=8 h=8 adv=5\n"    // outside the picture
                       "glyph 48 x=8 y=0 w=4 h=8 adv=6\n"     // replaces the first "0"
                       "mystery record\n";
    file("mixed.fnt", text);
    logs().clear();
    GlyphFont* f = GlyphFont::load("mixed.fnt");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->glyphCount(), 1u);
    ASSERT_NE(f->glyph('0'), nullptr);
    EXPECT_EQ(f->glyph('0')->x, 8);
    EXPECT_EQ(f->glyph('0')->advance, 6);
    EXPECT_EQ(f->lineHeight(), 10);
    EXPECT_EQ(logs().count("mixed.fnt"), 1u);
}
