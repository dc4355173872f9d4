/*
 * Loads skeletal armatures from JSON and plays their animations on a tree of nodes.
 * ArmatureLibrary checks a file, turns it into shared data and registers it with a use count,
 * along with the atlases it names; Armature::create then looks the data up by name, so a file must
 * be added before its armatures can be built. Each frame, Armature::update passes the time step to
 * its Motion, which moves the frame counter, has the armature compute a pose for its bones and
 * only then raises movement events. Armature::applyPose does the pose work, reading the bone order
 * and sorted keyframes that parsing set up without checking them again.
 */
#include "scene/Armature.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "actions/Ease.h"
#include "core/Log.h"
#include "scene/AtlasLoader.h"
#include "scene/FrameCache.h"
#include "scene/Sprite.h"
#include "services/Files.h"

namespace eng {
namespace {

constexpr const char* kTag = "Armature";
// 8u << 20 is 8388608 bytes. The refusal texts in ArmatureLibrary::parse spell out this limit and
// the nesting limit, so change both together.
constexpr size_t kMaxFileBytes = 8u << 20;
constexpr int kMaxNesting = 64;
constexpr size_t kMaxArmatures = 256;
constexpr size_t kMaxBones = 1024;
constexpr size_t kMaxAnimations = 1024;
constexpr size_t kMaxKeyframes = 10000;
// integer() applies this bound, in both signs, to whatever it reads: z, display and blendFrames as
// well as frame numbers.
constexpr int kMaxFrames = 1000000;
// Tolerance for rounding in the summed frame counter: in a 30-frame animation, 29.99995 already
// counts as the end, so an animation does not need one more update to finish.
constexpr double kFrameEpsilon = 1e-4;

using json = nlohmann::json;

// --- parsing ---------------------------------------------------------------------

// The first refusal wins; `where` says which part of the file it is about.
struct ParseError {
    std::string text;
    bool failed() const { return !text.empty(); }
    // Returns false in every case, so a parser can record the reason and fail in one statement
    // with return err.set(...).
    bool set(const std::string& why) {
        if (text.empty()) text = why;
        return false;
    }
};

// Nesting depth of the JSON text (outside strings), so hostile files are refused
// before the parser sees them.
bool nestingWithin(const char* p, size_t n, int limit) {
    // Only brackets outside strings count, and the escape flag keeps an escaped quote from ending
    // a string early. With a limit of 64, the 65th open bracket fails. Stray closing brackets may
    // take the depth below zero; such text is left for the JSON parser to refuse.
    int depth = 0;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < n; ++i) {
        char c = p[i];
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// Contract shared by number, integer, boolean and text: a missing key is no error and leaves out
// untouched, so the default the caller put there stands. A present key of the wrong type fails and
// names the place.
bool number(const json& obj, const char* key, float& out, ParseError& err, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_number()) return err.set(where + ": \"" + key + "\" is not a number");
    double v = it->get<double>();
    // The bound also keeps the narrowing to float below from overflowing.
    if (!std::isfinite(v) || std::fabs(v) > 1e9) return err.set(where + ": \"" + key + "\" out of range");
    out = static_cast<float>(v);
    return true;
}

bool integer(const json& obj, const char* key, int& out, ParseError& err, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_number_integer()) return err.set(where + ": \"" + key + "\" is not an integer");
    int64_t v = it->get<int64_t>();
    if (v < -kMaxFrames || v > kMaxFrames) return err.set(where + ": \"" + key + "\" out of range");
    out = static_cast<int>(v);
    return true;
}

bool boolean(const json& obj, const char* key, bool& out, ParseError& err, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_boolean()) return err.set(where + ": \"" + key + "\" is not true or false");
    out = it->get<bool>();
    return true;
}

bool text(const json& obj, const char* key, std::string& out, ParseError& err, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_string()) return err.set(where + ": \"" + key + "\" is not a string");
    out = it->get<std::string>();
    return true;
}

// Matches the exact spelling, case included. On an unknown name out keeps its value, and the
// caller decides what to do about it.
bool easingNamed(const std::string& s, Easing& out) {
    static const std::pair<const char*, Easing> kNames[] = {
        {"linear", Easing::Linear},     {"sineIn", Easing::SineIn},   {"sineOut", Easing::SineOut},
        {"sineInOut", Easing::SineInOut}, {"quadIn", Easing::QuadIn}, {"quadOut", Easing::QuadOut},
        {"quadInOut", Easing::QuadInOut}, {"backIn", Easing::BackIn}, {"backOut", Easing::BackOut},
        {"hold", Easing::Hold},
    };
    for (const auto& [name, e] : kNames) {
        if (s == name) {
            out = e;
            return true;
        }
    }
    return false;
}

