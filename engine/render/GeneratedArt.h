#pragma once
// Simple pictures made in memory, for screens that must draw without the asset
// pack: the headless demo, the benchmarks and the desktop host's stand-in
// screen. Each is added to the texture cache under the caller's key.
#include <cstdint>

#include "core/Types.h"

namespace eng {
class Texture;
}  // namespace eng

namespace eng::art {

// A soft disc of one colour (premultiplied, as file textures are after loading).
Texture* disc(int size, Color3B colour, const char* key);
// An opaque white heart on transparent ground: a mask for multiply blending.
Texture* heartMask(int size, const char* key);
// A vertical gradient card (opaque).
Texture* card(int w, int h, Color3B top, Color3B bottom, const char* key);

}  // namespace eng::art
