#pragma once
// An orthographic 2D camera. It looks down the world -z axis from its object's position; its object's
// rotation about z turns the view. The visible area is 2 * orthographicSize world units high and
// as wide as the render target's aspect makes it.
//
// Screen coordinates are logical render pixels: origin at the top-left corner, x right, y down.
#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "engine/render/Affine2D.h"

namespace engine {

class Camera final : public Component {
 public:
  // Half the view height in world units. Values <= 0 draw nothing (the view is degenerate).
  float orthographicSize = 5;
  // The colour the frame is cleared to before the world is drawn.
  Color clearColor{0.19f, 0.30f, 0.47f, 1};

  // The first active, enabled camera: the one tagged "MainCamera" if any, else any camera.
  // Null when the scene has none. Looks through the registered cameras only (no allocation).
  [[nodiscard]] static Camera* Main();

  // The render target size in pixels the mapping functions use. The Renderer sets it every frame;
  // tests may set it directly. Defaults to 1280 x 720.
  void SetScreenSize(Vec2 pixels) { screenSize_ = pixels; }
  [[nodiscard]] Vec2 ScreenSize() const { return screenSize_; }
  [[nodiscard]] float Aspect() const { return screenSize_.y > 0 ? screenSize_.x / screenSize_.y : 1.0f; }
  // Screen pixels per world unit (0 when the view is degenerate).
  [[nodiscard]] float PixelsPerUnit() const;

  // World point (z ignored) to screen pixels, and back (the result has z = 0).
  [[nodiscard]] Vec2 WorldToScreenPoint(Vec3 world) const;
  [[nodiscard]] Vec3 ScreenToWorldPoint(Vec2 screen) const;
  // Viewport coordinates: (0, 0) bottom-left of the view, (1, 1) top-right.
  [[nodiscard]] Vec2 WorldToViewportPoint(Vec3 world) const;
  [[nodiscard]] Vec3 ViewportToWorldPoint(Vec2 viewport) const;
  // The world-to-screen map as one affine transform (world x, y to screen pixels).
  [[nodiscard]] Affine2D WorldToScreenMatrix() const;
  // Half extents of the visible area in world units (x: half width, y: half height).
  [[nodiscard]] Vec2 HalfExtents() const { return {orthographicSize * Aspect(), orthographicSize}; }

  void Reflect(FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Camera-space offset (rotated into the view's axes) of a world point, in world units.
  [[nodiscard]] Vec2 ToView(Vec3 world) const;
  [[nodiscard]] Vec3 FromView(Vec2 view) const;
  Vec2 screenSize_{1280, 720};
};

}  // namespace engine