// Reads all of a bone except its parent, which parseArmature resolves once every bone is known.
// The name comes first so that later messages can quote it.
bool parseBone(const json& jb, BoneData& b, ParseError& err, const std::string& where) {
    if (!jb.is_object()) return err.set(where + " is not an object");
    if (!text(jb, "name", b.name, err, where)) return false;
    if (b.name.empty()) return err.set(where + " has no name");
    const std::string at = where + " \"" + b.name + "\"";
    if (!number(jb, "x", b.x, err, at) || !number(jb, "y", b.y, err, at) ||
        !number(jb, "rotation", b.rotation, err, at) || !number(jb, "scaleX", b.scaleX, err, at) ||
        !number(jb, "scaleY", b.scaleY, err, at) || !integer(jb, "z", b.z, err, at))
        return false;
    auto d = jb.find("displays");
    if (d == jb.end()) return true;
    if (!d->is_array()) return err.set(at + ": \"displays\" is not an array");
    // The same limit that Bone::setDisplay enforces, checked here so that building the armature
    // later does not run into it.
    if (d->size() > static_cast<size_t>(Bone::kMaxDisplays)) return err.set(at + ": too many displays");
    for (const json& jd : *d) {
        if (!jd.is_object()) return err.set(at + ": a display is not an object");
        DisplayData dd;
        if (!text(jd, "image", dd.image, err, at) || !number(jd, "anchorX", dd.anchor.x, err, at) ||
            !number(jd, "anchorY", dd.anchor.y, err, at))
            return false;
        b.displays.push_back(std::move(dd));
    }
    return true;
}

bool parseKeyframe(const json& jk, KeyframeData& k, ParseError& err, const std::string& at,
                   const std::string& fileName) {
    if (!jk.is_object()) return err.set(at + ": a keyframe is not an object");
    // integer() accepts a missing key, so the one mandatory field needs its own test.
    if (jk.find("frame") == jk.end()) return err.set(at + ": a keyframe has no \"frame\"");
    if (!integer(jk, "frame", k.frame, err, at) || !number(jk, "x", k.x, err, at) || !number(jk, "y", k.y, err, at) ||
        !number(jk, "rotation", k.rotation, err, at) || !number(jk, "scaleX", k.scaleX, err, at) ||
        !number(jk, "scaleY", k.scaleY, err, at) || !number(jk, "opacity", k.opacity, err, at))
        return false;
    // Opacity is clamped, not refused: 300 becomes 255 and -5 becomes 0.
    k.opacity = std::min(255.0f, std::max(0.0f, k.opacity));
    if (jk.find("display") != jk.end()) {
        if (!integer(jk, "display", k.display, err, at)) return false;
        // -1 is a valid value and means that no display is shown. The upper check is against the
        // general maximum only; applyPose compares with the number of displays the bone really
        // has.
        if (k.display < -1 || k.display >= Bone::kMaxDisplays) return err.set(at + ": \"display\" out of range");
        // Records that the key was present, so that a keyframe without one leaves the shown
        // display alone instead of switching to a default.
        k.hasDisplay = true;
    }
    std::string easing;
    if (!text(jk, "easing", easing, err, at)) return false;
    if (!easing.empty() && !easingNamed(easing, k.easing))
        log::tagged(log::Level::Warn, kTag, "%s: %s: easing \"%s\" unknown, linear used", fileName.c_str(),
                    at.c_str(), easing.c_str());
    return true;
}

// Needs arm.bones to be complete, because timelines are stored by bone index. Unknown bones and
// keyframes out of range cost only a log line, while wrong types or sizes refuse the whole file.
bool parseAnimation(const json& ja, ArmatureData& arm, AnimationData& a, ParseError& err, const std::string& where,
                    const std::string& fileName) {
    if (!ja.is_object()) return err.set(where + " is not an object");
    if (!text(ja, "name", a.name, err, where)) return false;
    if (a.name.empty()) return err.set(where + " has no name");
    const std::string at = where + " \"" + a.name + "\"";
    a.frames = 0;
    if (!integer(ja, "frames", a.frames, err, at) || !boolean(ja, "loop", a.loop, err, at) ||
        !integer(ja, "blendFrames", a.blendFrames, err, at))
        return false;
    // A length of at least one frame is what lets the wrap loop in Motion::advance make progress,
    // since it subtracts this value on each pass.
    if (a.frames <= 0) return err.set(at + ": \"frames\" not above 0");
    if (a.blendFrames < 0) return err.set(at + ": \"blendFrames\" below 0");
    // One slot per bone, in bone order. An empty slot means the bone stays in its rest pose during
    // this animation; applyPose indexes this vector without a bounds check.
    a.timelines.assign(arm.bones.size(), {});
    auto t = ja.find("timelines");
    if (t == ja.end()) return true;
    if (!t->is_object()) return err.set(at + ": \"timelines\" is not an object");
    for (auto it = t->begin(); it != t->end(); ++it) {
        const std::string tl = at + " timeline \"" + it.key() + "\"";
        int bone = arm.boneIndex(it.key());
        if (bone < 0) {
            log::tagged(log::Level::Warn, kTag, "%s: %s: no such bone, timeline ignored", fileName.c_str(),
                        tl.c_str());
            continue;
        }
        if (!it->is_array()) return err.set(tl + " is not an array");
        if (it->size() > kMaxKeyframes) return err.set(tl + ": too many keyframes");
        std::vector<KeyframeData>& keys = a.timelines[static_cast<size_t>(bone)];
        size_t dropped = 0;
        for (const json& jk : *it) {
            KeyframeData k;
            if (!parseKeyframe(jk, k, err, tl, fileName)) return false;
            // Both ends are allowed: with 30 frames, a keyframe at 30 is kept as the final pose
            // and one at 31 is dropped.
            if (k.frame < 0 || k.frame > a.frames) {
                ++dropped;
                continue;
            }
            keys.push_back(k);
        }
        if (dropped)
            log::tagged(log::Level::Warn, kTag, "%s: %s: %zu keyframes outside 0…%d dropped", fileName.c_str(),
                        tl.c_str(), dropped, a.frames);
        if (!std::is_sorted(keys.begin(), keys.end(),
                            [](const KeyframeData& x, const KeyframeData& y) { return x.frame < y.frame; })) {
            log::tagged(log::Level::Info, kTag, "%s: %s: keyframes sorted", fileName.c_str(), tl.c_str());
            // applyPose searches forward and relies on ascending frames. The sort is stable so
            // that keyframes on the same frame keep their file order; the later one then takes
            // over at that frame, which gives an instant jump.
            std::stable_sort(keys.begin(), keys.end(),
                             [](const KeyframeData& x, const KeyframeData& y) { return x.frame < y.frame; });
        }
    }
    return true;
}

