#pragma once
// Pictures the demo and the benchmark draw with, made in memory so neither
// needs the asset pack.
#include <cstdint>

#include "core/Types.h"

namespace eng {
class Texture;
}

namespace demo {

// A soft disc of one colour (premultiplied, as file textures are after loading).
eng::Texture* disc(int size, eng::Color3B colour, const char* key);
// An opaque white heart on transparent ground: a mask for multiply blending.
eng::Texture* heartMask(int size, const char* key);
// A vertical gradient card (opaque).
eng::Texture* card(int w, int h, eng::Color3B top, eng::Color3B bottom, const char* key);

}  // namespace demo
