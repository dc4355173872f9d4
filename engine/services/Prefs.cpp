/*
 * Serves typed preferences from one in-memory dictionary and touches the disk only to load it once
 * and to flush it. Reads, writes and flush() all pass through load(), so no caller has to load
 * explicitly. Getters look values up with find(); setters go through put(), which raises dirty_ on
 * a real change, and flush() lowers the flag again after a successful write. Changes not yet
 * flushed exist in memory alone.
 */
#include "services/Prefs.h"

#include <charconv>
#include <memory>

#include "core/Log.h"
#include "core/RealChars.h"
#include "services/Files.h"
#include "services/Plist.h"

namespace eng {
namespace {

constexpr const char* kTag = "Prefs";

std::unique_ptr<Prefs>& sharedSlot() {
    static std::unique_ptr<Prefs> slot;
    return slot;
}

// A float kept as the double with the same shortest text ("0.1", not
// "0.100000001490116"), so the file reads naturally and reads back exactly.
double floatAsDouble(float v) {
    char buf[32];
    auto r = chars::formatReal(buf, buf + sizeof buf, v);
    double d = v;
    chars::parseReal(buf, r.ptr, d);
    return d;
}

}  // namespace

Prefs& Prefs::shared() {
    auto& slot = sharedSlot();
    // The path is fixed here, from the writable folder as it is at the first call; moving the
    // folder later has no effect until resetShared().
    if (!slot) slot.reset(new Prefs(Files::writableFolder() + kFileName));
    return *slot;
}

// Destroys the store: references obtained from shared() become invalid and unflushed changes are
// lost.
void Prefs::resetShared() { sharedSlot().reset(); }

Prefs::Prefs(std::string filePath) : path_(std::move(filePath)) {}

void Prefs::load() {
    if (loaded_) return;
    // Set before the file is read, with an empty dictionary put in place next, so a bad file is
    // handled once and store_ is non-null from here on.
    loaded_ = true;
    store_ = newValue<Dictionary>();
    const Files::Entry entry = Files::entryAt(path_);
    if (entry == Files::Entry::None) return;
    Retained<Value> v = entry == Files::Entry::File ? Plist::read(path_) : Retained<Value>();
    if (auto d = as<Dictionary>(v.get())) {
        store_ = d;
        return;
    }
    // Keep the player's damaged file (or whatever stands in its place) aside;
    // never write over it, and let the next flush write a fresh file.
    std::string aside = Files::setAside(path_);
    // v is non-null here only when the file parsed but its root was of another kind.
    const char* why = entry == Files::Entry::Other ? "not a regular file"
                      : v                          ? "the root is not a dictionary"
                                                   : "unreadable";
    log::tagged(log::Level::Error, kTag, "%s: %s; starting from defaults (kept as %s)", path_.c_str(), why,
                aside.empty() ? "nothing" : aside.c_str());
}

// A container under the key counts as absent, so getters give the fallback even though has()
// reports the key.
Value* Prefs::find(const std::string& key) {
    load();
    Value* v = store_->valueFor(key);
    return v && v->isScalar() ? v : nullptr;
}

void Prefs::put(const std::string& key, Value* v) {
    load();
    // Setting an equal value leaves dirty_ alone, which spares the next flush a write.
    if (sameValue(store_->get(key), v)) return;
    store_->set(key, v);
    dirty_ = true;
}

bool Prefs::getBool(const std::string& key, bool fallback) {
    Value* v = find(key);
    return v ? v->asBool() : fallback;
}

int Prefs::getInt(const std::string& key, int fallback) {
    Value* v = find(key);
    return v ? v->asInt() : fallback;
}

float Prefs::getFloat(const std::string& key, float fallback) {
    Value* v = find(key);
    return v ? v->asFloat() : fallback;
}

double Prefs::getDouble(const std::string& key, double fallback) {
    Value* v = find(key);
    return v ? v->asDouble() : fallback;
}

std::string Prefs::getString(const std::string& key, const std::string& fallback) {
    Value* v = find(key);
    return v ? v->asString() : fallback;
}

void Prefs::setBool(const std::string& key, bool v) { put(key, newValue<Bool>(v).get()); }
void Prefs::setInt(const std::string& key, int v) { put(key, newValue<Integer>(int64_t(v)).get()); }
void Prefs::setFloat(const std::string& key, float v) { put(key, newValue<Real>(floatAsDouble(v)).get()); }
void Prefs::setDouble(const std::string& key, double v) { put(key, newValue<Real>(v).get()); }
void Prefs::setString(const std::string& key, const std::string& v) { put(key, newValue<String>(v).get()); }

bool Prefs::has(const std::string& key) {
    load();
    return store_->has(key);
}

void Prefs::remove(const std::string& key) {
    load();
    if (store_->remove(key)) dirty_ = true;
}

bool Prefs::flush() {
    load();
    if (!dirty_) return true;
    if (!Plist::write(path_, store_.get())) {
        log::tagged(log::Level::Warn, kTag, "%s: flush failed; changes kept in memory", path_.c_str());
        return false;
    }
    dirty_ = false;
    return true;
}

}  // namespace eng
