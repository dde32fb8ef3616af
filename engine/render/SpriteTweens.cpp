/*
 * Exposes a sprite's alpha to the tween system as a handle with a getter and a setter.
 */
#include "engine/render/SpriteTweens.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

namespace engine {

TweenProperty SpriteTweens::Alpha(SpriteRenderer& sprite) {
  // The lambdas capture nothing; their casts rely on the handle yielding this same SpriteRenderer.
  return {sprite.GetHandle(), [](Object& o) { return static_cast<SpriteRenderer&>(o).Alpha(); },
          [](Object& o, float a) { static_cast<SpriteRenderer&>(o).SetAlpha(a); }};
}

TweenSequence SpriteTweens::FadeAlpha(SpriteRenderer& sprite, float to, float seconds) {
  return Tweens::To(Alpha(sprite), to, seconds);
}

}  // namespace engine
