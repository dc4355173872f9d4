#pragma once
// A GL texture: RGBA8888 or RGB888 storage, linear filtering (or nearest),
// clamp to edge, no mipmaps. Owns its GL name.
#include <GLES2/gl2.h>

#include <string>
#include <vector>

#include "core/Object.h"
#include "core/Types.h"

namespace eng {

class Image;

class Texture : public Object {
public:
    // Uploads an image: RGBA when it has alpha, else RGB. Autoreleased; null on failure.
    static Texture* createFromImage(const Image* image);
    // Uninitialised RGBA storage of w × h (render textures). Autoreleased.
    static Texture* createEmpty(int w, int h);

    bool initWithImage(const Image* image);
    bool initEmpty(int w, int h);
    ~Texture() override;

    GLuint name() const { return name_; }
    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    // Pixels = points: the content size is the pixel size.
    Size contentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    bool hasAlpha() const { return hasAlpha_; }
    bool premultiplied() const { return premultiplied_; }

    // Linear (true, the default) or nearest filtering.
    void setSmooth(bool smooth);
    bool isSmooth() const { return smooth_; }
    // For one draw whose texel centres fall on pixel centres: nearest and linear
    // filtering give the same pixels there, and nearest costs a software
    // rasteriser a quarter of the reads. The texture must be bound; the filter
    // changes only when the kind of draw does.
    void sampleOnPixelGrid(bool onGrid);

    // What the pixels hold, found when an image is uploaded: whether every texel
    // is opaque (alpha 255, or no alpha at all), and the smallest rectangle
    // (texture pixels, top-left origin, y down) outside which every texel is
    // zero in all four channels. Empty storage and render textures count as
    // neither opaque nor trimmed (their bounds are the whole texture) unless
    // whoever draws into them says otherwise with setContentBounds.
    bool isOpaque() const { return opaque_; }
    const Rect& contentBounds() const { return contentBounds_; }
    // The caller vouches that every texel outside `bounds` is zero.
    void setContentBounds(const Rect& bounds) {
        contentBounds_ = bounds;
        bands_.clear();
    }

    // Finer than the bounds, for uploaded images: the picture cut into bands of
    // kBandRows texture rows, each with the columns [first, last] holding anything
    // but transparent black (first > last: an empty band). Empty when unknown.
    static constexpr int kBandRows = 32;
    struct Band {
        int first, last;
    };
    const std::vector<Band>& contentBands() const { return bands_; }

    // The texture cache's key (a resolved file path or a chosen key); empty otherwise.
    const std::string& key() const { return key_; }
    void setKey(const std::string& k) { key_ = k; }

private:
    bool createName();
    void findContent(const Image& image);
    GLuint name_ = 0;
    int width_ = 0, height_ = 0;
    bool hasAlpha_ = true;
    bool premultiplied_ = true;
    bool smooth_ = true;
    bool nearestNow_ = false;  // the GL filter is nearest while smooth_ (a draw on the pixel grid)
    bool opaque_ = false;
    Rect contentBounds_;
    std::vector<Band> bands_;
    std::string key_;
};

}  // namespace eng
