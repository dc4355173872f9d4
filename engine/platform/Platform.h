#pragma once
// A platform backend: owns the GL context and the screen, delivers events.
// Backends: headless (EGL surfaceless, tests and tools) and SDL (desktop window).
#include "core/Retained.h"
#include "core/Types.h"

namespace eng {

class Image;

class Platform {
public:
    virtual ~Platform() = default;
    // Frame size in pixels.
    virtual Size frameSize() const = 0;
    // Makes the screen the current render target's framebuffer (bound at frame start).
    virtual unsigned screenFramebuffer() const = 0;
    // Shows the finished frame.
    virtual void present() = 0;
    // Pushes pending input and lifecycle events into the director's queue.
    virtual void pollEvents() {}
    // Reads the screen back, rows top-down (premultiplied bytes as drawn).
    virtual Retained<Image> readScreen() = 0;
    // True while a GL context is current.
    virtual bool hasContext() const = 0;
};

}  // namespace eng
