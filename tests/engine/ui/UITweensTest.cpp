// Alpha fades of sprites and canvas groups through the tween module reach the drawn colour.
#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITweens.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using nozzle_test::PixelNear;

namespace {

TEST(Fades, SpriteAndGroupFadesShowInTheFrame) {
  nozzle_test::UiWorld f;
  // The fixture adds only Input and the UI to the offscreen world, so the fades need this
  // subsystem added here.
  f.world->AddSubsystem(std::make_unique<Tweens>());
  f.AddCamera({0, 0}, 5, {0, 0, 0, 1});
  GameObject& spriteObject = f.world->CreateObject("Sprite");
  // Half the view height is 5 units over 90 pixels, so a unit is 18 pixels and x -4 lands at 160 -
  // 72, well away from the panel at 190 to 250.
  spriteObject.GetTransform().SetPosition({-4, 0, 0});
  auto& sprite = spriteObject.AddComponent<SpriteRenderer>();
  sprite.size = {2, 2};
  sprite.SetAlpha(0);
  GameObject& panel = f.AddRect("Panel", {60, 0}, {60, 60});
  panel.AddComponent<UIImage>();
  auto& group = panel.AddComponent<CanvasGroup>();

  bool done = false;
  SpriteTweens::FadeAlpha(sprite, 1, 0.5f);
  UITweens::FadeAlpha(group, 0, 1.0f).OnComplete([&done] { done = true; });
  // Half a second of frames: the sprite's fade is over and the group's is halfway. An alpha off by
  // 0.02 shifts the colour by about 5, hence the pixel tolerance of 6.
  for (int i = 0; i < 30; ++i) f.Frame();
  EXPECT_NEAR(sprite.Alpha(), 1, 1e-4f);
  EXPECT_NEAR(group.Alpha(), 0.5f, 0.02f);
  EXPECT_TRUE(PixelNear(f.At(160 - 72, 90), 255, 255, 255));
  EXPECT_TRUE(PixelNear(f.At(220, 90), 128, 128, 128, 6));
  EXPECT_FALSE(done);
  // One frame more than the remaining half second, so rounding in the summed steps cannot leave
  // the fade just short of its end.
  for (int i = 0; i < 31; ++i) f.Frame();
  EXPECT_TRUE(done);
  EXPECT_EQ(group.Alpha(), 0.0f);
  EXPECT_TRUE(PixelNear(f.At(220, 90), 0, 0, 0));
}

}  // namespace
