#pragma once
// A test world that renders into an offscreen surface with SDL's dummy video driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/SceneFileSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SurfaceBackend.h"

namespace nozzle_test {

struct Offscreen {
  explicit Offscreen(int width = 320, int height = 180) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    world = std::make_unique<engine::World>();
    world->SetSceneSource(std::make_unique<engine::SceneFileSource>());
    auto backend = std::make_unique<engine::SurfaceBackend>(width, height);
    surface = backend.get();
    renderer = &world->AddSubsystem(std::make_unique<engine::Renderer>(std::move(backend)));
  }
  ~Offscreen() { world.reset(); }

  // A camera at (x, y) showing `size` world units above and below its centre.
  engine::Camera& AddCamera(engine::Vec2 at, float size, engine::Color clear) {
    engine::GameObject& o = world->CreateObject("Camera");
    o.GetTransform().SetPosition({at.x, at.y, -10});
    auto& cam = o.AddComponent<engine::Camera>();
    cam.orthographicSize = size;
    cam.clearColor = clear;
    return cam;
  }

  void Frame() { world->RunFrame(1.0f / 60.0f); }
  [[nodiscard]] engine::SurfaceBackend::Pixel At(int x, int y) const { return surface->PixelAt(x, y); }

  std::unique_ptr<engine::World> world;
  engine::SurfaceBackend* surface = nullptr;
  engine::Renderer* renderer = nullptr;
};

// Channels within `tolerance` of the expected 0..255 values (alpha is not compared).
inline ::testing::AssertionResult PixelNear(engine::SurfaceBackend::Pixel p, int r, int g, int b,
                                            int tolerance = 3) {
  if (std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel is (" << p.r << ", " << p.g << ", " << p.b << "), expected ("
                                       << r << ", " << g << ", " << b << ")";
}

}  // namespace nozzle_test
