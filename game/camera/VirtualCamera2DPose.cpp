#include "game/camera/VirtualCamera2DPose.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/MathFunctions.h"
#include "engine/render/Camera.h"

namespace {

// Component-wise interpolation, normalised. q and -q are the same rotation, so the end is negated
// when it lies on the far side: 0 deg to 350 deg then passes 355 deg, not 175 deg. A sum too short to
// normalise (a blend from the all-zero pose, or two opposite quaternions) falls back to the end.
engine::Quat NlerpShorter(engine::Quat a, engine::Quat b, float t) {
  engine::Quat e = b;
  if (engine::Quat::Dot(a, e) < 0) e = {-e.x, -e.y, -e.z, -e.w};
  const float s = 1.0f - t;
  const engine::Quat r{a.x * s + e.x * t, a.y * s + e.y * t, a.z * s + e.z * t, a.w * s + e.w * t};
  const float length = std::sqrt(engine::Quat::Dot(r, r));
  if (length <= engine::kNormalizeEpsilon) return b;
  return {r.x / length, r.y / length, r.z / length, r.w / length};
}

}  // namespace

void VirtualCamera2DPose::ApplyToCamera(engine::Camera& camera) const {
  engine::Transform& t = camera.GetTransform();
  t.SetPositionAndRotation({position, t.Position().z}, rotation);
  camera.orthographicSize = size;
}

VirtualCamera2DPose VirtualCamera2DPose::Lerp(const VirtualCamera2DPose& start,
                                              const VirtualCamera2DPose& end, float t) {
  const float tc = engine::Clamp01(t);
  VirtualCamera2DPose pose;
  pose.position = start.position + (end.position - start.position) * tc;
  pose.rotation = NlerpShorter(start.rotation, end.rotation, tc);
  pose.size = start.size + tc * (end.size - start.size);
  return pose;
}
