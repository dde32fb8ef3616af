#pragma once
// Arranging the HUD's touch buttons: while it runs, a finger or the mouse drags any shown touch
// button (PlayerInputButton) to a new place, kept inside the screen with a margin, and the buttons
// press nothing. Places are kept in the preferences per screen shape (landscape, portrait) as
// "TouchLayout.<shape>.<button>.X" and ".Y" (reference units), applied when the HUD starts;
// Reset puts every button of this shape back where the level's layout has it.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

class TouchLayoutEditor final : public engine::Component {
 public:
  // True while some editor is arranging: touch buttons press nothing then.
  [[nodiscard]] static bool Arranging() { return arranging_; }

  // Bound to the pause panel's "Arrange buttons": hides the pause panel and shows the arranging
  // overlay. Done shows the pause panel again.
  void Begin();
  void Done();
  void Reset();

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  struct Placed {
    engine::Ref<engine::RectTransform> rect;
    std::string name;
    engine::Vec2 designedOffset;
  };
  [[nodiscard]] static std::string Shape();
  [[nodiscard]] static std::string Key(const std::string& name, const char* axis);
  void ApplyStored();
  void Drag(engine::Vec2 position);
  void Store(const Placed& p) const;

  engine::Ref<engine::GameObject> overlay;
  engine::Ref<engine::GameObject> pausePanel;
  float margin = 16;  // reference units kept free at the screen's edges

  std::vector<Placed> buttons_;
  int dragPointer_ = -1;
  size_t dragged_ = 0;
  engine::Vec2 lastPosition_;
  static bool arranging_;
};
