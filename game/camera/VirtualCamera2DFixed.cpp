/*
 * Builds a pose from the object's transform and a width-adjusted size.
 */
#include "game/camera/VirtualCamera2DFixed.h"

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

VirtualCamera2DPose VirtualCamera2DFixed::GetPose() const {
  const engine::Transform& t = GetTransform();
  const float size = SizeForViewWidth(cameraSize, minViewWidth);
  engine::Vec2 position = t.Position().XY();
  // Size is half the view height: growing from 6 to 8 moves the centre up 2.
  if (growUpward) position += t.Up().XY() * (size - cameraSize);
  return {position, t.Rotation(), size};
}

void VirtualCamera2DFixed::Reflect(engine::FieldVisitor& v) {
  v("cameraSize", cameraSize);
  v("minViewWidth", minViewWidth);
  v("growUpward", growUpward);
}
