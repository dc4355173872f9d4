#pragma once
// MP3 decoding (mpg123) to interleaved signed 16-bit stereo at a fixed rate:
// mono sources are duplicated and other rates converted by the decoder.
//
// Input is untrusted: decoding stops at the first undecodable frame and keeps
// the frames before it (a file cut in the middle plays up to the cut); input
// that yields no frame at all is a failure.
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
    std::string reason_;
};

// Decodes a whole file. False with a reason when it holds no decodable frame
// or would decode to more than maxFrames.
bool decodeMp3(const ByteBuffer& bytes, int rate, size_t maxFrames, Pcm& out, std::string& error);

}  // namespace eng
