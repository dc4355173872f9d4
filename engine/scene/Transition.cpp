/*
 * Draws a timed fade between two held scenes through a covering colour layer. update() adds up
 * frame time, and visit() derives from it both which scene to draw and how opaque the layer is.
 * The enter, exit and cleanup calls are passed on to the held scenes. At the end update() calls
 * the director, which takes the incoming scene over through releaseIncoming(), so that later exit
 * and cleanup calls no longer reach it.
 */
#include "scene/Transition.h"

#include <algorithm>
#include <cmath>

#include "core/Director.h"
#include "core/Log.h"

namespace eng {
namespace {
// Lets a sum of frame times that rounding leaves a hair below the duration count as complete.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Transition* Transition::fade(float duration, Scene* scene, Color3B colour) {
    auto* t = new Transition();
    if (!t->initFade(duration, scene, colour)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

bool Transition::initFade(float duration, Scene* scene, Color3B colour) {
    if (!scene) {
        log::tagged(log::Level::Error, "Transition", "fade: no incoming scene");
        return false;
    }
    // The cast also catches classes derived from Transition.
    if (dynamic_cast<Transition*>(scene)) {
        log::tagged(log::Level::Error, "Transition", "fade: the incoming scene is a transition");
        return false;
    }
    if (!Scene::init()) return false;
    // Written as a negated comparison so that NaN is caught as well; isfinite() adds infinity,
    // with which the fade would never end.
    if (!(duration >= 0) || !std::isfinite(duration)) {
        log::tagged(log::Level::Warn, "Transition", "fade: duration %g, 0 used", duration);
        duration = 0;
    }
    duration_ = duration;
    incoming_ = scene;
    cover_ = ColorLayer::create(Color4B(colour, 0));
    return cover_ != nullptr;
}

float Transition::coverage() const {
    // A zero duration would make the division by half below 0/0.
    if (duration_ <= 0) return 0;
    const double half = duration_ * 0.5;
    // With duration 2, half is 1: elapsed 0.5 gives 0.5, 1 gives 1 and 1.5 gives 0.5 again.
    double a = elapsed_ < half ? elapsed_ / half : (duration_ - elapsed_) / half;
    return static_cast<float>(std::min(1.0, std::max(0.0, a)));
}

void Transition::onEnter() {
    Scene::onEnter();
    // The running check avoids entering a scene twice.
    if (incoming_ && !incoming_->isRunning()) incoming_->onEnter();
    if (!Scheduler::instance().hasFrameUpdate(this)) addFrameUpdate();
}

void Transition::onEnterDone() {
    Scene::onEnterDone();
    if (incoming_) incoming_->onEnterDone();
}

void Transition::onExit() {
    Scene::onExit();
    if (outgoing_ && outgoing_->isRunning()) outgoing_->onExit();
    // Still held: the transition was cut short, so the incoming scene goes too.
    if (incoming_ && incoming_->isRunning()) incoming_->onExit();
}

void Transition::cleanup() {
    Scene::cleanup();
    // The locals keep their references until both cleanup calls have returned.
    Retained<Scene> out = std::move(outgoing_);
    Retained<Scene> in = std::move(incoming_);
    if (out) out->cleanup();
    if (in) in->cleanup();
}

void Transition::update(float dt) {
    if (finished_) return;
    elapsed_ += dt;
    if (elapsed_ >= duration_ - kTimeEpsilon) {
        elapsed_ = duration_;
        // Set before calling the director, so an update that arrives during or after the hand-over
        // returns at the top.
        finished_ = true;
        if (incoming_) Director::instance().finishTransition(incoming_.get());
    }
}

void Transition::visit(const Affine& parentTransform) {
    if (!visible_) return;
    // At exactly half time the incoming scene is chosen while coverage is 1, which hides the swap.
    // With duration 0 the test is false at once, so the incoming scene shows without a cover.
    const bool firstHalf = elapsed_ < duration_ * 0.5;
    Scene* shown = firstHalf ? outgoing_.get() : incoming_.get();
    if (shown) shown->visit(parentTransform);
    const float a = coverage();
    if (a <= 0 || !cover_) return;
    cover_->setOpacity(static_cast<uint8_t>(std::lround(a * 255.0f)));
    cover_->visit(parentTransform);
}

}  // namespace eng
