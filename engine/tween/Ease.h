#pragma once
// Easing curves for tweens: progress t in [0, 1] to eased progress in [0, 1].

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad };

[[nodiscard]] constexpr float ApplyEase(Ease ease, float t) {
  switch (ease) {
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2 - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::Linear:
      break;
  }
  return t;
}

}  // namespace engine
