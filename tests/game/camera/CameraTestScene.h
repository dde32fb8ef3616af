/*
 * Gives camera tests a world in which a controller moves the scene camera, and a way to compare
 * the result with an expected pose. A test places virtual cameras with Fixed, advances the world
 * with Run, then reads the camera back with Shown and checks it with SamePose. The world owns the
 * objects, so the references and pointers handed out are valid only while they live in it.
 */
#pragma once
// A bare world with a scene camera driven by a Camera2DController, and helpers that place
// virtual cameras and read what the scene camera shows.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/camera/Camera2DController.h"
#include "game/camera/VirtualCamera2DFixed.h"
#include "tests/support/NearAssertions.h"

// Compares position, then rotation, then size, and reports the first part that differs by more
// than `eps`.
inline testing::AssertionResult SamePose(const VirtualCamera2DPose& a, const VirtualCamera2DPose& b,
                                         float eps = 1e-4f) {
  if (auto r = Near(a.position, b.position, eps); !r) return r << " (position)";
  if (auto r = SameRotation(a.rotation, b.rotation, eps); !r) return r << " (rotation)";
  if (std::fabs(a.size - b.size) > eps)
    return testing::AssertionFailure() << a.size << " vs " << b.size << " (size)";
  return testing::AssertionSuccess();
}

class CameraTestScene : public ::testing::Test {
 protected:
  static constexpr float kCameraDepth = -10;

  CameraTestScene() {
    engine::GameObject& o = world.CreateObject("Main Camera");
    o.GetTransform().SetPosition({3, 4, kCameraDepth});
    camera = &o.AddComponent<engine::Camera>();
    controller = &o.AddComponent<Camera2DController>();
  }

  VirtualCamera2DFixed& Fixed(const std::string& name, engine::Vec2 position, float degrees, float size) {
    engine::GameObject& o = world.CreateObject(name);
    o.GetTransform().SetPositionAndRotation({position, 0}, engine::Quat::FromZ(degrees));
    auto& c = o.AddComponent<VirtualCamera2DFixed>();
    c.cameraSize = size;
    return c;
  }

  // Frames of `frame` seconds adding up to `seconds`.
  void Run(float seconds, float frame = 0.1f) {
    // Rounds to the nearest whole number of frames, so a quotient just under a whole number does
    // not lose one: 1 s at 0.1 gives 10 frames, 0.32 s gives 3.
    for (int i = 0, n = static_cast<int>(seconds / frame + 0.5f); i < n; ++i) world.RunFrame(frame);
  }

  // A pose holds a 2D position, so the camera's depth is left out of the comparison.
  [[nodiscard]] VirtualCamera2DPose Shown() const {
    const engine::Transform& t = camera->GetTransform();
    return {t.Position().XY(), t.Rotation(), camera->orthographicSize};
  }

  engine::World world;
  engine::Camera* camera = nullptr;
  Camera2DController* controller = nullptr;
};
