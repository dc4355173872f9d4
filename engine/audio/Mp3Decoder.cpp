#include "audio/Mp3Decoder.h"

#include <mpg123.h>

#include <algorithm>
#include <mutex>

namespace eng {
namespace {

constexpr size_t kFeedChunk = 16 * 1024;
// The smallest MPEG audio frame (layer III, 8 kbit/s at 24 kHz) is 24 bytes;
// 16 leaves room for free-format streams.
constexpr size_t kMinFrameBytes = 16;
// Output frames one input byte can decode to at 44100 Hz: 576 samples from a
// 24-byte frame at 24 kHz, or from a 72-byte frame at 8 kHz, give about 44.
constexpr uint64_t kOutFramesPerByte = 64;

uint32_t bigEndian32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// The init status is static, so a failed first attempt is reported to later callers as well;
// call_once keeps simultaneous first callers from initialising twice.
bool initLibrary(std::string& error) {
    static std::once_flag once;
    static int status = MPG123_OK;
    std::call_once(once, [] { status = mpg123_init(); });
    if (status != MPG123_OK) {
        error = std::string("decoder library: ") + mpg123_plain_strerror(status);
        return false;
    }
    return true;
}

}  // namespace

uint64_t mp3AnnouncedFrames(const unsigned char* bytes, size_t size) {
    // A tag is the word, 4 flag bytes and, when flag bit 0 is set, the frame
    // count. Every occurrence counts: where the decoder finds its first frame
    // depends on what precedes it, so the largest claim anywhere is checked.
    uint64_t most = 0;
    for (size_t i = 0; i + 12 <= size; ++i) {
        const unsigned char* p = bytes + i;
        const bool tag = (p[0] == 'X' && p[1] == 'i' && p[2] == 'n' && p[3] == 'g') ||
                         (p[0] == 'I' && p[1] == 'n' && p[2] == 'f' && p[3] == 'o');
        if (!tag) continue;
        if (bigEndian32(p + 4) & 1u) most = std::max<uint64_t>(most, bigEndian32(p + 8));
    }
    return most;
}

uint64_t mp3MaxFramesIn(size_t size) { return size / kMinFrameBytes + 1; }

// Defined here so the header needs no mpg123 types. The constructor and destructor sit in this
// file because unique_ptr needs the complete type.
struct Mp3Stream::Handle {
    mpg123_handle* mh = nullptr;
};

Mp3Stream::Mp3Stream() : h_(new Handle()) {}

Mp3Stream::~Mp3Stream() { closeHandle(); }

// Clearing mh makes repeated calls harmless: open closes the handle, and start closes it again.
void Mp3Stream::closeHandle() {
    if (h_ && h_->mh) {
        mpg123_delete(h_->mh);
        h_->mh = nullptr;
    }
}

bool Mp3Stream::open(std::shared_ptr<const ByteBuffer> bytes, int rate, std::string& error) {
    closeHandle();
    bytes_ = std::move(bytes);
    rate_ = rate;
    if (!bytes_ || bytes_->empty()) {
        error = "empty file";
        return false;
    }
    if (!initLibrary(error)) return false;
    if (!start()) {
        error = reason_;
        return false;
    }
    return true;
}

bool Mp3Stream::start() {
    closeHandle();
    fed_ = 0;
    ended_ = false;
    decoded_ = 0;
    reason_.clear();
    int err = MPG123_OK;
    mpg123_handle* mh = mpg123_new(nullptr, &err);
    if (!mh) {
        reason_ = std::string("decoder: ") + mpg123_plain_strerror(err);
        return false;
    }
    // Quiet (errors come back as results), one fixed output format.
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // A frame-count tag that claims more frames than the bytes can hold is
    // not believed: the decoder would size its gapless bookkeeping by it (a
    // rate conversion walks every announced frame, minutes for a 2^32 claim).
    tagIgnored_ = mp3AnnouncedFrames(bytes_->data(), bytes_->size()) > mp3MaxFramesIn(bytes_->size());
    if (tagIgnored_) mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_IGNORE_INFOFRAME, 0);
    // Whatever happens inside the decoder, no more sound than the bytes could
    // carry (plus a second for its delay lines).
    budget_ = uint64_t(bytes_->size()) * kOutFramesPerByte * uint64_t(std::max(rate_, 1)) / 44100 + uint64_t(rate_);
    mpg123_format_none(mh);
    if (mpg123_format(mh, rate_, MPG123_STEREO, MPG123_ENC_SIGNED_16) != MPG123_OK ||
        mpg123_open_feed(mh) != MPG123_OK) {
        reason_ = std::string("decoder setup: ") + mpg123_strerror(mh);
        mpg123_delete(mh);
        return false;
    }
    h_->mh = mh;
    return true;
}