// Works in passes that depend on each other: read the bones, link the parents, measure depths,
// build the update order, then read the animations, which refer to bones by index.
bool parseArmature(const json& ja, ArmatureData& arm, ParseError& err, const std::string& where,
                   const std::string& fileName) {
    if (!ja.is_object()) return err.set(where + " is not an object");
    if (!text(ja, "name", arm.name, err, where)) return false;
    if (arm.name.empty()) return err.set(where + " has no name");
    const std::string at = "armature \"" + arm.name + "\"";
    auto jb = ja.find("bones");
    if (jb == ja.end() || !jb->is_array()) return err.set(at + ": no \"bones\" array");
    if (jb->size() > kMaxBones) return err.set(at + ": too many bones");
    std::vector<std::string> parents;
    for (size_t i = 0; i < jb->size(); ++i) {
        BoneData b;
        if (!parseBone((*jb)[i], b, err, at + " bone " + std::to_string(i))) return false;
        // Tested before the bone is appended, so a match can only be an earlier bone. Names must
        // be unique because parents and timelines refer to bones by name.
        if (arm.boneIndex(b.name) >= 0) return err.set(at + ": bone \"" + b.name + "\" twice");
        std::string parent;
        if (!text((*jb)[i], "parent", parent, err, at)) return false;
        parents.push_back(parent);
        arm.bones.push_back(std::move(b));
    }
    // Parents are linked after all bones are read, so a child may be listed before its parent. An
    // empty parent name marks a root and keeps the default index.
    for (size_t i = 0; i < arm.bones.size(); ++i) {
        if (parents[i].empty()) continue;
        int p = arm.boneIndex(parents[i]);
        if (p < 0) return err.set(at + ": bone \"" + arm.bones[i].name + "\" has unknown parent \"" + parents[i] + "\"");
        arm.bones[i].parent = p;
    }
    // Every parent before its children; a bone never reached sits in a cycle.
    std::vector<int> depth(arm.bones.size(), -1);
    for (size_t i = 0; i < arm.bones.size(); ++i) {
        int d = 0;
        for (int p = arm.bones[i].parent; p >= 0; p = arm.bones[static_cast<size_t>(p)].parent) {
            // In a tree of n bones, a bone has at most n - 1 ancestors, so taking more than n
            // steps upwards proves a cycle. The walk also ends here for a bone that merely hangs
            // below a cycle.
            if (++d > static_cast<int>(arm.bones.size()))
                return err.set(at + ": bone \"" + arm.bones[i].name + "\" is in a parent cycle");
        }
        depth[i] = d;
    }
    for (size_t i = 0; i < arm.bones.size(); ++i) arm.order.push_back(static_cast<int>(i));
    // Sorting by depth puts each parent ahead of its children. With bones hand (child of arm) and
    // arm, the depths are 1 and 0 and the order becomes 1, 0. The bones themselves are not moved,
    // so indices held by parents and timelines stay valid.
    std::stable_sort(arm.order.begin(), arm.order.end(),
                     [&depth](int a, int b) { return depth[static_cast<size_t>(a)] < depth[static_cast<size_t>(b)]; });

    auto jan = ja.find("animations");
    if (jan == ja.end()) return true;
    if (!jan->is_array()) return err.set(at + ": \"animations\" is not an array");
    if (jan->size() > kMaxAnimations) return err.set(at + ": too many animations");
    for (size_t i = 0; i < jan->size(); ++i) {
        AnimationData a;
        if (!parseAnimation((*jan)[i], arm, a, err, at + " animation " + std::to_string(i), fileName)) return false;
        arm.animations.push_back(std::move(a));
    }
    return true;
}

// --- the registry --------------------------------------------------------------

struct FileEntry {
    std::string key;
    int count = 0;
    Retained<ArmatureFileData> data;
};

// Atlas uses are counted apart from the files, because several files may name the same atlas; its
// frames must stay until the last of them is removed.
struct Registry {
    std::vector<FileEntry> files;  // registration order
    std::map<std::string, int> atlasUses;
};

Registry& registry() {
    static Registry r;
    return r;
}

// Resolving first lets different spellings that lead to the same path share one entry. If nothing
// is resolved, the path as given serves as the key.
std::string fileKey(const std::string& path) {
    std::string resolved = Files::resolve(path);
    return resolved.empty() ? path : resolved;
}

// --- pose helpers ----------------------------------------------------------------

float lerp(float a, float b, double w) { return static_cast<float>(a + (b - a) * w); }

}  // namespace

