// Sprite-frame atlases and the packed texture container: frames drawn to the
// pixel (rotated and trimmed), frames removed per atlas, damaged files refused.
#include <cstring>

#include "ContentFixture.h"
#include "scene/AtlasLoader.h"
#include "scene/FrameCache.h"
#include "scene/SpriteFrame.h"

using namespace eng;
using namespace eng::test;

namespace {

constexpr int kW = 3, kH = 2;  // the picture both frames show
const Color4B kGrey(90, 90, 90, 255);

Color4B shown(int px, int py) {
    // The six pixels differ from one another: red is 20, 60 or 100 by column and green 50 or 150
    // by row. A picture that is mirrored, turned or shifted therefore cannot pass.
    return Color4B(static_cast<uint8_t>(40 * px + 20), static_cast<uint8_t>(100 * py + 50), 200, 255);
}

// An 8 × 4 atlas: the picture as it is at (0, 0), and stored turned clockwise
// (2 wide, 3 tall) at (4, 0): its top row is the region's right column.
Color4B atlasPixel(int x, int y) {
    if (x < kW && y < kH) return shown(x, y);
    // The turned copy swaps the sides: kH columns wide and kW rows tall.
    if (x >= 4 && x < 4 + kH && y < kW) {
        int col = x - 4, row = y;
        // Undoes the clockwise turn: the atlas row picks the picture's column, and the atlas
        // column, counted from the right, picks its row. For example, (5, 0) holds picture pixel
        // (0, 0) and (4, 2) holds (2, 1).
        return shown(row, kH - 1 - col);
    }
    // Filler unlike the picture's colours, so that sampling outside a region becomes visible.
    return kGrey;
}

// The rect gives the upright size even for a rotated frame: "{4,0,3,2}" names a 3 × 2 picture that
// takes up 2 × 3 texels. The extra text is pasted into the entry's dict and must consist of
// complete key and value pairs.
std::string frameEntry(const std::string& name, const std::string& rect, bool rotated, const std::string& extra) {
    return "<key>" + name + "</key><dict><key>rect</key><string>" + rect + "</string><key>rotated</key>" +
           (rotated ? "<true/>" : "<false/>") + extra + "</dict>\n";
}

const char* kTrim = "<key>trimOffset</key><string>{1,-1}</string><key>untrimmedSize</key><string>{7,6}</string>";

}  // namespace

struct AtlasTest : ContentTest {
    // Each piece of the frames text must bring its own key, since it goes straight into the
    // "frames" dict.
    void writeAtlas(const std::string& name, const std::string& texture, const std::string& frames) {
        writeFile(name, plist(key("texture", texture) + "<key>frames</key><dict>\n" + frames + "</dict>\n"));
    }
};

// Both frames describe the same picture with the same trim, one stored upright and one turned, and
// are compared with the same expected pixels.
TEST_F(AtlasTest, RotatedTrimmedFrameDrawsTheSamePixelsAsTheUnrotatedOne) {
    writeFile("parts.pvr.ccz", packed(8, 4, atlasPixel, true));
    writeAtlas("parts.plist", "parts.pvr.ccz",
               frameEntry("ref.png", "{0,0,3,2}", false, kTrim) + frameEntry("rot.png", "{4,0,3,2}", true, kTrim));
    ASSERT_TRUE(loadAtlas("parts.plist"));
    for (const char* name : {"ref.png", "rot.png"}) {
        SCOPED_TRACE(name);
        SpriteFrame* f = FrameCache::instance().frame(name);
        ASSERT_NE(f, nullptr);
        // Smooth sampling could blend in neighbouring texels such as the grey filler and spoil the
        // exact comparison.
        f->texture()->setSmooth(false);
        Sprite* s = Sprite::createFromFrameName(name);
        ASSERT_NE(s, nullptr);
        // The sprite reports the untrimmed size, not the 3 × 2 that is stored.
        EXPECT_EQ(s->contentSize(), Size(7, 6));
        // With the anchor in the corner, the 7 × 6 untrimmed box covers the 7 × 6 target exactly.
        s->setAnchor(0, 0);
        RenderTexture* rt = RenderTexture::create(7, 6);
        rt->clear(0, 0, 0, 0);
        drawInto(rt, s);
        Retained<Image> img = rt->readImage(true);
        // The trimmed 3 × 2 picture sits centred in 7 × 6, moved by (1, −1): its
        // top-left pixel lands on column 3, row 3 counted from the top.
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 7; ++x) {
                // Centring leaves (7 − 3) / 2 = 2 columns on the left, and the offset 1 makes 3.
                // It leaves (6 − 2) / 2 = 2 rows above, and −1 moves the picture down, as y points
                // up, which makes 3 again. The remaining pixels must stay transparent.
                bool inside = x >= 3 && x < 3 + kW && y >= 3 && y < 3 + kH;
                Color4B want = inside ? shown(x - 3, y - 3) : Color4B(0, 0, 0, 0);
                EXPECT_TRUE(pixelNear(img->pixel(x, y), want)) << "at " << x << "," << y;
            }
    }
}

