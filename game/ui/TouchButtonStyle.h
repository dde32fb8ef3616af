#pragma once
// Sizes the HUD's on-screen touch buttons (every PlayerInputButton below this object) and sets how
// opaque they are, from the player's settings, when the HUD starts. A button grows or shrinks about
// the screen point it is anchored to (its corner of the screen), its distance from that point
// included: buttons that share a corner, as LEFT and RIGHT do, keep their gap instead of growing
// into each other, and a button anchored in any corner stays in it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

class TouchButtonStyle final : public engine::Component {
 public:
  // Before the touch layout editor starts, so the places it keeps are the styled ones.
  static constexpr int kExecutionOrder = -5;

  // Applies the current settings again (after the settings changed).
  void Apply();

 protected:
  void Start() override;

 private:
  struct Styled {
    engine::Ref<engine::RectTransform> rect;
    engine::Ref<engine::CanvasGroup> group;
    engine::Vec2 designedSize;
    engine::Vec2 designedOffset;
  };
  std::vector<Styled> buttons_;
};
