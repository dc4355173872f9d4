/*
 * Gives the engine an OpenGL ES 2.0 context with no window, and a framebuffer object that plays
 * the part of the screen. create() runs initContext() and then buildScreen(); if either fails the
 * half-made object is dropped, and its destructor releases just the handles that were stored by
 * then. Frames land in the colour texture behind fbo_, present() waits for GL to finish them, and
 * readScreen() copies the pixels out. resize() puts a new screen in place before it deletes the
 * old one.
 */
#include "platform/headless/HeadlessPlatform.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstring>

#include "core/Log.h"
#include "render/GL.h"
#include "render/Image.h"
#include "render/ProgramCache.h"
#include "render/TextureCache.h"

namespace eng {
namespace {

// Matches whole space-separated words, because one extension name can be the start of another.
// Looking for "EGL_KHR_image" in "EGL_KHR_image_base EGL_KHR_image", the hit at 0 is followed by
// '_' and rejected, and the hit at 19 ends the string and counts. A null list, which EGL returns
// when the query is not supported, holds no words.
bool hasWord(const char* list, const char* word) {
    if (!list) return false;
    size_t n = std::strlen(word);
    for (const char* p = std::strstr(list, word); p; p = std::strstr(p + 1, word)) {
        // Testing p == list first keeps p[-1] from reading before the string. p[n] below is at
        // worst the terminator, since strstr matched n characters.
        bool startOk = p == list || p[-1] == ' ';
        bool endOk = p[n] == '\0' || p[n] == ' ';
        if (startOk && endOk) return true;
    }
    return false;
}

}  // namespace

std::unique_ptr<HeadlessPlatform> HeadlessPlatform::create(int width, int height) {
    if (width <= 0 || height <= 0) {
        log::tagged(log::Level::Error, "Headless", "bad frame size %d x %d", width, height);
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not reach it.
    std::unique_ptr<HeadlessPlatform> p(new HeadlessPlatform());
    if (!p->initContext()) return nullptr;
    if (!p->buildScreen(width, height)) {
        log::tagged(log::Level::Error, "Headless", "cannot build a %d x %d screen framebuffer", width, height);
        return nullptr;
    }
    return p;
}

bool HeadlessPlatform::initContext() {
    EGLDisplay dpy = EGL_NO_DISPLAY;
    // Asking without a display returns the client extensions, which can be read before a display
    // exists.
    const char* clientExt = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (hasWord(clientExt, "EGL_MESA_platform_surfaceless")) {
        // Extension functions need not be exported by the EGL library, so the pointer is looked up
        // at run time and may be null.
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) dpy = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    }
    // Reached with no display both when the extension is absent and when its call gave none.
    if (dpy == EGL_NO_DISPLAY) dpy = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (dpy == EGL_NO_DISPLAY) {
        log::tagged(log::Level::Error, "Headless", "no EGL display");
        return false;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(dpy, &major, &minor)) {
        log::tagged(log::Level::Error, "Headless", "eglInitialize failed (0x%x)", eglGetError());
        return false;
    }
    // Stored only once initialised; from here on the destructor has EGL state to release.
    display_ = dpy;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        log::tagged(log::Level::Error, "Headless", "OpenGL ES not offered by EGL");
        return false;
    }
    const char* dpyExt = eglQueryString(dpy, EGL_EXTENSIONS);
    bool canSurfaceless = hasWord(dpyExt, "EGL_KHR_surfaceless_context");

