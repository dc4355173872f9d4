#pragma once
// XML property lists <-> value objects.
//
// Reading accepts a UTF-8 byte-order mark, comments, the XML entities and
// character references, an optional DOCTYPE, and a bare <dict> root without
// <plist>. <string> text is kept byte for byte; <date> reads as a String;
// <data> is skipped with a log line. Anything else is refused as a whole
// (null and one log line with the file name and the offset): XML errors, a
// <key> without a value, a value without a key, an unknown element, nesting
// deeper than 32 containers, a file over 8 MB. A duplicate key keeps the last
// value (log). No partial result is ever returned.
//
// Writing serialises to memory and stores through Files::writeAtomic. Keys go
// in byte order with one tab per level, so the same value always gives the
// same bytes. Control characters XML cannot carry are replaced by U+FFFD (log).
//
// The readers return a retained reference (not autoreleased), so reading an
// absolute path may run on any thread; relative names use the lookup cache
// and are main-thread only.
#include <cstddef>
#include <string>

#include "core/Retained.h"
#include "core/Value.h"

namespace eng {

class Plist {
public:
    static constexpr size_t kMaxBytes = 8u << 20;
    static constexpr int kMaxDepth = 32;

    static Retained<Value> read(const std::string& path);
    // The same with a root-kind check (a wrong root is a failure with a log line).
    static Retained<Dictionary> readDict(const std::string& path);
    static Retained<Array> readArray(const std::string& path);

    // Parses bytes already in memory; `name` is the subject of log lines.
    static Retained<Value> parse(const void* data, size_t size, const std::string& name);

    // XML text of a value tree; false (log) when it holds non-value objects
    // or nests deeper than kMaxDepth.
    static bool serialize(const Value* root, std::string& out);
    // serialize + Files::writeAtomic.
    static bool write(const std::string& path, const Value* root);
};

}  // namespace eng
