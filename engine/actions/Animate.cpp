/*
 * Plays a list of sprite frames in equal time steps. The frame list and the delay are copied out
 * of the animation when the action is built, and the sprite is looked up again at each start. Each
 * seek turns its time into a frame index, which show() applies only when it differs from the one
 * already shown.
 */
#include "actions/Animate.h"

#include <cmath>
#include <vector>

#include "core/Log.h"
#include "core/Retained.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrame.h"

namespace eng::act {
namespace {

class PlayFrames : public Action {
public:
    // The frames are taken as they are now: the duration is fixed from here on.
    explicit PlayFrames(Animation* animation) {
        for (SpriteFrame* f : animation->frames()) frames_.emplace_back(f);
        // A zero or negative delay makes the whole animation instant: onSeek then does nothing and
        // onFinish shows the last frame.
        delay_ = animation->delay() > 0 ? static_cast<double>(animation->delay()) : 0.0;
        duration_ = delay_ * static_cast<double>(frames_.size());
    }
    double duration() const override { return duration_; }

protected:
    void onStart() override {
        sprite_ = dynamic_cast<Sprite*>(target_);
        if (!sprite_) log::tagged(log::Level::Error, "Action", "playFrames: the node is not a sprite");
        // -1 matches no index, so a restarted run sets its first frame again.
        shown_ = -1;
    }
    void onSeek(double t) override {
        if (delay_ <= 0 || frames_.empty()) return;
        // Frame boundaries fall on frame moments; the tolerance keeps them there.
        double i = std::floor((t + kActionTolerance) / delay_);
        size_t last = frames_.size() - 1;
        // Clamped at both ends: with 4 frames at 0.1 s, t = 0.25 gives frame 2, t = -0.05 gives 0
        // and t = 0.45 gives 3.
        show(i <= 0 ? 0 : (i >= static_cast<double>(last) ? last : static_cast<size_t>(i)));
    }
    void onFinish() override {
        if (!frames_.empty()) show(frames_.size() - 1);
    }

private:
    void show(size_t index) {
        if (!sprite_ || index >= frames_.size()) return;
        if (static_cast<long>(index) == shown_) return;  // switch only at boundaries
        shown_ = static_cast<long>(index);
        sprite_->showFrame(frames_[index].get());
    }

    std::vector<Retained<SpriteFrame>> frames_;
    Sprite* sprite_ = nullptr;
    double delay_ = 0;
    double duration_ = 0;
    long shown_ = -1;
};

}  // namespace

Action* playFrames(Animation* animation) {
    if (!animation) {
        log::tagged(log::Level::Error, "Action", "playFrames: null animation");
        return nullptr;
    }
    auto* a = new PlayFrames(animation);
    a->autorelease();
    return a;
}

}  // namespace eng::act
