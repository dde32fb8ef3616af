#pragma once
// Where sounds are heard from: the camera. The rendering module sets it every frame from the camera
// that draws the world; until then the listener stands at the origin.
#include "engine/math/Vec.h"

namespace engine {

struct AudioListenerPose {
  Vec2 position;         // world units
  float rotation = 0;    // degrees, counter-clockwise about the view axis
  float halfWidth = 10;  // world units from the view's centre to its left or right edge
};

}  // namespace engine