// Maps linear progress between two keyframes to a blend weight. Progress is clamped first, so
// callers need not do it. QuadInOut joins two parabolas at one half: 0.25 gives 0.125, 0.75 gives
// 0.875, and both halves meet at 0.5.
double easeProgress(Easing e, double p) {
    p = std::min(1.0, std::max(0.0, p));
    switch (e) {
    case Easing::Linear: return p;
    case Easing::SineIn: return 1 - std::cos(p * M_PI / 2);
    case Easing::SineOut: return std::sin(p * M_PI / 2);
    case Easing::SineInOut: return -(std::cos(M_PI * p) - 1) / 2;
    case Easing::QuadIn: return p * p;
    case Easing::QuadOut: return 1 - (1 - p) * (1 - p);
    case Easing::QuadInOut: return p < 0.5 ? 2 * p * p : 1 - std::pow(-2 * p + 2, 2) / 2;
    case Easing::BackIn: return act::backInCurve(p);
    case Easing::BackOut: return act::backOutCurve(p);
    // The weight stays 0 for the whole span, so the value jumps only when applyPose moves on to
    // the next keyframe.
    case Easing::Hold: return 0;
    }
    return p;
}

// Linear search, -1 when absent. parseArmature calls this while the list is still growing, which
// is how it finds duplicates.
int ArmatureData::boneIndex(const std::string& bone) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == bone) return static_cast<int>(i);
    return -1;
}

// Parsing does not refuse repeated animation names; the first one wins here, and later ones can
// only be reached by index.
int ArmatureData::animationIndex(const std::string& animation) const {
    for (size_t i = 0; i < animations.size(); ++i)
        if (animations[i].name == animation) return static_cast<int>(i);
    return -1;
}

// --- ArmatureLibrary ---------------------------------------------------------------

Retained<ArmatureFileData> ArmatureLibrary::parse(const void* data, size_t size, const std::string& name) {
    auto refuse = [&name](const std::string& why) {
        log::tagged(log::Level::Error, kTag, "%s: %s", name.c_str(), why.c_str());
        return Retained<ArmatureFileData>();
    };
    if (!data || size == 0) return refuse("empty file");
    if (size > kMaxFileBytes) return refuse("over the limit of 8 MB");
    const char* text = static_cast<const char*>(data);
    if (!nestingWithin(text, size, kMaxNesting)) return refuse("nested deeper than 64 levels");
    // The last argument turns exceptions off; a syntax error gives a discarded value instead,
    // which the next line tests.
    json root = json::parse(text, text + size, nullptr, false);
    if (root.is_discarded()) return refuse("not valid JSON");
    if (!root.is_object()) return refuse("the root is not an object");
    auto fmt = root.find("format");
    if (fmt == root.end() || !fmt->is_number_integer() || fmt->get<int64_t>() != 1) return refuse("\"format\" is not 1");

    Retained<ArmatureFileData> file = Retained<ArmatureFileData>::adopt(new ArmatureFileData());
    ParseError err;
    if (!number(root, "fps", file->fps, err, "file")) return refuse(err.text);
    // Motion::duration divides by fps, so zero has to be refused. Writing the test as a negated
    // range would also refuse a NaN.
    if (!(file->fps > 0 && file->fps <= 1000)) return refuse("\"fps\" outside 0…1000");
    auto atl = root.find("atlases");
    if (atl != root.end()) {
        if (!atl->is_array()) return refuse("\"atlases\" is not an array");
        for (const json& a : *atl) {
            if (!a.is_string() || a.get<std::string>().empty()) return refuse("an atlas name is not a string");
            file->atlases.push_back(a.get<std::string>());
        }
    }
    auto arms = root.find("armatures");
    if (arms == root.end() || !arms->is_array() || arms->empty()) return refuse("no \"armatures\" array");
    if (arms->size() > kMaxArmatures) return refuse("too many armatures");
    for (size_t i = 0; i < arms->size(); ++i) {
        Retained<ArmatureData> arm = Retained<ArmatureData>::adopt(new ArmatureData());
        // Each armature carries its own copy of the frame rate, since at play time Motion sees
        // only the armature data and not the file.
        arm->fps = file->fps;
        arm->sourceFile = name;
        if (!parseArmature((*arms)[i], *arm, err, "armature " + std::to_string(i), name)) return refuse(err.text);
        file->armatures.push_back(arm);
    }
    return file;
}

// Adding a file that is already registered only raises its count, without reading it again. Each
// successful call therefore needs its own removeFile. A file that cannot be read or parsed leaves
// the registry and the atlas counts as they were.
bool ArmatureLibrary::addFile(const std::string& path) {
    Registry& r = registry();
    const std::string key = fileKey(path);
    for (FileEntry& e : r.files) {
        if (e.key == key) {
            ++e.count;
            return true;
        }
    }
    std::vector<unsigned char> bytes;
    if (!Files::readAll(path, bytes, kMaxFileBytes)) return false;  // Files logged why
    Retained<ArmatureFileData> data = parse(bytes.data(), bytes.size(), path);
    if (!data) return false;
    for (const Retained<ArmatureData>& a : data->armatures) a->sourceFile = path;
    for (std::string& atlas : data->atlases) {
        // Atlases may sit beside the file; the name used is the one frames are removed by.
        std::string beside = findAssetBeside(atlas, path);
        // The atlas name as written wins if it exists; only otherwise is the one beside the file
        // used. The loop variable is a reference, so the chosen name is stored in the data and
        // removeFile later lowers the same counter.
        if (!beside.empty() && !Files::exists(atlas)) atlas = beside;
        // Only the first user loads the atlas. The count rises even when loading fails, which
        // keeps it in balance with the decrement in removeFile.
        if (r.atlasUses[atlas]++ == 0 && !loadAtlas(atlas))
            log::tagged(log::Level::Warn, kTag, "%s: atlas \"%s\" not loaded; its images are looked up as files",
                        path.c_str(), atlas.c_str());
    }
    r.files.push_back(FileEntry{key, 1, data});
    return true;
}