    // The screen is a framebuffer object, so the config needs no buffers of its own.
    const EGLint wantPbuffer[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                  EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
    // The zero surface mask accepts configs of any kind. Leaving the attribute out would not,
    // since its default asks for window support.
    const EGLint wantAny[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig can succeed with zero matches, so the count is tested as well.
    bool havePbufferConfig = eglChooseConfig(dpy, wantPbuffer, &config, 1, &count) && count > 0;
    if (!havePbufferConfig) {
        count = 0;
        // A config without pbuffer support is of use only if the context can run with no surface
        // at all.
        if (!canSurfaceless || !eglChooseConfig(dpy, wantAny, &config, 1, &count) || count == 0) {
            log::tagged(log::Level::Error, "Headless", "no EGL config for OpenGL ES 2.0");
            return false;
        }
    }
    const EGLint ctxAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext ctx = eglCreateContext(dpy, config, EGL_NO_CONTEXT, ctxAttribs);
    if (ctx == EGL_NO_CONTEXT) {
        log::tagged(log::Level::Error, "Headless", "eglCreateContext failed (0x%x)", eglGetError());
        return false;
    }
    // Stored before it is made current, so that the destructor destroys it if the steps below
    // fail.
    context_ = ctx;
    bool current = false;
    if (canSurfaceless) {
        current = eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx);
        surfaceless_ = current;
    }
    // Also tried when the surfaceless attempt failed. One pixel is enough: the surface only lets
    // the context become current, while drawing goes to the framebuffer object.
    if (!current && havePbufferConfig) {
        const EGLint pbAttribs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        EGLSurface surf = eglCreatePbufferSurface(dpy, config, pbAttribs);
        if (surf != EGL_NO_SURFACE) {
            surface_ = surf;
            current = eglMakeCurrent(dpy, surf, surf, ctx);
        }
    }
    if (!current) {
        log::tagged(log::Level::Error, "Headless", "cannot make the GL context current (0x%x)", eglGetError());
        return false;
    }
    gl::setContextAvailable(true);
    gl::resetState();
    return true;
}

// Works on local names and writes the fields only at the end, so a failure leaves the previous
// names and size in place for resize().
bool HeadlessPlatform::buildScreen(int width, int height) {
    GLuint fbo = 0, tex = 0, depth = 0, stencil = 0;
    glGenFramebuffers(1, &fbo);
    gl::bindFramebuffer(fbo);
    glGenTextures(1, &tex);
    gl::bindTextureName(tex);
    // The default minifying filter expects mipmaps, which this texture lacks. ES 2.0 also needs
    // the clamping below to sample sizes that are not powers of two, such as 768 x 1152.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    bool complete = gl::attachDepthStencil(width, height, &depth, &stencil);
    gl::bindTextureName(0);
    if (!complete) {
        gl::bindFramebuffer(0);
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &tex);
        if (depth) glDeleteRenderbuffers(1, &depth);
        if (stencil) glDeleteRenderbuffers(1, &stencil);
        return false;
    }
    // Start from a cleared screen.
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClearStencil(0);
    // glClear obeys the stencil mask, so all eight bits are opened first.
    glStencilMask(0xFF);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    gl::resetState();
    gl::setScreenFramebuffer(fbo);
    fbo_ = fbo;
    colorTex_ = tex;
    depthRb_ = depth;
    stencilRb_ = stencil;
    width_ = width;
    height_ = height;
    return true;
}

// Needs the context still current, and zeroes the names so that a second call deletes nothing.
void HeadlessPlatform::destroyScreen() {
    if (!context_) return;
    if (fbo_) {
        gl::bindFramebuffer(0);
        glDeleteFramebuffers(1, &fbo_);
    }
    if (colorTex_) {
        // GL may hand a deleted name to a later texture, so the gl layer is told before this one
        // goes.
        gl::forgetTexture(colorTex_);
        glDeleteTextures(1, &colorTex_);
    }
    if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
    if (stencilRb_) glDeleteRenderbuffers(1, &stencilRb_);
    fbo_ = colorTex_ = depthRb_ = stencilRb_ = 0;
}

bool HeadlessPlatform::resize(int width, int height) {
    if (width <= 0 || height <= 0 || !context_) {
        log::tagged(log::Level::Error, "Headless", "cannot resize to %d x %d", width, height);
        return false;
    }
    // An unchanged size keeps the screen and its contents.
    if (width == width_ && height == height_) return true;
    // buildScreen() overwrites the fields on success, so the old names are saved for deletion
    // afterwards. Both screens exist for a moment.
    unsigned oldFbo = fbo_, oldTex = colorTex_, oldDepth = depthRb_, oldStencil = stencilRb_;
    if (!buildScreen(width, height)) {
        log::tagged(log::Level::Error, "Headless", "cannot build a %d x %d screen framebuffer", width, height);
        return false;
    }
    glDeleteFramebuffers(1, &oldFbo);
    glDeleteTextures(1, &oldTex);
    if (oldDepth) glDeleteRenderbuffers(1, &oldDepth);
    if (oldStencil) glDeleteRenderbuffers(1, &oldStencil);
    return true;
}

// Also runs on an object whose setup stopped halfway, hence the test of each handle. The caches
// and the screen go first because deleting GL objects needs the current context.
HeadlessPlatform::~HeadlessPlatform() {
    if (display_) {
        EGLDisplay dpy = static_cast<EGLDisplay>(display_);
        if (context_) {
            // Whatever still holds GL objects must not touch the context from now on.
            ProgramCache::instance().clear();
            TextureCache::instance().clear();
            destroyScreen();
            gl::resetState();
            gl::setContextAvailable(false);
            // A context that is still current is only marked for destruction, so it is released
            // first.
            eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(dpy, static_cast<EGLContext>(context_));
        }
        if (surface_) eglDestroySurface(dpy, static_cast<EGLSurface>(surface_));
        // The display stays initialised for the life of the process: tests make
        // many platforms in a row, and terminating unloads the driver each time
        // (slow, and its allocations then look leaked to the leak checker).
        eglReleaseThread();
    }
}

void HeadlessPlatform::present() {
    // Blocks until the GL commands issued so far have completed.
    if (context_) glFinish();
}

Retained<Image> HeadlessPlatform::readScreen() {
    if (!context_ || !fbo_) return nullptr;
    return gl::readPixels(fbo_, width_, height_, true);
}

}  // namespace eng
