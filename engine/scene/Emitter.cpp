/*
 * Loads a particle system from a property list, then emits, ages, moves and draws its particles.
 * create parses the dictionary into an EmitterConfig, builds the emitter from it and looks for a
 * texture, first as an asset and then as embedded base64 data. update moves the live particles,
 * drops the dead and emits new ones; draw turns the survivors into one triangle list. Finished
 * emitters that remove themselves go into a shared queue, emptied by a sweeper registered with the
 * scheduler; the destructor and reset take an emitter out of that queue.
 */
#include "scene/Emitter.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "core/Log.h"
#include "core/Random.h"
#include "core/Scheduler.h"
#include "core/Value.h"
#include "render/Image.h"
#include "render/PackedTexture.h"
#include "render/ProgramCache.h"
#include "render/TextureCache.h"
#include "scene/AtlasLoader.h"
#include "services/Files.h"
#include "services/Plist.h"

namespace eng {
namespace {

constexpr const char* kTag = "Emitter";
// Slack in seconds for the life and duration checks, so a sum of frame times that rounding leaves
// just short of the limit still counts as having reached it.
constexpr float kTimeEpsilon = 1e-6f;
// An embedded picture inflates to at most this many bytes.
constexpr size_t kMaxEmbeddedBytes = 16u << 20;

// --- reading the file --------------------------------------------------------

class FieldReader {
public:
    // Both arguments are kept by reference, so the dictionary and the name must outlive the
    // reader.
    FieldReader(const Dictionary& d, const std::string& name) : d_(d), name_(name) {}

    bool has(const std::string& key) const { return d_.has(key); }

    // Accepts a numeric string or a scalar value. An absent key gives the fallback silently; a
    // present but unreadable, non-finite or huge one (beyond 1e9 as a scalar) gives it with a
    // warning.
    float number(const std::string& key, float fallback) const {
        Object* o = d_.get(key);
        if (!o) return fallback;
        float v = 0;
        if (auto* s = as<String>(o)) {
            if (parseNumberTuple(s->value(), &v, 1)) return v;
        } else if (auto* val = as<Value>(o); val && val->isScalar()) {
            double dv = val->asDouble();
            if (std::isfinite(dv) && std::fabs(dv) <= 1e9) return static_cast<float>(dv);
        }
        bad(key);
        return fallback;
    }

    // The spread is made positive, so "-5" and "5" describe the same range around the value.
    Ranged ranged(const std::string& key, float fallback = 0) const {
        Ranged r;
        r.value = number(key, fallback);
        r.spread = std::fabs(number(key + "Spread", 0));
        return r;
    }

    Vec2 vec(const std::string& key) const {
        Object* o = d_.get(key);
        if (!o) return Vec2();
        float v[2];
        if (auto* s = as<String>(o); s && parseNumberTuple(s->value(), v, 2)) return Vec2(v[0], v[1]);
        bad(key);
        return Vec2();
    }

    // Components are clamped to 0…1. The colour spreads are read through here too, so a spread
    // cannot exceed 1 either.
    Color4F color(const std::string& key, Color4F fallback) const {
        Object* o = d_.get(key);
        if (!o) return fallback;
        float v[4];
        if (auto* s = as<String>(o); s && parseNumberTuple(s->value(), v, 4)) {
            auto c = [](float x) { return std::min(1.0f, std::max(0.0f, x)); };
            return Color4F(c(v[0]), c(v[1]), c(v[2]), c(v[3]));
        }
        bad(key);
        return fallback;
    }

    std::string text(const std::string& key) const {
        Object* o = d_.get(key);
        if (!o) return std::string();
        if (auto* s = as<String>(o)) return s->value();
        bad(key);
        return std::string();
    }

