/*
 * Turns encoded pictures into RGBA pixels and back. Loading reads the whole file, picks a decoder
 * by the leading bytes, decodes into temporaries and moves the result into the Image only on
 * success, premultiplying if asked. Saving encodes into memory first, then replaces the file,
 * drops the cached texture for that path and sends the stored notice. libpng and libjpeg report
 * errors by longjmp, so each codec function sets its jump point before the calls that can fail and
 * frees its C resources there. Registered extra decoders share one list, tried in order of
 * registration.
 */
#include "render/Image.h"

#include <jpeglib.h>
#include <png.h>

#include <sys/stat.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/Log.h"
#include "render/TextureCache.h"
#include "services/Files.h"

namespace eng {
namespace {

// Limit for each side, in pixels. At the limit a picture takes 16384 × 16384 × 4 = 2^30 bytes, so
// the size products still fit a 32-bit size_t.
constexpr int kMaxSide = 16384;

// One entry made by Image::addDecoder; the name is used just for the log line when decoding fails.
struct ExtraDecoder {
    std::string name;
    Image::Probe probe;
    Image::Decode decode;
};

std::vector<ExtraDecoder>& extraDecoders() {
    // Built on the first call, so a decoder can be registered from another file's static
    // initialiser, whatever order those run in.
    static std::vector<ExtraDecoder> list;
    return list;
}

bool isPng(const uint8_t* b, size_t n) {
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return n >= 8 && std::memcmp(b, sig, 8) == 0;
}

bool isJpeg(const uint8_t* b, size_t n) { return n >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF; }

// Folds ASCII capitals in s but not in suffix, so the suffix must be given in lower case: "A.JPG"
// matches ".jpg".
bool endsWithNoCase(const std::string& s, const char* suffix) {
    size_t n = std::strlen(suffix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        char a = s[s.size() - n + i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (a != suffix[i]) return false;
    }
    return true;
}

// --- PNG ------------------------------------------------------------------------

struct PngIo {
    // Reading uses bytes, size and pos, which is the offset of the next unread byte; writing uses
    // out instead.
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    size_t pos = 0;
    std::vector<uint8_t>* out = nullptr;
    png_bytep* rows = nullptr;  // lives here, not in a local, so it survives longjmp
    char error[256] = {0};
};

// libpng requires that its error handler does not return. This one keeps the message in the PngIo,
// then jumps to the setjmp in decodePng or writePng.
void pngError(png_structp png, png_const_charp msg) {
    auto* io = static_cast<PngIo*>(png_get_error_ptr(png));
    std::snprintf(io->error, sizeof io->error, "%s", msg ? msg : "unknown error");
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

void pngRead(png_structp png, png_bytep dst, png_size_t n) {
    auto* io = static_cast<PngIo*>(png_get_io_ptr(png));
    // libpng expects exactly n bytes or an error, so a short input ends the decode here instead of
    // copying past the end of the buffer.
    if (io->pos + n > io->size) png_error(png, "file is truncated");
    std::memcpy(dst, io->bytes + io->pos, n);
    io->pos += n;
}

void pngWrite(png_structp png, png_bytep src, png_size_t n) {
    auto* io = static_cast<PngIo*>(png_get_io_ptr(png));
    io->out->insert(io->out->end(), src, src + n);
}

void pngFlush(png_structp) {}

// Decodes into pixels (RGBA, top-down). Only C-style state lives across setjmp.
bool decodePng(const uint8_t* bytes, size_t size, std::vector<uint8_t>& pixels, int& w, int& h, bool& alpha,
               std::string& err) {
    PngIo io;
    io.bytes = bytes;
    io.size = size;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &io, pngError, pngWarning);
    if (!png) {
        err = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // Errors raised by the libpng calls below land here, as does a failed info allocation, which
    // leaves io.error empty and so gives "cannot read". io.rows is null until it is allocated, and
    // freeing null does nothing.
    if (!info || setjmp(png_jmpbuf(png))) {
        err = io.error[0] ? io.error : "cannot read";
        std::free(io.rows);
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return false;
    }
    png_set_read_fn(png, &io, pngRead);
    png_read_info(png, info);
    png_uint_32 pw = png_get_image_width(png, info);
    png_uint_32 ph = png_get_image_height(png, info);
    // Checked before the pixel buffer is allocated, so a header with a huge size costs no memory.
    // png_error leaves through the setjmp branch above.
    if (pw == 0 || ph == 0 || pw > kMaxSide || ph > kMaxSide) png_error(png, "unsupported image size");
    int colorType = png_get_color_type(png, info);
    int depth = png_get_bit_depth(png, info);
    bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // A tRNS chunk gives transparency to a file whose colour type has no alpha channel, so it
    // counts as alpha too.
    alpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || hasTrns;
    // From here to the filler, the transforms bring each PNG layout to 8-bit RGBA. A 1-bit grey
    // file without tRNS, for example, is widened to 8 bits, copied to three channels and given
    // 0xFF as its fourth byte.
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (hasTrns) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!alpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    // Lets png_read_image merge the passes of an interlaced file. Like the transforms above, it
    // must be set before png_read_update_info, which works out the final row layout.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The row pointers below are pw × 4 bytes apart; a longer row would run into the next one, and
    // the last row past the buffer.
    if (png_get_rowbytes(png, info) != static_cast<size_t>(pw) * 4) png_error(png, "unexpected row layout");
    pixels.assign(static_cast<size_t>(pw) * ph * 4, 0);
    io.rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * ph));
    if (!io.rows) png_error(png, "out of memory");
    // The rows point straight into pixels, so the vector must not be resized until png_read_image
    // is done.
    for (png_uint_32 y = 0; y < ph; ++y) io.rows[y] = pixels.data() + static_cast<size_t>(y) * pw * 4;
    png_read_image(png, io.rows);
    // Reads on to the end of the file's chunks, so a file cut off after its picture data still
    // fails.
    png_read_end(png, nullptr);
    std::free(io.rows);
    io.rows = nullptr;
    png_destroy_read_struct(&png, &info, nullptr);
    // The size is handed out only once the whole decode has succeeded.
    w = static_cast<int>(pw);
    h = static_cast<int>(ph);
    return true;
}

// The libpng part of encoding, free of C++ objects that longjmp could skip.
bool writePng(std::vector<uint8_t>& out, int w, int h, bool rgb, png_bytep* rows) {
    PngIo io;
    io.out = &out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &io, pngError, pngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        log::tagged(log::Level::Error, "Image", "PNG encoding failed: %s", io.error);
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_set_write_fn(png, &io, pngWrite, pngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
                 rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// --- JPEG -----------------------------------------------------------------------

struct JpegError {
    // Must stay the first member: libjpeg hands back a pointer to mgr, and the handlers cast it to
    // the whole JpegError.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    unsigned char* row;  // lives here, not in a local, so it survives longjmp
    char message[JMSG_LENGTH_MAX];
};

// libjpeg's error_exit must not return, so this formats the message and jumps to the setjmp of the
// decode or encode in progress.
void jpegErrorExit(j_common_ptr cinfo) {
    auto* e = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, e->message);
    std::longjmp(e->jump, 1);
}

void jpegSilent(j_common_ptr, int) {}

// Warnings while decoding mean damaged data (a truncated file decodes as grey):
// keep the first one and fail the decode.
void jpegDecodeMessage(j_common_ptr cinfo, int level) {
    // Negative levels are warnings; zero and above are trace messages, which are dropped.
    if (level >= 0) return;
    auto* e = reinterpret_cast<JpegError*>(cinfo->err);
    // This handler replaces the library's own, which would have counted the warnings, so it must
    // count them itself for the check at the end of decodeJpeg.
    if (e->mgr.num_warnings++ == 0) (*cinfo->err->format_message)(cinfo, e->message);
}

bool decodeJpeg(const uint8_t* bytes, size_t size, std::vector<uint8_t>& pixels, int& w, int& h,
                std::string& err) {
    jpeg_decompress_struct cinfo;
    JpegError jerr;
    // Clears message so that the error branch can tell whether a text was stored. It has to come
    // before jpeg_std_error, which fills in mgr.
    std::memset(&jerr, 0, sizeof jerr);
    cinfo.err = jpeg_std_error(&jerr.mgr);
    jerr.mgr.error_exit = jpegErrorExit;
    jerr.mgr.emit_message = jpegDecodeMessage;
    jerr.row = nullptr;
    // Set before jpeg_create_decompress, since that call can already report an error.
    if (setjmp(jerr.jump)) {
        err = jerr.message[0] ? jerr.message : "cannot read";
        std::free(jerr.row);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, const_cast<unsigned char*>(bytes), static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    // Has the library convert to RGB, so a grey file also yields three bytes a pixel. It must
    // follow jpeg_read_header, which sets a default, and precede jpeg_start_decompress.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_width == 0 || cinfo.output_height == 0 || cinfo.output_width > kMaxSide ||
        cinfo.output_height > kMaxSide || cinfo.output_components != 3) {
        std::snprintf(jerr.message, sizeof jerr.message, "unsupported image size or colour layout");
        // Jumps within the same function so that this failure shares the cleanup above.
        std::longjmp(jerr.jump, 1);
    }
    unsigned pw = cinfo.output_width, ph = cinfo.output_height;
    // Filling with 255 makes the picture opaque in advance; the copy loop below writes only the
    // three colour bytes.
    pixels.assign(static_cast<size_t>(pw) * ph * 4, 255);
    jerr.row = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(pw) * 3));
    unsigned char* row = jerr.row;
    if (!row) {
        std::snprintf(jerr.message, sizeof jerr.message, "out of memory");
        std::longjmp(jerr.jump, 1);
    }
    while (cinfo.output_scanline < ph) {
        // Taken before the read, because jpeg_read_scanlines advances output_scanline.
        unsigned y = cinfo.output_scanline;
        JSAMPROW rp = row;
        jpeg_read_scanlines(&cinfo, &rp, 1);
        uint8_t* dst = pixels.data() + static_cast<size_t>(y) * pw * 4;
        for (unsigned x = 0; x < pw; ++x) {
            dst[x * 4 + 0] = row[x * 3 + 0];
            dst[x * 4 + 1] = row[x * 3 + 1];
            dst[x * 4 + 2] = row[x * 3 + 2];
        }
    }
    jpeg_finish_decompress(&cinfo);
    std::free(jerr.row);
    // Damaged data does not stop the loop, so the verdict comes after the last row. The message is
    // that of the first warning.
    if (jerr.mgr.num_warnings > 0) {
        err = jerr.message;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_destroy_decompress(&cinfo);
    w = static_cast<int>(pw);
    h = static_cast<int>(ph);
    return true;
}

}  // namespace

// --- Image ----------------------------------------------------------------------

Image* Image::create(int w, int h) {
    auto* img = new Image();
    if (!img->init(w, h)) {
        delete img;
        return nullptr;
    }
    img->autorelease();
    return img;
}

Image* Image::createFromFile(const std::string& path) {
    auto* img = new Image();
    if (!img->load(path)) {
        delete img;
        return nullptr;
    }
    img->autorelease();
    return img;
}

bool Image::init(int w, int h) {
    // A bad size returns before any member changes, so the image keeps its former content.
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        log::tagged(log::Level::Error, "Image", "bad image size %d x %d", w, h);
        return false;
    }
    width_ = w;
    height_ = h;
    hasAlpha_ = true;
    premultiplied_ = false;
    pixels_.assign(static_cast<size_t>(w) * h * 4, 0);
    return true;
}

