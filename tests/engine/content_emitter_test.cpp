// Particle systems: emission at a steady rate, spaces, auto-remove at the end
// of the step, drawing (embedded textures, node opacity), defaults and damaged files.
#include <zlib.h>

#include <functional>
#include <map>

#include "ContentFixture.h"
#include "core/Value.h"
#include "scene/Emitter.h"
#include "scene/Scene.h"
#include "services/Plist.h"

using namespace eng;
using namespace eng::test;

namespace {

// Runs a check in its frame update, after the nodes registered before it.
class Watcher : public Node {
public:
    // fn_ is set before the node can enter a scene. update() calls it unchecked, and calling an
    // empty std::function throws.
    static Watcher* make(std::function<void()> fn) {
        auto* w = createObject<Watcher>();
        w->fn_ = std::move(fn);
        return w;
    }
    // The frame update is registered on entering, so a Watcher added to a running scene after
    // another node also runs after it in the step.
    void onEnter() override {
        Node::onEnter();
        addFrameUpdate();
    }
    void update(float) override { fn_(); }

private:
    std::function<void()> fn_;
};

// Standard base64: three bytes become four characters of six bits, and a short last group is
// padded with '='. The single byte 0xFF gives v = 0xFF0000, hence the indices 63 and 48 and the
// text "/w==". Empty input gives an empty string.
std::string base64(const std::vector<uint8_t>& bytes) {
    static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t v = uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= uint32_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) v |= bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[v & 63] : '=';
    }
    return out;
}

// windowBits 15: zlib; 31: gzip.
std::vector<uint8_t> deflateBytes(const std::vector<uint8_t>& in, int windowBits) {
    // Zeroed fields make zlib use its own allocator; leftover values there would be called as
    // functions.
    z_stream zs{};
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // The whole stream is written by one deflate() call, so the buffer must hold the worst case.
    // deflateBound() needs the initialised stream, because the bound depends on the settings and
    // the wrapper.
    std::vector<uint8_t> out(deflateBound(&zs, in.size()) + 32);
    // next_in is not const by default in zlib's interface; deflate() only reads through it.
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    // Cuts the buffer from its upper bound to the bytes written. Without this the stream would
    // carry trailing zeros.
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// An opaque white picture leaves the particle's own colour unchanged when the two are multiplied,
// so the pixels in the drawing test depend on colorStart and opacity alone.
std::vector<uint8_t> whitePng() {
    Retained<Image> img = Image::create(2, 2);
    img->fill(Color4B(255, 255, 255, 255));
    std::vector<uint8_t> png;
    Image::encodePng(*img, false, png);
    return png;
}

}  // namespace

struct EmitterTest : ContentTest {
    Scene* scene = nullptr;

    // The scene is already running when a test body starts, so a node added to it enters at once.
    // dot.png is written here because several tests name it as their texture.
    void SetUp() override {
        ContentTest::SetUp();
        scene = harness().showScene();
        pngFile("dot.png", 2, 2, [](int, int) { return Color4B(255, 255, 255, 255); });
    }

    // A particle file of the given keys (numbers as <real>, the rest as strings).
    void writeSystem(const std::string& name, const std::map<std::string, std::string>& fields) {
        std::string body;
        for (const auto& [k, v] : fields) {
            // The first character decides: "0.5" and "-2" become <real>, while "{1,0,0,1}" and
            // "dot.png" stay strings. Embedded pictures also stay strings, since in base64 a PNG
            // starts with 'i', a zlib stream with 'e' and a gzip stream with 'H'. The cast is
            // needed because isdigit() is undefined for negative char values.
            bool numeric = !v.empty() && (std::isdigit(static_cast<unsigned char>(v[0])) || v[0] == '-');
            body += numeric ? "<key>" + k + "</key><real>" + v + "</real>\n" : key(k, v);
        }
        writeFile(name, plist(body));
    }

    // Writes the file and loads it back, so a test covers parsing as well as running. The check is
    // EXPECT because gtest's ASSERT macros work only in functions that return void.
    Emitter* make(const std::string& name, const std::map<std::string, std::string>& fields) {
        writeSystem(name, fields);
        Emitter* e = Emitter::create(name);
        EXPECT_NE(e, nullptr) << name;
        return e;
    }
};

