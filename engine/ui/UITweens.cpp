/*
 * Pairs an object's handle with a getter and a setter, so the tween code can animate alpha knowing
 * only the base Object.
 */
#include "engine/ui/UITweens.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIGraphic.h"

namespace engine {

// The casts are unchecked: the handle must come from the same type that both lambdas cast to.
TweenProperty UITweens::Alpha(CanvasGroup& group) {
  return {group.GetHandle(), [](Object& o) { return static_cast<CanvasGroup&>(o).Alpha(); },
          [](Object& o, float a) { static_cast<CanvasGroup&>(o).SetAlpha(a); }};
}

TweenProperty UITweens::ColorAlpha(UIGraphic& graphic) {
  return {graphic.GetHandle(), [](Object& o) { return static_cast<UIGraphic&>(o).color.a; },
          [](Object& o, float a) { static_cast<UIGraphic&>(o).color.a = a; }};
}

TweenSequence UITweens::FadeAlpha(CanvasGroup& group, float to, float seconds) {
  return Tweens::To(Alpha(group), to, seconds);
}

}  // namespace engine
