// Text in a window larger than the logical picture is rendered at the window's own pixels, so its
// edges are as crisp as at 1:1 instead of the scaled-up blur, and it sits where the layout says.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/WindowBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIText.h"

using namespace engine;

namespace {

struct TextShape {
  int w = 0, h = 0;
  double edgeWidth = 0;             // mean count of part-covered pixels per glyph edge along the rows
  double centreX = 0, centreY = 0;  // of the covered pixels, as fractions of the frame
  int rows = 0;                     // rows with any covered pixel: the text's height
};

// White text on black, 320x180 logical, drawn into a window of `windowWidth` x `windowHeight`.
TextShape DrawText(int windowWidth, int windowHeight) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  TextShape shape;
  World world;
  BackendOptions o;
  o.windowWidth = windowWidth;
  o.windowHeight = windowHeight;
  o.logicalWidth = 320;
  o.logicalHeight = 180;
  o.vsync = false;
  std::string reason;
  auto backend = WindowBackend::TryCreate(o, reason);
  EXPECT_NE(backend, nullptr) << reason;
  if (!backend) return shape;
  RenderBackend& view = *backend;
  Renderer& renderer = world.AddSubsystem(std::make_unique<Renderer>(std::move(backend)));
  UISettings settings;
  settings.referenceResolution = {320, 180};
  world.AddSubsystem(std::make_unique<UISystem>(renderer, settings));
  world.CreateObject("Camera").AddComponent<Camera>().clearColor = {0, 0, 0, 1};
  GameObject& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& label = world.CreateObject("Label", &canvas.GetTransform());
  label.AddComponent<RectTransform>().size = {300, 100};
  auto& text = label.AddComponent<UIText>();
  text.text = "HIlOH";
  text.fontSize = 40;
  text.alignment = TextAlignment::MiddleCenter;
  world.RunFrame(1.0f / 60);

  // The world and UI drawn again and read back before presenting, as a screenshot does.
  renderer.Render();
  SDL_Surface* frame = view.CaptureFrame();
  EXPECT_NE(frame, nullptr);
  if (!frame) return shape;
  shape.w = frame->w;
  shape.h = frame->h;
  long partial = 0, edges = 0, covered = 0;
  double sumX = 0, sumY = 0;
  for (int y = 0; y < frame->h; ++y) {
    const auto* row = static_cast<const Uint8*>(frame->pixels) + static_cast<ptrdiff_t>(y) * frame->pitch;
    bool inside = false, any = false;
    for (int x = 0; x < frame->w; ++x) {
      const int grey = row[x * 4];  // RGBA32: red first; the text is white
      if (grey > 25 && grey < 230) ++partial;
      if (grey >= 128) {
        ++covered;
        sumX += x;
        sumY += y;
        any = true;
      }
      if ((grey >= 128) != inside) {
        inside = !inside;
        ++edges;
      }
    }
    if (any) ++shape.rows;
  }
  SDL_FreeSurface(frame);
  EXPECT_GT(edges, 0) << "the text was drawn";
  if (edges == 0) return shape;
  shape.edgeWidth = static_cast<double>(partial) / static_cast<double>(edges);
  shape.centreX = sumX / static_cast<double>(covered) / shape.w;
  shape.centreY = sumY / static_cast<double>(covered) / shape.h;
  return shape;
}

TEST(SharpText, EdgesStayOnePixelWideInADoubleSizeWindow) {
  const TextShape small = DrawText(320, 180);
  const TextShape large = DrawText(640, 360);
  ASSERT_EQ(small.w, 320);
  ASSERT_EQ(large.w, 640) << "captured at the window's pixels";
  // A texture rendered at 1:1 and scaled up twice has ramps about twice as wide.
  EXPECT_GT(small.edgeWidth, 0);
  EXPECT_LT(large.edgeWidth, small.edgeWidth * 1.35)
      << small.edgeWidth << " at 1x, " << large.edgeWidth << " at 2x";
  // The layout is the logical one: twice the size, at the same place in the picture.
  EXPECT_NEAR(large.rows, small.rows * 2, 3);
  EXPECT_NEAR(large.centreX, small.centreX, 0.01);
  EXPECT_NEAR(large.centreY, small.centreY, 0.01);
}

}  // namespace
