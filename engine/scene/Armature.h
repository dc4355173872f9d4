#pragma once
// Skeletal armatures from our own minimal JSON (".ExportJson"):
//
//   { "format": 1, "fps": 60, "atlases": ["parts.plist"],
//     "armatures": [ { "name": "…",
//       "bones": [ { "name", "parent" ("" root), "x", "y", "rotation" (degrees,
//                    clockwise), "scaleX", "scaleY", "z",
//                    "displays": [ { "image", "anchorX", "anchorY" } ] } ],
//       "animations": [ { "name", "frames" (> 0), "loop", "blendFrames",
//         "timelines": { bone: [ { "frame" (0…frames), "x", "y", "rotation",
//                                  "scaleX", "scaleY", "opacity", "display",
//                                  "easing" } ] } } ] } ] }
//
// A bone's transform is parent × translate(x, y) × rotate × scale; "z" orders
// the drawing. Keyframe values are relative to the rest pose (x, y, rotation
// add; scales and opacity multiply) and a missing field is the rest value;
// after the last keyframe its values hold. "easing" shapes the segment to the
// next keyframe. Duration = frames ÷ fps.
//
// ArmatureLibrary keeps the parsed files; each addFile pairs with one
// removeFile and the data goes when the count reaches zero. Armatures share
// the parsed data, so one made earlier keeps playing after its file is gone.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/Object.h"
#include "core/Retained.h"
#include "core/Types.h"
#include "scene/Node.h"

namespace eng {

// --- parsed data ---------------------------------------------------------------

enum class Easing { Linear, SineIn, SineOut, SineInOut, QuadIn, QuadOut, QuadInOut, BackIn, BackOut, Hold };
// Eased progress of a segment at progress p in [0, 1].
double easeProgress(Easing e, double p);

struct DisplayData {
    std::string image;
    Vec2 anchor{0.5f, 0.5f};
};

struct BoneData {
    std::string name;
    int parent = -1;  // index into the armature's bones
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    int z = 0;
    std::vector<DisplayData> displays;
};

struct KeyframeData {
    int frame = 0;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, opacity = 255;
    bool hasDisplay = false;
    int display = 0;
    Easing easing = Easing::Linear;
};

struct AnimationData {
    std::string name;
    int frames = 1;
    bool loop = false;
    int blendFrames = 0;
    // One timeline per bone (same index); empty: the bone keeps its rest pose.
    std::vector<std::vector<KeyframeData>> timelines;
};

class ArmatureData : public Object {
public:
    std::string name;
    std::string sourceFile;  // the file it came from (images are also looked up beside it)
    float fps = 60;
    std::vector<BoneData> bones;
    std::vector<int> order;  // bone indices, every parent before its children
    std::vector<AnimationData> animations;

    int boneIndex(const std::string& bone) const;
    int animationIndex(const std::string& animation) const;
};

class ArmatureFileData : public Object {
public:
    float fps = 60;
    std::vector<std::string> atlases;
    std::vector<Retained<ArmatureData>> armatures;
};

class ArmatureLibrary {
public:
    // Reads, parses and registers a file (synchronous). A file already
    // registered only counts up. False (log) when it cannot be read or is refused.
    static bool addFile(const std::string& path);
    // Counts down; at zero the file's armatures and atlases go. A path that was
    // never added changes nothing.
    static void removeFile(const std::string& path);
    // Drops every file. Makes no GL calls (runs after the director's teardown).
    static void purge();
    // The newest registered definition of an armature, or null.
    static ArmatureData* find(const std::string& name);
    // How many times a file is registered (0: not).
    static int registrations(const std::string& path);

    // Parses bytes (no registration, no file or GL access); null with one log
    // line naming `name` when the data is refused.
    static Retained<ArmatureFileData> parse(const void* data, size_t size, const std::string& name);
};

// --- nodes -----------------------------------------------------------------------

class Armature;

enum class MovementEvent { Start, Complete, LoopComplete };

// A bone: draws its shown display with the bone's transform. Displays are its
// children, so their actions and timers run with the armature.
class Bone : public Node {
public:
    static constexpr int kMaxDisplays = 64;

