// The catalogue's formulas, as a table: each action is started in a touch
// handler at frame 0, so after frame k its elapsed time is k / 60 s.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ActionsFixture.h"

namespace eng::test {
namespace {

using namespace eng::act;

// Runs a table of formulas through one parameterised test: a node is prepared if the row asks for
// it, one action is started on it, and chosen properties are compared with worked-out values after
// chosen frames. A row names its property by an enumerator, and a single reader turns that into a
// double, so positions, colours and the visibility flag share one comparison. The tolerance comes
// from the property unless the checkpoint carries its own. Rows hold functions that build the
// action, not actions, so nothing is created in the engine until the test body runs.
enum class Probe { X, Y, Rotation, ScaleX, ScaleY, Opacity, Visible, Red, Green, Blue };

// Visibility becomes 1 or 0 so that it fits the same comparison as the numbers. Opacity is a whole
// number, so a row that expects 127.5 is met by 127 or 128 within the tolerance of 1.
double read(Node* n, Probe p) {
    switch (p) {
        case Probe::X: return n->x();
        case Probe::Y: return n->y();
        case Probe::Rotation: return n->rotation();
        case Probe::ScaleX: return n->scaleX();
        case Probe::ScaleY: return n->scaleY();
        case Probe::Opacity: return n->opacity();
        case Probe::Visible: return n->isVisible() ? 1 : 0;
        case Probe::Red: return n->color().r;
        case Probe::Green: return n->color().g;
        case Probe::Blue: return n->color().b;
    }
    // Reached only with a value outside the enum. NaN equals nothing and is near nothing, so such
    // a checkpoint fails instead of passing by chance.
    return NAN;
}

const char* probeName(Probe p) {
    // Indexed by the enumerator's number, so the order must match Probe: Opacity is 5 and picks
    // "opacity". A new enumerator needs its name at the same place, or the lookup reads a wrong
    // entry or past the end.
    static const char* names[] = {"x", "y", "rotation", "scaleX", "scaleY", "opacity", "visible", "r", "g", "b"};
    return names[static_cast<int>(p)];
}

// Used when a checkpoint leaves its tolerance negative. Geometry gets 0.001 for float rounding,
// while visibility gets 0, which the test takes as a request for exact equality.
double defaultTolerance(Probe p) {
    switch (p) {
        case Probe::Opacity:
        case Probe::Red:
        case Probe::Green:
        case Probe::Blue: return 1.0;  // colours +-1
        case Probe::Visible: return 0.0;
        default: return 1e-3;
    }
}

// One expected value after one frame, counted from the frame that starts the action. In
// RotateToDoesNotWrap, {15, Rotation, 180} allows 0.001 either way, while {30, Rotation, 10, 0}
// must land on 10 exactly.
struct Checkpoint {
    int frame;
    Probe probe;
    double value;
    double tolerance = -1;  // negative: the probe's default; 0: exact
};

// An empty init leaves the node as addNode made it. The checks may stand in any order, because the
// test scans the whole list after a frame. The name becomes part of the test's name, so it must be
// unique and made of letters, digits or underscores.
struct FormulaCase {
    const char* name;
    std::function<void(Node*)> init;
    std::function<Action*()> make;
    std::vector<Checkpoint> checks;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in messages instead
// of the raw bytes of the struct.
void PrintTo(const FormulaCase& c, std::ostream* os) { *os << c.name; }

// Back easing, s = 1.70158: backIn(0.25) = -0.0641366, backIn(0.5) = -0.0876975,
// backIn(0.75) = 0.182590, backOut(0.25) = 0.817410, backOut(0.5) = 1.0876975.
const std::vector<FormulaCase> kCases = {
    {"RotateToDoesNotWrap", [](Node* n) { n->setRotation(350); }, [] { return rotateTo(0.5, 10); },
     {{15, Probe::Rotation, 180}, {30, Probe::Rotation, 10, 0}}},
    {"RotateToThreeTurns", nullptr, [] { return rotateTo(0.5, 1080); },
     {{10, Probe::Rotation, 360}, {15, Probe::Rotation, 540}, {30, Probe::Rotation, 1080, 0}}},
    {"RotateByAdds", [](Node* n) { n->setRotation(30); }, [] { return rotateBy(0.5, 100); },
     {{15, Probe::Rotation, 80}, {30, Probe::Rotation, 130, 0}}},
    {"MoveByFromStart", [](Node* n) { n->setPosition(10, 10); }, [] { return moveBy(0.5, {30, -60}); },
     {{15, Probe::X, 25}, {15, Probe::Y, -20}, {30, Probe::X, 40, 0}, {30, Probe::Y, -50, 0}}},
    {"JumpByTwoHops",
     [](Node* n) { n->setPosition(10, 20); },
     [] { return jumpBy(1.0, {60, 0}, 40, 2); },
     {{6, Probe::X, 16},
      {6, Probe::Y, 45.6},
      {15, Probe::X, 25},
      {15, Probe::Y, 60},
      {30, Probe::Y, 20},
      {45, Probe::X, 55},
      {45, Probe::Y, 60},
      {60, Probe::X, 70, 0},
      {60, Probe::Y, 20, 0}}},
    {"BezierToAbsolutePointsFromStart",
     [](Node* n) { n->setPosition(20, 0); },
     [] { return bezierTo(1.0, {0, 100}, {100, 100}, {100, 0}); },
     {{15, Probe::X, 24.0625},
      {15, Probe::Y, 56.25},
      {30, Probe::X, 52.5},
      {30, Probe::Y, 75},
      {60, Probe::X, 100, 0},
      {60, Probe::Y, 0, 0}}},
    {"BackInPullsBackFirst", nullptr, [] { return backIn(moveTo(1.0, {100, 0})); },
     {{15, Probe::X, -6.41366}, {30, Probe::X, -8.76975}, {45, Probe::X, 18.2590}, {60, Probe::X, 100, 0}}},
    {"BackOutOvershoots", nullptr, [] { return backOut(moveTo(1.0, {100, 0})); },
     {{15, Probe::X, 81.7410}, {30, Probe::X, 108.76975}, {60, Probe::X, 100, 0}}},
    {"BackInOfASpawnEasesEveryChild", nullptr,
     [] { return backIn(spawn({moveTo(1.0, {100, 0}), scaleTo(1.0, 3)})); },
     {{30, Probe::X, -8.76975}, {30, Probe::ScaleX, 0.824605}, {60, Probe::X, 100, 0}, {60, Probe::ScaleX, 3, 0}}},
    {"BackOutOfASpawnOvershootsItsLongestChild", nullptr,
     [] { return backOut(spawn({moveTo(1.0, {100, 0}), rotateTo(0.5, 90)})); },
     {{15, Probe::X, 81.7410}, {15, Probe::Rotation, 90, 0}, {30, Probe::X, 108.76975}, {60, Probe::X, 100, 0}}},
    {"BlinkHiddenThenShownAndRestored", nullptr, [] { return blink(0.5, 3); },
     {{0, Probe::Visible, 0},
      {4, Probe::Visible, 0},
      {5, Probe::Visible, 1},
      {9, Probe::Visible, 1},
      {10, Probe::Visible, 0},
      {25, Probe::Visible, 1},
      {29, Probe::Visible, 1},
      {30, Probe::Visible, 1}}},
    {"BlinkRestoresHidden", [](Node* n) { n->setVisible(false); }, [] { return blink(0.5, 3); },
     {{0, Probe::Visible, 0}, {5, Probe::Visible, 1}, {20, Probe::Visible, 0}, {30, Probe::Visible, 0}}},
    {"FadeInStartsAtZeroWhateverTheOpacity", [](Node* n) { n->setOpacity(200); }, [] { return fadeIn(0.5); },
     {{0, Probe::Opacity, 0, 0}, {15, Probe::Opacity, 127.5}, {30, Probe::Opacity, 255, 0}}},
    {"FadeOutStartsAtOpaque", [](Node* n) { n->setOpacity(100); }, [] { return fadeOut(0.5); },
     {{0, Probe::Opacity, 255, 0}, {15, Probe::Opacity, 127.5}, {30, Probe::Opacity, 0, 0}}},
    {"FadeToFromCurrent", nullptr, [] { return fadeTo(0.5, 55); },
     {{0, Probe::Opacity, 255, 0}, {15, Probe::Opacity, 155}, {30, Probe::Opacity, 55, 0}}},
    {"TintToFromCurrent", nullptr, [] { return tintTo(0.5, 0, 100, 200); },
     {{15, Probe::Red, 127.5},
      {15, Probe::Green, 177.5},
      {15, Probe::Blue, 227.5},
      {30, Probe::Red, 0, 0},
      {30, Probe::Green, 100, 0},
      {30, Probe::Blue, 200, 0}}},
    {"ScaleToUniform", nullptr, [] { return scaleTo(0.5, 2); },
     {{15, Probe::ScaleX, 1.5}, {15, Probe::ScaleY, 1.5}, {30, Probe::ScaleX, 2, 0}}},
    {"ScaleToXYFlip", nullptr, [] { return scaleTo(0.5, -1, 0.5); },
     {{15, Probe::ScaleX, 0}, {15, Probe::ScaleY, 0.75}, {30, Probe::ScaleX, -1, 0}, {30, Probe::ScaleY, 0.5, 0}}},
    {"RepeatRestartsFromTheCurrentState", nullptr, [] { return repeat(moveBy(0.25, {10, 0}), 3); },
     {{15, Probe::X, 10}, {21, Probe::X, 14}, {30, Probe::X, 20}, {45, Probe::X, 30, 0}, {50, Probe::X, 30, 0}}},
    {"ForeverBobDoesNotDrift", nullptr,
     [] { return forever(sequence({moveBy(0.25, {10, 0}), moveBy(0.25, {-10, 0})})); },
     {{15, Probe::X, 10}, {30, Probe::X, 0}, {45, Probe::X, 10}, {600, Probe::X, 0}, {607, Probe::X, 70.0 / 15}}},
    {"SpawnRunsTogether", nullptr, [] { return spawn({moveTo(0.5, {100, 0}), rotateTo(0.25, 90)}); },
     {{10, Probe::Rotation, 60}, {15, Probe::X, 50}, {15, Probe::Rotation, 90, 0}, {30, Probe::X, 100, 0}}},
    {"DelayThenMove", nullptr, [] { return sequence({delay(0.25), moveTo(0.25, {60, 0})}); },
     {{15, Probe::X, 0, 0}, {20, Probe::X, 20}, {30, Probe::X, 60, 0}}},
    {"InstantsInASequence", nullptr, [] { return sequence({hide(), delay(0.1), show(), place({5, 5})}); },
     {{0, Probe::Visible, 0}, {5, Probe::Visible, 0}, {6, Probe::Visible, 1}, {6, Probe::X, 5, 0}, {6, Probe::Y, 5, 0}}},
    {"ZeroDurationTakesNoTime", nullptr, [] { return sequence({scaleTo(0, 3), moveTo(0.25, {60, 0})}); },
     {{0, Probe::ScaleX, 3, 0}, {0, Probe::X, 0, 0}, {15, Probe::X, 60, 0}}},
};

// ActionsFixture already brings the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring that base in a second time.
class ActionsCatalogue : public ActionsFixture, public ::testing::WithParamInterface<FormulaCase> {};

TEST_P(ActionsCatalogue, ValuesAtFrames) {
    const FormulaCase& c = GetParam();
    Node* n = addNode();
    // Must come before the action is run, since relative actions and those that go from the
    // current value depend on this state: MoveByFromStart reaches 10 + 30 * 0.5 = 25 at frame 15
    // only from x = 10.
    if (c.init) c.init(n);
    int last = 0;
    // The row's latest checkpoint sets the length of the run, which may go beyond the action: the
    // repeat of three moves ends at frame 45 but is checked again at 50, so a finished action must
    // leave the value alone.
    for (const Checkpoint& cp : c.checks) last = std::max(last, cp.frame);
    frame([&] { n->run(c.make()); });
    auto check = [&](int f) {
        for (const Checkpoint& cp : c.checks) {
            if (cp.frame != f) continue;
            // Negative and zero mean different things here: negative falls back to the property's
            // default, zero is kept and selects the exact comparison below.
            double tol = cp.tolerance < 0 ? defaultTolerance(cp.probe) : cp.tolerance;
            double v = read(n, cp.probe);
            // Exact rows prove that an action sets its end value outright instead of stopping a
            // rounding error short of it.
            if (tol == 0) EXPECT_EQ(v, cp.value) << probeName(cp.probe) << " after frame " << f;
            else EXPECT_NEAR(v, cp.value, tol) << probeName(cp.probe) << " after frame " << f;
        }
    };
    // The starting frame has already run, so it is checked by hand before the later ones. Blink,
    // for example, must be hidden already at this point.
    check(0);
    runUntil(last, check);
}

// The last argument names each test after its row instead of its index, so one formula can be
// picked with a filter.
INSTANTIATE_TEST_SUITE_P(Formulas, ActionsCatalogue, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FormulaCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace eng::test
