#pragma once
// The headless backend: an OpenGL ES 2.0 context on EGL's surfaceless platform
// (Mesa's software rasteriser; a pbuffer when surfaceless contexts are not
// offered) and a framebuffer object as the screen, with RGBA8 colour and
// depth24 / stencil8.
#include <memory>

#include "platform/Platform.h"

namespace eng {

class HeadlessPlatform : public Platform {
public:
    // Null (and a log line) when no context can be made.
    static std::unique_ptr<HeadlessPlatform> create(int width, int height);
    ~HeadlessPlatform() override;
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    Size frameSize() const override { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    unsigned screenFramebuffer() const override { return fbo_; }
    // Finishes the frame's drawing (the screen is read back, not shown).
    void present() override;
    Retained<Image> readScreen() override;
    bool hasContext() const override { return context_ != nullptr; }

    // Rebuilds the screen at a new size; false (old screen kept) on failure.
    bool resize(int width, int height);
    // Whether the context runs without any surface.
    bool isSurfaceless() const { return surfaceless_; }

private:
    HeadlessPlatform() = default;
    bool initContext();
    bool buildScreen(int width, int height);
    void destroyScreen();

    void* display_ = nullptr;  // EGLDisplay
    void* context_ = nullptr;  // EGLContext
    void* surface_ = nullptr;  // EGLSurface (pbuffer fallback only)
    bool surfaceless_ = false;
    int width_ = 0, height_ = 0;
    unsigned fbo_ = 0, colorTex_ = 0, depthRb_ = 0, stencilRb_ = 0;
};

}  // namespace eng