    void bad(const std::string& key) const {
        log::tagged(log::Level::Warn, kTag, "%s: \"%s\" unreadable, default used", name_.c_str(), key.c_str());
    }

private:
    const Dictionary& d_;
    const std::string& name_;
};

// Matches names exactly, including case. On an unknown name `out` is left untouched, so the caller
// must check the result before using it.
bool blendFactor(const std::string& text, GLenum& out) {
    static const struct {
        const char* name;
        GLenum value;
    } kFactors[] = {
        {"zero", GL_ZERO},
        {"one", GL_ONE},
        {"srcColor", GL_SRC_COLOR},
        {"oneMinusSrcColor", GL_ONE_MINUS_SRC_COLOR},
        {"srcAlpha", GL_SRC_ALPHA},
        {"oneMinusSrcAlpha", GL_ONE_MINUS_SRC_ALPHA},
        {"dstColor", GL_DST_COLOR},
        {"oneMinusDstColor", GL_ONE_MINUS_DST_COLOR},
        {"dstAlpha", GL_DST_ALPHA},
        {"oneMinusDstAlpha", GL_ONE_MINUS_DST_ALPHA},
    };
    for (const auto& f : kFactors) {
        if (text == f.name) {
            out = f.value;
            return true;
        }
    }
    return false;
}

// Takes both the standard alphabet and the URL one, where '-' and '_' stand for '+' and '/'.
int base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+' || c == '-') return 62;
    if (c == '/' || c == '_') return 63;
    return -1;
}

// Collects 6 bits per character and emits a byte whenever 8 are present. For "QQ==" the two values
// 16 give 12 bits, 1040; shifted right by 4 that is 65, one byte, and the 4 leftover bits are
// dropped. Whitespace is skipped, and text that yields no bytes counts as a failure.
bool decodeBase64(const std::string& text, std::vector<uint8_t>& out) {
    out.clear();
    out.reserve(text.size() * 3 / 4);
    uint32_t acc = 0;
    int bits = 0;
    bool padding = false;
    for (unsigned char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        int v = base64Value(c);
        // Once a '=' has been seen, further data characters make the text invalid.
        if (v < 0 || padding) return false;
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            // Old bits stay in acc above the current byte; the cast cuts them off, and those
            // shifted out of the 32 bits are no longer needed.
            out.push_back(static_cast<uint8_t>(acc >> bits));
        }
    }
    return !out.empty();
}

// gzip or zlib streams inflate; anything else is taken as it is.
bool inflateIfPacked(std::vector<uint8_t>& bytes, std::string& error) {
    const bool gzip = bytes.size() >= 2 && bytes[0] == 0x1f && bytes[1] == 0x8b;
    // A zlib header has method 8 in its low nibble, and its first two bytes read as a big-endian
    // number divide by 31: 0x78 0x9c is 30876 = 31 · 996. A raw PNG starts with 0x89, whose low
    // nibble is 9, so it passes through unchanged.
    const bool zlib = bytes.size() >= 2 && (bytes[0] & 0x0f) == 8 && ((bytes[0] << 8) | bytes[1]) % 31 == 0;
    if (!gzip && !zlib) return true;
    z_stream zs{};
    // 15 is the largest window, and adding 32 makes zlib detect a gzip or zlib header by itself.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) {
        error = "zlib cannot start";
        return false;
    }
    std::vector<uint8_t> out;
    uint8_t chunk[16384];
    zs.next_in = bytes.data();
    zs.avail_in = static_cast<uInt>(bytes.size());
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.insert(out.end(), chunk, chunk + (sizeof chunk - zs.avail_out));
        // Checked after each chunk, so a small input that expands enormously is stopped at most
        // one chunk past the limit. The error code set here selects the "too large" message below.
        if (out.size() > kMaxEmbeddedBytes) {
            rc = Z_MEM_ERROR;
            break;
        }
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) break;  // input ended early
    }
    // Breaks and normal ends of the loop both arrive here, so the zlib state is released before
    // the result is judged.
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) {
        error = rc == Z_MEM_ERROR ? "embedded picture too large" : "embedded picture damaged or cut";
        return false;
    }
    // The caller's bytes are replaced only after a complete stream; a failure leaves them as they
    // were.
    bytes.swap(out);
    return true;
}

