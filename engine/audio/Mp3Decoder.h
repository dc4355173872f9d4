#pragma once
// MP3 decoding (mpg123) to interleaved signed 16-bit stereo at a fixed rate:
// mono sources are duplicated and other rates converted by the decoder.
//
// Input is untrusted: decoding stops at the first undecodable frame and keeps
// the frames before it (a file cut in the middle plays up to the cut); input
// that yields no frame at all is a failure. Nothing the file announces about
// itself is trusted for sizes or loops: a frame-count tag that claims more
// frames than the bytes can hold is ignored, and the decoded length is capped
// by what the bytes present could carry.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

using ByteBuffer = std::vector<unsigned char>;

// Decoded sound: frames of two interleaved samples.
struct Pcm {
    std::vector<int16_t> samples;
    int rate = 0;
    size_t frames() const { return samples.size() / 2; }
    double seconds() const { return rate > 0 ? double(frames()) / rate : 0; }
};

// Incremental decoder over a file held in memory (music streaming).
class Mp3Stream {
public:
    Mp3Stream();
    ~Mp3Stream();
    Mp3Stream(const Mp3Stream&) = delete;
    Mp3Stream& operator=(const Mp3Stream&) = delete;

    // False with a reason when the decoder cannot be set up.
    bool open(std::shared_ptr<const ByteBuffer> bytes, int rate, std::string& error);
    // Appends up to maxFrames frames to out; answers the number appended.
    // 0 together with atEnd() means the stream is over.
    size_t read(std::vector<int16_t>& out, size_t maxFrames);
    bool atEnd() const { return ended_; }
    // Frames decoded since open or the last rewind.
    uint64_t decodedFrames() const { return decoded_; }
    // Starts again from the first byte.
    bool rewind();
    // Why decoding stopped early ("" at a clean end).
    const std::string& stopReason() const { return reason_; }
    // True when the file's frame-count tag claimed more frames than its bytes
    // can hold and was therefore ignored (the tag frame is decoded as audio).
    bool tagIgnored() const { return tagIgnored_; }
    // The most frames the bytes present could decode to at this rate.
    uint64_t frameBudget() const { return budget_; }

private:
    bool start();
    void closeHandle();

    struct Handle;
    std::unique_ptr<Handle> h_;
    std::shared_ptr<const ByteBuffer> bytes_;
    size_t fed_ = 0;
    int rate_ = 0;
    bool ended_ = false;
    uint64_t decoded_ = 0;
    uint64_t budget_ = 0;
    bool tagIgnored_ = false;
    std::string reason_;
};

// The largest frame count that any frame-count tag ("Xing" / "Info") in the
// bytes announces, or 0 when none does.
uint64_t mp3AnnouncedFrames(const unsigned char* bytes, size_t size);
// The most MPEG audio frames `size` bytes can hold (the smallest frame is
// longer than 16 bytes).
uint64_t mp3MaxFramesIn(size_t size);

// Decodes a whole file. False with a reason when it holds no decodable frame
// or would decode to more than maxFrames. `tagIgnored`, when given, tells
// whether the file's frame-count tag was ignored as impossible.
bool decodeMp3(const ByteBuffer& bytes, int rate, size_t maxFrames, Pcm& out, std::string& error,
               bool* tagIgnored = nullptr);

}  // namespace eng