void ArmatureLibrary::removeFile(const std::string& path) {
    Registry& r = registry();
    const std::string key = fileKey(path);
    for (auto it = r.files.begin(); it != r.files.end(); ++it) {
        if (it->key != key) continue;
        if (--it->count > 0) return;
        // This reference keeps the data, and with it the atlas list, alive after the entry is
        // erased.
        Retained<ArmatureFileData> data = it->data;
        r.files.erase(it);
        for (const std::string& atlas : data->atlases) {
            auto use = r.atlasUses.find(atlas);
            if (use == r.atlasUses.end()) continue;
            // The frames leave the cache only with the last file using the atlas: with two files
            // the count goes 2, 1, 0, and the frames are removed at 0.
            if (--use->second <= 0) {
                r.atlasUses.erase(use);
                FrameCache::instance().removeFramesOf(atlas);
            }
        }
        return;
    }
}

// Drops everything at once, however many addFile calls are still open.
void ArmatureLibrary::purge() {
    Registry& r = registry();
    for (const auto& [atlas, uses] : r.atlasUses) FrameCache::instance().removeFramesOf(atlas);
    r.atlasUses.clear();
    r.files.clear();
}

ArmatureData* ArmatureLibrary::find(const std::string& name) {
    Registry& r = registry();
    // Searches from the newest file to the oldest, so a file added later overrides an armature of
    // the same name. Within one file the first match wins. The pointer is borrowed from the
    // registered data.
    for (auto it = r.files.rbegin(); it != r.files.rend(); ++it)
        for (const Retained<ArmatureData>& a : it->data->armatures)
            if (a->name == name) return a.get();
    return nullptr;
}

int ArmatureLibrary::registrations(const std::string& path) {
    const std::string key = fileKey(path);
    for (const FileEntry& e : registry().files)
        if (e.key == key) return e.count;
    return 0;
}

// --- Bone -------------------------------------------------------------------------

bool Bone::init() {
    setCascadeOpacity(true);
    setCascadeColor(true);
    return true;
}

// Puts a node into a numbered slot, replacing what was there. The shown index is left alone, so
// replacing the shown slot makes the new node the visible one.
void Bone::setDisplay(int index, Node* display) {
    if (!display || index < 0 || index >= kMaxDisplays) {
        log::tagged(log::Level::Error, kTag, "bone \"%s\": setDisplay(%d): %s", name().c_str(), index,
                    display ? "index out of range" : "null display");
        return;
    }
    // Has to come before the parent test: a display already in this slot has the bone as its
    // parent and would be reported as an error.
    if (display == this->display(index)) return;
    if (display->parent()) {
        log::tagged(log::Level::Error, kTag, "bone \"%s\": setDisplay(%d): the display already has a parent",
                    name().c_str(), index);
        return;
    }
    // Fills the gap with empty nodes so that positions in the list equal display numbers. Setting
    // display 2 on a bone without any creates empty ones for 0 and 1 first.
    while (static_cast<int>(displays_.size()) < index) {
        Node* empty = Node::create();
        displays_.push_back(empty);
        addChild(empty);
    }
    if (index < static_cast<int>(displays_.size())) {
        Node* old = displays_[static_cast<size_t>(index)];
        // The slot is overwritten before the old node is removed, so the list does not name a node
        // that has already left the bone.
        displays_[static_cast<size_t>(index)] = display;
        removeChild(old, true);
    } else {
        displays_.push_back(display);
    }
    addChild(display);
}

void Bone::showDisplay(int index) {
    if (index < -1 || index >= static_cast<int>(displays_.size())) {
        log::tagged(log::Level::Error, kTag, "bone \"%s\": no display %d", name().c_str(), index);
        return;
    }
    // Nothing is attached or detached here; visit picks the node to draw by this index, and -1
    // selects none.
    shown_ = index;
}

Node* Bone::display(int index) const {
    return index >= 0 && index < static_cast<int>(displays_.size()) ? displays_[static_cast<size_t>(index)] : nullptr;
}

// Uses the pose transform set by Armature::applyPose in place of the node's own position, rotation
// and scale.
void Bone::visit(const Affine& parentTransform) {
    if (!visible_) return;
    const Affine t = parentTransform * pose_;
    Node* shown = display(shown_);
    for (Node* c : children_) {
        // Displays other than the shown one stay hidden; other children draw as usual.
        bool isDisplay = std::find(displays_.begin(), displays_.end(), c) != displays_.end();
        if (!isDisplay || c == shown) c->visit(t);
    }
}

// --- Motion -------------------------------------------------------------------------

const std::string& Motion::current() const {
    static const std::string none;
    ArmatureData* d = owner_->data();
    if (!d || current_ < 0 || current_ >= static_cast<int>(d->animations.size())) return none;
    return d->animations[static_cast<size_t>(current_)].name;
}

int Motion::animationCount() const {
    ArmatureData* d = owner_->data();
    return d ? static_cast<int>(d->animations.size()) : 0;
}

