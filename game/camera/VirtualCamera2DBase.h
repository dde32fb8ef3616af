#pragma once
// A virtual camera placed in the level or in a character template: a component that yields a pose.
#include "engine/core/Component.h"
#include "game/camera/IVirtualCamera2D.h"

class VirtualCamera2DBase : public engine::Component, public IVirtualCamera2D {
 public:
  [[nodiscard]] VirtualCamera2DPose GetPose() const override = 0;

  // The shape (width / height) of the picture the scene camera shows, 16:9 before there is one.
  [[nodiscard]] static float ScreenAspect();
  // `size` grown, on a screen narrower than `minViewWidth` allows, until the view is that wide;
  // `size` itself when `minViewWidth` is 0.
  [[nodiscard]] static float SizeForViewWidth(float size, float minViewWidth);

 protected:
  VirtualCamera2DBase() = default;
};
