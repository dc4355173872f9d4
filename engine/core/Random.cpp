/*
 * Supplies two independent number streams: 32-bit values taken from the system device or, once
 * seeded, from a 64-bit Mersenne Twister, and a 48-bit linear congruential sequence whose single
 * state word advances with each draw.
 */
#include "core/Random.h"

#include <random>

namespace eng::rnd {
namespace {
struct Strong {
    bool seeded = false;
    std::mt19937_64 gen;
    std::random_device device;
};
Strong& strong() {
    static Strong s;
    return s;
}
uint64_t g_x48 = (0x1234ABCD330EULL);
constexpr uint64_t kMask48 = (1ULL << 48) - 1;
}  // namespace

uint32_t strong32() {
    Strong& s = strong();
    if (s.seeded) return static_cast<uint32_t>(s.gen() >> 32);
    return s.device();
}

float signedUnit() {
    // 24 bits of mantissa precision keep the value strictly below 1.
    return static_cast<float>((strong32() >> 8) / 8388608.0 - 1.0);
}

void seedStrongForTests(uint64_t seed) {
    strong().seeded = true;
    strong().gen.seed(seed);
}

void useSystemStrong() { strong().seeded = false; }

void seed48(long s) {
    g_x48 = ((static_cast<uint64_t>(s) & 0xFFFFFFFFULL) << 16) | 0x330EULL;
}

long next48() {
    // The product may exceed 64 bits; unsigned wraparound still leaves the low 48 bits exact, and
    // the mask keeps just those.
    g_x48 = (0x5DEECE66DULL * g_x48 + 0xBULL) & kMask48;
    return static_cast<long>(g_x48 >> 17);
}

double unit48() { return next48() / 2147483648.0; }

}  // namespace eng::rnd
