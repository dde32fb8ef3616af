#pragma once
// Anything that can say where the scene camera should be.
#include "game/camera/VirtualCamera2DPose.h"

class IVirtualCamera2D {
 public:
  virtual ~IVirtualCamera2D() = default;
  [[nodiscard]] virtual VirtualCamera2DPose GetPose() const = 0;

 protected:
  IVirtualCamera2D() = default;
  IVirtualCamera2D(const IVirtualCamera2D&) = default;
  IVirtualCamera2D& operator=(const IVirtualCamera2D&) = default;
};