TEST_F(AtlasTest, OptionalKeysDefaultAndRemovalIsPerAtlas) {
    writeFile("t.pvr.ccz", packed(8, 4, atlasPixel, false));
    // Gives nothing but the rect. The frame then counts as unrotated, has no trim offset and takes
    // its untrimmed size from the rect, 3 × 2.
    writeAtlas("a.plist", "t.pvr.ccz", "<key>a1</key><dict><key>rect</key><string>{0,0,3,2}</string></dict>\n");
    writeAtlas("b.plist", "t.pvr.ccz", frameEntry("b1", "{4,0,3,2}", true, ""));
    ASSERT_TRUE(loadAtlas("a.plist"));
    ASSERT_TRUE(loadAtlas("b.plist"));
    SpriteFrame* a1 = FrameCache::instance().frame("a1");
    ASSERT_NE(a1, nullptr);
    EXPECT_FALSE(a1->isRotated());
    EXPECT_EQ(a1->trimOffset(), Vec2(0, 0));
    EXPECT_EQ(a1->untrimmedSize(), Size(3, 2));
    // Both atlases share the cache's one texture for the file.
    ASSERT_NE(FrameCache::instance().frame("b1"), nullptr);
    EXPECT_EQ(FrameCache::instance().frame("b1")->texture(), a1->texture());

    // Frames are removed by the atlas that brought them, so b1 stays although it shares its
    // texture with a1.
    FrameCache::instance().removeFramesOf("a.plist");
    EXPECT_EQ(FrameCache::instance().frame("a1"), nullptr);
    EXPECT_NE(FrameCache::instance().frame("b1"), nullptr);
}

// Puts one good frame and several bad ones into a single atlas: a bad entry costs its own frame
// and one log line, while the load as a whole succeeds.
TEST_F(AtlasTest, BadFramesAreSkippedOneLogEach) {
    writeFile("t.pvr.ccz", packed(8, 4, atlasPixel, true));
    struct Case {
        const char* name;
        std::string entry;
        bool kept;
    };
    // The atlas is 8 × 4. "good" reaches the edges exactly, 5 + 3 = 8 and 1 + 3 = 4, and is kept;
    // "outside" ends at 6 + 3 = 9 and is dropped.
    const std::vector<Case> cases = {
        {"good", frameEntry("good", "{5,1,3,3}", false, ""), true},
        {"outside", frameEntry("outside", "{6,0,3,2}", false, ""), false},
        // 3 × 2 fits at (6, 2) only unrotated; rotated it needs 2 × 3 texels.
        {"rotatedOutside", frameEntry("rotatedOutside", "{6,2,2,3}", true, ""), false},
        {"negative", frameEntry("negative", "{-1,0,2,2}", false, ""), false},
        {"threeNumbers", frameEntry("threeNumbers", "{1,2,3}", false, ""), false},
        {"words", frameEntry("words", "{a,b,c,d}", false, ""), false},
        {"zeroWidth", frameEntry("zeroWidth", "{0,0,0,2}", false, ""), false},
        {"smallUntrimmed", frameEntry("smallUntrimmed", "{0,0,3,2}", false,
                                      "<key>untrimmedSize</key><string>{2,2}</string>"), false},
        {"notADict", "<key>notADict</key><string>{0,0,1,1}</string>\n", false},
    };
    std::string frames;
    for (const Case& c : cases) frames += c.entry;
    writeAtlas("mixed.plist", "t.pvr.ccz", frames);
    logs().clear();
    ASSERT_TRUE(loadAtlas("mixed.plist"));
    for (const Case& c : cases) {
        EXPECT_EQ(FrameCache::instance().frame(c.name) != nullptr, c.kept) << c.name;
        // The quotes belong to the search text. Without them "outside" would also be found in
        // other names or messages.
        EXPECT_EQ(logs().count("\"" + std::string(c.name) + "\""), c.kept ? 0u : 1u) << c.name;
    }
}