// Looks in the cache before decoding, so a second emitter with the same key skips the base64,
// inflate and image work while the texture is still cached.
Texture* embeddedTexture(const std::string& data, const std::string& key, const std::string& name) {
    if (Texture* t = TextureCache::instance().find(key)) return t;
    std::vector<uint8_t> bytes;
    // This is the message when decodeBase64 fails, as it reports no reason itself; inflateIfPacked
    // overwrites it with its own.
    std::string error = "not base64";
    if (!decodeBase64(data, bytes) || !inflateIfPacked(bytes, error)) {
        log::tagged(log::Level::Warn, kTag, "%s: \"textureData\" %s", name.c_str(), error.c_str());
        return nullptr;
    }
    Retained<Image> img = Retained<Image>::adopt(new Image());
    if (!img->loadFromMemory(bytes.data(), bytes.size(), name + " textureData")) return nullptr;
    return TextureCache::instance().add(img.get(), key);
}

float spreadOf(const Ranged& r) { return r.value + r.spread * rnd::signedUnit(); }

float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

Color4F spreadColor(const RangedColor& c) {
    return Color4F(clamp01(c.value.r + c.spread.r * rnd::signedUnit()),
                   clamp01(c.value.g + c.spread.g * rnd::signedUnit()),
                   clamp01(c.value.b + c.spread.b * rnd::signedUnit()),
                   clamp01(c.value.a + c.spread.a * rnd::signedUnit()));
}

// --- the end-of-step removal of finished systems ---------------------------------

// One frame update at the highest priority number, so it runs after every
// other frame update of the step; it removes the systems that finished in it.
class Sweeper : public Object {
public:
    std::vector<Emitter*> pending;  // not retained: a dying emitter takes itself out

    // Takes entries from the back instead of iterating, because a removal can destroy emitters,
    // whose destructors call forget and change `pending` during the loop.
    void run() {
        while (!pending.empty()) {
            Emitter* e = pending.back();
            pending.pop_back();
            // Keeps the emitter alive through its own removal, as the parent may hold the last
            // reference.
            Retained<Emitter> keep(e);
            // The conditions are tested again because they may have changed since update queued
            // the emitter, for example through removeWhenDone(false) or a removal by other code.
            if (e->isFinished() && e->removesWhenDone() && e->parent()) e->removeFromParent(true);
        }
    }
    void forget(Emitter* e) { pending.erase(std::remove(pending.begin(), pending.end(), e), pending.end()); }
};

Sweeper& sweeper() {
    static Sweeper* s = new Sweeper();  // lives for the process; the scheduler retains it while registered
    return *s;
}

void ensureSweeperRegistered() {
    Scheduler& sch = Scheduler::instance();
    Sweeper* s = &sweeper();
    // The lookup makes this callable on any emitter's entry without a second registration, and
    // restores the update if the scheduler has dropped it.
    if (!sch.hasFrameUpdate(s)) sch.addFrameUpdate(s, INT_MAX, false, [s](float) { s->run(); });
}

}  // namespace