bool Image::load(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!fileio::readAll(path, bytes)) {
        log::tagged(log::Level::Error, "Image", "cannot open \"%s\"", path.c_str());
        return false;
    }
    return loadFromMemory(bytes.data(), bytes.size(), path);
}

// Decodes into locals or a temporary Image, so a failed load leaves this image as it was. The
// first extra decoder whose probe accepts the bytes decides the result; if its decode fails, no
// other is tried.
bool Image::loadFromMemory(const uint8_t* bytes, size_t size, const std::string& name, bool premul) {
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    bool alpha = false;
    std::string err;
    bool ok = false;
    // An empty file reads successfully and may arrive here as a null pointer, which the tests on
    // bytes turn into the ordinary "neither PNG nor JPEG" failure.
    if (bytes && isPng(bytes, size)) {
        ok = decodePng(bytes, size, pixels, w, h, alpha, err);
    } else if (bytes && isJpeg(bytes, size)) {
        ok = decodeJpeg(bytes, size, pixels, w, h, err);
        alpha = false;
    } else {
        for (const ExtraDecoder& d : extraDecoders()) {
            if (bytes && d.probe(bytes, size)) {
                Image tmp;
                // The buffer of an extra decoder must match its stated size, because pixel and
                // setPixel compute offsets from width and height alone.
                if (!d.decode(bytes, size, tmp) || tmp.width_ <= 0 || tmp.height_ <= 0 ||
                    tmp.pixels_.size() != static_cast<size_t>(tmp.width_) * tmp.height_ * 4) {
                    log::tagged(log::Level::Error, "Image", "cannot decode \"%s\" (%s)", name.c_str(), d.name.c_str());
                    return false;
                }
                width_ = tmp.width_;
                height_ = tmp.height_;
                hasAlpha_ = tmp.hasAlpha_;
                pixels_.swap(tmp.pixels_);
                // premultiply works on this image's own pixels, so it follows the swap. Colours
                // that arrive premultiplied are not scaled again, nor turned back when premul is
                // false; their flag then stays true.
                if (premul && !tmp.premultiplied_) premultiply();
                premultiplied_ = premul || tmp.premultiplied_;
                return true;
            }
        }
        log::tagged(log::Level::Error, "Image", "\"%s\" is neither PNG nor JPEG", name.c_str());
        return false;
    }
    if (!ok) {
        log::tagged(log::Level::Error, "Image", "cannot decode \"%s\": %s", name.c_str(), err.c_str());
        return false;
    }
    width_ = w;
    height_ = h;
    hasAlpha_ = alpha;
    pixels_.swap(pixels);
    if (premul && hasAlpha_) premultiply();
    // At alpha 255 straight and premultiplied colours are equal, so an opaque picture is flagged
    // premultiplied even when premul is false.
    premultiplied_ = premul || !hasAlpha_;
    return true;
}