// Without its texture the whole atlas is refused, even though the frame entry itself is well
// formed.
TEST_F(AtlasTest, MissingTextureRegistersNothing) {
    writeAtlas("lost.plist", "nowhere.pvr.ccz", frameEntry("lost1", "{0,0,1,1}", false, ""));
    logs().clear();
    EXPECT_FALSE(loadAtlas("lost.plist"));
    EXPECT_EQ(FrameCache::instance().frame("lost1"), nullptr);
    EXPECT_TRUE(logs().contains("lost.plist: texture \"nowhere.pvr.ccz\" cannot be loaded"));
}

TEST_F(AtlasTest, DamagedAtlasFilesAreRefusedWithALogLine) {
    // The texture is sound, so each refusal below must come from the plist itself.
    writeFile("t.pvr.ccz", packed(8, 4, atlasPixel, true));
    const std::string good =
        plist(key("texture", "t.pvr.ccz") + "<key>frames</key><dict>\n" + frameEntry("f", "{0,0,3,2}", false, "") +
              "</dict>\n");
    auto forms = damagedForms(good);
    forms.push_back({"arrayRoot", "<plist><array><string>x</string></array></plist>"});
    forms.push_back({"noFrames", plist(key("texture", "t.pvr.ccz"))});
    forms.push_back({"noTexture", plist("<key>frames</key><dict/>\n")});
    for (const auto& [label, bytes] : forms) {
        const std::string file = "damaged_" + label + ".plist";
        writeFile(file, bytes);
        logs().clear();
        // Comparing the size catches frames left behind under names that the test does not ask
        // for.
        size_t before = FrameCache::instance().size();
        EXPECT_FALSE(loadAtlas(file)) << label;
        EXPECT_EQ(FrameCache::instance().size(), before) << label;
        EXPECT_EQ(logs().count(file), 1u) << label;
    }
    logs().clear();
    // A file that does not exist is refused in the same way, with its name in the log.
    EXPECT_FALSE(loadAtlas("absent.plist"));
    EXPECT_TRUE(logs().contains("absent.plist"));
}

// --- the packed container -------------------------------------------------------

struct PackedTest : ContentTest {};

TEST_F(PackedTest, RoundTripHonoursThePremultipliedFlag) {
    // Only the first pixel is half transparent, so it alone can show whether premultiplying took
    // place; the opaque ones come out the same either way.
    auto px = [](int x, int y) { return Color4B(200, 100, 50, static_cast<uint8_t>(x == 0 && y == 0 ? 128 : 255)); };
    for (bool flag : {false, true}) {
        SCOPED_TRACE(flag ? "flag set" : "flag clear");
        std::vector<uint8_t> bytes = packed(3, 2, px, flag);
        Retained<Image> img = Retained<Image>::adopt(new Image());
        ASSERT_TRUE(img->loadFromMemory(bytes.data(), bytes.size(), "x.pvr.ccz"));
        EXPECT_EQ(img->width(), 3);
        EXPECT_EQ(img->height(), 2);
        EXPECT_TRUE(img->premultiplied());
        // With the flag the stored bytes count as premultiplied already; without
        // it the loader premultiplies, as for PNGs.
        EXPECT_EQ(img->pixel(0, 0), flag ? Color4B(200, 100, 50, 128) : Color4B(100, 50, 25, 128));
        EXPECT_EQ(img->pixel(2, 1), Color4B(200, 100, 50, 255));
    }
    // The texture cache knows the container by its first bytes, whatever the name.
    writeFile("foam.bin", packed(5, 7, px, true));
    Texture* t = TextureCache::instance().load("foam.bin");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->pixelWidth(), 5);
    EXPECT_EQ(t->pixelHeight(), 7);
}