    static Bone* create() { return createObject<Bone>(); }
    bool init() override;

    // Replaces the display at an index (appends at count(); gaps are filled
    // with empty nodes). The display keeps its own anchor and position.
    void setDisplay(int index, Node* display);
    // -1 hides the bone.
    void showDisplay(int index);
    int shownDisplay() const { return shown_; }
    Node* display(int index) const;
    int displayCount() const { return static_cast<int>(displays_.size()); }

    // Node space of the armature → this bone's space, as posed last.
    const Affine& poseTransform() const { return pose_; }
    void setPoseTransform(const Affine& t) { pose_ = t; }

    void visit(const Affine& parentTransform) override;
    const char* typeName() const override { return "Bone"; }

private:
    std::vector<Node*> displays_;  // also children
    int shown_ = 0;
    Affine pose_;
};

class Motion {
public:
    using Listener = std::function<void(Armature*, MovementEvent, const std::string& movement)>;

    // -1 for blend frames or loop: the animation's own setting. False (log,
    // nothing changed) for an unknown name or an index out of range.
    bool play(const std::string& name, int blendFrames = -1, int loop = -1);
    bool playIndex(int index, int blendFrames = -1, int loop = -1);
    // Ends the play where it is (the pose holds).
    void stop();
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    // The current (or last) movement's name; empty before the first play.
    const std::string& current() const;
    int currentIndex() const { return current_; }
    // Frames into the current play (fractional).
    double currentFrame() const { return frame_; }
    void setSpeed(float s) { speed_ = s < 0 ? 0 : s; }
    float speed() const { return speed_; }

    int animationCount() const;
    std::string animationName(int index) const;
    // Seconds (frames ÷ fps); -1 for an unknown animation.
    float duration(int index) const;
    float duration(const std::string& name) const;

    void setListener(Listener l) { listener_ = std::move(l); }
    void clearListener() { listener_ = nullptr; }

private:
    friend class Armature;
    explicit Motion(Armature* owner) : owner_(owner) {}
    void advance(float dt);
    void emit(MovementEvent e, const std::string& movement);

    Armature* owner_;
    int current_ = -1;
    bool playing_ = false;
    bool paused_ = false;
    bool loop_ = false;
    int blendFrames_ = 0;
    double frame_ = 0;      // within the current loop
    double sincePlay_ = 0;  // frames since the play began (blending)
    float speed_ = 1;
    unsigned playId_ = 0;
    Listener listener_;
    struct Pending {
        MovementEvent event;
        std::string movement;
    };
    std::deque<Pending> pending_;
    bool dispatching_ = false;
};

class Armature : public Node {
public:
    // Null (log) when no registered file defines the name.
    static Armature* create(const std::string& name);
    bool init() override { return false; }
    bool initWithData(ArmatureData* data);
    ~Armature() override;

    Motion* motion() { return &motion_; }
    // Null (log) for an unknown bone.
    Bone* bone(const std::string& name) const;
    const std::vector<Bone*>& bones() const { return bones_; }
    ArmatureData* data() const { return data_.get(); }

    // Union of the shown displays' boxes in the parent's space (zero at the
    // position when nothing is shown).
    Rect boundingBox() const;

    void onEnter() override;
    void update(float dt) override;
    const char* typeName() const override { return "Armature"; }

private:
    friend class Motion;
    struct Local {
        float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, opacity = 255;
    };
    // Poses every bone at a frame of an animation (-1: rest), blended with the
    // pose held when the play began by weight w of the new pose.
    void applyPose(int animation, double frame, double blendWeight);
    void snapshotPose() { blendFrom_ = current_; }

    Retained<ArmatureData> data_;
    std::vector<Bone*> bones_;  // by bone index; children of the armature
    std::vector<Local> current_, blendFrom_;
    Affine originOffset_;
    Motion motion_{this};
};

}  // namespace eng
