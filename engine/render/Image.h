#pragma once
// A picture in memory: RGBA8888, rows top-down, stride width × 4; pixel (x, y)
// at byte (x + y × width) × 4. Decodes PNG and JPEG (told apart by their first
// bytes) and encodes them (chosen by the file name's extension).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Object.h"
#include "core/Types.h"

namespace eng {

class Image : public Object {
public:
    // A w × h picture of transparent black. Autoreleased; null for a bad size.
    static Image* create(int w, int h);
    // Decoded from a file; null (and a log line) when missing or not decodable.
    static Image* createFromFile(const std::string& path);

    bool init(int w, int h);
    // Decodes a file: colours premultiplied by alpha (c × a / 255, rounded) and
    // the premultiplied flag set. JPEG and opaque sources get alpha 255.
    bool load(const std::string& path);
    // premultiply false keeps the file's straight colours (flag cleared): tools and
    // tests that look at the stored bytes.
    bool loadFromMemory(const uint8_t* bytes, size_t size, const std::string& nameForLog = "memory",
                        bool premultiply = true);

    int width() const { return width_; }
    int height() const { return height_; }
    uint8_t* data() { return pixels_.data(); }
    const uint8_t* data() const { return pixels_.data(); }
    size_t dataSize() const { return pixels_.size(); }
    bool hasAlpha() const { return hasAlpha_; }
    void setHasAlpha(bool b) { hasAlpha_ = b; }
    // Information only: whether the colours are premultiplied by alpha.
    bool premultiplied() const { return premultiplied_; }
    void setPremultiplied(bool b) { premultiplied_ = b; }

    Color4B pixel(int x, int y) const;
    void setPixel(int x, int y, Color4B c);
    void fill(Color4B c);

    // Writes the bytes as they are: JPEG for ".jpg" / ".jpeg" (never alpha), else
    // PNG, with alpha unless dropAlpha. Through Files::writeAtomic (a flushed
    // temporary file renamed over the old one); the texture cache forgets its
    // entry for that path.
    bool save(const std::string& path, bool dropAlpha = false) const;
    enum class FileFormat { Png, Jpeg };
    // The same with the format chosen by the caller.
    bool saveAs(const std::string& path, FileFormat format, bool dropAlpha = false) const;

    // Premultiplies / un-premultiplies the colours in place (rounded, clamped;
    // alpha 0 left as it is when un-premultiplying).
    void premultiply();
    void unpremultiply();

    // Extra decoders (the packed texture container): `probe` looks at the first
    // bytes, `decode` fills the image. Tried after PNG and JPEG.
    using Probe = std::function<bool(const uint8_t* bytes, size_t size)>;
    using Decode = std::function<bool(const uint8_t* bytes, size_t size, Image& out)>;
    static void addDecoder(const std::string& name, Probe probe, Decode decode);

    // Encoders, exposed for the file services and tests.
    static bool encodePng(const Image& img, bool dropAlpha, std::vector<uint8_t>& out);
    static bool encodeJpeg(const Image& img, int quality, std::vector<uint8_t>& out);

private:
    int width_ = 0, height_ = 0;
    bool hasAlpha_ = true;
    bool premultiplied_ = false;
    std::vector<uint8_t> pixels_;
};

namespace fileio {
// Reads a whole regular file of at most Files::kDefaultMaxRead bytes; false
// when it is larger, cannot be opened or read.
bool readAll(const std::string& path, std::vector<uint8_t>& out);
bool isAbsolute(const std::string& path);
}  // namespace fileio

}  // namespace eng
