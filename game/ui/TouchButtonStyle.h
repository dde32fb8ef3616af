#pragma once
// Sizes the HUD's on-screen touch buttons (every PlayerInputButton below this object) and sets how
// opaque they are, from the player's settings, when the HUD starts. A button keeps its corner: it
// grows or shrinks about its pivot.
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
  // Applies the current settings again (after the settings changed).
  void Apply();

 protected:
  void Start() override;

 private:
  struct Styled {
    engine::Ref<engine::RectTransform> rect;
    engine::Ref<engine::CanvasGroup> group;
    engine::Vec2 designedSize;
  };
  std::vector<Styled> buttons_;
};
