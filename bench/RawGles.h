#pragma once
// The benchmark's reference: the same work as the engine cases written directly
// against OpenGL ES 2.0, with nothing but what the picture needs.
#include <cstdint>
#include <vector>

namespace bench {

class RawGles {
public:
    // Needs a current context; `screenFbo` is the framebuffer frames draw into.
    RawGles(unsigned screenFbo, int width, int height);
    ~RawGles();
    RawGles(const RawGles&) = delete;
    RawGles& operator=(const RawGles&) = delete;

    // One frame of `count` textured quads spread over four textures, each moved a
    // little (as actions would) before being drawn.
    void spritesFrame(int count, float t);
    // `stamps` premultiplied brush stamps into a 512 x 512 canvas, then the canvas
    // drawn into an output of the same size and multiplied by a mask.
    void brushAndRecomposite(int stamps);

private:
    unsigned program_ = 0;
    int mvpLoc_ = -1;
    std::vector<unsigned> textures_;
    unsigned brush_ = 0, mask_ = 0;
    unsigned canvasTex_ = 0, canvasFbo_ = 0, outTex_ = 0, outFbo_ = 0;
    unsigned screenFbo_;
    int width_, height_;
};

// Textures with a soft round shape, premultiplied, as the engine loads them.
std::vector<uint8_t> makeDisc(int size, uint8_t r, uint8_t g, uint8_t b);

}  // namespace bench
