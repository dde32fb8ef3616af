#pragma once
// Follows its own object (usually a character's body) with exponential smoothing, at a fixed size
// and with a fixed up direction, so the view never rolls with the body it follows.
#include <optional>

#include "engine/math/Vec.h"
#include "game/camera/VirtualCamera2DBase.h"

class VirtualCameraSimple2DFollowing final : public VirtualCamera2DBase {
 public:
  float maxLerpFactor = 10;  // smoothing rate per second
  engine::Vec3 offset{};     // world axes; z is ignored
  engine::Vec2 upDirection{0, 1};
  float size = 6;
  // The view is at least this wide (world units) on any screen shape: on a narrow screen the size
  // grows past `size`. 0: `size` on every screen.
  float minViewWidth = 0;
  // The offset along x (the lead) is at most this share of the view's half width, so what is
  // followed stays on a narrow screen. 0: the offset as it is.
  float maxLeadShare = 0;

  // The remembered, smoothed pose once the first physics step has run; the target before.
  [[nodiscard]] VirtualCamera2DPose GetPose() const override;
  // The unsmoothed pose: own position plus offset (its lead held to maxLeadShare), the up
  // direction, the size fitted to minViewWidth.
  [[nodiscard]] VirtualCamera2DPose GetTargetPose() const;
  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void FixedUpdate() override;

 private:
  // Not saved with the scene; filled at the first physics step and never cleared.
  std::optional<VirtualCamera2DPose> followedPose;
};
