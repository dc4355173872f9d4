#pragma once
// Sprite frames (a texture and a rectangle of it), the frame cache, and frame
// animations (data only; the frame-playing action lives with the actions).
#include <map>
#include <string>
#include <vector>

#include "core/Object.h"
#include "core/Retained.h"
#include "core/Types.h"
#include "render/Texture.h"

namespace eng {

class SpriteFrame : public Object {
public:
    // rect: in texture pixels, top-left corner, y down, the size as shown.
    // rotated: stored turned 90° clockwise (occupies rect.h × rect.w texels from
    // the corner, the picture's top row being the region's right column).
    // trimOffset: centre of the trimmed picture minus centre of the untrimmed one (y up).
    // untrimmedSize: the content size of a sprite showing the frame (zero: rect size).
    static SpriteFrame* create(Texture* texture, const Rect& rect, bool rotated = false,
                               Vec2 trimOffset = Vec2(), Size untrimmedSize = Size());
    // The whole texture.
    static SpriteFrame* create(Texture* texture);
    bool init(Texture* texture, const Rect& rect, bool rotated, Vec2 trimOffset, Size untrimmedSize);

    Texture* texture() const { return texture_.get(); }
    const Rect& rect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Vec2 trimOffset() const { return trimOffset_; }
    Size untrimmedSize() const { return untrimmedSize_; }

private:
    Retained<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 trimOffset_;
    Size untrimmedSize_;
};

// Frames by name. Frames keep their textures in use.
class FrameCache {
public:
    static FrameCache& instance();

    // Registers a frame; `origin` is the file that brought it (an atlas property
    // list; empty: the frame's texture key). A name already present is replaced.
    void addFrame(SpriteFrame* frame, const std::string& name, const std::string& origin = "");
    SpriteFrame* frame(const std::string& name) const;
    void removeFrame(const std::string& name);
    // Removes only the frames that file brought (by origin as given or resolved).
    void removeFramesOf(const std::string& file);
    // Loads an atlas property list and registers its frames (false and a log
    // line when the file or its texture cannot be used).
    bool addFile(const std::string& plist);
    void clear();
    size_t size() const { return frames_.size(); }

private:
    FrameCache() = default;
    struct Entry {
        Retained<SpriteFrame> frame;
        std::string origin;
    };
    std::map<std::string, Entry> frames_;
};

// Frames shown in turn, each for `delay` seconds.
class Animation : public Object {
public:
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delay);
    static Animation* create() { return create({}, 0); }
    bool init(const std::vector<SpriteFrame*>& frames, float delay);
    ~Animation() override;

    void addFrame(SpriteFrame* frame);
    // A frame of a whole file texture; false (nothing added) when not loadable.
    bool addFrameFile(const std::string& file);
    const std::vector<SpriteFrame*>& frames() const { return frames_; }
    size_t frameCount() const { return frames_.size(); }
    float delay() const { return delay_; }
    void setDelay(float d) { delay_ = d; }
    float duration() const { return delay_ * static_cast<float>(frames_.size()); }

private:
    std::vector<SpriteFrame*> frames_;  // each retained
    float delay_ = 0;
};

}  // namespace eng
