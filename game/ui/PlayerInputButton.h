#pragma once
// An on-screen touch button of the HUD. While a pointer holds its UIButton, it presses its button
// names on the CharacterInput of whatever character is current when the pointer goes down or up,
// so the same control drives each character in turn.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/ui/UIButton.h"

class PlayerInputButton final : public engine::Component {
 public:
  // Pressed and released together, in this order.
  std::vector<std::string> buttonNames;

  // For designer bindings of the control's click; a press already acted on pointer down.
  void OnButtonClicked() {}

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  void Press(bool isDown) const;

  engine::Ref<engine::UIButton> buttonRef;
};
