#pragma once
// Actions that take no time: they act once, at their moment in a sequence
// (or at the first step when run alone).
#include <functional>

#include "actions/Action.h"
#include "core/Types.h"

namespace eng {
class Node;
}

namespace eng::act {

Action* show();
Action* hide();
Action* place(Vec2 p);
// Removes the node from its parent with cleanup (which stops its actions,
// so nothing after it in a sequence runs).
Action* removeSelf();

// Runs fn at its moment. An empty function logs a line and does nothing.
Action* call(std::function<void()> fn);
// The same, keeping `keep` retained for as long as the action exists.
Action* call(Object* keep, std::function<void()> fn);
// Calls obj->fn(), holding a retained reference to obj.
template <class T, class U>
Action* call(T* obj, void (U::*fn)()) {
    if (!obj || !fn) return call(static_cast<Object*>(obj), std::function<void()>());
    return call(static_cast<Object*>(obj), [obj, fn] { (obj->*fn)(); });
}

// Runs fn with the action's node.
Action* callN(std::function<void(Node*)> fn);
Action* callN(Object* keep, std::function<void(Node*)> fn);
template <class T, class U>
Action* callN(T* obj, void (U::*fn)(Node*)) {
    if (!obj || !fn) return callN(static_cast<Object*>(obj), std::function<void(Node*)>());
    return callN(static_cast<Object*>(obj), [obj, fn](Node* n) { (obj->*fn)(n); });
}

}  // namespace eng::act