// Starts from the EmitterConfig defaults and overrides them key by key, so a bad field costs only
// itself and never fails the whole read. Capacity and life come before rate, whose default is
// computed from them.
EmitterConfig readEmitterConfig(const Dictionary& root, const std::string& name) {
    FieldReader f(root, name);
    EmitterConfig c;
    std::string mode = f.text("mode");
    if (mode == "radial") c.mode = EmitterMode::Radial;
    else if (!mode.empty() && mode != "gravity") f.bad("mode");
    c.texture = f.text("texture");
    c.textureData = f.text("textureData");

    float cap = f.number("capacity", 100);
    if (!(cap >= 1 && cap <= Emitter::kMaxCapacity) && f.has("capacity"))
        log::tagged(log::Level::Warn, kTag, "%s: \"capacity\" %g clamped to 1…%d", name.c_str(), cap,
                    Emitter::kMaxCapacity);
    // Rounds down, then clamps: 250.7 becomes 250, 0.5 becomes 1 and 20000 becomes 10000.
    c.capacity = static_cast<int>(std::min<float>(Emitter::kMaxCapacity, std::max(1.0f, std::floor(cap))));
    c.duration = f.number("duration", -1);
    c.life = f.ranged("life", 1);
    // Life divides in the default rate just below, so zero or less must be replaced first.
    if (!(c.life.value > 0)) {
        log::tagged(log::Level::Warn, kTag, "%s: \"life\" not above 0, 1 used", name.c_str());
        c.life.value = 1;
    }
    // The default rate keeps a system about full: with capacity 100 and a life of 2 s it is 50 per
    // second, and 50 · 2 s gives 100 live particles.
    c.rate = f.number("rate", static_cast<float>(c.capacity) / c.life.value);
    if (!(c.rate >= 0)) {
        f.bad("rate");
        c.rate = static_cast<float>(c.capacity) / c.life.value;
    }
    c.angle = f.ranged("angle");
    c.area = f.vec("area");
    c.area = Vec2(std::fabs(c.area.x), std::fabs(c.area.y));
    c.sizeStart = f.ranged("sizeStart");
    // An absent end key is remembered as a flag, not just as a copy of the start range: emitOne
    // draws start and end separately, so two draws from the same range would make the size drift.
    // Spin and radius work the same way.
    c.keepSize = !f.has("sizeEnd");
    c.sizeEnd = c.keepSize ? c.sizeStart : f.ranged("sizeEnd");
    c.spinStart = f.ranged("spinStart");
    c.keepSpin = !f.has("spinEnd");
    c.spinEnd = c.keepSpin ? c.spinStart : f.ranged("spinEnd");
    const Color4F white(1, 1, 1, 1), none(0, 0, 0, 0);
    c.colorStart.value = f.color("colorStart", white);
    c.colorStart.spread = f.color("colorStartSpread", none);
    c.colorEnd.value = f.color("colorEnd", white);
    c.colorEnd.spread = f.color("colorEndSpread", none);
    for (const char* key : {"blendSrc", "blendDst"}) {
        std::string t = f.text(key);
        if (t.empty()) continue;
        GLenum factor;
        if (!blendFactor(t, factor)) {
            f.bad(key);
            continue;
        }
        // The sixth character tells the two keys apart: 'S' in "blendSrc", 'D' in "blendDst". An
        // unknown factor name has already been skipped, leaving that half of the blend at its
        // default.
        if (key[5] == 'S') c.blend.src = factor;
        else c.blend.dst = factor;
    }
    std::string space = f.text("space");
    if (space == "parent") c.space = EmitterSpace::Parent;
    else if (space == "grouped") c.space = EmitterSpace::Grouped;
    else if (!space.empty() && space != "world") f.bad("space");

    c.gravity = f.vec("gravity");
    c.speed = f.ranged("speed");
    c.accelRadial = f.ranged("accelRadial");
    c.accelTangent = f.ranged("accelTangent");
    c.radiusStart = f.ranged("radiusStart");
    c.keepRadius = !f.has("radiusEnd");
    c.radiusEnd = c.keepRadius ? c.radiusStart : f.ranged("radiusEnd");
    c.turn = f.ranged("turn");
    return c;
}

// An unreadable file or a wrong root fails the load, but a missing texture does not: the emitter
// is still returned and simulates, while draw skips it.
Emitter* Emitter::create(const std::string& file) {
    PackedTexture::registerDecoder();
    std::vector<unsigned char> bytes;
    if (!Files::readAll(file, bytes, Plist::kMaxBytes)) return nullptr;  // Files logged why
    Retained<Value> root = Plist::parse(bytes.data(), bytes.size(), file);
    if (!root) return nullptr;  // the reader logged why
    auto* dict = as<Dictionary>(root.get());
    if (!dict) {
        log::tagged(log::Level::Error, kTag, "%s: the root is not a dictionary", file.c_str());
        return nullptr;
    }
    EmitterConfig config = readEmitterConfig(*dict, file);
    Emitter* e = createWithConfig(config, file);
    if (!e) return nullptr;
    Texture* tex = nullptr;
    if (!config.texture.empty()) {
        // Through Files, beside the particle file, then in the "particles" folder.
        std::string path = findAssetBeside(config.texture, file);
        if (path.empty() && config.texture.find('/') == std::string::npos)
            path = Files::resolve("particles/" + config.texture);
        if (!path.empty()) tex = TextureCache::instance().load(path);
    }
    if (!tex && !config.textureData.empty()) {
        std::string path = Files::resolve(file);
        // The key is built from the resolved path where there is one, so different names for one
        // file share the texture. The suffix keeps it apart from a cache entry under the file's
        // own path.
        tex = embeddedTexture(config.textureData, (path.empty() ? file : path) + "#textureData", file);
    }
    if (!tex)
        log::tagged(log::Level::Warn, kTag, "%s: no usable texture (\"%s\"), particles are not drawn", file.c_str(),
                    config.texture.c_str());
    e->texture_ = tex;
    return e;
}

