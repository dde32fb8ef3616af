#pragma once
// Where the scene camera should be: a 2D position, a rotation and an orthographic size. A small
// value record, copied everywhere.
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine {
class Camera;
}

struct VirtualCamera2DPose {
  engine::Vec2 position{};
  // All four components 0 by default, so the "no camera" pose is all zero.
  engine::Quat rotation{0, 0, 0, 0};
  float size = 0;

  // Moves the camera's object to the pose at its own depth (z is never changed), then sets the
  // orthographic size.
  void ApplyToCamera(engine::Camera& camera) const;

  // Position, rotation and size from start to end with t clamped to [0, 1], so a curve or weight
  // outside that range saturates instead of overshooting. Rotations take the shorter way round.
  [[nodiscard]] static VirtualCamera2DPose Lerp(const VirtualCamera2DPose& start,
                                                const VirtualCamera2DPose& end, float t);
};
