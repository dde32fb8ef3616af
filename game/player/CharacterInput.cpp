#include "game/player/CharacterInput.h"

#include "engine/input/Input.h"
#include "game/player/PlayerCharacter.h"

namespace {

bool HoldsTrue(const std::unordered_map<std::string, bool>& map, const std::string& key) {
  const auto it = map.find(key);
  return it != map.end() && it->second;
}

}  // namespace

void CharacterInput::Reflect(engine::FieldVisitor& v) {
  v("shootButtons", shootButtons);
  v("shootAllButton", shootAllButton);
  v("allowContinuousShoot", allowContinuousShoot);
  v("touchInputLayoutID", touchInputLayoutID);
}

void CharacterInput::Awake() { characterRef = GetComponent<PlayerCharacter>(); }

void CharacterInput::SetButtonPressed(const std::string& button, bool isDown) {
  const bool wasHeld = GetButton(button);
  pressedButtons[button] = isDown;
  if (isDown && !wasHeld) downButtons[button] = true;
}

bool CharacterInput::GetButtonDown(const std::string& button) const {
  return HoldsTrue(downButtons, button) || engine::Input::GetButtonDown(button);
}

bool CharacterInput::GetButton(const std::string& button) const {
  return HoldsTrue(pressedButtons, button) || engine::Input::GetButton(button);
}

bool CharacterInput::Requests(const std::string& button) const {
  return GetButtonDown(button) || (allowContinuousShoot && GetButton(button));
}

void CharacterInput::Update() {
  if (PlayerCharacter* character = characterRef.Get()) {
    for (size_t i = 0; i < shootButtons.size(); ++i)
      if (Requests(shootButtons[i])) character->TryShoot(static_cast<int>(i));
    if (Requests(shootAllButton)) character->TryShootAll();
  }
  downButtons.clear();
}

void CharacterInput::FixedUpdate() {
  PlayerCharacter* character = characterRef.Get();
  if (!character || !allowContinuousShoot) return;
  for (size_t i = 0; i < shootButtons.size(); ++i)
    if (GetButton(shootButtons[i])) character->TryShoot(static_cast<int>(i));
  if (GetButton(shootAllButton)) character->TryShootAll();
}