// The result is autoreleased, so a caller that wants to keep it must retain it or add it to a
// parent.
Emitter* Emitter::createWithConfig(const EmitterConfig& config, const std::string& nameForLog) {
    auto* e = new Emitter();
    if (!e->initWithConfig(config, nameForLog)) {
        delete e;
        return nullptr;
    }
    e->autorelease();
    return e;
}

// Repeats the limits of readEmitterConfig, because a config may also be built in code. The negated
// comparisons catch NaN as well as values out of range. Calling it on a used emitter drops its
// particles and starts over.
bool Emitter::initWithConfig(const EmitterConfig& config, const std::string& nameForLog) {
    config_ = config;
    config_.capacity = std::min(kMaxCapacity, std::max(1, config_.capacity));
    if (!(config_.life.value > 0)) config_.life.value = 1;
    if (!(config_.rate >= 0)) config_.rate = static_cast<float>(config_.capacity) / config_.life.value;
    fileName_ = nameForLog;
    particles_.clear();
    // Reserves for at most 1000 particles up front; larger systems grow when they actually get
    // that full.
    particles_.reserve(static_cast<size_t>(std::min(config_.capacity, 1000)));
    setAnchor(0, 0);
    reset();
    return true;
}

// The sweeper's queue holds raw pointers, so an emitter destroyed while queued would leave a
// dangling one there.
Emitter::~Emitter() { sweeper().forget(this); }

void Emitter::onEnter() {
    Node::onEnter();
    // Entering again may find the frame update still registered, so it is added only when absent;
    // this way update does not run twice per step.
    if (!Scheduler::instance().hasFrameUpdate(this)) {
        ensureSweeperRegistered();
        addFrameUpdate();
    }
}

// Leaves the elapsed time alone and drops the unfinished fraction of a particle. Only reset makes
// the system emit again.
void Emitter::stop() {
    active_ = false;
    emitCarry_ = 0;
}

void Emitter::reset() {
    particles_.clear();
    elapsed_ = 0;
    emitCarry_ = 0;
    active_ = true;
    // An emitter that finished earlier in this step may already be queued; restarting it cancels
    // that removal.
    sweeper().forget(this);
}

// Affects particles emitted from now on: live ones carry their own colour and rate of change,
// fixed at emission.
void Emitter::setColors(Color4F start, Color4F end) {
    config_.colorStart.value = start;
    config_.colorEnd.value = end;
}

void Emitter::setColorSpreads(Color4F start, Color4F end) {
    config_.colorStart.spread = start;
    config_.colorEnd.spread = end;
}

// Gives the node's origin in the coordinates the particles are anchored to: world, parent, or the
// node itself, where it is always zero and the particles move with the node.
Vec2 Emitter::referencePoint() const {
    switch (config_.space) {
    case EmitterSpace::World: return worldTransform().apply(Vec2());
    case EmitterSpace::Parent: return localTransform().apply(Vec2());
    case EmitterSpace::Grouped: break;
    }
    return Vec2();
}

