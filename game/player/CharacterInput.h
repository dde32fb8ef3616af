#pragma once
// Turns button presses into shot requests on the engines of the character on the same object. The
// named input buttons of the project's input settings are read here; the on-screen touch buttons
// (PlayerInputButton) press and release the same named buttons through SetButtonPressed, so keys,
// pads and touch all meet in Input's one state per button. Input only requests; each engine's
// physics step decides whether a request becomes a shot.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/input/InputButton.h"

class PlayerCharacter;

class CharacterInput final : public engine::Component {
 public:
  // Runs before the engines in each physics step, so a held button's request is in place when the
  // engine's shot gate reads it.
  static constexpr int kExecutionOrder = -10;

  // When true a held button requests a shot in every frame; when false only the frame in which the
  // button goes down does.
  bool allowContinuousShoot = false;
  // The HUD's touch layout for this character.
  std::string touchInputLayoutID;

  // Records a touch press or release of a button name on the named input button. A press of a name
  // that is already held (by touch or by a key or pad) reads as no new press.
  void SetButtonPressed(const std::string& button, bool isDown);
  // Whether the named input button went down in this frame (by key, pad or touch).
  [[nodiscard]] bool GetButtonDown(const std::string& button) const;
  // Whether the named input button is held.
  [[nodiscard]] bool GetButton(const std::string& button) const;

  // The button names per engine (position i fires engine i).
  [[nodiscard]] const std::vector<std::string>& ShootButtons() const { return shootButtons; }
  // Whether one of the shoot buttons, or the one that fires all, went down in this frame.
  [[nodiscard]] bool AnyShootButtonDown();

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  // The input pass.
  void Update() override;
  // Renews the last pass's requests of held buttons (continuous shooting) in every physics step
  // until the next pass. A slow frame holds several steps; without this only the first would get
  // the request, so holding would fire less often at low frame rates.
  void FixedUpdate() override;

 private:
  [[nodiscard]] bool Requests(engine::InputButton button) const;
  // Resolves the names to input buttons once; again only when code replaced the list (does nothing
  // otherwise).
  void ResolveButtons();

  std::vector<std::string> shootButtons;
  std::string shootAllButton;
  engine::Ref<PlayerCharacter> characterRef;

  std::vector<engine::InputButton> shootIds_;
  engine::InputButton shootAllId_;
  bool resolved_ = false;

  // What the last input pass requested because a button was held with continuous shooting on: one
  // flag per entry of shootButtons, and one for shootAllButton.
  std::vector<uint8_t> heldRequests_;
  bool heldShootAll_ = false;
};
