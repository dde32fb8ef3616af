/*
 * Passes the state of named buttons on to the character as shot requests. Update asks for shots
 * once per input pass and notes which buttons are held with continuous shooting on; FixedUpdate
 * repeats the noted requests until the next Update rewrites them. ResolveButtons keeps the ids and
 * the notes in step, with index i standing for engine i in both.
 */
#include "game/player/CharacterInput.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "game/player/PlayerCharacter.h"

void CharacterInput::Reflect(engine::FieldVisitor& v) {
  v("shootButtons", shootButtons);
  v("shootAllButton", shootAllButton);
  v("allowContinuousShoot", allowContinuousShoot);
  v("touchInputLayoutID", touchInputLayoutID);
}

void CharacterInput::Awake() { characterRef = GetComponent<PlayerCharacter>(); }

void CharacterInput::SetButtonPressed(const std::string& button, bool isDown) {
  engine::Input::SetTouchPressed(engine::Input::FindButton(button), isDown);
}

bool CharacterInput::GetButtonDown(const std::string& button) const {
  return engine::Input::GetButtonDown(button);
}

bool CharacterInput::GetButton(const std::string& button) const { return engine::Input::GetButton(button); }

bool CharacterInput::Requests(engine::InputButton button) const {
  return engine::Input::GetButtonDown(button) || (allowContinuousShoot && engine::Input::GetButton(button));
}

bool CharacterInput::AnyShootButtonDown() {
  // May be called before the first Update, when no ids exist yet.
  ResolveButtons();
  return engine::Input::GetButtonDown(shootAllId_) ||
         std::ranges::any_of(shootIds_,
                             [](engine::InputButton b) { return engine::Input::GetButtonDown(b); });
}

void CharacterInput::ResolveButtons() {
  // shootButtons is designer data that code may still replace after creation.
  if (resolved_ && shootIds_.size() == shootButtons.size()) return;
  shootIds_.clear();
  for (const std::string& name : shootButtons) shootIds_.push_back(engine::Input::FindButton(name));
  shootAllId_ = engine::Input::FindButton(shootAllButton);
  // Sized together with shootIds_, because Update writes one flag for each id. Flags noted for the
  // old list are dropped.
  heldRequests_.assign(shootButtons.size(), 0);
  resolved_ = true;
}

void CharacterInput::Update() {
  PlayerCharacter* character = characterRef.Get();
  ResolveButtons();
  for (size_t i = 0; i < shootIds_.size(); ++i) {
    const engine::InputButton button = shootIds_[i];
    if (Requests(button) && character) character->TryShoot(static_cast<int>(i));
    // Written in every pass, so releasing the button clears the flag. With continuous shooting off
    // it stays 0, and a press is requested once, in Update. With it on, three physics steps before
    // the next pass repeat the request three times.
    heldRequests_[i] = allowContinuousShoot && engine::Input::GetButton(button) ? 1 : 0;
  }
  if (Requests(shootAllId_) && character) character->TryShootAll();
  heldShootAll_ = allowContinuousShoot && engine::Input::GetButton(shootAllId_);
}

void CharacterInput::FixedUpdate() {
  PlayerCharacter* character = characterRef.Get();
  if (!character) return;
  // Before the buttons are first resolved the list is empty and nothing is requested.
  for (size_t i = 0; i < heldRequests_.size(); ++i)
    if (heldRequests_[i]) character->TryShoot(static_cast<int>(i));
  if (heldShootAll_) character->TryShootAll();
}
