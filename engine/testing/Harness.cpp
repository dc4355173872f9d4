/*
 * Drives the engine's process-wide singletons through a repeatable session: construction resets
 * them, seeds the random generators, switches to the virtual clock and makes a temporary writable
 * folder; destruction puts the real clock back and removes the folder. launch() or showScene()
 * starts the content, step() moves the clock and runs the director's loop, and touches and keys
 * wait in the director's queue for the next step. frame_ counts completed frames and drawnFrame_
 * remembers which one was drawn, so pictures can be made on demand. Because the singletons are
 * shared, two harnesses alive at once would disturb each other.
 */
#include "testing/Harness.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "core/Clock.h"
#include "core/Director.h"
#include "core/Object.h"
#include "core/Random.h"
#include "core/Scheduler.h"
#include "audio/Audio.h"
#include "services/Files.h"
#include "services/Notifications.h"
#include "services/Prefs.h"
#include "input/Touch.h"
#include "platform/headless/HeadlessPlatform.h"
#include "render/Image.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

namespace eng {

Harness::Harness() : Harness(Options()) {}

Harness::Harness(const Options& options) : options_(options) {
    // Capture starts first so that messages from the resets below are recorded too.
    if (options_.captureLog) capture_ = std::make_unique<log::Capture>();
    Director::instance().reset();
    TouchDispatcher::instance().reset();
    KeyDispatcher::instance().reset();
    clock::useVirtual();
    rnd::seedStrongForTests(options_.strongSeed);
    rnd::seed48(options_.seed48);
    Application::setCurrentLanguage(options_.language);
    Device::setDpi(options_.dpi);
    // mkdtemp replaces the X characters in place, hence a writable array. If it fails, writable_
    // stays empty and resetServices() sets no writable folder.
    char tmpl[] = "/tmp/harness-XXXXXX";
    if (mkdtemp(tmpl)) writable_ = std::string(tmpl) + "/";
    resetServices();
    platform_ = HeadlessPlatform::create(options_.width, options_.height);
    if (!platform_) {
        log::tagged(log::Level::Error, "Harness", "no headless GL context; is EGL_PLATFORM=surfaceless set?");
        return;
    }
    attachDirector();
}

void Harness::attachDirector() {
    Director& d = Director::instance();
    d.setPlatform(platform_.get());
    d.setFrameInterval(options_.frameInterval);
    d.setDrawsEveryFrame(options_.drawEveryFrame);
}

void Harness::resetServices() {
    // Files is reset before it is given its roots, and the Prefs store is dropped as well, so its
    // next use takes its path from the folder set here.
    Files::reset();
    if (!options_.assetRoot.empty()) Files::setAssetRoot(options_.assetRoot);
    if (!writable_.empty()) Files::setWritableFolder(writable_);
    Prefs::resetShared();
    Notifications::instance().clear();
    Audio::reset();
    // The director's reset drops frame listeners: the audio clock joins again.
    Audio::attachToDirector();
}

void Harness::shutDown() {
    Director& d = Director::instance();
    d.teardown();
    // The application object goes after the loop and the teardown, as on a device.
    app_.reset();
    d.reset();
    // Both callers get here while the platform still exists, so objects the teardown left in the
    // pool are released before the platform goes.
    ReleasePool::current().drain();
}

void Harness::restart() {
    shutDown();
    TouchDispatcher::instance().reset();
    KeyDispatcher::instance().reset();
    resetServices();
    if (platform_) attachDirector();
    // Back to the values before a launch: the next step() runs its first frame without moving the
    // clock, and since the two numbers differ, drawFrame() does not mistake an old picture for the
    // current one.
    frame_ = -1;
    drawnFrame_ = -2;
}

Harness::~Harness() {
    shutDown();
    platform_.reset();
    Audio::reset();
    Prefs::resetShared();
    Files::reset();
    clock::useReal();
    rnd::useSystemStrong();
    if (!writable_.empty()) {
        // With the error code overload, a folder that cannot be removed does not throw out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(writable_, ec);
    }
}

bool Harness::launch(std::unique_ptr<Application> app) {
    if (!platform_ || !app) return false;
    app_ = std::move(app);
    if (!app_->onLaunch()) return false;
    frame_ = -1;
    step();
    return true;
}

Scene* Harness::showScene(Scene* scene) {
    if (!scene) scene = Scene::create();
    Director::instance().switchTo(scene);
    step();
    return Director::instance().currentScene();
}

Scene* Harness::scene() const { return Director::instance().currentScene(); }

void Harness::step(int frames) {
    Director& d = Director::instance();
    for (int i = 0; i < frames; ++i) {
        // The launch frame and the first frame after a restart of the loop come at
        // once (their dt is 0); every other frame comes one interval later.
        if (frame_ >= 0 && !d.isLooping()) clock::advanceWallTime(options_.frameInterval);
        else if (frame_ >= 0 && !d.firstFramePending()) clock::advanceFrame(options_.frameInterval);
        // When the loop reports false, the remaining frames are dropped and this one is not
        // counted.
        if (!d.mainLoopStep()) return;
        ++frame_;
        if (options_.drawEveryFrame) drawnFrame_ = frame_;
    }
}

void Harness::stepBy(double seconds) {
    double saved = options_.frameInterval;
    // step() reads the interval from options_, so it is swapped for a single frame; the director
    // keeps the interval given in attachDirector().
    options_.frameInterval = seconds;
    step();
    options_.frameInterval = saved;
}

void Harness::advanceSeconds(double seconds) {
    // Rounds up to whole frames. At 1/60 s, 0.51 s is 30.6 intervals and runs 31 frames. The small
    // tolerance absorbs floating-point error: half a second that divides to a hair over 30 still
    // runs 30 frames, not 31.
    int frames = int(std::ceil(seconds / options_.frameInterval - 1e-6));
    step(frames);
}

void Harness::advanceWallTime(double seconds) { clock::advanceWallTime(seconds); }

long Harness::frame() const { return frame_; }

void Harness::queuePixelEvent(int type, Vec2 p, int id) {
    Director& d = Director::instance();
    d.queueEvent(static_cast<Director::EventType>(type), id, d.view().designToPixel(p));
}

void Harness::touchDown(Vec2 p, int id) { queuePixelEvent(int(Director::EventType::TouchDown), p, id); }
void Harness::touchMove(Vec2 p, int id) { queuePixelEvent(int(Director::EventType::TouchMove), p, id); }
void Harness::touchUp(Vec2 p, int id) { queuePixelEvent(int(Director::EventType::TouchUp), p, id); }
void Harness::touchCancel(Vec2 p, int id) { queuePixelEvent(int(Director::EventType::TouchCancel), p, id); }

void Harness::tap(Vec2 p) {
    touchDown(p);
    step();
    touchUp(p);
    step();
}

void Harness::pressBack() { Director::instance().queueEvent(Director::EventType::Back); }
void Harness::pressMenu() { Director::instance().queueEvent(Director::EventType::Menu); }
void Harness::enterBackground() { Director::instance().enterBackground(); }
void Harness::enterForeground() { Director::instance().enterForeground(); }

namespace {
// Visits a parent before its children. With firstOnly, a non-empty out also stops the siblings
// still waiting in the callers' loops.
void walk(Node* n, const std::function<bool(Node*)>& pred, std::vector<Node*>& out, bool firstOnly) {
    if (!n || (firstOnly && !out.empty())) return;
    if (pred(n)) {
        out.push_back(n);
        if (firstOnly) return;
    }
    // Copy: a predicate must not be able to invalidate the walk.
    std::vector<Node*> kids = n->children();
    for (Node* c : kids) walk(c, pred, out, firstOnly);
}
}  // namespace

std::vector<Node*> Harness::findAll(const std::function<bool(Node*)>& pred, Node* root) const {
    std::vector<Node*> out;
    walk(root ? root : scene(), pred, out, false);
    return out;
}

Node* Harness::findFirst(const std::function<bool(Node*)>& pred, Node* root) const {
    std::vector<Node*> out;
    walk(root ? root : scene(), pred, out, true);
    return out.empty() ? nullptr : out.front();
}

Node* Harness::findByTag(int tag, Node* root) const {
    return findFirst([tag](Node* n) { return n->tag() == tag; }, root);
}

Node* Harness::findByName(const std::string& name, Node* root) const {
    return findFirst([&name](Node* n) { return n->name() == name; }, root);
}

Node* Harness::findByType(const std::string& typeName, Node* root) const {
    return findFirst([&typeName](Node* n) { return typeName == n->typeName(); }, root);
}

Sprite* Harness::findByTexture(const std::string& file, Node* root) const {
    auto matches = [&file](Node* n) {
        auto* s = dynamic_cast<Sprite*>(n);
        if (!s) return false;
        const std::string& key = s->textureFile();
        if (key.size() < file.size() || key.compare(key.size() - file.size(), file.size(), file) != 0) return false;
        // The match must start at a folder boundary. For "a.png", the key "img/a.png" passes
        // because the character before the match is a slash, while "img/ba.png" ends the same way
        // but has a "b" there and is refused.
        return key.size() == file.size() || key[key.size() - file.size() - 1] == '/';
    };
    return static_cast<Sprite*>(findFirst(matches, root));
}

void Harness::drawFrame() {
    Director& d = Director::instance();
    // One picture per frame: nodes changed after the frame was drawn show up in a screenshot only
    // after another step().
    if (!platform_ || drawnFrame_ == frame_ || d.hasEnded()) return;
    d.drawScene();
    drawnFrame_ = frame_;
}

Retained<Image> Harness::screenshot() {
    if (!platform_) return {};
    drawFrame();
    return platform_->readScreen();
}

bool Harness::saveScreenshot(const std::string& path) {
    Retained<Image> img = screenshot();
    return img && img->save(path, false);
}

}  // namespace eng