Color4B Image::pixel(int x, int y) const {
    // Reading outside the picture gives transparent black, and setPixel ignores such positions, so
    // callers may run over the edges.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color4B(0, 0, 0, 0);
    const uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

void Image::setPixel(int x, int y, Color4B c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
    p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
}

void Image::fill(Color4B c) {
    for (size_t i = 0; i + 3 < pixels_.size(); i += 4) {
        pixels_[i] = c.r; pixels_[i + 1] = c.g; pixels_[i + 2] = c.b; pixels_[i + 3] = c.a;
    }
}

// Changes the bytes but not the premultiplied flag, so the caller must keep the two in step; a
// second call would darken the colours again.
void Image::premultiply() {
    for (size_t i = 0; i + 3 < pixels_.size(); i += 4) {
        unsigned a = pixels_[i + 3];
        if (a == 255) continue;
        // Adding 127 rounds to the nearest value: colour 200 at alpha 128 gives (25600 + 127) /
        // 255 = 100. At alpha 0 the colour becomes 0 and cannot be recovered.
        for (int k = 0; k < 3; ++k) pixels_[i + k] = static_cast<uint8_t>((pixels_[i + k] * a + 127) / 255);
    }
}

void Image::unpremultiply() {
    for (size_t i = 0; i + 3 < pixels_.size(); i += 4) {
        unsigned a = pixels_[i + 3];
        if (a == 0 || a == 255) continue;
        for (int k = 0; k < 3; ++k) {
            // Adding a / 2 rounds the division. The way back is not exact: 100 at alpha 128 gives
            // (25500 + 64) / 128 = 199, where premultiply had started from 200.
            unsigned c = (pixels_[i + k] * 255u + a / 2) / a;
            // A colour above its own alpha would overflow a byte: 200 at alpha 100 gives 510,
            // which is stored as 255.
            pixels_[i + k] = static_cast<uint8_t>(c > 255 ? 255 : c);
        }
    }
}

void Image::addDecoder(const std::string& name, Probe probe, Decode decode) {
    // An empty function would throw when called during a load, so such an entry is not added.
    // Names are not compared: a repeated one is appended, and the earlier entry is still probed
    // first.
    if (!probe || !decode) return;
    extraDecoders().push_back({name, std::move(probe), std::move(decode)});
}

bool Image::encodePng(const Image& img, bool dropAlpha, std::vector<uint8_t>& out) {
    out.clear();
    if (img.width_ <= 0 || img.height_ <= 0) return false;
    const int w = img.width_, h = img.height_;
    const int channels = dropAlpha ? 3 : 4;
    std::vector<uint8_t> rgb;
    // Dropping alpha copies the colour bytes unchanged, so premultiplied colours stay darkened in
    // the file.
    if (dropAlpha) {
        rgb.resize(static_cast<size_t>(w) * h * 3);
        for (size_t i = 0, n = static_cast<size_t>(w) * h; i < n; ++i) {
            rgb[i * 3] = img.pixels_[i * 4];
            rgb[i * 3 + 1] = img.pixels_[i * 4 + 1];
            rgb[i * 3 + 2] = img.pixels_[i * 4 + 2];
        }
    }
    const uint8_t* src = dropAlpha ? rgb.data() : img.pixels_.data();
    std::vector<png_bytep> rows(static_cast<size_t>(h));
    // libpng wants non-const row pointers but does not write through them here. rgb and rows
    // belong to this function, so they outlive the whole writePng call.
    for (int y = 0; y < h; ++y) rows[y] = const_cast<png_bytep>(src + static_cast<size_t>(y) * w * channels);
    return writePng(out, w, h, dropAlpha, rows.data());
}

bool Image::encodeJpeg(const Image& img, int quality, std::vector<uint8_t>& out) {
    out.clear();
    if (img.width_ <= 0 || img.height_ <= 0) return false;
    const int w = img.width_, h = img.height_;
    // Created before setjmp, so a jump back does not skip its destructor.
    std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
    jpeg_compress_struct cinfo;
    JpegError jerr;
    std::memset(&jerr, 0, sizeof jerr);
    cinfo.err = jpeg_std_error(&jerr.mgr);
    jerr.mgr.error_exit = jpegErrorExit;
    jerr.mgr.emit_message = jpegSilent;
    unsigned char* buffer = nullptr;
    unsigned long bufferSize = 0;
    if (setjmp(jerr.jump)) {
        log::tagged(log::Level::Error, "Image", "JPEG encoding failed: %s", jerr.message);
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        return false;
    }
    jpeg_create_compress(&cinfo);
    // With a null buffer the library allocates the output itself and grows it as needed; freeing
    // it is left to this function.
    jpeg_mem_dest(&cinfo, &buffer, &bufferSize);
    cinfo.image_width = static_cast<JDIMENSION>(w);
    cinfo.image_height = static_cast<JDIMENSION>(h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; they also set a quality, so
    // jpeg_set_quality must come after.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // The source row has four bytes a pixel and the JPEG row three, so alpha is left out and
        // the colours are not un-premultiplied.
        const uint8_t* src = img.pixels_.data() + static_cast<size_t>(cinfo.next_scanline) * w * 4;
        for (int x = 0; x < w; ++x) {
            row[x * 3] = src[x * 4];
            row[x * 3 + 1] = src[x * 4 + 1];
            row[x * 3 + 2] = src[x * 4 + 2];
        }
        JSAMPROW rp = row.data();
        jpeg_write_scanlines(&cinfo, &rp, 1);
    }
    jpeg_finish_compress(&cinfo);
    // buffer and bufferSize are final only after jpeg_finish_compress, so the copy waits for it.
    out.assign(buffer, buffer + bufferSize);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return true;
}

bool Image::save(const std::string& path, bool dropAlpha) const {
    // Other endings, or none, give a PNG.
    bool jpeg = endsWithNoCase(path, ".jpg") || endsWithNoCase(path, ".jpeg");
    return saveAs(path, jpeg ? FileFormat::Jpeg : FileFormat::Png, dropAlpha);
}

bool Image::saveAs(const std::string& path, FileFormat format, bool dropAlpha) const {
    if (path.empty()) {
        log::tagged(log::Level::Error, "Image", "save: empty path");
        return false;
    }
    std::vector<uint8_t> bytes;
    bool jpeg = format == FileFormat::Jpeg;
    // The JPEG branch has a fixed quality of 90 and ignores dropAlpha. Encoding finishes in memory
    // before the file is touched, so a failure here leaves the old file in place.
    bool ok = jpeg ? encodeJpeg(*this, 90, bytes) : encodePng(*this, dropAlpha, bytes);
    if (!ok) {
        log::tagged(log::Level::Error, "Image", "cannot encode \"%s\"", path.c_str());
        return false;
    }
    // The one writer of saved data: flushed to storage before it replaces the old file.
    if (!Files::writeAtomic(path, bytes.data(), bytes.size())) return false;
    // The file changed under the cache: the next load must read it again.
    TextureCache::instance().invalidate(path);
    // Comes last, so the notice goes out only when the new file is in place and the stale cache
    // entry is gone.
    Files::notifyStored(path);
    return true;
}

// --- files ------------------------------------------------------------------------

namespace fileio {

bool isAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

bool readAll(const std::string& path, std::vector<uint8_t>& out) {
    out.clear();
    // A picture file is never this large; a bigger one is refused unread.
    struct stat st;
    // Directories and other special files are refused along with missing ones.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || uint64_t(st.st_size) > Files::kDefaultMaxRead)
        return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    // fread returns 0 both at the end of the file and on an error; ferror tells them apart. After
    // an error out may hold the part already read.
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

}  // namespace fileio

}  // namespace eng
