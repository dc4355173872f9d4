// The texture cache: keys, unused textures and deferred drops, invalidation by
// saves, decoding of PNG variants, and bad files.
#include <cstdio>
#include <vector>

#include "RenderFixture.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "services/Files.h"

using namespace eng;
using namespace eng::test;

namespace {

// GreyAlpha2x1, 70 bytes
const uint8_t kGreyAlpha2x1[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x04, 0x00, 0x00, 0x00, 0x5e, 0x2b, 0xb7,
    0x01, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x48, 0xf9, 0x7f, 0xc2,
    0x18, 0x00, 0x06, 0x55, 0x02, 0x5f, 0xf2, 0x52, 0xfc, 0x2a, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45,
    0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
};
// Palette2x1, 99 bytes
const uint8_t kPalette2x1[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x01, 0x03, 0x00, 0x00, 0x00, 0xce, 0xec, 0xed,
    0xc9, 0x00, 0x00, 0x00, 0x06, 0x50, 0x4c, 0x54, 0x45, 0xff, 0x00, 0x00, 0x00, 0x00, 0xff, 0x6c,
    0xa1, 0xfd, 0x8e, 0x00, 0x00, 0x00, 0x02, 0x74, 0x52, 0x4e, 0x53, 0xff, 0x80, 0x08, 0x0f, 0xb3,
    0x6a, 0x00, 0x00, 0x00, 0x0a, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x70, 0x00, 0x00, 0x00,
    0x42, 0x00, 0x41, 0x29, 0x37, 0xf4, 0xef, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae,
    0x42, 0x60, 0x82,
};
// Grey16x1, 68 bytes
const uint8_t kGrey16x1[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x10, 0x00, 0x00, 0x00, 0x00, 0x6a, 0xee, 0x47,
    0x16, 0x00, 0x00, 0x00, 0x0b, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x68, 0x68, 0x00, 0x00,
    0x01, 0x83, 0x01, 0x01, 0x18, 0x35, 0x22, 0x15, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44,
    0xae, 0x42, 0x60, 0x82,
};

// Pixel callback for pngFile and picture in tests that follow cache entries rather than colours,
// so both coordinates are ignored.
Color4B solid(int, int) { return Color4B(10, 20, 30, 255); }

// A dialog that asks for a purge in its destructor, as the game's dialogs do.
class PurgingDialog : public Layer {
public:
    // Read when the dialog is destroyed, so a test sets it beforehand. True leaves a drop pending
    // until runDeferredDrops; false drops at once, from inside the destructor.
    bool deferred = true;
    ~PurgingDialog() override {
        if (deferred) TextureCache::instance().dropUnusedLater();
        else TextureCache::instance().dropUnused();
    }
};

}  // namespace

// Gives each of four textures a different holder: a scene node, nobody, a Retained handle and a
// sprite still waiting in the release pool. The drop may take just the one without a holder,
// b.png.
TEST_F(RenderTest, DropUnusedKeepsEveryTextureInUse) {
    TextureCache& cache = TextureCache::instance();
    for (const char* f : {"a.png", "b.png", "c.png", "d.png"}) pngFile(f, 2, 2, solid);
    Scene* scene = harness().showScene();

    Sprite* a = Sprite::create("a.png");
    scene->addChild(a);
    harness().step();  // a is now held by the scene alone
    // The returned pointer is not kept, so the cache entry is all that refers to b.png.
    ASSERT_TRUE(cache.load("b.png"));
    Retained<Texture> c(cache.load("c.png"));
    Sprite* d = Sprite::create("d.png");  // this frame, not added: alive until the drain
    ASSERT_TRUE(d);

    // Taken after the first four loads, so later differences count just the decodes that follow
    // the drop.
    unsigned long loads = cache.loadCount();
    cache.dropUnused();
    // find looks without loading: asking for b.png here returns null and leaves the load count as
    // it was.
    EXPECT_TRUE(cache.find("a.png"));
    EXPECT_FALSE(cache.find("b.png"));
    EXPECT_TRUE(cache.find("c.png"));
    EXPECT_TRUE(cache.find("d.png"));

    EXPECT_EQ(cache.load("a.png"), a->texture());
    EXPECT_EQ(cache.loadCount(), loads) << "a cached file is not decoded again";
    ASSERT_TRUE(cache.load("b.png"));
    EXPECT_EQ(cache.loadCount(), loads + 1) << "a dropped file is decoded again";
}

