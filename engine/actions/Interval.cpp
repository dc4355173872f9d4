/*
 * Changes a node property over a fixed time. onStart captures the starting value, and update(p)
 * computes the property afresh from that value and the progress p instead of adding to the current
 * one, so frame length does not affect the path and rounding errors do not pile up. The end value
 * is written exactly at p == 1.0. Blink differs: it works from the time itself and puts the old
 * visibility back at the end.
 */
#include "actions/Interval.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "scene/Node.h"

namespace eng::act {
namespace {

// p == 1 gives b exactly; other values are computed in double.
float lerp(float a, float b, double p) {
    if (p == 1.0) return b;
    // p is not clamped, which lets a back ease overshoot: from 10 to 20, p = 0.25 gives 12.5 and p
    // = 1.1 gives 21.
    return static_cast<float>(a + (static_cast<double>(b) - a) * p);
}

Vec2 lerp(Vec2 a, Vec2 b, double p) { return {lerp(a.x, b.x, p), lerp(a.y, b.y, p)}; }

uint8_t lerpByte(uint8_t a, uint8_t b, double p) {
    if (p == 1.0) return b;
    // Rounding avoids the downward bias of a plain cast: from 0 to 255, p = 0.5 gives 127.5 and
    // then 128. The clamp must come before the cast, since converting a double outside the byte's
    // range is undefined; p = 1.04 gives 265 and ends as 255.
    double v = std::round(a + (static_cast<double>(b) - a) * p);
    return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
}

template <class T>
T* made(T* action) {
    action->autorelease();
    return action;
}

class MoveTo : public IntervalAction {
public:
    MoveTo(double d, Vec2 p) : IntervalAction(d), end_(p) {}

protected:
    void onStart() override { start_ = target_->position(); }
    void update(double p) override { target_->setPosition(lerp(start_, end_, p)); }

private:
    Vec2 start_, end_;
};

class MoveBy : public IntervalAction {
public:
    MoveBy(double d, Vec2 v) : IntervalAction(d), delta_(v) {}

protected:
    void onStart() override { start_ = target_->position(); }
    void update(double p) override {
        if (p == 1.0) {
            target_->setPosition(start_ + delta_);
            return;
        }
        // The position is set outright from start_, so two position actions running on one node at
        // the same time overwrite each other instead of adding up.
        target_->setPosition({static_cast<float>(start_.x + delta_.x * p),
                              static_cast<float>(start_.y + delta_.y * p)});
    }

private:
    Vec2 start_, delta_;
};

class ScaleTo : public IntervalAction {
public:
    ScaleTo(double d, float sx, float sy) : IntervalAction(d), endX_(sx), endY_(sy) {}

protected:
    void onStart() override {
        // The axes are captured separately, so a node with unequal scales moves on each axis from
        // its own value.
        startX_ = target_->scaleX();
        startY_ = target_->scaleY();
    }
    void update(double p) override { target_->setScale(lerp(startX_, endX_, p), lerp(startY_, endY_, p)); }

private:
    float startX_ = 1, startY_ = 1, endX_, endY_;
};

class RotateTo : public IntervalAction {
public:
    RotateTo(double d, float a) : IntervalAction(d), end_(a) {}

protected:
    // Plain linear interpolation: the game spins stars by asking for 1080 degrees.
    void onStart() override { start_ = target_->rotation(); }
    // Going from 350 to 10 turns the node 340 degrees back, not 20 forward.
    void update(double p) override { target_->setRotation(lerp(start_, end_, p)); }

private:
    float start_ = 0, end_;
};

class RotateBy : public IntervalAction {
public:
    RotateBy(double d, float a) : IntervalAction(d), delta_(a) {}

protected:
    void onStart() override { start_ = target_->rotation(); }
    void update(double p) override {
        target_->setRotation(p == 1.0 ? start_ + delta_ : static_cast<float>(start_ + delta_ * p));
    }

private:
    float start_ = 0, delta_;
};

class FadeTo : public IntervalAction {
public:
    enum class From { Current, Transparent, Opaque };
    FadeTo(double d, From from, uint8_t end) : IntervalAction(d), from_(from), end_(end) {}

protected:
    void onStart() override {
        // Only Current reads the node. The fixed starts can make a visible jump: fading out a node
        // at opacity 100 begins again from 255.
        switch (from_) {
            case From::Current: start_ = target_->opacity(); break;
            case From::Transparent: start_ = 0; break;
            case From::Opaque: start_ = 255; break;
        }
    }
    void update(double p) override { target_->setOpacity(lerpByte(start_, end_, p)); }

private:
    From from_;
    uint8_t start_ = 0, end_;
};

class TintTo : public IntervalAction {
public:
    TintTo(double d, Color3B c) : IntervalAction(d), end_(c) {}

protected:
    void onStart() override { start_ = target_->color(); }
    void update(double p) override {
        // Each channel moves on its own: halfway from (0, 100, 200) to (100, 100, 0) is (50, 100,
        // 100).
        target_->setColor(Color3B(lerpByte(start_.r, end_.r, p), lerpByte(start_.g, end_.g, p),
                                  lerpByte(start_.b, end_.b, p)));
    }

private:
    Color3B start_, end_;
};

class JumpBy : public IntervalAction {
public:
    JumpBy(double d, Vec2 v, float h, int n) : IntervalAction(d), delta_(v), height_(h), jumps_(n) {}

protected:
    void onStart() override { start_ = target_->position(); }
    void update(double p) override {
        if (p == 1.0) {
            target_->setPosition(start_ + delta_);
            return;
        }
        // f becomes the progress within the current jump: 2 jumps at p = 0.75 give 1.5, so f =
        // 0.5, the top of the second arc. Subtracting the floor also keeps f from going negative
        // when p is below 0.
        double f = jumps_ * p;
        f -= std::floor(f);
        double x = start_.x + delta_.x * p;
        // 4 f (1 - f) is a parabola, 0 at both ends of a jump and 1 in the middle, so height_ is
        // the peak above the straight path; f = 0.25 gives three quarters of it.
        double y = start_.y + delta_.y * p + 4.0 * height_ * f * (1.0 - f);
        target_->setPosition({static_cast<float>(x), static_cast<float>(y)});
    }

private:
    Vec2 start_, delta_;
    float height_;
    int jumps_;
};

class BezierTo : public IntervalAction {
public:
    BezierTo(double d, Vec2 c1, Vec2 c2, Vec2 end) : IntervalAction(d), c1_(c1), c2_(c2), end_(end) {}

protected:
    void onStart() override { start_ = target_->position(); }
    void update(double p) override {
        if (p == 1.0) {
            target_->setPosition(end_);
            return;
        }
        double q = 1.0 - p;
        // Weights of the four points, which add up to 1: at p = 0.5 they are 0.125, 0.375, 0.375
        // and 0.125. The control points pull the curve towards them, but it need not pass through
        // them.
        double w0 = q * q * q, w1 = 3 * q * q * p, w2 = 3 * q * p * p, w3 = p * p * p;
        double x = w0 * start_.x + w1 * c1_.x + w2 * c2_.x + w3 * end_.x;
        double y = w0 * start_.y + w1 * c1_.y + w2 * c2_.y + w3 * end_.y;
        target_->setPosition({static_cast<float>(x), static_cast<float>(y)});
    }

private:
    Vec2 start_, c1_, c2_, end_;
};

// Changes nothing on the node; its use is the time it takes up in a sequence.
class Delay : public IntervalAction {
public:
    explicit Delay(double d) : IntervalAction(d) {}

protected:
    void update(double) override {}
};

class Blink : public IntervalAction {
public:
    Blink(double d, int n) : IntervalAction(d), blinks_(n) {}

protected:
    void onStart() override {
        // Captured at each start, so a node that was hidden before the blink is hidden again after
        // it.
        original_ = target_->isVisible();
        restored_ = false;
    }
    void onSeek(double t) override {
        // Guards the division below and leaves the visibility alone when there is nothing to
        // blink.
        if (duration_ <= 0 || blinks_ <= 0) return;
        // Period boundaries fall on frame moments; the tolerance keeps them there.
        double m = (t + kActionTolerance) * blinks_ / duration_;
        // What remains is the fraction of the current period, hidden in its first half: for 2
        // blinks in 1 s, t = 0.6 gives 1.2, so 0.2 and hidden, while t = 0.8 gives 1.6, so 0.6 and
        // shown.
        m -= std::floor(m);
        target_->setVisible(m >= 0.5);
    }
    void update(double) override { restore(); }
    void onStop() override {
        // restored_ keeps a stop after the normal end from overwriting a visibility set since
        // then. isStarted() skips a blink that never began, such as one later in a stopped
        // sequence, because original_ holds no captured value yet.
        if (isStarted() && !restored_ && target_) restore();
    }

private:
    void restore() {
        restored_ = true;
        target_->setVisible(original_);
    }
    int blinks_;
    bool original_ = true;
    bool restored_ = false;
};

}  // namespace

Action* moveTo(double d, Vec2 p) { return made(new MoveTo(checkedDuration(d, "moveTo"), p)); }
Action* moveBy(double d, Vec2 v) { return made(new MoveBy(checkedDuration(d, "moveBy"), v)); }
Action* scaleTo(double d, float s) { return made(new ScaleTo(checkedDuration(d, "scaleTo"), s, s)); }
Action* scaleTo(double d, float sx, float sy) { return made(new ScaleTo(checkedDuration(d, "scaleTo"), sx, sy)); }
Action* rotateTo(double d, float degrees) { return made(new RotateTo(checkedDuration(d, "rotateTo"), degrees)); }
Action* rotateBy(double d, float degrees) { return made(new RotateBy(checkedDuration(d, "rotateBy"), degrees)); }

Action* fadeIn(double d) {
    return made(new FadeTo(checkedDuration(d, "fadeIn"), FadeTo::From::Transparent, 255));
}
Action* fadeOut(double d) {
    return made(new FadeTo(checkedDuration(d, "fadeOut"), FadeTo::From::Opaque, 0));
}
Action* fadeTo(double d, uint8_t opacity) {
    return made(new FadeTo(checkedDuration(d, "fadeTo"), FadeTo::From::Current, opacity));
}
Action* tintTo(double d, uint8_t r, uint8_t g, uint8_t b) {
    return made(new TintTo(checkedDuration(d, "tintTo"), Color3B(r, g, b)));
}

Action* jumpBy(double d, Vec2 v, float height, int jumps) {
    if (jumps < 0) {
        log::tagged(log::Level::Warn, "Action", "jumpBy: negative jump count %d, using 0", jumps);
        jumps = 0;
    }
    // Zero jumps leave f at 0 throughout, which gives a straight move.
    return made(new JumpBy(checkedDuration(d, "jumpBy"), v, height, jumps));
}

Action* bezierTo(double d, Vec2 c1, Vec2 c2, Vec2 end) {
    return made(new BezierTo(checkedDuration(d, "bezierTo"), c1, c2, end));
}

Action* delay(double d) { return made(new Delay(checkedDuration(d, "delay"))); }

Action* blink(double d, int n) {
    if (n < 0) {
        log::tagged(log::Level::Warn, "Action", "blink: negative count %d, using 0", n);
        n = 0;
    }
    // With n = 0 the action still lasts d but does not toggle the node.
    return made(new Blink(checkedDuration(d, "blink"), n));
}

}  // namespace eng::act