std::string Motion::animationName(int index) const {
    ArmatureData* d = owner_->data();
    if (!d || index < 0 || index >= static_cast<int>(d->animations.size())) return std::string();
    return d->animations[static_cast<size_t>(index)].name;
}

// Length in seconds at normal speed: 45 frames at 30 fps give 1.5. The speed factor is not
// included. An unknown movement gives -1, also through the overload by name, because
// animationIndex returns -1 for it.
float Motion::duration(int index) const {
    ArmatureData* d = owner_->data();
    if (!d || index < 0 || index >= static_cast<int>(d->animations.size())) return -1;
    return static_cast<float>(d->animations[static_cast<size_t>(index)].frames) / d->fps;
}

float Motion::duration(const std::string& name) const {
    ArmatureData* d = owner_->data();
    return d ? duration(d->animationIndex(name)) : -1;
}

bool Motion::play(const std::string& name, int blendFrames, int loop) {
    ArmatureData* d = owner_->data();
    int index = d ? d->animationIndex(name) : -1;
    if (index < 0) {
        log::tagged(log::Level::Error, kTag, "%s: no movement \"%s\"", owner_->name().c_str(), name.c_str());
        return false;
    }
    return playIndex(index, blendFrames, loop);
}

// Starts a movement from frame 0, even if it is already running. Negative blendFrames or loop
// values mean "as the file says"; a loop of 0 plays once and a positive one repeats.
bool Motion::playIndex(int index, int blendFrames, int loop) {
    ArmatureData* d = owner_->data();
    if (!d || index < 0 || index >= static_cast<int>(d->animations.size())) {
        log::tagged(log::Level::Error, kTag, "%s: movement index %d out of range (%d movements)",
                    owner_->name().c_str(), index, animationCount());
        return false;
    }
    const AnimationData& a = d->animations[static_cast<size_t>(index)];
    const bool firstPlay = current_ < 0;
    current_ = index;
    loop_ = loop < 0 ? a.loop : loop > 0;
    // The first movement starts without a blend, since no earlier movement has left a pose to
    // blend from.
    blendFrames_ = firstPlay ? 0 : (blendFrames < 0 ? a.blendFrames : blendFrames);
    // Must happen before applyPose below, which overwrites the current pose that the blend starts
    // from.
    if (blendFrames_ > 0) owner_->snapshotPose();
    frame_ = 0;
    sincePlay_ = 0;
    playing_ = true;
    paused_ = false;
    // A new number per play lets advance notice that a listener started another movement while
    // events were going out.
    ++playId_;
    // With a blend the weight starts at 0, so the old pose is still on screen in this call. Start
    // is raised last, when the state is complete, so a listener may itself call play.
    owner_->applyPose(current_, 0, blendFrames_ > 0 ? 0.0 : 1.0);
    emit(MovementEvent::Start, a.name);
    return true;
}

// Keeps the pose, the frame and the current movement, and raises no event.
void Motion::stop() { playing_ = false; }

// Moves the counter by dt times speed times fps: 1/60 s at 30 fps and speed 1 is half a frame.
// With 5 blend frames, that first step gives a weight of 0.1. The pose is applied before the
// events, so listeners see the bones already in place.
void Motion::advance(float dt) {
    ArmatureData* d = owner_->data();
    if (!playing_ || paused_ || !d || current_ < 0) return;
    const AnimationData& a = d->animations[static_cast<size_t>(current_)];
    // Copied because listeners run between its uses below.
    const std::string movement = a.name;
    const double frames = static_cast<double>(a.frames);
    const double step = static_cast<double>(dt) * speed_ * d->fps;
    frame_ += step;
    sincePlay_ += step;
    const double weight = blendFrames_ > 0 ? std::min(1.0, sincePlay_ / blendFrames_) : 1.0;
    const unsigned id = playId_;
    if (!loop_) {
        if (frame_ >= frames - kFrameEpsilon) {
            // The last pose holds; complete fires once, after it is applied.
            frame_ = frames;
            // Cleared before the event goes out, so a listener that starts the next movement from
            // Complete is not stopped again afterwards.
            playing_ = false;
            owner_->applyPose(current_, frame_, weight);
            emit(MovementEvent::Complete, movement);
            return;
        }
        owner_->applyPose(current_, frame_, weight);
        return;
    }
    int wraps = 0;
    // A long step may pass the end several times: a 10-frame loop at frame 25 wraps twice and
    // continues at frame 5. The limit bounds the work for an extreme step.
    while (frame_ >= frames - kFrameEpsilon && wraps < 1000000) {
        frame_ -= frames;
        ++wraps;
    }
    // Because of the tolerance, a wrap can end just below zero, for example 29.99995 - 30; this
    // raises it to 0. However many wraps there were, the pose is applied once.
    owner_->applyPose(current_, std::max(0.0, frame_), weight);
    // One event per wrap, but the rest are dropped once a listener has started another movement,
    // as they would belong to the old one.
    for (int i = 0; i < wraps && playId_ == id; ++i) emit(MovementEvent::LoopComplete, movement);
}

// Events go through a queue, so they arrive in the order they were raised and listener calls do
// not nest. If a listener calls play, its Start event is queued here and delivered by the loop
// already running further up the stack.
void Motion::emit(MovementEvent e, const std::string& movement) {
    pending_.push_back({e, movement});
    if (dispatching_) return;  // an event raised inside a callback follows it
    dispatching_ = true;
    // The callback may remove the armature from the scene.
    Retained<Armature> keep(owner_);
    while (!pending_.empty()) {
        Pending p = pending_.front();
        pending_.pop_front();
        Listener l = listener_;  // a callback may clear or replace the listener
        if (l) l(owner_, p.event, p.movement);
    }
    dispatching_ = false;
}