// Emission stops at 0.5 s and the last particle lives 0.3 s more, so the system ends near 0.8 s,
// about frame 48. The checks stand on both sides: frame 47 still has particles, and by frame 49
// the node is gone.
TEST_F(EmitterTest, BurstRemovesItselfAtTheEndOfTheStepItFinishes) {
    Emitter* e = make("burst.plist", {{"texture", "dot.png"}, {"duration", "0.5"}, {"life", "0.3"},
                                      {"capacity", "200"}, {"sizeStart", "4"}});
    // Removal drops the scene's reference. This one keeps e valid for the later checks and for the
    // watcher, which goes on reading e after it has left the scene.
    Retained<Emitter> keep(e);
    e->removeWhenDone(true);
    scene->addChild(e);
    // A frame update registered after the system's sees it finished but still
    // attached: the removal waits for the end of the step.
    int sawFinishedAttached = 0;
    scene->addChild(Watcher::make([&] {
        if (e->isFinished() && e->parent()) ++sawFinishedAttached;
    }));
    harness().step(1);
    EXPECT_GT(e->count(), 0u);
    harness().step(46);  // frame 47: 0.78 s
    EXPECT_EQ(e->parent(), scene);
    EXPECT_FALSE(e->isActive());
    EXPECT_GT(e->count(), 0u);
    harness().step(2);  // frame 49: 0.82 s
    EXPECT_EQ(e->parent(), nullptr);
    // Exactly one: zero would mean the node was detached in the middle of the step, two that it
    // stayed for a further frame.
    EXPECT_EQ(sawFinishedAttached, 1);
    EXPECT_FALSE(Scheduler::instance().hasFrameUpdate(e));
}

// Without a "duration" key the system emits until stop(), so removeWhenDone() has no effect during
// the first ten seconds.
TEST_F(EmitterTest, EndlessSystemFinishesOnlyAfterStop) {
    Emitter* e = make("loop.plist", {{"texture", "dot.png"}, {"life", "0.3"}, {"capacity", "50"}});
    Retained<Emitter> keep(e);
    e->removeWhenDone(true);
    scene->addChild(e);
    harness().advanceSeconds(10);
    EXPECT_EQ(e->parent(), scene);
    EXPECT_TRUE(e->isActive());
    // stop() ends emission at once, but the particles already born live out their time, and the
    // node stays attached until the last one dies.
    e->stop();
    EXPECT_FALSE(e->isActive());
    // 17 frames are 0.283 s, just short of the 0.3 s life; two more make 0.317 s, just past it.
    harness().step(17);
    EXPECT_EQ(e->parent(), scene);
    harness().step(2);  // 0.3 s plus one frame
    EXPECT_EQ(e->parent(), nullptr);
}

// The life of 100 s is far longer than a run, so no particle dies and count() equals the number
// emitted.
TEST_F(EmitterTest, RateHoldsAtAnyFrameTime) {
    struct Case {
        double frame;
        int frames;
        size_t expected;
    };
    // 30 per second for life 100 s: half a particle per 60 Hz frame carries over.
    const std::vector<Case> cases = {{1.0 / 60, 1, 0}, {1.0 / 60, 2, 1}, {1.0 / 60, 60, 30}, {0.1, 10, 30}, {0.25, 4, 30}};
    // The long frames check that one update can emit several particles and still keep the
    // fraction: 0.1 s gives 3 a step, and 0.25 s gives 7.5, so four steps make 30.
    for (const Case& c : cases) {
        Emitter* e = make("steady.plist", {{"rate", "30"}, {"life", "100"}, {"capacity", "1000"}});
        scene->addChild(e);
        for (int i = 0; i < c.frames; ++i) harness().stepBy(c.frame);
        EXPECT_EQ(e->count(), c.expected) << c.frame << " x " << c.frames;
        e->removeFromParent();
    }
    // Capacity bounds the live particles.
    Emitter* full = make("full.plist", {{"rate", "1000"}, {"life", "100"}, {"capacity", "7"}});
    scene->addChild(full);
    harness().step(30);
    EXPECT_EQ(full->count(), 7u);
}

