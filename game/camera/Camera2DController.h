#pragma once
// Drives the scene camera on its own object from a stack of virtual cameras. The top of the stack
// is the active camera. Every stack change first captures the pose shown at that moment and blends
// from it to the new top over the given time, so the camera path stays continuous even when a
// blend starts in the middle of another. Only the per-frame step moves the scene camera.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/FloatCurve.h"
#include "game/camera/IVirtualCamera2D.h"

namespace engine {
class Camera;
}

class Camera2DController final : public engine::Component {
 public:
  using CameraRef = engine::Ref<IVirtualCamera2D>;

  Camera2DController();

  // Maps blend progress (0..1) to the interpolation weight.
  engine::FloatCurve defaultBlendCurve = engine::FloatCurve::Linear(0, 0, 1, 1);

  // The scene camera on this object (looked up again once the cached one is gone); null if none.
  [[nodiscard]] engine::Camera* Camera();
  // The top of the stack; an empty Ref when the stack is empty.
  [[nodiscard]] CameraRef CurrentVirtualCamera() const;
  // 1 when no blend runs, else the share of the blend time gone, in [0, 1].
  [[nodiscard]] float CurrentBlendingProgress() const;
  // The pose the scene camera should show now: the top's live pose, or the blend from the pose
  // captured at the blend's start towards it. The all-zero pose for an empty stack.
  // A top entry that is an empty reference, or whose object was destroyed, is not asked for a pose
  // (there is nothing left to ask): the pose the scene camera shows is returned instead, so the
  // view holds still until a caller replaces or removes that entry. Callers still swap a virtual
  // camera out before destroying it; this only keeps a missed swap from throwing the view away.
  [[nodiscard]] VirtualCamera2DPose GetCurrentPose();

  // Removes every entry; a running blend keeps running.
  void Clear();
  void PushCamera(CameraRef newCamera, float blendTime);
  // The stack must not be empty.
  void PopCamera(float blendTime);
  // Removes the lowest occurrence of the camera, if any; the blend restarts either way.
  void PopOrRemoveCameraCamera(CameraRef cameraToRemove, float blendTime);
  // Replaces the top; the stack must not be empty.
  void ChangeCamera(CameraRef newCamera, float blendTime);
  // Replaces the top, or pushes onto an empty stack.
  void ChangeOrPushCamera(CameraRef newCamera, float blendTime);
  // Replaces the lowest occurrence of oldCamera and blends; false (and nothing changes, no blend)
  // when it is not in the stack.
  bool ChangeCamera(CameraRef oldCamera, CameraRef newCamera, float blendTime);

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Update() override;

 private:
  void UpdateBlending(float deltaTime);
  void UpdateCameraForPose();
  void StartBlendFromCurrent(float blendTime);
  // What the scene camera shows now; stands in for a top camera whose object is gone.
  [[nodiscard]] VirtualCamera2DPose PoseShown();
  // The top entry's camera; null when its object is gone. The stack must not be empty.
  [[nodiscard]] const IVirtualCamera2D* TopCamera();

  engine::Ref<engine::Camera> cam;
  VirtualCamera2DPose blendStartPose;
  float blendCountDownTimer = 0;
  float blendTotalTime = 0;
  std::vector<CameraRef> cameraStack;
  // The top entry as last resolved: a Ref to an interface casts its object on every read, and the
  // top is read every frame. A handle names one object for as long as that object lives.
  engine::Handle topHandle_;
  const IVirtualCamera2D* topCamera_ = nullptr;
};
