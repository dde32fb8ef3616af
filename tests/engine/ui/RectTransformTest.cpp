// Rect layout from the reference resolution at two screen sizes.
#include <gtest/gtest.h>

#include <utility>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

struct RectCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, size, offset;
  UIRect at1280x720;  // scale 1280/1920 = 2/3
  UIRect at800x600;   // scale sqrt(800/1920 * 600/1080) = 0.48113
};

void ExpectRect(const UIRect& got, const UIRect& want) {
  EXPECT_NEAR(got.min.x, want.min.x, 1e-3f);
  EXPECT_NEAR(got.min.y, want.min.y, 1e-3f);
  EXPECT_NEAR(got.max.x, want.max.x, 1e-3f);
  EXPECT_NEAR(got.max.y, want.max.y, 1e-3f);
}

TEST(UiLayout, ScaleFollowsTheReferenceResolution) {
  UISettings s;  // 1920 x 1080, match 0.5
  EXPECT_NEAR(UISystem::ScaleFor({1920, 1080}, s), 1.0f, 1e-6f);
  EXPECT_NEAR(UISystem::ScaleFor({1280, 720}, s), 2.0f / 3.0f, 1e-6f);
  EXPECT_NEAR(UISystem::ScaleFor({3840, 540}, s), 1.0f, 1e-6f) << "twice as wide, half as high";
  s.matchWidthOrHeight = 0;
  EXPECT_NEAR(UISystem::ScaleFor({960, 1080}, s), 0.5f, 1e-6f);
  s.matchWidthOrHeight = 1;
  EXPECT_NEAR(UISystem::ScaleFor({960, 1080}, s), 1.0f, 1e-6f);
}

TEST(UiLayout, RectsAtTwoScreenSizes) {
  const std::vector<RectCase> cases = {
      // A 200 x 100 button centred, 50 units above the centre.
      {"centred",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {200, 100},
       {0, 50},
       {{573.333f, 293.333f}, {706.667f, 360}},
       {{351.887f, 251.887f}, {448.113f, 300}}},
      // Bottom-right corner button with its pivot on its own corner, 20 units in from the edges.
      {"bottom-right",
       {1, 0},
       {1, 0},
       {1, 0},
       {150, 150},
       {-20, 20},
       {{1266.667f - 100, 606.667f}, {1266.667f, 706.667f}},
       {{718.209f, 518.209f}, {790.377f, 590.377f}}},
      // Stretched across the top with 10-unit margins and 80 units high.
      {"top bar",
       {0, 1},
       {1, 1},
       {0.5f, 1},
       {-20, 80},
       {0, 0},
       {{6.667f, 0}, {1273.333f, 53.333f}},
       {{4.811f, 0}, {795.189f, 38.490f}}},
      // Full stretch: the whole screen at any size.
      {"full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {{0, 0}, {1280, 720}}, {{0, 0}, {800, 600}}},
  };
  UISettings settings;
  for (const RectCase& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform rt;  // a bare component: Layout needs no object
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.size = c.size;
    rt.offset = c.offset;
    for (const auto& [screen, want] :
         {std::pair{Vec2{1280, 720}, c.at1280x720}, std::pair{Vec2{800, 600}, c.at800x600}}) {
      SCOPED_TRACE(screen.x);
      ExpectRect(rt.Layout({{0, 0}, screen}, UISystem::ScaleFor(screen, settings)), want);
    }
  }
}
}  // namespace