// Draws the random values once and turns start and end pairs into change per second, so update
// only has to add. The caller checks the capacity.
void Emitter::emitOne() {
    const EmitterConfig& c = config_;
    Particle p;
    // A wide spread can push the life to zero or below; the floor keeps the divisions by p.life
    // finite.
    p.life = std::max(0.001f, spreadOf(c.life));
    p.origin = referencePoint();
    const Vec2 areaOffset(c.area.x * rnd::signedUnit(), c.area.y * rnd::signedUnit());
    const float angle = spreadOf(c.angle);
    if (c.mode == EmitterMode::Gravity) {
        const float speed = spreadOf(c.speed);
        const double rad = angle * M_PI / 180.0;
        p.offset = areaOffset;
        // Angle 90 with speed 100 gives a velocity of about (0, 100), straight up.
        p.velocity = Vec2(static_cast<float>(std::cos(rad)) * speed, static_cast<float>(std::sin(rad)) * speed);
        p.radialAccel = spreadOf(c.accelRadial);
        p.tangentAccel = spreadOf(c.accelTangent);
    } else {
        p.centre = areaOffset;
        p.angle = angle;
        p.radius = spreadOf(c.radiusStart);
        const float end = c.keepRadius ? p.radius : spreadOf(c.radiusEnd);
        // A radius going from 100 to 20 over a life of 4 s changes by -20 per second.
        p.radiusDelta = (end - p.radius) / p.life;
        p.turn = spreadOf(c.turn);
        const double rad = p.angle * M_PI / 180.0;
        p.offset = p.centre + Vec2(static_cast<float>(std::cos(rad)), static_cast<float>(std::sin(rad))) * p.radius;
    }
    p.size = std::max(0.0f, spreadOf(c.sizeStart));
    const float sizeEnd = c.keepSize ? p.size : std::max(0.0f, spreadOf(c.sizeEnd));
    p.sizeDelta = (sizeEnd - p.size) / p.life;
    p.spin = spreadOf(c.spinStart);
    p.spinDelta = c.keepSpin ? 0 : (spreadOf(c.spinEnd) - p.spin) / p.life;
    p.color = spreadColor(c.colorStart);
    const Color4F end = spreadColor(c.colorEnd);
    p.colorDelta = Color4F((end.r - p.color.r) / p.life, (end.g - p.color.g) / p.life, (end.b - p.color.b) / p.life,
                           (end.a - p.color.a) / p.life);
    particles_.push_back(p);
}

// Existing particles move before new ones are emitted, so a new particle is first drawn at its
// emission point with age 0.
void Emitter::update(float dt) {
    if (dt < 0) dt = 0;
    // Age and move the live particles; the dead go, keeping the draw order.
    for (Particle& p : particles_) {
        p.age += dt;
        // Expired particles are not moved; the same test in the erase below removes them.
        if (p.age >= p.life - kTimeEpsilon) continue;
        if (config_.mode == EmitterMode::Gravity) {
            Vec2 radial;
            const float len = p.offset.length();
            // A particle exactly on its reference point has no outward direction, so radial and
            // tangential acceleration are zero there and gravity alone acts.
            if (len > 0) radial = p.offset / len;
            // The outward direction turned 90 degrees counter-clockwise: (1, 0) becomes (0, 1).
            const Vec2 tangential(-radial.y, radial.x);
            const Vec2 accel = radial * p.radialAccel + tangential * p.tangentAccel + config_.gravity;
            // Velocity is updated before position, so this step's acceleration already counts in
            // this step's movement.
            p.velocity += accel * dt;
            p.offset += p.velocity * dt;
        } else {
            p.angle += p.turn * dt;
            p.radius += p.radiusDelta * dt;
            const double rad = p.angle * M_PI / 180.0;
            p.offset = p.centre +
                       Vec2(static_cast<float>(std::cos(rad)), static_cast<float>(std::sin(rad))) * p.radius;
        }
        p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
        p.spin += p.spinDelta * dt;
        p.color.r += p.colorDelta.r * dt;
        p.color.g += p.colorDelta.g * dt;
        p.color.b += p.colorDelta.b * dt;
        // Colours are not clamped here; draw clamps them, which absorbs small overshoots.
        p.color.a += p.colorDelta.a * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.life - kTimeEpsilon; }),
                     particles_.end());

    if (active_) {
        elapsed_ += dt;
        // Fractions carry over, so the rate holds at any frame time.
        emitCarry_ += static_cast<double>(config_.rate) * dt;
        const size_t cap = static_cast<size_t>(config_.capacity);
        // At 50 per second and steps of 0.03 s the carry reaches 1.5, one particle is emitted and
        // 0.5 remains; the next step brings it to 2.0 and emits two.
        while (emitCarry_ >= 1.0 && particles_.size() < cap) {
            emitOne();
            emitCarry_ -= 1.0;
        }
        // While the system is full, at most one particle is saved up. Otherwise the backlog would
        // grow and refill freed places in a burst, whatever the rate.
        if (particles_.size() >= cap) emitCarry_ = std::min(emitCarry_, 1.0);
        // Tested after emission, so even a duration of 0 emits for one step before the system goes
        // inactive.
        if (config_.duration >= 0 && elapsed_ >= config_.duration - kTimeEpsilon) active_ = false;
    }
    if (autoRemove_ && isFinished()) {
        Sweeper& s = sweeper();
        // A finished emitter reaches this in every update until it is removed, hence the check
        // against queuing it twice.
        if (std::find(s.pending.begin(), s.pending.end(), this) == s.pending.end()) s.pending.push_back(this);
    }
}

