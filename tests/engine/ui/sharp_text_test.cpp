// Text is rendered at the window's own pixel density: a 320x180 picture shown in a window four
// times as wide has glyph edges as narrow, in window pixels, as in a window of its own size.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/WindowBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIText.h"

using namespace engine;

namespace {

// The mean width, in window pixels, of the soft edges of white text on black: along every row,
// runs of pixels that are neither background nor glyph (a fifth to four fifths of full white).
float EdgeWidth(int windowWidth, int windowHeight) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  BackendOptions o;
  o.windowWidth = windowWidth;
  o.windowHeight = windowHeight;
  o.logicalWidth = 320;
  o.logicalHeight = 180;
  o.vsync = false;
  std::string reason;
  auto backend = WindowBackend::TryCreate(o, reason);
  EXPECT_NE(backend, nullptr) << reason;
  if (!backend) return 0;
  RenderBackend* raw = backend.get();
  World world;
  Renderer& renderer = world.AddSubsystem(std::make_unique<Renderer>(std::move(backend)));
  world.AddSubsystem(std::make_unique<Input>());
  UISettings settings;
  settings.referenceResolution = {320, 180};
  world.AddSubsystem(std::make_unique<UISystem>(renderer, settings));
  world.CreateObject("Camera").AddComponent<Camera>().clearColor = {0, 0, 0, 1};
  GameObject& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& label = world.CreateObject("Label", &canvas.GetTransform());
  auto& rect = label.AddComponent<RectTransform>();
  rect.size = {300, 60};
  auto& text = label.AddComponent<UIText>();
  text.text = "Sharp glyphs";
  text.fontSize = 24;
  text.alignment = TextAlignment::MiddleCenter;
  world.RunFrame(1.0f / 60);

  SDL_Surface* frame = raw->CaptureFrame();
  EXPECT_NE(frame, nullptr);
  if (!frame) return 0;
  int runs = 0, soft = 0;
  for (int y = 0; y < frame->h; ++y) {
    bool inRun = false;
    for (int x = 0; x < frame->w; ++x) {
      Uint32 pixel = 0;
      std::memcpy(&pixel, static_cast<const Uint8*>(frame->pixels) + y * frame->pitch + x * 4, 4);
      Uint8 r = 0, g = 0, b = 0, a = 0;
      SDL_GetRGBA(pixel, frame->format, &r, &g, &b, &a);
      const bool between = r > 51 && r < 204;
      soft += between ? 1 : 0;
      if (between && !inRun) ++runs;
      inRun = between;
    }
  }
  SDL_FreeSurface(frame);
  EXPECT_GT(runs, 100) << "text on screen";
  return runs > 0 ? static_cast<float>(soft) / static_cast<float>(runs) : 0;
}

TEST(SharpText, GlyphEdgesStayOneWindowPixelWideInABiggerWindow) {
  const float own = EdgeWidth(320, 180);
  const float fourTimes = EdgeWidth(1280, 720);
  EXPECT_LT(fourTimes, own * 1.5f) << "scaled up, the edges would be four times as wide";
  EXPECT_LT(fourTimes, 2.0f);
}

}  // namespace
