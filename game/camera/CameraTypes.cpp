#include "game/camera/CameraTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/camera/Camera2DController.h"
#include "game/camera/VirtualCamera2DFixed.h"
#include "game/camera/VirtualCamera2DTwoBlended.h"
#include "game/camera/VirtualCameraSimple2DFollowing.h"

void RegisterCameraTypes() {
  auto& registry = engine::TypeRegistry::Get();
  registry.Component<Camera2DController>("Camera2DController");
  registry.Component<VirtualCamera2DFixed>("VirtualCamera2DFixed");
  registry.Component<VirtualCamera2DTwoBlended>("VirtualCamera2DTwoBlended");
  registry.Component<VirtualCameraSimple2DFollowing>("VirtualCameraSimple2DFollowing");
}
