// Feeds arbitrary bytes to the property-list reader. Whatever it accepts must
// write out and read back to the same bytes again (the writer's output is a
// fixed point), and nothing may crash, leak or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/Log.h"
#include "core/Value.h"
#include "services/Plist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        eng::log::setSink([](eng::log::Level, const std::string&, const std::string&) {});
        return true;
    }();
    (void)quiet;
    eng::Retained<eng::Value> v = eng::Plist::parse(data, size, "fuzz.plist");
    if (!v) return 0;
    std::string first;
    if (!eng::Plist::serialize(v.get(), first)) std::abort();
    eng::Retained<eng::Value> again = eng::Plist::parse(first.data(), first.size(), "again.plist");
    if (!again) std::abort();
    std::string second;
    if (!eng::Plist::serialize(again.get(), second) || second != first) std::abort();
    return 0;
}