// A file's key is its resolved full path, whichever form it was loaded by, while a picture added
// from memory keeps the key it is given.
TEST_F(RenderTest, FindByRelativeAndFullPathAndByKey) {
    TextureCache& cache = TextureCache::instance();
    pngFile("hair.png", 2, 2, solid);
    Texture* t = cache.load("hair.png");
    ASSERT_TRUE(t);
    EXPECT_EQ(cache.find("hair.png"), t);
    EXPECT_EQ(cache.find(path("hair.png")), t);
    EXPECT_EQ(cache.load(path("hair.png")), t) << "one entry per resolved path";
    EXPECT_EQ(t->key(), path("hair.png"));
    Sprite* s = Sprite::createWithTexture(t);
    EXPECT_EQ(s->textureFile(), path("hair.png"));

    Retained<Image> shot = picture(2, 2, solid);
    Texture* k = cache.add(shot.get(), "_K_ZK_SC");
    ASSERT_TRUE(k);
    EXPECT_EQ(cache.find("_K_ZK_SC"), k);
    // remove tells whether an entry was there: true the first time, false when the same key is
    // removed again.
    EXPECT_TRUE(cache.remove("_K_ZK_SC"));
    EXPECT_FALSE(cache.find("_K_ZK_SC"));
    EXPECT_FALSE(cache.remove("_K_ZK_SC"));

    // Removal by texture pointer must also end the lookup by file name.
    cache.remove(t);
    EXPECT_FALSE(cache.find("hair.png"));
}

TEST_F(RenderTest, SavingOverACachedFileReloadsTheNewPixels) {
    TextureCache& cache = TextureCache::instance();
    pngFile("lipBrush0.png", 2, 2, [](int, int) { return Color4B(0, 0, 255, 255); });
    Sprite* old = Sprite::create("lipBrush0.png");
    ASSERT_TRUE(old);
    // The old sprite holds this texture until the pool drains, so its address cannot be reused and
    // the pointer comparison after the reload means something.
    Texture* before = old->texture();

    RenderTexture* canvas = RenderTexture::create(2, 2);
    canvas->clear(0, 1, 0, 1);
    // This save gets the relative name, Image::save further down the full path. Both must reach
    // the same cache entry, or the next load would return the old pixels.
    ASSERT_TRUE(canvas->save("lipBrush0.png"));

    Sprite* fresh = Sprite::create("lipBrush0.png");
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh->texture(), before);
    RenderTexture* out = RenderTexture::create(2, 2);
    out->beginCleared(0, 0, 0, 0);
    // Centres the 2 x 2 sprite on the 2 x 2 target, so it covers pixel (0, 0). Green there proves
    // the saved file was decoded, since the cached picture was blue.
    fresh->setPosition(1, 1);
    fresh->visit(Affine::identity());
    out->end();
    EXPECT_TRUE(pixelNear(at(out, 0, 0), {0, 255, 0, 255}));

    // Image::save invalidates the same way.
    Retained<Image> red = picture(2, 2, [](int, int) { return Color4B(255, 0, 0, 255); });
    // The sprite fresh still holds this texture, so a different pointer after the save can only
    // come from a new entry.
    Texture* current = cache.load("lipBrush0.png");
    ASSERT_TRUE(red->save(path("lipBrush0.png")));
    EXPECT_NE(cache.load("lipBrush0.png"), current);
}

