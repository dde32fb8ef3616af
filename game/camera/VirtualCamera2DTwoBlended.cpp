/*
 * Asks both cameras for their poses on each call and interpolates; nothing is cached, so the mix
 * follows moving cameras.
 */
#include "game/camera/VirtualCamera2DTwoBlended.h"

#include "engine/core/Reflect.h"

namespace {
VirtualCamera2DPose PoseOf(const engine::Ref<VirtualCamera2DBase>& camera) {
  const VirtualCamera2DBase* c = camera.Get();
  return c ? c->GetPose() : VirtualCamera2DPose{};
}
}  // namespace

VirtualCamera2DPose VirtualCamera2DTwoBlended::GetPose() const {
  const VirtualCamera2DPose first = PoseOf(camera1);
  // Lerp clamps the weight: 1.5 gives the same pose as 1.
  return VirtualCamera2DPose::Lerp(first, PoseOf(camera2), t);
}

void VirtualCamera2DTwoBlended::Reflect(engine::FieldVisitor& v) {
  v("camera1", camera1);
  v("camera2", camera2);
  v("t", t);
}
