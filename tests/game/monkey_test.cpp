// The monkey: seeded random play of the whole game from launch, as a careless
// player and a flaky device would play it. Taps go mostly to the buttons,
// tools and entries found in the node tree of whatever screen is showing, so
// new screens are reached by playing, not from a list; there are drags, Back
// presses, trips to the background and restarts of the app, and the host
// answers what the game asks of it (exit, yes/no, camera) at random.
//
// It fails on a crash or a sanitizer report (the seed and the event are
// printed first), on a log line at error level, and on a frame whose work
// takes longer than a generous bound, and it names the seed and the event to
// replay with MONKEY_SEED and MONKEY_EVENTS (scripts/monkey.sh runs it as long
// as asked).
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app_support.h"
#include "core/Director.h"
#include "panels/ToolSprite.h"
#include "scene/Armature.h"
#include "scene/Layer.h"
#include "scene/MenuItem.h"
#include "scene/Scene.h"

#if defined(__SANITIZE_ADDRESS__)
#define MONKEY_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MONKEY_SANITIZED 1
#endif
#endif
#ifdef MONKEY_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

using namespace eng;

namespace {

// Where the monkey is, for the last words of a crash.
volatile unsigned g_seed = 0;
volatile long g_event = -1;

void sayWhere() {
    char buf[160];
    int n = std::snprintf(buf, sizeof buf, "\nmonkey: died at seed %u, event %ld (replay: MONKEY_SEED=%u MONKEY_EVENTS=%ld)\n",
                          g_seed, g_event, g_seed, g_event + 1);
    if (n > 0) (void)!::write(2, buf, size_t(n));
}

#ifndef MONKEY_SANITIZED
void onFatalSignal(int sig) {
    sayWhere();
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}
#endif

void installLastWords() {
#ifdef MONKEY_SANITIZED
    __sanitizer_set_death_callback(sayWhere);
#else
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) ::signal(sig, onFatalSignal);
#endif
}