// Brings the stored origin back into node space and adds the offset. In world space, a particle
// emitted with the node at (100, 0) has the origin (-50, 0) once the node has moved to (150, 0),
// so it stays where it was emitted. The offset itself is in node axes and follows the node's
// current rotation and scale.
Vec2 Emitter::localPosition(const Particle& p) const {
    switch (config_.space) {
    case EmitterSpace::Grouped: return p.offset;
    case EmitterSpace::World: return p.offset + worldTransformInverse().apply(p.origin);
    case EmitterSpace::Parent: return p.offset + localTransformInverse().apply(p.origin);
    }
    return p.offset;
}

// An index out of range gives (0, 0), which looks like a real position, so compare with count()
// first. Indices shift when older particles die.
Vec2 Emitter::particleWorldPosition(size_t index) const {
    if (index >= particles_.size()) return Vec2();
    return worldTransform().apply(localPosition(particles_[index]));
}

void Emitter::draw(const Affine& transform) {
    if (!texture_ || particles_.empty()) return;
    Program* program = ProgramCache::instance().builtin(ProgramCache::Builtin::TextureColor);
    if (!program) return;
    // The reference points of world and parent space in node space, once per draw.
    Affine back;
    if (config_.space == EmitterSpace::World) back = worldTransformInverse();
    else if (config_.space == EmitterSpace::Parent) back = localTransformInverse();
    const Color3B nodeColor = displayedColor();
    const float nodeOpacity = displayedOpacity() / 255.0f;
    vertices_.clear();
    vertices_.reserve(particles_.size() * 6);
    for (const Particle& p : particles_) {
        if (p.size <= 0) continue;
        // The same sum as localPosition, but with the inverse computed above instead of one per
        // particle.
        const Vec2 centre = config_.space == EmitterSpace::Grouped ? p.offset : p.offset + back.apply(p.origin);
        // Read from right to left: a corner is spun about the particle's centre, moved to its
        // place in the node and then taken through the node's transform.
        const Affine place = transform * Affine::translation(centre.x, centre.y) * Affine::rotation(p.spin);
        const float h = p.size * 0.5f;
        const float a = clamp01(p.color.a) * nodeOpacity;
        auto byte = [](float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f)); };
        gl::Vertex v[4];
        const Vec2 corners[4] = {{-h, h}, {-h, -h}, {h, h}, {h, -h}};  // TL, BL, TR, BR
        const float uv[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
        for (int i = 0; i < 4; ++i) {
            const Vec2 w = place.apply(corners[i]);
            v[i].x = w.x;
            v[i].y = w.y;
            // Colour is premultiplied by the final alpha: full red under a white node at alpha 0.5
            // gives 127.5, stored as 128.
            v[i].r = byte(clamp01(p.color.r) * nodeColor.r / 255.0f * a);
            v[i].g = byte(clamp01(p.color.g) * nodeColor.g / 255.0f * a);
            v[i].b = byte(clamp01(p.color.b) * nodeColor.b / 255.0f * a);
            v[i].a = byte(a);
            v[i].u = uv[i][0];
            v[i].v = uv[i][1];
        }
        // Two triangles per quad, TL-BL-TR and TR-BL-BR, wound the same way; hence the six
        // vertices reserved per particle.
        for (int i : {0, 1, 2, 2, 1, 3}) vertices_.push_back(v[i]);
    }
    if (vertices_.empty()) return;
    // Corners are in target space already: one call for the whole system.
    gl::setModelView(Affine::identity());
    gl::useAttributes(gl::PositionColorTexCoord);
    gl::setBlend(config_.blend);
    program->setStandardUniforms();
    gl::bindTexture(texture_.get());
    gl::drawVertices(GL_TRIANGLES, vertices_.data(), static_cast<int>(vertices_.size()));
}

}  // namespace eng