TEST_F(EmitterTest, SpacesDecideWhatParticlesFollow) {
    struct Case {
        const char* space;
        bool followsEmitter;
        bool followsParent;
    };
    // The emitter moves 50 to the right, then its parent moves 100 down. From (110, 120) the
    // particle ends at (110, 120) in "world", (110, 20) in "parent" and (160, 20) in "grouped".
    const std::vector<Case> cases = {{"world", false, false}, {"parent", false, true}, {"grouped", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.space);
        Node* holder = Node::create();
        holder->setPosition(100, 100);
        scene->addChild(holder);
        // 600 a second is ten per frame, so the first step already fills the capacity of 1. The
        // index 0 then means the same particle throughout the case.
        Emitter* e = make("still.plist", {{"space", c.space}, {"rate", "600"}, {"capacity", "1"}, {"life", "100"}});
        e->setPosition(10, 20);
        holder->addChild(e);
        harness().step(2);
        ASSERT_EQ(e->count(), 1u);
        const Vec2 start = e->particleWorldPosition(0);
        EXPECT_EQ(start, Vec2(110, 120));
        // No step runs between the moves and the readings, so any change comes from the node
        // transforms and not from the particle's own motion.
        e->setPosition(60, 20);
        Vec2 now = e->particleWorldPosition(0);
        EXPECT_EQ(now, c.followsEmitter ? Vec2(160, 120) : start);
        holder->setPosition(100, 0);
        Vec2 later = e->particleWorldPosition(0);
        EXPECT_EQ(later, c.followsParent ? now - Vec2(0, 100) : now);
        holder->removeFromParent();
    }
}

// Both systems hold one particle, born in the first step. It does not move in that step: 60
// further frames at speed 60 give y = 60, not 61.
TEST_F(EmitterTest, GravityAndRadialMotion) {
    Emitter* up = make("up.plist", {{"angle", "90"}, {"speed", "60"}, {"rate", "600"}, {"capacity", "1"}, {"life", "100"}});
    Emitter* turn = make("turn.plist", {{"mode", "radial"}, {"radiusStart", "10"}, {"turn", "90"}, {"rate", "600"},
                                        {"capacity", "1"}, {"life", "100"}});
    scene->addChild(up);
    scene->addChild(turn);
    harness().step(1);
    harness().step(60);  // one second after the emission
    Vec2 a = up->particleWorldPosition(0);
    EXPECT_NEAR(a.x, 0, 1e-3);
    EXPECT_NEAR(a.y, 60, 0.01);
    // 90 degrees a second, counter-clockwise from "right": a quarter turn.
    Vec2 b = turn->particleWorldPosition(0);
    EXPECT_NEAR(b.x, 0, 0.01);
    EXPECT_NEAR(b.y, 10, 0.01);
}

// The same picture is embedded plain, zlib-packed and gzip-packed, and must draw alike in the
// three cases, so the loader has to tell the packings apart from the data itself.
TEST_F(EmitterTest, DrawsEmbeddedTexturesWithTheNodesOpacity) {
    const std::vector<uint8_t> png = whitePng();
    struct Case {
        const char* label;
        std::string data;
    };
    const std::vector<Case> cases = {
        {"raw", base64(png)}, {"zlib", base64(deflateBytes(png, 15))}, {"gzip", base64(deflateBytes(png, 31))}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Emitter* e = make(std::string("embedded_") + c.label + ".plist",
                          {{"textureData", c.data}, {"colorStart", "{1,0,0,1}"}, {"sizeStart", "6"},
                           {"rate", "600"}, {"capacity", "1"}, {"life", "100"}});
        ASSERT_NE(e->texture(), nullptr);
        // The position is set before the update because particles are in world space by default
        // and keep the place where they were born.
        e->setPosition(8, 8);
        // The emitter is in no scene here, so the test drives its update by hand; one 60 Hz frame
        // is enough for the single particle.
        e->update(1.0f / 60);
        ASSERT_EQ(e->count(), 1u);
        RenderTexture* rt = RenderTexture::create(16, 16);
        for (uint8_t opacity : {uint8_t(255), uint8_t(128)}) {
            e->setOpacity(opacity);
            // Cleared for each opacity; otherwise the opaque first pass would show through the
            // half-opaque second one.
            rt->clear(0, 0, 0, 0);
            drawInto(rt, e);
            // A square of size 6 around (8, 8) spans 5 to 11, so (8, 8) and (6, 9) lie inside, (1,
            // 1) and (12, 8) outside. Colours are premultiplied: opacity 128 gives red 128 as well
            // as alpha 128.
            EXPECT_TRUE(pixelNear(at(rt, 8, 8), Color4B(opacity, 0, 0, opacity)));
            EXPECT_TRUE(pixelNear(at(rt, 6, 9), Color4B(opacity, 0, 0, opacity)));
            EXPECT_TRUE(pixelNear(at(rt, 1, 1), Color4B(0, 0, 0, 0)));
            EXPECT_TRUE(pixelNear(at(rt, 12, 8), Color4B(0, 0, 0, 0)));
        }
    }
}