bool Mp3Stream::rewind() {
    if (!bytes_) return false;
    return start();
}

size_t Mp3Stream::read(std::vector<int16_t>& out, size_t maxFrames) {
    if (ended_ || !h_->mh || maxFrames == 0) return 0;
    size_t got = 0;
    const size_t base = out.size();
    out.resize(base + maxFrames * 2);
    int idle = 0;  // calls without output or input, a guard against a stuck decoder
    if (decoded_ >= budget_) {
        reason_ = "more sound than the data can hold";
        ended_ = true;
        return 0;
    }
    maxFrames = size_t(std::min<uint64_t>(maxFrames, budget_ - decoded_));
    while (got < maxFrames && !ended_) {
        if (++idle > 64) {
            reason_ = "decoder made no progress";
            ended_ = true;
            break;
        }
        size_t done = 0;
        unsigned char* dst = reinterpret_cast<unsigned char*>(out.data() + base + got * 2);
        int r = mpg123_read(h_->mh, dst, (maxFrames - got) * 4, &done);
        got += done / 4;
        if (done > 0) idle = 0;
        if (r == MPG123_OK || r == MPG123_NEW_FORMAT) {
            if (r == MPG123_NEW_FORMAT) {
                long rate = 0;
                int channels = 0, encoding = 0;
                mpg123_getformat(h_->mh, &rate, &channels, &encoding);
                if (rate != rate_ || channels != 2 || encoding != MPG123_ENC_SIGNED_16) {
                    reason_ = "unsupported output format";
                    ended_ = true;
                }
            }
            continue;
        }
        if (r == MPG123_NEED_MORE) {
            if (fed_ >= bytes_->size()) {
                ended_ = true;  // everything fed: a clean end or a cut file
                break;
            }
            size_t n = std::min(kFeedChunk, bytes_->size() - fed_);
            if (mpg123_feed(h_->mh, bytes_->data() + fed_, n) != MPG123_OK) {
                reason_ = std::string("feed: ") + mpg123_strerror(h_->mh);
                ended_ = true;
            }
            fed_ += n;
            idle = 0;
            continue;
        }
        if (r == MPG123_DONE) {
            ended_ = true;
            break;
        }
        // A decoding error: keep what came before it.
        reason_ = mpg123_strerror(h_->mh);
        ended_ = true;
    }
    out.resize(base + got * 2);
    decoded_ += got;
    return got;
}

bool decodeMp3(const ByteBuffer& bytes, int rate, size_t maxFrames, Pcm& out, std::string& error,
               bool* tagIgnored) {
    out.samples.clear();
    out.rate = rate;
    if (tagIgnored) *tagIgnored = false;
    Mp3Stream stream;
    // The stream only borrows the bytes for the duration of this call.
    std::shared_ptr<const ByteBuffer> view(&bytes, [](const ByteBuffer*) {});
    if (!stream.open(view, rate, error)) return false;
    if (tagIgnored) *tagIgnored = stream.tagIgnored();
    while (!stream.atEnd()) {
        size_t want = std::min<size_t>(64 * 1024, maxFrames + 1 - out.frames());
        stream.read(out.samples, want);
        if (out.frames() > maxFrames) {
            out.samples.clear();
            error = "longer than " + std::to_string(maxFrames / size_t(rate)) + " s";
            return false;
        }
    }
    if (out.frames() == 0) {
        error = stream.stopReason().empty() ? "no MP3 frames" : "no MP3 frames (" + stream.stopReason() + ")";
        return false;
    }
    out.samples.shrink_to_fit();
    return true;
}

}  // namespace eng
