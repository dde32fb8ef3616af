#pragma once
// Tween bindings for sprites: the colour alpha of a SpriteRenderer, for fades.
//   Tweens::To(SpriteTweens::Alpha(sprite), 0, 1).OnComplete(...);
#include "engine/tween/TweenProperty.h"
#include "engine/tween/TweenSequence.h"

namespace engine {

class SpriteRenderer;

class SpriteTweens final {
 public:
  SpriteTweens() = delete;
  // The sprite's colour alpha (red, green and blue are left alone).
  [[nodiscard]] static TweenProperty Alpha(SpriteRenderer& sprite);
  // Fades the alpha from its value when the fade begins to `to` over `seconds`, on the current Tweens.
  static TweenSequence FadeAlpha(SpriteRenderer& sprite, float to, float seconds);
};

}  // namespace engine