// --- Armature -----------------------------------------------------------------------

Armature* Armature::create(const std::string& name) {
    ArmatureData* data = ArmatureLibrary::find(name);
    if (!data) {
        log::tagged(log::Level::Error, kTag, "%s: no loaded file defines this armature", name.c_str());
        return nullptr;
    }
    auto* a = new Armature();
    if (!a->initWithData(data)) {
        delete a;
        return nullptr;
    }
    a->autorelease();
    return a;
}

namespace {

// Looks for a cached sprite frame first and then for an image file beside the source file. It does
// not return null on a miss: an empty node takes the place, so that the display numbers used by
// keyframes still fit.
Node* makeDisplay(const DisplayData& dd, const ArmatureData& data) {
    Node* n = nullptr;
    if (!dd.image.empty()) {
        if (SpriteFrame* f = FrameCache::instance().frame(dd.image)) {
            n = Sprite::createFromFrame(f);
        } else {
            std::string path = findAssetBeside(dd.image, data.sourceFile);
            if (!path.empty()) n = Sprite::create(path);
        }
    }
    if (!n) {
        log::tagged(log::Level::Warn, kTag, "%s: armature \"%s\": image \"%s\" not found, empty display",
                    data.sourceFile.c_str(), data.name.c_str(), dd.image.c_str());
        return Node::create();
    }
    n->setAnchor(dd.anchor);
    n->setPosition(0, 0);
    return n;
}

}  // namespace

// Builds the bones, poses them at rest, measures that pose and then shifts it. Bones are direct
// children of the armature, not of each other, so z orders them across the whole figure; the
// parent links are worked out by hand in applyPose.
bool Armature::initWithData(ArmatureData* data) {
    if (!data) return false;
    data_ = data;
    setName(data->name);
    setCascadeOpacity(true);
    setCascadeColor(true);
    const size_t n = data->bones.size();
    bones_.assign(n, nullptr);
    for (size_t i = 0; i < n; ++i) {
        const BoneData& bd = data->bones[i];
        Bone* b = Bone::create();
        b->setName(bd.name);
        for (size_t k = 0; k < bd.displays.size(); ++k) b->setDisplay(static_cast<int>(k), makeDisplay(bd.displays[k], *data));
        b->showDisplay(bd.displays.empty() ? -1 : 0);
        addChild(b, bd.z);
        // bones_ runs parallel to the bone list in the data; applyPose, bone() and the timelines
        // share its indices.
        bones_[i] = b;
    }
    current_.assign(n, Local());
    blendFrom_ = current_;
    // Animation -1 is the rest pose. This first pass only gives the bones the transforms that are
    // measured below.
    applyPose(-1, 0, 1);
    // Content size and anchor come from the rest pose's bounds, so anchor
    // (0.5, 0.5) centres the figure; the default anchor keeps the armature's
    // origin at its position.
    bool any = false;
    // The first rectangle is taken over whole; growing from an empty box would wrongly pull the
    // point (0, 0) into the bounds.
    Rect box;
    for (Bone* b : bones_) {
        Node* d = b->display(b->shownDisplay());
        if (!d || d->contentSize().width <= 0 || d->contentSize().height <= 0) continue;
        Rect r = (b->poseTransform() * d->localTransform())
                     .applyToRect(Rect(0, 0, d->contentSize().width, d->contentSize().height));
        if (!any) {
            box = r;
            any = true;
        } else {
            float x0 = std::min(box.minX(), r.minX()), y0 = std::min(box.minY(), r.minY());
            float x1 = std::max(box.maxX(), r.maxX()), y1 = std::max(box.maxY(), r.maxY());
            box = Rect(x0, y0, x1 - x0, y1 - y0);
        }
    }
    // Moves the lower left corner of the bounds to (0, 0). With minX -20 and a width of 100, the
    // poses shift by +20 and the anchor becomes 0.2, which is where the armature's origin now lies
    // in the content box.
    originOffset_ = Affine::translation(-box.minX(), -box.minY());
    setContentSize(box.size);
    setAnchor(box.size.width > 0 ? -box.minX() / box.size.width : 0,
              box.size.height > 0 ? -box.minY() / box.size.height : 0);
    // Applied again because the offset has changed since the first pass and is part of each bone's
    // transform.
    applyPose(-1, 0, 1);
    return true;
}

Armature::~Armature() = default;

Bone* Armature::bone(const std::string& boneName) const {
    int i = data_ ? data_->boneIndex(boneName) : -1;
    if (i < 0) {
        log::tagged(log::Level::Error, kTag, "%s: no bone \"%s\"", name().c_str(), boneName.c_str());
        return nullptr;
    }
    return bones_[static_cast<size_t>(i)];
}

