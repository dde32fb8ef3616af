#include "game/camera/VirtualCamera2DFixed.h"

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

VirtualCamera2DPose VirtualCamera2DFixed::GetPose() const {
  const engine::Transform& t = GetTransform();
  return {t.Position().XY(), t.Rotation(), SizeForViewWidth(cameraSize, minViewWidth)};
}

void VirtualCamera2DFixed::Reflect(engine::FieldVisitor& v) {
  v("cameraSize", cameraSize);
  v("minViewWidth", minViewWidth);
}
