#pragma once
// The desktop backend: an SDL2 window with an OpenGL ES 2.0 context, the mouse
// as one finger (id 0), real touches with their own ids, Esc and Backspace as
// the Back key, and the window's life as the app's: minimised or hidden =
// background, restored = foreground. SDL stays inside this folder; the host
// program sees only these hooks.
//
// Frame size = the window's drawable size in pixels; on every resize the
// director's view recomputes its scale and visible rectangle.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace eng {

class SdlPlatform : public Platform {
public:
    struct Options {
        int width = 768;  // window size in pixels
        int height = 1152;
        std::string title = "Princess Makeover";
        bool resizable = true;
        bool vsync = false;  // the loop paces itself by the frame interval
    };
    // Null (and a log line) when there is no display or no GL ES 2.0 context.
    static std::unique_ptr<SdlPlatform> create(const Options& options);
    // The usable area of the first display in pixels (false when there is none).
    static bool usableDisplaySize(int* width, int* height);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    Size frameSize() const override;
    unsigned screenFramebuffer() const override { return 0; }
    // Draws the overlay, serves a pending capture, swaps.
    void present() override;
    void pollEvents() override;
    Retained<Image> readScreen() override;
    bool hasContext() const override { return context_ != nullptr; }

    // Runs frames until the director ends: paced by the director's frame
    // interval while the loop runs; blocked on events (waking a few times a
    // second for posted work) while it is stopped.
    void run();
    // One iteration of that loop without any waiting, for hosts whose loop is
    // driven from outside (the browser's animation frame). False once the
    // director has ended.
    bool step();

    // --- hooks for the host program -----------------------------------------
    // A finger event in frame pixels (y down). Answer true to keep it from the game.
    struct Input {
        enum class Kind { Down, Move, Up, Cancel };
        Kind kind;
        int id;
        Vec2 pixel;
    };
    void setInputFilter(std::function<bool(const Input&)> filter) { inputFilter_ = std::move(filter); }
    // Keys the host may take first: answer true to keep it from the game.
    enum class Key { Back, Menu, Screenshot };
    void setKeyFilter(std::function<bool(Key)> filter) { keyFilter_ = std::move(filter); }
    // The window was resized (frame pixels, after the view recomputed).
    void setResizeListener(std::function<void(Size)> fn) { resizeListener_ = std::move(fn); }
    // The window's close button; without a handler the director quits.
    void setCloseHandler(std::function<void()> fn) { closeHandler_ = std::move(fn); }
    // Lifecycle changes (after the director heard of them): true = background.
    void setLifecycleListener(std::function<void(bool)> fn) { lifecycleListener_ = std::move(fn); }
    // Drawn after the game's scene, before the frame is shown, in frame pixels
    // (the projection maps (0, 0) to the bottom-left pixel and (w, h) to the top-right).
    void setOverlay(std::function<void(Size)> draw) { overlay_ = std::move(draw); }
    // The next presented frame (overlay included) is read back and handed over.
    void requestCapture(std::function<void(Retained<Image>)> done) { capture_ = std::move(done); }

    // Called once per loop iteration, after the frame (also while the loop is stopped).
    void setLoopListener(std::function<void()> fn) { loopListener_ = std::move(fn); }

    // Resizes the window (frame follows at the next event poll).
    void setWindowSize(int width, int height);
    bool inBackground() const { return background_; }
    // The app's life as a host outside SDL's window events sees it (a browser
    // page being hidden or unloaded): the same as minimising and restoring.
    void enterBackground() { goBackground(); }
    void enterForeground() { goForeground(); }

private:
    SdlPlatform() = default;
    bool init(const Options& options);
    void updateFrameSize();
    void deliverInput(const Input& in);
    void deliverKey(Key key);
    void goBackground();
    void goForeground();
    int fingerId(long long sdlFinger, bool create);
    void releaseFinger(long long sdlFinger);
    Vec2 windowToFrame(float x, float y) const;

    void* window_ = nullptr;   // SDL_Window*
    void* context_ = nullptr;  // SDL_GLContext
    int frameW_ = 0, frameH_ = 0;
    int windowW_ = 0, windowH_ = 0;
    bool mouseDown_ = false;
    bool background_ = false;
    struct Finger {
        long long sdl;
        int id;
    };
    std::vector<Finger> fingers_;
    std::function<bool(const Input&)> inputFilter_;
    std::function<bool(Key)> keyFilter_;
    std::function<void(Size)> resizeListener_;
    std::function<void()> closeHandler_;
    std::function<void(bool)> lifecycleListener_;
    std::function<void(Size)> overlay_;
    std::function<void(Retained<Image>)> capture_;
    std::function<void()> loopListener_;
};

}  // namespace eng