// Computes each bone's local values as rest pose plus keyframe offset, blends them with the
// snapshot if the weight is below 1, and chains them onto the parent. Position and rotation are
// added and scale is multiplied, so a keyframe scale of 1 leaves the rest scale as it is. An index
// out of range, such as -1, gives the rest pose.
void Armature::applyPose(int animation, double frame, double blendWeight) {
    if (!data_) return;
    const ArmatureData& d = *data_;
    const AnimationData* anim =
        animation >= 0 && animation < static_cast<int>(d.animations.size()) ? &d.animations[static_cast<size_t>(animation)] : nullptr;
    std::vector<Affine> world(bones_.size());
    // This order guarantees that the parent's entry in world is filled before a child reads it.
    for (int bi : d.order) {
        const size_t i = static_cast<size_t>(bi);
        const BoneData& bd = d.bones[i];
        Local target;
        target.x = bd.x;
        target.y = bd.y;
        target.rotation = bd.rotation;
        target.scaleX = bd.scaleX;
        target.scaleY = bd.scaleY;
        int display = -2;  // -2: leave the shown display as it is
        if (anim && !anim->timelines[i].empty()) {
            // Finds the last keyframe at or before the frame. Before the first keyframe the first
            // one's values hold, and after the last one the last one's do.
            const std::vector<KeyframeData>& keys = anim->timelines[i];
            size_t k = 0;
            while (k + 1 < keys.size() && keys[k + 1].frame <= frame) ++k;
            const KeyframeData& a = keys[k];
            KeyframeData v = a;
            if (frame > a.frame && k + 1 < keys.size()) {
                const KeyframeData& b = keys[k + 1];
                // The search makes b the first keyframe after the current frame, so b.frame is
                // above a.frame and the divisor is not zero. With linear keyframes at 0 and 10,
                // frame 4 gives 0.4, and x going from 0 to 20 becomes 8.
                const double w = easeProgress(a.easing, (frame - a.frame) / double(b.frame - a.frame));
                v.x = lerp(a.x, b.x, w);
                v.y = lerp(a.y, b.y, w);
                // Angles are blended as plain numbers, not along the shorter arc: halfway from 350
                // to 10 is 180.
                v.rotation = lerp(a.rotation, b.rotation, w);
                v.scaleX = lerp(a.scaleX, b.scaleX, w);
                v.scaleY = lerp(a.scaleY, b.scaleY, w);
                v.opacity = lerp(a.opacity, b.opacity, w);
            }
            target.x += v.x;
            target.y += v.y;
            target.rotation += v.rotation;
            target.scaleX *= v.scaleX;
            target.scaleY *= v.scaleY;
            target.opacity = v.opacity;
            // Taken from the keyframe already reached, never interpolated, and not delayed by a
            // blend: the display switches at once while the pose is still moving over.
            if (a.hasDisplay) display = a.display;
        }
        Local& cur = current_[i];
        if (blendWeight < 1.0) {
            // The start values come from the snapshot and not from cur, which changes with each
            // call; otherwise the blend would build on its own result.
            const Local& from = blendFrom_[i];
            cur.x = lerp(from.x, target.x, blendWeight);
            cur.y = lerp(from.y, target.y, blendWeight);
            cur.rotation = lerp(from.rotation, target.rotation, blendWeight);
            cur.scaleX = lerp(from.scaleX, target.scaleX, blendWeight);
            cur.scaleY = lerp(from.scaleY, target.scaleY, blendWeight);
            cur.opacity = lerp(from.opacity, target.opacity, blendWeight);
        } else {
            cur = target;
        }
        Affine local = Affine::translation(cur.x, cur.y) * Affine::rotation(cur.rotation) *
                       Affine::scaling(cur.scaleX, cur.scaleY);
        // world stays free of the origin offset, which is applied once per bone below; including
        // it here would add it again at each level of the hierarchy.
        world[i] = bd.parent >= 0 ? world[static_cast<size_t>(bd.parent)] * local : local;
        Bone* b = bones_[i];
        b->setPoseTransform(originOffset_ * world[i]);
        // Limited before the cast, as a value outside 0…255 does not fit into uint8_t. A parent
        // bone's opacity has no effect here, since only transforms are chained.
        b->setOpacity(static_cast<uint8_t>(std::lround(std::min(255.0f, std::max(0.0f, cur.opacity)))));
        // Skips the "leave alone" value -2 and numbers this bone has no display for, which
        // showDisplay would log as an error on every frame.
        if (display >= -1 && display < b->displayCount()) b->showDisplay(display);
    }
}

// The bounds of what is shown in the current pose, in the coordinates of the armature's parent.
// Unlike the content size, which is fixed from the rest pose, this follows the animation. With
// nothing to measure it is an empty rectangle at the position.
Rect Armature::boundingBox() const {
    const Affine lt = localTransform();
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (Bone* b : bones_) {
        Node* d = b->display(b->shownDisplay());
        if (!d || !b->isVisible()) continue;
        Size s = d->contentSize();
        if (s.width <= 0 && s.height <= 0) continue;
        Rect r = (lt * b->poseTransform() * d->localTransform()).applyToRect(Rect(0, 0, s.width, s.height));
        if (!any) {
            x0 = r.minX(); y0 = r.minY(); x1 = r.maxX(); y1 = r.maxY();
            any = true;
        } else {
            x0 = std::min(x0, r.minX()); y0 = std::min(y0, r.minY());
            x1 = std::max(x1, r.maxX()); y1 = std::max(y1, r.maxY());
        }
    }
    if (!any) return Rect(position(), Size());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

void Armature::onEnter() {
    Node::onEnter();
    // The armature may enter a scene more than once, so the update is registered only if the
    // scheduler does not already have it.
    if (!Scheduler::instance().hasFrameUpdate(this)) addFrameUpdate();
}

void Armature::update(float dt) { motion_.advance(dt); }

}  // namespace eng
