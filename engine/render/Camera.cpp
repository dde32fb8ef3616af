/*
 * Registers enabled cameras in one static list, from which Main picks, and maps points between
 * world, screen and viewport coordinates. Each mapping goes through the camera's own axes: ToView
 * subtracts its position and undoes its rotation, and FromView reverses that. The public functions
 * around them only scale, shift the origin and, for pixels, flip y.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

namespace engine {
namespace {
std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

Camera* Camera::Main() {
  Camera* any = nullptr;
  for (Camera* c : Cameras()) {
    // A camera awaiting destruction can still be in the list, so it is passed over.
    if (c->GetGameObject().IsDestroyPending()) continue;
    if (c->GetGameObject().CompareTag("MainCamera")) return c;
    if (!any) any = c;
  }
  return any;
}

void Camera::OnEnable() { Cameras().push_back(this); }
void Camera::OnDisable() { std::erase(Cameras(), this); }

float Camera::PixelsPerUnit() const {
  if (orthographicSize <= 0 || screenSize_.y <= 0) return 0;
  // Height 720 and size 5 give 720 / 10 = 72 pixels per unit.
  return screenSize_.y / (2 * orthographicSize);
}

Vec2 Camera::ToView(Vec3 world) const {
  const Transform& t = GetTransform();
  const Vec3 local = t.Rotation().Inverse() * (world - t.Position());
  return local.XY();
}

Vec3 Camera::FromView(Vec2 view) const {
  const Transform& t = GetTransform();
  Vec3 w = t.Position() + t.Rotation() * Vec3{view, 0};
  w.z = 0;
  return w;
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
  const float ppu = PixelsPerUnit();
  const Vec2 v = ToView(world);
  // Screen y grows downward, hence the minus: at 1280 x 720 and 72 pixels per unit, view (1, 1)
  // lands on (712, 288).
  return {screenSize_.x * 0.5f + v.x * ppu, screenSize_.y * 0.5f - v.y * ppu};
}

Affine2D Camera::WorldToScreenMatrix() const {
  // The mapping is affine in world x and y, so three points pin it down.
  const Vec2 o = WorldToScreenPoint({0, 0, 0});
  return {WorldToScreenPoint({1, 0, 0}) - o, WorldToScreenPoint({0, 1, 0}) - o, o};
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
  const float ppu = PixelsPerUnit();
  // A degenerate view would divide by zero below, so every pixel maps to the camera's own x and y.
  if (ppu <= 0) return FromView({});
  return FromView({(screen.x - screenSize_.x * 0.5f) / ppu, (screenSize_.y * 0.5f - screen.y) / ppu});
}

Vec2 Camera::WorldToViewportPoint(Vec3 world) const {
  const Vec2 half = HalfExtents();
  if (half.x <= 0 || half.y <= 0) return {0.5f, 0.5f};
  const Vec2 v = ToView(world);
  return {0.5f + v.x / (2 * half.x), 0.5f + v.y / (2 * half.y)};
}

Vec3 Camera::ViewportToWorldPoint(Vec2 viewport) const {
  const Vec2 half = HalfExtents();
  return FromView({(viewport.x - 0.5f) * 2 * half.x, (viewport.y - 0.5f) * 2 * half.y});
}

void Camera::Reflect(FieldVisitor& v) {
  v("orthographicSize", orthographicSize);
  v("clearColor", clearColor);
}

}  // namespace engine
