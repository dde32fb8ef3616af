/*
 * Widens a camera size to reach a minimum view width: at aspect 0.5, width 8 needs size 8.
 */
#include "game/camera/VirtualCamera2DBase.h"

#include <algorithm>

#include "engine/render/Camera.h"

float VirtualCamera2DBase::ScreenAspect() {
  const engine::Camera* camera = engine::Camera::Main();
  return camera && camera->ScreenSize().y > 0 ? camera->Aspect() : 16.0f / 9.0f;
}

float VirtualCamera2DBase::SizeForViewWidth(float size, float minViewWidth) {
  return std::max(size, minViewWidth / (2 * ScreenAspect()));
}