long envLong(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

bool shownOnScreen(Node* n) {
    for (Node* p = n; p; p = p->parent())
        if (!p->isVisible()) return false;
    return true;
}

// The world rectangle a node covers.
Rect worldBox(Node* n) {
    const Vec2 a = n->toWorld(Vec2(0, 0));
    const Vec2 b = n->toWorld(Vec2(n->contentSize().width, n->contentSize().height));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

class MonkeyTest : public app_test::AppTest {
protected:
    struct Result {
        std::vector<std::string> failures;
        std::set<std::string> screens;
        std::map<std::string, long> kinds;
        double slowestFrame = 0;
    };

    Result play(unsigned seed, long events) {
        Result r;
        g_seed = seed;
        std::mt19937 rng(seed);
        auto chance = [&rng](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
        auto pick = [&rng](size_t n) { return size_t(rng() % n); };
        const double frameLimit = double(envLong("MONKEY_FRAME_LIMIT_MS", 10000)) / 1000;

        // Odd seeds start from the save of a player who has filled every
        // princess's heart meter, so the invitation and the prom are a tap
        // away; even seeds start from a fresh install.
        if (seed % 2 == 1) {
            for (int i = 0; i < DataCenterHander::kPrincessCount; ++i) {
                harness();
                Prefs::shared().setInt("heart_nums_byRvt_model" + std::to_string(i), 1);
                Prefs::shared().setInt("needHearts_byRvt_model" + std::to_string(i), 1);
            }
            Prefs::shared().flush();
        }
        launchGame();
        Harness& h = harness();
        host_->setShotTempPath(h.writableFolder() + "shot.png");
        auto fail = [&](long event, const std::string& what) {
            r.failures.push_back("seed " + std::to_string(seed) + ", event " + std::to_string(event) + ": " + what +
                                 " (replay: MONKEY_SEED=" + std::to_string(seed) +
                                 " MONKEY_EVENTS=" + std::to_string(event + 1) + ")");
        };
        auto frames = [&](int n, long event) {
            for (int i = 0; i < n; ++i) {
                const auto t0 = std::chrono::steady_clock::now();
                h.step();
                const double dt = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                r.slowestFrame = std::max(r.slowestFrame, dt);
                if (dt > frameLimit) fail(event, "a frame took " + std::to_string(dt) + " s");
            }
        };
        auto relaunch = [&]() {
            h.restart();
            gt::resetGameProcess();
            EffectMenuItemSprite::resetLastActivationTime();
            ZKUtils::installHostReceiver();
            host_->clearRecords();
            if (!h.launch(std::make_unique<GameApplication>())) r.failures.push_back("the game did not launch again");
        };

        for (long event = 0; event < events && r.failures.size() < 5; ++event) {
            g_event = event;
            // Every layer on show counts as a screen reached (dialogs and panels too).
            h.findAll([&](Node* n) {
                if (dynamic_cast<Layer*>(n) && shownOnScreen(n)) r.screens.insert(n->typeName());
                return false;
            });

            // What there is to touch on the screen now.
            std::vector<Node*> buttons, tools, others;
            const Rect screen(Director::instance().visibleOrigin(), Director::instance().visibleSize());
            h.findAll([&](Node* n) {
                if (!shownOnScreen(n) || n->contentSize().width < 2 || n->contentSize().height < 2) return false;
                const Rect box = worldBox(n);
                if (!screen.contains(Vec2(box.midX(), box.midY()))) return false;
                if (auto* item = dynamic_cast<MenuItem*>(n)) {
                    if (item->isEnabled()) buttons.push_back(n);
                } else if (dynamic_cast<ToolSprite*>(n) || dynamic_cast<Armature*>(n)) {
                    tools.push_back(n);
                } else if (dynamic_cast<Sprite*>(n)) {
                    others.push_back(n);
                }
                return false;
            });
            auto pointIn = [&](Node* n) {
                const Rect box = worldBox(n);
                std::uniform_real_distribution<float> u(0.2f, 0.8f);
                return Vec2(box.origin.x + box.size.width * u(rng), box.origin.y + box.size.height * u(rng));
            };
            auto anywhere = [&]() {
                std::uniform_real_distribution<float> u(0, 1);
                return Vec2(screen.origin.x + screen.size.width * u(rng), screen.origin.y + screen.size.height * u(rng));
            };
            auto target = [&]() -> Vec2 {
                const double roll = std::uniform_real_distribution<double>(0, 1)(rng);
                if (roll < 0.5 && !buttons.empty()) return pointIn(buttons[pick(buttons.size())]);
                if (roll < 0.8 && !tools.empty()) return pointIn(tools[pick(tools.size())]);
                if (roll < 0.9 && !others.empty()) return pointIn(others[pick(others.size())]);
                return anywhere();
            };

            const double roll = std::uniform_real_distribution<double>(0, 1)(rng);
            const char* kind;
            if (roll < 0.55) {
                kind = "tap";
                h.tap(target());
                frames(1, event);
            } else if (roll < 0.72) {
                kind = "drag";
                Vec2 p = !tools.empty() && chance(0.7) ? pointIn(tools[pick(tools.size())]) : target();
                const Vec2 to = anywhere();
                const int moves = 2 + int(pick(14));
                h.touchDown(p);
                frames(1, event);
                for (int i = 1; i <= moves; ++i) {
                    h.touchMove(p + (to - p) * (float(i) / float(moves)));
                    frames(1, event);
                }
                if (chance(0.05)) h.touchCancel(to);
                else h.touchUp(to);
                frames(1, event);
            } else if (roll < 0.77) {
                kind = "back";
                h.pressBack();
                frames(1, event);
            } else if (roll < 0.80) {
                kind = "background";
                h.enterBackground();
                h.advanceWallTime(chance(0.3) ? 120 : 2);
                h.enterForeground();
                frames(1, event);
            } else if (roll < 0.81) {
                kind = "restart";
                relaunch();
            } else {
                kind = "wait";
                frames(chance(0.3) ? 120 + int(pick(120)) : 5 + int(pick(40)), event);
            }
            ++r.kinds[kind];

            // The host answers what the game asked of it.
            const std::vector<host::RecordingHost::Record> records = host_->records();
            host_->clearRecords();  // answered once, and a long run keeps no history
            for (const auto& rec : records) {
                if (rec.action == 16 && chance(0.3)) host::RecordingHost::callBack(0, "", 16);
                else if (rec.action == 3) host::RecordingHost::callBack(rec.tag, chance(0.5) ? "1" : "0", 3);
                else if (rec.action == 30 && chance(0.5)) host::RecordingHost::callBack(rec.tag, h.writableFolder() + "shot.png", 30);
            }
            if (Director::instance().quitRequested()) {
                ++r.kinds["exit confirmed"];
                relaunch();
            }

            for (const std::string& e : h.log()->linesAt(log::Level::Error))
                fail(event, "error logged after a " + std::string(kind) + ": " + e);
            // Long runs keep no history of the lines already looked at.
            h.log()->clear();
        }
        g_event = -1;
        return r;
    }

    static void report(unsigned seed, long events, const Result& r) {
        std::string screens, kinds;
        for (const auto& s : r.screens) screens += " " + s;
        for (const auto& k : r.kinds) kinds += " " + k.first + "=" + std::to_string(k.second);
        std::printf("monkey: seed %u, %ld events,%s; slowest frame %.3f s; screens:%s\n", seed, events, kinds.c_str(),
                    r.slowestFrame, screens.c_str());
    }
};

TEST_F(MonkeyTest, SeededRandomPlayFromLaunchCrashesNothingAndLogsNoError) {
    installLastWords();
    // The suite plays a few seeds briefly; MONKEY_SEED / MONKEY_EVENTS replay
    // one seed or play it for as long as asked.
    const long events = envLong("MONKEY_EVENTS", 500);
    std::vector<unsigned> seeds = {11, 24, 37};
    if (std::getenv("MONKEY_SEED")) seeds = {unsigned(envLong("MONKEY_SEED", 0))};
    for (unsigned seed : seeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        harness_.reset();
        gt::resetGameProcess();
        const Result r = play(seed, events);
        report(seed, events, r);
        for (const std::string& f : r.failures) ADD_FAILURE() << f;
        EXPECT_GE(r.screens.size(), 3u) << "the monkey never got past the first screens";
    }
}

}  // namespace