// The dialog's own texture is still held by its children while its destructor
// runs; only a drop after the drain frees it.
TEST_F(RenderTest, DropUnusedLaterFreesTheDyingDialogsTexture) {
    TextureCache& cache = TextureCache::instance();
    pngFile("dialog_bg.png", 2, 2, solid);
    pngFile("screen_bg.png", 2, 2, solid);
    Scene* scene = harness().showScene();
    scene->addChild(Sprite::create("screen_bg.png"));
    for (bool deferred : {false, true}) {
        SCOPED_TRACE(deferred ? "dropUnusedLater" : "dropUnused");
        auto* dialog = new PurgingDialog();
        dialog->init();
        dialog->deferred = deferred;
        dialog->autorelease();
        dialog->addChild(Sprite::create("dialog_bg.png"));
        scene->addChild(dialog);
        // Gives up the creation references, leaving the scene as the dialog's owner and the dialog
        // as its sprite's. Without this the pool would keep the dialog alive past removeFromParent
        // and its destructor would not run there.
        ReleasePool::current().drain();
        ASSERT_TRUE(cache.find("dialog_bg.png"));

        dialog->removeFromParent();  // destroyed here: children die after its destructor body
        // Found in both rounds: the immediate drop ran while the child sprite still held the
        // texture, and the deferred one has not run yet.
        EXPECT_TRUE(cache.find("dialog_bg.png"));
        EXPECT_EQ(cache.dropPending(), deferred);
        ReleasePool::current().drain();
        // With nothing pending, as in the first round, this drops nothing, so dialog_bg.png stays
        // cached although its last user is gone.
        cache.runDeferredDrops();
        EXPECT_EQ(cache.find("dialog_bg.png") == nullptr, deferred);
        EXPECT_TRUE(cache.find("screen_bg.png"));
        EXPECT_FALSE(cache.dropPending());
        // Clears what the first round left behind, so the second starts with dialog_bg.png
        // uncached.
        cache.dropUnused();
    }
}

