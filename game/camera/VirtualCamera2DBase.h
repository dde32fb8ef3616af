#pragma once
// A virtual camera placed in the level or in a character template: a component that yields a pose.
#include "engine/core/Component.h"
#include "game/camera/IVirtualCamera2D.h"

class VirtualCamera2DBase : public engine::Component, public IVirtualCamera2D {
 public:
  [[nodiscard]] VirtualCamera2DPose GetPose() const override = 0;

 protected:
  VirtualCamera2DBase() = default;
};
