#pragma once
// The headless driver every behaviour test uses: it boots an application the
// way a host does, on the headless platform and a virtual clock, steps frames,
// injects touches (at design coordinates, converted through the view) and keys,
// and reads the frame back.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Application.h"
#include "core/Log.h"
#include "core/Retained.h"
#include "core/Types.h"

namespace eng {

class HeadlessPlatform;
class Image;
class Node;
class Scene;
class Sprite;

class Harness {
public:
    struct Options {
        int width = 768;
        int height = 1152;
        float dpi = 160;
        Language language = Language::English;
        uint64_t strongSeed = 12345;
        long seed48 = 0;
        double frameInterval = 1.0 / 60;
        bool captureLog = true;
        // Draw every frame as a host does, instead of only when the screen is
        // read (screenshot, drawFrame). Behaviour is the same either way; the
        // on-demand default saves the software rasteriser's time.
        bool drawEveryFrame = false;
        // The asset root the game's files are searched under ("" = none).
        std::string assetRoot;
    };

    Harness();
    explicit Harness(const Options& options);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // False when no GL context could be made (tests then fail with a message).
    bool ok() const { return platform_ != nullptr; }

    // Boots the application as a host does (platform, onLaunch) and runs the first frame.
    bool launch(std::unique_ptr<Application> app);
    // Without an application: makes `scene` (or a new empty one) the running scene
    // and runs the frame in which it enters.
    Scene* showScene(Scene* scene = nullptr);
    Scene* scene() const;

    // Frames: each moves the virtual clock by exactly the frame interval.
    void step(int frames = 1);
    // One frame of a chosen length (a slow frame spanning several timer periods).
    void stepBy(double seconds);
    // Whole frames covering `seconds`.
    void advanceSeconds(double seconds);
    // Moves wall and steady time only, as while the app is in the background.
    void advanceWallTime(double seconds);
    // Frames run since launch (the launch frame is frame 0).
    long frame() const;

    // Input, queued for the next frame (step 2 of the frame).
    void touchDown(Vec2 p, int id = 0);
    void touchMove(Vec2 p, int id = 0);
    void touchUp(Vec2 p, int id = 0);
    void touchCancel(Vec2 p, int id = 0);
    // Down in one frame, up in the next.
    void tap(Vec2 p);
    void pressBack();
    void pressMenu();
    // Lifecycle, delivered at once between frames as hosts do.
    void enterBackground();
    void enterForeground();

    // Node lookups in draw order (depth first), from the running scene or `root`.
    std::vector<Node*> findAll(const std::function<bool(Node*)>& pred, Node* root = nullptr) const;
    Node* findFirst(const std::function<bool(Node*)>& pred, Node* root = nullptr) const;
    Node* findByTag(int tag, Node* root = nullptr) const;
    Node* findByName(const std::string& name, Node* root = nullptr) const;
    Node* findByType(const std::string& typeName, Node* root = nullptr) const;
    // A sprite whose texture file ends with `file` (a bare name matches any folder).
    Sprite* findByTexture(const std::string& file, Node* root = nullptr) const;
    template <class T>
    T* find(Node* root = nullptr) const {
        return dynamic_cast<T*>(findFirst([](Node* n) { return dynamic_cast<T*>(n) != nullptr; }, root));
    }

    // Draws the current state of the running scene into the screen, unless the
    // frame since the last step is drawn already. Stepping does not draw (unless
    // Options::drawEveryFrame); anything that reads the screen calls this first.
    void drawFrame();
    // The current frame, drawn on demand, rows top-down.
    Retained<Image> screenshot();
    bool saveScreenshot(const std::string& path);

    HeadlessPlatform* platform() const { return platform_.get(); }
    log::Capture* log() const { return capture_.get(); }
    const Options& options() const { return options_; }
    // A fresh, empty writable folder for this harness (removed at the end).
    const std::string& writableFolder() const { return writable_; }
    // Simulates a restart of the app on the same device: tears down the running
    // application and scene, keeps the writable folder, and resets the services.
    void restart();

private:
    void attachDirector();
    void queuePixelEvent(int type, Vec2 p, int id);
    void resetServices();
    void shutDown();

    Options options_;
    std::unique_ptr<HeadlessPlatform> platform_;
    std::unique_ptr<Application> app_;
    std::unique_ptr<log::Capture> capture_;
    long frame_ = -1;
    long drawnFrame_ = -2;  // the frame whose picture the screen holds
    std::string writable_;
};

}  // namespace eng
