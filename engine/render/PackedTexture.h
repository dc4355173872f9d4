#pragma once
// The packed texture container ("*.pvr.ccz" files): one RGBA8888 picture,
// zlib-compressed, behind a 32-byte header of our own (little-endian):
//
//   0  magic "ZTX1"            16  flags (bit 0: colours premultiplied)
//   4  header size (32)        20  uncompressed size = width × height × 4
//   6  pixel format (1)        24  compressed size
//   8  width (1…4096)          28  CRC-32 of the uncompressed pixels
//  12  height (1…4096)         32  zlib stream of exactly the compressed size
//
// Every header field is checked before anything is allocated; the stream must
// inflate to exactly the declared size and match the CRC. The texture cache
// finds the format by the magic (registerDecoder), never by the file name.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class Image;

class PackedTexture {
public:
    static constexpr uint32_t kHeaderSize = 32;
    static constexpr uint32_t kMaxSide = 4096;
    static constexpr uint16_t kFormatRGBA8888 = 1;
    static constexpr uint32_t kFlagPremultiplied = 1;

    // True when the bytes start with the container's magic.
    static bool probe(const uint8_t* bytes, size_t size);
    // Decodes into `out` (rows top-down, premultiplied flag from the header).
    // False with the reason in `error` (nothing allocated for a bad header).
    static bool decode(const uint8_t* bytes, size_t size, Image& out, std::string& error);
    // Writes an image as a container; `premultiplied` sets the header flag
    // (the bytes are stored as they are).
    static bool encode(const Image& image, bool premultiplied, std::vector<uint8_t>& out);
    // Registers the decoder with Image (idempotent). Also done at start-up by a
    // static initialiser of this file.
    static void registerDecoder();
};

}  // namespace eng
