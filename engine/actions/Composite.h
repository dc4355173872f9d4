#pragma once
// Actions made of actions. A composite retains its children. When one frame
// passes over several children, each is completed in order (end state
// applied, callbacks run once) and time left over goes on to the next.
#include <initializer_list>
#include <vector>

#include "actions/Action.h"

namespace eng::act {

// In turn; each child captures its start state when it is reached.
Action* sequence(std::initializer_list<Action*> actions);
Action* sequence(const std::vector<Action*>& actions);
// Together; lasts as long as the longest child.
Action* spawn(std::initializer_list<Action*> actions);
Action* spawn(const std::vector<Action*>& actions);
// n runs of a, each restarted from the state the previous run left.
Action* repeat(Action* a, unsigned n);
// Endless runs of a; time left over at the end of a run goes into the next,
// so the cycle does not drift against the clock.
Action* forever(Action* a);

}  // namespace eng::act
