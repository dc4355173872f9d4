#pragma once
// The director runs the frame:
//   1 posted functions, 2 platform events, 3 scheduler step (actions first),
//   4 pending scene change, 5 draw and present, 6 release-pool drain, 7 quit.
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/Retained.h"
#include "core/Types.h"
#include "core/View.h"

namespace eng {

class Node;
class Scene;
class Platform;

class Director {
public:
    static Director& instance();

    void setPlatform(Platform* p);
    Platform* platform() const { return platform_; }
    View& view() { return view_; }
    const View& view() const { return view_; }

    void setFrameInterval(double seconds) { frameInterval_ = seconds; }
    double frameInterval() const { return frameInterval_; }
    void setShowStats(bool b) { showStats_ = b; }
    bool showsStats() const { return showStats_; }

    // The first scene enters at step 4 of the first frame; later ones replace it.
    void startWith(Scene* s);
    void switchTo(Scene* s);
    // Called by a transition when it ends: at step 4 the transition exits and
    // `incoming`, which entered when the transition began, becomes the running
    // scene without entering again.
    void finishTransition(Scene* incoming);
    // Push keeps the old scene (exited, not cleaned up); pop re-enters it.
    void push(Scene* s);
    void pop();
    Scene* currentScene() const { return running_.get(); }
    Scene* pendingScene() const { return next_.get(); }

    // While stopped: no updates, no drawing; the game clock stands still and
    // the first frame after startLoop has dt 0.
    void stopLoop();
    void startLoop();
    bool isLooping() const { return looping_; }
    // True until the first frame after a start or restart has run (its dt is 0).
    bool firstFramePending() const { return firstFrame_; }

    // Scheduler pause: stops updates but keeps drawing.
    void pause() { paused_ = true; }
    void resume();
    bool isPaused() const { return paused_; }

    // Any thread: ends the loop at step 7 of the current or next frame.
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    bool hasEnded() const { return ended_; }

    Size designSize() const { return view_.designSize(); }
    Size visibleSize() const { return view_.visibleSize(); }
    Vec2 visibleOrigin() const { return view_.visibleOrigin(); }

    // Events, in pixel coordinates (y down); delivered at step 2.
    enum class EventType { TouchDown, TouchMove, TouchUp, TouchCancel, Back, Menu, Background, Foreground };
    void queueEvent(EventType type, int id = 0, Vec2 pixel = {});

    // Lifecycle, delivered at once (between frames): in-progress touches are
    // cancelled before the application hears of the background.
    void enterBackground();
    void enterForeground();

    // One frame. Returns false once the director has ended.
    bool mainLoopStep();
    uint64_t frameCount() const { return frames_; }
    float lastDt() const { return lastDt_; }

    // Draws the running scene into the screen target (step 5).
    void drawScene();
    // Whether step 5 draws every frame (hosts) or is left to whoever reads the
    // screen (the test harness draws on demand, since drawing on the software
    // rasteriser is most of a test's cost and nothing the game does reads it).
    void setDrawsEveryFrame(bool b) { drawsEveryFrame_ = b; }
    bool drawsEveryFrame() const { return drawsEveryFrame_; }

    // Ends at once: scene exit, cleanup and release while the context is alive,
    // scheduler closed, caches purged.
    void teardown();
    // Restores a fresh director (tests run several applications in a row).
    void reset();

    // Called after every pool drain (deferred texture purges).
    void addDrainListener(std::function<void()> fn) { drainListeners_.push_back(std::move(fn)); }
    // Called at step 3 with the frame's dt, before the scheduler (the audio
    // mixer advances its play positions here).
    void addFrameListener(std::function<void(float)> fn) { frameListeners_.push_back(std::move(fn)); }

private:
    Director();
    void applyPendingScene();
    void deliverEvents();

    Platform* platform_ = nullptr;
    View view_;
    double frameInterval_ = 1.0 / 60;
    bool showStats_ = false;
    bool drawsEveryFrame_ = true;
    Retained<Scene> running_;
    Retained<Scene> next_;
    std::vector<Retained<Scene>> stack_;
    bool hasNext_ = false;
    bool nextEntered_ = false;  // the pending scene is a finished transition's incoming one
    bool pushNext_ = false;
    bool popNext_ = false;
    bool looping_ = true;
    bool paused_ = false;
    bool firstFrame_ = true;
    double lastFrameTime_ = 0;
    float lastDt_ = 0;
    std::atomic<bool> quitRequested_{false};
    bool ended_ = false;
    uint64_t frames_ = 0;
    struct Event {
        EventType type;
        int id;
        Vec2 pixel;
    };
    std::vector<Event> events_;
    std::vector<std::function<void()>> drainListeners_;
    std::vector<std::function<void(float)>> frameListeners_;
};

}  // namespace eng
