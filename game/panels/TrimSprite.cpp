/*
 * Loads a numbered sticker image and turns the sticker's placement into a dictionary of texts and
 * back. Creation fills the name format with the index and fails as a whole when either the name or
 * the image is unusable. Restoring treats each key on its own: a value is first read into a local
 * and reaches the sprite only after it passes its checks, so one bad entry does not stop the
 * others from being applied.
 */
#include "panels/TrimSprite.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/Log.h"
#include "platform/TextFormat.h"
#include "platform/ZKUtils.h"

// Writer and reader share these names. After a change of text, dictionaries written earlier would
// seem to lack the key, and a missing key keeps the current value without any log entry.
const char* const kTrimAttriIdx = "trimAttri_idx";
const char* const kTrimAttriPos = "trimAttri_pos";
const char* const kTrimAttriFlipX = "trimAttri_flipX";
const char* const kTrimAttriRotate = "trimAttri_rotate";
const char* const kTrimAttriScale = "trimAttri_scale";
const char* const kTrimAttriIsLock = "trimAttri_isLock";

namespace {
const char* const kTag = "TrimSprite";

// A boolean written as "true" / "false"; other texts are refused.
bool readBool(const eng::Dictionary* d, const char* key, bool& out) {
    const eng::Value* v = d->valueFor(key);
    if (!v) return false;
    if (!v->isScalar()) {
        eng::log::tagged(eng::log::Level::Warn, kTag, "attribute '%s' is not a scalar; kept", key);
        return false;
    }
    // Typed booleans and integers are converted directly; anything else is compared as text, so
    // the string "1" or "True" is refused while the integer 1 is accepted. On refusal `out` stays
    // untouched.
    if (v->kind() == eng::Value::Kind::Bool || v->kind() == eng::Value::Kind::Integer) {
        out = v->asBool();
        return true;
    }
    const std::string s = v->asString();
    if (s == "true" || s == "false") {
        out = s == "true";
        return true;
    }
    eng::log::tagged(eng::log::Level::Warn, kTag, "attribute '%s' has no boolean '%s'; kept", key, s.c_str());
    return false;
}

// A decimal number; texts that are not entirely a finite number are refused.
bool readFloat(const eng::Dictionary* d, const char* key, float& out) {
    const eng::Value* v = d->valueFor(key);
    if (!v) return false;
    if (!v->isScalar()) {
        eng::log::tagged(eng::log::Level::Warn, kTag, "attribute '%s' is not a scalar; kept", key);
        return false;
    }
    double value = 0;
    if (v->kind() == eng::Value::Kind::String) {
        const std::string s = v->asString();
        char* end = nullptr;
        value = std::strtod(s.c_str(), &end);
        while (end && *end && std::isspace(static_cast<unsigned char>(*end))) ++end;
        // strtod stops at the first character it cannot use, so "12abc" leaves `end` on the "a"
        // and is refused, while "12 " passes because trailing spaces were skipped. The empty text
        // needs its own test, since there `end` already points at the terminator.
        if (s.empty() || !end || *end != '\0') {
            eng::log::tagged(eng::log::Level::Warn, kTag, "attribute '%s' has no number '%s'; kept", key, s.c_str());
            return false;
        }
    } else {
        value = v->asDouble();
    }
    // strtod also accepts "inf" and "nan" and returns infinity on overflow, so a text that parsed
    // completely can still fail here.
    if (!std::isfinite(value)) {
        eng::log::tagged(eng::log::Level::Warn, kTag, "attribute '%s' is not finite; kept", key);
        return false;
    }
    out = static_cast<float>(value);
    return true;
}
}  // namespace

TrimSprite* TrimSprite::create(const char* format, int index) {
    TrimSprite* sprite = new TrimSprite();
    if (!sprite->init(format, index)) {
        // The sprite is not in the autorelease pool yet, so a failed init has to delete it
        // directly.
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

bool TrimSprite::init(const char* format, int index) {
    // The format comes from the configuration: it must take exactly the one index.
    std::string file;
    if (!format || !fillConfigFormat(format, "d", std::string(), index, file)) {
        eng::log::tagged(eng::log::Level::Error, kTag, "unusable image name format '%s'", format ? format : "(null)");
        return false;
    }
    if (file.empty() || !eng::Sprite::initWithFile(file)) {
        eng::log::tagged(eng::log::Level::Error, kTag, "cannot load sticker image '%s'", file.c_str());
        return false;
    }
    // The index is stored only once the image has loaded, so it matches the picture shown.
    index_ = index;
    locked_ = false;
    return true;
}

eng::Dictionary* TrimSprite::getAttribute() const {
    eng::Dictionary* d = eng::Dictionary::create();
    const eng::Vec2 p = position();
    d->set(kTrimAttriIdx, eng::String::create(textFormat("%d", index_)));
    // %f writes six decimals, so a position of (12.5, 40) becomes "{12.500000,40.000000}"; finer
    // differences are lost in the round trip.
    d->set(kTrimAttriPos, eng::String::create(textFormat("{%f,%f}", double(p.x), double(p.y))));
    d->set(kTrimAttriFlipX, eng::String::create(isFlippedH() ? "true" : "false"));
    d->set(kTrimAttriRotate, eng::String::create(textFormat("%f", double(rotation()))));
    d->set(kTrimAttriScale, eng::String::create(textFormat("%f", double(scale()))));
    d->set(kTrimAttriIsLock, eng::String::create(locked_ ? "true" : "false"));
    return d;
}

void TrimSprite::setAttribute(const eng::Dictionary* attribute) {
    if (!attribute) {
        eng::log::tagged(eng::log::Level::Warn, kTag, "no attribute dictionary for sticker %d", index_);
        return;
    }
    // The position starts from the current one and is set only when the parser succeeds and both
    // coordinates are finite. A value that is not scalar is handed to the parser as an empty text.
    if (const eng::Value* pos = attribute->valueFor(kTrimAttriPos)) {
        float x = position().x, y = position().y;
        const std::string text = pos->isScalar() ? pos->asString() : std::string();
        if (ZKUtils::parsePositionCString(text.c_str(), x, y) && std::isfinite(x) && std::isfinite(y)) {
            setPosition(x, y);
        } else {
            eng::log::tagged(eng::log::Level::Warn, kTag, "attribute '%s' has no position '%s'; kept", kTrimAttriPos,
                             text.c_str());
        }
    }
    // The initial values of these locals are never applied: the setters run only when the reader
    // reports success.
    bool flip = false;
    if (readBool(attribute, kTrimAttriFlipX, flip)) setFlipH(flip);
    float rotate = 0;
    if (readFloat(attribute, kTrimAttriRotate, rotate)) setRotation(rotate);
    float s = 0;
    if (readFloat(attribute, kTrimAttriScale, s)) {
        // A sticker shrunk to nothing or turned inside out cannot be picked again.
        if (s > 0) setScale(s);
        else eng::log::tagged(eng::log::Level::Warn, kTag, "attribute '%s' is not positive; kept", kTrimAttriScale);
    }
    bool lock = false;
    if (readBool(attribute, kTrimAttriIsLock, lock)) locked_ = lock;
}
