#pragma once
// A fixed-weight mix of two other virtual cameras: t = 0 frames camera1, 1 frames camera2.
#include "engine/core/Ref.h"
#include "game/camera/VirtualCamera2DBase.h"

class VirtualCamera2DTwoBlended final : public VirtualCamera2DBase {
 public:
  engine::Ref<VirtualCamera2DBase> camera1;
  engine::Ref<VirtualCamera2DBase> camera2;
  float t = 0.5f;

  // Both cameras must be set; a missing one answers the all-zero pose, so the mix still yields a
  // pose instead of reading a camera that is gone.
  [[nodiscard]] VirtualCamera2DPose GetPose() const override;
  void Reflect(engine::FieldVisitor& v) override;
};