// Expected colours are already multiplied by alpha, so no channel exceeds it: 40 goes with alpha
// 51, and 128 with alpha 128. The comparison allows no tolerance.
TEST_F(RenderTest, PngVariantsDecodeToPremultipliedRgba) {
    struct Case {
        const char* name;
        const uint8_t* bytes;
        size_t size;
        bool hasAlpha;
        std::vector<Color4B> pixels;
    };
    const Case cases[] = {
        {"grey + alpha", kGreyAlpha2x1, sizeof kGreyAlpha2x1, true, {{100, 100, 100, 255}, {40, 40, 40, 51}}},
        {"palette + tRNS", kPalette2x1, sizeof kPalette2x1, true, {{255, 0, 0, 255}, {0, 0, 128, 128}}},
        {"16-bit grey", kGrey16x1, sizeof kGrey16x1, false, {{128, 128, 128, 255}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Retained<Image> img = Retained<Image>::adopt(new Image());
        ASSERT_TRUE(img->loadFromMemory(c.bytes, c.size, c.name));
        // Each case is a single row, so its list of expected pixels also gives the width.
        EXPECT_EQ(img->width(), static_cast<int>(c.pixels.size()));
        EXPECT_EQ(img->height(), 1);
        EXPECT_EQ(img->hasAlpha(), c.hasAlpha);
        // Holds for the picture without alpha too: at alpha 255 multiplying changes nothing.
        EXPECT_TRUE(img->premultiplied());
        for (size_t x = 0; x < c.pixels.size(); ++x)
            EXPECT_TRUE(pixelNear(img->pixel(static_cast<int>(x), 0), c.pixels[x], 0)) << "x " << x;
    }
}

// Every bad name must give null, a log line and no cache entry, and a good file must still load
// after each failure.
TEST_F(RenderTest, BadFilesGiveNullAndALogLineAndTheCacheKeepsWorking) {
    TextureCache& cache = TextureCache::instance();
    pngFile("good.png", 2, 2, solid);
    std::vector<uint8_t> png, jpeg;
    ASSERT_TRUE(fileio::readAll(path("good.png"), png));
    Retained<Image> photo = picture(16, 16, solid);
    ASSERT_TRUE(Image::encodeJpeg(*photo, 90, jpeg));

    // A failed ASSERT inside a lambda leaves just the lambda: the failure is recorded, but the
    // test carries on.
    auto write = [&](const char* name, std::vector<uint8_t> bytes) {
        ASSERT_TRUE(Files::writeAtomic(path(name), bytes.data(), bytes.size()));
    };
    // The first 8 bytes are the PNG signature, so the file is recognised as PNG but holds no
    // chunk.
    std::vector<uint8_t> pngHeaderOnly(png.begin(), png.begin() + 8);
    // Keeps the start and loses the end. A decoder that settled for a partial picture would return
    // a texture and fail the test.
    std::vector<uint8_t> pngTruncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    std::vector<uint8_t> pngBadCrc = png;
    // The signature takes 8 bytes, then length, type and 13 data bytes reach offset 28, so byte 30
    // lies in the header's checksum. Flipping all its bits guarantees a mismatch while the header
    // fields stay valid.
    pngBadCrc[30] ^= 0xFF;  // inside the header chunk
    std::vector<uint8_t> jpegTruncated(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2));
    std::vector<uint8_t> jpegMarkerOnly = {0xFF, 0xD8, 0xFF, 0xE0, 0x00};
    write("png_header_only.png", pngHeaderOnly);
    write("png_truncated.png", pngTruncated);
    write("png_bad_crc.png", pngBadCrc);
    write("jpeg_truncated.jpg", jpegTruncated);
    write("jpeg_marker_only.jpg", jpegMarkerOnly);
    write("text.png", {'h', 'e', 'l', 'l', 'o'});
    write("empty.png", {});

    // missing.png was never written; the others exist with unusable content.
    for (const char* name : {"missing.png", "png_header_only.png", "png_truncated.png", "png_bad_crc.png",
                             "jpeg_truncated.jpg", "jpeg_marker_only.jpg", "text.png", "empty.png"}) {
        SCOPED_TRACE(name);
        // Cleared for each name, so the check below cannot pass on a line from an earlier case.
        logs().clear();
        EXPECT_EQ(cache.load(name), nullptr);
        EXPECT_TRUE(logs().contains(name)) << "a log line names the file";
        EXPECT_EQ(Sprite::create(name), nullptr);
        EXPECT_EQ(cache.find(name), nullptr);
        Texture* good = cache.load("good.png");
        EXPECT_TRUE(good);
    }
    EXPECT_EQ(cache.load(""), nullptr);
    EXPECT_EQ(Sprite::createFromFrameName("no such frame"), nullptr);
    EXPECT_TRUE(logs().contains("no such frame"));
}

TEST_F(RenderTest, ImageSaveWritesBytesAsTheyAreAndAtomically) {
    Retained<Image> img = Image::create(2, 1);
    img->setPixel(0, 0, {96, 0, 0, 96});  // stored as given, not un-premultiplied
    // Dividing by alpha would turn 1, 2, 3 at alpha 4 into about 64, 128, 191, so an unwanted
    // conversion shows clearly.
    img->setPixel(1, 0, {1, 2, 3, 4});
    ASSERT_TRUE(img->save(path("raw.png")));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fileio::readAll(path("raw.png"), bytes));
    Retained<Image> back = Retained<Image>::adopt(new Image());
    // The final false keeps the loader from premultiplying; otherwise the stored 96 at alpha 96
    // would come back as about 36.
    ASSERT_TRUE(back->loadFromMemory(bytes.data(), bytes.size(), "raw.png", false));
    EXPECT_TRUE(pixelNear(back->pixel(0, 0), {96, 0, 0, 96}, 0));
    EXPECT_TRUE(pixelNear(back->pixel(1, 0), {1, 2, 3, 4}, 0));

    // Saving as opaque discards alpha but leaves the colour bytes alone: red stays 96 instead of
    // being divided back up to 255.
    ASSERT_TRUE(img->save(path("opaque.png"), true));
    Retained<Image> opaque = Image::createFromFile(path("opaque.png"));
    ASSERT_TRUE(opaque);
    EXPECT_FALSE(opaque->hasAlpha());
    EXPECT_TRUE(pixelNear(opaque->pixel(0, 0), {96, 0, 0, 255}, 0));

    // No temporary file is left next to the target; a folder that does not exist fails cleanly.
    EXPECT_EQ(std::fopen(path("raw.png.tmp").c_str(), "rb"), nullptr);
    logs().clear();
    EXPECT_FALSE(img->save(path("no/such/folder/x.png")));
    EXPECT_TRUE(logs().contains("cannot write"));
}
