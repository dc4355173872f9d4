#pragma once
// The two random sources: a strong uniform 32-bit source and the classic
// 48-bit linear congruential generator. Both can be seeded by tests.
#include <cstdint>

namespace eng::rnd {

uint32_t strong32();
float signedUnit();  // in [-1, 1)
void seedStrongForTests(uint64_t seed);
void useSystemStrong();

// X = ((s mod 2^32) << 16) | 0x330E; X = (0x5DEECE66D X + 0xB) mod 2^48.
void seed48(long s);
long next48();     // X >> 17 (31 bits)
double unit48();   // next48 / 2^31, in [0, 1)

}  // namespace eng::rnd
