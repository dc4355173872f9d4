/*
 * Runs the engine in an SDL2 window: it opens the window and its GL context, turns SDL events into
 * director events, shows frames and paces the loop. pollEvents() is where SDL events enter;
 * pointer positions become frame pixels, pass the host's filter in deliverInput() and are then
 * queued in the director. Window events move the app between background and foreground, and while
 * background_ is set input and keys are dropped. run() and step() drive the same director
 * iteration, with and without waiting. The host's hooks are called directly from these methods, so
 * a slow one delays the loop.
 */
#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/Clock.h"
#include "core/Director.h"
#include "core/Log.h"
#include "render/GL.h"
#include "render/Image.h"
#include "render/ProgramCache.h"
#include "render/TextureCache.h"

namespace eng {

namespace {
SDL_Window* win(void* p) { return static_cast<SDL_Window*>(p); }
}  // namespace

std::unique_ptr<SdlPlatform> SdlPlatform::create(const Options& options) {
    std::unique_ptr<SdlPlatform> p(new SdlPlatform());
    if (!p->init(options)) return nullptr;
    return p;
}

// Starts the video subsystem just for the query. SDL counts these starts, so this works before
// create() and does not shut down a window that is already open. The outputs are written only on
// success.
bool SdlPlatform::usableDisplaySize(int* width, int* height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_Rect r;
    bool ok = SDL_GetDisplayUsableBounds(0, &r) == 0 && r.w > 0 && r.h > 0;
    if (ok) {
        *width = r.w;
        *height = r.h;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ok;
}

bool SdlPlatform::init(const Options& options) {
    // One input path per device: no mouse events made from touches, no touches from the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The same EGL and Mesa path as the headless backend.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    // Losing the focus is not going to the background: only minimising or hiding is.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log::tagged(log::Level::Error, "Window", "no display: %s", SDL_GetError());
        return false;
    }
    // SDL reads these attributes when the window and context are created, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* w = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     std::max(1, options.width), std::max(1, options.height), flags);
    if (!w) {
        log::tagged(log::Level::Error, "Window", "cannot open a window: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    window_ = w;
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) {
        log::tagged(log::Level::Error, "Window", "no OpenGL ES 2.0 context: %s", SDL_GetError());
        SDL_DestroyWindow(w);
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    context_ = ctx;
    SDL_GL_MakeCurrent(w, ctx);
    // With interval 0 the swap does not wait for the display, and run() alone sets the pace.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    gl::setContextAvailable(true);
    gl::resetState();
    // Framebuffer 0 is the window's own, matching screenFramebuffer().
    gl::setScreenFramebuffer(0);
    updateFrameSize();
    // glGetString can return null, which must not reach a %s.
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    log::tagged(log::Level::Info, "Window", "%d x %d pixels, %s", frameW_, frameH_, renderer ? renderer : "?");
    return true;
}

// The caches are cleared while their GL context still exists, and the context goes before the
// window it was made for.
SdlPlatform::~SdlPlatform() {
    if (context_) {
        // Whatever still holds GL objects must not touch the context from now on.
        ProgramCache::instance().clear();
        TextureCache::instance().clear();
        gl::resetState();
        gl::setContextAvailable(false);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    }
    if (window_) SDL_DestroyWindow(win(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Size SdlPlatform::frameSize() const { return Size(float(frameW_), float(frameH_)); }

// Keeps two sizes because they can differ on high-density displays: the drawable size in pixels,
// used for drawing, and the window size, in whose units SDL reports the mouse. An empty drawable
// leaves the last good values in place.
void SdlPlatform::updateFrameSize() {
    int dw = 0, dh = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(win(window_), &dw, &dh);
    SDL_GetWindowSize(win(window_), &ww, &wh);
    if (dw <= 0 || dh <= 0) return;  // minimised windows may report 0
    bool changed = dw != frameW_ || dh != frameH_;
    frameW_ = dw;
    frameH_ = dh;
    windowW_ = ww > 0 ? ww : dw;
    windowH_ = wh > 0 ? wh : dh;
    Director& d = Director::instance();
    // During init() the director cannot hold this object yet, so the first measurement only fills
    // the fields. Later the view is updated before the listener runs, so the listener sees the new
    // scale.
    if (changed && d.platform() == this) {
        d.view().setFrameSize(frameSize());
        log::tagged(log::Level::Info, "Window", "frame %d x %d", frameW_, frameH_);
        if (resizeListener_) resizeListener_(frameSize());
    }
}

void SdlPlatform::setWindowSize(int width, int height) {
    if (!window_ || width <= 0 || height <= 0) return;
    SDL_SetWindowSize(win(window_), width, height);
}

// Scales a mouse position by the ratio of drawable to window. With a 768-wide window and a
// 1536-wide drawable, x = 100 becomes 200. An unknown window size counts as a ratio of 1.
Vec2 SdlPlatform::windowToFrame(float x, float y) const {
    float sx = windowW_ > 0 ? float(frameW_) / float(windowW_) : 1.0f;
    float sy = windowH_ > 0 ? float(frameH_) / float(windowH_) : 1.0f;
    return Vec2(x * sx, y * sy);
}

// Maps SDL's finger number to a small id that stays the same until the finger is released. With
// ids 1 and 2 held, lifting the first frees 1, and the next new finger gets 1 again. Without
// create, an unknown finger gives -1, which callers treat as an event to ignore.
int SdlPlatform::fingerId(long long sdlFinger, bool create) {
    for (const Finger& f : fingers_)
        if (f.sdl == sdlFinger) return f.id;
    if (!create) return -1;
    // The smallest free id from 1 (0 is the mouse).
    int id = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; })) ++id;
    fingers_.push_back({sdlFinger, id});
    return id;
}

void SdlPlatform::releaseFinger(long long sdlFinger) {
    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(), [sdlFinger](const Finger& f) { return f.sdl == sdlFinger; }),
                   fingers_.end());
}

// The host's filter sees the event before the director, and its true answer ends the matter. In
// the background not even the filter is asked.
void SdlPlatform::deliverInput(const Input& in) {
    if (background_) return;
    if (inputFilter_ && inputFilter_(in)) return;
    Director::EventType t = Director::EventType::TouchDown;
    switch (in.kind) {
        case Input::Kind::Down: t = Director::EventType::TouchDown; break;
        case Input::Kind::Move: t = Director::EventType::TouchMove; break;
        case Input::Kind::Up: t = Director::EventType::TouchUp; break;
        case Input::Kind::Cancel: t = Director::EventType::TouchCancel; break;
    }
    Director::instance().queueEvent(t, in.id, in.pixel);
}

void SdlPlatform::deliverKey(Key key) {
    if (background_) return;
    // Screenshot has no director event below, so this filter is the only place where that key can
    // have an effect.
    if (keyFilter_ && keyFilter_(key)) return;
    if (key == Key::Back) Director::instance().queueEvent(Director::EventType::Back);
    if (key == Key::Menu) Director::instance().queueEvent(Director::EventType::Menu);
}

// Several window events can report one change, such as minimised and then hidden; the flag lets
// only the first through. The director's event is queued before the listener is called.
void SdlPlatform::goBackground() {
    if (background_) return;
    background_ = true;
    // The director cancels the game's touches; the host's stand-ins hear of it here.
    if (mouseDown_) {
        mouseDown_ = false;
        SDL_CaptureMouse(SDL_FALSE);
    }
    // Later motion or lift events of these fingers find no id and are ignored. Clearing mouseDown_
    // does the same for a button still held.
    fingers_.clear();
    Director::instance().queueEvent(Director::EventType::Background);
    log::tagged(log::Level::Info, "Window", "background");
    if (lifecycleListener_) lifecycleListener_(true);
}

void SdlPlatform::goForeground() {
    if (!background_) return;
    background_ = false;
    Director::instance().queueEvent(Director::EventType::Foreground);
    log::tagged(log::Level::Info, "Window", "foreground");
    if (lifecycleListener_) lifecycleListener_(false);
}

void SdlPlatform::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                // A close handler replaces the default quit, so the host then decides whether the
                // program ends.
                if (closeHandler_) closeHandler_();
                else Director::instance().quit();
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    // SDL can send both events for one resize; the second finds the size unchanged
                    // and notifies nobody.
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED: updateFrameSize(); break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN: goBackground(); break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        // The size may have changed while the window was away, so it is measured
                        // again after the return.
                        goForeground();
                        updateFrameSize();
                        break;
                    default: break;
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND: goBackground(); break;
            case SDL_APP_DIDENTERFOREGROUND: goForeground(); break;
            case SDL_MOUSEBUTTONDOWN:
                // Mouse events that SDL makes from touches carry this id; taking them would count
                // a finger twice. Only the left button acts as a finger, and a second press
                // without a release is ignored.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
                mouseDown_ = true;
                // Keep the drag when the pointer leaves the window.
                SDL_CaptureMouse(SDL_TRUE);
                deliverInput({Input::Kind::Down, 0, windowToFrame(float(e.button.x), float(e.button.y))});
                break;
            case SDL_MOUSEMOTION:
                // Motion with no button held is hovering, which has no counterpart in touch input.
                if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
                deliverInput({Input::Kind::Move, 0, windowToFrame(float(e.motion.x), float(e.motion.y))});
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
                mouseDown_ = false;
                SDL_CaptureMouse(SDL_FALSE);
                deliverInput({Input::Kind::Up, 0, windowToFrame(float(e.button.x), float(e.button.y))});
                break;
            case SDL_FINGERDOWN: {
                int id = fingerId(e.tfinger.fingerId, true);
                // SDL gives finger positions as fractions of the window, so they scale straight to
                // the frame: (0.5, 0.25) on 768 x 1152 is (384, 288).
                deliverInput({Input::Kind::Down, id, Vec2(e.tfinger.x * float(frameW_), e.tfinger.y * float(frameH_))});
                break;
            }
            case SDL_FINGERMOTION: {
                int id = fingerId(e.tfinger.fingerId, false);
                if (id < 0) break;
                deliverInput({Input::Kind::Move, id, Vec2(e.tfinger.x * float(frameW_), e.tfinger.y * float(frameH_))});
                break;
            }
            case SDL_FINGERUP: {
                int id = fingerId(e.tfinger.fingerId, false);
                if (id < 0) break;
                // The id was copied above, so the Up event still carries it although the number is
                // now free for the next finger.
                releaseFinger(e.tfinger.fingerId);
                deliverInput({Input::Kind::Up, id, Vec2(e.tfinger.x * float(frameW_), e.tfinger.y * float(frameH_))});
                break;
            }
            case SDL_KEYDOWN:
                // A held key repeats its down event; one press must give one Back or Menu.
                if (e.key.repeat) break;
                switch (e.key.keysym.sym) {
                    case SDLK_ESCAPE:
                    case SDLK_BACKSPACE:
                    case SDLK_AC_BACK: deliverKey(Key::Back); break;
                    case SDLK_MENU:
                    case SDLK_APPLICATION: deliverKey(Key::Menu); break;
                    case SDLK_F12:
                    case SDLK_PRINTSCREEN: deliverKey(Key::Screenshot); break;
                    default: break;
                }
                break;
            default: break;
        }
    }
}

