#pragma once
// Tween bindings for the UI: a CanvasGroup's alpha and the colour alpha of a UI graphic.
//   Tweens::Sequence().Append(UITweens::Alpha(group), 1, 0.5f).AppendInterval(3)...
#include "engine/tween/TweenProperty.h"
#include "engine/tween/TweenSequence.h"

namespace engine {

class CanvasGroup;
class UIGraphic;

class UITweens final {
 public:
  UITweens() = delete;
  [[nodiscard]] static TweenProperty Alpha(CanvasGroup& group);
  [[nodiscard]] static TweenProperty ColorAlpha(UIGraphic& graphic);
  // Fades from the value when the fade begins to `to` over `seconds`, on the current Tweens.
  static TweenSequence FadeAlpha(CanvasGroup& group, float to, float seconds);
};

}  // namespace engine
