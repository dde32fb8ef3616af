/*
 * Passes pointer down and up from the UIButton on the same object to the current character's
 * CharacterInput, as presses and releases of the configured names.
 */
#include "game/ui/PlayerInputButton.h"

#include "game/core/GameController.h"
#include "game/player/CharacterInput.h"
#include "game/player/PlayerCharacter.h"
#include "game/ui/TouchLayoutEditor.h"

void PlayerInputButton::Reflect(engine::FieldVisitor& v) { v("buttonNames", buttonNames); }

void PlayerInputButton::Awake() {
  buttonRef = GetComponent<engine::UIButton>();
  // Without a UIButton no listener is added, so the control does nothing.
  if (!buttonRef) return;
  buttonRef->onPointerDown.AddListener(this, [this] { Press(true); });
  buttonRef->onPointerUp.AddListener(this, [this] { Press(false); });
}

void PlayerInputButton::Press(bool isDown) const {
  // Being dragged to a new place, not pressed.
  if (TouchLayoutEditor::Arranging()) return;
  for (const std::string& name : buttonNames) {
    // The current character, looked up anew for every name.
    GameController* controller = GameController::Instance();
    // Between characters there may be no controller, character or input component; the name is
    // then skipped.
    PlayerCharacter* character = controller ? controller->PlayerCharacter() : nullptr;
    if (CharacterInput* input = character ? character->GetComponent<CharacterInput>() : nullptr)
      input->SetButtonPressed(name, isDown);
  }
}
