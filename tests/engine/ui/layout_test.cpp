// Rect layout from the reference resolution at two screen sizes.
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

struct RectCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, size, offset;
  UIRect at1280x720;  // scale 1280/1920 = 2/3
  UIRect at800x600;   // scale sqrt(800/1920 * 600/1080)
};

UIRect Expect(const RectCase& c, Vec2 screen, float s) {
  // Independent arithmetic in y-up terms, flipped at the end.
  const Vec2 aMin{c.anchorMin.x * screen.x, c.anchorMin.y * screen.y};
  const Vec2 aMax{c.anchorMax.x * screen.x, c.anchorMax.y * screen.y};
  const Vec2 sz = (aMax - aMin) + c.size * s;
  const Vec2 piv = aMin + Vec2{(aMax.x - aMin.x) * c.pivot.x, (aMax.y - aMin.y) * c.pivot.y} + c.offset * s;
  const Vec2 lo{piv.x - sz.x * c.pivot.x, piv.y - sz.y * c.pivot.y};
  return {{lo.x, screen.y - (lo.y + sz.y)}, {lo.x + sz.x, screen.y - lo.y}};
}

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
       {}},
      // Bottom-right corner button with its pivot on its own corner, 20 units in from the edges.
      {"bottom-right",
       {1, 0},
       {1, 0},
       {1, 0},
       {150, 150},
       {-20, 20},
       {{1266.667f - 100, 606.667f}, {1266.667f, 706.667f}},
       {}},
      // Stretched across the top with 10-unit margins and 80 units high.
      {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {-20, 80}, {0, 0}, {{6.667f, 0}, {1273.333f, 53.333f}}, {}},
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
    for (const Vec2 screen : {Vec2{1280, 720}, Vec2{800, 600}}) {
      const float s = UISystem::ScaleFor(screen, settings);
      const UIRect got = rt.Layout({{0, 0}, screen}, s);
      ExpectRect(got, Expect(c, screen, s));
      if (screen.x == 1280) ExpectRect(got, c.at1280x720);
      if (screen.x == 800 && c.at800x600.max.x > 0) ExpectRect(got, c.at800x600);
    }
  }
}
}  // namespace
