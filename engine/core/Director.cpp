/*
 * Drives the frame loop and the hand-over between scenes. Scene requests and platform events are
 * only recorded when made. mainLoopStep then delivers the events, runs the listeners and
 * scheduler, and lets applyPendingScene exchange scenes before drawing. There is one pending slot,
 * so the last request before that point wins, and the flags beside it say whether the scene was
 * pushed, popped or has already entered. Quitting runs the current frame to its end before
 * teardown, after which each step returns false until reset.
 */
#include "core/Director.h"

#include <cmath>

#include "actions/ActionManager.h"

#include "core/Application.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "core/Object.h"
#include "core/Scheduler.h"
#include "input/Touch.h"
#include "platform/Platform.h"
#include "render/GL.h"
#include "render/ProgramCache.h"
#include "render/TextureCache.h"
#include "scene/FrameCache.h"
#include "scene/Scene.h"
#include "scene/Transition.h"

namespace eng {

Director& Director::instance() {
    static Director d;
    return d;
}

Director::Director() { view_.setDesignResolution(768, 1152, View::Policy::NoBorder); }

// A null platform leaves the view's last frame size in place.
void Director::setPlatform(Platform* p) {
    platform_ = p;
    if (p) view_.setFrameSize(p->frameSize());
}

void Director::startWith(Scene* s) { switchTo(s); }

void Director::switchTo(Scene* s) {
    if (!s) {
        log::tagged(log::Level::Warn, "Director", "switchTo: null scene ignored");
        return;
    }
    next_ = s;
    hasNext_ = true;
    nextEntered_ = false;
    pushNext_ = false;
    popNext_ = false;
}

// nextEntered_ is what makes applyPendingScene skip onEnter and onEnterDone for this scene.
void Director::finishTransition(Scene* incoming) {
    if (!incoming) return;
    next_ = incoming;
    hasNext_ = true;
    nextEntered_ = true;
    pushNext_ = false;
    popNext_ = false;
}

void Director::push(Scene* s) {
    if (!s) return;
    next_ = s;
    hasNext_ = true;
    nextEntered_ = false;
    pushNext_ = true;
    popNext_ = false;
}

// The entry leaves the stack at once, though the scene runs only from the scene-change step.
// popNext_ keeps a popped Transition from being started afresh with the running scene as its
// outgoing one.
void Director::pop() {
    if (stack_.empty()) {
        log::tagged(log::Level::Warn, "Director", "pop: no pushed scene");
        return;
    }
    next_ = stack_.back();
    stack_.pop_back();
    hasNext_ = true;
    nextEntered_ = false;
    pushNext_ = false;
    popNext_ = true;
}

// The guard pairs each pauseGame with one resumeGame. Events, the pool drain and quitting still
// work while stopped, because mainLoopStep skips only the update, scene change and drawing.
void Director::stopLoop() {
    if (!looping_) return;
    looping_ = false;
    clock::pauseGame();
}

void Director::startLoop() {
    if (looping_) return;
    looping_ = true;
    clock::resumeGame();
    // The game clock excluded the stopped time; the first frame has dt 0.
    firstFrame_ = true;
}

// Unlike stopLoop, a pause leaves the game clock running, so only the dt is reset here.
void Director::resume() {
    if (!paused_) return;
    paused_ = false;
    firstFrame_ = true;
}

void Director::queueEvent(EventType type, int id, Vec2 pixel) { events_.push_back({type, id, pixel}); }

void Director::enterBackground() {
    // Touches in progress end as cancelled before the application hears of it.
    TouchDispatcher::instance().cancelAll();
    if (Application* app = Application::instance()) app->onEnterBackground();
}

void Director::enterForeground() {
    if (Application* app = Application::instance()) app->onEnterForeground();
}

void Director::deliverEvents() {
    // Events queued by handlers of these events wait for the next frame.
    std::vector<Event> events;
    events.swap(events_);
    for (const Event& e : events) {
        // Converted at delivery, so the view's settings of this moment apply, not those at
        // queueing time.
        Vec2 p = view_.pixelToDesign(e.pixel);
        // Touches and keys are ignored while a transition runs.
        const bool input = e.type != EventType::Background && e.type != EventType::Foreground;
        if (input && dynamic_cast<Transition*>(running_.get())) continue;
        switch (e.type) {
        case EventType::TouchDown: TouchDispatcher::instance().touchDown(e.id, p); break;
        case EventType::TouchMove: TouchDispatcher::instance().touchMove(e.id, p); break;
        case EventType::TouchUp: TouchDispatcher::instance().touchUp(e.id, p); break;
        case EventType::TouchCancel: TouchDispatcher::instance().touchCancel(e.id, p); break;
        case EventType::Back: KeyDispatcher::instance().back(); break;
        case EventType::Menu: KeyDispatcher::instance().menu(); break;
        case EventType::Background: enterBackground(); break;
        case EventType::Foreground: enterForeground(); break;
        }
        // Events after the one that asked to quit are dropped with the local list.
        if (quitRequested_) break;
    }
}

void Director::applyPendingScene() {
    if (!hasNext_) return;
    // The slot is emptied before onEnter runs, so a scene that asks for another one while entering
    // fills it again for the next frame.
    hasNext_ = false;
    Retained<Scene> next = next_;
    next_.reset();
    const bool entered = nextEntered_;
    nextEntered_ = false;
    auto* transition = dynamic_cast<Transition*>(next.get());
    // A pushed or popped transition, or one that is already running, takes the plain path below.
    if (transition && !pushNext_ && !popNext_ && next.get() != running_.get()) {
        // The outgoing scene keeps running under the transition and exits when it ends.
        TouchDispatcher::instance().cancelAll();
        // This reference keeps the scene alive while running_ is overwritten.
        Retained<Scene> outgoing = running_;
        if (auto* previous = dynamic_cast<Transition*>(running_.get())) {
            // A transition cut short by another: its incoming scene is the one replaced.
            outgoing = previous->incoming();
            // The incoming scene lives on as the new outgoing one, so the old transition gives it
            // up before its own exit and cleanup.
            previous->releaseIncoming();
            previous->onExit();
            previous->cleanup();
        }
        transition->takeOutgoing(outgoing.get());
        running_ = next;
        running_->onEnter();
        running_->onEnterDone();
        return;
    }
    if (running_) {
        // A transition that ended normally gives up its incoming scene before it exits, since that
        // scene is about to run on its own.
        if (auto* finished = dynamic_cast<Transition*>(running_.get()); finished && entered &&
                                                                           finished->incoming() == next.get())
            finished->releaseIncoming();
        running_->onExit();
        if (pushNext_) {
            // No cleanup here: the stack's reference keeps the scene for a later pop, or for
            // teardown to clean up.
            stack_.push_back(running_);
        } else {
            running_->cleanup();
        }
    }
    // Cleared before onEnter, so a push requested there keeps its flag.
    pushNext_ = popNext_ = false;
    running_ = next;
    if (running_ && !entered) {
        running_->onEnter();
        running_->onEnterDone();
    }
}

bool Director::mainLoopStep() {
    if (ended_) return false;
    // 1. Work handed over by other threads.
    Scheduler::instance().runPosted();
    // 2. Platform events, in arrival order.
    if (platform_) platform_->pollEvents();
    deliverEvents();
    // A quit raised during event delivery skips update and drawing, but the pool is still drained
    // before teardown.
    if (!quitRequested_ && looping_) {
        // 3. One game-clock reading per frame.
        double t = clock::game();
        double dt = firstFrame_ ? 0.0 : t - lastFrameTime_;
        // The reading can fall when the clock is swapped: going from 500 s on the real clock to a
        // new virtual one at 0 would give -500.
        if (dt < 0) dt = 0;
        // Stored while paused too, so paused frames do not add up to one large dt.
        lastFrameTime_ = t;
        firstFrame_ = false;
        lastDt_ = float(dt);
        if (!paused_) {
            for (auto& fn : frameListeners_) fn(float(dt));
            Scheduler::instance().step(t, float(dt));
        }
        // 4. Scene change.
        applyPendingScene();
        // 5. Draw.
        if (drawsEveryFrame_) drawScene();
    }
    // 6. Release pool, then anything waiting for it.
    ReleasePool::current().drain();
    TextureCache::instance().runDeferredDrops();
    for (auto& fn : drainListeners_) fn();
    ++frames_;
    // 7. Quit.
    if (quitRequested_) {
        teardown();
        return false;
    }
    return true;
}

void Director::drawScene() {
    if (!platform_ || !platform_->hasContext()) return;
    Rect vp = view_.viewport();
    Size design = view_.designSize();
    // Rounding keeps float error from costing a pixel: 1279.9999 becomes 1280, where a plain cast
    // gives 1279.
    gl::pushTarget(platform_->screenFramebuffer(), int(std::lround(vp.origin.x)), int(std::lround(vp.origin.y)),
                   int(std::lround(vp.size.width)), int(std::lround(vp.size.height)),
                   Mat4::ortho(0, design.width, 0, design.height));
    gl::clear(0, 0, 0, 1);
    if (running_) running_->visit(Affine());
    gl::popTarget();
    platform_->present();
}

void Director::teardown() {
    if (ended_) return;
    // Scenes go while the context is alive: destructors may still save canvases.
    next_.reset();
    hasNext_ = false;
    if (running_) {
        running_->onExit();
        running_->cleanup();
        running_.reset();
    }
    // Stacked scenes had their onExit when they were pushed, so only cleanup is due.
    for (auto& s : stack_) s->cleanup();
    stack_.clear();
    // Pooled objects go before the caches are cleared; the second drain below takes whatever the
    // steps between added to the pool.
    ReleasePool::current().drain();
    TouchDispatcher::instance().reset();
    KeyDispatcher::instance().reset();
    Scheduler::instance().close();
    // Nodes kept outside the scene may still hold actions; no step runs after this.
    ActionManager::instance().removeAll();
    FrameCache::instance().clear();
    TextureCache::instance().clear();
    ProgramCache::instance().clear();
    ReleasePool::current().drain();
    ended_ = true;
}

void Director::reset() {
    // Does nothing when a quit has already torn the director down; the state below is restored
    // either way.
    teardown();
    Scheduler::instance().reopen();
    platform_ = nullptr;
    view_ = View();
    view_.setDesignResolution(768, 1152, View::Policy::NoBorder);
    frameInterval_ = 1.0 / 60;
    showStats_ = false;
    drawsEveryFrame_ = true;
    looping_ = true;
    paused_ = false;
    firstFrame_ = true;
    lastFrameTime_ = 0;
    lastDt_ = 0;
    quitRequested_ = false;
    ended_ = false;
    frames_ = 0;
    events_.clear();
    // Listeners do not survive a reset, so their owners must register again.
    drainListeners_.clear();
    frameListeners_.clear();
}

}  // namespace eng