// The order matters: the overlay is drawn first so that a capture includes it, and the capture is
// read before the swap, after which the back buffer's contents are undefined.
void SdlPlatform::present() {
    if (!context_) return;
    if (overlay_) {
        gl::pushTarget(0, 0, 0, frameW_, frameH_, Mat4::ortho(0, float(frameW_), 0, float(frameH_)));
        overlay_(frameSize());
        gl::popTarget();
    }
    if (capture_) {
        // Taken out and cleared before the call, so a request is served once and the callback can
        // ask for another capture without losing it.
        auto done = std::move(capture_);
        capture_ = nullptr;
        done(readScreen());
    }
    SDL_GL_SwapWindow(win(window_));
}

Retained<Image> SdlPlatform::readScreen() {
    if (!context_ || frameW_ <= 0 || frameH_ <= 0) return nullptr;
    Retained<Image> img = gl::readPixels(0, frameW_, frameH_, true);
    if (!img) return nullptr;
    // The window is opaque.
    uint8_t* d = img->data();
    // Alpha is the fourth byte of each pixel, at offsets 3, 7, 11 and so on. At 255 the
    // premultiplied and plain colours are the same.
    for (size_t i = 3; i < img->dataSize(); i += 4) d[i] = 255;
    img->setHasAlpha(false);
    img->setPremultiplied(true);
    return img;
}

