#pragma once
// The seam between tweens and what they animate. A tween drives one float through a getter and a
// setter bound to a target engine object (a component, usually). Before every write the target's
// handle is resolved; once the target is destroyed the tween, and the sequence it belongs to, end
// silently: no further writes, no callbacks.
//
// The getter and setter are plain functions of the resolved object, so a tween holds no pointer to
// its target and allocates nothing. Modules that own animatable components add helpers on top, for
// instance in the rendering module:
//
//   TweenProperty SpriteAlpha(SpriteRenderer& sprite) {
//     return {sprite.GetHandle(),
//             [](Object& o) { return static_cast<SpriteRenderer&>(o).GetColor().a; },
//             [](Object& o, float a) {
//               auto& s = static_cast<SpriteRenderer&>(o);
//               Color c = s.GetColor();
//               c.a = a;
//               s.SetColor(c);
//             }};
//   }
//   TweenSequence FadeAlpha(SpriteRenderer& sprite, float to, float seconds) {
//     return Tweens::To(SpriteAlpha(sprite), to, seconds);
//   }
//
// and a canvas group's alpha the same way; sequences then Append(SpriteAlpha(s), 0, 0.5f).
#include "engine/core/Object.h"

namespace engine {

struct TweenProperty {
  Handle target;                                       // the object the value belongs to
  float (*get)(Object& target) = nullptr;              // reads the value (start of each tween step)
  void (*set)(Object& target, float value) = nullptr;  // writes it (every advance)
};

}  // namespace engine
