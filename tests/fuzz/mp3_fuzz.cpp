// Feeds arbitrary bytes to the MP3 decoder, both whole-file (effects) and
// streamed in small reads with a rewind (music). Nothing may crash, hang or
// read out of bounds; whatever decodes is whole stereo frames, and never more
// of them than the bytes present can carry (a frame-count tag is no licence).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "audio/Mp3Decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::ByteBuffer bytes(data, data + size);
    eng::Pcm pcm;
    std::string error;
    // At most 10 s of sound: larger claims must be refused, not allocated.
    bool ok = eng::decodeMp3(bytes, 44100, 44100 * 10, pcm, error);
    if (ok && (pcm.frames() == 0 || pcm.samples.size() % 2 != 0)) std::abort();
    if (!ok && error.empty()) std::abort();
    if (pcm.frames() > uint64_t(size) * 64 + 44100) std::abort();

    auto shared = std::make_shared<const eng::ByteBuffer>(std::move(bytes));
    eng::Mp3Stream stream;
    if (!stream.open(shared, 22050, error)) return 0;
    std::vector<int16_t> out;
    for (int pass = 0; pass < 2; ++pass) {
        size_t total = 0;
        while (!stream.atEnd() && total < 22050 * 10) total += stream.read(out, 333);
        out.clear();
        stream.rewind();
    }
    return 0;
}