bool SdlPlatform::step() {
    Director& d = Director::instance();
    if (d.hasEnded()) return false;
    if (!d.mainLoopStep()) return false;
    if (loopListener_) loopListener_();
    // Asked again because the frame or the listener may have ended the director.
    return !d.hasEnded();
}

// Paces frames by deadlines: next moves on by one interval from the last deadline, not from the
// current time, so a small delay is made up by the following frames.
void SdlPlatform::run() {
    Director& d = Director::instance();
    double next = clock::steady();
    while (!d.hasEnded()) {
        if (!d.isLooping()) {
            // Stopped (background): sleep until an event, waking for posted work.
            SDL_WaitEventTimeout(nullptr, 100);
            // The wait was given no event to fill, so SDL leaves what arrived in its queue for
            // pollEvents().
            if (!d.mainLoopStep()) break;
            if (loopListener_) loopListener_();
            // Time spent stopped must not count as lateness when the loop starts again.
            next = clock::steady();
            continue;
        }
        if (!d.mainLoopStep()) break;
        if (loopListener_) loopListener_();
        // A zero or negative interval falls back to 60 frames a second.
        double interval = d.frameInterval() > 0 ? d.frameInterval() : 1.0 / 60;
        // With an interval of about 16.7 ms, a loop 10 ms past its deadline keeps it and skips the
        // wait, while one 50 ms past it restarts from now.
        next += interval;
        double now = clock::steady();
        // After a stall, start afresh instead of running frames in a burst.
        if (next < now - interval) next = now;
        // The delay is cut to whole milliseconds, so 16.7 becomes 16. The lost fraction does not
        // add up, because next keeps the exact deadline.
        if (next > now) SDL_Delay(Uint32(std::floor((next - now) * 1000.0)));
    }
}

}  // namespace eng
