#pragma once
// The frame cache lives with sprite frames and animations.
#include "scene/SpriteFrame.h"
