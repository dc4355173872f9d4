/*
 * Turns a picture into a compressed container and back. Decoding is a chain of checks: magic,
 * header fields, inflation into a scratch buffer, CRC. The first check that fails writes its
 * reason to the error string, and the output image is touched only after the last has passed.
 * Encoding writes the same fields in the same order, so the two must change together. A static
 * initialiser hands probe and decode to Image, after which containers load through the same calls
 * as PNG and JPEG.
 */
#include "render/PackedTexture.h"

#include <zlib.h>

#include <cstring>

#include "core/Log.h"
#include "render/Image.h"

namespace eng {
namespace {

constexpr const char* kTag = "PackedTexture";
constexpr uint8_t kMagic[4] = {'Z', 'T', 'X', '1'};

// Assembled byte by byte, so neither the host's byte order nor the alignment of p matters: the
// bytes 20 00 (hex) give 32.
uint16_t read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t read32(const uint8_t* p) {
    // Each byte is widened before the shift; as an int, a top byte of 0x80 or more shifted by 24
    // would reach the sign bit.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

bool fail(std::string& error, const std::string& why) {
    error = why;
    return false;
}

}  // namespace

bool PackedTexture::probe(const uint8_t* bytes, size_t size) {
    return bytes && size >= 4 && std::memcmp(bytes, kMagic, 4) == 0;
}

bool PackedTexture::decode(const uint8_t* bytes, size_t size, Image& out, std::string& error) {
    if (!probe(bytes, size)) return fail(error, "no ZTX1 magic");
    if (size < kHeaderSize) return fail(error, "header cut short (" + std::to_string(size) + " bytes)");
    const uint16_t headerSize = read16(bytes + 4);
    const uint16_t format = read16(bytes + 6);
    const uint32_t width = read32(bytes + 8);
    const uint32_t height = read32(bytes + 12);
    const uint32_t flags = read32(bytes + 16);
    const uint32_t rawSize = read32(bytes + 20);
    const uint32_t packedSize = read32(bytes + 24);
    const uint32_t crc = read32(bytes + 28);
    if (headerSize != kHeaderSize) return fail(error, "header size " + std::to_string(headerSize) + ", not 32");
    if (format != kFormatRGBA8888) return fail(error, "pixel format " + std::to_string(format) + " unknown");
    if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide)
        return fail(error, "size " + std::to_string(width) + " x " + std::to_string(height) + " outside 1…4096");
    // The side limits above cap this at 4096 × 4096 × 4 = 67108864 bytes, so the allocation below
    // works from a bounded number. A 2 × 3 picture must declare 24.
    if (static_cast<uint64_t>(rawSize) != static_cast<uint64_t>(width) * height * 4)
        return fail(error, "uncompressed size " + std::to_string(rawSize) + " does not match the picture");
    // The subtraction cannot wrap below zero, because size is already known to be at least 32. A
    // 100-byte container must declare 68.
    if (static_cast<uint64_t>(packedSize) != size - kHeaderSize)
        return fail(error, "compressed size " + std::to_string(packedSize) + " but " +
                               std::to_string(size - kHeaderSize) + " bytes follow the header");
    if (packedSize == 0) return fail(error, "no compressed data");

    std::vector<uint8_t> pixels(rawSize);
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return fail(error, "zlib cannot start");
    zs.next_in = const_cast<Bytef*>(bytes + kHeaderSize);
    zs.avail_in = packedSize;
    zs.next_out = pixels.data();
    zs.avail_out = rawSize;
    // All the input and the whole output buffer are given at once, so Z_FINISH has to reach
    // Z_STREAM_END in this single call; other results are failures.
    int rc = inflate(&zs, Z_FINISH);
    const uLong produced = zs.total_out;
    const uInt leftIn = zs.avail_in;
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) {
        // zlib reports Z_BUF_ERROR when it cannot go on; the output count tells a full buffer from
        // input that ran out.
        if (rc == Z_BUF_ERROR && produced == rawSize) return fail(error, "stream inflates to more than declared");
        if (rc == Z_BUF_ERROR) return fail(error, "stream cut short");
        return fail(error, std::string("stream damaged (") + (zs.msg ? zs.msg : "zlib error") + ")");
    }
    if (produced != rawSize) return fail(error, "stream inflates to " + std::to_string(produced) + " bytes, not " +
                                                    std::to_string(rawSize));
    if (leftIn != 0) return fail(error, "bytes after the end of the stream");
    if (crc32(0L, pixels.data(), rawSize) != crc) return fail(error, "CRC mismatch");

    if (!out.init(static_cast<int>(width), static_cast<int>(height))) return fail(error, "cannot allocate");
    std::memcpy(out.data(), pixels.data(), rawSize);
    // The format stores four channels, so alpha is reported even when every pixel is opaque.
    out.setHasAlpha(true);
    out.setPremultiplied((flags & kFlagPremultiplied) != 0);
    return true;
}

bool PackedTexture::encode(const Image& image, bool premultiplied, std::vector<uint8_t>& out) {
    out.clear();
    const int w = image.width(), h = image.height();
    if (w < 1 || h < 1 || w > static_cast<int>(kMaxSide) || h > static_cast<int>(kMaxSide)) {
        log::tagged(log::Level::Error, kTag, "encode: size %d x %d outside 1…4096", w, h);
        return false;
    }
    const uLong rawSize = static_cast<uLong>(w) * h * 4;
    // compressBound gives the worst-case size, so compress2 does not run out of room. packedSize
    // goes in as the capacity and comes back as the length written; only that many bytes are
    // copied below.
    std::vector<uint8_t> packed(compressBound(rawSize));
    uLongf packedSize = packed.size();
    if (compress2(packed.data(), &packedSize, image.data(), rawSize, Z_BEST_COMPRESSION) != Z_OK) {
        log::tagged(log::Level::Error, kTag, "encode: zlib failed");
        return false;
    }
    out.reserve(kHeaderSize + packedSize);
    out.insert(out.end(), kMagic, kMagic + 4);
    put16(out, kHeaderSize);
    put16(out, kFormatRGBA8888);
    put32(out, static_cast<uint32_t>(w));
    put32(out, static_cast<uint32_t>(h));
    put32(out, premultiplied ? kFlagPremultiplied : 0);
    put32(out, static_cast<uint32_t>(rawSize));
    put32(out, static_cast<uint32_t>(packedSize));
    put32(out, static_cast<uint32_t>(crc32(0L, image.data(), rawSize)));
    out.insert(out.end(), packed.begin(), packed.begin() + packedSize);
    return true;
}

void PackedTexture::registerDecoder() {
    static bool done = false;
    if (done) return;
    done = true;
    // Image's decoder signature has no place for a reason, so the adapter logs it and returns only
    // the result.
    Image::addDecoder(
        "ZTX1", [](const uint8_t* b, size_t n) { return probe(b, n); },
        [](const uint8_t* b, size_t n, Image& out) {
            std::string error;
            if (decode(b, n, out, error)) return true;
            log::tagged(log::Level::Error, kTag, "container refused: %s", error.c_str());
            return false;
        });
}

namespace {
// The texture cache reads containers from the first frame on.
const bool g_registered = (PackedTexture::registerDecoder(), true);
}  // namespace

}  // namespace eng
