/*
 * Turns a changing stack of virtual cameras into one pose per frame and writes it to the engine
 * camera. GetCurrentPose serves both sides: Update applies its result, and the push, pop and
 * change methods capture it as the start of a new blend. That capture has to come before the edit
 * of cameraStack, because it reads the old top. Stack edits reach the screen at the next Update.
 */
#include "game/camera/Camera2DController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/math/MathFunctions.h"
#include "engine/render/Camera.h"

namespace {
// Deeper than any level stacks cameras, so stack changes do not allocate either.
constexpr size_t kStackCapacity = 8;
}  // namespace

Camera2DController::Camera2DController() { cameraStack.reserve(kStackCapacity); }

engine::Camera* Camera2DController::Camera() {
  if (!cam) cam = GetComponent<engine::Camera>();
  return cam.Get();
}

Camera2DController::CameraRef Camera2DController::CurrentVirtualCamera() const {
  return cameraStack.empty() ? CameraRef{} : cameraStack.back();
}

float Camera2DController::CurrentBlendingProgress() const {
  // A blend time of zero or less counts as finished, which gives an instant cut and avoids
  // dividing by zero.
  if (blendTotalTime <= 0) return 1;
  // With 0.5 s left of a 2 s blend this gives 1 - 0.25 = 0.75.
  return engine::Clamp01(1 - blendCountDownTimer / blendTotalTime);
}

VirtualCamera2DPose Camera2DController::GetCurrentPose() {
  if (cameraStack.empty()) return {};
  const IVirtualCamera2D* top = TopCamera();
  // Callers swap a camera out before destroying it; if one is missed the view holds still.
  if (!top) return PoseShown();
  const float progress = CurrentBlendingProgress();
  if (progress >= 1) return top->GetPose();
  return VirtualCamera2DPose::Lerp(blendStartPose, top->GetPose(), defaultBlendCurve.Evaluate(progress));
}

const IVirtualCamera2D* Camera2DController::TopCamera() {
  const CameraRef& entry = cameraStack.back();
  // Tested before the cache, so topCamera_ is not returned once its object is gone.
  if (!entry) return nullptr;
  if (entry.GetHandle() != topHandle_) {
    topHandle_ = entry.GetHandle();
    topCamera_ = entry.Get();
  }
  return topCamera_;
}

VirtualCamera2DPose Camera2DController::PoseShown() {
  const engine::Camera* camera = Camera();
  if (!camera) return {};
  const engine::Transform& t = camera->GetTransform();
  return {t.Position().XY(), t.Rotation(), camera->orthographicSize};
}

void Camera2DController::StartBlendFromCurrent(float blendTime) {
  // Captured before the timers are overwritten, since the pose depends on the running blend's
  // progress. Interrupting a linear blend from size 4 to 6 halfway starts the new one at 5.
  blendStartPose = GetCurrentPose();
  blendCountDownTimer = blendTime;
  blendTotalTime = blendTime;
}

void Camera2DController::Clear() { cameraStack.clear(); }

void Camera2DController::PushCamera(CameraRef newCamera, float blendTime) {
  StartBlendFromCurrent(blendTime);
  cameraStack.push_back(newCamera);
}

void Camera2DController::PopCamera(float blendTime) {
  StartBlendFromCurrent(blendTime);
  if (!cameraStack.empty()) cameraStack.pop_back();
}

void Camera2DController::PopOrRemoveCameraCamera(CameraRef cameraToRemove, float blendTime) {
  StartBlendFromCurrent(blendTime);
  const auto lowest = std::find(cameraStack.begin(), cameraStack.end(), cameraToRemove);
  if (lowest != cameraStack.end()) cameraStack.erase(lowest);
}

void Camera2DController::ChangeCamera(CameraRef newCamera, float blendTime) {
  StartBlendFromCurrent(blendTime);
  if (!cameraStack.empty()) cameraStack.back() = newCamera;
}

void Camera2DController::ChangeOrPushCamera(CameraRef newCamera, float blendTime) {
  StartBlendFromCurrent(blendTime);
  if (cameraStack.empty()) {
    cameraStack.push_back(newCamera);
  } else {
    cameraStack.back() = newCamera;
  }
}

bool Camera2DController::ChangeCamera(CameraRef oldCamera, CameraRef newCamera, float blendTime) {
  // Searched before the blend starts, so a miss leaves the timers and the start pose untouched.
  const auto lowest = std::find(cameraStack.begin(), cameraStack.end(), oldCamera);
  if (lowest == cameraStack.end()) return false;
  const auto index = lowest - cameraStack.begin();
  StartBlendFromCurrent(blendTime);
  cameraStack[static_cast<size_t>(index)] = newCamera;
  return true;
}

void Camera2DController::Update() {
  UpdateBlending(engine::Time::DeltaTime());
  UpdateCameraForPose();
}

void Camera2DController::UpdateBlending(float deltaTime) {
  // Stopping at exactly 0 makes progress exactly 1, from where GetCurrentPose returns the top's
  // pose without interpolating.
  blendCountDownTimer = std::max(blendCountDownTimer - deltaTime, 0.0f);
}

void Camera2DController::UpdateCameraForPose() {
  if (engine::Camera* camera = Camera()) GetCurrentPose().ApplyToCamera(*camera);
}

void Camera2DController::Reflect(engine::FieldVisitor& v) { v("defaultBlendCurve", defaultBlendCurve); }
