#pragma once
// Runs every node's actions, once per frame, before the per-frame updates.
//
// Time rule: an action's clock starts at Scheduler::now() when it is added (or
// its target resumes). Each step advances it by frameTime - lastTime, where
// lastTime is recorded at add / resume and set to the frame time at each step.
// So an action added in a frame before the action step (a touch handler) is
// stepped in that frame with elapsed 0 (its start state), and one added later
// in the frame (a timer, a per-frame update, an action callback) is first
// stepped in the next frame. Actions run in the order they were added.
//
// The manager retains each action while it is registered; it retains the
// target only while stepping it (a node's destructor removes its actions).
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace eng {

class Action;
class Node;

class ActionManager {
public:
    // Created on first use; installs its step into the scheduler.
    static ActionManager& instance();

    // Hooks the action step into Scheduler::step (before the per-frame
    // updates). Called by instance(); call again if the hook was replaced.
    void install();

    // Starts action on target at once (start values captured now). A paused
    // action (target not running) starts counting when its target resumes.
    void add(Action* action, Node* target, bool paused);
    // Stops and unregisters; the action freezes where it is.
    void remove(Action* action);
    void removeAllFrom(Node* target);
    // Stops every action of target carrying tag.
    void removeByTag(int tag, Node* target);
    // The oldest running action of target with tag, or null.
    Action* byTag(int tag, const Node* target) const;
    size_t countFor(const Node* target) const;
    size_t count() const;

    // Exit / enter: a paused action's clock stands still, its elapsed time kept.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    // One action step at the frame's time.
    void step(double frameTime);

    // Stops everything (teardown, tests).
    void removeAll();

private:
    ActionManager();
    ~ActionManager() = default;  // never called: node destructors may run during process exit

    struct Entry {
        Action* action = nullptr;
        Node* target = nullptr;
        double elapsed = 0;   // action time applied so far
        double lastTime = 0;  // game-clock moment up to which time was counted
        double pending = 0;   // time counted at a pause, applied at the next step
        bool paused = false;
        bool dead = false;
    };

    void kill(Entry* e);
    void sweep();
    void sweepIfIdle() {
        if (!inStep_) sweep();
    }

    std::vector<Entry*> entries_;
    std::unordered_map<const Node*, size_t> live_;  // running actions per target
    bool inStep_ = false;
};

}  // namespace eng