// A missing picture costs only the drawing. The particles still run and end after about 0.2 s, or
// 12 frames: 3 frames show live ones, and 23 are well past the end, so auto-removal works too.
TEST_F(EmitterTest, MissingTextureRunsWithoutDrawing) {
    logs().clear();
    Emitter* e = make("blind.plist", {{"texture", "gone.png"}, {"duration", "0.1"}, {"life", "0.1"}});
    EXPECT_TRUE(logs().contains("blind.plist: no usable texture"));
    EXPECT_EQ(e->texture(), nullptr);
    Retained<Emitter> keep(e);
    e->removeWhenDone(true);
    scene->addChild(e);
    harness().step(3);
    EXPECT_GT(e->count(), 0u);
    harness().step(20);
    EXPECT_EQ(e->parent(), nullptr);
}

TEST_F(EmitterTest, FieldsAndTheirDefaults) {
    // Parses a plist body and reads it without creating an emitter. The config is returned by
    // value, so it outlives the parsed dictionary that v holds.
    auto config = [&](const std::string& body) {
        Retained<Value> v = Plist::parse(plist(body).data(), plist(body).size(), "cfg.plist");
        EXPECT_TRUE(v);
        return readEmitterConfig(*as<Dictionary>(v.get()), "cfg.plist");
    };
    logs().clear();
    EmitterConfig d = config("");
    EXPECT_EQ(d.mode, EmitterMode::Gravity);
    EXPECT_EQ(d.capacity, 100);
    EXPECT_FLOAT_EQ(d.life.value, 1);
    EXPECT_FLOAT_EQ(d.rate, 100);  // capacity ÷ life
    // A negative duration stands for a system without an end.
    EXPECT_LT(d.duration, 0);
    EXPECT_EQ(d.space, EmitterSpace::World);
    EXPECT_EQ(d.blend, gl::BlendFunc::kPremultiplied);
    // Without a "sizeEnd" key a particle keeps its starting size.
    EXPECT_TRUE(d.keepSize);
    EXPECT_FLOAT_EQ(d.colorStart.value.a, 1);
    EXPECT_TRUE(logs().lines().empty());

    struct Case {
        const char* body;
        std::function<bool(const EmitterConfig&)> check;
        bool logs;
    };
    // The rules behind the table: a bad life or an unknown name falls back to the default and is
    // logged, and capacity is clamped to 1..10000 with a log line. A negative area or spread loses
    // its sign, and a colour channel above 1 is cut to 1, both silently. A missing rate is
    // capacity ÷ life, here 40 ÷ 2 = 20.
    const std::vector<Case> cases = {
        {"<key>life</key><real>-2</real>", [](const EmitterConfig& c) { return c.life.value == 1; }, true},
        {"<key>life</key><real>0</real>", [](const EmitterConfig& c) { return c.life.value == 1; }, true},
        {"<key>capacity</key><real>50000</real>", [](const EmitterConfig& c) { return c.capacity == 10000; }, true},
        {"<key>capacity</key><real>0</real>", [](const EmitterConfig& c) { return c.capacity == 1; }, true},
        {"<key>capacity</key><real>40</real><key>life</key><real>2</real>",
         [](const EmitterConfig& c) { return c.rate == 20; }, false},
        {"<key>life</key><string>abc</string>", [](const EmitterConfig& c) { return c.life.value == 1; }, true},
        {"<key>sizeStart</key><real>8</real><key>sizeEnd</key><real>2</real>",
         [](const EmitterConfig& c) { return !c.keepSize && c.sizeEnd.value == 2; }, false},
        {"<key>blendSrc</key><string>srcAlpha</string><key>blendDst</key><string>one</string>",
         [](const EmitterConfig& c) { return c.blend == gl::BlendFunc(GL_SRC_ALPHA, GL_ONE); }, false},
        {"<key>blendSrc</key><string>glow</string>",
         [](const EmitterConfig& c) { return c.blend == gl::BlendFunc::kPremultiplied; }, true},
        {"<key>mode</key><string>radial</string><key>radiusStart</key><real>5</real>",
         [](const EmitterConfig& c) { return c.mode == EmitterMode::Radial && c.keepRadius; }, false},
        {"<key>space</key><string>grouped</string>",
         [](const EmitterConfig& c) { return c.space == EmitterSpace::Grouped; }, false},
        {"<key>space</key><string>orbit</string>",
         [](const EmitterConfig& c) { return c.space == EmitterSpace::World; }, true},
        {"<key>area</key><string>{3,-4}</string>", [](const EmitterConfig& c) { return c.area == Vec2(3, 4); }, false},
        {"<key>area</key><string>{3}</string>", [](const EmitterConfig& c) { return c.area == Vec2(); }, true},
        {"<key>colorEnd</key><string>{1,0.5,0,2}</string>",
         [](const EmitterConfig& c) { return c.colorEnd.value.g == 0.5f && c.colorEnd.value.a == 1; }, false},
        {"<key>angle</key><real>45</real><key>angleSpread</key><real>-10</real>",
         [](const EmitterConfig& c) { return c.angle.value == 45 && c.angle.spread == 10; }, false},
    };
    for (const Case& c : cases) {
        logs().clear();
        EmitterConfig got = config(c.body);
        EXPECT_TRUE(c.check(got)) << c.body;
        // Exactly one line for a corrected field and none for an accepted one; the log is cleared
        // per case so that counts do not add up.
        EXPECT_EQ(logs().count("cfg.plist"), c.logs ? 1u : 0u) << c.body;
    }
}