// Each damaged container is decoded directly to check the reason, then loaded through the texture
// cache to check the null result and the log.
TEST_F(PackedTest, DamagedContainersGiveNullAndTheReason) {
    const std::vector<uint8_t> good = packed(4, 4, [](int x, int y) { return Color4B(x * 60, y * 60, 9, 255); }, true);
    auto with = [&good](const std::function<void(std::vector<uint8_t>&)>& change) {
        // Works on a copy, so the damage of one case does not carry over into the next.
        std::vector<uint8_t> b = good;
        change(b);
        return b;
    };
    auto put32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
        // Writes the lowest byte first: 5000, which is 0x1388, is stored as 88 13 00 00.
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    struct Case {
        const char* label;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    // As used here, the header is 32 bytes long: header size at 4, pixel format at 6, width at 8,
    // height at 12, uncompressed size at 20, compressed size at 24 and CRC at 28. The good picture
    // needs 4 × 4 × 4 = 64 bytes, so a stated 60 contradicts its own width and height.
    const std::vector<Case> cases = {
        {"empty", {}, "no ZTX1 magic"},
        {"header cut", std::vector<uint8_t>(good.begin(), good.begin() + 20), "header cut short"},
        {"wrong magic", with([](auto& b) { b[3] = '2'; }), "no ZTX1 magic"},
        {"header size", with([](auto& b) { b[4] = 40; }), "header size 40"},
        {"format", with([](auto& b) { b[6] = 2; }), "pixel format 2"},
        {"5000 x 5000", with([&](auto& b) {
             // The uncompressed size is changed along with the sides, to 100,000,000, so that the
             // limit on the sides is the one rule broken.
             put32(b, 8, 5000);
             put32(b, 12, 5000);
             put32(b, 20, 5000u * 5000u * 4u);
         }), "outside 1…4096"},
        {"zero width", with([&](auto& b) { put32(b, 8, 0); }), "outside 1…4096"},
        {"size mismatch", with([&](auto& b) { put32(b, 20, 60); }), "uncompressed size 60"},
        {"file cut", std::vector<uint8_t>(good.begin(), good.end() - 5), "compressed size"},
        {"stream cut", with([&](auto& b) {
             // The stored compressed size is corrected after the cut, so the length check passes
             // and the decoder has to notice that the stream itself ends early. "file cut" leaves
             // the old size in place and is caught by that check instead.
             b.resize(b.size() - 5);
             put32(b, 24, static_cast<uint32_t>(b.size() - 32));
         }), "stream cut short"},
        {"wrong CRC", with([](auto& b) { b[28] ^= 0x01; }), "CRC mismatch"},
        {"trailing bytes", with([&](auto& b) {
             // Here too the stored size is brought into line, so that the extra byte is found
             // behind the end of the stream and not by the length check.
             b.push_back(0);
             put32(b, 24, static_cast<uint32_t>(b.size() - 32));
         }), "bytes after the end"},
        {"stream damaged", with([](auto& b) { b[34] ^= 0xff; }), ""},
    };
    // Taken by reference because the file name below uses the case's index, computed from its
    // address within the vector; a copy would have an unrelated address.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Image direct;
        std::string error;
        EXPECT_FALSE(PackedTexture::decode(c.bytes.data(), c.bytes.size(), direct, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // A refused container must leave the image empty, without a size taken from the header.
        EXPECT_EQ(direct.width(), 0);
        // Through the texture cache: null and the reason in the log.
        const std::string file = std::string("bad_") + std::to_string(&c - cases.data()) + ".pvr.ccz";
        writeFile(file, c.bytes);
        logs().clear();
        EXPECT_EQ(TextureCache::instance().load(file), nullptr);
        EXPECT_TRUE(logs().contains(file));
        // The cache recognises the container by its first four bytes, so the packed decoder's
        // message can be expected only where they are intact. The length is tested first to keep
        // memcmp within the data.
        if (c.bytes.size() >= 4 && std::memcmp(c.bytes.data(), "ZTX1", 4) == 0) {
            EXPECT_TRUE(logs().contains("PackedTexture: container refused: " + error));
        }
    }
    // Random bytes behind a good magic.
    std::string noise = "ZTX1" + randomBytes(4096, 3);
    Image img;
    std::string error;
    EXPECT_FALSE(PackedTexture::decode(reinterpret_cast<const uint8_t*>(noise.data()), noise.size(), img, error));
    // Which check fails depends on the random bytes, so the test asks for some reason and not for
    // a particular one.
    EXPECT_FALSE(error.empty());
}
