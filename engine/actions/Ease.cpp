/*
 * Drives an action along a bent time scale. Ease reports the inner action's duration and forwards
 * start, finish and stop unchanged; onSeek alone maps the time through the curve, so finishing
 * does not depend on the curve's rounding.
 */
#include "actions/Ease.h"

#include <cmath>

#include "core/Log.h"
#include "core/Retained.h"

namespace eng::act {
namespace {

class Ease : public Action {
public:
    using Curve = double (*)(double);
    Ease(Action* inner, Curve curve) : inner_(inner), curve_(curve) {}
    double duration() const override { return inner_->duration(); }

protected:
    void onStart() override { inner_->start(target_); }
    void onSeek(double t) override {
        double d = inner_->duration();
        // Endless or instant inner actions have no progress to ease.
        if (d > 0 && std::isfinite(d)) inner_->seek(curve_(t / d) * d);
        else inner_->seek(t);
    }
    void onFinish() override { inner_->finish(); }
    void onStop() override { inner_->stop(); }

private:
    Retained<Action> inner_;
    Curve curve_;
};

Action* eased(Action* a, Ease::Curve curve, const char* what) {
    if (!a) {
        log::tagged(log::Level::Error, "Action", "%s: null action", what);
        return nullptr;
    }
    if (std::isinf(a->duration()))
        log::tagged(log::Level::Warn, "Action", "%s: an endless action is not eased", what);
    auto* e = new Ease(a, curve);
    e->autorelease();
    return e;
}

}  // namespace

// Runs from 0 to 1 but dips below 0 on the way: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about
// -0.088.
double backInCurve(double t) { return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot); }

double backOutCurve(double t) {
    // This is backInCurve turned about its midpoint, so t = 0.5 gives about 1.088.
    double u = t - 1;
    return u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1;
}

Action* backIn(Action* a) { return eased(a, backInCurve, "backIn"); }
Action* backOut(Action* a) { return eased(a, backOutCurve, "backOut"); }

}  // namespace eng::act
