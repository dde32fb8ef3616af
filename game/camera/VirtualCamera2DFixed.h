#pragma once
// A fixed framing at its own object's position and rotation.
#include "game/camera/VirtualCamera2DBase.h"

class VirtualCamera2DFixed final : public VirtualCamera2DBase {
 public:
  float cameraSize = 6;
  // The framing is at least this wide (world units) on any screen shape: on a narrow screen its
  // size grows past cameraSize. 0: cameraSize on every screen.
  float minViewWidth = 0;
  // When minViewWidth makes the view taller than cameraSize, it grows upward: its bottom edge stays
  // where cameraSize puts it, so what stands on the ground stays at the bottom of the picture.
  bool growUpward = false;

  [[nodiscard]] VirtualCamera2DPose GetPose() const override;
  void Reflect(engine::FieldVisitor& v) override;
};
