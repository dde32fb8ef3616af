/*
 * Each physics step moves a remembered pose part of the way toward the target pose, computed
 * afresh from the object's position and the settings, and GetPose answers the remembered one as
 * soon as it exists.
 */
#include "game/camera/VirtualCameraSimple2DFollowing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

VirtualCamera2DPose VirtualCameraSimple2DFollowing::GetPose() const {
  return followedPose ? *followedPose : GetTargetPose();
}

VirtualCamera2DPose VirtualCameraSimple2DFollowing::GetTargetPose() const {
  const float shownSize = SizeForViewWidth(size, minViewWidth);
  engine::Vec2 lead = offset.XY();
  if (maxLeadShare > 0) {
    // With a shown size of 6 at aspect 0.5 the half width is 3, so a share of 0.5 holds the lead
    // within 1.5 either way.
    const float most = maxLeadShare * shownSize * ScreenAspect();
    lead.x = std::clamp(lead.x, -most, most);
  }
  const engine::Vec2 position = GetTransform().Position().XY() + lead;
  const engine::Quat rotation = engine::Quat::LookRotation({0, 0, 1}, {upDirection.x, upDirection.y, 0});
  return {position, rotation, shownSize};
}

void VirtualCameraSimple2DFollowing::FixedUpdate() {
  if (!followedPose) {
    // Starting on the target keeps the view from gliding in from the all-zero pose.
    followedPose = GetTargetPose();
    return;
  }
  // The share of the gap closed per step, chosen so the rate per second is the same at any step length.
  const float k = 1.0f - std::exp(-maxLerpFactor * engine::Time::FixedDeltaTime());
  followedPose = VirtualCamera2DPose::Lerp(*followedPose, GetTargetPose(), k);
}

void VirtualCameraSimple2DFollowing::Reflect(engine::FieldVisitor& v) {
  v("maxLerpFactor", maxLerpFactor);
  v("offset", offset);
  v("upDirection", upDirection);
  v("size", size);
  v("minViewWidth", minViewWidth);
  v("maxLeadShare", maxLeadShare);
}