TEST_F(EmitterTest, DamagedFilesGiveNullAndOneLogLine) {
    const std::string good = plist(key("texture", "dot.png") + real("life", 0.5));
    auto forms = damagedForms(good);
    // Well-formed, but its root is an array where the reader needs a dictionary.
    forms.push_back({"arrayRoot", "<plist><array><real>1</real></array></plist>"});
    for (const auto& [label, bytes] : forms) {
        const std::string file = "damaged_" + label + ".plist";
        writeFile(file, bytes);
        logs().clear();
        EXPECT_EQ(Emitter::create(file), nullptr) << label;
        EXPECT_EQ(logs().count(file), 1u) << label;
    }
    logs().clear();
    EXPECT_EQ(Emitter::create("absent.plist"), nullptr);
    EXPECT_EQ(logs().count("absent.plist"), 1u);
    // A damaged embedded picture: the system still runs, without drawing.
    logs().clear();
    // 40 characters are ten whole base64 groups, or 30 bytes. The text therefore decodes, and it
    // is the compressed stream inside that breaks off early.
    Emitter* e = make("badData.plist", {{"textureData", base64(deflateBytes(whitePng(), 15)).substr(0, 40)}});
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->texture(), nullptr);
    EXPECT_TRUE(logs().contains("badData.plist: \"textureData\""));
}

// spark.plist finds its picture in the particles folder, and fx/glow.plist finds one next to
// itself. stray.plist lies at the root, so glow.png in fx is in neither place and is not found.
TEST_F(EmitterTest, TexturesAreFoundBesideTheFileOrInTheParticlesFolder) {
    Files::makeFolder(path("particles"));
    Files::makeFolder(path("fx"));
    pngFile("particles/spark.png", 2, 2, [](int, int) { return Color4B(255, 255, 255, 255); });
    pngFile("fx/glow.png", 2, 2, [](int, int) { return Color4B(255, 255, 255, 255); });
    EXPECT_NE(make("spark.plist", {{"texture", "spark.png"}})->texture(), nullptr);
    EXPECT_NE(make("fx/glow.plist", {{"texture", "glow.png"}})->texture(), nullptr);
    logs().clear();
    EXPECT_EQ(make("stray.plist", {{"texture", "glow.png"}})->texture(), nullptr);
    EXPECT_TRUE(logs().contains("stray.plist: no usable texture"));
}
