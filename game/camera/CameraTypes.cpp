/*
 * Fills the engine's type registry with the camera components under the names that scene data
 * uses. Those names are plain strings, so renaming a class does not change them, while changing a
 * string breaks data that still holds the old one.
 */
#include "game/camera/CameraTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/camera/Camera2DController.h"
#include "game/camera/Camera2DMovingBackground.h"
#include "game/camera/VirtualCamera2DBase.h"
#include "game/camera/VirtualCamera2DFixed.h"
#include "game/camera/VirtualCamera2DTwoBlended.h"
#include "game/camera/VirtualCameraSimple2DFollowing.h"
#include "game/camera/WeightedCameraBlendTrigger.h"

void RegisterCameraTypes() {
  auto& registry = engine::TypeRegistry::Get();
  registry.Component<Camera2DController>("Camera2DController");
  // Known by name so that data may name any virtual camera as the base.
  registry.Component<VirtualCamera2DBase>("VirtualCamera2DBase");
  // The Base link lets a reference declared as VirtualCamera2DBase, such as the blend trigger's
  // secondCameraRef, name this concrete camera.
  registry.Component<VirtualCamera2DFixed>("VirtualCamera2DFixed").Base<VirtualCamera2DBase>();
  registry.Component<VirtualCamera2DTwoBlended>("VirtualCamera2DTwoBlended").Base<VirtualCamera2DBase>();
  registry.Component<VirtualCameraSimple2DFollowing>("VirtualCameraSimple2DFollowing")
      .Base<VirtualCamera2DBase>();
  registry.Component<WeightedCameraBlendTrigger>("WeightedCameraBlendTrigger");
  registry.Component<Camera2DMovingBackground>("Camera2DMovingBackground")
      .Method("SwitchGroup", &Camera2DMovingBackground::SwitchGroup)
      .Method("SetGroupImmediately", &Camera2DMovingBackground::SetGroupImmediately);
}
