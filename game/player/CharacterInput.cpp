/*
 * Collects presses from touch and from the engine's input and passes them to the character as shot
 * requests by button index. Touch state lives in two maps, one for held names and one for names
 * that went down since the last frame pass. Update reads both, requests shots and leaves flags
 * behind, which FixedUpdate repeats in the physics steps that follow.
 */
#include "game/player/CharacterInput.h"

#include "engine/input/Input.h"
#include "game/player/PlayerCharacter.h"

namespace {

// Looks up with find, since operator[] would insert an entry for every name asked about and cannot
// be used on a const map.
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
  // Read before the map is written; afterwards a fresh press would already look held and never set
  // its down flag.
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
  PlayerCharacter* character = characterRef.Get();
  // Sized once; shootButtons is designer data that code may still replace after creation.
  if (heldRequests_.size() != shootButtons.size()) heldRequests_.assign(shootButtons.size(), 0);
  for (size_t i = 0; i < shootButtons.size(); ++i) {
    const std::string& name = shootButtons[i];
    if (Requests(name) && character) character->TryShoot(static_cast<int>(i));
    // Stays 0 without continuous shooting, so a single press is not repeated by FixedUpdate.
    heldRequests_[i] = allowContinuousShoot && GetButton(name) ? 1 : 0;
  }
  if (Requests(shootAllButton) && character) character->TryShootAll();
  heldShootAll_ = allowContinuousShoot && GetButton(shootAllButton);
  // Lowered rather than erased: a name keeps its entry, so the next press of it allocates nothing.
  for (auto& entry : downButtons) entry.second = false;
}

void CharacterInput::FixedUpdate() {
  PlayerCharacter* character = characterRef.Get();
  if (!character) return;
  // Runs over the flags, not the names, so a button list replaced since the last pass cannot cause
  // a read past the flags.
  for (size_t i = 0; i < heldRequests_.size(); ++i)
    if (heldRequests_[i]) character->TryShoot(static_cast<int>(i));
  if (heldShootAll_) character->TryShootAll();
}
